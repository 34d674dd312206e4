// Texts and symbols turned into line objects: digits of the outline, the new points and
// the targets of "Spl&it".

#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/tests/model_points.h"
#include "kuz/model/tests/scripted_ui.h"
#include "kuz/model/text_to_vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zov::kuz {
namespace text_to_vector_test {

using Step = OutlinePoint::Step;

punkttype* addPoint(Model& m, std::string_view nr, char digit, double x, double y) {
    return kuz::testing::appendPoint(m, nr, makePointCode(m.codes(), "100", digit, '0'), x, y, 1,
                                     "T");
}

txt_type* addText(Model& m, std::string_view text, double x, double y) {
    m.textTemplate.txt = text;
    m.textTemplate.xp = x;
    m.textTemplate.yp = y;
    return m.addText();
}

std::vector<OutlinePoint> outline(std::initializer_list<std::pair<Step, bool>> steps) {
    std::vector<OutlinePoint> out;
    double c = 0;
    for (const auto& [step, closes] : steps) {
        out.push_back({c, c, step, closes});
        c += 10;
    }
    return out;
}

TEST(TextToVectorTest, DigitsOfTheOutline) {
    struct Case {
        std::vector<OutlinePoint> path;
        std::string digits;
    };
    const Case cases[] = {
        // Two closed figures (a letter with a hole): 6 closes the first, 8 ends the path.
        {outline({{Step::MoveTo, false},
                  {Step::LineTo, false},
                  {Step::LineTo, true},
                  {Step::MoveTo, false},
                  {Step::LineTo, false},
                  {Step::CurveTo, false},
                  {Step::CurveTo, true}}),
         "1161228"},
        // An open figure before a new one ends with 9; the last point is 8 even when open.
        {outline({{Step::MoveTo, false},
                  {Step::LineTo, false},
                  {Step::MoveTo, false},
                  {Step::LineTo, false}}),
         "1918"},
        {outline({{Step::MoveTo, false}}), "8"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const std::vector<char> d = outlineDigits(c.path);
        EXPECT_EQ(std::string(d.begin(), d.end()), c.digits);
    }
}

class TextToVectorModel : public ::testing::Test {
protected:
    void SetUp() override {
        // 100 by 100 map units over 1000 pixels: pixel (c, r) is (100 - c / 10, 100 - r / 10).
        m.view.current() = {0, 0, 100, 100, 0};
        m.view.scaleBasisX = 1000;
        m.view.scaleBasisY = 1000;
        m.view.initTrans();
        m.activeCode = "100";
        m.settings.task = "OPG";
    }
    Model m;
};

TEST_F(TextToVectorModel, OutlinePointsBecomeNumberedVerticesAfterTheLastPoint) {
    addPoint(m, "99", '0', 5, 5);
    const std::vector<OutlinePoint> path{{250, 750, Step::MoveTo, false},
                                         {300, 750, Step::LineTo, false},
                                         {300, 700, Step::LineTo, true},
                                         {500, 500, Step::MoveTo, false},
                                         {510, 500, Step::LineTo, true}};
    m.dataChanged = false;
    ASSERT_EQ(addOutlinePoints(m, path, 12.5), 5);
    EXPECT_TRUE(m.dataChanged);
    EXPECT_EQ(m.pointCount, 6);
    const std::string origin =
        defaultOrigin(m, m.settings.originMode, m.settings.specialOriginText);
    struct Expected {
        const char* number;
        int gkod;
        double x, y;
    };
    const Expected expected[] = {
        {"100", 1, 75, 25}, {"101", 1, 70, 25}, {"102", 6, 70, 30},
        {"103", 1, 50, 50}, {"104", 8, 49, 50},
    };
    const punkttype* p = m.pointHead->next;
    for (const Expected& e : expected) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pktnr.view(), e.number);
        EXPECT_EQ(p->gkod, e.gkod) << e.number;
        EXPECT_EQ(p->pkode.view(),
                  makePointCode(m.codes(), "100", static_cast<char>('0' + e.gkod), '0'));
        EXPECT_EQ(p->oprind.view(), origin);
        EXPECT_NEAR(p->xp, e.x, 1e-9) << e.number;
        EXPECT_NEAR(p->yp, e.y, 1e-9) << e.number;
        EXPECT_EQ(p->zp, 12.5);
        EXPECT_FALSE(p->selected);
        p = p->next;
    }
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(m.pointTail->pktnr.view(), "104");

    // Nothing to turn into lines changes nothing; an empty catalogue starts at "1".
    m.dataChanged = false;
    EXPECT_EQ(addOutlinePoints(m, {}, 0), 0);
    EXPECT_FALSE(m.dataChanged);
    Model empty;
    empty.activeCode = "100";
    ASSERT_EQ(
        addOutlinePoints(empty, {{0, 0, Step::MoveTo, false}, {1, 1, Step::LineTo, false}}, 0), 2);
    EXPECT_EQ(empty.pointHead->pktnr.view(), "1");
    EXPECT_EQ(empty.pointTail->pktnr.view(), "2");
}

