// The drawing family and the snap and entry rules without a screen: the snap dialogs'
// fields and checks, the entry palettes' parsing, drawing by clicks and by typed
// coordinates (numbers, geometry digits, "Afbryd", "Slet sidste"), the box object, the
// print frame, building an area from picked line strings and the sketch's world file.
// Drawn objects are checked against the saved catalogue of independently written lines.

#include "base/core/editor_parameters.h"
#include "base/core/terrain_grid.h"
#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/entry/snap_entry.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/point_numbering.h"
#include "kuz/terrain/grid_adapter.h"
#include "kuz/window/headless_editor.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;
using namespace platform::literals;

// ---- the snap dialogs' rules ----

TEST(SnapDialogRules, PlusNinetyFourTimesShowsThreeHundredSixty) {
    SnapOptions options;
    SnapDialogState state;
    punkttype a, b;
    a.pktnr = " 7 ";
    b.pktnr = "8";
    SnapLineFields f = snapLineFields(a, b, options, state, true);
    EXPECT_EQ(f.from, "7");
    EXPECT_EQ(f.angle, "0");
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        addRightAngle(f, options);
        shown.push_back(f.angle);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"90", "180", "270", "360"}));
    f.angleSnap = true;
    bool menuZ = true;
    ASSERT_TRUE(storeSnapLine(f, options, state, menuZ));
    EXPECT_EQ(options.snapAngle, 360);
    EXPECT_TRUE(state.angleSnap);
    EXPECT_FALSE(menuZ);
}

TEST(SnapDialogRules, BadAngleOrDistanceIsRefusedAndStoresNothing) {
    SnapOptions options;
    options.snapAngle = 45;
    SnapDialogState state;
    punkttype a, b;
    SnapLineFields f = snapLineFields(a, b, options, state, true);
    f.splitLine = true;
    bool menuZ = false;
    for (const char* bad : {"4x", "", "12.5"}) {
        f.angle = bad;
        EXPECT_FALSE(storeSnapLine(f, options, state, menuZ)) << bad;
    }
    f.angle = "30";
    f.orthoDistance = "abc";
    EXPECT_FALSE(storeSnapLine(f, options, state, menuZ));
    EXPECT_FALSE(options.snapSplitLine);
    EXPECT_EQ(options.snapAngle, 45);
    // Without the angle offered, its field is not read and the angle stays.
    f.angleOffered = false;
    f.angle = "junk";
    f.orthoDistance = "2.5";
    ASSERT_TRUE(storeSnapLine(f, options, state, menuZ));
    EXPECT_EQ(options.snapAngle, 45);
    EXPECT_NEAR(options.orthoDistance, 2.5, 1e-9);
    EXPECT_TRUE(options.snapSplitLine);
}

