// The headless render tool run as the program it is: its PNG, read back, must be of the
// size asked for, show every point of the catalogue where the model's own view transform
// puts it on a canvas of that size (in the axis order of the project's kelu.par), draw the
// coordinate net at the net spacing of the scale it reports, give the objects the project's
// code table's colours, and draw with the project's kuz.par as the editor does: dotted
// hedges dotted and lines as wide as the code table says.

#include "kuz/model/catalogue_loader.h"
#include "kuz/model/model.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace zov::kuz::render {
namespace {

namespace fs = std::filesystem;

const std::string kEveryRecord =
    (zov::test_support::sourceDir() / "kuz/model/tests/data").string() + "/every_record.pkt";
const std::string kDemo = zov::test_support::sourceDir().string() + "/data/demo/demo_stor.pkt";
const std::string kDemoCodes = zov::test_support::sourceDir().string() + "/data/demo/demo.kod";

struct ToolPicture {
    test_support::ProgramRun run;
    QImage image;
};

ToolPicture renderTool(const std::string& catalogue, const std::string& png,
                       const std::vector<std::string>& options) {
    std::vector<std::string> arguments{
        (test_support::buildDir() / "bin" / "kuz_render_tool").string(), catalogue, png};
    arguments.insert(arguments.end(), options.begin(), options.end());
    ToolPicture picture;
    picture.run = test_support::runProgram(arguments);
    picture.image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    return picture;
}

struct PointPlace {
    std::string number;
    std::string code;
    PixelPoint at;
};

// Where the points of `catalogue` land on a `width` x `height` canvas: the catalogue
// loaded as the tool loads it and its view squared onto the canvas by the redraw. Only
// the points inside the canvas.
std::vector<PointPlace> pointPlaces(const std::string& catalogue, int width, int height,
                                    RedrawResult* scale = nullptr,
                                    const std::string& axisOrder = "NW") {
    Model model;
    model.settings.axisOrder = axisOrder;
    LoadOptions options;
    options.showWait = false;
    EXPECT_TRUE(loadCatalogue(model, catalogue, options));
    QImage scratch(width, height, QImage::Format_RGB32);
    const RedrawResult result = plotpunkter(model, scratch, RedrawSettings{});
    if (scale)
        *scale = result;
    std::vector<PointPlace> places;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        const PixelPoint at = model.view.worldToScreen(p->xp, p->yp);
        if (p->vis && !p->orto && p->slettet == 0 && scratch.valid(at.x, at.y))
            places.push_back({std::string(std::string_view(p->pktnr)),
                              std::string(std::string_view(p->pkode)), at});
    }
    return places;
}

const QRgb kPaper = qRgb(255, 255, 255);
// How far from its point a symbol of the demo's code table may leave its ink at the scale
// of the demo's first view: the ring of a tree leaves its middle blank.
constexpr int kSymbolReach = 12;

// Something drawn within `radius` pixels: neither the paper nor, where there is one,
// the net.
bool inkNear(const QImage& image, PixelPoint at, QRgb net = kPaper, int radius = 2) {
    for (int y = at.y - radius; y <= at.y + radius; ++y)
        for (int x = at.x - radius; x <= at.x + radius; ++x)
            if (image.valid(x, y) && image.pixel(x, y) != kPaper && image.pixel(x, y) != net)
                return true;
    return false;
}

// The columns drawn from top to bottom (nine tenths of their pixels off the paper).
std::vector<int> fullColumns(const QImage& image) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            drawn += image.pixel(x, y) != kPaper;
        if (drawn > image.height() * 9 / 10)
            columns.push_back(x);
    }
    return columns;
}

// The hues of the picture's saturated pixels, in twelve sectors of the colour wheel.
std::set<int> hueSectors(const QImage& image) {
    std::set<int> sectors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            if (c.hsvSaturation() > 128 && c.value() > 64)
                sectors.insert(c.hsvHue() / 30);
        }
    return sectors;
}

