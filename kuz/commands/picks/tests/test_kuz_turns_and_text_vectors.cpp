// The area group dissolved by a pick, the selection turned about a picked axis and swept
// into a surface of revolution, texts and symbols turned into lines, and the 3D solids
// and the stroke placed with the values their commands asked first. Each case enters its
// mode through its command, clicks in model units on a small catalogue (a view of half a
// unit per pixel, so a click is exact), and compares the saved catalogue's records with
// the records written out by hand; a pick on nothing or on the wrong kind gives the
// mode's message, if it has one, and leaves the records byte for byte.

#include "kuz/commands/entry/snap_entry.h"
#include "kuz/commands/picks/turns_and_text_vectors.h"
#include "kuz/commands/terrain/terrain_commands.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/tests/catalogue_records.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;

// A point line of the catalogue (the axis order lists yp first, then xp).
std::string line(std::string_view nr, std::string_view code, double xp, double yp,
                 double z = -999.999) {
    char text[128];
    std::snprintf(text, sizeof text, " 6 %-13s%-10s%15.3f%14.3f%13.3f\r\n", std::string(nr).c_str(),
                  std::string(code).c_str(), yp, xp, z);
    return text;
}

// The same line in group 1 (origin and the field between left as written).
std::string inGroup1(std::string pointLine) {
    return pointLine.substr(0, pointLine.size() - 2) + " ---------- - 1\r\n";
}

const std::string textLine = "10 TXT              50.000        50.000   0   250  1 Hus\r\n";

// A single point, a line and an area group: an outer square closed by 6 around a hole.
std::string single() {
    return line("1", "100.0", 50, 150, 5);
}
std::string lineOf3() {
    return line("2", "200.1", 0, 0, 1) + line("3", "200.1", 100, 0, 2) +
           line("4", "200.9", 100, 100, 3);
}
std::string group(char outerEnd) {
    return line("5", "300.1", 200, 0) + line("6", "300.1", 300, 0) + line("7", "300.1", 300, 100) +
           line("8", std::string("300.") + outerEnd, 200, 100) + line("9", "300.1", 220, 20) +
           line("10", "300.1", 280, 20) + line("11", "300.1", 280, 80) +
           line("12", "300.8", 220, 80);
}
std::string fixture() {
    return single() + lineOf3() + group('6') + textLine;
}

// The outline the drawing layer would read back: a small square around the target's
// pixel, closed on itself.
struct FakeOutlines : TextVectorPort {
    std::vector<std::string> asked;
    std::vector<OutlinePoint> outline(const KuzEditor& e, const VectorTarget& t) override {
        asked.push_back(t.text ? "text " + t.text->txt : "point " + t.point->pktnr.str());
        const double x = t.text ? t.text->xp : t.point->xp, y = t.text ? t.text->yp : t.point->yp;
        const PixelPoint p = e.model.view.worldToScreen(x, y);
        return {{p.x - 2.0, p.y - 2.0, OutlinePoint::MoveTo, false},
                {p.x + 2.0, p.y - 2.0, OutlinePoint::LineTo, false},
                {p.x + 2.0, p.y + 2.0, OutlinePoint::LineTo, false},
                {p.x - 2.0, p.y + 2.0, OutlinePoint::LineTo, true}};
    }
};

// The windows of the 3D menu, answering as a user would.
struct FakeTerrain : TerrainPort {
    std::array<double, 3> size{20, 10, 4}; // "Længde", "Bredde", "Højde"
    std::array<int, 2> turn{100, 2};       // gon, steps
    std::optional<TriangulationSettings> triangulation(const Model&) override { return {}; }
    std::optional<IntervalChoice> intervals(double, double, const std::string&) override {
        return {};
    }
    std::optional<Kuz3dChoice> viewerOptions(const std::optional<platform::SystemPath>&,
                                             bool) override {
        return {};
    }
    GreyPictureSink greyPicture() override { return {}; }
    std::vector<std::string> gridFiles(const platform::SystemPath&) override { return {}; }
    std::optional<std::array<double, 3>> solidSize(const std::string&,
                                                   const std::array<double, 3>&) override {
        return size;
    }
    std::optional<std::array<int, 2>> revolution() override { return turn; }
    std::optional<ParametricObject> parametricObject(const ParametricObject&) override {
        return {};
    }
    void showObjectView() override {}
};

