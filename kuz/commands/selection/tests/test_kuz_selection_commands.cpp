// The selection and the edits by click, driven through the mode and command tables
// without a screen on a small catalogue: window and duplicate selection, the group and
// attribute commands, delete / move / copy / turn by click, the transforms of the
// selection, and undo giving back every record byte for byte.

#include "kuz/commands/edit/edit_commands.h"
#include "kuz/commands/edit/object_editors.h"
#include "kuz/commands/selection/selection_commands.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/selection.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/tests/catalogue_records.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace {

using platform::ConfirmAnswer;
using platform::UiCallKind;
using namespace platform::literals;

constexpr std::string_view fixture =
    " 6 P1           100.0              10.000        10.000        5.000\r\n"
    "80 Skel genfundet\r\n"
    " 6 L1           200.1              20.000        20.000        1.000\r\n"
    " 6 L2           200.1              20.000        40.000        2.000\r\n"
    " 6 L3           200.9              40.000        40.000   -999.999\r\n"
    "90 Navn: Hans\r\n"
    " 6 P2           100.0              90.000        90.000        7.000\r\n"
    " 6 P3           100.0              50.000        50.000        3.000\r\n"
    "10 TXT              50.000        50.000   0   250  1 Hus\r\n";

class FakeSelectionPort : public SelectionPort {
public:
    void showMethodWindow(SelectionFamilyState& state) override {
        state.method = method;
        state.splitAtEdges = split;
    }
    std::optional<std::string> chooseGroup(const std::vector<std::string>& groups,
                                           std::string_view proposed,
                                           std::string_view countLabel) override {
        shownGroups = groups;
        shownProposal = proposed;
        shownLabel = countLabel;
        return groupAnswer;
    }
    std::optional<std::string> chooseCode(const std::vector<std::string>& items) override {
        shownCodes = items;
        return codeAnswer;
    }
    WindowMethod method = WindowMethod::Overlap;
    bool split = false;
    std::optional<std::string> groupAnswer, codeAnswer;
    std::vector<std::string> shownGroups, shownCodes;
    std::string shownProposal, shownLabel;
};

class KuzSelection : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), fixture, "fixture.pkt", options));
        run.editor().autoAccept = true;
        run.editor().ports.install<SelectionPort>(&port);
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
    double x(std::string_view nr) { return point(nr)->xp; }
    double y(std::string_view nr) { return point(nr)->yp; }
    void select(std::initializer_list<std::string_view> numbers) {
        for (std::string_view nr : numbers) {
            if (nr == "TXT")
                run.model().setSelected(run.model().textHead, true);
            else
                run.model().setSelected(point(nr), true);
        }
    }
    std::vector<std::string> selected() {
        std::vector<std::string> out;
        for (punkttype* p = run.model().pointHead; p; p = p->next)
            if (p->selected)
                out.emplace_back(p->pktnr.view());
        for (txt_type* t = run.model().textHead; t; t = t->next)
            if (t->selected)
                out.emplace_back("TXT");
        return out;
    }
    void clearSelection() { selectAll(run.model(), false); }
    std::string saved() { return records(formatCatalogue(run.model(), false)); }
    void clickOn(std::string_view nr) { run.click(x(nr), y(nr)); }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    FakeSelectionPort port;
    std::string original;
};

// ---- selection ----

TEST_F(KuzSelection, WindowMethodsByDrag) {
    // A window around L1 and L2 only: L3 (the line's end) lies outside.
    struct Case {
        WindowMethod method;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {WindowMethod::Overlap, {"L1", "L2", "L3"}},
        {WindowMethod::Inside, {"L1", "L2"}},
        {WindowMethod::WhollyInside, {}},
    };
    for (const Case& c : cases) {
        clearSelection();
        port.method = c.method;
        ASSERT_TRUE(run.command("Vælg i vin&due"_cp));
        EXPECT_EQ(run.editor().mode(), mode::selectInWindow);
        EXPECT_EQ(run.editor().prompt, " Udpeg 1. punkt ...");
        run.drag(15, 15, 45, 30);
        EXPECT_EQ(selected(), c.expected);
        EXPECT_EQ(run.model().selectedCount, static_cast<int>(c.expected.size()));
        EXPECT_EQ(run.editor().mode(), mode::info);
    }
    // Wholly inside: the whole catalogue's window keeps everything.
    clearSelection();
    port.method = WindowMethod::WhollyInside;
    run.command("Vælg i vin&due"_cp);
    run.drag(0, 0, 0, 0);
    EXPECT_TRUE(selected().empty()) << "one pixel is no window";
    EXPECT_EQ(saved(), original);
}

TEST_F(KuzSelection, WindowEdgesAndSplitLines) {
    Model& m = run.model();
    // A point on the edge is not inside; coinciding corners select nothing.
    selectInWindow(m, x("P1"), y("P1") - 1, x("P1") + 5, y("P1") + 1, true, false, false, true);
    EXPECT_TRUE(selected().empty());
    selectInWindow(m, x("P1"), y("P1"), x("P1"), y("P1"), true, false, true, true);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(m.pointCount, 6);

    // The segment L2-L3 leaves the window halfway: it is cut at the edge by an end (9,
    // selected with the window) and a new start of the line's own digit, both without
    // height.
    const double edge = (y("L2") + y("L3")) / 2;
    selectInWindow(m, x("L1") - 1, y("L1") - 1, x("L2") + 1, edge, true, false, true, true);
    std::vector<std::string> order;
    for (punkttype* p = m.pointHead; p; p = p->next)
        order.push_back(std::string(p->pktnr.view()) + "/" + std::string(p->pkode.view()));
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(order[2], "L2/200.1");
    const punkttype* end = point("L2")->next;
    const punkttype* start = end->next;
    EXPECT_EQ(end->pkode.view(), "200.9");
    EXPECT_EQ(end->gkod, 9);
    EXPECT_EQ(start->pkode.view(), "200.1");
    EXPECT_TRUE(end->selected);
    EXPECT_FALSE(start->selected);
    EXPECT_NEAR(end->yp, edge, 1e-9);
    EXPECT_NEAR(start->yp, edge, 1e-9);
    EXPECT_TRUE(isUndefinedReal(end->zp));
    EXPECT_EQ(start->next, point("L3"));
    EXPECT_NE(end->pktnr.view(), start->pktnr.view());
    EXPECT_EQ(m.selectedCount, 3); // L1, L2 and the new end
}

