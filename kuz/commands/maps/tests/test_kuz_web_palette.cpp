// The switches of the web source lists on the headless editor: "Auto opdatering" after
// the map commands, "Slet før opdat." before a WFS answer is read, the palette's placing
// rule, and a pasted picture placed by two corners.

#include "base/core/web_service_lists.h"
#include "kuz/commands/exchange/exchange_commands.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/maps/web_palette_commands.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/window/headless_editor.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace zov::kuz::window {
namespace {

namespace fs = std::filesystem;
using platform::UiCallKind;

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "zov-web-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

// A bitmap is its pixel size, read from the file's first line.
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
    bool rotate(Model&, int, double) override { return false; }
    void refreshPictureWindow(KuzEditor&) override { ++refreshes; }
    int refreshes = 0;
};

// The download side: the views it was asked for, and one scripted WFS answer.
class FakeWebMaps : public WebMapPort {
public:
    bool startViewUpdate(KuzEditor& e, int) override {
        views.push_back(e.model.view.current());
        return true;
    }
    std::optional<std::string> updateArea(KuzEditor&, WorldPoint, WorldPoint, double) override {
        return std::nullopt;
    }
    void featureInfo(KuzEditor&, PixelPoint) override {}
    void showSourceList(KuzEditor&, int) override {}
    DownloadProblem download(const std::string&, const std::string& file,
                             const std::string&) override {
        if (fails)
            return {DownloadProblem::Kind::NoAnswer, "ingen forbindelse"};
        std::ofstream(file) << answer;
        return {};
    }
    bool fails = false;
    std::vector<view_type> views;
    std::string answer;
};

// The clipboard holds a picture: saved as the "file" the test names (its size as its
// content), with or without a world file, then opened by the command's own road.
class PastingPort : public ExchangePort {
public:
    std::optional<ShapeDialogAnswer> shapeConversion(const ShapeDialogStart&) override {
        return std::nullopt;
    }
    std::optional<MifDialogAnswer> mifConversion(const MifDialogStart&) override {
        return std::nullopt;
    }
    std::optional<KmlDialogValues> kmlOptions(KuzEditor&, const KmlDialogValues&) override {
        return std::nullopt;
    }
    std::optional<GeoMediaAnswer> geoMediaImport() override { return std::nullopt; }
    void openDocument(const std::string&) override {}
    void openFile(const platform::SystemPath&) override {}
    bool pastePicture(KuzEditor& editor) override {
        std::ofstream(file) << "200 100";
        if (!world.empty())
            std::ofstream(fs::path(worldFileName(file))) << world;
        opened = openPastedPicture(editor, file);
        return true;
    }
    std::optional<std::string> clipboardText() override { return std::nullopt; }
    void setClipboardText(const std::string&) override {}
    bool showDatabaseList(KuzEditor&) override { return false; }
    bool openPrintWindow(KuzEditor&) override { return false; }
    bool openPictureWindow(KuzEditor&) override { return false; }
    bool openPlotWindow(KuzEditor&) override { return false; }
    bool saveWindowAsPicture(KuzEditor&) override { return false; }
    bool copyWindowPicture(KuzEditor&) override { return false; }
    bool transformSelection(KuzEditor&) override { return false; }
    bool editHeaderTexts(KuzEditor&) override { return false; }

    std::string file, world;
    bool opened = false;
};

class WebPalette : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        run.editor().ports.install<PicturePort>(&pictures);
        run.editor().ports.install<WebMapPort>(&web);
        run.editor().ports.install<ExchangePort>(&paste);
        run.model().view.current() = view_type{-1000, 0, 0, 1000, 0};
        run.editor().plotpunkter();
        run.editor().InfoState();
    }
    void TearDown() override { base::wfsServices() = {}; }
    void load(std::string_view catalogue) {
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), catalogue, "fixture.pkt", options));
    }
    // The undeleted records as "number code origin" (points) and "text code" (texts).
    std::multiset<std::string> records() {
        std::multiset<std::string> out;
        for (const punkttype* p = run.model().pointHead; p; p = p->next)
            if (p->slettet == 0)
                out.insert(std::string(p->pktnr.view()) + " " + std::string(p->pkode.view()) + " " +
                           std::string(p->oprind.view()) + (p->selected ? " *" : ""));
        for (const txt_type* t = run.model().textHead; t; t = t->next)
            if (t->slettet == 0)
                out.insert("text " + std::string(t->pkode.view()) + (t->selected ? " *" : ""));
        return out;
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    FakePictures pictures;
    FakeWebMaps web;
    PastingPort paste;
    Folder dir;
};

