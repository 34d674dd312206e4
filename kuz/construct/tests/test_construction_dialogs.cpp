// The computations behind the construction dialogs. Invariants: a typed field reads the
// same in every dialog (comma decimal, dashes, letters, empty); a position shows in the
// dialogs exactly as in its catalogue line in every axis order; the new-point and
// construction-point constructions give the closed-form points, and singular ones give
// nothing instead of a point at infinity.

#include "base/core/plane_geometry.h"
#include "base/core/project_settings.h"
#include "kuz/construct/construction_points.h"
#include "kuz/construct/field_values.h"
#include "kuz/construct/new_point.h"
#include "kuz/construct/tests/construct_fixture.h"

#include <cmath>

namespace zov::kuz::construct::testing {
namespace construction_dialogs_test {

TEST(FieldValues, ReadsEveryFieldByOneRule) {
    struct Case {
        const char* text;
        FieldKind kind;
        double value;
    } cases[] = {
        {"12.5", FieldKind::Number, 12.5},
        {"12,5", FieldKind::Number, 12.5},
        {" -3.25 ", FieldKind::Number, -3.25},
        {"+7", FieldKind::Number, 7},
        {"12.5a", FieldKind::Invalid, 0},
        {"abc", FieldKind::Invalid, 0},
        {"", FieldKind::Invalid, 0},
        {"   ", FieldKind::Invalid, 0},
        {"1e400", FieldKind::Invalid, 0},
        {"---.---", FieldKind::Placeholder, undefinedReal},
        {"-", FieldKind::Placeholder, undefinedReal},
        {"1 2", FieldKind::Placeholder, undefinedReal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FieldValue v = readField(c.text);
        EXPECT_EQ(v.kind, c.kind);
        if (c.kind != FieldKind::Invalid) {
            EXPECT_DOUBLE_EQ(v.value, c.value);
        }
    }
    EXPECT_FALSE(fieldNumber("---").has_value());
}

TEST(FieldValues, DialogsShowAPointAsItsCatalogueLine) {
    // Model (xp, yp) = (-100, 200): the catalogue lists NE as (N, E) = (200, 100).
    struct Case {
        const char* order;
        double first, second;
    } cases[] = {{"NW", 200, -100}, {"NE", 200, 100}, {"EN", 100, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const auto shown = listedCoordinates(c.order, -100, 200);
        EXPECT_DOUBLE_EQ(shown[0], c.first);
        EXPECT_DOUBLE_EQ(shown[1], c.second);
        const auto back = planeFromListed(c.order, shown[0], shown[1]);
        EXPECT_DOUBLE_EQ(back[0], -100);
        EXPECT_DOUBLE_EQ(back[1], 200);
    }
}

TEST(NewPoint, CircleIntersectionTakesTheCandidateNearThePick) {
    NewPointBase b{{0, 0}, {10, 0}};
    const auto p = constructNewPoint(NewPointKind::CircleIntersection, b, 10, 10, {5, 8});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 5, 1e-9);
    EXPECT_NEAR(p->y, 8.660254, 1e-6);
    const auto q = constructNewPoint(NewPointKind::CircleIntersection, b, 10, 10, {5, -8});
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->y, -8.660254, 1e-6);
    // Back from the pick: the distances to the base points.
    const auto v = newPointValuesFrom(NewPointKind::CircleIntersection, b, *p);
    ASSERT_TRUE(v);
    EXPECT_NEAR((*v)[0], 10, 1e-9);
    EXPECT_NEAR((*v)[1], 10, 1e-9);
}

TEST(NewPoint, NoIntersectionAndSingularInputGiveNothing) {
    NewPointBase b{{0, 0}, {10, 0}};
    const PlanePoint pick{5, 1};
    EXPECT_FALSE(constructNewPoint(NewPointKind::CircleIntersection, b, 4, 6, pick));  // touching
    EXPECT_FALSE(constructNewPoint(NewPointKind::CircleIntersection, b, 1, 20, pick)); // inside
    EXPECT_FALSE(constructNewPoint(NewPointKind::CircleIntersection, b, 2, 2, pick));  // apart
    EXPECT_FALSE(constructNewPoint(NewPointKind::CircleIntersection, b, undefinedReal, 8, pick));
    NewPointBase same{{3, 3}, {3, 3}};
    for (auto kind :
         {NewPointKind::CircleIntersection, NewPointKind::Orthogonal, NewPointKind::Polar})
        EXPECT_FALSE(constructNewPoint(kind, same, 5, 5, pick));
}

TEST(NewPoint, OrthogonalAndPolarPoints) {
    base::settings().angleUnitName = "400 GON";
    NewPointBase b{{0, 0}, {10, 0}};
    struct Case {
        NewPointKind kind;
        const char* order;
        double s1, s2, x, y;
    } cases[] = {
        {NewPointKind::Orthogonal, "NW", 4, 0, 4, 0},   // the foot
        {NewPointKind::Orthogonal, "NW", -2, 0, -2, 0}, // behind base point 1
        {NewPointKind::Orthogonal, "NW", 4, 3, 4, 3},   // left
        {NewPointKind::Orthogonal, "NW", 4, -3, 4, -3}, // right
        {NewPointKind::Polar, "NW", 5, 0, 5, 0},        // on the ray P1-P2
        {NewPointKind::Polar, "NE", 5, 0, 5, 0},
        {NewPointKind::Polar, "EN", 5, 0, 0, -5}, // a quarter turn clockwise
        {NewPointKind::Polar, "NW", 5, 100, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + c.order + std::to_string(c.s2));
        b.axisOrder = c.order;
        const auto p = constructNewPoint(c.kind, b, c.s1, c.s2, {});
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, c.x, 1e-9);
        EXPECT_NEAR(p->y, c.y, 1e-9);
        const auto v = newPointValuesFrom(c.kind, b, *p);
        ASSERT_TRUE(v);
        EXPECT_NEAR((*v)[0], c.s1, 1e-9);
        EXPECT_NEAR((*v)[1], c.s2, 1e-9);
    }
}

struct NewPointStore : ConstructFixture {};

TEST_F(NewPointStore, StoresThePointAndListsTheConstruction) {
    add(0, 0, '0');
    NewPointFields f;
    f.p1Number = "1";
    f.p2Number = "2";
    f.p1Fields = {"0.000", "0.000", "---"};
    f.p2Fields = {"0.000", "10.000", "---"};
    f.value1 = "10.000";
    f.value2 = "10.000";
    f.number = "7";
    f.code = "1010";
    f.x = 5;
    f.y = 8.66;
    punkttype* p = storeNewPoint(work, NewPointKind::CircleIntersection, f);
    ASSERT_TRUE(p);
    EXPECT_EQ(pointTotal(), 2u);
    EXPECT_EQ(p->pktnr.view(), "7");
    EXPECT_DOUBLE_EQ(p->yp, 8.66);
    EXPECT_NE(std::find(work.lines.begin(), work.lines.end(), "Afstand 1 = 10.000"),
              work.lines.end());
    EXPECT_EQ(work.lines.front(), "Funktion: " + newPointName(NewPointKind::CircleIntersection));
}

FourPoints four(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
    return {PlanePoint3{a.x, a.y}, PlanePoint3{b.x, b.y}, PlanePoint3{c.x, c.y},
            PlanePoint3{d.x, d.y}};
}

TEST(ConstructionPoints, ShiftedIntersection) {
    // Line 1 along +xp through the origin, line 2 along +yp through x = 5.
    const auto p = four({0, 0}, {10, 0}, {5, -5}, {5, 5});
    const auto plain = shiftedLineIntersection(p, 0, 0);
    ASSERT_TRUE(plain);
    EXPECT_NEAR(plain->x.x, 5, 1e-9);
    EXPECT_NEAR(plain->x.y, 0, 1e-9);
    // +1 moves a +xp line towards +yp; -1 towards -yp.
    const auto up = shiftedLineIntersection(p, 1, 0);
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->x.y, 1, 1e-9);
    const auto down = shiftedLineIntersection(p, -1, 0);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->x.y, -1, 1e-9);
    // Outside both segments.
    const auto far = shiftedLineIntersection(four({0, 0}, {1, 0}, {50, 7}, {50, 8}), 0, 0);
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->x.x, 50, 1e-9);
}