TEST_F(KuzSelection, ScreenWindowSelectsEverythingShown) {
    point("P2")->vis = false;
    ASSERT_TRUE(run.command("Vælg i vindue (s&kærm)"_cp));
    EXPECT_EQ(selected(), (std::vector<std::string>{"P1", "L1", "L2", "L3", "P3", "TXT"}));
    EXPECT_EQ(run.editor().mode(), mode::info);
}

// The rule as written: every point against every other, in list order.
std::vector<bool> quadraticDuplicates(const Model& model, const DuplicateSearch& s) {
    std::vector<const punkttype*> points;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        points.push_back(p);
    std::vector<bool> sel(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        sel[i] = points[i]->selected;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const punkttype& p = *points[i];
        if (!p.vis || p.orto || sel[i])
            continue;
        for (std::size_t j = 0; j < points.size(); ++j) {
            const punkttype& q = *points[j];
            if (j == i || !q.vis || !q.scaleOK || q.orto)
                continue;
            double d = std::hypot(p.xp - q.xp, p.yp - q.yp);
            if (s.threeD && !isUndefinedReal(p.zp) && !isUndefinedReal(q.zp))
                d = std::sqrt(d * d + (p.zp - q.zp) * (p.zp - q.zp));
            if (d < s.tolerance) {
                sel[j] = true;
                if (s.allInPlace)
                    sel[i] = true;
            }
        }
    }
    return sel;
}

TEST(KuzDuplicates, GridGivesTheResultOfTheQuadraticRule) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-50, 50), jitter(-0.02, 0.02);
    for (const bool threeD : {false, true})
        for (const bool all : {true, false})
            for (const double tolerance : {0.001, 0.015, 0.5}) {
                SCOPED_TRACE(std::to_string(threeD) + std::to_string(all) +
                             std::to_string(tolerance));
                Model model;
                // Clusters and chains of near points, some already selected, some
                // hidden, orthogonal or without height.
                for (int i = 0; i < 300; ++i) {
                    punkttype p;
                    const double cx = place(random), cy = place(random);
                    for (int k = 0; k < 1 + i % 4; ++k) {
                        p.xp = cx + jitter(random) * k;
                        p.yp = cy + jitter(random) * k;
                        p.zp = i % 5 == 0 ? undefinedReal : jitter(random) * 10;
                        p.pktnr.assign(std::to_string(i) + "." + std::to_string(k));
                        p.vis = i % 17 != 3;
                        p.scaleOK = i % 13 != 5;
                        p.orto = i % 29 == 11;
                        p.selected = i % 23 == 0;
                        model.appendLoadedPoint(p);
                    }
                }
                const DuplicateSearch search{threeD, all, tolerance};
                const std::vector<bool> expected = quadraticDuplicates(model, search);
                selectDuplicatePoints(model, search);
                std::size_t i = 0, count = 0;
                for (const punkttype* p = model.pointHead; p; p = p->next, ++i) {
                    EXPECT_EQ(p->selected, expected[i]) << p->pktnr.view();
                    count += p->selected;
                }
                EXPECT_EQ(model.selectedCount, static_cast<int>(count));
            }
}

TEST(KuzRenumber, EveryNumberFollowsFromTheOneBefore) {
    // Whole numbers, forms the integer rule reads but does not write, dotted numbers, and
    // a count that outgrows the width of a point number.
    for (const std::string start : {"1", "-2", "007", " 12", "+4", "A.5", "A.B", "12.9",
                                    "9999999999998", "-999999999998", "12345678901234"}) {
        SCOPED_TRACE(start);
        Model model;
        punkttype p;
        p.selected = true;
        for (const char* nr : {"X1", "X2", "X3", "X4"}) {
            p.pktnr.assign(nr);
            model.appendLoadedPoint(p);
        }
        model.selectedCount = 4;
        ASSERT_TRUE(renumberSelected(model, start));
        std::string expected = start.substr(0, 13);
        for (const punkttype* q = model.pointHead; q; q = q->next) {
            EXPECT_EQ(q->pktnr.view(), expected);
            expected = nextPointNumber(model, expected);
        }
    }
}

TEST_F(KuzSelection, DuplicatesButNotTheFirstByTheMenu) {
    // Three points at one place: the first in list order stays unselected.
    for (std::string_view nr : {"L1", "L2"}) {
        point(nr)->xp = x("P3");
        point(nr)->yp = y("P3");
    }
    point("L3")->vis = false;
    ui.answerChoice(0).answerChoice(1).answerReal(0.001);
    ASSERT_TRUE(run.command("&Dobbeltpkt."));
    EXPECT_EQ(selected(), (std::vector<std::string>{"L2", "P3"}));
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo), std::vector<std::string>{"I alt 2 valgte !"});
    // A cancelled tolerance changes nothing.
    clearSelection();
    ui.clear();
    ui.answerChoice(0).answerChoice(0).answerCancel();
    run.command("&Dobbeltpkt.");
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(ui.texts(UiCallKind::ShowInfo).empty());
}

