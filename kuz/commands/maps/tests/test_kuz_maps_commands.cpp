// The pictures and web maps of the editor driven by their captions without a screen: the
// loader's places, world files and refusals, the picture modes on the map, and the WMS
// commands over a scripted download side. Bitmaps are stood in by their pixel sizes.

#include "base/core/web_service_lists.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/window/headless_editor.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;
using namespace platform::literals;
namespace fs = std::filesystem;

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "zov-maps-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
    // A "picture": its first line is its size ("1000 500"), or anything else for a file
    // the codec cannot read.
    std::string picture(const std::string& name, const std::string& content,
                        const std::string& world = {}) {
        const fs::path file = path / name;
        std::ofstream(file) << content;
        if (!world.empty())
            std::ofstream(fs::path(worldFileName(file.string()))) << world;
        return file.string();
    }
    fs::path path;
};

// The drawing layer of the tests: a bitmap is its pixel size.
class FakePictures : public PicturePort {
public:
    bool decode(Picture_type& place, const std::string& file) override {
        std::ifstream in(file);
        PixelSize size;
        if (!(in >> size.width >> size.height))
            return false;
        place.Bitmap = std::make_shared<PixelSize>(size);
        return true;
    }
    PixelSize bitmapSize(const Picture_type& place) const override {
        const auto* size = static_cast<const PixelSize*>(place.Bitmap.get());
        return size ? *size : PixelSize{};
    }
    bool rotate(Model&, int slot, double degrees) override {
        rotations.push_back({slot, degrees});
        return true;
    }
    void refreshPictureWindow(KuzEditor&) override { ++refreshes; }
    bool savePart(const Picture_type&, int column, int row, int width, int height,
                  const std::string& file) override {
        parts.push_back({column, row, width, height});
        std::ofstream(file) << width << ' ' << height;
        return true;
    }
    std::vector<std::array<int, 4>> parts;
    std::vector<std::pair<int, double>> rotations;
    int refreshes = 0;
};

class FakeWebMaps : public WebMapPort {
public:
    bool startViewUpdate(KuzEditor&, int) override {
        ++started;
        return true;
    }
    std::optional<std::string> updateArea(KuzEditor& e, WorldPoint c1, WorldPoint c2,
                                          double pixelSize) override {
        enabledDuringDownload = mapsState(e).wmsEnabled;
        areas.push_back({c1, c2, pixelSize});
        return areaFile;
    }
    void featureInfo(KuzEditor&, PixelPoint pixel) override { infoPixels.push_back(pixel); }
    void showSourceList(KuzEditor&, int kind) override { lists.push_back(kind); }
    bool transparentSource() const override { return true; }
    bool startAreasUpdate(KuzEditor&, const std::vector<view_type>& b, double pixelSize,
                          bool showMap) override {
        boxes = b;
        areaPixel = pixelSize;
        areaShow = showMap;
        return true;
    }
    std::vector<view_type> boxes;
    double areaPixel = 0;
    bool areaShow = false;
    DownloadProblem download(const std::string& address, const std::string& file,
                             const std::string&) override {
        addresses.push_back(address);
        if (!answer)
            return {DownloadProblem::Kind::NoAnswer, "ingen forbindelse"};
        std::ofstream(file) << *answer;
        return {};
    }
    std::vector<std::string> addresses;
    std::optional<std::string> answer;

    struct Area {
        WorldPoint c1, c2;
        double pixelSize;
    };
    int started = 0;
    std::vector<Area> areas;
    std::optional<std::string> areaFile;
    std::vector<PixelPoint> infoPixels;
    std::vector<int> lists;
    bool enabledDuringDownload = true;
};