TEST(ConstructionPoints, SingularConstructionsGiveNothing) {
    const auto parallel = four({0, 0}, {10, 0}, {0, 5}, {10, 5});
    EXPECT_FALSE(shiftedLineIntersection(parallel, 0, 0));
    EXPECT_FALSE(shiftedLineIntersection(parallel, undefinedReal, 0));
    // 812: two stations sighting the same way with equal angles: parallel rays.
    EXPECT_FALSE(forwardIntersection(parallel, 0, 0, "NW"));
    EXPECT_FALSE(forwardIntersection(parallel, 50, 50, "NE"));
    EXPECT_FALSE(forwardIntersection(four({0, 0}, {0, 0}, {0, 5}, {10, 5}), 10, 10, "NW"));
    EXPECT_FALSE(cornerArc(parallel, 2));
    EXPECT_FALSE(cornerChord(parallel, 2));
    EXPECT_FALSE(cornerArc(four({0, 0}, {10, 0}, {10, 0}, {10, 10}), 0)); // radius 0
    EXPECT_FALSE(anglesBetweenLines(four({0, 0}, {0, 0}, {0, 5}, {10, 5})));
}

TEST(ConstructionPoints, ForwardIntersection) {
    base::settings().angleUnitName = "400 GON";
    // Stations (0,0) and (10,0) sighting each other; 50 gon to the left from 1 and 50
    // gon to the right (350) from 2 meet at (5, 5).
    const auto p = four({0, 0}, {10, 0}, {10, 0}, {0, 0});
    const auto x = forwardIntersection(p, 50, 350, "NW");
    ASSERT_TRUE(x);
    EXPECT_NEAR(x->x, 5, 1e-9);
    EXPECT_NEAR(x->y, 5, 1e-9);
}