TEST_F(KuzSelection, HeightOriginBlockAndCode) {
    // Strictly between; a height on a bound and an undefined one are left.
    ui.answerReal(point("L1")->zp).answerReal(point("P1")->zp);
    ASSERT_TRUE(run.command("&Kote-interval"));
    EXPECT_EQ(selected(), (std::vector<std::string>{"L2", "P3"}));

    clearSelection();
    point("P2")->oprind.assign("ABC");
    ui.answerText(" ABC ");
    run.editor().runCommand("Oprindelse1Click");
    EXPECT_EQ(selected(), std::vector<std::string>{"P2"});
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo).back(), "1 punkter valgt");

    clearSelection();
    point("P1")->bloknr = 1234;
    point("P2")->bloknr = 1300;
    ui.answerText("12");
    run.command("Quadblok");
    EXPECT_EQ(selected(), std::vector<std::string>{"P1"});
    ui.answerText("12a");
    run.command("Quadblok");
    EXPECT_EQ(ui.texts(UiCallKind::ShowError), std::vector<std::string>{"Fejl i numerisk input !"});

    clearSelection();
    port.codeAnswer = "200 | ";
    ASSERT_TRUE(run.editor().runCommand("Punktkode1Click"));
    ASSERT_FALSE(port.shownCodes.empty());
    EXPECT_EQ(selected(), (std::vector<std::string>{"L1", "L2", "L3"}));
}

TEST_F(KuzSelection, GroupCommands) {
    point("P1")->grp = 1;
    point("L1")->grp = 2;
    point("P2")->grp = 7;
    port.groupAnswer = "x";
    ASSERT_TRUE(run.command("Aktiv &gruppe"));
    EXPECT_EQ(port.shownProposal, "8");
    EXPECT_EQ(port.shownLabel, "(Aktiv=0)");
    EXPECT_EQ(port.shownGroups, (std::vector<std::string>{"1", "2", "7"}));
    EXPECT_EQ(run.model().activeGroup, 0) << "no integer: the active group stays";
    port.groupAnswer = "4";
    run.command("Aktiv &gruppe");
    EXPECT_EQ(run.model().activeGroup, 4);

    // "Ny gruppe": the proposal, then the pick of the object; cancel returns to Info.
    port.groupAnswer = "9";
    ASSERT_TRUE(run.command("Ny &gruppe"));
    EXPECT_EQ(run.model().activeGroup, 9);
    EXPECT_EQ(run.editor().mode(), mode::newGroup);
    EXPECT_EQ(run.editor().prompt, "Udpeg objekt");
    port.groupAnswer.reset();
    run.command("Ny &gruppe");
    EXPECT_EQ(run.editor().mode(), mode::info);
    run.model().activeGroup = 4;

    // "Tilføj til gruppe" with no number: the selected points leave their groups.
    select({"P1", "P2"});
    port.groupAnswer = "abc";
    ASSERT_TRUE(run.command("Tilføj til gr&uppe"_cp));
    EXPECT_EQ(port.shownProposal, "8");
    EXPECT_EQ(point("P1")->grp, 0);
    EXPECT_EQ(point("P2")->grp, 0);
    EXPECT_EQ(point("L1")->grp, 2);

    clearSelection();
    port.groupAnswer = "       2";
    run.command("&Gruppe");
    EXPECT_EQ(selected(), std::vector<std::string>{"L1"});

    // Nothing selected: the refusal, the mode as it was.
    clearSelection();
    run.command("&Fjern fra gruppe");
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt punkter !"});
    EXPECT_EQ(point("L1")->grp, 2);
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(KuzSelection, DrawnPolygon) {
    Model& m = run.model();
    for (auto [px, py] : {std::pair{0.0, 0.0}, {0.0, 100.0}, {45.0, 100.0}, {45.0, 0.0}})
        m.addDrawVertex("", px, py, 0);
    EXPECT_TRUE(insideDrawPolygon(m, 20, 20));
    EXPECT_FALSE(insideDrawPolygon(m, 60, 20));
    EXPECT_FALSE(insideDrawPolygon(m, 45, 100)) << "a vertex is not inside";
    m.clearDrawVertices();
    // Around P1 and L1 in model units, whatever the axis order.
    const double x0 = std::min(x("P1"), x("L1")) - 1, x1 = std::max(x("P1"), x("L1")) + 1;
    const double y0 = std::min(y("P1"), y("L1")) - 1, y1 = std::max(y("P1"), y("L1")) + 1;
    for (auto [px, py] : {std::pair{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}})
        m.addDrawVertex("", px, py, 0);
    selectInDrawPolygon(m, true, false, true);
    EXPECT_EQ(selected(), (std::vector<std::string>{"P1", "L1"}));
    selectInDrawPolygon(m, true, true, true);
    EXPECT_EQ(selected(), (std::vector<std::string>{"P1", "L1", "L2", "L3"}));
}

TEST_F(KuzSelection, LineGapsSnapAndTurnedLines) {
    // L1-L3 ends at (40, 40); a second line P2-P3 starts 70.7 away.
    point("P2")->pkode.assign("200.1");
    point("P2")->gkod = 1;
    point("P3")->pkode.assign("200.9");
    point("P3")->gkod = 9;
    struct Case {
        double gap;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{50, {}}, Case{80, {"L3", "P2"}}}) {
        ui.clear();
        ui.answerReal(c.gap);
        ASSERT_TRUE(run.command("Luk &huller"));
        EXPECT_EQ(selected(), c.expected);
        EXPECT_EQ(ui.texts(UiCallKind::ShowInfo),
                  std::vector<std::string>{std::to_string(c.expected.size()) + " punkter valgt"});
    }
    // Not when the point before the end is selected.
    clearSelection();
    select({"L2"});
    selectLineGaps(run.model(), 80);
    EXPECT_EQ(selected(), std::vector<std::string>{"L2"});

    // "Snap": the line's start and end take the nearest point's place and height (P1
    // beside L1, P3's start P2 ... only points within the tolerance count).
    clearSelection();
    point("P2")->xp = 45;
    point("P2")->yp = 45;
    select({"L1", "L2", "L3"});
    ui.clear();
    ui.answerReal(8);
    ASSERT_TRUE(run.command("S&nap"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo).back(), "1 linier snappet !");
    EXPECT_DOUBLE_EQ(point("L3")->xp, 45);
    EXPECT_NEAR(point("L3")->zp, 7, 1e-9);
    EXPECT_NEAR(point("L2")->xp, 40, 1e-9) << "a middle vertex is no candidate";

    // "Vend linier": the 2-point line P2-P3 whose end lies on L3 is turned round.
    clearSelection();
    point("P3")->xp = 45.01;
    point("P3")->yp = 45;
    point("P2")->xp = 60;
    point("P2")->yp = 60;
    select({"P2", "P3"});
    ui.clear();
    ui.answerReal(0.02);
    ASSERT_TRUE(run.command("&Vend linier"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo), std::vector<std::string>{"1 linier vendt"});
    EXPECT_DOUBLE_EQ(point("P2")->xp, 45.01);
    EXPECT_DOUBLE_EQ(point("P3")->xp, 60);
    EXPECT_EQ(point("P3")->pkode.view(), "200.9") << "numbers and codes stay";

    run.editor().snap.pointSnapOn = false;
    run.editor().snap.lineSnapOn = false;
    ui.clear();
    run.command("&Vend linier");
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{std::string("Snap skal være aktiv !"_cp)});
}

