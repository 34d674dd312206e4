// The construction, geometry and terrain commands of the window driven by their captions
// without a screen, on a small catalogue: the mode, prompt and refusal each command sets,
// the picks that end in a construction (checked against the points it must make), the
// picks that feed the construction dialogs (through a recording port), and the commands
// that run at once. The numbers of the constructions are the cores' own tests; here the
// wiring is checked.

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/project_settings.h"
#include "kuz/commands/construction/construction_command_table.h"
#include "kuz/commands/construction/construction_commands.h"
#include "kuz/commands/terrain/terrain_commands.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/window/headless_editor.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "platform/number_text.h"
#include "platform/process/process_runner.h"
#include "platform/tests/scratch_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;
using namespace platform::literals;

// Points P1, P2; the line L1-L2-L3; circle C1 about (0, 0) and C2 about (0, 12), both of
// radius 10; a text. In the catalogue's order ("NW") a line lists yp, then xp: the tests
// click in model units (xp, yp).
constexpr std::string_view fixture =
    " 6 P1           100.0              10.000        10.000        5.000\r\n"
    " 6 L1           200.1              20.000        20.000        1.000\r\n"
    " 6 L2           200.1              20.000        40.000        2.000\r\n"
    " 6 L3           200.9              40.000        40.000   -999.999\r\n"
    " 6 P2           100.0              90.000        90.000        7.000\r\n"
    " 6 C11          300.3              10.000         0.000   -999.999\r\n"
    " 6 C12          300.3               0.000        10.000   -999.999\r\n"
    " 6 C13          300.8             -10.000         0.000   -999.999\r\n"
    " 6 C21          300.3              22.000         0.000   -999.999\r\n"
    " 6 C22          300.3              12.000        10.000   -999.999\r\n"
    " 6 C23          300.8               2.000         0.000   -999.999\r\n"
    "10 TXT              50.000        50.000   0   250  1 Hus\r\n";

struct Call {
    std::string what;
    int n = 0;
    std::string number = {};
    double x = 0, y = 0;
};

// Records what the commands ask of the construction windows.
class RecordingPort : public ConstructPort {
public:
    void showNewPoint(construct::NewPointKind kind) override {
        calls.push_back({"newPoint", static_cast<int>(kind)});
    }
    void newPointPicked(int step, const MapPick& p) override {
        calls.push_back({"newPointPick", step, p.number, p.x, p.y});
    }
    bool newPointBaseReady() const override { return baseReady; }
    void showConstructionPoints(int type) override { calls.push_back({"points", type}); }
    void constructionPointPicked(int point, const MapPick& p) override {
        calls.push_back({"pointPick", point, p.number, p.x, p.y});
    }
    void constructionLinePicked(int line, punkttype& from, punkttype& to) override {
        calls.push_back({"linePick", line,
                         std::string(from.pktnr.view()) + "-" + std::string(to.pktnr.view())});
    }
    void showTransformation() override { calls.push_back({"transformation"}); }
    void transformationPicked(const MapPick& p) override {
        calls.push_back({"transformationPick", 0, p.number, p.x, p.y});
    }
    void showRadius() override { calls.push_back({"radius"}); }
    void radiusFollows(const std::string& r) override { calls.push_back({"follows", 0, r}); }
    void showDistance() override { calls.push_back({"distance"}); }
    void distanceStart(const MapPick& a) override {
        calls.push_back({"start", 0, a.number, a.x, a.y});
    }
    void distanceLeg(const MapPick& a, const MapPick& b) override {
        calls.push_back({"leg", 0, a.number + "-" + b.number, b.x, b.y});
    }
    void distanceFollows(const std::string& d) override { calls.push_back({"follows", 0, d}); }
    std::optional<construct::NewPointBase> newPointBase() const override { return base; }
    void newPointValuesFollow(const std::array<std::string, 2>& texts) override {
        calls.push_back({"follows", 1, texts[0]});
        calls.push_back({"follows", 2, texts[1]});
    }

    std::vector<Call> calls;
    bool baseReady = true;
    std::optional<construct::NewPointBase> base;
};

class FakeTerrainPort : public TerrainPort {
public:
    std::optional<TriangulationSettings> triangulation(const Model&) override {
        ++asked;
        return settings;
    }
    std::optional<IntervalChoice> intervals(double, double, const std::string&) override {
        ++asked;
        return std::nullopt;
    }
    std::optional<Kuz3dChoice> viewerOptions(const std::optional<platform::SystemPath>&,
                                             bool) override {
        ++asked;
        return choice;
    }
    GreyPictureSink greyPicture() override { return {}; }
    std::vector<std::string> gridFiles(const platform::SystemPath&) override { return {}; }
    std::optional<std::array<double, 3>> solidSize(const std::string& caption,
                                                   const std::array<double, 3>& last) override {
        ++asked;
        shownCaption = caption;
        shownSize = last;
        return size;
    }
    std::optional<std::array<int, 2>> revolution() override { return turn; }
    std::optional<ParametricObject> parametricObject(const ParametricObject&) override {
        return parametric;
    }
    void showObjectView() override { ++objectViews; }

