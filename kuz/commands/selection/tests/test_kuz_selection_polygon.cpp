// The polygon selections, the projection of the selection and "Ge&m valgte", driven by
// their captions and clicks in map units on a small catalogue: what a drawn polygon and a
// picked area select for each answer of the choice "Valg" (the inside test checked by
// shapely, the whole objects by the fixture's own objects), where the projection puts a
// point (the saved catalogue against lines written by hand), what "Ge&m valgte" writes,
// and the refusals (nothing selected, a pick on nothing, an open line for 916).

#include "kuz/commands/selection/selection_polygon_commands.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/tests/catalogue_records.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace {

using platform::UiCallKind;
using namespace platform::literals;

// One record of the fixture at its model position (x = second catalogue value, y = first).
struct Record {
    std::string name;
    double x, y;
    std::string code; // a point's code; empty for a text
    int object = 0;   // the fixture's own object number (0: a single point or a text)
    std::string info; // an info line written before the record
};
const std::vector<Record> fixture = {
    {"P1", 10, 10, "100.0", 0, ""},  {"L1", 20, 20, "200.1", 1, ""},
    {"L2", 40, 20, "200.1", 1, ""},  {"L3", 70, 20, "200.9", 1, ""},
    {"P3", 50, 70, "100.0", 0, ""},  {"A1", 60, 60, "300.1", 2, ""},
    {"A2", 100, 60, "300.1", 2, ""}, {"A3", 100, 100, "300.1", 2, ""},
    {"A4", 60, 100, "300.8", 2, ""}, {"P2", 90, 90, "100.0", 0, ""},
    {"M1", 80, 80, "200.1", 3, ""},  {"M2", 120, 80, "200.9", 3, ""},
    {"Vej", 125, 125, "", 0, ""},    {"Hus", 30, 30, "", 0, "80 Skel genfundet"},
};

std::string line(const Record& r, double x, double y) {
    char text[160];
    if (r.code.empty())
        std::snprintf(text, sizeof text, "10 TXT          %12.3f  %12.3f   0   250  1 %s\r\n", y, x,
                      r.name.c_str());
    else
        std::snprintf(text, sizeof text, " 6 %-12s %-10s %12.3f  %12.3f         1.000\r\n",
                      r.name.c_str(), r.code.c_str(), y, x);
    return (r.info.empty() ? "" : r.info + "\r\n") + text;
}

std::string catalogue(std::initializer_list<std::string_view> only = {}) {
    std::string text;
    for (const Record& r : fixture) {
        bool take = only.size() == 0;
        for (std::string_view name : only)
            take = take || name == r.name;
        if (take)
            text += line(r, r.x, r.y);
    }
    return text;
}

const Record& record(std::string_view name) {
    for (const Record& r : fixture)
        if (r.name == name)
            return r;
    throw std::out_of_range(std::string(name));
}

using Polygon = std::vector<std::pair<double, double>>;

// The fixture's records that shapely finds inside the polygon (strictly: a record on the
// edge is outside, as the editor's inside test has it).
std::set<std::string> insideByShapely(const Polygon& polygon) {
    std::string program = "from shapely.geometry import Polygon, Point\np = Polygon([";
    for (const auto& [x, y] : polygon)
        program += "(" + std::to_string(x) + "," + std::to_string(y) + "),";
    program += "])\nfor name, x, y in [";
    for (const Record& r : fixture)
        program += "('" + r.name + "'," + std::to_string(r.x) + "," + std::to_string(r.y) + "),";
    program += "]:\n    if p.contains(Point(x, y)): print(name)\n";
    const auto run = test_support::runProgram({"/usr/bin/python3", "-c", program});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::set<std::string> names;
    std::istringstream in(run.out);
    for (std::string name; in >> name;)
        names.insert(name);
    return names;
}

// The records inside, and with whole objects every record of an object with a vertex inside.
std::set<std::string> expectedSelection(const std::set<std::string>& inside, bool wholeObjects) {
    std::set<std::string> out = inside;
    if (wholeObjects)
        for (const std::string& name : inside)
            if (const int object = record(name).object)
                for (const Record& r : fixture)
                    if (r.object == object)
                        out.insert(r.name);
    return out;
}