TEST_F(KuzSelection, InfoSearchAndOriginOfNewPoints) {
    ui.answerText("Navn");
    ASSERT_TRUE(run.command("Find Inf&o"));
    EXPECT_TRUE(ui.texts(UiCallKind::ShowError).empty());
    const int redraws = run.editor().redrawCount;
    run.command("Find næst&e Info"_cp); // nothing after the last line
    EXPECT_EQ(run.editor().redrawCount, redraws);
    ui.answerText("findes ikke");
    run.command("Find Inf&o");
    EXPECT_TRUE(ui.texts(UiCallKind::ShowError).empty());

    ui.answerText("ABCDEFGHIJKL");
    ASSERT_TRUE(run.command("&Speciel"));
    EXPECT_EQ(run.model().settings.originMode, 3);
    EXPECT_EQ(run.model().settings.specialOriginText, "ABCDEFGHIJ");
    run.command("&Dato");
    EXPECT_EQ(run.model().settings.originMode, 2);
    EXPECT_TRUE(run.editor().commands().findByCaption("&Dato")->checked(run.editor()));
    EXPECT_EQ(saved(), original);
}

// ---- edits by click ----

TEST_F(KuzSelection, DeleteLineEndByClickThenUndoGivesTheWholeLineBack) {
    ASSERT_TRUE(run.command("&Slet Punkt/Tekst"));
    EXPECT_EQ(run.editor().mode(), mode::deleteByClick);
    // The end digit moves to L2; undo must give L2 its own code back.
    ui.answerConfirm(ConfirmAnswer::Yes);
    clickOn("L3");
    EXPECT_EQ(point("L2")->pkode.view(), "200.9");
    EXPECT_EQ(run.model().pointCount, 5);
    EXPECT_EQ(run.editor().mode(), mode::deleteByClick) << "the next click deletes the next object";
    // A click beside every object: nothing, still in the mode.
    run.click(x("P2") + 30, y("P2") + 30);
    EXPECT_EQ(run.model().pointCount, 5);
    EXPECT_EQ(run.editor().mode(), mode::deleteByClick);
    run.rightClick(0, 0);
    EXPECT_EQ(run.editor().mode(), mode::info);
    ASSERT_TRUE(run.command("&Fortryd slet"));
    EXPECT_EQ(saved(), original);
    // Nothing more to undo.
    run.command("&Fortryd slet");
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der kan ikke gendannes flere punkter !"});
    EXPECT_EQ(saved(), original);
}

TEST_F(KuzSelection, DeleteTextByClick) {
    point("P3")->vis = false; // the text lies on P3
    ui.answerConfirm(ConfirmAnswer::Yes);
    run.command("&Slet Punkt/Tekst");
    run.click(run.model().textHead->xp, run.model().textHead->yp);
    EXPECT_EQ(run.model().textCount, 0);
    run.command("&Fortryd slet");
    point("P3")->vis = true;
    EXPECT_EQ(saved(), original);
}

TEST_F(KuzSelection, MovingTheSelectionChangesHeightsOnlyWhenBothClicksSnapped) {
    // From P1 (height 5) to P2 (height 7), either click possibly beside every point.
    struct Case {
        const char* name;
        bool heightSnap;
        bool baseOnPoint;
        bool targetOnPoint;
        double dz;
    };
    const Case cases[] = {
        {"Snap Z off", false, true, true, 0},
        {"both snapped", true, true, true, 2},
        {"target beside every point", true, true, false, 0},
        {"base beside every point", true, false, true, 0},
    };
    const auto world = [&](double wx, double wy) {
        return run.editor().pixelToWorld(run.pixelOf(wx, wy));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearSelection();
        select({"L1", "L3", "TXT"});
        const double z1 = point("L1")->zp, x1 = point("L1")->xp, tx = run.model().textHead->xp;
        run.editor().heightSnap = c.heightSnap;
        ASSERT_TRUE(run.command("&Flyt"));
        const double baseX = c.baseOnPoint ? x("P1") : x("P1") - 8;
        run.click(baseX, y("P1"));
        EXPECT_EQ(run.editor().clickStep, 2);
        const double targetX = c.targetOnPoint ? x("P2") : x("P2") + 20;
        run.click(targetX, y("P2"));
        EXPECT_NEAR(point("L1")->zp, z1 + c.dz, 1e-9);
        EXPECT_TRUE(isUndefinedReal(point("L3")->zp)) << "an undefined height stays";
        // A snapped click counts at the point, another at its pixel.
        const double from = c.baseOnPoint ? x("P1") : world(baseX, y("P1")).x;
        const double to = c.targetOnPoint ? x("P2") : world(targetX, y("P2")).x;
        EXPECT_NEAR(point("L1")->xp, x1 + to - from, 1e-9);
        EXPECT_NEAR(run.model().textHead->xp, tx + to - from, 1e-9);
        EXPECT_EQ(run.editor().clickStep, 1);
        run.rightClick(0, 0);
    }
}