    std::optional<ParametricObject> parametric;
    int objectViews = 0;

    std::optional<std::array<double, 3>> size;
    std::optional<std::array<int, 2>> turn;
    std::string shownCaption;
    std::array<double, 3> shownSize{};

    std::optional<TriangulationSettings> settings;
    std::optional<Kuz3dChoice> choice;
    int asked = 0;
};

class ConstructFamily : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), fixture, "fixture.pkt", options));
        run.editor().autoAccept = true; // snaps are taken without the snap dialog
        run.editor().plotpunkter();
        run.editor().InfoState();
        original = saved();
    }
    punkttype* point(std::string_view nr) {
        for (punkttype* p = run.model().pointHead; p; p = p->next)
            if (p->pktnr.view() == nr)
                return p;
        return nullptr;
    }
    void select(std::initializer_list<std::string_view> numbers) {
        for (std::string_view nr : numbers)
            run.model().setSelected(point(nr), true);
    }
    // The points after the fixture's: (x, y, z) each.
    std::vector<std::array<double, 3>> newPoints() {
        std::vector<std::array<double, 3>> out;
        bool past = false;
        for (const punkttype* p = run.model().pointHead; p; p = p->next) {
            if (past && p->slettet == 0)
                out.push_back({p->xp, p->yp, p->zp});
            past = past || p->pktnr.view() == "C23";
        }
        return out;
    }
    std::string saved() { return formatCatalogue(run.model(), false); }
    std::vector<std::string> errors() const { return ui.texts(UiCallKind::ShowError); }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    std::string original;
};

void expectPoint(const std::array<double, 3>& p, double x, double y) {
    EXPECT_NEAR(p[0], x, 1e-9);
    EXPECT_NEAR(p[1], y, 1e-9);
}

TEST_F(ConstructFamily, EveryTableRowIsBuiltOrStaysPlannedButNeverBoth) {
    const CommandTable& table = run.editor().commands();
    std::vector<std::string> built, planned;
    for (const Command& c : table.rows())
        (c.id.find('|') == std::string::npos ? built : planned)
            .push_back(plainCaption(c.caption) + "@" + c.menu.substr(0, c.menu.find('/')));
    for (const ConstructionCommand& row : constructionCommands()) {
        SCOPED_TRACE(std::string(row.id));
        const Command* c = table.find(row.id);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->enabled());
        const std::string caption = plainCaption(platform::utf8ToCp1252(row.caption));
        EXPECT_EQ(plainCaption(c->caption), caption);
        // A built caption is not offered again as a planned one in the same top menu.
        for (const std::string& p : planned)
            EXPECT_NE(p, caption + "@" + c->menu.substr(0, c->menu.find('/')));
    }
}

struct ModeCase {
    std::string_view caption;
    ModePair mode;
    std::string_view prompt;
    std::string_view status; // the function name on panel 0
};

TEST_F(ConstructFamily, ModeCommandsSetTheirModePairPromptAndName) {
    const ModeCase cases[] = {
        {"Cirk./Cirk. &2", mode::circleCircle2, "Udpeg 1. cirkel", "Skæring: cirkel/cirkel 2"},
        {"&Cirkel/Linje", mode::circleLineIntersection, "Udpeg 1. punkt på linie",
         "Skæring: linie/cirkel"},
        {"&Centrum", mode::circleCentre, "Udpeg 1. punkt på cirkel", "Cirkel centrum"},
        {"&Radius", mode::circleByCentreAndRadius, "Udpeg center", "Cirkel center/radius"},
        {"&Tangent - 2 Cirkler", mode::circleTangents, "Udpeg 1. cirkel", "Tangent: 2 cirkler"},
        {"&Stationér objekt", mode::stationObject, "Udpeg objekt", "Stationér linie"},
        {"Split linie/fl&ade", mode::splitLineOrArea, "Udpeg objekt", "Split linie/flade"},
        {"Areal (&flade)", mode::areaOfObject, "Udpeg punkt i flade", "Arealberegning (flade)"},
        {"Profil (interpolering)", mode::crossProfile, "Udpeg 1. punkt på linie", "Tvær-profil"},
        {"Konstr. flade-gruppe", mode::buildAreaGroup, "Udpeg 1. hul/flade",
         "Konstruér huller/gruppe af flader"},
        {"&Proj. punkt/flade (3D)", mode::pointOnArea3D, "Udpeg punkt", "Proj. punkt/flade (3D)"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.caption);
        run.editor().InfoState();
        ASSERT_TRUE(run.command(platform::utf8ToCp1252(c.caption)));
        EXPECT_EQ(run.editor().mode(), c.mode);
        EXPECT_EQ(run.editor().clickStep, 1);
        EXPECT_EQ(run.editor().prompt, platform::utf8ToCp1252(c.prompt));
        EXPECT_EQ(run.editor().functionName, platform::utf8ToCp1252(c.status));
    }
    EXPECT_EQ(saved(), original);
}

