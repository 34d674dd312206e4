// The selection commands of the window driven by their captions without a screen, on a
// small catalogue: "Invertér valg", "Slet" of the selection with "Fortryd slet", and
// "Renummerér". Each edit is checked against the saved catalogue bytes: after the
// command they equal the catalogue loaded from the expected lines, after undo the
// original ones.

#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/selection.h"
#include "kuz/window/headless_editor.h"
#include "kuz/window/tests/catalogue_records.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zov::kuz::window {
namespace selection_edits_test {

using platform::UiCallKind;
using namespace platform::literals;

// Catalogue lines by name, so that an expected catalogue is the fixture less some lines.
struct Line {
    std::string_view name;
    std::string_view text;
};
constexpr Line fixtureLines[] = {
    {"P1", " 6 P1           100.0              10.000        10.000        5.000\r\n"},
    {"info", "80 Skel genfundet\r\n"},
    {"L1", " 6 L1           200.1              20.000        20.000        1.000\r\n"},
    {"L2", " 6 L2           200.1              20.000        40.000        2.000\r\n"},
    {"L3", " 6 L3           200.9              40.000        40.000   -999.999\r\n"},
    {"P2", " 6 P2           100.0              90.000        90.000        7.000\r\n"},
    {"TXT", "10 TXT              50.000        50.000   0   250  1 Hus\r\n"},
};

std::string catalogueText(std::initializer_list<std::string_view> without = {}) {
    std::string text;
    for (const Line& line : fixtureLines) {
        bool left = false;
        for (std::string_view name : without)
            left = left || name == line.name;
        if (!left)
            text += line.text;
    }
    return text;
}

class SelectionEdits : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFailureHandler([](const std::string& e) { ADD_FAILURE() << e; });
        LoadOptions options;
        options.showWait = false;
        ASSERT_TRUE(loadCatalogueText(run.model(), catalogueText(), "fixture.pkt", options));
        run.editor().plotpunkter();
        run.editor().InfoState();
        original = saved();
        ASSERT_EQ(records(original), savedBytes(catalogueText()));
    }
    punkttype* point(std::string_view nr) {
        for (punkttype* p = run.model().pointHead; p; p = p->next)
            if (p->pktnr.view() == nr)
                return p;
        return nullptr;
    }
    void select(std::initializer_list<std::string_view> numbers) {
        for (std::string_view nr : numbers) {
            if (nr == "TXT")
                run.model().setSelected(run.model().textHead, true);
            else
                run.model().setSelected(point(nr), true);
        }
    }
    // The records a save writes for a catalogue of these lines, in the editor's code system.
    std::string savedBytes(std::string_view catalogue) {
        return window::savedBytes(catalogue, run.model().codes());
    }
    std::string saved() { return formatCatalogue(run.model(), false); }

    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped{ui};
    HeadlessEditor run{800, 600};
    std::string original;
};