TEST_F(KuzSelection, MovePointKeepsItsHeightUnlessTheTargetGivesOne) {
    run.editor().heightSnap = true;
    ASSERT_TRUE(run.command("&Flyt Punkt/Tekst"));
    clickOn("L1");
    EXPECT_EQ(run.editor().prompt, "Udpeg ny placering");
    const double freeX = x("P2") + 20, freeY = y("P2");
    run.click(freeX, freeY);
    EXPECT_NEAR(point("L1")->zp, 1, 1e-9);
    const WorldPoint w = run.editor().pixelToWorld(run.pixelOf(freeX, freeY));
    EXPECT_DOUBLE_EQ(point("L1")->xp, w.x);
    // Onto P2: the snapped height comes along.
    clickOn("L1");
    clickOn("P2");
    EXPECT_NEAR(point("L1")->zp, 7, 1e-9);
    EXPECT_DOUBLE_EQ(point("L1")->xp, x("P2"));
    EXPECT_EQ(run.editor().mode(), mode::movePoint);
    EXPECT_EQ(run.editor().prompt, "Udpeg punkt");
}

TEST_F(KuzSelection, SnapOnMoveTakesThePointsUnderTheMovedOne) {
    point("P2")->xp = x("P1");
    point("P2")->yp = y("P1");
    const double l1y = y("L1");
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        if (on) {
            ASSERT_TRUE(run.command("Snap ved &flyt"));
        }
        run.command("&Flyt Punkt/Tekst");
        clickOn("P1");
        clickOn("L1");
        EXPECT_DOUBLE_EQ(point("P1")->yp, l1y);
        EXPECT_EQ(point("P2")->yp == l1y, on);
        point("P1")->xp = point("P2")->xp = 10;
        point("P1")->yp = point("P2")->yp = 10;
        run.rightClick(0, 0);
    }
}

TEST_F(KuzSelection, AnObjectDeletedBetweenTheClicksIsNotMoved) {
    ASSERT_TRUE(run.command("&Flyt objekt"));
    clickOn("L1");
    ASSERT_EQ(run.editor().clickStep, 2);
    // The picked line goes before the target click.
    select({"L1", "L2", "L3"});
    ui.answerAccept(true);
    run.editor().runCommand("Slet2Click");
    EXPECT_EQ(run.editor().mode(), mode::moveObject);
    run.click(x("P2"), y("P2"));
    EXPECT_EQ(run.editor().clickStep, 1);
    EXPECT_EQ(run.editor().prompt, "Udpeg punkt");
    run.command("&Fortryd slet");
    EXPECT_EQ(saved(), original);
}

TEST_F(KuzSelection, CopyObjectUpToItsEndLeavingHiddenVertices) {
    point("L2")->vis = false;
    ASSERT_TRUE(run.command("&Kopier objekt"));
    clickOn("L3");
    clickOn("P2");
    const double dx = x("P2") - x("L3"), dy = y("P2") - y("L3");
    EXPECT_EQ(run.model().pointCount, 8);
    const punkttype* c1 = run.model().pointTail->prev;
    const punkttype* c2 = run.model().pointTail;
    EXPECT_EQ(c1->pkode.view(), "200.1");
    EXPECT_EQ(c2->pkode.view(), "200.9");
    EXPECT_NEAR(c1->xp, x("L1") + dx, 1e-9);
    EXPECT_NEAR(c1->yp, y("L1") + dy, 1e-9);
    EXPECT_NEAR(c1->zp, 1, 1e-9) << "no height snap: heights stay";
    EXPECT_NE(c1->pktnr.view(), c2->pktnr.view());
    // The original is untouched.
    point("L2")->vis = true;
    EXPECT_EQ(saved().substr(0, original.size()), original);
}

TEST_F(KuzSelection, MoveAndTurnObject) {
    const double l1x = x("L1"), l3x = x("L3"), p1x = x("P1");
    ASSERT_TRUE(run.command("&Flyt objekt"));
    clickOn("L2");
    const double from = x("L2");
    const WorldPoint to = run.editor().pixelToWorld(run.pixelOf(x("L2") + 5, y("L2")));
    run.click(x("L2") + 5, y("L2"));
    EXPECT_NEAR(point("L1")->xp, l1x + to.x - from, 1e-9);
    EXPECT_NEAR(point("L3")->xp, l3x + to.x - from, 1e-9);
    EXPECT_DOUBLE_EQ(point("P1")->xp, p1x);

    // Picked on its first segment (horizontal), beside every vertex: the base point is
    // the foot on the segment, and the whole line moves.
    run.rightClick(0, 0);
    run.editor().snap.lineSnapOn = true;
    run.command("&Flyt objekt");
    const double l3x0 = x("L3"), l3y0 = y("L3"), lineY = y("L1");
    const double midX = (x("L1") + x("L2")) / 2;
    const WorldPoint on = run.editor().pixelToWorld(run.pixelOf(midX, lineY));
    run.click(midX, lineY);
    EXPECT_EQ(run.editor().clickStep, 2);
    const WorldPoint target = run.editor().pixelToWorld(run.pixelOf(x("P1") + 3, y("P1") - 5));
    run.click(x("P1") + 3, y("P1") - 5);
    EXPECT_NEAR(x("L3"), l3x0 + target.x - on.x, 1e-6);
    EXPECT_NEAR(y("L3"), l3y0 + target.y - lineY, 1e-6);
    run.editor().snap.lineSnapOn = false;

    // A quarter turn about L1: from the direction +x to the direction +y.
    run.rightClick(0, 0);
    ASSERT_TRUE(run.command("&Rotér objekt"_cp));
    const double cx = x("L1"), cy = y("L1");
    const double l2x = x("L2") - cx, l2y = y("L2") - cy;
    clickOn("L1");
    EXPECT_EQ(run.editor().prompt, "Udpeg rotations-punkt");
    clickOn("L1");
    EXPECT_EQ(run.editor().prompt, "Udpeg 1. vinkel-punkt");
    const WorldPoint c = run.editor().pixelToWorld(run.pixelOf(cx, cy));
    run.click(c.x + 30, c.y);
    run.click(c.x, c.y + 30);
    EXPECT_EQ(run.editor().prompt, "Udpeg objekt");
    // The angle points come through the map's pixels.
    EXPECT_NEAR(point("L2")->xp - cx, -l2y, 0.05);
    EXPECT_NEAR(point("L2")->yp - cy, l2x, 0.05);
    EXPECT_NEAR(point("L2")->zp, 2, 1e-9);
}