TEST_F(ConstructFamily, SelectionCommandsRefuseWithoutSelectionAndChangeNothing) {
    for (std::string_view caption : {"&Profil (punkter)", "Tekst på linier", "Ud&fyld",
                                     "Profil (&Objekt)", "&Transformér (2D/3D)"}) {
        SCOPED_TRACE(caption);
        ASSERT_TRUE(run.command(platform::utf8ToCp1252(caption)));
        EXPECT_EQ(run.editor().mode(), mode::info);
    }
    EXPECT_EQ(errors(), std::vector<std::string>(5, "Der er ikke valgt punkter !"));
    EXPECT_EQ(saved(), original);
}

TEST_F(ConstructFamily, CircleCentreFromThreeClicksStaysForTheNextCircle) {
    ASSERT_TRUE(run.command("&Centrum"));
    run.click(10, 0);
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. punkt på cirkel"_cp);
    run.click(0, 10);
    EXPECT_EQ(run.editor().prompt, "Udpeg 3. punkt på cirkel"_cp);
    run.click(0, -10);
    ASSERT_EQ(newPoints().size(), 1u);
    expectPoint(newPoints()[0], 0, 0);
    EXPECT_EQ(run.editor().mode(), mode::circleCentre);
    EXPECT_EQ(run.editor().clickStep, 1);
    EXPECT_EQ(run.editor().prompt, "Udpeg 1. punkt på cirkel"_cp);
    // A right click leaves the mode.
    run.rightClick(0, 0);
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(ConstructFamily, TwoCirclesGiveTheirCrossingsAndALinePointIsNoCircle) {
    ASSERT_TRUE(run.command("Cirk./Cirk. &2"));
    run.click(20, 20); // a line vertex: nothing, still the first circle
    EXPECT_EQ(run.editor().clickStep, 1);
    run.click(10, 0);
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. cirkel");
    run.click(0, 22);
    const auto made = newPoints();
    ASSERT_EQ(made.size(), 2u);
    for (const auto& p : made) {
        EXPECT_NEAR(std::abs(p[0]), 8, 1e-9);
        EXPECT_NEAR(p[1], 6, 1e-9);
    }
    EXPECT_NE(made[0][0], made[1][0]);
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(ConstructFamily, MidPointTakesTheChosenHeightRule) {
    ui.answerChoice(3); // "Middelkote"
    ASSERT_TRUE(run.command("&Midtpunkt"));
    const std::vector<std::string> items = {"Aktuel kote",       "Kote fra 1. punkt",
                                            "Kote fra 2. punkt", "Middelkote",
                                            "Mindste",           std::string("Største"_cp)};
    ASSERT_EQ(ui.calls().size() > 0, true);
    run.click(10, 10);
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. punkt");
    run.click(90, 90);
    ASSERT_EQ(newPoints().size(), 1u);
    EXPECT_NEAR(newPoints()[0][0], 50, 1e-9);
    EXPECT_NEAR(newPoints()[0][1], 50, 1e-9);
    EXPECT_NEAR(newPoints()[0][2], 6, 1e-9);
    EXPECT_EQ(run.editor().prompt, "Udpeg 1. punkt");
    bool listed = false;
    for (const platform::UiCall& c : ui.calls())
        listed = listed || (c.kind == UiCallKind::Choose && c.items == items);
    EXPECT_TRUE(listed);
}

TEST_F(ConstructFamily, NewNumbersSkipNumbersOtherCommandsGaveMeanwhile) {
    ui.answerChoice(0).answerChoice(0);
    ASSERT_TRUE(run.command("&Midtpunkt"));
    run.click(10, 10);
    run.click(90, 90);
    ASSERT_NE(point("C23.1"), nullptr); // the number after the last point
    // Another command puts "C23.2" at the head of the list between two constructions.
    Model& m = run.model();
    m.newPointNr = "C23.2";
    m.newPointCode = "100.0";
    m.newXp = m.newYp = 70;
    punkttype* head = nullptr;
    m.insertPoint(head);
    ASSERT_TRUE(run.command("&Midtpunkt"));
    run.click(10, 10);
    run.click(90, 90);
    int taken = 0;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        taken += p->pktnr.view() == "C23.2";
    EXPECT_EQ(taken, 1);
    EXPECT_NE(point("C23.3"), nullptr);
}

TEST_F(ConstructFamily, ClosingTheHeightChoiceEndsTheCommand) {
    ui.answerCancel();
    ASSERT_TRUE(run.command("&Centerlinie"));
    EXPECT_EQ(run.editor().mode(), mode::info);
    EXPECT_EQ(saved(), original);
}

TEST_F(ConstructFamily, CircleLineIntersectionFromTwoLinePointsAndTheCircle) {
    ASSERT_TRUE(run.command("&Cirkel/Linje"));
    run.click(-20, 0.0001); // the line y = 0 through the circle's centre, off the vertices
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. punkt på linie"_cp);
    run.click(30, 0.0001);
    EXPECT_EQ(run.editor().prompt, "Udpeg punkt på cirkel"_cp);
    run.click(0, 10);
    EXPECT_FALSE(newPoints().empty());
    for (const auto& p : newPoints())
        EXPECT_NEAR(std::hypot(p[0], p[1]), 10, 1e-3);
    EXPECT_EQ(run.editor().mode(), mode::info);
}

// The catalogue's records without its header lines (date, views), which follow the
// whole catalogue rather than the records compared here.
std::string records(const std::string& saved) {
    std::string out;
    for (std::size_t from = 0; from < saved.size();) {
        std::size_t end = saved.find('\n', from);
        end = end == std::string::npos ? saved.size() : end + 1;
        const std::string_view line(saved.data() + from, end - from);
        if (line.find("==>") == std::string_view::npos)
            out += line;
        from = end;
    }
    return out;
}

TEST_F(ConstructFamily, ReverseLineStringByPickTurnsTheObjectAround) {
    ASSERT_TRUE(run.command("&Vend liniefølge"_cp));
    EXPECT_EQ(run.editor().mode(), mode::reverseLineString);
    run.click(40, 20); // L2, a vertex of the line
    std::string expected(fixture);
    const auto line = [&](std::string_view nr) {
        const std::size_t at = expected.find(" 6 " + std::string(nr) + " ");
        return expected.substr(at, expected.find('\n', at) + 1 - at);
    };
    std::string l1 = line("L1"), l2 = line("L2"), l3 = line("L3");
    const std::string reversed = [&] {
        std::string a = l3, c = l1;
        a.replace(a.find("200.9"), 5, "200.1");
        c.replace(c.find("200.1"), 5, "200.9");
        return a + l2 + c;
    }();
    expected.replace(expected.find(l1), l1.size() + l2.size() + l3.size(), reversed);
    Model model;
    model.setCodeLookup(&run.model().codes());
    LoadOptions options;
    options.showWait = false;
    ASSERT_TRUE(loadCatalogueText(model, expected, "fixture.pkt", options));
    EXPECT_EQ(records(saved()), records(formatCatalogue(model, false)));
    EXPECT_TRUE(run.model().dataChanged);
}

TEST_F(ConstructFamily, NewPointDialogPicksBaseThenApproximatePoint) {
    RecordingPort port;
    run.editor().ports.install<ConstructPort>(&port);
    ASSERT_TRUE(run.command("&Ortogonal"));
    ASSERT_FALSE(port.calls.empty());
    EXPECT_EQ(port.calls[0].what, "newPoint");
    EXPECT_EQ(port.calls[0].n, 702);
    EXPECT_EQ(run.editor().mode(), mode::newPointOrthogonal);
    EXPECT_EQ(run.editor().prompt, "Udpeg 1. punkt");
    run.click(10, 10); // snaps onto P1
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. punkt");
    run.click(70, 70); // no point there
    EXPECT_EQ(run.editor().clickStep, 3);
    EXPECT_EQ(run.editor().prompt, "Udpeg nyt punkt");
    run.click(60, 40);
    ASSERT_EQ(port.calls.size(), 4u);
    EXPECT_EQ(port.calls[1].number, "P1");
    EXPECT_EQ(port.calls[1].n, 1);
    EXPECT_EQ(port.calls[2].number, "");
    EXPECT_EQ(port.calls[3].n, 3);
    EXPECT_NEAR(port.calls[3].x, 60, 0.5);
    EXPECT_EQ(run.editor().mode(), mode::info);
    EXPECT_EQ(saved(), original); // the dialog's "&Gem" stores, not the picks

    // "&Udpeg" before both base points have numbers.
    port.baseReady = false;
    ASSERT_TRUE(run.command("Cirk./Cirk. &1"));
    EXPECT_EQ(run.editor().mode(), mode::newPointCircles);
    run.click(10, 10);
    run.click(90, 90);
    EXPECT_EQ(errors(),
              std::vector<std::string>{std::string(construct::texts::pickBasePointsFirst)});
    EXPECT_EQ(run.editor().clickStep, 2);
}

TEST_F(ConstructFamily, ConstructionPointsDialogPicksTwoLinesOrFourPoints) {
    RecordingPort port;
    run.editor().ports.install<ConstructPort>(&port);
    ASSERT_TRUE(run.command("&Linje/Linje"));
    EXPECT_EQ(run.editor().mode(), mode::firstLine);
    EXPECT_EQ(run.editor().prompt, "Udpeg 1. linie");
    run.click(60, 20); // beside every line: nothing, the mode stays
    EXPECT_EQ(run.editor().mode(), mode::firstLine);
    run.click(30, 20);
    EXPECT_EQ(run.editor().mode(), mode::secondLine);
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. linie");
    run.rightClick(40, 30); // either button picks
    ASSERT_EQ(port.calls.size(), 3u);
    EXPECT_EQ(port.calls[0].n, 801);
    EXPECT_EQ(port.calls[1].number, "L1-L2");
    EXPECT_EQ(port.calls[2].n, 2);
    EXPECT_EQ(port.calls[2].number, "L2-L3");

    port.calls.clear();
    ASSERT_TRUE(run.command("F&remskæring"_cp));
    EXPECT_EQ(run.editor().mode(), mode::constructionPoints);
    run.click(70, 20); // unsnapped: the placeholder number
    startConstructionPointPick(run.editor(), 3);
    run.click(90, 90);
    ASSERT_EQ(port.calls.size(), 3u);
    EXPECT_EQ(port.calls[0].n, 812);
    EXPECT_EQ(port.calls[1].number, "P1");
    EXPECT_EQ(port.calls[2].n, 3);
    EXPECT_EQ(port.calls[2].number, "P2");
    EXPECT_EQ(saved(), original);
}

TEST_F(ConstructFamily, DialogCommandsWithoutAWindowDoNothing) {
    for (std::string_view caption : {"Cirk./Cirk. &1", "&Linje/Linje", "&Vinkel 2 linier"}) {
        ASSERT_TRUE(run.command(platform::utf8ToCp1252(caption)));
        EXPECT_EQ(run.editor().mode(), mode::info);
    }
    select({"P1"});
    ASSERT_TRUE(run.command("&Transformér (2D/3D)"_cp));
    EXPECT_EQ(saved().size(), original.size());
}

TEST_F(ConstructFamily, TransformationOpensForTheSelectionAndTakesPicks) {
    RecordingPort port;
    run.editor().ports.install<ConstructPort>(&port);
    select({"P1"});
    ASSERT_TRUE(run.command("&Transformér (2D/3D)"_cp));
    startTransformationPick(run.editor());
    run.click(90, 90);
    run.click(90, 90); // the mode stays: a further click replaces the cells
    ASSERT_EQ(port.calls.size(), 3u);
    EXPECT_EQ(port.calls[0].what, "transformation");
    EXPECT_EQ(port.calls[2].number, "P2");
    EXPECT_EQ(run.editor().mode(), mode::transformationPoint);
}

TEST_F(ConstructFamily, RadiusWindowFollowsTheCursorThenTheCircleIsMade) {
    RecordingPort port;
    run.editor().ports.install<ConstructPort>(&port);
    ASSERT_TRUE(run.command("&Radius"));
    run.click(0, 0); // the centre
    EXPECT_EQ(run.editor().prompt, "Udpeg punkt på cirkel"_cp);
    MapMouse move;
    move.pixel = run.pixelOf(0, 10); // C1's vertex: radius 10 as far as the pixel goes
    run.editor().mouseMove(move);
    ASSERT_EQ(port.calls.size(), 2u);
    EXPECT_EQ(port.calls[0].what, "radius");
    const auto radius = platform::parseRealText(port.calls[1].number);
    ASSERT_TRUE(radius) << port.calls[1].number;
    EXPECT_NEAR(*radius, 10, 0.5);
    ui.answerAccept(true);
    run.click(0, 10);
    EXPECT_FALSE(newPoints().empty());
    EXPECT_EQ(run.editor().mode(), mode::info);
}

// The construction windows' fields follow the cursor with what its click would give:
// the measured distance from the last point, and the two values of a new point (its
// distances from the base points, its chainage and offset, its distance and angle).
TEST_F(ConstructFamily, TheWindowsFieldsFollowTheCursor) {
    using construct::NewPointKind;
    const struct {
        const char* name;
        std::function<void(KuzEditor&)> enter;
        WorldPoint cursor;
        std::vector<double> values;
    } rows[] = {
        {"the distance from the last point",
         [this](KuzEditor&) {
             ASSERT_TRUE(run.command("&Afstand"));
             run.click(60, 60);
         },
         {90, 100},
         {50}},
        {"the distances from the base points",
         [](KuzEditor& e) { startNewPointPick(e, NewPointKind::CircleIntersection, 3); },
         {30, 40},
         {50, std::hypot(30.0, 40.0 - 80)}},
        {"chainage and offset",
         [](KuzEditor& e) { startNewPointPick(e, NewPointKind::Orthogonal, 3); },
         {30, 40},
         {40, -30}},
        {"distance and angle",
         [](KuzEditor& e) { startNewPointPick(e, NewPointKind::Polar, 3); },
         {30, 40},
         {50, 400 - std::atan2(30.0, 40.0) * 200 / std::numbers::pi}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        RecordingPort port;
        port.base = construct::NewPointBase{{0, 0}, {0, 80}, "NW"};
        run.editor().ports.install<ConstructPort>(&port);
        r.enter(run.editor());
        port.calls.clear();
        MapMouse move;
        move.pixel = run.pixelOf(r.cursor.x, r.cursor.y);
        run.editor().mouseMove(move);
        ASSERT_EQ(port.calls.size(), r.values.size());
        for (std::size_t i = 0; i < r.values.size(); ++i) {
            EXPECT_EQ(port.calls[i].what, "follows");
            const auto value = platform::parseRealText(port.calls[i].number);
            ASSERT_TRUE(value) << port.calls[i].number;
            EXPECT_NEAR(*value, r.values[i], 0.5) << i;
        }
        run.editor().ports.install<ConstructPort>(nullptr);
        run.editor().InfoState();
    }
}

TEST_F(ConstructFamily, DistanceLegsRunFromTheVertexBefore) {
    RecordingPort port;
    run.editor().ports.install<ConstructPort>(&port);
    ASSERT_TRUE(run.command("&Afstand"));
    EXPECT_EQ(run.editor().mode(), mode::distance);
    EXPECT_EQ(run.editor().prompt, "Udpeg 1. punkt");
    run.click(70, 20); // no point: "Pkt"
    EXPECT_EQ(run.editor().prompt, " Udpeg  2. punkt");
    run.click(10, 10);
    run.rightClick(90, 90); // the end is on the pop-up menu: nothing here
    run.click(90, 90);
    ASSERT_EQ(port.calls.size(), 4u);
    EXPECT_EQ(port.calls[0].what, "distance");
    EXPECT_EQ(port.calls[1].what, "start");
    EXPECT_EQ(port.calls[1].number, "Pkt");
    EXPECT_EQ(port.calls[2].number, "Pkt-P1");
    EXPECT_EQ(port.calls[3].number, "P1-P2");
    EXPECT_EQ(run.model().drawCount, 3);
    EXPECT_EQ(run.editor().mode(), mode::distance);
    EXPECT_EQ(saved(), original);
}

TEST_F(ConstructFamily, TextsOnLinesLabelTheSelectedSegment) {
    select({"L2"});
    ui.answerChoice(0); // "Længder"
    ASSERT_TRUE(run.command("Tekst på linier"_cp));
    ASSERT_EQ(run.model().textCount, 2);
    const txt_type* t = run.model().textHead->next;
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->xp, 30, 1e-9);
    EXPECT_NEAR(t->yp, 20, 1e-9);
    EXPECT_EQ(base::trimBlanks(t->txt), "20.000");
}

TEST_F(ConstructFamily, RefusedPromptsChangeNothing) {
    select({"L1", "L2", "L3"});
    ui.answerCancel();
    ASSERT_TRUE(run.command("Ud&fyld"));
    ui.answerText("100").answerCancel();
    ASSERT_TRUE(run.command("&Projicér koter"_cp)); // on the selected triangles
    EXPECT_EQ(saved(), original);
}

TEST_F(ConstructFamily, ProjectedHeightsCopyThePointsOfACode) {
    // Nothing selected: the IDW manner from the neighbouring points with a height.
    ui.answerText("100").answerReal(200).answerText("400");
    ASSERT_TRUE(run.editor().runCommand("Projicrkoter1Click"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo).size(), 1u);
    const auto made = newPoints();
    ASSERT_EQ(made.size(), 2u); // copies of P1 and P2
    expectPoint(made[0], 10, 10);
    expectPoint(made[1], 90, 90);
    EXPECT_FALSE(base::isUndefinedReal(made[0][2]));
    EXPECT_TRUE(run.model().dataChanged);
}

TEST_F(ConstructFamily, ProjectedHeightsComeFromTheSelectedTriangle) {
    // The triangle z = 10 + 0.1 xp + 0.2 yp (lines list yp, then xp); a point and a line
    // of code 500 inside it.
    constexpr std::string_view triangle =
        " 6 T1           400.1               0.000         0.000       10.000\r\n"
        " 6 T2           400.1               0.000       100.000       20.000\r\n"
        " 6 T3           400.8             100.000         0.000       30.000\r\n"
        " 6 Q1           500.0              10.000        10.000   -999.999\r\n"
        " 6 Q2           500.1              20.000        20.000   -999.999\r\n"
        " 6 Q3           500.9              40.000        20.000   -999.999\r\n";
    LoadOptions options;
    options.showWait = false;
    ASSERT_TRUE(loadCatalogueText(run.model(), triangle, "triangle.pkt", options));
    select({"T1", "T2", "T3"});
    ui.answerText("500").answerText("600");
    ASSERT_TRUE(run.editor().runCommand("Projicrkoter1Click"));
    std::vector<std::array<double, 3>> made;
    bool past = false;
    for (const punkttype* p = run.model().pointHead; p; p = p->next) {
        if (past)
            made.push_back({p->xp, p->yp, p->zp});
        past = past || p->pktnr.view() == "Q3";
    }
    ASSERT_EQ(made.size(), 3u);
    const double expected[3][3] = {{10, 10, 13}, {20, 20, 16}, {20, 40, 20}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(made[i][k], expected[i][k], 1e-9) << i << " " << k;
}

TEST_F(ConstructFamily, ProjectOnGridWithoutSelectionOnlyTellsSo) {
    ASSERT_TRUE(run.editor().runCommand("Projicrkoter2Click"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo), std::vector<std::string>{"Der er ikke valgt data!"});
    EXPECT_EQ(saved(), original);
}

// ---- terrain ----

TEST_F(ConstructFamily, TerrainTrianglesRefuseWithoutAGridAndKeepTheMode) {
    ASSERT_TRUE(run.command("&Centrum"));
    ASSERT_TRUE(run.command("&Trekanter"));
    EXPECT_EQ(errors(), std::vector<std::string>{std::string("Der er ikke indlæst DHM-data"_cp)});
    EXPECT_EQ(run.editor().mode(), mode::circleCentre);
}

TEST_F(ConstructFamily, TerrainHeightNeedsTrianglesOrAGrid) {
    ASSERT_TRUE(run.command("&Vis kote"));
    EXPECT_EQ(errors(), std::vector<std::string>{std::string(
                            "Der er ikke indlæst datagrundlag for kote-beregning !"_cp)});
    EXPECT_EQ(run.editor().mode(), mode::info);
    // With a selection the mode starts; a click beside every triangle shows no height.
    select({"P1"});
    ASSERT_TRUE(run.command("&Vis kote"));
    EXPECT_EQ(run.editor().mode(), mode::terrainHeight);
    EXPECT_EQ(run.editor().prompt, "Udpeg punkt");
    run.click(70, 20);
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo), std::vector<std::string>{"Kote: ------------"});
    EXPECT_EQ(run.editor().mode(), mode::terrainHeight);
}

TEST_F(ConstructFamily, SquareNetTakesTheChosenSizeAndTheTwoCorners) {
    ui.answerCancel();
    ASSERT_TRUE(run.command("&Kvadratnet"));
    EXPECT_EQ(run.editor().mode(), mode::info); // closed without "&OK"
    ui.answerChoice(4);                         // "100m"
    ASSERT_TRUE(run.command("&Kvadratnet"));
    EXPECT_EQ(run.editor().mode(), mode::squareNet);
    EXPECT_EQ(run.editor().prompt, "Udpeg 1. punkt");
    run.click(10, 10);
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. punkt");
    run.click(90, 90); // 80 m across: no room for a 100 m cell
    EXPECT_EQ(errors(), std::vector<std::string>{"Ugyldig net afstand !"});
    EXPECT_EQ(run.editor().mode(), mode::info);
    EXPECT_EQ(saved(), original);
}

TEST_F(ConstructFamily, SolidsAskTheirValuesBeforeTheirModes) {
    FakeTerrainPort port;
    run.editor().ports.install<TerrainPort>(&port);
    TerrainState& s = run.editor().ports.state<TerrainState>();
    // The box: cancelled leaves the mode; then the size is kept for the next box.
    ASSERT_TRUE(run.command("&Centrum"));
    ASSERT_TRUE(run.command("&Kasse (b,l,h)"));
    EXPECT_EQ(run.editor().mode(), mode::circleCentre);
    port.size = std::array<double, 3>{4, 3, 2};
    ASSERT_TRUE(run.command("&Kasse (b,l,h)"));
    EXPECT_EQ(run.editor().mode(), mode::box);
    EXPECT_EQ(run.editor().prompt, "Udpeg placering (min)");
    EXPECT_EQ(s.solidSize, (std::array<double, 3>{4, 3, 2}));
    ASSERT_TRUE(run.command("&Pyramide (b,l,h)"));
    EXPECT_EQ(port.shownCaption, "Pyramide");
    EXPECT_EQ(port.shownSize, (std::array<double, 3>{4, 3, 2}));
    EXPECT_EQ(run.editor().mode(), mode::pyramid);
    // A cancelled radius keeps 10.
    ui.answerCancel();
    ASSERT_TRUE(run.command("K&ugle (r)"));
    EXPECT_EQ(s.sphereRadius, 10);
    EXPECT_EQ(run.editor().mode(), mode::sphere);
    // Rotation and revolution need a selection.
    ASSERT_TRUE(run.command("Rotér &3D"_cp));
    ASSERT_TRUE(run.command("Omdrejnings-objekt"));
    EXPECT_EQ(errors(), std::vector<std::string>(2, "Der er ikke valgt punkter !"));
    select({"P1"});
    ui.answerReal(100);
    ASSERT_TRUE(run.command("Rotér &3D"_cp));
    EXPECT_EQ(run.editor().mode(), mode::rotate3D);
    EXPECT_GT(s.rotationAngle, 0);
    port.turn = std::array<int, 2>{30, 13};
    ASSERT_TRUE(run.command("Omdrejnings-objekt"));
    EXPECT_EQ(run.editor().mode(), mode::revolutionObject);
    EXPECT_EQ(s.stepCount, 13);
    // "3&D": "Relativ" asks the height; the tops are a question.
    ui.answerChoice(1).answerReal(2.5).answerAccept(true);
    ASSERT_TRUE(run.command("3&D"));
    EXPECT_EQ(run.editor().mode(), mode::extrude3D);
    EXPECT_EQ(s.extrusionKind, 1);
    EXPECT_FALSE(s.extrusionAbsolute);
    EXPECT_EQ(s.extrusionHeight, 2.5);
    EXPECT_TRUE(s.extrusionTops);
    EXPECT_EQ(saved(), original);
}

TEST_F(ConstructFamily, ParametricObjectIsPlacedAtEachClick) {
    FakeTerrainPort port;
    run.editor().ports.install<TerrainPort>(&port);
    ASSERT_TRUE(run.command("Pa&rametrisk objekt"));
    EXPECT_EQ(run.editor().mode(), mode::info); // cancelled
    port.parametric = ParametricObject{};
    ASSERT_TRUE(run.command("Pa&rametrisk objekt"));
    EXPECT_EQ(run.editor().mode(), mode::placeCalculatorObject);
    run.click(70, 20);
    EXPECT_EQ(run.model().pointCount, 11 + 2205); // the defaults' points
    EXPECT_EQ(run.editor().mode(), mode::placeCalculatorObject);
}

TEST_F(ConstructFamily, ObjectViewShowsThePickedObject) {
    FakeTerrainPort port;
    run.editor().ports.install<TerrainPort>(&port);
    ASSERT_TRUE(run.editor().runCommand("Vis3Click")); // "&Vis" of "Ob&jekt"
    EXPECT_EQ(run.editor().mode(), mode::showObject);
    run.click(70, 20);
    EXPECT_EQ(errors(), std::vector<std::string>{"Objekt ikke fundet !"});
    run.click(40, 20); // L2
    EXPECT_EQ(port.objectViews, 1);
    EXPECT_EQ(run.model().pickedObjectNo, construct::objectNumberOf(run.model(), point("L1")));
}

TEST_F(ConstructFamily, TriangulateObjectWithoutAnObjectSaysSo) {
    ASSERT_TRUE(run.command("Tr&iangulér"_cp));
    EXPECT_EQ(run.editor().mode(), mode::triangulateObject);
    EXPECT_EQ(run.editor().prompt, "Udpeg punkt i flade");
    run.click(70, 20);
    EXPECT_EQ(errors(), std::vector<std::string>{"Objekt ikke fundet !"});
    EXPECT_EQ(saved(), original);
}

TEST_F(ConstructFamily, TrianglesOfTheSelectionThroughTheDialog) {
    FakeTerrainPort port;
    run.editor().ports.install<TerrainPort>(&port);
    select({"P1", "L1", "L2", "P2"});
    ASSERT_TRUE(run.command("&Dan trekanter"));
    EXPECT_EQ(port.asked, 1);
    EXPECT_EQ(saved(), original); // cancelled

    port.settings = TriangulationSettings{};
    port.settings->maxSideText = "1000";
    ASSERT_TRUE(run.command("&Dan trekanter"));
    EXPECT_GT(run.model().pointCount, 11);
    EXPECT_TRUE(run.model().dataChanged);
}

TEST_F(ConstructFamily, TerrainViewerMissingReportsTheCommand) {
    const platform::testing::ScratchFolder folder;
    base::ProjectSettings& s = base::settings();
    const base::ProjectSettings before = s;
    s.programFolder = platform::SystemPath(folder.path());
    s.projectFolder = platform::SystemPath(folder.path());
    ASSERT_TRUE(run.command("Vis &3D Terræn"_cp));
    s = before;
    const std::vector<std::string> shown = errors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Kan ikke starte program: ", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("zov3d"), std::string::npos);
}

// Records the program requests instead of starting them.
class RecordingRunner : public platform::ProcessRunner {
public:
    bool run(const platform::ProcessRequest& request, std::string*) override {
        requests.push_back(request);
        return true;
    }
    std::vector<platform::ProcessRequest> requests;
};

// The project folder and the grid have Danish letters: the viewer gets them as they are on
// disk, never converted a second time.
TEST_F(ConstructFamily, TerrainViewerStartsWithTheDialogsChoiceAsArguments) {
    const platform::testing::ScratchFolder folder;
    const std::string project = folder.file("Sag 2026 Åbyhøj");
    std::filesystem::create_directories(project);
    base::ProjectSettings& s = base::settings();
    const base::ProjectSettings before = s;
    s.programFolder = platform::SystemPath(folder.path());
    s.projectFolder = platform::SystemPath(project);
    RecordingRunner runner;
    platform::ProcessRunner* previous = platform::setProcessRunner(&runner);
    FakeTerrainPort port;
    port.choice = Kuz3dChoice{};
    port.choice->gridFile = "køte.asc";
    port.choice->currentExtent = true; // "Aktuelt udsnit": nine arguments
    run.editor().ports.install<TerrainPort>(&port);
    ASSERT_TRUE(run.command("Vis &3D Terræn"_cp));
    // Cancelled: nothing is started.
    port.choice.reset();
    ASSERT_TRUE(run.command("Vis &3D Terræn"_cp));
    platform::setProcessRunner(previous);
    s = before;
    EXPECT_TRUE(errors().empty());
    ASSERT_EQ(runner.requests.size(), 1u);
    const platform::ProcessRequest& r = runner.requests[0];
    EXPECT_EQ(r.program, folder.file("zov3d"));
    EXPECT_TRUE(r.wait);
    const view_type& v = run.model().view.current();
    const auto number = [](double x) { return base::trimBlanks(base::formatCoordinate(x)); };
    const std::vector<std::string> expected = {project,
                                               "køte.asc",
                                               "-",
                                               "-",
                                               number((v.ymin + v.ymax) / 2),
                                               number((v.xmin + v.xmax) / 2),
                                               "------------",
                                               number(v.ymax - v.ymin),
                                               number(v.xmax - v.xmin)};
    EXPECT_EQ(r.arguments, expected);
}

} // namespace
} // namespace zov::kuz::window
