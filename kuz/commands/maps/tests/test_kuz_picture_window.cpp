// The picture window's commands on the drawing and the map, driven by id without a
// screen on the real bitmaps of the drawing layer: a picture placed by common points lies,
// pixel for pixel, where the similarity takes it (read back through gdalinfo from the
// saved picture and world file); the box and the placements become the catalogue's
// objects; the image map and texture lines of picked areas reach their files through
// "&Afbryd"; the height net follows the picture's grey values the right way round; and
// the refusals leave the catalogue as it was.

#include "kuz/commands/construction/construction_commands.h"
#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/maps/picture_window_commands.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/construct/common_point_transformation.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/render/bitmap_files.h"
#include "kuz/model/render/picture_effects.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/window/headless_editor.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;
using namespace platform::literals;
namespace fs = std::filesystem;

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "zov-pictwin-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

// The drawing layer as the program has it, without the window.
class RenderPictures : public PicturePort, public PictureWindowPort {
public:
    bool decode(Picture_type& place, const std::string& file) override {
        QImage image = QImageReader(QString::fromStdString(file)).read();
        if (image.isNull())
            return false;
        render::setPictureBitmap(place, image.convertToFormat(QImage::Format_ARGB32));
        return true;
    }
    PixelSize bitmapSize(const Picture_type& place) const override {
        const QImage* b = render::pictureBitmap(place);
        return b ? PixelSize{b->width(), b->height()} : PixelSize{};
    }
    bool rotate(Model& model, int slot, double degrees) override {
        return render::rotatePicture(model, slot, degrees);
    }
    GreyPicture greyValues(const Picture_type&) override {
        if (grey)
            return *grey;
        return {};
    }
    bool turnTransparent(Model& model, int slot, double degrees) override {
        return render::rotatePictureBlt(model, slot, true, Qt::transparent, degrees);
    }
    std::optional<GreyPicture> grey;
};

// The transformation window: only whether it was opened, and in which mode.
class RecordingConstruct : public ConstructPort {
public:
    void showNewPoint(construct::NewPointKind) override {}
    void newPointPicked(int, const MapPick&) override {}
    bool newPointBaseReady() const override { return false; }
    void showConstructionPoints(int) override {}
    void constructionPointPicked(int, const MapPick&) override {}
    void constructionLinePicked(int, punkttype&, punkttype&) override {}
    void showTransformation() override { ++forSelection; }
    void showPictureTransformation() override { ++forPicture; }
    void transformationPicked(const MapPick&) override {}
    void showRadius() override {}
    void radiusFollows(const std::string&) override {}
    void showDistance() override {}
    void distanceStart(const MapPick&) override {}
    void distanceLeg(const MapPick&, const MapPick&) override {}
    int forSelection = 0, forPicture = 0;
};

// The picked areas' picture size.
class PictureSizes : public PickDialogPort {
public:
    std::pair<int, int> pictureSize(const Picture_type& p) override {
        const QImage* b = render::pictureBitmap(p);
        return b ? std::pair<int, int>{b->width(), b->height()} : std::pair<int, int>{200, 100};
    }
};

// The six numbers of "geoTransform" in gdalinfo's JSON.
std::optional<std::array<double, 6>> geoTransform(const std::string& json) {
    auto at = json.find("\"geoTransform\"");
    if (at == std::string::npos)
        return std::nullopt;
    at = json.find('[', at);
    std::array<double, 6> gt{};
    for (double& v : gt) {
        at = json.find_first_of("-0123456789", at);
        if (at == std::string::npos)
            return std::nullopt;
        const auto r = std::from_chars(json.data() + at, json.data() + json.size(), v);
        if (r.ec != std::errc())
            return std::nullopt;
        at = static_cast<std::size_t>(r.ptr - json.data());
    }
    return gt;
}

// The centre of the red pixels of a picture, in pixel units from its top-left corner.
std::optional<std::pair<double, double>> redCentre(const QImage& image) {
    double sx = 0, sy = 0;
    long n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    if (n == 0)
        return std::nullopt;
    return std::pair<double, double>{sx / n, sy / n};
}