TEST_F(KuzSelection, CopySelectionMovesTheCopies) {
    ASSERT_TRUE(run.command("&Kopiér "_cp));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt punkter !"});
    EXPECT_EQ(run.editor().mode(), mode::info) << "nothing selected: the mode is unchanged";
    EXPECT_EQ(ui.status(2), "Kopier valgte");
    select({"P1"});
    run.command("&Kopiér "_cp);
    clickOn("P1");
    clickOn("P2");
    EXPECT_EQ(run.model().pointCount, 7);
    EXPECT_DOUBLE_EQ(point("P1")->xp, x("P1"));
    EXPECT_FALSE(point("P1")->selected);
    EXPECT_TRUE(run.model().pointTail->selected);
    EXPECT_DOUBLE_EQ(run.model().pointTail->xp, x("P2"));
}

// ---- attributes ----

TEST_F(KuzSelection, ChangeAttributes) {
    select({"L1", "L2", "L3"});
    ui.answerAccept(true).answerChoice(1).answerText("1.5");
    ASSERT_TRUE(run.command("Skift kote (&Z)"));
    EXPECT_NEAR(point("L1")->zp, 2.5, 1e-9);
    EXPECT_NEAR(point("L2")->zp, 3.5, 1e-9);
    EXPECT_TRUE(isUndefinedReal(point("L3")->zp));

    const std::string before = saved();
    ui.answerAccept(true).answerChoice(0).answerText("1.x5x");
    run.command("Skift kote (&Z)");
    ui.answerAccept(true).answerChoice(0).answerText("abc");
    run.command("Skift kote (&Z)");
    EXPECT_EQ(ui.texts(UiCallKind::ShowError).back(), "Fejl i numerisk input !");
    ui.answerAccept(false);
    run.command("Skift op&rindelse");
    EXPECT_EQ(ui.pendingAnswers(), 0u);

    ui.answerAccept(true).answerText("300");
    run.command("Skift &objektkode");
    EXPECT_EQ(point("L1")->pkode.view(), "300.1");
    EXPECT_EQ(point("L3")->pkode.view(), "300.9");
    EXPECT_EQ(point("L3")->gkod, 9);
    EXPECT_EQ(point("P1")->pkode.view(), "100.0");

    ui.answerAccept(true);
    run.command("Konv. til &punkter");
    for (const char* nr : {"L1", "L2", "L3"}) {
        EXPECT_EQ(point(nr)->pkode.view(), "300.0");
        EXPECT_EQ(point(nr)->gkod, 0);
    }
    (void)before;
}

TEST_F(KuzSelection, TextsFromAttributes) {
    select({"P1", "L3", "P2"});
    ui.answerText("x").answerText("-1").answerText("3");
    ASSERT_TRUE(run.editor().runCommand("TekstKote1Click"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError), std::vector<std::string>{"Fejl i numerisk input !"});
    std::vector<std::string> texts;
    for (txt_type* t = run.model().textHead->next; t; t = t->next)
        texts.push_back(t->txt);
    EXPECT_EQ(texts, (std::vector<std::string>{"   5.000", "   ", "   7.000"}));
    EXPECT_DOUBLE_EQ(run.model().textTail->xp, x("P2"));

    // The info key must stand after the first character and before the colon.
    ui.answerText("Navn").answerText("0");
    run.editor().runCommand("TekstInfo1Click");
    EXPECT_EQ(run.model().textTail->txt, " Hans");
    EXPECT_EQ(run.model().textCount, 5);
    ui.answerText("9").answerText("0");
    run.editor().runCommand("TekstInfo1Click");
    EXPECT_EQ(run.model().textCount, 5);
}

TEST_F(KuzSelection, TextToHeight) {
    run.model().textHead->txt = "Hus";
    select({"TXT"});
    ui.answerReal(0.5);
    ASSERT_TRUE(run.command("Tekst til kot&e"));
    EXPECT_TRUE(isUndefinedReal(point("P3")->zp));
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo),
              std::vector<std::string>{std::string("1 koter ændret !"_cp)});
    run.model().textHead->txt = "12.5 m";
    ui.answerReal(0.5);
    run.command("Tekst til kot&e");
    EXPECT_NEAR(point("P3")->zp, 12.5, 1e-9);
    run.editor().snap.pointSnapOn = false;
    run.command("Tekst til kot&e");
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{std::string("Snap skal være aktiv !"_cp)});
}

