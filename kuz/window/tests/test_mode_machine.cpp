// The mode machine and the command frame driven without a screen: commands by caption,
// clicks in map units. Guards the road of "Flyt" (select, base point, target, redraw,
// the next move, a right click back to Info), the 9999 finish, the cursor rule, the zoom
// window and the wheel, the single redraw at a time, and the file watch of the tick.

#include "base/core/editor_parameters.h"
#include "base/core/project_settings.h"
#include "kuz/commands/file/file_commands.h"
#include "kuz/commands/navigation/navigation_commands.h"
#include "kuz/commands/options/option_commands.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/selection.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/hover_list.h"
#include "kuz/window/palettes.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/system_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;
using namespace platform::literals;

// Three points and a text spread over 0..100 in both model axes (axis order NW: a line
// "6 nr code c1 c2" gives xp = c2, yp = c1).
constexpr std::string_view fixture =
    " 6 P1           100.0              10.000        10.000        5.000\r\n"
    " 6 P2           100.0              90.000        90.000        7.000\r\n"
    " 6 P3           100.0              10.000        90.000   -999.999\r\n"
    "10 TXT              50.000        50.000   0   250  1 Hus\r\n";

class ModeMachine : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), fixture, "fixture.pkt", options));
        run.editor().plotpunkter();
        run.editor().InfoState();
    }
    punkttype* point(std::string_view nr) {
        for (punkttype* p = run.model().pointHead; p; p = p->next)
            if (p->pktnr.view() == nr)
                return p;
        return nullptr;
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
};

// "&Tilpas" puts the data in the middle of the 800 x 600 map with a margin of a
// twentieth on every side: the square data (10 .. 90 both ways) fills 90 % of the height,
// rows 30 to 570, and stands in the middle of the width, columns 130 to 670.
TEST_F(ModeMachine, FitLeavesAMarginOnEverySide) {
    run.model().view.current() = {-500, -500, 2000, 2000, 0};
    ASSERT_TRUE(run.command("&Tilpas"));
    const PixelPoint lowLeft = run.pixelOf(10, 10), highRight = run.pixelOf(90, 90);
    // The map's rightward axis is -xp: x 90 is the left edge of the data.
    EXPECT_NEAR(highRight.x, 130, 1);
    EXPECT_NEAR(lowLeft.x, 670, 1);
    EXPECT_NEAR(highRight.y, 30, 1);
    EXPECT_NEAR(lowLeft.y, 570, 1);
}

TEST_F(ModeMachine, FlytMovesTheSelectionByTheTwoClicksAndWaitsForTheNext) {
    punkttype* ortho = point("P3");
    ortho->orto = true;
    ASSERT_TRUE(run.command("Vælg &alle"_cp));
    ASSERT_EQ(run.model().selectedCount, 4);
    const double x1 = point("P1")->xp, y1 = point("P1")->yp, z1 = point("P1")->zp;
    const double x2 = point("P2")->xp, y2 = point("P2")->yp;
    const double textX = run.model().textHead->xp;
    const int redraws = run.editor().redrawCount;

    ASSERT_TRUE(run.command("Flyt"));
    EXPECT_EQ(run.editor().mode(), mode::moveSelection);
    EXPECT_EQ(run.editor().functionName, "Flyt valgte");
    EXPECT_EQ(ui.status(1), "Udpeg punkt");

    // Base point and target in empty places, so that nothing snaps.
    run.click(40, 60);
    EXPECT_EQ(ui.status(1), "Udpeg ny placering");
    const WorldPoint a = run.editor().pixelToWorld(run.pixelOf(40, 60));
    run.click(52, 65);
    const WorldPoint b = run.editor().pixelToWorld(run.pixelOf(52, 65));
    const double dx = b.x - a.x, dy = b.y - a.y;
    EXPECT_NEAR(dx, 12, 0.5);
    EXPECT_NEAR(point("P1")->xp, x1 + dx, 1e-9);
    EXPECT_NEAR(point("P1")->yp, y1 + dy, 1e-9);
    EXPECT_DOUBLE_EQ(point("P1")->zp, z1); // no height without "Snap Z" at both clicks
    EXPECT_NEAR(point("P2")->xp, x2 + dx, 1e-9);
    EXPECT_NEAR(point("P2")->yp, y2 + dy, 1e-9);
    EXPECT_NEAR(run.model().textHead->xp, textX + dx, 1e-9);
    EXPECT_NEAR(ortho->xp, 90, 1e-9); // construction points stay
    EXPECT_TRUE(run.model().dataChanged);
    EXPECT_EQ(run.editor().redrawCount, redraws + 1);
    EXPECT_EQ(run.editor().clickStep, 1);
    EXPECT_EQ(ui.status(1), "Udpeg punkt");

    // A further move, then a right click at the base-point prompt ends in Info.
    run.click(20, 20);
    run.click(25, 20);
    EXPECT_NEAR(point("P1")->xp, x1 + dx + 5, 0.5);
    run.rightClick(30, 30);
    EXPECT_EQ(run.editor().mode(), mode::info);
    EXPECT_EQ(ui.status(1), " Udpeg for info...");
    EXPECT_EQ(ui.status(0), "Info");
}

