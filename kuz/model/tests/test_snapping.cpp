// Snapping, picking and numbering give the Part's answer: picks return the first point
// in list order (through the index too, and after edits), declined candidates pass the
// turn to the next one, and numbers follow the catalogue's rules.

#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/snapping.h"
#include "kuz/model/tests/scripted_ui.h"

#include <gtest/gtest.h>

#include <random>

namespace zov::kuz {
namespace snapping_test {

punkttype* add(Model& m, punkttype*& after, const std::string& nr, const std::string& code,
               double x, double y) {
    m.newPointNr = nr;
    m.newPointCode = code;
    m.newXp = x;
    m.newYp = y;
    m.insertPoint(after);
    return after;
}

void setView(Model& m, double xmin, double ymin, double xmax, double ymax) {
    m.view.current() = {xmin, ymin, xmax, ymax, 0};
    m.view.scaleBasisX = 1000;
    m.view.scaleBasisY = 1000;
    m.view.initTrans();
}

TEST(NumberingTest, NextPointNumber) {
    Model empty;
    EXPECT_EQ(nextPointNumber(empty, "99"), "1");
    Model m;
    punkttype* c = nullptr;
    add(m, c, "1", "1000", 0, 0);
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& k :
         {Case{"99", "100"}, Case{" 99 ", "100"}, Case{"A12.7", "A12.8"}, Case{"K", "K.1"},
          Case{"A.B", "A.B.1"}, Case{"A.9", "A.10"}, Case{"4501.99", "4501.100"}, Case{"-5", "-4"},
          Case{"1234567890123", "1234567890124"}, Case{"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"}})
        EXPECT_EQ(nextPointNumber(m, k.in), k.out) << k.in;
}

TEST(NumberingTest, MakePointCodeByCodeSystem) {
    struct Case {
        int type;
        char g, s;
        const char* out;
    };
    for (const Case& k : {Case{1, '1', '0', "45011"}, Case{1, '9', '2', "450192"},
                          Case{3, '8', '0', "4501.8"}, Case{4, '8', '0', "4501.99"},
                          Case{4, '9', '0', "4501.98"}, Case{4, '1', '3', "4501.13"}}) {
        NoCodeTable codes(k.type, 3);
        EXPECT_EQ(makePointCode(codes, " 4501 ", k.g, k.s), k.out) << k.type << k.g;
    }
    NoCodeTable type4(4, 3);
    EXPECT_EQ(type4.splitCodeSuffix("4501.99").geometry, '8');
    EXPECT_EQ(type4.splitCodeSuffix("4501.98").geometry, '9');
}

TEST(NumberingTest, DefaultOriginIsCutToTenCharacters) {
    Model m;
    m.settings.task = "Opgave nummer tolv";
    EXPECT_EQ(defaultOrigin(m, 0, ""), "Opgave num");
    EXPECT_EQ(defaultOrigin(m, 3, "SPECIAL"), "SPECIAL");
    EXPECT_EQ(defaultOrigin(m, 2, "").size(), 10u);
}

class Dialogs : public SnapDialogs {
public:
    std::vector<std::string> offered;
    std::vector<bool> answers; // taken in order; afterwards: accept
    bool acceptPoint(const punkttype& p, PixelPoint, SnapOptions&) override {
        return answer(p.pktnr.str());
    }
    bool acceptLine(const punkttype& a, const punkttype& b, SnapOptions&) override {
        return answer(a.pktnr.str() + "-" + b.pktnr.str());
    }

private:
    bool answer(std::string what) {
        offered.push_back(std::move(what));
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

// One click asks one question: the candidate nearest to the click, whatever the list
// order; declining it offers no other point (at an overview scale a click covers many).
TEST(SnapTest, AClickOffersOnlyTheNearestCandidate) {
    Model m;
    setView(m, 0, 0, 100, 100);
    punkttype* c = nullptr;
    add(m, c, "1", "1000", 50, 50);
    add(m, c, "2", "1000", 50.1, 50.1);
    add(m, c, "3", "1000", 10, 10);
    const struct {
        double x, y;
        bool answer;
        const char* offered;
        bool snapped;
    } cases[] = {{50.09, 50.09, true, "2", true},
                 {50.01, 50.0, true, "1", true},
                 {50.09, 50.09, false, "2", false}};
    for (const auto& k : cases) {
        SnapState state;
        Dialogs dialogs;
        dialogs.answers = {k.answer};
        double x = k.x, y = k.y, z = undefinedReal;
        const SnapResult r =
            snapToPointOrLine(m, state, dialogs, m.view.worldToScreen(k.x, k.y), x, y, z);
        EXPECT_EQ(r.snapped, k.snapped) << k.x;
        EXPECT_EQ(dialogs.offered, std::vector<std::string>{k.offered}) << k.x;
        if (k.snapped) {
            ASSERT_NE(r.point, nullptr);
            EXPECT_EQ(r.point->pktnr, k.offered);
            EXPECT_DOUBLE_EQ(x, r.point->xp);
        } else {
            EXPECT_DOUBLE_EQ(x, k.x) << "a declined point leaves the click where it was";
        }
    }
}

TEST(SnapTest, ClickOnAVertexWithLineSnapOnlyGivesTheVertex) {
    Model m;
    setView(m, 0, 0, 100, 100);
    punkttype* c = nullptr;
    add(m, c, "1", "1001", 10, 10);
    add(m, c, "2", "1009", 90, 10);
    SnapState state;
    state.pointSnapOn = false;
    state.lineSnapOn = true;
    Dialogs dialogs;
    double x = 90, y = 10, z = undefinedReal;
    EXPECT_TRUE(
        snapToPointOrLine(m, state, dialogs, m.view.worldToScreen(90, 10), x, y, z).snapped);
    EXPECT_EQ(dialogs.offered, std::vector<std::string>{"1-2"});
    EXPECT_DOUBLE_EQ(x, 90);
    EXPECT_DOUBLE_EQ(y, 10);

    // With "split" a vertex is inserted behind the segment's first point.
    state.options = {};
    dialogs.offered.clear();
    x = 50;
    y = 10.05;
    struct Split : Dialogs {
        bool acceptLine(const punkttype& a, const punkttype& b, SnapOptions& o) override {
            o.snapSplitLine = true;
            return Dialogs::acceptLine(a, b, o);
        }
    } split;
    EXPECT_TRUE(snapToPointOrLine(m, state, split, m.view.worldToScreen(50, 10), x, y, z).snapped);
    ASSERT_EQ(m.pointCount, 3);
    EXPECT_EQ(m.pointHead->next->pktnr, "2"); // nextPointNumber of "1"
    EXPECT_DOUBLE_EQ(m.pointHead->next->xp, 50);
    EXPECT_EQ(m.pointTail->prev, m.pointHead->next);
}

TEST(SnapTest, SegmentPickCutsAGapForTheLengthText) {
    Model m;
    setView(m, 0, 0, 100, 100);
    punkttype* c = nullptr;
    add(m, c, "1", "1001", 0, 10);
    add(m, c, "5", "1009", 40, 10);
    SnapState state;
    struct Split : Dialogs {
        bool acceptLine(const punkttype& a, const punkttype& b, SnapOptions& o) override {
            o.snapSplitLine = true;
            return Dialogs::acceptLine(a, b, o);
        }
    } dialogs;
    const SegmentPick r = pickLineSegment(m, state, dialogs, m.view.worldToScreen(10, 10), 10,
                                          10.02, undefinedReal, '1', 100);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.from->pktnr, "1");
    EXPECT_EQ(r.to->pktnr, "5");
    // "40.000m" is 7 characters: a gap of 8 x 100 x 0.01 = 8 around the middle.
    std::vector<std::string> chain;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        chain.push_back(p->pktnr.str() + " " + p->pkode.str() + " " +
                        std::to_string(static_cast<int>(p->xp)));
    EXPECT_EQ(chain, (std::vector<std::string>{"1 1001 0", "2 1009 16", "3 1001 24", "5 1009 40"}));
}

TEST(SnapTest, NearbyPointNeverReturnsItself) {
    Model m;
    punkttype* c = nullptr;
    punkttype* a = add(m, c, "1", "1000", 5, 5);
    SnapState state;
    EXPECT_EQ(findNearbyPoint(m, state, *a), nullptr);
    punkttype* b = add(m, c, "2", "2000", 5.005, 5);
    EXPECT_EQ(findNearbyPoint(m, state, *a), b);
    EXPECT_EQ(findNearbyPointWithCode(m, state, *a, "200"), b);
    EXPECT_EQ(findNearbyPointWithCode(m, state, *a, "100"), nullptr);
    const FoundSnap s = findSnapForPoint(m, state, *a, false, false);
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.point, b);
}

TEST(PickTest, IndexGivesTheSamePointAsTheListWalkThroughEdits) {
    Model m;
    setView(m, 0, 0, 1000, 1000);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1000);
    punkttype* c = nullptr;
    for (int i = 0; i < 20000; ++i)
        add(m, c, std::to_string(i), "1000", std::floor(u(rng)),
            std::floor(u(rng))); // duplicates on purpose
    PointIndex index;
    const auto compare = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            const PixelPoint px{static_cast<int>(u(rng)), static_cast<int>(u(rng))};
            const punkttype* start = (i % 3 == 0) ? m.pointHead->next->next : nullptr;
            EXPECT_EQ(findPointAtPixel(m, m.view, 4, px, start, &index),
                      findPointAtPixel(m, m.view, 4, px, start))
                << px.x << "," << px.y;
        }
    };
    compare(300);
    // Insert in the middle, hide, delete, undo: the index follows.
    punkttype* mid = m.pointHead->next;
    add(m, mid, "ny", "1000", 500, 500);
    m.deletePoint(m.pointTail, true);
    m.pointHead->vis = false;
    compare(300);
    m.undoLastDelete();
    m.view.current().rot = -30;
    m.view.initTrans();
    compare(300);
}