class MapsFamily : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        run.editor().ports.install<PicturePort>(&pictures);
        run.editor().ports.install<WebMapPort>(&web);
        view_type& v = run.model().view.current();
        v = view_type{-1000, 0, 0, 1000, 0};
        run.editor().plotpunkter();
        run.editor().InfoState();
    }
    Picture_type& place(int slot) { return run.model().pictures[static_cast<std::size_t>(slot)]; }
    // A placed picture of w x h pixels in a free place.
    int placed(view_type rect, int w = 100, int h = 100, const std::string& name = "p.png") {
        const int slot = pictureSlotFor(run.model(), name, false);
        Picture_type& p = place(slot);
        fillLoadedPicture(p, name, false);
        p.Bitmap = std::make_shared<PixelSize>(PixelSize{w, h});
        p.Rect = rect;
        p.located = true;
        return slot;
    }
    WorldPoint at(double x, double y) { return run.editor().pixelToWorld(run.pixelOf(x, y)); }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    FakePictures pictures;
    FakeWebMaps web;
    Folder dir;
};

TEST_F(MapsFamily, LoadingPlacesByTheWorldFileAndRefusesWhatItCannotHold) {
    // 0.2 m pixels, upper-left pixel centre (500000.1, 6200000.1), 1000 x 500 pixels:
    // the first coordinates negated for the map.
    run.model().settings.axisOrder = "EN";
    const std::string ortho =
        dir.picture("ortho.tif", "1000 500", "0.2\n0\n0\n-0.2\n500000.1\n6200000.1\n");
    const int slot = loadPicture(run.editor(), ortho, {});
    ASSERT_EQ(slot, 1);
    const Picture_type& p = place(1);
    EXPECT_TRUE(p.located && p.Used && p.Vis);
    EXPECT_EQ(p.PictName, "ortho.tif");
    EXPECT_NEAR(p.Rect.xmin, -500200.0, 1e-6);
    EXPECT_NEAR(p.Rect.xmax, -500000.0, 1e-6);
    EXPECT_NEAR(p.Rect.ymin, 6199900.2, 1e-6);
    EXPECT_NEAR(p.Rect.ymax, 6200000.2, 1e-6);
    EXPECT_EQ(run.model().currentPicture, 1);

    // Again with replace: the same place; without: a further place.
    PictureLoad replace;
    replace.replace = true;
    EXPECT_EQ(loadPicture(run.editor(), ortho, replace), 1);
    EXPECT_EQ(loadPicture(run.editor(), ortho, {}), 2);

    // A missing file changes nothing and says nothing.
    EXPECT_EQ(loadPicture(run.editor(), (dir.path / "mangler.png").string(), {}), -1);
    EXPECT_EQ(run.model().currentPicture, 2);

    // A file the codec cannot read: its message, and its place leaves the table (the
    // pictures behind it move down, nothing stale stays).
    const std::string broken = dir.picture("broken.png", "no picture");
    place(4) = place(2);
    EXPECT_EQ(loadPicture(run.editor(), broken, {}), -1);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Fejl i fil:\n\r" + broken});
    EXPECT_TRUE(place(3).Used) << "the picture of place 4 moved down";
    EXPECT_FALSE(place(4).Used);
    EXPECT_EQ(run.model().currentPicture, -1);
    EXPECT_EQ(run.editor().mode(), mode::info);

    // The last free place is 1024; then the table is full.
    for (int i = 1; i < pictureSlots; ++i)
        place(i).Used = true;
    place(pictureSlots).Used = false;
    EXPECT_EQ(loadPicture(run.editor(), ortho, {}), pictureSlots);
    ui.clear();
    EXPECT_EQ(loadPicture(run.editor(), ortho, {}), -1);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{std::string("For mange billeder indlæst. Max: 1024"_cp)});
}