struct Record {
    std::string number;
    double x, y;
    int digit;
    bool operator==(const Record&) const = default;
};
std::vector<Record> records(const Model& m) {
    std::vector<Record> out;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        if (p->slettet == 0)
            out.push_back({std::string(p->pktnr.view()), p->xp, p->yp, p->gkod});
    return out;
}

class PictureWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        KuzEditor& e = run.editor();
        e.ports.install<PicturePort>(&pictures);
        e.ports.install<PictureWindowPort>(&pictures);
        e.ports.install<ConstructPort>(&construct);
        e.ports.install<PickDialogPort>(&sizes);
        e.model.view.current() = view_type{-200, -100, 200, 200, 0};
        e.plotpunkter();
        e.InfoState();
    }
    // A picture of w x h white pixels with a red block, placed on `box` by its world file.
    int picture(const std::string& name, const view_type& box, int w, int h, QRect red = {}) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::white);
        for (int y = red.top(); y <= red.bottom() && !red.isNull(); ++y)
            for (int x = red.left(); x <= red.right(); ++x)
                image.setPixelColor(x, y, Qt::red);
        const std::string file = dir.file(name);
        EXPECT_TRUE(image.save(QString::fromStdString(file)));
        EXPECT_TRUE(writeWorldFileOfBox(file, w, h, box, run.model().settings.axisOrder));
        const int slot = loadPicture(run.editor(), file, {});
        EXPECT_GT(slot, 0);
        return slot;
    }
    Picture_type& place(int slot) { return run.model().pictures[static_cast<std::size_t>(slot)]; }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    RenderPictures pictures;
    RecordingConstruct construct;
    PictureSizes sizes;
    Folder dir;
};

TEST_F(PictureWindow, WithoutAChosenPictureNothingChanges) {
    addQuadArea(run.model(), {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}});
    const auto before = records(run.model());
    struct Case {
        const char* id;
        bool says; // the refusal shown, or silence
    };
    const Case cases[] = {
        {"TPictF.Transformr1Click", true},    {"TPictF.ImageMap1Click", true},
        {"TPictF.Tekstur1Click", true},       {"TPictF.Billedboks1Click", false},
        {"TPictF.Tilpasvindue1Click", false}, {"TPictF.DGrid1Click", false},
    };
    for (const Case& c : cases) {
        ui.clear();
        run.model().currentPicture = -1;
        ASSERT_TRUE(run.editor().runCommand(c.id)) << c.id;
        EXPECT_EQ(ui.texts(UiCallKind::ShowError),
                  c.says ? std::vector<std::string>{std::string("Udpeg billede i liste først"_cp)}
                         : std::vector<std::string>{})
            << c.id;
        EXPECT_EQ(records(run.model()), before) << c.id;
        EXPECT_EQ(run.editor().mode(), mode::info) << c.id;
    }
    EXPECT_EQ(construct.forPicture, 0);
}