TEST(SnapDialogRules, OffsetFieldsAreCheckedAndEnabledByTheTwoBoxes) {
    struct Case {
        const char* keys;
        bool accepted;
    } cases[] = {{"-1.5", true}, {"1,5", true},  {"0.0", true},  {"", false},
                 {"-x", false},  {"- 1", false}, {"1 2", false}, {"---", false}};
    for (const Case& c : cases)
        EXPECT_EQ(offsetFieldAcceptable(typed(c.keys)), c.accepted) << c.keys;

    EXPECT_EQ(offsetFieldsEnabled(false, true), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(offsetFieldsEnabled(true, false), (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(offsetFieldsEnabled(true, true), (std::array<bool, 3>{true, true, true}));

    punkttype p;
    p.pktnr = "12  ";
    p.pkode = " 100.0";
    SnapOptions options;
    SnapDialogState state;
    SnapPointFields f = snapPointFields(p, options, state);
    EXPECT_EQ(f.number, "12");
    EXPECT_EQ(f.code, "100.0");
    EXPECT_EQ(f.height, "-");
    EXPECT_FALSE(f.addOffsets);
    // "Forskydning" on, "Snap Kote" off: the third field is read as it stands.
    f.addOffsets = true;
    f.offsets = {"1.5", "-2", "0.0"};
    f.sameNumber = true;
    bool menuZ = true;
    ASSERT_TRUE(storeSnapPoint(f, options, state, menuZ));
    EXPECT_NEAR(options.snapOffsetY, 1.5, 1e-9);
    EXPECT_NEAR(options.snapOffsetX, -2, 1e-9);
    EXPECT_NEAR(options.snapOffsetZ, 0, 1e-9);
    EXPECT_TRUE(state.snapSameNumber);
    EXPECT_FALSE(menuZ);
    f.offsets[1] = "-x";
    EXPECT_FALSE(storeSnapPoint(f, options, state, menuZ));
    EXPECT_NEAR(options.snapOffsetX, -2, 1e-9);
}

TEST(SnapDialogRules, DialogStaysOnTheScreen) {
    const ScreenLayout one{0, 1920, 3840};
    // Beside the click, its bottom 30 pixels below it.
    EXPECT_EQ(snapDialogPlace(100, 50, {400, 500}, 300, 200, one).left, 520);
    EXPECT_EQ(snapDialogPlace(100, 50, {400, 500}, 300, 200, one).top, 380);
    // Near the right edge of the primary screen: flush with it; high on the map: top 0.
    EXPECT_EQ(snapDialogPlace(100, 50, {1700, 10}, 300, 200, one).left, 1620);
    EXPECT_EQ(snapDialogPlace(100, 50, {1700, 10}, 300, 200, one).top, 0);
    const ScreenLayout second{1, 1920, 3840};
    EXPECT_EQ(snapDialogPlace(1920, 0, {1700, 400}, 300, 200, second).left, 3540);
}

// ---- the entry palettes ----

TEST(EntryPalettes, FieldsReadAsTyped) {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    const double before = base::editorSettings().activeHeight;

    EXPECT_NEAR(heightEntryChanged(typed("12,5")).value, 12.5, 1e-9);
    EXPECT_NEAR(base::editorSettings().activeHeight, 12.5, 1e-9);
    EXPECT_EQ(heightEntryText(12.5).find("12.5"), 0u);
    FieldRead r = heightEntryChanged("-");
    EXPECT_TRUE(isUndefinedReal(r.value));
    EXPECT_FALSE(r.error);
    EXPECT_EQ(heightEntryText(base::editorSettings().activeHeight), "-");
    EXPECT_FALSE(heightEntryChanged("").error);
    r = heightEntryChanged("1x");
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.replaced, "-");
    EXPECT_TRUE(isUndefinedReal(base::editorSettings().activeHeight));

    HeadlessEditor run;
    r = rotationEntryChanged(run.editor(), "ab");
    EXPECT_EQ(r.replaced, "0");
    EXPECT_EQ(run.model().activeRotation, 0);
    rotationEntryChanged(run.editor(), " 35 ");
    EXPECT_EQ(run.model().activeRotation, 35);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>(2, "Fejl i numerisk input !"));
    base::editorSettings().activeHeight = before;
}

class FakePalettes : public EntryPalettePort {
public:
    void showNumberEntry(std::string_view label, std::string_view text) override {
        shown = true;
        this->label = label;
        this->text = text;
    }
    void hideNumberEntry() override { shown = false; }
    void showHeightEntry() override {}
    void showRotationEntry() override {}
    bool shown = false;
    std::string label, text;
};

TEST(EntryPalettes, NumberPaletteHidesOnAModeChangeAndKeepsItsValue) {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run;
    FakePalettes palettes;
    run.editor().ports.install<EntryPalettePort>(&palettes);
    showNumberEntry(run.editor(), "Max Punkt-afstand");
    EXPECT_TRUE(palettes.shown);
    EXPECT_EQ(palettes.text, "-");
    EXPECT_NEAR(numberEntryChanged(run.editor(), typed("2,5")).value, 2.5, 1e-9);
    run.editor().setState(mode::startUp);
    run.editor().setState(mode::redrawThenInfo);
    EXPECT_TRUE(palettes.shown);
    run.editor().InfoState();
    EXPECT_FALSE(palettes.shown);
    showNumberEntry(run.editor(), "Max Punkt-afstand");
    EXPECT_EQ(palettes.text, "2.500");
    EXPECT_TRUE(numberEntryChanged(run.editor(), "x").error);
    EXPECT_TRUE(isUndefinedReal(run.editor().ports.state<EntryState>().enteredNumber));
}

// ---- drawing ----

// Snap candidates are answered from a list; every offer is recorded.
class ScriptedSnaps : public SnapDialogs {
public:
    bool acceptPoint(const punkttype& p, PixelPoint, SnapOptions&) override {
        offered.push_back(std::string(p.pktnr.view()));
        return acceptPoints;
    }
    bool acceptLine(const punkttype&, const punkttype&, SnapOptions&) override { return false; }
    bool acceptPoints = false;
    std::vector<std::string> offered;
};

class FakeDrawingPort : public DrawingPort {
public:
    std::optional<std::array<double, 3>> typeCoordinates(std::string_view caption,
                                                         const std::array<std::string, 3>& labels,
                                                         const std::array<double, 3>& start,
                                                         PixelPoint) override {
        captions.push_back(std::string(caption));
        lastLabels = labels;
        lastStart = start;
        if (answers.empty())
            return std::nullopt;
        const auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    bool saveSketch(const std::string& file) override {
        std::ofstream(file, std::ios::binary) << "BM";
        saved.push_back(file);
        return true;
    }
    std::optional<construct::Terrain3DOptions>
    terrain3DOptions(const construct::Terrain3DOptions& start, WorldPoint a,
                     WorldPoint b) override {
        terrainStart = start;
        terrainBox = {a, b};
        return terrainAnswer;
    }
    std::optional<construct::Terrain3DOptions> terrainStart, terrainAnswer;
    std::array<WorldPoint, 2> terrainBox{};
    std::vector<std::array<double, 3>> answers;
    std::vector<std::string> captions, saved;
    std::array<std::string, 3> lastLabels;
    std::array<double, 3> lastStart{};
};

// A catalogue line of the local axis order (first value yp, then xp), as a surveyor
// would write it.
std::string pointLine(const char* nr, const char* code, double x, double y,
                      double z = undefinedReal) {
    char buf[160];
    std::snprintf(buf, sizeof buf, " 6 %-12s %-10s %12.3f %12.3f %12.3f\r\n", nr, code, y, x, z);
    return buf;
}

std::string records(const std::string& saved) {
    std::string out;
    std::size_t from = 0;
    while (from < saved.size()) {
        std::size_t end = saved.find('\n', from);
        end = end == std::string::npos ? saved.size() : end + 1;
        const std::string_view line(saved.data() + from, end - from);
        if (line.find("==>") == std::string_view::npos)
            out += line;
        from = end;
    }
    return out;
}

std::string count2Prompt(int n) {
    return (n < 10 ? " " : "") + std::to_string(n) + std::string(". pkt (Afbryd med højreklik)"_cp);
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        load("");
    }
    void load(const std::string& text) {
        run.model().clear();
        run.editor().drawingActive = false;
        run.model().settings.axisOrder = "NW";
        if (!text.empty()) {
            LoadOptions options;
            options.showWait = false;
            ASSERT_TRUE(loadCatalogueText(run.model(), text, "tegning.pkt", options));
        }
        run.model().activeCode = "200";
        ViewState& view = run.model().view;
        view.current() = view_type{0, 0, 200, 150, 0};
        view.fitScreen(800, 600);
        // Clicks land on whole metres.
        view.gridSnap = "J";
        view.gridSpacing = 10;
        run.editor().setSnapDialogs(&snaps);
        run.editor().ports.install<DrawingPort>(&port);
        run.editor().InfoState();
    }
    std::string savedRecords() { return records(formatCatalogue(run.model(), false)); }
    std::string expected(const std::string& lines) {
        Model model;
        model.setCodeLookup(&run.model().codes());
        LoadOptions options;
        options.showWait = false;
        EXPECT_TRUE(loadCatalogueText(model, lines, "tegning.pkt", options));
        return records(formatCatalogue(model, false));
    }
    std::string code(char digit) { return makePointCode(run.model().codes(), "200", digit, '0'); }
    // The undeleted points as "number:digit".
    std::vector<std::string> vertices() {
        std::vector<std::string> out;
        for (const punkttype* p = run.model().pointHead; p; p = p->next)
            if (p->slettet == 0)
                out.push_back(std::string(p->pktnr.view()) + ":" + std::to_string(p->gkod));
        return out;
    }
    void ctrlClick(PixelPoint pixel) {
        MapMouse m;
        m.pixel = pixel;
        m.ctrl = true;
        run.editor().mouseDown(m);
        run.editor().mouseUp(m);
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    ScriptedSnaps snaps;
    FakeDrawingPort port;
};

TEST_F(Drawing, ObjectsOfFixedSizeEndThemselvesWithTheirDigits) {
    struct Case {
        const char* caption;
        int clicks;
        std::vector<std::string> digits;
        MapCursor cursor;
    } cases[] = {{"&Linie", 2, {"1:1", "2:9"}, MapCursor::DrawLine},
                 {"&Cirkel", 3, {"1:3", "2:3", "3:8"}, MapCursor::DrawCirc},
                 {"&Bue", 3, {"1:3", "2:3", "3:9"}, MapCursor::DrawArc}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        load("");
        ASSERT_TRUE(run.command(c.caption));
        EXPECT_EQ(run.editor().prompt, " Udpeg 1. punkt");
        EXPECT_EQ(run.editor().cursorForMode(), c.cursor);
        for (int i = 0; i < c.clicks; ++i) {
            run.click(20 + 10 * i, 30 + 5 * i * i);
            if (i + 1 < c.clicks) {
                EXPECT_EQ(run.editor().prompt, count2Prompt(i + 2));
            }
        }
        EXPECT_EQ(vertices(), c.digits);
        EXPECT_EQ(run.editor().prompt, " Udpeg 1. punkt");
        EXPECT_EQ(run.editor().mode(), mode::drawing);
        EXPECT_EQ(run.model().drawCount, 0);
        EXPECT_FALSE(run.editor().drawingActive);
        EXPECT_TRUE(run.model().dataChanged);
    }
    // The saved line, against lines written independently.
    load("");
    run.command("&Linie");
    run.click(20, 30);
    run.click(60, 70);
    EXPECT_EQ(savedRecords(), expected(pointLine("1", code('1').c_str(), 20, 30) +
                                       pointLine("2", code('9').c_str(), 60, 70)));
}

TEST_F(Drawing, NumbersFollowTheLastPoint) {
    struct Case {
        const char* last;
        const char* next;
    } cases[] = {{"12", "13"}, {"A.5", "A.6"}, {"K", "K.1"}};
    for (const Case& c : cases) {
        load(pointLine(c.last, "100.0", 5, 5));
        run.command("&Punkt");
        run.click(50, 50);
        EXPECT_EQ(run.model().pointTail->pktnr.view(), c.next) << c.last;
        EXPECT_FALSE(run.editor().drawingActive);
    }
}

TEST_F(Drawing, AfbrydClosesAnAreaAndDropsTooShortObjects) {
    run.command("&Flade");
    run.click(10, 10);
    run.click(50, 10);
    run.click(50, 40);
    ASSERT_TRUE(run.command("&Afbryd"));
    EXPECT_EQ(savedRecords(), expected(pointLine("1", code('1').c_str(), 10, 10) +
                                       pointLine("2", code('1').c_str(), 50, 10) +
                                       pointLine("3", code('1').c_str(), 50, 40) +
                                       pointLine("4", code('8').c_str(), 10, 10)));
    EXPECT_EQ(run.editor().mode(), mode::drawing);
    EXPECT_EQ(run.editor().prompt, " Udpeg 1. punkt");

    // A circle of two vertices goes as a whole; one undo brings both back.
    const std::string area = savedRecords();
    run.command("&Cirkel");
    run.click(100, 100);
    run.click(120, 100);
    run.command("&Afbryd");
    EXPECT_EQ(savedRecords(), area);
    EXPECT_EQ(run.model().pointCount, 4);
    run.command("&Fortryd slet");
    EXPECT_EQ(run.model().pointCount, 6);

    // "Afbryd" of points returns to Info; with nothing drawn it is Info too.
    run.command("&Punkt");
    run.command("&Afbryd");
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(Drawing, SplitLineStringStoresEveryInnerVertexTwice) {
    run.command("Liniefølge (op&delt)"_cp);
    run.click(10, 10);
    run.click(30, 10);
    run.click(30, 30);
    run.command("&Afbryd");
    EXPECT_EQ(vertices(), (std::vector<std::string>{"1:1", "2:9", "2:1", "3:9"}));

    // "Slet sidste" takes the last vertex with its twin.
    load("");
    run.command("Liniefølge (op&delt)"_cp);
    run.click(10, 10);
    run.click(30, 10);
    run.click(30, 30);
    run.command("&Slet sidste");
    EXPECT_EQ(vertices(), (std::vector<std::string>{"1:1", "2:9", "2:1"}));
    run.command("&Afbryd");
    EXPECT_EQ(vertices(), (std::vector<std::string>{"1:1", "2:9"}));
}

TEST_F(Drawing, SletSidsteTakesBackTheLastVertex) {
    run.command("Linieføl&ge"_cp);
    run.click(10, 10);
    run.click(30, 10);
    run.click(30, 30);
    run.command("&Slet sidste");
    EXPECT_EQ(run.model().drawCount, 2);
    run.click(40, 40);
    run.command("&Afbryd");
    EXPECT_EQ(vertices(), (std::vector<std::string>{"1:1", "2:1", "4:9"}));
    // Lines are not taken back vertex by vertex.
    run.command("&Linie");
    run.click(60, 60);
    run.command("&Slet sidste");
    EXPECT_EQ(run.model().drawCount, 1);
}

TEST_F(Drawing, CtrlCatchesWithinThirtyNinePixels) {
    run.command("Linieføl&ge"_cp);
    const PixelPoint first = run.pixelOf(50, 50);
    run.clickPixel(first);
    ctrlClick({first.x + 100, first.y + 39});
    EXPECT_EQ(run.model().pointTail->yp, 50) << "caught onto the first vertex's row";
    const PixelPoint second = run.pixelOf(run.model().pointTail->xp, run.model().pointTail->yp);
    ctrlClick({second.x + 40, second.y + 100});
    EXPECT_NE(run.model().pointTail->xp, run.model().pointTail->prev->xp);
}

TEST_F(Drawing, TypedVerticesAndOffsetsInEveryAxisOrder) {
    // A line typed: it ends after two vertices; the prompt counts in two characters.
    run.command("&Linie");
    port.answers = {{10, 20, 1}, {30, 40, 2}};
    run.command("&Indtast");
    EXPECT_EQ(run.editor().prompt, " Udpeg  2. punkt");
    run.command("&Indtast");
    EXPECT_EQ(vertices(), (std::vector<std::string>{"1:1", "2:9"}));
    EXPECT_EQ(run.editor().prompt, " Udpeg 1. punkt");

    struct Case {
        const char* order;
        double x;
    } cases[] = {{"NW", 102}, {"EN", 102}, {"NE", 98}};
    for (const Case& c : cases) {
        load(pointLine("12", "100.0", 100, 200, 5));
        run.model().settings.axisOrder = c.order;
        run.command("&Punkt");
        port.answers = {{1, 2, 0}};
        run.command("Indtast &dx,dy,dz");
        const punkttype* p = run.model().pointTail;
        EXPECT_EQ(p->pktnr.view(), "13");
        EXPECT_NEAR(p->xp, c.x, 1e-9) << c.order;
        EXPECT_NEAR(p->yp, 201, 1e-9) << c.order;
        EXPECT_NEAR(p->zp, 5, 1e-9) << c.order;
        EXPECT_EQ(port.captions.back(), "Indtast forskydning");
    }
    // The coordinate dialog shows and reads the catalogue's columns ("EN": east first).
    load("");
    run.model().settings.axisOrder = "EN";
    run.command("&Punkt");
    port.answers = {{600, 700, 3}};
    run.command("&Indtast");
    EXPECT_NEAR(run.model().pointTail->xp, -600, 1e-9);
    EXPECT_NEAR(run.model().pointTail->yp, 700, 1e-9);
    // Cancel, or dashes (undefined) in a plane field, place nothing; typed input in Info is
    // refused.
    run.command("&Indtast");
    port.answers = {{undefinedReal, 700, 3}, {1, undefinedReal, 0}};
    run.command("&Indtast");
    run.command("Indtast &dx,dy,dz");
    EXPECT_EQ(run.model().pointCount, 1);
    run.editor().InfoState();
    run.command("&Indtast");
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              (std::vector<std::string>{"Ulovligt input", "Ulovligt input",
                                        std::string("Indtastning ikke understøttet"_cp)}));
}

TEST_F(Drawing, SameNumberTakesTheSnappedPointsNumber) {
    load(pointLine("77", "100.0", 50, 50));
    run.editor().ports.state<SnapDialogState>().snapSameNumber = true;
    snaps.acceptPoints = true;
    run.command("&Linie");
    run.click(50, 50);
    EXPECT_EQ(snaps.offered, std::vector<std::string>{"77"});
    EXPECT_EQ(run.model().pointTail->pktnr.view(), "77");

    // "Snap auto" takes the point under the pointer, height included, without a dialog.
    load(pointLine("77", "100.0", 50, 50, 12.5));
    run.editor().autoSnap = true;
    snaps.offered.clear();
    run.command("&Linie");
    const PixelPoint at = run.pixelOf(50, 50);
    run.clickPixel({at.x + 2, at.y + 1});
    EXPECT_TRUE(snaps.offered.empty());
    EXPECT_NEAR(run.model().pointTail->xp, 50, 1e-9);
    EXPECT_NEAR(run.model().pointTail->zp, 12.5, 1e-9);
    run.editor().autoSnap = false;
}

TEST_F(Drawing, LineStartedOnALineTakesATypedDistanceAtRightAngles) {
    load(pointLine("1", "200.1", 0, 0) + pointLine("2", "200.9", 0, 20));
    snaps.acceptPoints = true;
    run.command("&Linie");
    run.click(0, 20);
    ui.answerReal(10);
    run.command("&Indtast");
    EXPECT_EQ(ui.texts(UiCallKind::PromptReal), std::vector<std::string>{" Afstand: "});
    const punkttype* p = run.model().pointTail;
    EXPECT_NEAR(p->xp, -10, 1e-9);
    EXPECT_NEAR(p->yp, 20, 1e-9);
    EXPECT_EQ(vertices(), (std::vector<std::string>{"1:1", "2:9", "3:1", "4:9"}));
}

TEST_F(Drawing, RightAngleLockPlacesVerticesPerpendicular) {
    run.command("&Retvinkel lås"_cp);
    run.command("&Flade");
    run.click(10, 10);
    run.click(50, 20);
    run.click(70, 60);
    run.click(20, 90);
    const punkttype* d = run.model().pointTail;
    const punkttype* c = d->prev;
    const punkttype* b = c->prev;
    const punkttype* a = b->prev;
    auto dot = [](const punkttype* p, const punkttype* q, const punkttype* r) {
        return (q->xp - p->xp) * (r->xp - q->xp) + (q->yp - p->yp) * (r->yp - q->yp);
    };
    EXPECT_NEAR(dot(a, b, c), 0, 1e-6);
    EXPECT_NEAR(dot(b, c, d), 0, 1e-6);
    // "Afbryd" closes at the foot of the perpendicular from the first vertex onto the last
    // segment, with the closing digit.
    run.command("&Afbryd");
    const punkttype* e = run.model().pointTail;
    EXPECT_EQ(e->gkod, 8);
    EXPECT_NEAR((d->xp - c->xp) * (e->yp - d->yp) - (d->yp - c->yp) * (e->xp - d->xp), 0, 1e-6);
    EXPECT_NEAR((e->xp - a->xp) * (d->xp - c->xp) + (e->yp - a->yp) * (d->yp - c->yp), 0, 1e-6);
}

TEST_F(Drawing, RightAngleGuideShowsItsLengthWhileTheMouseMoves) {
    const auto move = [&](double x, double y) {
        MapMouse m;
        m.pixel = run.pixelOf(x, y);
        run.editor().mouseMove(m);
    };
    run.command("&Flade");
    run.click(10, 10);
    run.click(50, 10);
    move(70, 40);
    EXPECT_EQ(run.editor().prompt, count2Prompt(3)) << "no guide without the lock";
    EXPECT_FALSE(rightAngleGuide(run.editor(), run.pixelOf(70, 40)));
    run.command("&Retvinkel lås"_cp);
    struct Case {
        WorldPoint cursor, tip;
        const char* prompt;
    } cases[] = {{{70, 40}, {50, 40}, " Længde  =      30.000"},
                 {{20, -10}, {50, -10}, " Længde  =      20.000"},
                 {{50, 10}, {50, 10}, " Længde  =       0.000"}};
    for (const Case& c : cases) {
        move(c.cursor.x, c.cursor.y);
        EXPECT_EQ(run.editor().prompt, platform::utf8ToCp1252(c.prompt));
        const auto g = rightAngleGuide(run.editor(), run.pixelOf(c.cursor.x, c.cursor.y));
        ASSERT_TRUE(g);
        EXPECT_NEAR(g->from.x, 50, 1e-9);
        EXPECT_NEAR(g->from.y, 10, 1e-9);
        EXPECT_NEAR(g->to.x, c.tip.x, 1e-9);
        EXPECT_NEAR(g->to.y, c.tip.y, 1e-9);
    }
    // The next click lands where the guide pointed.
    run.click(70, 40);
    EXPECT_NEAR(run.model().pointTail->xp, 50, 1e-9);
    EXPECT_NEAR(run.model().pointTail->yp, 40, 1e-9);
}

TEST_F(Drawing, DoubleArrowWithItsLength) {
    auto& s = run.editor().ports.state<DrawingSession>();
    s.arrowDouble = true;
    s.arrowLabel = true;
    run.command("P&il");
    run.click(10, 10);
    run.click(10, 40);
    EXPECT_EQ(run.model().pointCount, 8);
    int ortho = 0;
    for (const punkttype* p = run.model().pointHead; p; p = p->next)
        ortho += p->orto;
    EXPECT_EQ(ortho, 6);
    EXPECT_EQ(run.model().orthoBaseCount, 6);
    // Heads of kuz.par's width 1 and length 3, filled: at B turned to A, then at A.
    EXPECT_EQ(vertices(),
              (std::vector<std::string>{"1:1", "2:9", "3:1", "4:1", "5:8", "6:1", "7:1", "8:8"}));
    const punkttype* tip = run.model().pointHead->next->next;
    EXPECT_EQ(tip->xp, 1);
    EXPECT_EQ(tip->yp, 3);
    const orthoBaseNode* atB = run.model().findOrthoBase("3");
    const orthoBaseNode* atA = run.model().findOrthoBase("6");
    ASSERT_TRUE(atB && atA);
    EXPECT_EQ(atB->base1Nr.view(), "2");
    EXPECT_EQ(atB->base2Nr.view(), "1");
    EXPECT_EQ(atA->base1Nr.view(), "1");
    ASSERT_EQ(run.model().textCount, 1);
    EXPECT_EQ(run.model().textHead->txt, "30.000");
    EXPECT_NEAR(run.model().textHead->rot, 90, 1e-9);
    EXPECT_NEAR(run.model().textHead->yp, 25, 1e-9);
}

TEST_F(Drawing, BoxObjectGivesFivePointsFromOne) {
    ASSERT_TRUE(run.command("B&oks"));
    run.click(10, 10);
    run.click(10, 40); // the same pixel column: nothing
    EXPECT_EQ(run.model().pointCount, 0);
    EXPECT_EQ(run.editor().prompt, "Udpeg 1. punkt ...");
    run.click(10, 10);
    run.click(40, 30);
    EXPECT_EQ(savedRecords(), expected(pointLine("1", code('1').c_str(), 10, 10) +
                                       pointLine("2", code('1').c_str(), 40, 10) +
                                       pointLine("3", code('1').c_str(), 40, 30) +
                                       pointLine("4", code('1').c_str(), 10, 30) +
                                       pointLine("5", code('8').c_str(), 10, 10)));
    EXPECT_EQ(run.editor().mode(), mode::boxObject);
    EXPECT_FALSE(run.editor().drawingActive);

    // The corner read-out: projected coordinates as clicked; geographic ones minima
    // before maxima.
    run.editor().setState(mode::windowCoordinates);
    run.editor().clickStep = 1;
    run.click(-400, 300);
    run.click(-300, 350);
    run.model().view.current() = view_type{-12, 55, -10, 56.5, 0};
    run.model().view.fitScreen(800, 600);
    run.model().view.gridSnap = "N";
    run.click(-10.5, 56);
    run.click(-11.5, 55.5);
    const auto shown = ui.texts(UiCallKind::ShowInfo);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "400.000,300.000,300.000,350.000\n\r300.000,400.000,350.000,300.000");
    const std::string& geo = shown[1];
    EXPECT_EQ(std::count(geo.begin(), geo.end(), ','), 3) << geo;
    EXPECT_LT(std::stod(geo), -11.4) << geo;
    EXPECT_GT(std::stod(geo.substr(geo.rfind(',') - 12)), -10.6) << geo;
    EXPECT_EQ(run.editor().mode(), mode::windowCoordinates);
}

TEST_F(Drawing, TrianglesFromTheTerrainGridCoverTheCellsOfTheBox) {
    // Cells of 10 m from easting 1000, northing 2000 (the model's x is the negated easting).
    base::TGrd grid = base::TGrd::CreateBase(4, 3, 1000, 2000, 10, 5);
    Model& m = run.model();
    EXPECT_EQ(trianglesFromGrid(m, grid, {-1012, 2012}, {-1018, 2018}), 2);
    EXPECT_EQ(vertices(),
              (std::vector<std::string>{"1:1", "2:1", "3:1", "4:8", "5:1", "6:1", "7:1", "8:8"}));
    const punkttype* first = m.pointHead;
    EXPECT_EQ(first->xp, -1010);
    EXPECT_EQ(first->yp, 2010);
    EXPECT_EQ(first->zp, 5);
    EXPECT_EQ(first->next->xp, -1020);
    // Two by two cells give eight; a box reaching outside the grid gives none.
    EXPECT_EQ(trianglesFromGrid(m, grid, {-1001, 2001}, {-1019, 2019}), 8);
    EXPECT_EQ(trianglesFromGrid(m, grid, {-1012, 2012}, {-1100, 2018}), 0);
    EXPECT_EQ(m.pointCount, 40);
}

TEST_F(Drawing, HeadToHeadLineStringsBuildOneArea) {
    // The end of the first meets the end of the second: the second is taken backwards.
    load(pointLine("a1", "200.1", 0, 0) + pointLine("a2", "200.1", 10, 0) +
         pointLine("a3", "200.9", 10, 10) + pointLine("b1", "200.1", 0, 10) +
         pointLine("b2", "200.1", 5, 20) + pointLine("b3", "200.9", 10, 10));
    const std::string sources = savedRecords();
    punkttype* a1 = run.model().pointHead;
    punkttype* a3 = a1->next->next;
    punkttype* b1 = a3->next;
    punkttype* b3 = run.model().pointTail;
    auto& s = run.editor().ports.state<DrawingSession>();
    s.buildObjects = {{a1, a3}, {b1, b3}};
    run.model().activeCode = "300";
    run.editor().setState(mode::buildArea);
    run.command("&Afbryd");
    const std::string c1 = makePointCode(run.model().codes(), "300", '1', '0');
    const std::string c8 = makePointCode(run.model().codes(), "300", '8', '0');
    EXPECT_EQ(savedRecords(),
              expected(records(sources) + pointLine("a1", c1.c_str(), 0, 0) +
                       pointLine("a2", c1.c_str(), 10, 0) + pointLine("b3", c1.c_str(), 10, 10) +
                       pointLine("b2", c1.c_str(), 5, 20) + pointLine("b1", c8.c_str(), 0, 10)));
    EXPECT_EQ(run.editor().mode(), mode::info);
    EXPECT_TRUE(s.buildObjects.empty());
}

TEST_F(Drawing, AfbrydSavesTheCollectedImageMapOnlyWhenAFileIsChosen) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "kuzkort-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{dir};
    auto& lines = run.editor().ports.state<DrawingSession>().imageMapLines;
    lines = {"<HTML>", "<AREA SHAPE=POLY COORDS=\"1,2,3,4\">"};
    run.editor().setState(mode::imageMapArea);
    ui.answerCancel();
    run.command("&Afbryd");
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(run.editor().mode(), mode::info);
    const std::string file = (dir / "kort.htm").string();
    ui.answerFile(file);
    run.editor().setState(mode::imageMapArea);
    run.command("&Afbryd");
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "<HTML>\r\n<AREA SHAPE=POLY COORDS=\"1,2,3,4\">\r\n</MAP>\r\n"
                    "<!-- CSIM slutter -->\r\n</BODY>\r\n</HTML>\r\n");
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo),
              std::vector<std::string>{"ImageMap skrevet til: " + file});
    EXPECT_TRUE(lines.empty());
}