TEST_F(WebPalette, AutoUpdateFetchesAfterEveryChangeOfViewAndTheRedrawCommand) {
    struct Case {
        const char* what;
        std::function<void(HeadlessEditor&)> act;
        bool fetches;
    };
    const std::vector<Case> cases = {
        {"zoom in about the centre", [](HeadlessEditor& r) { r.editor().runCommand("PgDownZoom"); },
         true},
        {"the previous view",
         [](HeadlessEditor& r) { r.editor().runCommand("ForrigeVindueClick"); }, true},
        {"the mouse wheel", [](HeadlessEditor& r) { r.editor().wheel(true); }, true},
        {"the redraw command",
         [](HeadlessEditor& r) { ASSERT_TRUE(r.editor().runCommand("Opdater1Click")); }, true},
        {"a redraw of the same view (an edit)", [](HeadlessEditor& r) { r.editor().plotpunkter(); },
         false},
    };
    webUpdateState(run.editor()).wmsAutoUpdate = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        web.views.clear();
        c.act(run);
        ASSERT_EQ(web.views.size(), c.fetches ? 1u : 0u);
        if (c.fetches) {
            EXPECT_EQ(web.views[0], run.model().view.current()) << "the view as it is now";
        }
        webUpdateEnded(run.editor(), {}); // the tasks' end; its own redraw fetches nothing
        EXPECT_EQ(web.views.size(), c.fetches ? 1u : 0u);
    }

    // Off: the map commands only redraw.
    webUpdateState(run.editor()).wmsAutoUpdate = false;
    web.views.clear();
    run.editor().runCommand("PgDownZoom");
    ASSERT_TRUE(run.editor().runCommand("Opdater1Click"));
    EXPECT_TRUE(web.views.empty());
}

TEST_F(WebPalette, AViewChangedDuringAnUpdateIsFetchedOnceItHasEnded) {
    webUpdateState(run.editor()).wmsAutoUpdate = true;
    run.editor().runCommand("PgDownZoom");
    ASSERT_EQ(web.views.size(), 1u);
    EXPECT_FALSE(mapsState(run.editor()).wmsEnabled) << "the first update still runs";
    run.editor().runCommand("PgDownZoom");
    run.editor().runCommand("PgUpZoom");
    EXPECT_EQ(web.views.size(), 1u) << "no second update while the first runs";
    const view_type last = run.model().view.current();
    webUpdateEnded(run.editor(), {});
    ASSERT_EQ(web.views.size(), 2u);
    EXPECT_EQ(web.views[1], last);
    webUpdateEnded(run.editor(), {});
    EXPECT_EQ(web.views.size(), 2u) << "the view is fetched; nothing more";
}

constexpr std::string_view wfsCatalogue =
    " 6 W1           200.1              10.000        10.000        1.000 wfs\r\n"
    " 6 W2           200.9              20.000        10.000        1.000 wfs\r\n"
    " 6 W3           200.0              30.000        10.000        1.000 wfs\r\n"
    " 6 M1           200.0              40.000        10.000        1.000 gps\r\n"
    " 6 W4           300.0              50.000        10.000        1.000 wfs\r\n"
    "10 200              50.000        50.000   0   250  1 Vejnavn\r\n";

// One line of two vertices for the source's feature type VEJ.
constexpr const char* wfsAnswer =
    R"(<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs" )"
    R"(xmlns:gml="http://www.opengis.net/gml"><gml:featureMember><VEJ><GEOMETRI>)"
    R"(<gml:LineString><gml:coordinates>500000,6100000 500010,6100010)"
    R"(</gml:coordinates></gml:LineString></GEOMETRI></VEJ></gml:featureMember>)"
    R"(</wfs:FeatureCollection>)";