TEST_F(ModeMachine, FlytWithoutSelectionRefusesAndKeepsInfo) {
    ASSERT_TRUE(run.command("Flyt"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt punkter !"});
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(ModeMachine, AHeightSnapAtBothClicksMovesHeights) {
    run.editor().autoAccept = true;
    run.editor().heightSnap = true;
    selectAll(run.model(), true);
    run.command("Flyt");
    // From P1 (height 5) to P2 (height 7): both clicks snap and take the heights.
    const double z3 = point("P3")->zp;
    run.click(point("P1")->xp, point("P1")->yp);
    run.click(point("P2")->xp, point("P2")->yp);
    EXPECT_NEAR(point("P1")->zp, 7, 1e-9);
    EXPECT_DOUBLE_EQ(point("P3")->zp, z3); // an undefined height stays undefined
}

TEST_F(ModeMachine, FinishedModeRedrawsOnceOnTheNextTickAndReturnsToInfo) {
    run.editor().setState(mode::redrawThenInfo);
    const int redraws = run.editor().redrawCount;
    run.tick();
    EXPECT_EQ(run.editor().redrawCount, redraws + 1);
    EXPECT_EQ(run.editor().mode(), mode::info);
    EXPECT_EQ(ui.status(1), " Udpeg for info...");
    run.tick();
    EXPECT_EQ(run.editor().redrawCount, redraws + 1);
}

TEST_F(ModeMachine, CursorRuleByMode) {
    struct Case {
        ModePair mode;
        MapCursor cursor;
    };
    const Case cases[] = {
        {mode::info, MapCursor::PntCirc},
        {mode::zoomWindow, MapCursor::ZoomIn},
        {mode::pan, MapCursor::Recentre},
        {mode::zoomOutByClick, MapCursor::ZoomOut},
        {mode::moveSelection, MapCursor::XHair1},
        {{12345, 0}, MapCursor::XHair1}, // a pair no mode has
    };
    for (const Case& c : cases) {
        run.editor().setState(c.mode);
        EXPECT_EQ(run.editor().cursorForMode(), c.cursor) << c.mode;
    }
}

TEST_F(ModeMachine, AShortZoomClickZoomsInByTwoAboutTheCursor) {
    ASSERT_TRUE(run.command("Zoom &ind"));
    EXPECT_EQ(run.editor().mode(), mode::zoomWindow);
    const double width = run.model().view.current().xmax - run.model().view.current().xmin;
    const WorldPoint c = run.editor().pixelToWorld(run.pixelOf(30, 40));
    run.click(30, 40);
    const view_type& v = run.model().view.current();
    EXPECT_NEAR(v.xmax - v.xmin, width / 2, 1e-6);
    EXPECT_NEAR((v.xmin + v.xmax) / 2, c.x, 1e-6);
    EXPECT_EQ(run.editor().clickStep, 1);
    EXPECT_EQ(run.editor().mode(), mode::zoomWindow); // the tool stays for the next zoom
}

TEST_F(ModeMachine, AFlatZoomWindowIsRefused) {
    run.command("Zoom &ind");
    const view_type before = run.model().view.current();
    // 300 pixels wide, but under 0.1 map units high.
    const PixelPoint a = run.pixelOf(20, 50);
    MapMouse m;
    m.pixel = a;
    run.editor().mouseDown(m);
    m.pixel = {a.x - 300, a.y};
    run.editor().mouseUp(m);
    // Under 11 pixels in y: the drag counts as a click and zooms in instead.
    EXPECT_TRUE(ui.texts(UiCallKind::ShowError).empty());
    run.model().view.current() = before;
    run.model().view.fitScreen(800, 600);
    zoomWindow(run.editor(), run.pixelOf(20, 50), run.pixelOf(60, 50.05));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Udsnit kan ikke blive mindre!"});
    EXPECT_EQ(run.model().view.current(), before);
}

TEST(ZoomWindowBox, CentresTheBoxOnWideAndTallMaps) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{800, 600}, Case{600, 800}, Case{500, 500}}) {
        const view_type v = zoomWindowBox({10, 20}, {30, 60}, c.width, c.height);
        // The map shows the box's centre in its middle: the square's side is the box's
        // height on a wide map, its width otherwise.
        const double side = c.width > c.height ? 40 : 20;
        EXPECT_NEAR(v.xmax - v.xmin, side, 1e-9);
        EXPECT_NEAR(v.ymax - v.ymin, side, 1e-9);
        ViewState view;
        view.current() = v;
        view.fitScreen(c.width, c.height);
        const WorldPoint middle = view.screenToWorld(c.width / 2.0, c.height / 2.0);
        EXPECT_NEAR(middle.x, 20, 1e-6) << c.width << "x" << c.height;
        EXPECT_NEAR(middle.y, 40, 1e-6) << c.width << "x" << c.height;
    }
}