TEST_F(KuzSelection, InfoLinesOfTheSelection) {
    // L1's own line is kept in front of the new one; P1 has none.
    select({"P1", "L1"});
    ui.answerText("%D5103");
    ASSERT_TRUE(run.command("Indsæt &Punktnr."_cp));
    const std::string withNumbers = saved();
    EXPECT_NE(withNumbers.find("Hus\r\n90 %D5103 P1\r\n 6 P1"), std::string::npos) << withNumbers;
    EXPECT_NE(withNumbers.find("80 Skel genfundet\r\n90 %D5103 L1\r\n 6 L1"), std::string::npos);
    ASSERT_TRUE(run.editor().runCommand("InfoSlet1Click"));
    // The records carry no lines now; the lines themselves stay in the list (a save
    // keeps blocks no record carries at the end).
    const std::string without = saved();
    EXPECT_NE(without.find("Hus\r\n 6 P1"), std::string::npos) << without;
    EXPECT_NE(without.find("- -\r\n 6 L1"), std::string::npos);
    EXPECT_NE(without.find("Hans\r\n 6 P2"), std::string::npos);
    EXPECT_EQ(run.model().pointHead->info, nullptr);
}

// ---- transforms ----

TEST_F(KuzSelection, MirrorAndScale) {
    Model& m = run.model();
    select({"L1", "L3", "TXT"});
    const double rot = m.textHead->rot;
    // Across the vertical line through L1: the plane position is reflected.
    const double ax = x("L1");
    const double l3x = x("L3"), l3y = y("L3");
    ASSERT_TRUE(mirrorSelected(m, ax, 0, ax, 1));
    EXPECT_NEAR(point("L3")->xp, 2 * ax - l3x, 1e-9);
    EXPECT_NEAR(point("L3")->yp, l3y, 1e-9);
    EXPECT_DOUBLE_EQ(m.textHead->rot, rot);
    EXPECT_FALSE(mirrorSelected(m, ax, 0, ax, 0));

    const int size = m.textHead->size;
    ASSERT_TRUE(scaleSelected(m, 3, 2, 1, 0, y("L1"), x("L1")));
    EXPECT_EQ(m.textHead->size, 2 * size);
    EXPECT_NEAR(point("L1")->zp, 3, 1e-9);
    EXPECT_TRUE(isUndefinedReal(point("L3")->zp));
    EXPECT_NEAR(point("L3")->yp, y("L1") + 2 * (l3y - y("L1")), 1e-9);
    clearSelection();
    EXPECT_FALSE(scaleSelected(m, 1, 1, 1, 0, 0, 0));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt punkter !"});
}

TEST_F(KuzSelection, TurnMirrorAndScaleByPicks) {
    // A quarter turn about L1: the angle point straight along the second axis.
    select({"L2"});
    ASSERT_TRUE(run.command("&Rotér"_cp));
    EXPECT_EQ(run.editor().mode(), mode::rotateSelection);
    clickOn("L1");
    EXPECT_EQ(run.editor().prompt, "Udpeg vinkel eller indtast");
    run.click(x("L1"), y("L1") + 30);
    EXPECT_NEAR(point("L2")->xp, 20, 0.05);
    EXPECT_NEAR(point("L2")->yp, 40, 0.05);
    EXPECT_EQ(run.editor().mode(), mode::info);

    // Across the line L1-P... (second axis 20): L3 goes from 40 to 0.
    clearSelection();
    select({"L3"});
    point("L2")->xp = 40;
    point("L2")->yp = 20;
    ui.answerAccept(true);
    ASSERT_TRUE(run.command("Spe&jling"));
    clickOn("L1");
    clickOn("L2");
    EXPECT_NEAR(point("L3")->xp, 40, 1e-9);
    EXPECT_NEAR(point("L3")->yp, 0, 1e-9);
    EXPECT_EQ(run.editor().mode(), mode::info);

    // Twice along the first coordinate about L1.
    ui.answerReal(2).answerReal(1).answerReal(1);
    ASSERT_TRUE(run.command("Ska&lering"));
    clickOn("L1");
    EXPECT_NEAR(point("L3")->yp, 20 + 2 * (0 - 20), 1e-9);
    EXPECT_NEAR(point("L3")->xp, 40, 1e-9);
    EXPECT_EQ(ui.pendingAnswers(), 0u);
}

TEST_F(KuzSelection, MatrixByTheMenu) {
    // 3 by 2 with steps 10 and 5: six instances of P1, the last copy selected.
    select({"P1"});
    ui.answerInteger(3).answerReal(10).answerInteger(2).answerReal(5).answerInteger(1).answerReal(
        0);
    ASSERT_TRUE(run.command("&Matrix"));
    EXPECT_EQ(run.model().pointCount, 6 + 5);
    EXPECT_EQ(selected(), std::vector<std::string>{"P1"});
    EXPECT_TRUE(run.model().pointTail->selected);
    EXPECT_FALSE(point("P1")->selected);
    // A grid of 3 by 2 places, 20 by 5 wide.
    std::set<std::pair<long, long>> places;
    for (const punkttype* p = run.model().pointHead; p; p = p->next)
        if (p->pktnr.view() == "P1")
            places.insert({std::lround(p->xp - x("P1")), std::lround(p->yp - y("P1"))});
    EXPECT_EQ(places.size(), 6u);
    EXPECT_EQ(places.rbegin()->first + places.rbegin()->second, 25);
    EXPECT_TRUE(run.model().dataChanged);
}

TEST_F(KuzSelection, SelectionCommandsRefuseWithoutASelection) {
    for (const char* caption : {"&Flyt", "&Kopiér ", "&Rotér", "Spe&jling", "Ska&lering",
                                "Skift kote (&Z)", "Vend &flader", "Indsæt &Punktnr."}) {
        SCOPED_TRACE(caption);
        ui.clear();
        ASSERT_TRUE(run.command(platform::utf8ToCp1252(caption)));
        EXPECT_EQ(ui.texts(UiCallKind::ShowError),
                  std::vector<std::string>{"Der er ikke valgt punkter !"});
        EXPECT_EQ(run.editor().mode(), mode::info);
    }
    EXPECT_EQ(saved(), original);
}

} // namespace
} // namespace zov::kuz::window