class PicksMore : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        run.editor().ports.install<TextVectorPort>(&outlines);
        run.editor().ports.install<TerrainPort>(&terrain);
        run.editor().autoAccept = true;
        load(fixture());
    }
    void load(const std::string& text) {
        run.model().clear();
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), text, "fixture.pkt", options));
        // 300 by 300 units on the 800 by 600 map: half a unit a pixel.
        view_type& v = run.model().view.current();
        v = view_type{-25, -50, 275, 250, 0};
        run.editor().plotpunkter();
        run.editor().InfoState();
        run.model().activeCode = "400";
        run.model().dataChanged = false;
        outlines.asked.clear();
    }
    std::string saved() { return records(formatCatalogue(run.model(), false)); }
    std::string savedOf(const std::string& catalogue) {
        return savedBytes(catalogue, run.model().codes());
    }
    void select(std::initializer_list<std::string_view> numbers) {
        for (punkttype* p = run.model().pointHead; p; p = p->next)
            for (std::string_view n : numbers)
                if (p->pktnr.view() == n)
                    run.model().setSelected(p, true);
    }
    bool runId(std::string_view id) {
        const Command* c = run.editor().commands().find(id);
        if (!c || !c->run)
            return false;
        c->run(run.editor());
        return true;
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    FakeOutlines outlines;
    FakeTerrain terrain;
};

struct Click {
    double x, y;
};

