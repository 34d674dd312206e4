// The construction command table as the one definition of its commands. Invariants: every
// handler stands once with a caption and work of its kind; the mode of every mode row is a
// mode some family clicks (a row whose clicks are another family's still finds them), and
// the family registers the mode of each row whose clicks are its own with the row's
// feedback; a two-pick row has its second prompt and its routine.

#include "kuz/commands/construction/construction_command_table.h"
#include "kuz/model/model_tools.h"
#include "kuz/window/headless_editor.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

#include <set>

namespace zov::kuz::window {
namespace construction_command_table_test {

TEST(ConstructionCommandTable, EveryRowOnceWithTheWorkOfItsKind) {
    std::set<std::string_view> ids;
    for (const ConstructionCommand& c : constructionCommands()) {
        SCOPED_TRACE(std::string(c.id));
        EXPECT_TRUE(ids.insert(c.id).second);
        EXPECT_FALSE(c.caption.empty());
        EXPECT_FALSE(c.menu.empty());
        switch (c.kind) {
        case ConstructionKind::Mode:
            EXPECT_NE(c.mode, ModePair{});
            EXPECT_FALSE(c.run);
            break;
        case ConstructionKind::Dialog:
            EXPECT_TRUE(c.constructionType != 0 || c.run);
            break;
        case ConstructionKind::Immediate:
            EXPECT_TRUE(c.run);
            break;
        }
        if (c.finish) {
            EXPECT_FALSE(c.secondPrompt.empty());
        }
        if (c.follows) {
            EXPECT_TRUE(c.clicks);
        }
    }
    EXPECT_EQ(findConstructionCommand("NoSuchClick"), nullptr);
}

TEST(ConstructionCommandTable, EveryModeRowHasItsClicks) {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped(ui);
    HeadlessEditor run;
    const ModeTable& modes = run.editor().modes();
    for (const ConstructionCommand& c : constructionCommands()) {
        if (c.kind != ConstructionKind::Mode)
            continue;
        SCOPED_TRACE(std::string(c.id));
        const ModeRow* row = modes.find(c.mode);
        ASSERT_NE(row, nullptr) << toText(c.mode);
        EXPECT_TRUE(row->down);
        if (c.clicks) {
            EXPECT_EQ(constructionCommandOfMode(c.mode), &c);
            EXPECT_EQ(static_cast<bool>(row->move), static_cast<bool>(c.follows));
            EXPECT_EQ(row->cursor, c.cursor.value_or(MapCursor::XHair1));
        }
    }
}

TEST(ConstructionCommandTable, RowsOfEachKind) {
    struct Case {
        const char* id;
        ConstructionKind kind;
        ModePair mode;
        int type;
        const char* prompt;
        bool selection;
    } cases[] = {
        {"CirkCirk11Click", ConstructionKind::Dialog, {}, 701, "", false},
        {"CirkCirk21Click", ConstructionKind::Mode, mode::circleCircle2, 0, "Udpeg 1. cirkel",
         false},
        {"CirkelLinie1Click", ConstructionKind::Mode, mode::circleLineIntersection, 0,
         "Udpeg 1. punkt på linie", false},
        {"Radius1Click", ConstructionKind::Mode, mode::circleByCentreAndRadius, 0, "Udpeg center",
         false},
        {"Fremskring1Click", ConstructionKind::Dialog, {}, 812, "", false},
        {"Tangent2Cirkler1Click", ConstructionKind::Mode, mode::circleTangents, 0,
         "Udpeg 1. cirkel", false},
        {"Profil1Click", ConstructionKind::Mode, mode::lengthProfile, 0, "Udpeg 1. punkt på linie",
         true},
        {"ValgvedUdpeg1Click", ConstructionKind::Mode, mode::polygonOperationByPick, 0,
         "Udpeg 1. Polygon", false},
        {"Splitflade1Click", ConstructionKind::Mode, mode::splitLineOrArea, 0, "Udpeg objekt",
         false},
        {"Transformr1Click", ConstructionKind::Dialog, {}, 0, "", true},
        {"Udfyld1Click", ConstructionKind::Immediate, {}, 0, "", true},
        {"Lngdeplinier1Click", ConstructionKind::Immediate, {}, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ConstructionCommand* row = findConstructionCommand(c.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->kind, c.kind);
        EXPECT_EQ(row->mode, c.mode);
        EXPECT_EQ(row->constructionType, c.type);
        EXPECT_EQ(row->prompt, c.prompt);
        EXPECT_EQ(row->needsSelection, c.selection);
    }
}

// A row's work runs on the selection when its command runs: the enclosing polygon of five
// selected points (the fifth inside) is an object of its own after them.
TEST(ConstructionCommandTable, AnImmediateRowWorksOnTheSelection) {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scoped(ui);
    HeadlessEditor run;
    for (const auto& [x, y] :
         {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}, {5.0, 5.0}})
        run.model().setSelected(addCodedPoint(run.model(), '0', "101", 0, y, x), true);
    ui.answerReal(100).answerReal(90).answerAccept(true);
    const int before = run.model().pointCount;
    ASSERT_TRUE(run.command("Omfangs&polygon"));
    EXPECT_GT(run.model().pointCount, before);
}

} // namespace construction_command_table_test
} // namespace zov::kuz::window