TEST_F(Drawing, LineFromTypedNumbersCopiesTheChosenPoints) {
    load(pointLine("P1", "100.0", 10, 10, 5) + pointLine("P2", "100.0", 20, 10) +
         pointLine("P3", "100.0", 30, 10));
    Model& m = run.model();
    punkttype* p1 = m.pointHead;
    punkttype* p3 = m.pointTail;
    p1->next->vis = false; // hidden points are not listed
    bool tooMany = true;
    const auto listed = lineEntryPoints(m, tooMany);
    EXPECT_FALSE(tooMany);
    EXPECT_EQ(listed, (std::vector<punkttype*>{p1, p3}));

    // A single entry: one point with the end digit.
    EXPECT_EQ(createLineFromEntries(m, {{"N1", p3}}, false), 1);
    EXPECT_EQ(vertices().back(), "N1:9");
    EXPECT_EQ(createLineFromEntries(m, {}, true), 0);

    // Two entries, the originals deleted in one step that undo brings back.
    EXPECT_EQ(createLineFromEntries(m, {{"N2", p3}, {"N3", p1}}, true), 2);
    EXPECT_EQ(savedRecords(), expected(pointLine("P2", "100.0", 20, 10) +
                                       pointLine("N1", code('9').c_str(), 30, 10) +
                                       pointLine("N2", code('1').c_str(), 30, 10) +
                                       pointLine("N3", code('9').c_str(), 10, 10, 5)));
    run.command("&Fortryd slet");
    EXPECT_EQ(m.pointCount, 6);
}