class RenderToolTest : public ::testing::Test {
protected:
    kuz::testing::TempFolder folder;
};

TEST_F(RenderToolTest, PointsLieWhereTheViewPutsThemAndTheNetHasItsSpacing) {
    const ToolPicture plain =
        renderTool(kEveryRecord, folder.file("plain.png"), {"--size", "400x300"});
    ASSERT_EQ(plain.run.exitCode, 0) << plain.run.out;
    ASSERT_EQ(plain.image.size(), QSize(400, 300));
    RedrawResult scale;
    const auto places = pointPlaces(kEveryRecord, 400, 300, &scale);
    ASSERT_GE(places.size(), 5U);
    for (const PointPlace& p : places)
        EXPECT_TRUE(inkNear(plain.image, p.at)) << p.number;
    EXPECT_NE(plain.run.out.find(" points, " + scale.scaleText + "\n"), std::string::npos)
        << plain.run.out;
    // Without a net the paper shows between the objects: no column is drawn through.
    EXPECT_TRUE(fullColumns(plain.image).empty());

    const ToolPicture net =
        renderTool(kEveryRecord, folder.file("net.png"), {"--size", "400x300", "--net", "10"});
    ASSERT_EQ(net.run.exitCode, 0) << net.run.out;
    ASSERT_EQ(net.image.size(), QSize(400, 300));
    // The net's lines stand 10 m apart at the scale of the map, in one colour of their own.
    const std::vector<int> columns = fullColumns(net.image);
    ASSERT_GE(columns.size(), 10U);
    const double spacing = 10 * scale.pixelsPerMetre;
    for (std::size_t i = 1; i < columns.size(); ++i)
        EXPECT_NEAR(columns[i] - columns[i - 1], spacing, 1.01) << columns[i];
    const QRgb netColour = net.image.pixel(columns.front(), 0);
    // The objects are drawn over the net, each point where it was without one.
    for (const PointPlace& p : places)
        EXPECT_TRUE(inkNear(net.image, p.at, netColour)) << p.number;
}

TEST_F(RenderToolTest, TheCodeTableGivesColoursAndFills) {
    const ToolPicture coded =
        renderTool(kDemo, folder.file("coded.png"), {"--codes", kDemoCodes, "--labels", "P"});
    ASSERT_EQ(coded.run.exitCode, 0) << coded.run.out;
    const ToolPicture plain = renderTool(kDemo, folder.file("plain.png"), {"--codes", "-"});
    ASSERT_EQ(plain.run.exitCode, 0) << plain.run.out;
    ASSERT_EQ(coded.image.size(), QSize(1200, 1200)); // the tool's default canvas
    ASSERT_EQ(plain.image.size(), QSize(1200, 1200));

    // The demo project is in UTM: north-first, north up.
    const auto places = pointPlaces(kDemo, 1200, 1200, nullptr, "NE");
    ASSERT_GE(places.size(), 100U);
    for (const PointPlace& p : places) {
        EXPECT_TRUE(inkNear(coded.image, p.at, kPaper, kSymbolReach)) << p.number;
        EXPECT_TRUE(inkNear(plain.image, p.at)) << p.number;
    }
    // Without a code table every object has colour 1; the table's colours (fixed points,
    // trees, boundaries, wells ...) spread over the colour wheel.
    EXPECT_EQ(hueSectors(plain.image).size(), 1U);
    EXPECT_GE(hueSectors(coded.image).size(), 4U);

    // The building 3101-3104 is filled in both, with colour 1 without the table and with
    // its code's colour with it.
    std::vector<PixelPoint> corners;
    for (const PointPlace& p : places)
        if (p.number.starts_with("310") && p.number.size() == 4)
            corners.push_back(p.at);
    ASSERT_EQ(corners.size(), 4U);
    double middleX = 0, middleY = 0;
    for (const PixelPoint& c : corners) {
        middleX += c.x / 4.0;
        middleY += c.y / 4.0;
    }
    for (const PixelPoint& corner : corners) {
        // Halfway from the building's middle to a corner: inside, clear of its label.
        const int x = static_cast<int>((middleX + corner.x) / 2);
        const int y = static_cast<int>((middleY + corner.y) / 2);
        const QRgb inCoded = coded.image.pixel(x, y), inPlain = plain.image.pixel(x, y);
        EXPECT_NE(inCoded, kPaper) << x << "," << y;
        EXPECT_NE(inPlain, kPaper) << x << "," << y;
        EXPECT_NE(inCoded, inPlain) << x << "," << y;
    }
}