TEST_F(TextToVectorModel, SplitTakesSelectedTextsThenSelectedSinglePoints) {
    txt_type* a = addText(m, "A", 10, 10);
    txt_type* b = addText(m, "B", 20, 20);
    txt_type* c = addText(m, "C", 30, 30);
    punkttype* single = addPoint(m, "1", '0', 40, 40);
    punkttype* vertex = addPoint(m, "2", '1', 41, 41);
    addPoint(m, "3", '9', 42, 42);
    punkttype* gone = addPoint(m, "4", '0', 43, 43);
    for (txt_type* t : {c, a, b})
        m.setSelected(t, true);
    for (punkttype* p : {single, vertex, gone})
        m.setSelected(p, true);
    m.deleteText(b);
    m.deletePoint(gone, true);

    std::vector<std::string> seen;
    const int made = explodeTextsAndSymbols(
        m,
        [&](const VectorTarget& t) {
            seen.push_back(t.text ? "text " + t.text->txt
                                  : "point " + std::string(t.point->pktnr.view()));
            // Each target's outline: a triangle, selected like nothing else.
            return std::vector<OutlinePoint>{{100, 100, Step::MoveTo, false},
                                             {200, 100, Step::LineTo, false},
                                             {150, 50, Step::LineTo, true}};
        },
        0);
    EXPECT_EQ(seen, (std::vector<std::string>{"text A", "text C", "point 1"}));
    EXPECT_EQ(made, 9);
    EXPECT_EQ(m.pointCount, 3 + 9);
    // The originals stay as they were.
    EXPECT_TRUE(single->selected);
    EXPECT_EQ(single->slettet, 0);
    EXPECT_EQ(m.textCount, 2);
}

} // namespace text_to_vector_test
} // namespace zov::kuz

namespace zov::kuz {
namespace text_to_vector_test {

// A small catalogue: a text is exploded, saved and read back as line objects.
TEST(TextToVectorCatalogueTest, ExplodedTextIsSavedAsOneAreaObject) {
    testing::ScriptedUi ui;
    const std::string catalogue =
        " 8 1==> ZOV Grafisk Editor            , Katalog oprettet: 2026.12.01, 9:05\r\n"
        "10 TXT         6170010.000   512010.000   0   250  1 Skel\r\n"
        " 6 101          1010        6170100.000    512100.000        12.500 OPG        - -\r\n";
    Model m;
    LoadOptions o;
    o.showWait = false;
    ASSERT_TRUE(loadCatalogueText(m, catalogue, "lille.pkt", o));
    ASSERT_NE(m.textHead, nullptr);
    m.setSelected(m.textHead, true);
    m.view.current() = {512000, 6170000, 512100, 6170100, 0};
    m.view.scaleBasisX = 1000;
    m.view.scaleBasisY = 1000;
    m.view.initTrans();
    m.activeCode = "100";
    // An "O": an outer and an inner ring.
    const std::vector<OutlinePoint> ring{
        {100, 100, Step::MoveTo, false}, {200, 100, Step::LineTo, false},
        {200, 200, Step::LineTo, false}, {100, 200, Step::LineTo, true},
        {130, 130, Step::MoveTo, false}, {170, 130, Step::LineTo, false},
        {170, 170, Step::LineTo, false}, {130, 170, Step::LineTo, true}};
    ASSERT_EQ(explodeTextsAndSymbols(
                  m, [&](const VectorTarget&) { return ring; }, 7.25),
              8);

    Model back;
    ASSERT_TRUE(loadCatalogueText(back, formatCatalogue(m, false), "lille.pkt", o));
    ASSERT_EQ(back.pointCount, 9);
    std::string digits, numbers;
    const punkttype* p = back.pointHead->next;
    for (; p; p = p->next) {
        digits += static_cast<char>('0' + p->gkod);
        numbers += std::string(p->pktnr.view()) + " ";
        EXPECT_NEAR(p->zp, 7.25, 1e-9);
    }
    EXPECT_EQ(digits, "11161118");
    EXPECT_EQ(numbers, "102 103 104 105 106 107 108 109 ");
    const punkttype* first = back.pointHead->next;
    const WorldPoint w = m.view.screenToWorld(100, 100);
    EXPECT_NEAR(first->xp, w.x, 1e-3);
    EXPECT_NEAR(first->yp, w.y, 1e-3);
    EXPECT_EQ(back.textCount, 1);
}

// An orthogonal point's symbol is turned where it is drawn: on its base line, not at
// its station and offset.
TEST(TextToVectorCatalogueTest, AnOrthogonalPointIsTakenWhereItIsDrawn) {
    Model m;
    LoadOptions o;
    o.showWait = false;
    ASSERT_TRUE(loadCatalogueText(m,
                                  " 6 A            2001            100.000       200.000\r\n"
                                  " 6 B            2001            100.000       300.000\r\n"
                                  "51 A           \r\n"
                                  "52 B           \r\n"
                                  " 5 C            5000             20.000         3.000\r\n",
                                  "orto.pkt", o));
    const punkttype* a = m.pointHead;
    const punkttype* b = a->next;
    const punkttype* c = b->next;
    ASSERT_TRUE(c && c->orto);
    double x = 0, y = 0;
    ASSERT_TRUE(targetPosition(m, {nullptr, const_cast<punkttype*>(c)}, x, y));
    const double along = ((x - a->xp) * (b->xp - a->xp) + (y - a->yp) * (b->yp - a->yp)) / 100;
    EXPECT_NEAR(along, 20, 1e-9);
    EXPECT_NEAR(std::hypot(x - a->xp, y - a->yp), std::hypot(20.0, 3.0), 1e-9);
    // Without its base line it has no place.
    Model lone;
    ASSERT_TRUE(loadCatalogueText(lone,
                                  "51 A           \r\n52 B           \r\n"
                                  " 5 C            5000             20.000         3.000\r\n",
                                  "orto.pkt", o));
    ASSERT_TRUE(lone.pointHead);
    EXPECT_FALSE(targetPosition(lone, {nullptr, lone.pointHead}, x, y));
}

} // namespace text_to_vector_test
} // namespace zov::kuz
