// "Valg ved &Koder", "Valg ved &Udpeg" and "&Buffer" driven by their captions without a
// screen, on two overlapping unit squares and a line: each command opens its window
// through a recording port, the window's "&OK" (or the two area picks) runs the routine,
// the result object follows the operands, which stay as they were, and a refusal leaves
// the catalogue byte for byte. The areas are checked against shapely.

#include "base/core/text.h"
#include "kuz/commands/construction/construction_commands.h"
#include "kuz/commands/construction/polygon_commands.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/tests/catalogue_records.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;
using namespace platform::literals;

// One catalogue line; the catalogue lists yp before xp.
std::string vertex(std::string_view number, std::string_view code, double xp, double yp) {
    char line[128];
    std::snprintf(line, sizeof line, " 6 %-13.*s%-5.*s%20.3f%14.3f%13.3f\r\n",
                  static_cast<int>(number.size()), number.data(), static_cast<int>(code.size()),
                  code.data(), yp, xp, -999.999);
    return line;
}

// Square A (code 500) and square B (code 600) shifted by 0.5 in xp; the line 700 of
// length 10.
std::string fixture() {
    return vertex("A1", "500.1", 0, 0) + vertex("A2", "500.1", 1, 0) + vertex("A3", "500.1", 1, 1) +
           vertex("A4", "500.8", 0, 1) + vertex("B1", "600.1", 0.5, 0) +
           vertex("B2", "600.1", 1.5, 0) + vertex("B3", "600.1", 1.5, 1) +
           vertex("B4", "600.8", 0.5, 1) + vertex("L1", "700.1", 0, 10) +
           vertex("L2", "700.9", 10, 10);
}

using Ring = std::vector<std::pair<double, double>>;

class RecordingPort : public ConstructPort {
public:
    void showNewPoint(construct::NewPointKind) override {}
    void newPointPicked(int, const MapPick&) override {}
    bool newPointBaseReady() const override { return false; }
    void showConstructionPoints(int) override {}
    void constructionPointPicked(int, const MapPick&) override {}
    void constructionLinePicked(int, punkttype&, punkttype&) override {}
    void showTransformation() override {}
    void transformationPicked(const MapPick&) override {}
    void showRadius() override {}
    void radiusFollows(const std::string&) override {}
    void showDistance() override {}
    void distanceStart(const MapPick&) override {}
    void distanceLeg(const MapPick&, const MapPick&) override {}

    void showPolygonOperations() override { shown.push_back("polygon"); }
    void showBuffer() override { shown.push_back("buffer"); }
    std::optional<int> choosePolygonOperation() override {
        shown.push_back("choice");
        return operation;
    }

    std::vector<std::string> shown;
    std::optional<int> operation;
};

struct CodePicks : PickDialogPort {
    void polygonCode(int box, const std::string& code) override {
        picked.push_back(std::to_string(box) + ":" + code);
    }
    std::vector<std::string> picked;
};

class PolygonCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), fixture(), "fixture.pkt", options));
        run.editor().autoAccept = true;
        run.editor().ports.install<ConstructPort>(&port);
        run.editor().plotpunkter();
        run.editor().InfoState();
        original = saved();
    }
    std::string saved() { return records(formatCatalogue(run.model(), false)); }

    // The rings of the result objects of `code` after the fixture's points, ended at 6
    // and 8.
    std::vector<Ring> resultRings(std::string_view code) {
        std::vector<Ring> rings(1);
        bool past = false;
        for (const punkttype* p = run.model().pointHead; p; p = p->next) {
            if (past && p->slettet == 0 &&
                run.model().codes().codeTableKey(p->pkode.view()) == code) {
                EXPECT_EQ(p->oprind.view().substr(0, 4), "clp_");
                rings.back().push_back({p->xp, p->yp});
                if (p->gkod == 6 || p->gkod == 8)
                    rings.emplace_back();
            }
            past = past || base::trimBlanks(p->pktnr.view()) == "L2";
        }
        rings.pop_back();
        return rings;
    }
    static double evenOddArea(const std::vector<Ring>& rings) {
        double total = 0;
        for (const Ring& r : rings)
            for (std::size_t i = 0; i < r.size(); ++i) {
                const auto& [ax, ay] = r[i];
                const auto& [bx, by] = r[(i + 1) % r.size()];
                total += (ax + bx) * (by - ay) / 2; // holes come the other way round
            }
        return std::fabs(total);
    }
    // The operands' records stay first and unchanged.
    void expectOperandsKept() {
        const std::string now = saved();
        EXPECT_EQ(now.substr(0, original.size()), original);
        EXPECT_GT(now.size(), original.size());
        EXPECT_TRUE(run.model().dataChanged);
    }
    static std::vector<double> shapely(const std::string& program) {
        const auto out = test_support::runProgram({"/usr/bin/python3", "-c", program});
        EXPECT_EQ(out.exitCode, 0) << out.out;
        std::vector<double> values;
        for (std::size_t at = 0; at < out.out.size();) {
            std::size_t end = out.out.find('\n', at);
            if (end == std::string::npos)
                end = out.out.size();
            if (end > at)
                values.push_back(std::stod(out.out.substr(at, end - at)));
            at = end + 1;
        }
        return values;
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    RecordingPort port;
    std::string original;
};

constexpr std::string_view shapelySquares =
    "from shapely.geometry import Polygon, LineString\n"
    "a=Polygon([(0,0),(1,0),(1,1),(0,1)])\nb=Polygon([(0.5,0),(1.5,0),(1.5,1),(0.5,1)])\n";

TEST_F(PolygonCommands, CommandsOpenTheirWindowsUnderTheirFunctionName) {
    struct Case {
        std::string_view caption, shown, name;
    } const cases[] = {
        {"Valg ved &Koder", "polygon", "Polygon operationer"},
        {"&Buffer", "buffer", "Buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        port.shown.clear();
        ASSERT_TRUE(run.command(c.caption));
        EXPECT_EQ(port.shown, std::vector<std::string>{std::string(c.shown)});
        EXPECT_EQ(run.editor().functionName, c.name);
        EXPECT_EQ(ui.status(0), c.name);
    }
    // "&Buffer" opens nothing while a drawing goes on and the user keeps it.
    port.shown.clear();
    run.editor().drawingActive = true;
    ui.answerAccept(false);
    ASSERT_TRUE(run.command("&Buffer"));
    EXPECT_TRUE(port.shown.empty());
    EXPECT_EQ(saved(), original);
}

TEST_F(PolygonCommands, CodesWindowRunsEachOperationAndAgreesWithShapely) {
    ASSERT_TRUE(run.command("Valg ved &Koder"));
    const char* const ops[4] = {"difference", "intersection", "symmetric_difference", "union"};
    std::vector<double> ours;
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(ops[kind]);
        const std::string code = "90" + std::to_string(kind);
        // The lists carry code keys or codes with their digit alike; earlier results
        // have other codes and never take part.
        EXPECT_GT(runPolygonOperation(run.editor(), "500", "600.1", code, kind, true), 0);
        expectOperandsKept();
        ours.push_back(evenOddArea(resultRings(code)));
    }
    EXPECT_NEAR(ours[1], 0.5, 1e-9);
    // Pair by pair, the union of the two squares is one ring as well.
    EXPECT_EQ(runPolygonOperation(run.editor(), "500", "600", "910", 3, false), 1);
    ZOV_REQUIRE_PEER(test_support::havePythonModule("shapely"), "shapely (python3-shapely)");
    const std::vector<double> theirs =
        shapely(std::string(shapelySquares) +
                "for op in ['difference','intersection','symmetric_difference','union']:\n"
                "  print(repr(getattr(a,op)(b).area))\n");
    ASSERT_EQ(theirs.size(), 4u);
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_NEAR(ours[std::size_t(kind)], theirs[std::size_t(kind)], 1e-9) << ops[kind];
}