TEST_F(Drawing, SketchIsSavedBesideTheCatalogueWithItsWorldFile) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "kuzskitse-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{dir};
    run.model().catalogueFile = platform::SystemPath((dir / "skitse.pkt").string());
    run.model().settings.axisOrder = "NE";
    ASSERT_TRUE(run.editor().runCommand("SkitserClick"));
    EXPECT_EQ(run.editor().mode(), mode::sketch);
    run.editor().plotpunkter(); // the redraw ends the sketch and saves it
    const std::string bmp = (dir / "skitse_1.bmp").string();
    EXPECT_EQ(port.saved, std::vector<std::string>{bmp});
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo),
              std::vector<std::string>{"Skitsering gemt i: " + bmp});
    const auto world = readWorldFile(bmp);
    ASSERT_TRUE(world);
    // The picture spans the map: 800 by 600 square pixels from its top-left corner, rows
    // running down; the first axis is the map's rightward one (-xp).
    const WorldPoint topLeft = run.model().view.screenToWorld(0, 0);
    const WorldPoint far = run.model().view.screenToWorld(800, 600);
    const double pixel = std::abs(far.y - topLeft.y) / 600;
    EXPECT_NEAR(world->pixelWidth, pixel, 1e-6);
    EXPECT_NEAR(world->pixelHeight, -pixel, 1e-6);
    EXPECT_NEAR(std::abs(far.x - topLeft.x), 800 * pixel, 1e-6);
    EXPECT_NEAR(world->x, -topLeft.x + pixel / 2, 1e-3);
    EXPECT_NEAR(world->y, topLeft.y - pixel / 2, 1e-3);
    EXPECT_EQ(run.editor().mode(), mode::info);
    // The next redraw saves nothing more.
    run.editor().plotpunkter();
    EXPECT_EQ(port.saved.size(), 1u);
}