TEST_F(ModeMachine, TheWheelZoomsAndIsIgnoredDuringARedraw) {
    const double width = run.model().view.current().xmax - run.model().view.current().xmin;
    run.editor().wheel(false);
    EXPECT_NEAR(run.model().view.current().xmax - run.model().view.current().xmin, width * 0.8,
                1e-6);
    run.editor().redrawRunning = true;
    const view_type before = run.model().view.current();
    run.editor().wheel(true);
    EXPECT_EQ(run.model().view.current(), before);
    EXPECT_FALSE(run.editor().plotpunkter()); // no redraw inside a redraw
    run.editor().redrawRunning = false;
}

// A map whose drawing asks for another redraw and turns the wheel, as a paint event or
// a queued wheel event would in the middle of a redraw.
class ReenteringMap : public HeadlessMap {
public:
    ReenteringMap() : HeadlessMap(400, 400) {}
    void drawMap(KuzEditor& editor) override {
        HeadlessMap::drawMap(editor);
        if (++depth == 1) {
            innerRedraw = editor.plotpunkter();
            const view_type before = editor.model.view.current();
            editor.wheel(true);
            wheelChanged = !(editor.model.view.current() == before);
        }
        --depth;
    }
    int depth = 0;
    bool innerRedraw = true;
    bool wheelChanged = true;
};

TEST(RedrawGuard, ARedrawIsNeverReentered) {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped(ui);
    ReenteringMap map;
    KuzEditor editor(map);
    EXPECT_TRUE(editor.plotpunkter());
    EXPECT_FALSE(map.innerRedraw);
    EXPECT_FALSE(map.wheelChanged);
    EXPECT_EQ(editor.redrawCount, 1);
    EXPECT_TRUE(editor.housekeepingTimerOn);
}

// A map whose first drawing fails.
class FailingMap : public HeadlessMap {
public:
    FailingMap() : HeadlessMap(400, 400) {}
    void drawMap(KuzEditor& editor) override {
        if (failures-- > 0)
            throw std::runtime_error("tegning fejlede");
        HeadlessMap::drawMap(editor);
    }
    int failures = 1;
};