// The invariant: a pixel of the picture lands where the fitted similarity takes its
// place, in the picture and world file that "Gem &som" writes of the placed picture.
TEST_F(PictureWindow, TransformationPlacesThePicturePixelForPixel) {
    ZOV_REQUIRE_PEER(test_support::onPath("gdalinfo"), "gdalinfo (gdal-bin)");
    run.model().settings.axisOrder = "EN";
    run.editor().results.writeFileInfo(run.model());
    run.editor().results.setActive(true);
    const auto& lines = run.editor().results.resultLines();
    struct Case {
        double degrees, scale, tx, ty;
    };
    // A turn each way, one past 90 degrees (a < 0), and the scale held at 1.
    const Case cases[] = {{30, 1.2, -40, 25}, {-120, 0.8, 15, -60}, {7.5, 1.0, 3, 4}};
    const view_type box{-500100, 6200000, -500000, 6200050, 0}; // 200 x 100 pixels of 0.5
    int k = 0;
    for (const Case& c : cases) {
        const std::string name = "ortho" + std::to_string(++k) + ".png";
        const int slot = picture(name, box, 200, 100, QRect(20, 10, 6, 6));
        ASSERT_EQ(run.model().currentPicture, slot);
        ASSERT_TRUE(run.editor().runCommand("TPictF.Transformr1Click"));
        EXPECT_EQ(construct.forPicture, k);
        // The block header of the result list (its lines are indented by seven blanks).
        EXPECT_EQ(lines.at(lines.size() - 2), "       Funktion: Helmert transformation");

        // Common points: the corners and the centre of the box, and their images.
        const double t = c.degrees * std::numbers::pi / 180;
        const double a = c.scale * std::cos(t), b = c.scale * std::sin(t);
        // Turned and scaled about the box's centre, then shifted.
        const double ox = (box.xmin + box.xmax) / 2, oy = (box.ymin + box.ymax) / 2;
        auto image = [&](double x, double y) {
            return std::pair<double, double>{ox + a * (x - ox) - b * (y - oy) + c.tx,
                                             oy + b * (x - ox) + a * (y - oy) + c.ty};
        };
        construct::TransformationTable table;
        const double xs[] = {box.xmin, box.xmax, box.xmax, (box.xmin + box.xmax) / 2};
        const double ys[] = {box.ymin, box.ymin, box.ymax, (box.ymin + box.ymax) / 2};
        for (int i = 0; i < 4; ++i) {
            const std::string nr = std::to_string(i + 1);
            const auto [X, Y] = image(xs[i], ys[i]);
            construct::putPickIntoRow(table, i, true, "EN", nr, xs[i], ys[i], 0);
            construct::putPickIntoRow(table, i, false, "EN", nr, X, Y, 0);
        }
        construct::TransformationOptions options;
        options.holdScale = c.scale == 1.0;
        const auto result =
            construct::computeTransformation(constructionWork(run.editor()), table, options);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->kind, construct::TransformationKind::Similarity);
        // The table holds millimetres: the fit recovers the similarity to that.
        EXPECT_NEAR(result->a, a, 1e-5);
        EXPECT_NEAR(result->b, b, 1e-5);

        ASSERT_TRUE(placePictureByTransformation(run.editor(), *result));
        EXPECT_EQ(run.editor().mode(), mode::redrawThenInfo);
        const Picture_type& p = place(slot);
        EXPECT_TRUE(p.TransP);
        // The centre goes where the fitted similarity takes it.
        const double mx = (box.xmin + box.xmax) / 2, my = (box.ymin + box.ymax) / 2;
        const double hx = result->a * mx - result->b * my + result->tx;
        const double hy = result->b * mx + result->a * my + result->ty;
        EXPECT_NEAR((p.Rect.xmin + p.Rect.xmax) / 2, hx, 1e-6);
        EXPECT_NEAR((p.Rect.ymin + p.Rect.ymax) / 2, hy, 1e-6);

        // The placed picture as "Gem &som" writes it, read back by gdalinfo.
        const QImage* bitmap = render::pictureBitmap(p);
        ASSERT_TRUE(bitmap);
        const std::string saved = dir.file("placed" + std::to_string(k) + ".png");
        ASSERT_TRUE(render::saveBitmapFile(saved, *bitmap));
        ASSERT_TRUE(writeWorldFileOfBox(saved, bitmap->width(), bitmap->height(), p.Rect, "EN"));
        const auto gt = geoTransform(test_support::runProgram({"gdalinfo", "-json", saved}).out);
        ASSERT_TRUE(gt);
        const auto red = redCentre(QImage(QString::fromStdString(saved)));
        ASSERT_TRUE(red) << "the red block is gone";
        const double east = (*gt)[0] + red->first * (*gt)[1];
        const double north = (*gt)[3] + red->second * (*gt)[5];
        // Where the block's centre was (pixels 20-25, 10-15 of 0.5 from the top-left
        // corner at -xmax, ymax), taken by the similarity; easting = -xp for "EN".
        const auto [X, Y] = image(box.xmax - 23 * 0.5, box.ymax - 13 * 0.5);
        const double tolerance = 1.5 * std::abs((*gt)[1]);
        EXPECT_NEAR(east, -X, tolerance) << c.degrees;
        EXPECT_NEAR(north, Y, tolerance) << c.degrees;
        run.editor().InfoState();
    }
}