// ---- a vertex into a line ("&Nyt punkt") ----

TEST_F(Drawing, NewVertexGoesIntoThePickedLineAndDeletingItGivesTheLineBack) {
    const std::string line = pointLine("L1", "200.1", 0, 0) + pointLine("L2", "200.1", 100, 0) +
                             pointLine("L3", "200.9", 100, 100);
    const std::string single = pointLine("P1", "100.0", 50, 150);
    struct Case {
        const char* name;
        std::string catalogue;
        WorldPoint pick, place;
        std::string expected; // after the insertion: numbered on from the vertex before
        bool endVertex;       // deleting it asks to hand the end digit back
    } cases[] = {
        {"on a segment",
         line + single,
         {50, 0},
         {50, -20},
         pointLine("L1", "200.1", 0, 0) + pointLine("L1.1", "200.1", 50, -20) +
             pointLine("L2", "200.1", 100, 0) + pointLine("L3", "200.9", 100, 100) + single,
         false},
        // The line's end before a single point: the end vertex goes on as a straight vertex
        // (not with the single point's digit 0, which would cut the line there).
        {"after the end, a single point next",
         line + single,
         {100, 100},
         {150, 100},
         pointLine("L1", "200.1", 0, 0) + pointLine("L2", "200.1", 100, 0) +
             pointLine("L3", "200.1", 100, 100) + pointLine("L3.1", "200.9", 150, 100) + single,
         true},
        // The line last in the catalogue: the new vertex still ends it.
        {"after the end, nothing next",
         single + line,
         {100, 100},
         {150, 100},
         single + pointLine("L1", "200.1", 0, 0) + pointLine("L2", "200.1", 100, 0) +
             pointLine("L3", "200.1", 100, 100) + pointLine("L3.1", "200.9", 150, 100),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.catalogue);
        run.editor().autoAccept = true;
        run.model().activeCode = "500";
        const std::string before = savedRecords();
        ASSERT_TRUE(run.command("&Nyt punkt"));
        EXPECT_EQ(run.editor().mode(), mode::newVertex);
        EXPECT_EQ(run.editor().prompt, std::string(" Udpeg Før-punkt/Linie"_cp));
        EXPECT_EQ(run.editor().functionName, std::string("Nyt punkt på linie"_cp));
        run.click(c.pick.x, c.pick.y);
        EXPECT_EQ(run.editor().mode(), mode::drawing);
        EXPECT_EQ(run.editor().prompt, " Udpeg placering");
        EXPECT_EQ(savedRecords(), before) << "the pick alone changes nothing";
        run.click(c.place.x, c.place.y);
        EXPECT_EQ(savedRecords(), expected(c.expected));
        // Back at the pick for the next vertex, the user's active code again.
        EXPECT_EQ(run.editor().mode(), mode::newVertex);
        EXPECT_EQ(run.editor().prompt, std::string(" Udpeg Før-punkt/Linie"_cp));
        EXPECT_EQ(run.model().activeCode, "500");
        EXPECT_FALSE(run.editor().drawingActive);
        const std::string inserted = savedRecords();

        // Taking the vertex out again gives the line back byte for byte; "&Fortryd slet"
        // brings the vertex back.
        ASSERT_TRUE(run.command("&Slet Punkt/Tekst"));
        if (c.endVertex)
            ui.answerConfirm(platform::ConfirmAnswer::Yes);
        snaps.acceptPoints = true;
        run.click(c.place.x, c.place.y);
        snaps.acceptPoints = false;
        EXPECT_EQ(savedRecords(), before);
        run.command("&Fortryd slet");
        EXPECT_EQ(savedRecords(), inserted);
        EXPECT_EQ(ui.pendingAnswers(), 0u);
    }
}