TEST_F(MapsFamily, APictureWithoutWorldFileIsPlacedByTwoClicksWithItsAspect) {
    ui.answerFile(dir.picture("skitse.png", "1000 500"));
    ui.answerAccept(true);
    ASSERT_TRUE(run.command("Åbn billede"_cp));
    EXPECT_EQ(run.editor().mode(), mode::placePicture);
    EXPECT_EQ(run.editor().prompt, " Udpeg 1. punkt ...");
    EXPECT_EQ(run.editor().functionName, std::string("Angiv område for: skitse.png"_cp));
    run.click(-800, 200);
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. punkt");
    run.click(-300, 700);
    const WorldPoint a = at(-800, 200), b = at(-300, 700);
    const view_type& r = place(1).Rect;
    EXPECT_EQ(ui.texts(UiCallKind::Accept),
              std::vector<std::string>{
                  std::string("Skal Højde/bredde-forhold justeres til bitmap ?"_cp)});
    EXPECT_DOUBLE_EQ(r.xmin, std::min(a.x, b.x));
    EXPECT_DOUBLE_EQ(r.xmax, std::max(a.x, b.x));
    EXPECT_DOUBLE_EQ(r.ymin, std::min(a.y, b.y));
    // 1000 x 500 pixels: half as high as wide.
    EXPECT_DOUBLE_EQ(r.ymax - r.ymin, (r.xmax - r.xmin) / 2);
    EXPECT_TRUE(place(1).located);
    EXPECT_EQ(run.editor().mode(), mode::info);

    // Two clicks on one row span nothing: the picture is not placed, nothing is asked.
    ui.clear();
    ui.answerFile(dir.picture("flad.png", "1000 500"));
    ASSERT_TRUE(run.command("Åbn billede"_cp));
    run.click(-800, 200);
    run.click(-300, 200);
    EXPECT_FALSE(place(2).located);
    EXPECT_TRUE(ui.texts(UiCallKind::Accept).empty());
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(MapsFamily, PictureModesOnTheMap) {
    // Two overlapping pictures: close takes both, pick takes the higher place.
    const int low = placed({-900, 100, -400, 600, 0});
    const int high = placed({-600, 300, -100, 800, 0}, 100, 100, "q.png");
    ASSERT_TRUE(run.command("&Udpeg billede"));
    run.click(-500, 400);
    EXPECT_EQ(run.model().currentPicture, high);
    ASSERT_TRUE(run.command("Luk billede"));
    EXPECT_EQ(run.editor().mode(), mode::closePicture);
    run.click(-500, 400);
    EXPECT_FALSE(place(low).Used);
    EXPECT_FALSE(place(high).Used);
    EXPECT_EQ(run.model().currentPicture, -1);
    run.rightClick(-500, 400);
    EXPECT_EQ(run.editor().mode(), mode::info);

    // Aspect: 1000 x 500 pixels on a 100 x 100 placement becomes 100 wide, 50 high.
    const int wide = placed({-600, 300, -500, 400, 0}, 1000, 500);
    ASSERT_TRUE(run.command("Justér billede"_cp));
    run.click(-550, 350);
    EXPECT_DOUBLE_EQ(place(wide).Rect.xmax, -500);
    EXPECT_DOUBLE_EQ(place(wide).Rect.ymax, 350);

    // Rotate: the angle asked once, each hit turned by its negation, transparent after.
    ui.answerReal(30);
    ASSERT_TRUE(run.command("Rotér billede"_cp));
    run.click(-550, 320);
    ASSERT_EQ(pictures.rotations.size(), 1u);
    EXPECT_EQ(pictures.rotations[0], (std::pair<int, double>{wide, -30.0}));
    EXPECT_TRUE(place(wide).TransP);
}

TEST_F(MapsFamily, MoveAndScaleFromCornersKeepTheFirstPoint) {
    const int slot = placed({-800, 200, -400, 600, 0});
    run.model().currentPicture = slot;
    // Move from the corner (xmin, ymin): that corner lands exactly on the second click.
    ASSERT_TRUE(run.command("Flyt billede"));
    run.click(-800, 200);
    EXPECT_EQ(run.editor().prompt, "Udpeg ny placering af punkt");
    run.click(-700, 100);
    const WorldPoint to = at(-700, 100);
    EXPECT_DOUBLE_EQ(place(slot).Rect.xmin, to.x);
    EXPECT_DOUBLE_EQ(place(slot).Rect.ymin, to.y);
    EXPECT_DOUBLE_EQ(place(slot).Rect.xmax - place(slot).Rect.xmin, 400);
    EXPECT_EQ(run.editor().mode(), mode::movePicture) << "the mode stays";

    // Scale: first point the corner (xmin, ymin), scale point (xmax, ymax), moved by
    // (+d, +d): the placement grows by d on each axis and (xmin, ymin) stays.
    place(slot).Rect = {-800, 200, -400, 600, 0};
    ASSERT_TRUE(run.command("Skalér billede"_cp));
    EXPECT_EQ(run.editor().prompt, "Udpeg 0-punkt for skalering");
    run.click(-800, 200);
    run.click(-400, 600);
    run.click(-300, 700);
    const WorldPoint n = at(-300, 700);
    const view_type& r = place(slot).Rect;
    EXPECT_NEAR(r.xmin, -800, 1e-9);
    EXPECT_NEAR(r.ymin, 200, 1e-9);
    EXPECT_NEAR(r.xmax, n.x, 1e-9);
    EXPECT_NEAR(r.ymax, n.y, 1e-9);

    // Without a selected picture the clicks do nothing.
    run.model().currentPicture = -1;
    const view_type before = r;
    run.click(-800, 200);
    run.click(-700, 100);
    EXPECT_EQ(place(slot).Rect, before);
}

TEST_F(MapsFamily, SavePartCutsThePixelsUnderTheRectangleWithItsWorldFile) {
    // 1000 x 500 pixels on (-1000, 0)..(0, 500): one pixel a metre, the left edge at xmax.
    run.model().currentPicture = placed({-1000, 0, 0, 500, 0}, 1000, 500);
    ASSERT_TRUE(run.command("Gem &udsnit"));
    EXPECT_EQ(run.editor().mode(), mode::pictureCutOut);
    const std::string file = (dir.path / "udsnit.png").string();
    ui.answerFile(file);
    run.click(-800, 100);
    run.click(-600, 300);
    const WorldPoint a = at(-800, 100), b = at(-600, 300);
    ASSERT_EQ(pictures.parts.size(), 1u);
    const std::array<int, 4> expected{
        static_cast<int>(std::lround(-b.x)), static_cast<int>(std::lround(500 - b.y)),
        static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
    EXPECT_EQ(pictures.parts[0], expected);
    EXPECT_TRUE(fs::exists(worldFileName(file)));
    EXPECT_EQ(run.editor().mode(), mode::info);

    // The last corner outside the picture: nothing is asked or written.
    ASSERT_TRUE(run.command("Gem &udsnit"));
    run.click(-800, 100);
    run.click(-500, 700);
    EXPECT_EQ(pictures.parts.size(), 1u);
    EXPECT_EQ(run.editor().mode(), mode::info);

    // Without a selected picture the command refuses.
    run.model().currentPicture = -1;
    ui.clear();
    ASSERT_TRUE(run.command("Gem &udsnit"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{std::string("Udpeg billede i liste først"_cp)});
}

TEST_F(MapsFamily, SelectedAreasGiveOneBoxEachAboveTenUnits) {
    // An area A B C closed by 8, a small one, and a line whose 9 ends it without an area.
    const std::string catalogue =
        " 6 A            200.1             100.000       100.000         1.000\r\n"
        " 6 B            200.1             100.000       160.000         1.000\r\n"
        " 6 C            200.1             140.000       160.000         1.000\r\n"
        " 6 D            200.8             100.000       100.000         1.000\r\n"
        " 6 E            200.1             300.000       300.000         1.000\r\n"
        " 6 F            200.1             305.000       305.000         1.000\r\n"
        " 6 G            200.8             300.000       300.000         1.000\r\n";
    LoadOptions options;
    options.showWait = false;
    ASSERT_TRUE(loadCatalogueText(run.model(), catalogue, "omr.pkt", options));
    ui.clear();
    ASSERT_TRUE(run.editor().runCommand("Opdatrvalgteomrder1Click"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt punkter !"});
    for (punkttype* p = run.model().pointHead; p; p = p->next)
        run.model().setSelected(p, true);
    double xmin = 1e99, xmax = -1e99, ymin = 1e99, ymax = -1e99;
    int n = 0;
    for (const punkttype* p = run.model().pointHead; p && n < 3; p = p->next, ++n) {
        xmin = std::min(xmin, p->xp), xmax = std::max(xmax, p->xp);
        ymin = std::min(ymin, p->yp), ymax = std::max(ymax, p->yp);
    }
    const std::vector<view_type> boxes = selectedAreaBoxes(run.model());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (view_type{xmin, ymin, xmax, ymax, 0}));

    ui.answerReal(0.5);
    ui.answerAccept(false);
    ASSERT_TRUE(run.editor().runCommand("Opdatrvalgteomrder1Click"));
    EXPECT_EQ(web.boxes, boxes);
    EXPECT_DOUBLE_EQ(web.areaPixel, 0.5);
    EXPECT_FALSE(web.areaShow);
    EXPECT_FALSE(mapsState(run.editor()).wmsEnabled) << "until the last task has ended";
    webUpdateEnded(run.editor(), {});
    EXPECT_TRUE(mapsState(run.editor()).wmsEnabled);
}

TEST_F(MapsFamily, FitToASourceShowsItsBoxAndFetchesItsMap) {
    base::WMS_Type s;
    s.Navn = "Kort";
    s.minx = 600000, s.maxx = 601000, s.miny = 6100000, s.maxy = 6100500;
    base::wmsServices() = {};
    base::wmsServices().services[0] = s;
    base::wmsServices().lastIndex = 0;
    base::wmsServices().loaded = true;
    fitToSource(run.editor(), 0);
    // A wide map: the square of 1.02 times the north extent from the lower-left corner.
    const view_type& v = run.model().view.current();
    EXPECT_LE(v.xmin, -601000 - 5 + 1e-6);
    EXPECT_GE(v.xmax, -601000 + 505 - 1e-6);
    EXPECT_LE(v.ymin, 6100000 - 5 + 1e-6);
    EXPECT_GE(v.ymax, 6100000 + 505 - 1e-6);
    EXPECT_EQ(web.started, 1);
    EXPECT_FALSE(mapsState(run.editor()).wmsEnabled);
    webUpdateEnded(run.editor(), {});
    base::wmsServices() = {};
}

TEST(PictureTable, ScaleAboutAnInnerPointAndTheListOperations) {
    // The first point inside: it stays where it is, the scale point lands on its target.
    view_type r{0, 0, 100, 100, 0};
    scalePlacement(r, {20, 20}, {80, 80}, {140, 110});
    EXPECT_EQ(r, (view_type{-20, -10, 180, 140, 0}));

    Model model;
    for (int i : {2, 5, 9})
        fillLoadedPicture(model.pictures[static_cast<std::size_t>(i)], "f" + std::to_string(i),
                          false);
    EXPECT_EQ(pictureListPlaces(model), (std::vector<int>{2, 5, 9}));
    model.currentPicture = 2;
    EXPECT_FALSE(moveCurrentPicture(model, true)) << "up on the first changes nothing";
    EXPECT_TRUE(moveCurrentPicture(model, false));
    EXPECT_EQ(model.currentPicture, 5);
    EXPECT_EQ(model.pictures[5].FileName, "f2");
    EXPECT_EQ(model.pictures[2].FileName, "f5");
    model.currentPicture = 9;
    EXPECT_FALSE(moveCurrentPicture(model, false)) << "down on the last changes nothing";
    model.currentPicture = -1;
    EXPECT_FALSE(moveCurrentPicture(model, false));

    // The settings dialog shows out-of-range values at the nearest end.
    Picture_type bright;
    bright.Light = 250;
    bright.AlphaPct = -3;
    bright.Contrast = 101;
    const PictureLook look = lookForDialog(bright);
    EXPECT_EQ(look.light, 200);
    EXPECT_EQ(look.alphaPct, 0);
    EXPECT_EQ(look.contrast, 100);

    // Zoom on a placement: a wide map gets the square of the placement's height.
    const view_type z = zoomOnPlacement({0, 0, 200, 100, 0}, 800, 400);
    EXPECT_DOUBLE_EQ(z.ymax - z.ymin, 100);
    EXPECT_DOUBLE_EQ(z.xmax - z.xmin, 100);
    EXPECT_DOUBLE_EQ((z.xmin + z.xmax) / 2, 100 + 50 * (2.0 - 1));
}

TEST_F(MapsFamily, WmsCommands) {
    // "Udvid WMS": the widening in percent.
    ui.answerInteger(25);
    ASSERT_TRUE(run.command("&Udvid WMS"));
    EXPECT_DOUBLE_EQ(mapsState(run.editor()).wmsExtendFactor, 1.25);

    // "Opdatér" stays disabled from its start until the last task has ended.
    ASSERT_TRUE(run.editor().runCommand("WMSUpdate1Click"));
    ASSERT_TRUE(run.editor().runCommand("WMSUpdate1Click"));
    EXPECT_EQ(web.started, 1);
    const std::string tile = dir.picture("tile.png", "256 256", "1\n0\n0\n-1\n500.5\n700.5\n");
    webUpdateEnded(run.editor(), {{tile, true, true, "Kort", {}}});
    EXPECT_TRUE(place(1).Used && place(1).TransP && place(1).located);
    EXPECT_EQ(ui.texts(UiCallKind::SetStatus).back(), "OK...WMS-kort hentet...");
    ASSERT_TRUE(run.editor().runCommand("WMSUpdate1Click"));
    EXPECT_EQ(web.started, 2);
    // The next update of that source fails: its old map is not left standing as if new.
    webUpdateEnded(run.editor(), {{tile, true, false, "Kort", {}}});
    EXPECT_FALSE(place(1).Used);
    EXPECT_EQ(ui.texts(UiCallKind::SetStatus).back(), "WMS-kort kunne ikke hentes fra: Kort");
    webUpdateEnded(run.editor(), {{tile, true, true, "Kort", {}}});
    // Each failed source is told once by its whole name, also one whose name is part of
    // another's.
    const auto told = ui.texts(UiCallKind::ShowInfo).size();
    const DownloadProblem said{DownloadProblem::Kind::ServerAnswer, "Ukendt lag"};
    webUpdateEnded(run.editor(), {{tile, true, false, "Kortet", said},
                                  {tile, true, false, "Kortet", said},
                                  {tile, true, false, "Kort", said}});
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo).size(), told + 2);
    EXPECT_EQ(ui.texts(UiCallKind::SetStatus).back(),
              "WMS-kort kunne ikke hentes fra: Kortet, Kort");
    webUpdateEnded(run.editor(), {{tile, true, true, "Kort", {}}});
    // The area: two corners ordered, the pixel size asked; a failed download shows no
    // picture, a good one is opened in place of the old one of that file.
    ASSERT_TRUE(run.command("O&pdatér om&råde"_cp));
    EXPECT_EQ(run.editor().mode(), mode::wmsArea);
    ui.answerReal(2.5);
    run.click(-200, 800);
    run.click(-600, 400);
    ASSERT_EQ(web.areas.size(), 1u);
    EXPECT_DOUBLE_EQ(web.areas[0].c1.x, at(-600, 400).x);
    EXPECT_DOUBLE_EQ(web.areas[0].c2.y, at(-200, 800).y);
    EXPECT_DOUBLE_EQ(web.areas[0].pixelSize, 2.5);
    EXPECT_FALSE(web.enabledDuringDownload);
    EXPECT_EQ(run.model().currentPicture, 1) << "nothing loaded after the failed download";
    EXPECT_EQ(run.editor().mode(), mode::info);

    web.areaFile = tile;
    ASSERT_TRUE(run.command("O&pdatér om&råde"_cp));
    ui.answerReal(2.5);
    run.click(-200, 800);
    run.click(-600, 400);
    EXPECT_EQ(run.model().currentPicture, 1) << "the same file replaces its own place";
    EXPECT_FALSE(place(2).Used);

    // A server that answers with its error report instead of a map: what it says is shown
    // once, and the map counts as not fetched.
    ui.clear();
    const std::string report =
        dir.picture("report.png", "<ServiceException>Lag findes ikke</ServiceException>");
    webUpdateEnded(run.editor(), {{report, false, true, "Kort", {}}});
    EXPECT_EQ(
        ui.texts(UiCallKind::ShowInfo),
        std::vector<std::string>{
            "WMS-serveren Kort sendte intet billede, men en fejlmeddelelse:\r\nLag findes ikke"});
    EXPECT_TRUE(ui.texts(UiCallKind::ShowError).empty());
    EXPECT_EQ(ui.status(0), "WMS-kort kunne ikke hentes fra: Kort");

    // Feature information at the clicked pixel; the mode stays.
    // "&Info" is also a caption of the Info mode: by the command's id.
    ASSERT_TRUE(run.editor().runCommand("WMSInfo1Click"));
    run.click(-500, 500);
    run.click(-400, 500);
    EXPECT_EQ(web.infoPixels.size(), 2u);
    EXPECT_EQ(web.infoPixels[0].x, run.pixelOf(-500, 500).x);
    EXPECT_EQ(run.editor().mode(), mode::wmsFeatureInfo);

    ASSERT_TRUE(run.editor().runCommand("WEBMapServer1Click"));
    EXPECT_EQ(web.lists, std::vector<int>{0});
}

TEST_F(MapsFamily, WfsUpdateReadsTheAnswerOfEachActiveSourceIntoTheDrawing) {
    base::WFS_Type s;
    s.Navn = "Veje";
    s.URL = "http://127.0.0.1:9/wfs";
    s.Layers = "VEJ";
    s.Wmtver = "VERSION=1.0.0";
    s.GeomFields = "GEOMETRI";
    s.maxFeatures = "10";
    s.kode = "200";
    s.minScale = s.maxScale = "0";
    s.Aktiv = true;
    base::wfsServices() = {};
    base::wfsServices().services[0] = s;
    base::wfsServices().services[1] = s;
    base::wfsServices().services[1].Aktiv = false;
    base::wfsServices().lastIndex = 1;
    base::wfsServices().loaded = true;

    // A failed download skips the source without a word.
    ASSERT_TRUE(run.editor().runCommand("WFSUpdate1Click"));
    EXPECT_EQ(run.model().pointCount, 0);
    EXPECT_TRUE(ui.texts(UiCallKind::ShowError).empty());

    web.answer = R"(<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs" )"
                 R"(xmlns:gml="http://www.opengis.net/gml"><gml:featureMember><VEJ><GEOMETRI>)"
                 R"(<gml:LineString><gml:coordinates>500000,6100000 500010,6100010)"
                 R"(</gml:coordinates></gml:LineString></GEOMETRI></VEJ></gml:featureMember>)"
                 R"(</wfs:FeatureCollection>)";
    ASSERT_TRUE(run.editor().runCommand("WFSUpdate1Click"));
    ASSERT_EQ(web.addresses.size(), 2u) << "the inactive source is not asked";
    EXPECT_NE(web.addresses[1].find("REQUEST=GetFeature&TYPENAME=VEJ&Filter="), std::string::npos)
        << web.addresses[1];
    EXPECT_EQ(run.model().pointCount, 2);
    const punkttype* p = run.model().pointHead;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->xp, -500000);
    EXPECT_EQ(p->yp, 6100000);
    EXPECT_EQ(p->oprind.view().substr(0, 3), "wfs");
    EXPECT_EQ(ui.texts(UiCallKind::SetStatus).back(), "2 punkter hentet...");
    base::wfsServices() = {};
}

} // namespace
} // namespace zov::kuz::window