TEST(ConstructionPoints, AnglesBetweenLines) {
    base::settings().angleUnitName = "400 GON";
    struct Case {
        FourPoints p;
        double horizontal;
    } cases[] = {
        {four({0, 0}, {10, 0}, {10, 0}, {10, 10}), 100}, // right-angled corner
        {four({0, 0}, {10, 0}, {10, 0}, {20, 0}), 200},  // running on
        {four({0, 0}, {10, 0}, {10, 0}, {0, 0}), 0},     // opposite
    };
    for (const Case& c : cases) {
        const auto a = anglesBetweenLines(c.p);
        ASSERT_TRUE(a);
        EXPECT_NEAR(a->horizontal, c.horizontal, 1e-9);
        EXPECT_FALSE(a->vertical); // no heights: the Z-angle stays empty
    }
    auto level = four({0, 0}, {10, 0}, {10, 0}, {10, 10});
    for (auto& q : level)
        q.z = 5;
    const auto a = anglesBetweenLines(level);
    ASSERT_TRUE(a && a->vertical);
    EXPECT_NEAR(*a->vertical, 0, 1e-12);
}

TEST(ConstructionPoints, CornerCuts) {
    // Corner at (10, 0) between a line along +xp and one along +yp.
    const auto p = four({0, 0}, {10, 0}, {10, 0}, {10, 10});
    const auto chord = cornerChord(p, 4);
    ASSERT_TRUE(chord);
    const auto dist = [](PlanePoint a, PlanePoint b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_NEAR(dist(chord->first, chord->last), 4, 1e-9);
    EXPECT_NEAR(dist(chord->first, chord->corner), dist(chord->last, chord->corner), 1e-9);
    // The fillet's centre lies inside the corner, whichever way the lines were picked.
    struct Case {
        FourPoints p;
        PlanePoint centre;
    } arcs[] = {{p, {8, 2}},
                {four({10, 10}, {10, 0}, {0, 0}, {10, 0}), {8, 2}},
                {four({0, 0}, {10, 0}, {10, 0}, {10, -10}), {8, -2}}};
    for (const Case& c : arcs) {
        const auto arc = cornerArc(c.p, 2);
        ASSERT_TRUE(arc);
        for (PlanePoint t : {arc->first, arc->middle, arc->last})
            EXPECT_NEAR(dist(t, c.centre), 2, 1e-9);
        EXPECT_LT(dist(arc->middle, arc->corner), dist(c.centre, arc->corner));
    }
}

struct ExtendStore : ConstructFixture {};

TEST_F(ExtendStore, NearerOrFartherVertexMovesOntoTheIntersection) {
    // Line 1 from (0,0) to (4,0) meets line 2 (x = 6) beyond its end; with line 1 running
    // to (10,0) the intersection lies inside it.
    struct Case {
        double end;
        bool keepShorter;
        int movedIndex; // 0 the start, 1 the end of line 1
    } cases[] = {{4, false, 1}, {10, false, 1}, {10, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.end) + (c.keepShorter ? " keep" : ""));
        punkttype* a = add(0, 0, '1');
        punkttype* b = add(c.end, 0, '9');
        punkttype* e = add(6, -5, '1');
        punkttype* f = add(6, 5, '9');
        const auto cut =
            shiftedLineIntersection({PlanePoint3{a->xp, a->yp}, PlanePoint3{b->xp, b->yp},
                                     PlanePoint3{e->xp, e->yp}, PlanePoint3{f->xp, f->yp}},
                                    0, 0);
        ASSERT_TRUE(cut);
        EXPECT_EQ(extendToIntersection(work, *cut, {a, b, e, f}, false, c.keepShorter, false), 1);
        punkttype* moved = c.movedIndex == 0 ? a : b;
        EXPECT_DOUBLE_EQ(moved->xp, 6);
        EXPECT_DOUBLE_EQ(e->xp, 6); // line 2 untouched by 802
        EXPECT_DOUBLE_EQ(e->yp, -5);
    }
}

struct CornerStore : ConstructFixture {};

TEST_F(CornerStore, ChordAndArcBecomeObjects) {
    const auto p = four({0, 0}, {10, 0}, {10, 0}, {10, 10});
    ASSERT_EQ(storeCornerCut(work, *cornerChord(p, 4), false), 2);
    ASSERT_EQ(storeCornerCut(work, *cornerArc(p, 2), true), 3);
    const auto pts = points();
    ASSERT_EQ(pts.size(), 5u);
    const std::vector<int> digits{pts[0]->gkod, pts[1]->gkod, pts[2]->gkod, pts[3]->gkod,
                                  pts[4]->gkod};
    EXPECT_EQ(digits, (std::vector<int>{1, 9, 3, 3, 9}));
}

} // namespace construction_dialogs_test
} // namespace zov::kuz::construct::testing