TEST_F(Drawing, NewVertexRefusalsChangeNothing) {
    load(pointLine("L1", "200.1", 0, 0) + pointLine("L2", "200.9", 100, 0));
    run.editor().autoAccept = true;
    run.model().activeCode = "500";
    const std::string before = savedRecords();
    ASSERT_TRUE(run.command("&Nyt punkt"));
    // A click on nothing keeps the pick waiting.
    run.click(50, 120);
    EXPECT_EQ(run.editor().mode(), mode::newVertex);
    run.click(50, 0);
    ASSERT_EQ(run.editor().mode(), mode::drawing);
    // Typed coordinates with a dash (undefined) place nothing; typed ones go into the line.
    port.answers = {{undefinedReal, 5, 0}};
    run.command("&Indtast");
    EXPECT_EQ(savedRecords(), before);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError), std::vector<std::string>{"Ulovligt input"});
    // The line deleted meanwhile: told, nothing inserted, the pick again.
    run.model().deletePoint(run.model().pointHead, true);
    const std::string withoutFirst = savedRecords();
    run.click(50, -20);
    EXPECT_EQ(savedRecords(), withoutFirst);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError).back(), "Punkt ikke fundet !");
    EXPECT_EQ(run.editor().mode(), mode::newVertex);
    // Leaving the insertion gives the active code back.
    run.model().undoLastDelete();
    run.click(50, 0);
    EXPECT_EQ(run.model().activeCode, "200");
    run.editor().InfoState();
    EXPECT_EQ(run.model().activeCode, "500");
}