TEST(RedrawGuard, AFailedRedrawDoesNotBlockTheNext) {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped(ui);
    FailingMap map;
    KuzEditor editor(map);
    EXPECT_THROW(editor.plotpunkter(), std::runtime_error);
    EXPECT_FALSE(editor.redrawRunning);
    EXPECT_FALSE(editor.mapBusy);
    EXPECT_TRUE(editor.plotpunkter());
    reportUnexpected(std::runtime_error("tegning fejlede"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError), std::vector<std::string>{"tegning fejlede"});
    ASSERT_EQ(ui.texts(UiCallKind::ShowInfo).size(), 1u);
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo)[0].rfind("Kontakt venligst ", 0), 0u);
    // The standard library's English texts become Danish ones.
    reportUnexpected(std::bad_alloc());
    reportUnexpected(std::filesystem::filesystem_error(
        "cannot open", "/tmp/x.pkt", std::make_error_code(std::errc::permission_denied)));
    const auto errors = ui.texts(UiCallKind::ShowError);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[1], std::string("Der er ikke hukommelse nok til funktionen"));
    EXPECT_EQ(errors[2], "Filfejl: " + platform::systemErrorText(EACCES) + ": /tmp/x.pkt");
    EXPECT_EQ(errors[2].find("Permission"), std::string::npos);
}

TEST_F(ModeMachine, AShiftDragPansInAnyModeAndKeepsTheMode) {
    run.command("Zoom &ind");
    const view_type before = run.model().view.current();
    run.drag(40, 40, 50, 40, true);
    EXPECT_EQ(run.editor().mode(), mode::zoomWindow);
    EXPECT_EQ(run.editor().clickStep, 1);
    EXPECT_NEAR(run.model().view.current().xmin, before.xmin - 10, 0.5);
}

TEST_F(ModeMachine, TwoFileChangesBetweenTicksGiveOneMessage) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("kuzwatch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "watch.pkt";
    std::ofstream(file) << fixture;
    run.model().catalogueFile = platform::SystemPath(file.string());
    run.editor().catalogueFileTaken();
    run.tick();
    EXPECT_TRUE(ui.texts(UiCallKind::ShowInfo).empty());
    const auto t = std::filesystem::last_write_time(file);
    std::filesystem::last_write_time(file, t + std::chrono::seconds(2));
    std::filesystem::last_write_time(file, t + std::chrono::seconds(4));
    run.tick();
    run.tick();
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo).size(), 1u);
    std::filesystem::last_write_time(file, t + std::chrono::seconds(6));
    run.tick();
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo).size(), 2u);
    // The untitled catalogue is never watched, even when a file of that name is here.
    run.model().catalogueFile = platform::SystemPath(std::string(untitledCatalogue));
    run.tick();
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo).size(), 2u);
    std::filesystem::remove_all(folder);
}

TEST_F(ModeMachine, TheHoverListsNinePointsAndSaysThereAreMore) {
    // Twelve points on P1's place.
    punkttype* at = run.model().pointTail;
    for (int i = 0; i < 12; ++i) {
        run.model().newPointNr = "H" + std::to_string(i + 1);
        run.model().newPointCode = "100.0";
        run.model().newXp = point("P1")->xp;
        run.model().newYp = point("P1")->yp;
        run.model().insertPoint(at);
    }
    run.editor().autoLabel = true;
    const PixelPoint p = run.pixelOf(point("P1")->xp, point("P1")->yp);
    HoverResult r = hoverScan(run.editor(), p);
    EXPECT_EQ(r.found, 13);
    EXPECT_EQ(r.label, "P1,100.0\n\rH1,100.0\n\rH2,100.0\n\rH3,100.0\n\rH4,100.0\n\rH5,"
                       "100.0\n\rH6,100.0\n\rH7,100.0\n\rH8,100.0\n\rFlere ....");
    EXPECT_EQ(r.listed[9]->pktnr.view(), "H8");
    EXPECT_EQ(r.cursor, MapCursor::PntRed);
    EXPECT_TRUE(run.editor().hoverOwnsCursor);
    // Four pixels away is outside the square of half-side pickRadius (4).
    EXPECT_EQ(hoverScan(run.editor(), {p.x + run.editor().snap.pickRadius, p.y}).found, 0);
    run.command("Zoom &ind");
    EXPECT_FALSE(hoverScan(run.editor(), p).scanned);
}