class FakeProjectionPort : public SelectionPolygonPort {
public:
    std::optional<selection::ProjectionFields>
    projectSelected(const selection::ProjectionFields& start) override {
        shown.push_back(start);
        return answer;
    }
    std::optional<selection::ProjectionFields> answer;
    std::vector<selection::ProjectionFields> shown;
};

class SelectionPolygon : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), catalogue(), "fixture.pkt", options));
        run.editor().plotpunkter();
        run.editor().InfoState();
        original = saved();
    }
    std::set<std::string> selected() {
        std::set<std::string> names;
        for (const punkttype* p = run.model().pointHead; p; p = p->next)
            if (p->selected && p->slettet == 0)
                names.insert(std::string(p->pktnr.view()));
        for (const txt_type* t = run.model().textHead; t; t = t->next)
            if (t->selected && t->slettet == 0)
                names.insert(t->txt);
        return names;
    }
    void select(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) {
            for (punkttype* p = run.model().pointHead; p; p = p->next)
                if (p->pktnr.view() == name)
                    run.model().setSelected(p, true);
            for (txt_type* t = run.model().textHead; t; t = t->next)
                if (t->txt == name)
                    run.model().setSelected(t, true);
        }
    }
    std::string saved() { return formatCatalogue(run.model(), false); }
    std::string savedBytes(std::string_view text) {
        return window::savedBytes(text, run.model().codes());
    }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    std::string original;
};

// A polygon around P1, the line's first two vertices and the text "Hus"; its corners lie
// clear of every record, so no click snaps.
const Polygon drawn = {{5, 5}, {55, 5}, {55, 45}, {30, 55}, {5, 45}};

TEST_F(SelectionPolygon, DrawnPolygonSelectsInsideForEachChoice) {
    ZOV_REQUIRE_PEER(test_support::havePythonModule("shapely"), "python3-shapely");
    const std::set<std::string> inside = insideByShapely(drawn);
    ASSERT_EQ(inside, (std::set<std::string>{"P1", "L1", "L2", "Hus"}));
    struct Case {
        std::optional<int> choice; // nothing: the choice is cancelled
        bool wholeObjects;
    };
    const Case cases[] = {{0, true}, {1, false}, {2, false}, {std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice ? *c.choice : -1);
        ASSERT_TRUE(run.command("&Fravælg alle"_cp));
        if (c.choice)
            ui.answerChoice(*c.choice);
        else
            ui.answerCancel();
        ASSERT_TRUE(run.command("Vælg i &polygon"_cp));
        EXPECT_EQ(run.editor().mode(), mode::selectInPolygon);
        for (const auto& [x, y] : drawn)
            run.click(x, y);
        EXPECT_EQ(run.model().drawCount, 5);
        EXPECT_TRUE(selected().empty()); // nothing before the end
        ASSERT_TRUE(run.command("&Afbryd"));
        EXPECT_EQ(selected(), expectedSelection(inside, c.wholeObjects));
        EXPECT_EQ(run.model().drawCount, 0);
        EXPECT_EQ(run.editor().mode(), mode::info);
    }
    EXPECT_EQ(records(saved()), records(original));
}

