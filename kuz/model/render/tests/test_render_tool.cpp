// The headless render tool run as the program it is: its PNG, read back, must be of the
// size asked for, show every point of the catalogue where the model's own view transform
// puts it on a canvas of that size, draw the coordinate net at the net spacing of the
// scale it reports, and give the objects the code table's colours when it has one.

#include "kuz/model/catalogue_loader.h"
#include "kuz/model/model.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <QImage>

#include <set>
#include <string>
#include <vector>

namespace zov::kuz::render {
namespace {

namespace fs = std::filesystem;

const std::string kEveryRecord = std::string(KUZ_MODEL_TEST_DATA) + "/every_record.pkt";
const std::string kDemo = std::string(ZOV_TEST_SOURCE_DIR) + "/data/demo/demo_stor.pkt";
const std::string kDemoCodes = std::string(ZOV_TEST_SOURCE_DIR) + "/data/demo/demo.kod";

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
    PixelPoint at;
};

// Where the points of `catalogue` land on a `width` x `height` canvas: the catalogue
// loaded as the tool loads it and its view squared onto the canvas by the redraw. Only
// the points inside the canvas.
std::vector<PointPlace> pointPlaces(const std::string& catalogue, int width, int height,
                                    RedrawResult* scale = nullptr) {
    Model model;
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
            places.push_back({std::string(std::string_view(p->pktnr)), at});
    }
    return places;
}

const QRgb kPaper = qRgb(255, 255, 255);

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
        renderTool(kDemo, folder.file("coded.png"),
                   {"--codes", kDemoCodes, "--code-system", "3", "--labels", "P"});
    ASSERT_EQ(coded.run.exitCode, 0) << coded.run.out;
    const ToolPicture plain = renderTool(kDemo, folder.file("plain.png"), {});
    ASSERT_EQ(plain.run.exitCode, 0) << plain.run.out;
    ASSERT_EQ(coded.image.size(), QSize(1200, 1200)); // the tool's default canvas
    ASSERT_EQ(plain.image.size(), QSize(1200, 1200));

    const auto places = pointPlaces(kDemo, 1200, 1200);
    ASSERT_GE(places.size(), 100U);
    for (const PointPlace& p : places) {
        EXPECT_TRUE(inkNear(coded.image, p.at)) << p.number;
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

} // namespace
} // namespace zov::kuz::render