TEST_F(ModeMachine, DisplayOptionsChangeTheirSettingAndRedraw) {
    base::EditorSettings& settings = base::editorSettings();
    const base::EditorSettings saved = settings;
    settings.showLines = "N";
    settings.showAreas = "N";
    const int redraws = run.editor().redrawCount;
    ASSERT_TRUE(run.command("&Fladeudfyldning"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo),
              std::vector<std::string>{std::string("Slå også linier til for at vise flader"_cp)});
    EXPECT_EQ(settings.showAreas, "J");
    ASSERT_TRUE(run.command("&25% Gennemsigtig"));
    EXPECT_EQ(settings.areaFillStyle, 8);
    EXPECT_EQ(run.editor().display.fillTransparency, 90);
    ASSERT_TRUE(run.editor().runCommand("Netafstand2Click"));
    EXPECT_DOUBLE_EQ(run.model().view.gridSpacing, 1);
    const Command* check = run.editor().commands().find("Netafstand2Click");
    EXPECT_TRUE(check->checked(run.editor()));
    EXPECT_EQ(run.editor().redrawCount, redraws + 3);
    settings = saved;
}

TEST_F(ModeMachine, ZoomScaleGivesTheTypedScale) {
    ui.answerInteger(500);
    ASSERT_TRUE(run.command("Zoom &skala"));
    const view_type& v = run.model().view.current();
    // 38 pixels a centimetre: 1:500 shows 600 pixels as 600 / 7.6 map units.
    EXPECT_NEAR(v.ymax - v.ymin, 600 / 7.6, 1e-9);
    EXPECT_NEAR(run.model().currentScale, 500, 1e-6);
    ui.answerCancel();
    const view_type before = run.model().view.current();
    run.command("Zoom &skala");
    EXPECT_EQ(run.model().view.current(), before);
}

TEST_F(ModeMachine, InsertingAResultLineNeedsAnActiveList) {
    ASSERT_TRUE(run.command("&Indsæt linie"_cp)); // before "&Aktiv": nothing, no question
    EXPECT_FALSE(run.editor().results.resultListOpen());
    ASSERT_TRUE(run.command("&Aktiv"));
    EXPECT_TRUE(run.editor().results.resultListActive());
    const std::size_t header = run.editor().results.resultLines().size();
    ui.answerText("Skel kontrolleret");
    run.command("&Indsæt linie"_cp);
    const auto& lines = run.editor().results.resultLines();
    ASSERT_EQ(lines.size(), header + 3);
    EXPECT_NE(lines[header + 1].find("Skel kontrolleret"), std::string::npos);
    run.command("&Aktiv"); // off while open: no more lines
    run.command("&Indsæt linie"_cp);
    EXPECT_EQ(run.editor().results.resultLines().size(), header + 3);
}

TEST_F(ModeMachine, HentAppendsACatalogue) {
    const auto file =
        std::filesystem::temp_directory_path() / ("kuzhent-" + std::to_string(::getpid()) + ".pkt");
    std::ofstream(file)
        << " 6 Q1           100.0              50.000        50.000        1.000\r\n";
    ui.answerFile(file.string());
    ASSERT_TRUE(run.command("&Hent..."));
    EXPECT_EQ(run.model().pointCount, 4);
    EXPECT_EQ(run.model().catalogueFile, "fixture.pkt");
    EXPECT_TRUE(run.model().dataChanged);
    std::filesystem::remove(file);
}

TEST(DroppedFiles, TheUpperCasedExtensionDecides) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("kuzdrop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        DroppedKind kind;
    };
    const Case cases[] = {{"a.pkt", DroppedKind::Catalogue},
                          {"B.PKT", DroppedKind::Catalogue},
                          {"c.jpg", DroppedKind::Picture},
                          {"d.Png", DroppedKind::Picture},
                          {"e.txt", DroppedKind::Ignored}};
    for (const Case& c : cases) {
        std::ofstream(folder / c.name) << "x";
        EXPECT_EQ(droppedKind((folder / c.name).string()), c.kind) << c.name;
    }
    EXPECT_EQ(droppedKind((folder / "gone.pkt").string()), DroppedKind::Ignored);
    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped(ui);
    HeadlessEditor run;
    EXPECT_FALSE(openCatalogueFile(run.editor(), (folder / "gone.pkt").string(), false));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Filen: " + (folder / "gone.pkt").string() +
                                       " eksisterer ikke !"});
    std::filesystem::remove_all(folder);
}