TEST_F(SelectionPolygon, TooFewCornersSelectNothing) {
    ui.answerChoice(0);
    ASSERT_TRUE(run.command("Vælg i &polygon"_cp));
    run.click(5, 5);
    run.click(55, 5);
    ASSERT_TRUE(run.command("&Afbryd"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{std::string("For få punkter defineret !"_cp)});
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(SelectionPolygon, PickedAreaSelectsInsideAndRefusesWhatIsNoArea) {
    ZOV_REQUIRE_PEER(test_support::havePythonModule("shapely"), "python3-shapely");
    const Polygon area = {{60, 60}, {100, 60}, {100, 100}, {60, 100}};
    const std::set<std::string> inside = insideByShapely(area);
    ASSERT_EQ(inside, (std::set<std::string>{"P2", "M1"}));
    for (int choice : {0, 1}) {
        SCOPED_TRACE(choice);
        ASSERT_TRUE(run.command("&Fravælg alle"_cp));
        ui.answerChoice(choice);
        ASSERT_TRUE(run.command("Vælg i polygon (give&n)"_cp));
        EXPECT_EQ(run.editor().mode(), mode::selectInPickedArea);
        EXPECT_EQ(run.editor().prompt, "Udpeg punkt i polygonkant");
        EXPECT_EQ(run.editor().functionName, "Udvælg i polygon (given)"_cp);
        run.click(80, 60); // the area's lower side
        EXPECT_EQ(selected(), expectedSelection(inside, choice == 0));
        EXPECT_EQ(run.editor().mode(),
                  mode::selectInPickedArea); // the mode stays for the next area
    }
    // An open line, and nothing at all: the message, the selection as it was.
    const std::set<std::string> before = selected();
    run.click(30, 20);
    run.click(130, 40);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              (std::vector<std::string>{"Objekt ikke fundet !", "Objekt ikke fundet !"}));
    EXPECT_EQ(selected(), before);
    run.rightClick(130, 40);
    EXPECT_EQ(run.editor().mode(), mode::info);
    EXPECT_EQ(records(saved()), records(original));
}

TEST_F(SelectionPolygon, ProjectionMovesOrCopiesTheSelectionOntoThePickedLine) {
    FakeProjectionPort port;
    run.editor().ports.install<SelectionPolygonPort>(&port);
    selection::ProjectionFields fields;
    fields.moveSelected = true;
    port.answer = fields;

    // P3 lies 50 above the line's second segment: its foot is (50, 20).
    select({"P3"});
    ASSERT_TRUE(run.command("Proj. &valgte på linie"_cp));
    EXPECT_EQ(run.editor().mode(), mode::projectOnLine);
    EXPECT_EQ(run.editor().prompt, "Udpeg linjefølge"_cp);
    run.click(30, 20); // on the line's first segment
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(port.shown[0].maxDistance, "100.000");
    std::string expected;
    for (const Record& r : fixture)
        expected += r.name == "P3" ? line(r, 50, 20) : line(r, r.x, r.y);
    EXPECT_EQ(records(saved()), savedBytes(expected));
    EXPECT_TRUE(run.model().dataChanged);
    EXPECT_EQ(run.editor().mode(), mode::projectOnLine);

    // "Opret nye": the point stays, a copy with its number and code lands on the foot.
    // The window opens on the last answer.
    fields.moveSelected = false;
    port.answer = fields;
    run.model().pointHead->next->next->next->next->xp = 50; // P3 back above the line
    run.model().pointHead->next->next->next->next->yp = 70;
    run.click(30, 20);
    ASSERT_EQ(port.shown.size(), 2u);
    EXPECT_TRUE(port.shown[1].moveSelected);
    const punkttype* copy = run.model().pointTail;
    EXPECT_EQ(copy->pktnr.view(), "P3");
    EXPECT_EQ(copy->pkode.view(), "100.0");
    EXPECT_NEAR(copy->xp, 50, 1e-9);
    EXPECT_NEAR(copy->yp, 20, 1e-9);
    EXPECT_EQ(run.model().pointCount, 13);
    EXPECT_FALSE(copy->selected);
    run.editor().ports.install<SelectionPolygonPort>(nullptr);
}

TEST_F(SelectionPolygon, ProjectionRefusals) {
    FakeProjectionPort port;
    run.editor().ports.install<SelectionPolygonPort>(&port);
    // Nothing selected: the message, and the mode stays as it was.
    ASSERT_TRUE(run.command("Proj. &valgte på linie"_cp));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt punkter !"});
    EXPECT_EQ(run.editor().mode(), mode::info);

    select({"P3"});
    ASSERT_TRUE(run.command("Proj. &valgte på linie"_cp));
    run.click(130, 40); // nothing there
    EXPECT_TRUE(port.shown.empty());
    port.answer.reset(); // "&Afbryd"
    run.click(30, 20);
    selection::ProjectionFields letters;
    letters.maxDistance = "1O0";
    port.answer = letters;
    run.click(30, 20);
    EXPECT_EQ(port.shown.size(), 2u);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              (std::vector<std::string>{"Der er ikke valgt punkter !", "Objekt ikke fundet !",
                                        "Ulovligt input"}));
    EXPECT_EQ(records(saved()), records(original));
    run.editor().ports.install<SelectionPolygonPort>(nullptr);
    // Without the window nothing is projected.
    run.click(30, 20);
    EXPECT_EQ(records(saved()), records(original));
}