TEST_F(SelectionEdits, DeleteAsksThenUndoRestoresEveryRecordByteForByte) {
    // The whole line with its info line, a point and the text in one step.
    select({"L1", "L2", "L3", "P2", "TXT"});
    ui.answerAccept(true);
    ASSERT_TRUE(run.command("&Slet"));
    EXPECT_EQ(ui.texts(UiCallKind::Accept), std::vector<std::string>{"Slet 5 valgte ?"});
    EXPECT_EQ(records(saved()), savedBytes(catalogueText({"info", "L1", "L2", "L3", "P2", "TXT"})));
    EXPECT_EQ(run.model().selectedCount, 0);
    EXPECT_EQ(run.model().pointCount, 1);
    EXPECT_EQ(run.model().textCount, 0);
    EXPECT_TRUE(run.model().dataChanged);
    EXPECT_EQ(run.editor().mode(), mode::info);

    ASSERT_TRUE(run.command("&Fortryd slet"));
    EXPECT_EQ(saved(), original);
    EXPECT_EQ(run.model().pointCount, 5);
    EXPECT_EQ(run.model().textCount, 1);

    // Nothing more to undo: the message, the catalogue as it is.
    ASSERT_TRUE(run.command("&Fortryd slet"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der kan ikke gendannes flere punkter !"});
    EXPECT_EQ(saved(), original);
}

TEST_F(SelectionEdits, TwoDeletesAreUndoneLastFirst) {
    select({"P1"});
    ui.answerAccept(true).answerAccept(true);
    run.command("&Slet");
    select({"L2"});
    run.command("&Slet");
    EXPECT_EQ(records(saved()), savedBytes(catalogueText({"P1", "L2"})));
    run.command("&Fortryd slet");
    EXPECT_EQ(records(saved()), savedBytes(catalogueText({"P1"})));
    run.command("&Fortryd slet");
    EXPECT_EQ(saved(), original);
}

TEST_F(SelectionEdits, MoveToTopThenUndoKeepsTheCopiesAndRestoresTheOriginals) {
    // A point without an info block: a copy shares its source's block, which a reloaded
    // catalogue would read as a block of its own.
    select({"P1"});
    ASSERT_TRUE(run.command("Flyt &øverst"_cp));
    const std::string p1(fixtureLines[0].text);
    EXPECT_EQ(records(saved()), savedBytes(catalogueText({"P1"}) + p1));
    EXPECT_EQ(run.model().selectedCount, 0);
    EXPECT_TRUE(ui.texts(UiCallKind::Accept).empty());

    ASSERT_TRUE(run.command("&Fortryd slet"));
    EXPECT_EQ(run.model().pointCount, 6);
    EXPECT_EQ(records(saved()), savedBytes(catalogueText() + p1));

    // Nothing selected: the refusal and nothing copied.
    ASSERT_TRUE(run.command("Flyt &øverst"_cp));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt punkter !"});
    EXPECT_EQ(run.model().pointCount, 6);
}

TEST_F(SelectionEdits, DeleteRefusedOrDeclinedChangesNothing) {
    // Nothing selected: the refusal, the mode unchanged, no undo step.
    ASSERT_TRUE(run.command("&Slet"));
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt punkter !"});
    EXPECT_EQ(run.editor().mode(), mode::info);
    // A No to the question.
    select({"P1", "TXT"});
    ui.answerAccept(false);
    run.command("&Slet");
    EXPECT_EQ(saved(), original);
    EXPECT_EQ(run.model().selectedCount, 2);
    EXPECT_EQ(run.model().deleteGeneration, 0);
    EXPECT_FALSE(run.model().dataChanged);
}

TEST_F(SelectionEdits, InvertTogglesVisibleRecordsOnly) {
    punkttype* hidden = point("L3");
    hidden->vis = false;
    select({"P1"});
    ASSERT_TRUE(run.command("&Invertér valg"_cp));
    EXPECT_FALSE(point("P1")->selected);
    EXPECT_TRUE(point("L1")->selected);
    EXPECT_TRUE(point("P2")->selected);
    EXPECT_FALSE(hidden->selected);
    EXPECT_TRUE(run.model().textHead->selected);
    EXPECT_EQ(run.model().selectedCount, 4);
    EXPECT_TRUE(run.editor().marksOnce);
    run.command("&Invertér valg"_cp);
    EXPECT_EQ(run.model().selectedCount, 1);
    EXPECT_TRUE(point("P1")->selected);
    EXPECT_EQ(saved(), original);
}

TEST_F(SelectionEdits, RenumberGivesFollowingNumbersInListOrder) {
    select({"P2", "L1", "L2"});
    ui.answerAccept(true).answerText(" 20 ");
    ASSERT_TRUE(run.command("R&enummerér"_cp));
    EXPECT_EQ(ui.texts(UiCallKind::Accept), std::vector<std::string>{"Ret 3 valgte ?"});
    std::string expected = catalogueText();
    auto rename = [&](std::string_view from, std::string_view to) {
        std::string a = " 6 " + std::string(from), b = " 6 " + std::string(to);
        b.resize(a.size(), ' ');
        expected.replace(expected.find(a), a.size(), b);
    };
    rename("L1", "20");
    rename("L2", "21");
    rename("P2", "22");
    EXPECT_EQ(records(saved()), savedBytes(expected));
    EXPECT_TRUE(run.model().dataChanged);
}

TEST_F(SelectionEdits, RenumberRefusalsLeaveTheCatalogue) {
    struct Case {
        const char* name;
        bool accept;
        std::optional<std::string> start;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"declined", false, std::nullopt, {}},
        {"cancelled prompt", true, std::nullopt, {}},
        {"blank number", true, "   ", {"Der er ikke angivet et punktnummer !"}},
        // P1 is not selected: a second P1 would pair wrongly.
        {"existing number", true, "P1", {"Punktnummer P1 findes allerede !"}},
        // L1 gets 1, L2 gets 2: the existing 2 is found before anything changes.
        {"existing later number", true, "1", {"Punktnummer 2 findes allerede !"}},
    };
    point("P2")->pktnr.assign("2");
    original = saved();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        select({"L1", "L2"});
        ui.answerAccept(c.accept);
        if (c.accept) {
            if (c.start)
                ui.answerText(*c.start);
            else
                ui.answerCancel();
        }
        run.command("R&enummerér"_cp);
        EXPECT_EQ(ui.texts(UiCallKind::ShowError), c.errors);
        EXPECT_EQ(saved(), original);
        EXPECT_EQ(ui.pendingAnswers(), 0u);
    }
    ui.clear();
    run.model().selectedCount = 0;
    for (punkttype* p = run.model().pointHead; p; p = p->next)
        p->selected = false;
    run.command("R&enummerér"_cp);
    EXPECT_EQ(ui.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt punkter !"});
}

TEST_F(SelectionEdits, SelectByCodeMasks) {
    struct Case {
        const char* mask;
        bool fullCode;
        std::vector<std::string_view> selected;
    };
    const Case cases[] = {
        {"200.1", true, {"L1", "L2"}},
        {"2*", true, {"L1", "L2", "L3"}},
        {"200", true, {}},
        {"200", false, {"L1", "L2", "L3"}}, // the code-table key only
        {"1?0.0", true, {"P1", "P2"}},
        {"*", true, {"P1", "L1", "L2", "L3", "P2", "TXT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        selectAll(run.model(), false);
        selectByCode(run.model(), c.mask, c.fullCode, false);
        std::vector<std::string_view> got;
        for (punkttype* p = run.model().pointHead; p; p = p->next)
            if (p->selected)
                got.push_back(p->pktnr.view());
        if (run.model().textHead->selected)
            got.push_back("TXT");
        EXPECT_EQ(got, c.selected);
        EXPECT_EQ(run.model().selectedCount, static_cast<int>(c.selected.size()));
    }
    // By the menu: the typed mask, the count, a redraw with the marks.
    selectAll(run.model(), false);
    ui.answerText(" 2* ");
    ASSERT_TRUE(run.command("Punktkode (inkl. &geom.)"_cp));
    EXPECT_EQ(ui.texts(UiCallKind::ShowInfo), std::vector<std::string>{"3 valgt"});
    EXPECT_TRUE(run.editor().marksOnce);
    EXPECT_EQ(run.editor().mode(), mode::info);
}

TEST_F(SelectionEdits, StartPointsAreTheFirstVerticesOfObjects) {
    ASSERT_TRUE(run.command("&Startpunkt"_cp));
    EXPECT_EQ(run.model().selectedCount, 1);
    EXPECT_TRUE(point("L1")->selected);
}

} // namespace selection_edits_test
} // namespace zov::kuz::window