// ---- the record editors ----

namespace zov::kuz::window {
namespace {

class FakeEditors : public ObjectEditorPort {
public:
    std::optional<punkttype> editPoint(const punkttype& buffer, int runningNumber,
                                       int objectNumber) override {
        shown.push_back(std::string(buffer.pktnr.view()) + " " + std::to_string(runningNumber) +
                        "/" + std::to_string(objectNumber));
        if (pointAnswers.empty())
            return std::nullopt;
        std::optional<PointForm> form = pointAnswers.front();
        pointAnswers.erase(pointAnswers.begin());
        if (!form)
            return std::nullopt;
        punkttype edited = buffer;
        applyPointForm(*model, *form, edited);
        return edited;
    }
    std::optional<txt_type> editText(const txt_type& buffer) override {
        shown.push_back("text " + buffer.txt);
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> infoLines(std::string_view, bool*) override {
        return std::nullopt;
    }
    Model* model = nullptr;
    std::vector<std::optional<PointForm>> pointAnswers;
    std::vector<std::string> shown;
};

TEST_F(KuzSelection, InfoClickEditsThePointUnderIt) {
    FakeEditors editors;
    editors.model = &run.model();
    run.editor().ports.install<ObjectEditorPort>(&editors);
    // P3 and the text share a place: Afbryd on P3 changes nothing, the text is still offered.
    editors.pointAnswers = {std::nullopt};
    clickOn("P3");
    EXPECT_EQ(editors.shown, (std::vector<std::string>{"P3 6/4", "text Hus"}));
    EXPECT_EQ(saved(), original);
    EXPECT_EQ(run.editor().mode(), mode::info);

    // OK with a new height ("12,5" reaches the form as 12.5) and "Valgt" unticked.
    select({"P1"});
    PointForm form = fillPointForm(run.model(), *point("P1"), 1, 1);
    EXPECT_EQ(form.height, "5.000");
    EXPECT_EQ(form.number, "P1");
    form.height = "12.5";
    form.selected = false;
    editors.pointAnswers = {form};
    editors.shown.clear();
    clickOn("P1");
    EXPECT_NEAR(point("P1")->zp, 12.5, 1e-9);
    EXPECT_FALSE(point("P1")->selected);
    EXPECT_EQ(run.model().selectedCount, 0);
    EXPECT_EQ(run.editor().mode(), mode::redrawThenInfo) << "the tick redraws, then Info";
    EXPECT_EQ(point("P1")->next, point("L1")) << "the links stay the model's";
    EXPECT_TRUE(run.model().dataChanged);
}

TEST_F(KuzSelection, MapMenuEditGoesOnAfterCancelAndEndsAfterOk) {
    // "Redigér" of the map menu: with every point under the pointer, Afbryd on P1 goes on
    // to L1, whose OK stores it and ends (L2 is never offered).
    FakeEditors editors;
    editors.model = &run.model();
    run.editor().ports.install<ObjectEditorPort>(&editors);
    run.editor().snap.pickRadius = 100000;
    run.editor().mousePixel = run.model().view.worldToScreen(x("P1"), y("P1"));
    PointForm form = fillPointForm(run.model(), *point("L1"), 2, 2);
    form.height = "8.25";
    editors.pointAnswers = {std::nullopt, form};
    ASSERT_TRUE(run.editor().runCommand("Redigr1Click"));
    EXPECT_EQ(editors.shown, (std::vector<std::string>{"P1 1/1", "L1 2/2"}));
    EXPECT_NEAR(point("L1")->zp, 8.25, 1e-9);
    EXPECT_EQ(point("L1")->next, point("L2")) << "the links stay the model's";
    EXPECT_TRUE(run.model().dataChanged);
    EXPECT_EQ(run.editor().mode(), mode::redrawThenInfo);

    // Nothing under the pointer: nothing offered, nothing changed.
    run.editor().InfoState();
    const std::string before = saved();
    editors.shown.clear();
    run.editor().snap.pickRadius = 3;
    run.editor().mousePixel = run.model().view.worldToScreen(70, 10);
    ASSERT_TRUE(run.editor().runCommand("Redigr1Click"));
    EXPECT_TRUE(editors.shown.empty());
    EXPECT_EQ(saved(), before);
}

TEST(KuzRecordForms, FieldsAndTheirChecks) {
    struct Case {
        const char* text;
        std::optional<std::string> message;
    };
    const std::string number = std::string("Der skal indtastes et tal - Prøv igen!"_cp);
    const std::string one = std::string("Der skal indtastes én værdi - Prøv igen!"_cp);
    const Case cases[] = {
        {"12.5", std::nullopt},
        {" -3.25 ", std::nullopt},
        {"-----------", std::nullopt},
        {"abc", number},
        {"-x", number},
        {"12.5abc", number},
        {"12.5 13", one},
        {"1 -2", one},
        {"", number},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkCoordinateField(c.text), c.message) << c.text;

    Model model;
    txt_type t;
    t.txt = "Hus  ";
    t.rot = 450;
    t.size = 250;
    TextForm form = fillTextForm(model, t);
    EXPECT_EQ(form.text, "Hus");
    EXPECT_EQ(form.angle, 90);
    EXPECT_EQ(form.size, "250");
    form.size = "stor";
    applyTextForm(model, form, t);
    EXPECT_EQ(t.size, 250) << "a size that is no integer is kept";
    EXPECT_EQ(t.rot, 90);

    model.addInfoLine(90, "Navn: Hans");
    model.addInfoLine(90, "fri tekst");
    const auto rows = infoRows(model.infoHead);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Navn", " Hans"}));
    EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"1", "90 fri tekst"}));
}

} // namespace
} // namespace zov::kuz::window