// A private folder of the test, removed with what it holds.
struct ScratchFolder {
    std::filesystem::path dir;
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kuzvalgte-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            dir = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ec);
    }
};

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SelectionPolygon, SaveSelectedWritesTheSelectionWithTheTextsInfoBlock) {
    const ScratchFolder folder;
    ASSERT_FALSE(folder.dir.empty());
    const std::string target = (folder.dir / "valgte.pkt").string();

    // Nothing selected: the message, no file asked for or written.
    ASSERT_TRUE(run.command("Ge&m valgte"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt punkter !"});
    EXPECT_TRUE(ui.texts(UiCallKind::SelectFile).empty());

    // The line and the second text, whose info block comes before it although the first
    // text of the list is not written.
    select({"L1", "L2", "L3", "Hus"});
    ui.answerFile(target);
    ASSERT_TRUE(run.command("Ge&m valgte"));
    const std::string first = fileText(target);
    EXPECT_EQ(records(first), savedBytes(catalogue({"Hus", "L1", "L2", "L3"})));
    EXPECT_NE(first.find("80 Skel genfundet\r\n10 "), std::string::npos);
    EXPECT_EQ(run.editor().prompt, "Valgte data gemt ...");
    EXPECT_FALSE(run.model().dataChanged); // a save of the selection leaves it as it was
    EXPECT_EQ(run.model().catalogueFile, "fixture.pkt");

    // Again over the same file: the first one becomes its ".bak".
    run.model().setSelected(run.model().textHead->next, false);
    ui.answerFile(target);
    ASSERT_TRUE(run.command("Ge&m valgte"));
    EXPECT_EQ(fileText((folder.dir / "valgte.bak").string()), first);
    EXPECT_EQ(records(fileText(target)), savedBytes(catalogue({"L1", "L2", "L3"})));
    EXPECT_EQ(records(saved()), records(original));
}

TEST_F(SelectionPolygon, SaveSelectedOverTheLoadedCatalogueIsNoChangeByAnotherProgram) {
    const ScratchFolder folder;
    ASSERT_FALSE(folder.dir.empty());
    const std::string file = (folder.dir / "fixture.pkt").string();
    {
        std::ofstream out(file, std::ios::binary);
        out << catalogue();
    }
    run.model().catalogueFile = platform::SystemPath(file);
    run.editor().catalogueFileTaken();
    select({"P1"});
    ui.answerFile(file);
    ASSERT_TRUE(run.command("Ge&m valgte"));
    EXPECT_EQ(records(fileText(file)), savedBytes(catalogue({"P1"})));
    EXPECT_EQ(records(fileText((folder.dir / "fixture.bak").string())), records(catalogue()));
    run.tick();
    EXPECT_TRUE(ui.texts(UiCallKind::ShowInfo).empty());
    // The model still holds every record; closing asks as before.
    EXPECT_EQ(records(saved()), records(original));
}

TEST_F(SelectionPolygon, SpecialSelectionsAreOneSubmenu) {
    const std::string special = std::string("&Udvælg/Vælg &speciel"_cp);
    for (const char* id : {"Dobbeltpkt1Click", "Koteinterval1Click", "Oprindelse1Click",
                           "Quadblok1Click", "Punktkode1Click", "Punktkodegeom1Click",
                           "Startpunkt1Click", "Lukhuller1Click", "Vlgomfangspolygon1Click"}) {
        const Command* c = run.editor().commands().find(id);
        ASSERT_TRUE(c) << id;
        EXPECT_EQ(c->menu, special) << id;
        EXPECT_TRUE(c->enabled()) << id;
    }
    for (const Command& c : run.editor().commands().rows())
        EXPECT_NE(plainCaption(c.caption), plainCaption("Vælg &speciel"_cp)) << c.menu;
}

} // namespace
} // namespace zov::kuz::window