TEST_F(PictureWindow, OnePointShiftsTheBoxAndAnAffineFitPlacesNoPicture) {
    const view_type box{0, 0, 100, 50, 0};
    const int slot = picture("p.png", box, 200, 100);
    construct::TransformationResult shift;
    shift.kind = construct::TransformationKind::Shift;
    shift.tx = 5;
    shift.ty = -2;
    ASSERT_TRUE(placePictureByTransformation(run.editor(), shift));
    const view_type& r = place(slot).Rect;
    EXPECT_DOUBLE_EQ(r.xmin, 5);
    EXPECT_DOUBLE_EQ(r.xmax, 105);
    EXPECT_DOUBLE_EQ(r.ymin, -2);
    EXPECT_DOUBLE_EQ(r.ymax, 48);
    EXPECT_EQ(render::pictureBitmap(place(slot))->size(), QSize(200, 100));

    run.editor().InfoState();
    construct::TransformationResult affine;
    affine.kind = construct::TransformationKind::Affine;
    const view_type kept = place(slot).Rect;
    EXPECT_FALSE(placePictureByTransformation(run.editor(), affine));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError).size(), 1u);
    EXPECT_EQ(place(slot).Rect.xmin, kept.xmin);
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(PictureWindow, BoxAndPlacementsBecomeObjectsOfTheCatalogue) {
    const int first = picture("a.png", {0, 0, 100, 50, 0}, 200, 100);
    picture("b b.png", {200, 10, 260, 40, 0}, 60, 30);
    run.model().currentPicture = first;
    ASSERT_TRUE(run.editor().runCommand("TPictF.Billedboks1Click"));
    const std::vector<Record> box = {
        {"1", 0, 0, 1}, {"2", 100, 0, 1}, {"3", 100, 50, 1}, {"4", 0, 50, 1}, {"5", 0, 0, 8}};
    EXPECT_EQ(records(run.model()), box);
    EXPECT_TRUE(run.model().dataChanged);
    for (const punkttype* p = run.model().pointHead; p; p = p->next)
        EXPECT_EQ(p->zp, undefinedReal);

    ASSERT_TRUE(run.editor().runCommand("TPictF.Visplaceringer1Click"));
    std::vector<Record> all = box;
    for (const Record& r : std::vector<Record>{{"6", 0, 0, 1},
                                               {"7", 100, 0, 1},
                                               {"8", 100, 50, 1},
                                               {"9", 0, 50, 1},
                                               {"10", 0, 0, 8},
                                               {"11", 200, 10, 1},
                                               {"12", 260, 10, 1},
                                               {"13", 260, 40, 1},
                                               {"14", 200, 40, 1},
                                               {"15", 200, 10, 8}})
        all.push_back(r);
    EXPECT_EQ(records(run.model()), all);
    struct Text {
        std::string text;
        double x, y, rot;
        int size, just;
        bool operator==(const Text&) const = default;
    };
    std::vector<Text> texts;
    for (const txt_type* t = run.model().textHead; t; t = t->next)
        texts.push_back({t->txt, t->xp, t->yp, t->rot, t->size, t->just});
    EXPECT_EQ(texts, (std::vector<Text>{{"a.png", 50, 25, 180, 250, 7},
                                        {"b b.png", 230, 25, 180, 150, 7}}));
    // The view holds both placements.
    const view_type& v = run.model().view.current();
    EXPECT_LE(v.xmin, 0);
    EXPECT_GE(v.xmax, 260);
    EXPECT_LE(v.ymin, 0);
    EXPECT_GE(v.ymax, 50);
}