TEST_F(PicksMore, PicksGiveTheExpectedCatalogue) {
    // The quarter turn about the level axis through (0, 130) and (100, 130) at height 0
    // (the second pick to the first): x stays, y' = 130 - z, z' = y - 130.
    const std::string turnedPoint = line("1", "100.0", 50, 125, 20);
    const std::string trace = line("13", "100.1", 50, 150, 5) + line("14", "100.9", 50, 125, 20);
    // Two quarter turns of the line with the faces between each place and the next.
    const std::string sweptLine = line("2", "200.1", 0, 260, -1) +
                                  line("3", "200.1", 100, 260, -2) +
                                  line("4", "200.9", 100, 160, -3);
    std::string faces;
    int number = 13;
    const auto face = [&](std::initializer_list<std::array<double, 3>> corners) {
        int k = 0;
        for (const auto& c : corners)
            faces += inGroup1(
                line(std::to_string(number++), k++ == 4 ? "400.8" : "400.1", c[0], c[1], c[2]));
    };
    face({{{0, 0, 1}}, {{0, 129, -130}}, {{100, 128, -130}}, {{100, 0, 2}}, {{0, 0, 1}}});
    face({{{100, 0, 2}}, {{100, 128, -130}}, {{100, 127, -30}}, {{100, 100, 3}}, {{100, 0, 2}}});
    face(
        {{{0, 129, -130}}, {{0, 260, -1}}, {{100, 260, -2}}, {{100, 128, -130}}, {{0, 129, -130}}});
    face({{{100, 128, -130}},
          {{100, 260, -2}},
          {{100, 160, -3}},
          {{100, 127, -30}},
          {{100, 128, -130}}});
    // The fake outline: 2 pixels (1 unit) around the target, the last point closing; the
    // map's rightward axis is -xp.
    const auto square = [](int from, double x, double y, double z) {
        return line(std::to_string(from), "400.1", x + 1, y + 1, z) +
               line(std::to_string(from + 1), "400.1", x - 1, y + 1, z) +
               line(std::to_string(from + 2), "400.1", x - 1, y - 1, z) +
               line(std::to_string(from + 3), "400.8", x + 1, y - 1, z);
    };
    struct Case {
        const char* what;
        std::function<void()> enter;
        std::vector<Click> clicks;
        std::string expected;
        std::vector<std::string> errors;
        ModePair modeAfter;
    };
    const auto enter929 = [this] { ASSERT_TRUE(runId("Oplsgruppe1Click")); };
    const auto rotate = [this] {
        select({"1"});
        ui.answerReal(100); // " Vinkel : " in gon
        ASSERT_TRUE(run.command("Rot\xE9r &3D"));
    };
    const auto revolve = [this] {
        select({"2", "3", "4"});
        ASSERT_TRUE(run.command("Omdrejnings-objekt"));
    };
    const auto vector = [this] { ASSERT_TRUE(runId("TekstSplit1Click")); };
    const Case cases[] = {
        {"929 on the outer side",
         enter929,
         {{250, 0}},
         single() + lineOf3() + group('8') + textLine,
         {},
         mode::dissolveAreaGroup},
        {"929 on the hole's side",
         enter929,
         {{250, 20}},
         single() + lineOf3() + group('8') + textLine,
         {},
         mode::dissolveAreaGroup},
        {"929 on a line without holes",
         enter929,
         {{50, 0}},
         fixture(),
         {},
         mode::dissolveAreaGroup},
        {"929 on nothing",
         enter929,
         {{160, 60}},
         fixture(),
         {"Objekt ikke fundet !"},
         mode::dissolveAreaGroup},
        {"949 turns the point and traces it",
         rotate,
         {{0, 130}, {100, 130}},
         turnedPoint + lineOf3() + group('6') + textLine + trace,
         {},
         mode::info},
        {"949 on one axis point twice",
         rotate,
         {{0, 130}, {0, 130}},
         fixture(),
         {"Punkter er sammenfaldende"},
         mode::info},
        {"950 sweeps the line in two steps",
         revolve,
         {{0, 130}, {100, 130}},
         single() + sweptLine + group('6') + textLine + faces,
         {},
         mode::info},
        {"1001 on a single point's symbol",
         vector,
         {{50, 150}},
         fixture() + square(13, 50, 150, -999.999),
         {},
         mode::splitTextsIntoLines},
        {"1001 on a text",
         vector,
         {{50, 50}},
         fixture() + square(13, 50, 50, -999.999),
         {},
         mode::splitTextsIntoLines},
        {"1001 on a line's vertex", vector, {{100, 0}}, fixture(), {}, mode::splitTextsIntoLines},
        {"1001 on nothing", vector, {{160, 60}}, fixture(), {}, mode::splitTextsIntoLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(fixture());
        ui.clear();
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        if (std::string_view(c.what).find("text") != std::string_view::npos)
            ui.answerConfirm(platform::ConfirmAnswer::Yes); // the text pick asks
        c.enter();
        for (const Click& k : c.clicks)
            run.click(k.x, k.y);
        EXPECT_EQ(saved(), savedOf(c.expected));
        EXPECT_EQ(ui.texts(UiCallKind::ShowError), c.errors);
        EXPECT_EQ(run.editor().mode(), c.modeAfter);
        EXPECT_EQ(run.model().dataChanged, c.expected != fixture());
    }
}

TEST_F(PicksMore, RevolutionFacesFormOneNewGroupAndTheAxisPromptIsAsked) {
    select({"2", "3", "4"});
    ASSERT_TRUE(run.command("Omdrejnings-objekt"));
    EXPECT_EQ(run.editor().mode(), mode::revolutionObject);
    const punkttype* last = run.model().pointTail;
    run.click(0, 130);
    EXPECT_EQ(run.editor().prompt, std::string("Udpeg 2. punkt p\xE5 rotations-linie"));
    run.click(100, 130);
    int faces = 0;
    for (const punkttype* p = last->next; p; p = p->next, ++faces)
        EXPECT_EQ(p->grp, 1) << "one group above the highest in use (0)";
    EXPECT_EQ(faces, 2 * 2 * 5);
    // A right click at the second axis point ends the mode and turns nothing.
    load(fixture());
    select({"1"});
    ui.answerReal(100);
    ASSERT_TRUE(run.command("Rot\xE9r &3D"));
    run.click(0, 130);
    run.rightClick(100, 130);
    EXPECT_EQ(run.editor().mode(), mode::info);
    EXPECT_EQ(saved(), savedOf(fixture()));
    // Without a selection the command refuses and the mode stays.
    load(fixture());
    ASSERT_TRUE(run.command("Rot\xE9r &3D"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError).back(), "Der er ikke valgt punkter !");
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(PicksMore, SplitOfTheSelectedTextsAndSymbolsCentresEachAndKeepsTheView) {
    // The text and the single point selected, and a vertex of the line, which has no
    // symbol: the text first, then the point.
    run.model().setSelected(run.model().textHead, true);
    select({"1", "3"});
    const view_type before = run.model().view.current();
    ASSERT_TRUE(runId("Split3Click"));
    EXPECT_EQ(outlines.asked, (std::vector<std::string>{"text Hus", "point 1"}));
    EXPECT_EQ(saved(), savedOf(fixture() + [] {
                  std::string s;
                  const auto sq = [&](int from, double x, double y) {
                      s += line(std::to_string(from), "400.1", x + 1, y + 1) +
                           line(std::to_string(from + 1), "400.1", x - 1, y + 1) +
                           line(std::to_string(from + 2), "400.1", x - 1, y - 1) +
                           line(std::to_string(from + 3), "400.8", x + 1, y - 1);
                  };
                  sq(13, 50, 50);
                  sq(17, 50, 150);
                  return s;
              }()));
    EXPECT_EQ(run.model().view.current(), before) << "the user's view comes back";
    // Nothing selected: nothing asked, nothing made.
    load(fixture());
    ASSERT_TRUE(runId("Split3Click"));
    EXPECT_TRUE(outlines.asked.empty());
    EXPECT_EQ(saved(), savedOf(fixture()));
    // The captions are built, not planned.
    for (const char* id : {"Split3Click", "TekstSplit1Click"})
        EXPECT_TRUE(run.editor().commands().find(id)->enabled()) << id;
}

TEST_F(PicksMore, SolidsAndStrokeTakeTheValuesTheirCommandsAsked) {
    // "&Kasse (b,l,h)": "Længde" 20 along the second coordinate, "Bredde" 10 along the
    // first, "Højde" 4.
    ASSERT_TRUE(run.command("&Kasse (b,l,h)"));
    const punkttype* last = run.model().pointTail;
    run.click(160, 200);
    std::vector<const punkttype*> made;
    for (const punkttype* p = last->next; p; p = p->next)
        made.push_back(p);
    ASSERT_EQ(made.size(), 6u * 5);
    double xmax = -1e9, ymax = -1e9, zmax = -1e9;
    for (const punkttype* p : made) {
        xmax = std::max(xmax, p->xp);
        ymax = std::max(ymax, p->yp);
        zmax = std::max(zmax, p->zp);
    }
    EXPECT_DOUBLE_EQ(xmax, 170);
    EXPECT_DOUBLE_EQ(ymax, 220);
    EXPECT_DOUBLE_EQ(zmax, 4);

    // "&Spiral": radius 5, height 7, one turn, not conical: 36 points up to 7.
    load(fixture());
    ui.answerReal(5).answerReal(7).answerInteger(1).answerAccept(false);
    ASSERT_TRUE(run.command("&Spiral"));
    last = run.model().pointTail;
    run.click(160, 200);
    made.clear();
    for (const punkttype* p = last->next; p; p = p->next)
        made.push_back(p);
    ASSERT_EQ(made.size(), 36u);
    EXPECT_NEAR(made.front()->xp, 165, 1e-9);
    EXPECT_NEAR(made.back()->zp - made.front()->zp, 7, 1e-9);

    // "S&troke objekt": points at most 1 unit apart along the line's first side (the
    // curve routine steps the sides that end in a vertex of digit 1 or 2).
    load(fixture());
    ASSERT_TRUE(run.command("S&troke objekt"));
    last = run.model().pointTail;
    run.click(50, 0);
    made.clear();
    for (const punkttype* p = last->next; p; p = p->next)
        made.push_back(p);
    ASSERT_GT(made.size(), 100u);
    for (std::size_t i = 1; i <= 100; ++i)
        EXPECT_NEAR(std::hypot(made[i]->xp - made[i - 1]->xp, made[i]->yp - made[i - 1]->yp), 1,
                    1e-9);
    // The distance typed in the number palette counts: 10 gives 11 points on that side.
    const EntryState& palette = run.editor().ports.state<EntryState>();
    EXPECT_TRUE(palette.numberShown);
    EXPECT_EQ(palette.numberLabel, "Max Punkt-afstand");
    load(fixture()); // the first stroke lies on the line
    ASSERT_TRUE(run.command("S&troke objekt"));
    numberEntryChanged(run.editor(), "10");
    last = run.model().pointTail;
    run.click(50, 0);
    made.clear();
    for (const punkttype* p = last->next; p; p = p->next)
        made.push_back(p);
    ASSERT_GT(made.size(), 10u);
    EXPECT_NEAR(made[1]->xp - made[0]->xp, 10, 1e-9);
    // A negative distance (cancelled) ends the mode at the next click.
    numberEntryChanged(run.editor(), "-1");
    run.click(50, 0);
    EXPECT_EQ(run.editor().mode(), mode::info);
}

} // namespace
} // namespace zov::kuz::window
