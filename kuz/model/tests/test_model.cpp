// The object model keeps its lists linked both ways, its counters in step with the
// delete stamps, and restores delete steps last-first.

#include "kuz/model/model.h"
#include "kuz/model/page_memory.h"
#include "kuz/model/tests/scripted_ui.h"
#include "kuz/model/view_extents.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zov::kuz {
namespace model_test {

using platform::ConfirmAnswer;
using namespace platform::literals;

punkttype* add(Model& m, punkttype*& after, const std::string& nr, const std::string& code,
               double x = 0, double y = 0) {
    m.newPointNr = nr;
    m.newPointCode = code;
    m.newXp = x;
    m.newYp = y;
    m.insertPoint(after);
    return after;
}

std::vector<std::string> forward(const Model& m) {
    std::vector<std::string> out;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        out.push_back(p->pktnr.str());
    return out;
}

std::vector<std::string> backward(const Model& m) {
    std::vector<std::string> out;
    for (const punkttype* p = m.pointTail; p; p = p->prev)
        out.push_back(p->pktnr.str());
    std::reverse(out.begin(), out.end()); // in list order, comparable with forward()
    return out;
}

TEST(ModelTest, InsertLinksBothWaysAtHeadMiddleAndTail) {
    Model m;
    punkttype* cursor = nullptr;
    add(m, cursor, "1", "1001");
    EXPECT_EQ(m.pointHead, m.pointTail);
    EXPECT_EQ(m.pointHead->prev, nullptr);
    EXPECT_EQ(m.pointHead->next, nullptr);
    punkttype* first = cursor;
    add(m, cursor, "3", "1001");
    punkttype* middle = first;
    add(m, middle, "2", "1001"); // between 1 and 3: 3's prev must be 2 at once
    punkttype* none = nullptr;
    add(m, none, "0", "1001"); // before the head
    EXPECT_EQ(forward(m), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(backward(m), forward(m));
    EXPECT_EQ(m.pointCount, 4);
    EXPECT_TRUE(m.dataChanged);
    EXPECT_EQ(m.pointTail->pktnr, "3");
}

TEST(ModelTest, PointsShareTheInfoBlockBeforeThem) {
    Model m;
    punkttype* cursor = nullptr;
    m.addInfoLine(8, "Første blok"_cp);
    for (const char* nr : {"1", "2", "3"})
        add(m, cursor, nr, "1001");
    m.addInfoLine(8, "Anden blok");
    add(m, cursor, "4", "1001");
    const punkttype* p = m.pointHead;
    const infotype* block1 = p->info;
    ASSERT_NE(block1, nullptr);
    EXPECT_EQ(block1->info, "8 Første blok"_cp);
    EXPECT_EQ(p->next->info, block1);
    EXPECT_EQ(p->next->next->info, block1);
    ASSERT_NE(m.pointTail->info, block1);
    EXPECT_EQ(m.pointTail->info->info, "8 Anden blok");
    EXPECT_TRUE(m.pointTail->info->seqStart);
}

// A line added to an earlier block joins that block (after its last line), whether the
// block is the list's last or another follows it; the next block keeps its own lines.
TEST(ModelTest, LinesJoinAnEarlierBlock) {
    Model m;
    punkttype* cursor = nullptr;
    m.addInfoLine(80, "a");
    add(m, cursor, "1", "1001");
    m.addInfoLine(80, "b");
    add(m, cursor, "2", "1001");
    infotype* first = m.pointHead->info;
    infotype* second = m.pointTail->info;
    m.appendToInfoBlock(second, 80, "b2");     // the last block
    m.appendToInfoBlock(first, 80, "NAVN: a"); // a block another follows
    std::vector<std::string> lines;
    for (const infotype* i = m.infoHead; i; i = i->next)
        lines.push_back((i->seqStart ? "| " : "") + i->info);
    EXPECT_EQ(lines, (std::vector<std::string>{"| 80 a", "80 NAVN: a", "| 80 b", "80 b2"}));
    EXPECT_EQ(m.infoTail->info, "80 b2");
    EXPECT_EQ(m.infoCount, 4);
    m.addInfoLine(80, "c"); // a new block after them, as before
    EXPECT_TRUE(m.infoTail->seqStart);
}

TEST(ModelTest, InfoLineRecordNumberRule) {
    Model m;
    const infotype* a = m.addInfoLine(8, "80 attribut");
    EXPECT_EQ(a->infoType, 80);
    EXPECT_EQ(a->info, "80 attribut");
    const infotype* b = m.addInfoLine(8, "bemærkning"_cp);
    EXPECT_EQ(b->infoType, 8);
    EXPECT_EQ(b->info, "8 bemærkning"_cp);
    EXPECT_FALSE(b->seqStart); // continues the open block
    const infotype* c = m.addInfoLine(2, "ST1 100");
    EXPECT_EQ(c->info, "2 ST1 100");
}

TEST(ModelTest, DeleteTwiceCountsOnceAndUndoRestoresLastStepFirst) {
    testing::ScriptedUi ui;
    Model m;
    punkttype* cursor = nullptr;
    punkttype* a = add(m, cursor, "1", "1001");
    punkttype* b = add(m, cursor, "2", "1001");
    m.setSelected(a, true);
    m.deletePoint(a, true);
    EXPECT_EQ(m.pointCount, 1);
    EXPECT_EQ(m.selectedCount, 0);
    m.deletePoint(a, true); // stamped again, not counted again
    EXPECT_EQ(m.pointCount, 1);
    EXPECT_EQ(a->slettet, 2);
    m.deletePoint(b, true);
    EXPECT_EQ(m.pointCount, 0);

    m.undoLastDelete(); // step 3: b
    EXPECT_EQ(b->slettet, 0);
    EXPECT_TRUE(b->vis);
    EXPECT_EQ(a->slettet, 2);
    m.undoLastDelete(); // step 2: a
    EXPECT_EQ(a->slettet, 0);
    EXPECT_EQ(m.pointCount, 2);
    m.undoLastDelete(); // step 1 holds nothing any more
    EXPECT_EQ(m.pointCount, 2);
    EXPECT_EQ(m.deleteGeneration, 0);
    m.undoLastDelete();
    EXPECT_EQ(m.deleteGeneration, 0);
}

TEST(ModelTest, DeletingALineEndMovesItsDigitOnlyToTheSameKey) {
    struct Case {
        const char* previousCode;
        ConfirmAnswer answer;
        const char* expected;
    };
    for (const Case& c :
         {Case{"1011", ConfirmAnswer::Yes, "1019"}, Case{"2021", ConfirmAnswer::Yes, "2021"},
          Case{"1011", ConfirmAnswer::No, "1011"}}) {
        testing::ScriptedUi ui;
        ui.port.answerConfirm(c.answer);
        Model m; // code system 1, key length 3
        punkttype* cursor = nullptr;
        punkttype* before = add(m, cursor, "1", c.previousCode);
        punkttype* end = add(m, cursor, "2", "1019");
        m.deletePoint(end, false);
        EXPECT_EQ(before->pkode.str(), c.expected) << c.previousCode;
        EXPECT_EQ(ui.port.texts(platform::UiCallKind::Confirm),
                  std::vector<std::string>{"Skal Geomtrikode flyttes til f\xf8r-punkt"});
        EXPECT_TRUE(ui.port.errors().empty());
    }
}

TEST(ModelTest, AreaVertexCount) {
    Model m;
    punkttype* cursor = nullptr;
    punkttype* first = add(m, cursor, "1", "1001", 0, 0);
    add(m, cursor, "2", "1001", 10, 0);
    add(m, cursor, "3", "1001", 10, 10);
    add(m, cursor, "4", "1001", 0, 10);
    punkttype* closing = add(m, cursor, "5", "1008", 0, 0);
    EXPECT_EQ(m.areaVertexCount(first), 4);
    closing->xp = 0.02;
    EXPECT_EQ(m.areaVertexCount(first), 5);
    closing->pkode = "1009";
    closing->gkod = 9;
    EXPECT_EQ(m.areaVertexCount(first), 0);
}

TEST(ModelTest, DrawListDigitsAndObjectCopy) {
    Model m;
    m.addDrawVertex("12345678901234", 0, 0, undefinedReal);
    m.addDrawVertex("2", 1, 0, undefinedReal);
    m.addDrawVertex("3", 2, 0, undefinedReal);
    EXPECT_EQ(m.drawHead->gkod, 1);
    EXPECT_EQ(m.drawHead->next->gkod, 1);
    EXPECT_EQ(m.drawTail->gkod, 9);
    EXPECT_EQ(m.drawTail->prev->pktnr, "2");
    EXPECT_EQ(m.drawHead->pktnr, "1234567890");
    EXPECT_EQ(m.drawCount, 3);

    punkttype* cursor = nullptr;
    add(m, cursor, "P", "1000", 5, 5); // object 1: a single point
    punkttype* a = add(m, cursor, "A", "1001", 0, 0);
    add(m, cursor, "B", "1001", 1, 0);
    add(m, cursor, "C", "1008", 1, 1);
    m.pickedObjectNo = 2;
    bool closed = false;
    const punkttype* hit = m.copyObjectToDrawList(a, closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(m.drawCount, 4);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->pktnr, "A");
    EXPECT_EQ(m.drawTail->pktnr, "A");
    EXPECT_EQ(m.drawTail->gkod, 8);
    m.clearDrawVertices();
    EXPECT_EQ(m.drawHead, nullptr);
}

TEST(ModelTest, OrthoBaseLookupTakesTheFirstNode) {
    Model m;
    m.addOrthoBase("C", "A", "B");
    m.addOrthoBase("C", "X", "Y");
    ASSERT_NE(m.findOrthoBase("C"), nullptr);
    EXPECT_EQ(m.findOrthoBase("C")->base1Nr, "A");
    EXPECT_EQ(m.findOrthoBase("D"), nullptr);
    EXPECT_EQ(m.orthoBaseCount, 2);
}

TEST(ModelTest, ZoomToExtentsSkipsDeletedAndOrthoPoints) {
    Model m;
    m.settings.axisOrder = "NE";
    zoomToExtents(m, false); // empty: the default extents, squared
    EXPECT_NEAR(m.view.current().xmin, -110 - 1.1, 1e-9);
    EXPECT_NEAR(m.view.current().xmax, 0 + 1.1, 1e-9);

    punkttype* cursor = nullptr;
    add(m, cursor, "1", "1000", 0, 0);
    add(m, cursor, "2", "1000", 100, 50);
    punkttype* far = add(m, cursor, "3", "1000", 1e6, 1e6);
    punkttype* ortho = add(m, cursor, "4", "5000", -1e6, -1e6);
    ortho->orto = true;
    m.deletePoint(far, true);
    zoomToExtents(m, false);
    EXPECT_NEAR(m.view.current().xmin, -1, 1e-9);
    EXPECT_NEAR(m.view.current().xmax, 101, 1e-9);
    EXPECT_NEAR(m.view.prevView.xmin, -110 - 1.1, 1e-9);

    DataExtents all = getDataExtents(m);
    EXPECT_EQ(all.xmax, 1e6);
    DataExtents selected;
    EXPECT_FALSE(getSelectedExtents(m, selected));
    double low = 0, high = 0;
    EXPECT_FALSE(getZRangeInBox(m, {0, 0, 100, 100, 0}, low, high));
    m.pointHead->zp = 7;
    EXPECT_TRUE(getZRangeInBox(m, {0, 0, 100, 100, 0}, low, high));
    EXPECT_EQ(low, 7);
}

// Storage made ready for a load moves no record, and populating memory, also while a
// helper does it, changes nothing stored in it.
TEST(ModelTest, PreparedStorageKeepsPointsWhereTheyAre) {
    Model m;
    punkttype* at = nullptr;
    std::vector<punkttype*> held;
    for (int i = 0; i < 20000; ++i)
        held.push_back(add(m, at, std::to_string(i), "1011", i, -i));
    m.deletePoint(held[7], true);
    m.preparePointStorage(100000, false);
    for (int i = 0; i < 30000; ++i)
        add(m, at, "n" + std::to_string(i), "1011");
    m.releaseSpareRecords();
    for (int i = 0; i < 20000; i += 997) {
        EXPECT_EQ(held[i]->pktnr.str(), std::to_string(i));
        EXPECT_EQ(held[i]->xp, i);
    }
    EXPECT_EQ(held[7]->slettet, 1);
    m.undoLastDelete();
    EXPECT_EQ(held[7]->slettet, 0);
    EXPECT_EQ(m.pointCount, 50000);
    EXPECT_EQ(forward(m), backward(m));
}

TEST(ModelTest, PopulatingPagesKeepsTheirContents) {
    constexpr std::size_t bytes = 3 * largePageBytes + 4096;
    auto* block = static_cast<unsigned char*>(allocateLargePages(bytes));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % largePageBytes, 0u);
    for (std::size_t i = 0; i < largePageBytes; i += 512)
        block[i] = static_cast<unsigned char>(i / 512);
    populatePages(block, largePageSpan(bytes));
    {
        PagePrefaulter helper;
        helper.start({{block, largePageSpan(bytes)}});
        block[bytes - 1] = 7;
    }
    for (std::size_t i = 0; i < largePageBytes; i += 512)
        ASSERT_EQ(block[i], static_cast<unsigned char>(i / 512));
    EXPECT_EQ(block[bytes - 1], 7);
    releaseLargePages(block, bytes);
}

// Helper threads are counted from the cores the process may use: pinned to one core, it
// has one, whatever the machine has.
TEST(ModelTest, UsableCoresFollowTheAffinity) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(usableCores(), static_cast<unsigned>(CPU_COUNT(&before)));
    int first = 0;
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(usableCores(), 1u);
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

TEST(ModelTest, PointRecordStaysSmall) {
    EXPECT_LE(sizeof(punkttype), 160u);
}

} // namespace model_test
} // namespace zov::kuz