// ---- the box modes of the menus ----

TEST_F(Drawing, ShowCoordinatesMarksBoxAfterBox) {
    ASSERT_TRUE(run.command("Vis &Koordinater"));
    EXPECT_EQ(run.editor().mode(), mode::windowCoordinates);
    EXPECT_EQ(run.editor().functionName, "Vis koordinater");
    EXPECT_EQ(run.editor().prompt, " Udpeg 1. punkt ...");
    EXPECT_EQ(run.editor().cursorForMode(), MapCursor::XHair1);
    run.click(-400, 300);
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. punkt");
    run.click(-300, 350);
    run.click(-500, 310);
    run.click(-450, 320);
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo),
              (std::vector<std::string>{
                  "400.000,300.000,300.000,350.000\n\r300.000,400.000,350.000,300.000",
                  "500.000,310.000,450.000,320.000\n\r310.000,500.000,320.000,450.000"}));
    EXPECT_EQ(run.editor().mode(), mode::windowCoordinates);
    run.rightClick(0, 0);
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(Drawing, SnapDtmTakesTheTerrainHeightWhereNoPointGaveOne) {
    // A flat terrain of 7.5 under the model's x 100..200 (eastings -200..-100), y 0..200.
    const base::TGrd grid = base::TGrd::CreateBase(5, 10, -200, 0, 20, 7.5f);
    const TerrainGridAdapter terrain(grid);
    const double activeBefore = base::editorSettings().activeHeight;
    base::editorSettings().activeHeight = 2;
    struct Case {
        const char* name;
        bool dtm, autoSnap, snapPoint, snapZ;
        WorldPoint at;
        double z;
    } cases[] = {
        {"on the terrain", true, false, false, false, {150, 50}, 7.5},
        {"beside the terrain: the active height", true, false, false, false, {50, 50}, 2},
        {"switched off", false, false, false, false, {150, 50}, 2},
        {"snapped to a point with its height", true, false, true, true, {150, 100}, 3},
        // A snapped vertex never takes the terrain's height.
        {"snapped to a point without its height", true, false, true, false, {150, 100}, 2},
        {"the point under the pointer", true, true, false, false, {150, 100}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(pointLine("S", "100.0", 150, 100, 3));
        run.model().terrainGrid = &terrain;
        run.model().terrainGridActive = true;
        if (c.dtm) {
            ASSERT_TRUE(run.command("Snap &DTM"));
        }
        EXPECT_EQ(run.model().snapToTerrain, c.dtm);
        run.editor().autoSnap = c.autoSnap;
        run.editor().heightSnap = c.snapZ;
        snaps.acceptPoints = c.snapPoint;
        run.command("&Punkt");
        run.click(c.at.x, c.at.y);
        EXPECT_NEAR(run.model().pointTail->zp, c.z, 1e-6);
        if (c.dtm)
            run.command("Snap &DTM");
        EXPECT_FALSE(run.model().snapToTerrain);
        run.model().terrainGrid = nullptr;
        run.model().terrainGridActive = false;
    }
    run.editor().autoSnap = false;
    run.editor().heightSnap = false;
    snaps.acceptPoints = false;
    base::editorSettings().activeHeight = activeBefore;
}

TEST_F(Drawing, TerrainOfABoxWritesTheGridTheWindowChose) {
    ZOV_REQUIRE_PEER(test_support::onPath("gdalinfo"), "gdalinfo (gdal-bin)");
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "kuzterraen-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{dir};
    // Nothing with a height in the box: told, the window not opened.
    load(pointLine("H1", "100.0", 20, 20));
    ASSERT_TRUE(run.command("Dan 3D Terr&æn"_cp));
    run.click(10, 10);
    run.click(50, 40);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke 3D-data i valgte data."});
    EXPECT_FALSE(port.terrainStart);

    // Three points of height 10: every cell of a 10 m net over the 40 x 30 m box is 10.
    load(pointLine("H1", "100.0", 20, 20, 10) + pointLine("H2", "100.0", 30, 30, 10) +
         pointLine("H3", "100.0", 40, 20, 10));
    const std::string before = savedRecords();
    construct::Terrain3DOptions chosen;
    chosen.inverseDistance = true;
    chosen.spacing = 10;
    chosen.searchDistance = 100;
    chosen.gridFile = (dir / "terraen.asc").string();
    chosen.bitmapFile = (dir / "terraen.bmp").string();
    port.terrainAnswer = chosen;
    ui.answerAccept(true);
    ASSERT_TRUE(run.command("Dan 3D Terr&æn"_cp));
    run.click(10, 10);
    run.click(50, 40);
    ASSERT_TRUE(port.terrainStart);
    EXPECT_TRUE(port.terrainStart->inverseDistance) << "nothing selected";
    EXPECT_NEAR(port.terrainStart->low, 10, 1e-9);
    EXPECT_NEAR(port.terrainStart->high, 10, 1e-9);
    EXPECT_NEAR(port.terrainBox[1].x, 50, 1e-9);
    EXPECT_EQ(run.editor().mode(), mode::info);
    EXPECT_EQ(savedRecords(), before) << "the catalogue is left as it was";
    const auto info = test_support::runProgram({"gdalinfo", "-mm", (dir / "terraen.asc").string()});
    ASSERT_EQ(info.exitCode, 0) << info.out;
    EXPECT_NE(info.out.find("Size is 5, 4"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Min/Max=10.000,10.000"), std::string::npos) << info.out;
    const auto picture = test_support::runProgram({"gdalinfo", (dir / "terraen.bmp").string()});
    ASSERT_EQ(picture.exitCode, 0) << picture.out;
    EXPECT_NE(picture.out.find("Size is 5, 4"), std::string::npos) << picture.out;
    EXPECT_NE(picture.out.find("Pixel Size = (10.000000000000000,-10.000000000000000)"),
              std::string::npos)
        << picture.out;

    // Cancelled in the window: no file.
    fs::remove(dir / "terraen.asc");
    port.terrainAnswer.reset();
    ASSERT_TRUE(run.command("Dan 3D Terr&æn"_cp));
    run.click(10, 10);
    run.click(50, 40);
    EXPECT_FALSE(fs::exists(dir / "terraen.asc"));
}

} // namespace
} // namespace zov::kuz::window