// The lines of both files, from the area picked at its first vertex: pixel pairs of the
// 200 x 100 picture on (0, 0)-(100, 50), texture coordinates 0..1 from its left and bottom.
TEST_F(PictureWindow, ImageMapAndTextureReachTheirFilesThroughAfbryd) {
    const int slot = picture("luft foto.png", {0, 0, 100, 50, 0}, 200, 100);
    // The texture is the picture's file, its blanks written as "#".
    std::string texture = place(slot).FileName;
    std::replace(texture.begin(), texture.end(), ' ', '#');
    addQuadArea(run.model(), {{{10, 10, 0}, {90, 10, 0}, {90, 40, 0}, {10, 40, 0}}});
    run.model().currentPicture = slot;
    run.model().catalogueFile = platform::SystemPath(dir.file("kort.pkt"));
    run.editor().autoAccept = true; // the pick takes the point without asking
    struct Case {
        const char* id;
        ModePair mode;
        std::vector<std::string> answers;
        std::string file;
        std::vector<std::string> lines;
    };
    const std::string q = "\"";
    const Case cases[] = {
        {"TPictF.ImageMap1Click",
         mode::imageMapArea,
         {"skel.html", "Skel"},
         dir.file("kort.htm"),
         {"<HTML>", "<HEAD>", "<TITLE>  ZOV2000 - KUZ Image Map", "</TITLE>",
          "<META NAME=\"GENERATOR\" CONTENT=\"Image Map\">", "</HEAD>", "<BODY>", "<P>",
          "<!-- CSIM starter -->", "<IMG SRC=\"luft foto.png\" USEMAP=\"#luft foto\" BORDER=0>",
          "<MAP NAME=\"luft foto\">",
          "<AREA SHAPE=POLY COORDS=\"180,80,20,80,20,20,180,20,180,80\" HREF=\"skel.html\"  "
          "ALT=\"Skel\">",
          "</MAP>", "<!-- CSIM slutter -->", "</BODY>", "</HTML>"}},
        {"TPictF.Tekstur1Click",
         mode::textureArea,
         {"K12"},
         dir.file("kort.kod"),
         {"    MESH      K12 $00000000 " + texture +
          " 0.00 0.00 0.00 0.00 0.90 0.20 0.10 0.20 0.10 0.80 0.90 0.80 0.90 0.20 "}},
    };
    for (const Case& c : cases) {
        ui.clear();
        ASSERT_TRUE(run.editor().runCommand(c.id));
        EXPECT_EQ(run.editor().mode(), c.mode);
        EXPECT_EQ(run.editor().prompt, "Udpeg flade");
        for (const std::string& a : c.answers)
            ui.answerText(a);
        run.click(10, 10);
        EXPECT_EQ(run.editor().prompt, "Udpeg hjørne i flade, Højreklik for afbryd"_cp);
        ui.answerFile(c.file);
        ASSERT_TRUE(run.editor().runCommand("Afbryd1Click"));
        std::ifstream in(c.file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::string expected;
        for (const std::string& l : c.lines)
            expected += l + "\r\n";
        EXPECT_EQ(text, expected) << c.id;
        EXPECT_EQ(run.editor().mode(), mode::info);
    }
    EXPECT_EQ(place(slot).PictName, "luft foto.png") << "the picture keeps its name";
}

// The heights follow the grey value under each point: the picture's left edge lies at
// xmax, its top row at ymax.
TEST_F(PictureWindow, HeightNetFollowsTheGreyValues) {
    const int slot = picture("dhm.png", {0, 0, 4, 2, 0}, 4, 2);
    run.model().currentPicture = slot;
    // Black on the picture's left half (xp 2..4), white on its right (xp 0..2).
    pictures.grey = GreyPicture{4, 2, {0, 0, 255, 255, 0, 0, 255, 255}};
    ui.answerReal(1).answerReal(10).answerReal(20).answerConfirm(platform::ConfirmAnswer::Yes);
    ASSERT_TRUE(run.editor().runCommand("TPictF.DGrid1Click"));
    EXPECT_EQ(ui.texts(UiCallKind::Confirm), std::vector<std::string>{std::string(
                                                 "Der dannes max. 8 punkter. Acceptér J/N ?"_cp)});
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo), std::vector<std::string>{"Antal punkter: 8"});
    std::vector<std::array<double, 3>> made;
    for (const punkttype* p = run.model().pointHead; p; p = p->next) {
        made.push_back({p->xp, p->yp, p->zp});
        EXPECT_EQ(p->gkod, 0);
    }
    // Columns outermost; xp 3 lies over the black half.
    const std::vector<std::array<double, 3>> expected = {{0, 0, 20}, {0, 1, 20}, {1, 0, 20},
                                                         {1, 1, 20}, {2, 0, 20}, {2, 1, 20},
                                                         {3, 0, 10}, {3, 1, 10}};
    EXPECT_EQ(made, expected);

    // One grey everywhere gives "Min Z"; a spacing of 0 is refused before anything.
    struct Case {
        double spacing;
        std::size_t points;
        bool refused;
    };
    for (const Case& c : {Case{2, 2, false}, Case{0, 0, true}}) {
        run.model().clear();
        run.model().currentPicture = slot;
        ui.clear();
        pictures.grey = GreyPicture{4, 2, std::vector<std::uint8_t>(8, 90)};
        ui.answerReal(c.spacing).answerReal(5).answerReal(9);
        if (!c.refused)
            ui.answerConfirm(platform::ConfirmAnswer::Yes);
        ASSERT_TRUE(run.editor().runCommand("TPictF.DGrid1Click"));
        std::size_t n = 0;
        for (const punkttype* p = run.model().pointHead; p; p = p->next, ++n)
            EXPECT_EQ(p->zp, 5);
        EXPECT_EQ(n, c.points);
        EXPECT_EQ(ui.texts(UiCallKind::ShowError),
                  c.refused ? std::vector<std::string>{"Ugyldig net afstand !"}
                            : std::vector<std::string>{});
    }
}