TEST(PickTest, ReverseLineStringSwapsTheEndDigits) {
    Model m;
    punkttype* c = nullptr;
    add(m, c, "P", "1000", 0, 0);
    add(m, c, "1", "1011", 0, 0);
    add(m, c, "2", "1011", 1, 0);
    add(m, c, "3", "1019", 2, 0);
    add(m, c, "Q", "1000", 9, 9);
    m.pickedObjectNo = 2;
    ASSERT_TRUE(reverseLineString(m));
    std::vector<std::string> order, codes;
    for (const punkttype* p = m.pointHead; p; p = p->next) {
        order.push_back(p->pktnr.str());
        codes.push_back(p->pkode.str());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"P", "3", "2", "1", "Q"}));
    EXPECT_EQ(codes, (std::vector<std::string>{"1000", "1011", "1011", "1019", "1000"}));
    std::vector<std::string> back;
    for (const punkttype* p = m.pointTail; p; p = p->prev)
        back.insert(back.begin(), p->pktnr.str());
    EXPECT_EQ(back, order);
}

TEST(PickTest, FindCommandsReportWhatIsMissing) {
    testing::ScriptedUi ui;
    Model m;
    setView(m, 0, 0, 10, 10);
    punkttype* c = nullptr;
    add(m, c, "7", "1000", 100, 200);
    const punkttype* cursor = m.pointHead;
    EXPECT_TRUE(findNextPointNumber(m, " 7 ", cursor));
    EXPECT_DOUBLE_EQ(m.view.current().xmin, 95);
    EXPECT_FALSE(findNextPointNumber(m, "7", cursor));
    EXPECT_FALSE(centreOnSelected(m, 1));
    EXPECT_EQ(
        ui.port.texts(platform::UiCallKind::ShowError),
        (std::vector<std::string>{"Punktnr. ikke fundet i data !", "Der er ikke valgt punkter !"}));
}

} // namespace snapping_test
} // namespace zov::kuz