// The demo project copied, with a kuz.par of `entries` when given.
std::string demoCopy(const fs::path& into, const std::string& kuzPar) {
    fs::create_directories(into);
    for (const auto& entry : fs::directory_iterator(fs::path(kDemo).parent_path()))
        fs::copy_file(entry.path(), into / entry.path().filename());
    if (!kuzPar.empty())
        kuz::testing::writeBytes((into / "kuz.par").string(), kuzPar);
    return (into / "demo_stor.pkt").string();
}

// Of the pixels along a line from a to b, the share with ink on them.
double inkedShare(const QImage& image, PixelPoint a, PixelPoint b) {
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    int inked = 0, probes = 0;
    for (int i = steps / 10; i <= steps * 9 / 10; ++i, ++probes) {
        const PixelPoint at{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps};
        inked += inkNear(image, at, kPaper, 0);
    }
    return probes ? static_cast<double>(inked) / probes : 0;
}

// Pixels with ink across the line from a to b at its middle, within 8 pixels.
int thicknessAtMiddle(const QImage& image, PixelPoint a, PixelPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
    int inked = 0;
    for (int i = -8; i <= 8; ++i) {
        const int x = static_cast<int>(std::lround(mx - dy / length * i));
        const int y = static_cast<int>(std::lround(my + dx / length * i));
        inked += image.valid(x, y) && image.pixel(x, y) != kPaper;
    }
    return inked;
}

// The pairs of vertices of one line of `code` ("HEGN.1"), next to each other in the
// catalogue and far enough apart to probe between.
std::vector<std::pair<PixelPoint, PixelPoint>> segmentsOf(const std::vector<PointPlace>& places,
                                                          const std::string& code) {
    std::vector<std::pair<PixelPoint, PixelPoint>> segments;
    for (std::size_t i = 1; i < places.size(); ++i)
        if (places[i - 1].code == code && places[i].code == code &&
            std::hypot(places[i].at.x - places[i - 1].at.x, places[i].at.y - places[i - 1].at.y) >
                30)
            segments.emplace_back(places[i - 1].at, places[i].at);
    return segments;
}