TEST_F(PictureWindow, ToVectorAsksItsValuesThenWaitsForTheClick) {
    struct Case {
        std::optional<int> tolerance;
        std::optional<double> sagitta;
        ModePair mode;
        bool refused;
    };
    const Case cases[] = {{15, 0.25, mode::rasterToVector, false},
                          {101, std::nullopt, mode::info, true},
                          {std::nullopt, std::nullopt, mode::info, false},
                          {40, std::nullopt, mode::info, false}};
    for (const Case& c : cases) {
        ui.clear();
        run.editor().InfoState();
        if (c.tolerance)
            ui.answerInteger(*c.tolerance);
        else
            ui.answerCancel();
        if (c.tolerance && !c.refused) {
            if (c.sagitta)
                ui.answerReal(*c.sagitta);
            else
                ui.answerCancel();
        }
        ASSERT_TRUE(run.editor().runCommandByCaption("Til Vektor"));
        EXPECT_EQ(run.editor().mode(), c.mode);
        EXPECT_EQ(ui.texts(UiCallKind::ShowError).size(), c.refused ? 1u : 0u);
        if (c.mode == mode::rasterToVector) {
            const PickParameters& p = run.editor().ports.state<PickParameters>();
            EXPECT_EQ(p.colourTolerance, 15);
            EXPECT_EQ(p.maxSagitta, 0.25);
            EXPECT_EQ(run.editor().prompt, "Udpeg punkt i billede");
            EXPECT_EQ(run.map().menu(), MapMenu::Drawing);
        }
    }
    // The sagitta's default is 0.005 of the view's width.
    ui.clear();
    run.editor().InfoState();
    ui.answerInteger(0).answerCancel();
    run.editor().runCommandByCaption("Til Vektor");
    const view_type& v = run.model().view.current();
    for (const platform::UiCall& call : ui.calls())
        if (call.kind == UiCallKind::PromptReal) {
            EXPECT_EQ(call.text, " Maks. Pilehøjde"_cp);
            EXPECT_NEAR(std::stod(call.initial), 0.005 * (v.xmax - v.xmin), 1e-3);
        }
}

TEST_F(PictureWindow, FrameSwitchesAndFitWindowZoomsOnThePicture) {
    const int slot = picture("z.png", {0, 0, 100, 50, 0}, 200, 100);
    run.model().currentPicture = slot;
    EXPECT_FALSE(pictureWindowState(run.editor()).showPictureFrame);
    ASSERT_TRUE(run.editor().runCommand("TPictF.Ramme1Click"));
    EXPECT_TRUE(pictureWindowState(run.editor()).showPictureFrame);
    ASSERT_TRUE(run.editor().runCommand("TPictF.Ramme1Click"));
    EXPECT_FALSE(pictureWindowState(run.editor()).showPictureFrame);

    ASSERT_TRUE(run.editor().runCommand("TPictF.Tilpasvindue1Click"));
    // The square of the picture's height on a wide map, so the picture fills it upwards.
    const view_type& v = run.model().view.current();
    EXPECT_NEAR(v.ymin, 0, 1e-6);
    EXPECT_NEAR(v.ymax, 50, 1e-6);
}

} // namespace
} // namespace zov::kuz::window