// The folder and the catalogue go to the program as they are on disk; the message shows
// them in the system's words, a name with a blank in quotes.
TEST_F(ModeMachine, AMissingSuiteProgramIsNamed) {
    const std::string program =
        (std::filesystem::temp_directory_path() / ("kuzprog-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(program);
    base::settings().programFolder = platform::SystemPath(program + "/");
    base::settings().projectFolder = platform::SystemPath(program);
    run.model().catalogueFile = platform::SystemPath(program + "/måling æøå.pkt");
    ASSERT_TRUE(run.editor().runCommand("ProgramZovEditor"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Kan ikke starte program: " + program + "/zoveditor " +
                                       program + " \"" + program +
                                       "/m\xE5ling \xE6\xF8\xE5.pkt\""});
    std::filesystem::remove_all(program);
}

TEST(CommandTable, RowsWithoutAHandlerShowDisabledAndBuiltOnesReplaceThem) {
    HeadlessMap map(100, 100);
    KuzEditor editor(map);
    HeadlessEditor run;
    CommandTable table;
    table.add({"a", "&Filer", "&Hent...", "", {}, {}});
    table.add({"a", "&Filer", "ignored", "Ctrl+H", [](KuzEditor&) {}, {}});
    ASSERT_EQ(table.rows().size(), 1u);
    EXPECT_TRUE(table.rows()[0].enabled());
    EXPECT_EQ(table.rows()[0].caption, "&Hent...");
    EXPECT_EQ(table.rows()[0].shortcut, "Ctrl+H");
    // No item twice in one menu (a built command whose planned row was left behind).
    const auto& rows = run.editor().commands().rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            EXPECT_FALSE(!rows[i].menu.empty() && rows[i].menu == rows[j].menu &&
                         plainCaption(rows[i].caption) == plainCaption(rows[j].caption))
                << rows[i].id << " and " << rows[j].id;
    // Every palette button runs a built command of the menus, and the one it means: a
    // caption found in two menus needs the command's id in the palette table.
    const auto& commands = run.editor().commands();
    for (const Palette& p : palettes())
        for (const PaletteButton& b : p.buttons) {
            const Command* c = b.commandId.empty() ? commands.findByCaption(b.command)
                                                   : commands.find(std::string(b.commandId));
            ASSERT_NE(c, nullptr) << std::string(p.caption) << ": " << std::string(b.command);
            EXPECT_TRUE(c->enabled()) << c->id;
            EXPECT_EQ(plainCaption(c->caption), plainCaption(b.command)) << c->id;
            if (b.commandId.empty()) {
                int same = 0;
                for (const Command& other : commands.rows())
                    same +=
                        other.enabled() && plainCaption(other.caption) == plainCaption(b.command);
                EXPECT_EQ(same, 1) << std::string(p.caption) << ": " << std::string(b.command)
                                   << " is the caption of more than one command";
            }
        }
    // The palette's own point picks, which no menu has.
    ASSERT_TRUE(run.editor().runCommand("VlgPunktClick"));
    EXPECT_EQ(run.editor().mode(), mode::selectPoint);
    ASSERT_TRUE(run.editor().runCommand("FravlgPunktClick"));
    EXPECT_EQ(run.editor().mode(), mode::deselectPoint);
    // Every mode pair has one owner: a second family's row would silently replace the first.
    for (const std::string& twice : run.editor().modes().replaced())
        ADD_FAILURE() << "mode pair registered twice: " << twice;
    // Every built command has a caption or a shortcut the user can reach it by.
    for (const Command& c : run.editor().commands().rows())
        EXPECT_FALSE(c.caption.empty() && c.shortcut.empty()) << c.id;
}

} // namespace
} // namespace zov::kuz::window