// Without options the tool reads the project as the editor does: kelu.par's axis order
// (north up, and it says so), code system and code table, and kuz.par's line types and
// widths (on in the editor's defaults, off in this project's kuz.par).
TEST_F(RenderToolTest, TheProjectsSettingsAreDrawnAsTheEditorDrawsThem) {
    const ToolPicture editorDefaults =
        renderTool(demoCopy(folder.path() / "standard", ""), folder.file("standard.png"), {});
    ASSERT_EQ(editorDefaults.run.exitCode, 0) << editorDefaults.run.out;
    EXPECT_NE(editorDefaults.run.out.find("akser\xC3\xA6kkef\xC3\xB8lge NE, kodesystem 3"),
              std::string::npos)
        << editorDefaults.run.out;
    EXPECT_NE(editorDefaults.run.out.find("Nord peger opad p\xC3\xA5 kortet."), std::string::npos)
        << editorDefaults.run.out;
    const ToolPicture plainLines =
        renderTool(demoCopy(folder.path() / "uden-linietyper", "37 0\r\n39 0\r\n"),
                   folder.file("plain-lines.png"), {});
    ASSERT_EQ(plainLines.run.exitCode, 0) << plainLines.run.out;

    const auto places = pointPlaces(kDemo, 1200, 1200, nullptr, "NE");
    ASSERT_GE(places.size(), 200U); // the first view's share of the 367
    // North up: the fixed point furthest north (FP1003) above the boundary point furthest
    // south (2101).
    const auto place = [&](const std::string& number) {
        for (const PointPlace& p : places)
            if (p.number == number)
                return p.at;
        ADD_FAILURE() << number;
        return PixelPoint{};
    };
    EXPECT_LT(place("FP1003").y, place("2101").y);
    for (const PointPlace& p : places)
        EXPECT_TRUE(inkNear(editorDefaults.image, p.at, kPaper, kSymbolReach)) << p.number;

    // A hedge (line style 2 of the code table) is dotted with line types on, whole without.
    const auto hedges = segmentsOf(places, "HEGN.1");
    ASSERT_FALSE(hedges.empty());
    const auto [hedgeFrom, hedgeTo] = hedges.front();
    const double dotted = inkedShare(editorDefaults.image, hedgeFrom, hedgeTo);
    const double whole = inkedShare(plainLines.image, hedgeFrom, hedgeTo);
    EXPECT_GT(whole, 0.95);
    EXPECT_LT(dotted, 0.75) << whole;
    // A road edge (width 2 of the code table) is wider with the widths on than without,
    // taken over all its segments (a text across one of them widens both alike).
    const auto roads = segmentsOf(places, "VEJ.1");
    ASSERT_FALSE(roads.empty());
    int wide = 0, plain = 0;
    for (const auto& [from, to] : roads) {
        wide += thicknessAtMiddle(editorDefaults.image, from, to);
        plain += thicknessAtMiddle(plainLines.image, from, to);
    }
    EXPECT_GT(wide, plain);
}

// A project left by Windows spells its files in capitals: the catalogue, kelu.par's code
// table and the --codes option all find theirs whatever the letter case on disk.
TEST_F(RenderToolTest, FilesAreFoundWhateverTheirLetterCase) {
    const fs::path project = folder.path() / "WINDOWS";
    demoCopy(project, "");
    fs::rename(project / "demo.kod", project / "DEMO.KOD");
    fs::rename(project / "demo_stor.pkt", project / "DEMO_STOR.PKT");
    fs::rename(project / "kelu.par", project / "KELU.PAR");
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--codes", (project / "demo.kod").string()}}) {
        const ToolPicture run =
            renderTool((project / "demo_stor.pkt").string(), folder.file("store.png"), options);
        ASSERT_EQ(run.run.exitCode, 0) << run.run.out;
        EXPECT_NE(run.run.out.find("DEMO.KOD: 13 koder"), std::string::npos) << run.run.out;
        EXPECT_NE(run.run.out.find("akser\xC3\xA6kkef\xC3\xB8lge NE"), std::string::npos)
            << run.run.out;
        EXPECT_NE(run.run.out.find(": 367 points"), std::string::npos) << run.run.out;
    }
}

// The load's code-system question is answered by the option and printed with its answer;
// the run never waits for one.
TEST_F(RenderToolTest, TheCodeSystemQuestionIsAnsweredByTheOption) {
    const struct {
        std::vector<std::string> options;
        std::string answer;
    } cases[] = {
        {{}, " Nej (standard; --code-system-answer yes svarer ja)"},
        {{"--code-system-answer", "yes"}, " Ja (--code-system-answer yes)"},
    };
    for (const auto& c : cases) {
        // The demo read as code system 1: its first code has the geometry digit of 3.
        std::vector<std::string> options{"--code-system", "1"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const ToolPicture run = renderTool(kDemo, folder.file("svar.png"), options);
        ASSERT_EQ(run.run.exitCode, 0) << run.run.out;
        EXPECT_NE(run.run.out.find("Kodesystemtype er evt. forkert. \xC3\x86ndres J/N ?" +
                                   c.answer + "\n"),
                  std::string::npos)
            << run.run.out;
    }
}

} // namespace
} // namespace zov::kuz::render