TEST_F(PolygonCommands, RefusalsSayWhyAndLeaveTheCatalogue) {
    ASSERT_TRUE(run.command("Valg ved &Koder"));
    EXPECT_EQ(runPolygonOperation(run.editor(), "555", "600", "900", 1, true), 0);
    EXPECT_EQ(runPolygonOperation(run.editor(), "555", "600", "900", 1, false), 0);
    ASSERT_TRUE(run.command("&Buffer"));
    EXPECT_EQ(runBuffer(run.editor(), "555", "900", 1, false, 1), 0);
    EXPECT_EQ(runBuffer(run.editor(), "700", "900", 1, true, 0), 0);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              (std::vector<std::string>{"Ingen polygoner", "Ingen polygoner", "Ingen polygoner",
                                        std::string("Afstanden skal være større end 0 !"_cp)}));
    EXPECT_EQ(saved(), original);
    EXPECT_FALSE(run.model().dataChanged);
}

TEST_F(PolygonCommands, BufferAroundTheLineAgreesWithShapely) {
    ASSERT_TRUE(run.command("&Buffer"));
    EXPECT_EQ(runBuffer(run.editor(), "700", "800", 1, true, 1), 1);
    expectOperandsKept();
    const double ours = evenOddArea(resultRings("800"));
    ZOV_REQUIRE_PEER(test_support::havePythonModule("shapely"), "shapely (python3-shapely)");
    const std::vector<double> theirs =
        shapely("from shapely.geometry import LineString\n"
                "print(repr(LineString([(0,10),(10,10)]).buffer(1).area))\n");
    ASSERT_EQ(theirs.size(), 1u);
    // The arcs are cut 0.05 m inside the circle: about one percent short at the ends.
    EXPECT_NEAR(ours, theirs[0], 0.01 * theirs[0]);
    EXPECT_LT(ours, theirs[0]);
}

TEST_F(PolygonCommands, PickedAreasRunTheChosenOperation) {
    port.operation = 1; // "Fælles"
    ASSERT_TRUE(run.command("Valg ved &Udpeg"));
    EXPECT_EQ(port.shown, std::vector<std::string>{"choice"});
    EXPECT_EQ(run.editor().mode(), mode::polygonOperationByPick);
    EXPECT_EQ(run.editor().clickStep, 1);
    EXPECT_EQ(run.editor().prompt, "Udpeg 1. Polygon");
    EXPECT_EQ(ui.status(0), "Polygon operationer");
    run.click(0.25, 0); // the lower side of A
    EXPECT_EQ(run.editor().prompt, "Udpeg 2. polygon");
    run.click(1.5, 0.75); // the right side of B
    expectOperandsKept();
    const std::vector<Ring> rings = resultRings(std::string(run.model().activeCode));
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_NEAR(evenOddArea(rings), 0.5, 1e-9);
    EXPECT_EQ(run.editor().mode(), mode::polygonOperationByPick); // the next pair may follow
    EXPECT_EQ(run.editor().prompt, "Udpeg 1. polygon");

    // Closed without "&OK": back to Info, nothing to pick.
    port.operation.reset();
    ASSERT_TRUE(run.command("Valg ved &Udpeg"));
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(PolygonCommands, PointPickFillsTheCodeListAndKeepsTheMode) {
    CodePicks picks;
    run.editor().ports.install<PickDialogPort>(&picks);
    ASSERT_TRUE(run.command("Valg ved &Koder"));
    startPolygonCodePick(run.editor(), 2);
    EXPECT_EQ(run.editor().mode(), mode::polygonCode2);
    run.click(1.5, 1); // B3
    run.click(50, 50); // nothing there
    EXPECT_EQ(picks.picked, std::vector<std::string>{"2:600"});
    EXPECT_EQ(run.editor().mode(), mode::polygonCode2);
    EXPECT_EQ(saved(), original);
}

} // namespace
} // namespace zov::kuz::window