base::WFS_Type wfsSource(const std::string& code) {
    base::WFS_Type s;
    s.Navn = "Veje";
    s.URL = "http://127.0.0.1:9/wfs";
    s.Layers = "VEJ";
    s.Wmtver = "VERSION=1.0.0";
    s.GeomFields = "GEOMETRI";
    s.kode = code;
    s.minScale = s.maxScale = "0";
    s.Aktiv = true;
    return s;
}

TEST_F(WebPalette, DeleteBeforeUpdateReplacesOnlyTheWfsObjectsOfTheSourcesCode) {
    struct Case {
        const char* what;
        bool on;
        std::string code;
        int sources;
        std::multiset<std::string> kept; // of the fixture, beside what the update loads
        bool downloadFails = false;
    };
    const std::multiset<std::string> all = {"W1 200.1 wfs", "W2 200.9 wfs", "W3 200.0 wfs *",
                                            "M1 200.0 gps", "W4 300.0 wfs", "text 200"};
    const std::vector<Case> cases = {
        {"off", false, "200", 1, all},
        {"on without a code", true, "", 1, all},
        {"on: the code's WFS points and texts go, the selection stays",
         true,
         "200",
         1,
         {"W3 200.0 wfs *", "M1 200.0 gps", "W4 300.0 wfs"}},
        {"two sources of one code: the second replaces what the first loaded",
         true,
         "200",
         2,
         {"W3 200.0 wfs *", "M1 200.0 gps", "W4 300.0 wfs"}},
        {"on, but the answer did not come: nothing is deleted", true, "200", 1, all, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.model().clear();
        load(wfsCatalogue);
        for (punkttype* p = run.model().pointHead; p; p = p->next)
            if (p->pktnr.view() == "W3")
                run.model().setSelected(p, true);
        ASSERT_EQ(records(), all);
        base::wfsServices() = {};
        for (int i = 0; i < c.sources; ++i)
            base::wfsServices().services[static_cast<std::size_t>(i)] = wfsSource(c.code);
        base::wfsServices().lastIndex = c.sources - 1;
        base::wfsServices().loaded = true;
        webUpdateState(run.editor()).wfsDeleteBeforeUpdate = c.on;
        web.answer = wfsAnswer;
        web.fails = c.downloadFails;

        ASSERT_TRUE(run.editor().runCommand("WFSUpdate1Click"));
        std::multiset<std::string> loaded = records();
        for (const std::string& r : c.kept) {
            const auto at = loaded.find(r);
            ASSERT_NE(at, loaded.end()) << r;
            loaded.erase(at);
        }
        // What is left is what the update loaded: one line of two vertices per source
        // that was not replaced by the next.
        const int lines = c.downloadFails ? 0 : c.on && !c.code.empty() ? 1 : c.sources;
        EXPECT_EQ(loaded.size(), static_cast<std::size_t>(2 * lines));
        for (const std::string& r : loaded)
            EXPECT_NE(r.find(" wfs"), std::string::npos) << r;
        EXPECT_EQ(run.model().selectedCount, 1);
    }
}

TEST_F(WebPalette, ThePaletteIsPlacedOnTheDesktopWhenShown) {
    const PaletteRect desktop{0, 0, 1600, 1200};
    struct Case {
        PaletteRect kept, shown;
    };
    const std::vector<Case> cases = {
        {{100, 200, 300, 40}, {100, 200, 300, 40}},     // on the desktop: where it was
        {{1500, 200, 300, 40}, {1500, 200, 300, 40}},   // partly beyond: left as it is
        {{1700, 200, 300, 40}, {1298, 200, 300, 40}},   // beyond the right edge
        {{100, 1300, 300, 40}, {100, 1158, 300, 40}},   // below the bottom
        {{-2000, -50, 300, 40}, {0, 0, 300, 40}},       // on a screen left of this one
        {{1700, 1300, 300, 40}, {1298, 1158, 300, 40}}, // beyond both
    };
    for (const Case& c : cases)
        EXPECT_EQ(paletteOnScreen(c.kept, desktop), c.shown) << c.kept.left << "," << c.kept.top;
    // A desktop of two screens side by side.
    EXPECT_EQ(paletteOnScreen({1700, 10, 300, 40}, {0, 0, 3200, 1200}),
              (PaletteRect{1700, 10, 300, 40}));
}

TEST_F(WebPalette, APastedPictureWithoutWorldFileIsPlacedByTwoCorners) {
    struct Case {
        const char* what;
        std::string world;
        std::vector<std::pair<double, double>> clicks;
        bool located;
        view_type rect;
    };
    const std::vector<Case> cases = {
        {"two corners", "", {{-800, 700}, {-300, 300}}, true, {-800, 300, -300, 700, 0}},
        {"corners on one row place nothing", "", {{-800, 500}, {-300, 500}}, false, {}},
        {"corners on one column place nothing", "", {{-500, 700}, {-500, 300}}, false, {}},
        {"a right click gives up", "", {}, false, {}},
        {"a world file places it at once",
         "2\n0\n0\n-2\n101\n199\n",
         {},
         true,
         {-500, 0, -100, 200, 0}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paste.file = (dir.path / ("udklip" + std::to_string(++n) + ".png")).string();
        paste.world = c.world;
        ASSERT_TRUE(run.editor().runCommand("Paste1Click"));
        ASSERT_TRUE(paste.opened);
        const int slot = run.model().currentPicture;
        ASSERT_GT(slot, 0);
        Picture_type& p = run.model().pictures[static_cast<std::size_t>(slot)];
        EXPECT_EQ(p.FileName, paste.file);
        if (c.world.empty()) {
            EXPECT_EQ(run.editor().mode(), mode::placePicture);
            EXPECT_EQ(run.editor().prompt, " Udpeg 1. punkt ...");
            if (c.located)
                ui.answerAccept(false); // "Skal Højde/bredde-forhold justeres til bitmap ?"
            if (c.clicks.empty())
                run.rightClick(-500, 500);
            for (const auto& [x, y] : c.clicks)
                run.click(x, y);
        }
        EXPECT_EQ(run.editor().mode(), mode::info) << "back to Info";
        EXPECT_EQ(p.located, c.located);
        if (c.located) {
            EXPECT_NEAR(p.Rect.xmin, c.rect.xmin, 1e-6);
            EXPECT_NEAR(p.Rect.ymin, c.rect.ymin, 1e-6);
            EXPECT_NEAR(p.Rect.xmax, c.rect.xmax, 1e-6);
            EXPECT_NEAR(p.Rect.ymax, c.rect.ymax, 1e-6);
        }
    }
    EXPECT_GT(pictures.refreshes, 0) << "the picture window's list follows";
}

TEST_F(WebPalette, APastedPictureThatCannotBeOpenedLeavesNothingBehind) {
    // The saved file is no picture the codec reads.
    class Broken : public PastingPort {
    public:
        bool pastePicture(KuzEditor& editor) override {
            std::ofstream(file) << "no picture";
            opened = openPastedPicture(editor, file);
            return true;
        }
    } broken;
    broken.file = (dir.path / "udklip.png").string();
    run.editor().ports.install<ExchangePort>(&broken);
    ASSERT_TRUE(run.editor().runCommand("Paste1Click"));
    EXPECT_FALSE(broken.opened);
    EXPECT_EQ(run.editor().mode(), mode::info);
    for (int slot = 1; slot <= pictureSlots; ++slot)
        EXPECT_FALSE(run.model().pictures[static_cast<std::size_t>(slot)].Used) << slot;
    ASSERT_FALSE(ui.texts(UiCallKind::ShowError).empty());
    EXPECT_EQ(ui.texts(UiCallKind::ShowError)[0].rfind("Fejl i fil:", 0), 0u);
}

} // namespace
} // namespace zov::kuz::window
