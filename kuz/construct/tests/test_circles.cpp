// Circles and arcs: every constructed point is checked against the closed-form geometry
// (on its circle, tangents perpendicular to both radii, mirror images for +-R), and the
// refusals create nothing.

#include "base/core/plane_geometry.h"
#include "kuz/construct/circles.h"
#include "kuz/construct/tests/construct_fixture.h"
#include "platform/cp1252.h"

#include <numbers>

namespace zov::kuz::construct {
namespace circles_test {

using namespace platform::literals;
using std::numbers::pi;
using testing::ConstructFixture;

struct ConstructCirclesTest : ConstructFixture {
    punkttype* circle(double cx, double cy, double r) {
        return object({{cx + r, cy, '3'}, {cx, cy + r, '3'}, {cx - r, cy, '8'}});
    }
    std::vector<punkttype*> made(std::size_t from) {
        auto all = points();
        return {all.begin() + static_cast<long>(from), all.end()};
    }
};

TEST_F(ConstructCirclesTest, CentreOfThreePointsAndCollinearRefusal) {
    work.circlePoints = {PlanePoint{0, 0}, PlanePoint{2, 0}, PlanePoint{0, 2}};
    work.pickedNumbers = {"a", "b", "c"};
    ASSERT_TRUE(circleCentreFrom3Points(work));
    ASSERT_EQ(pointTotal(), 1u);
    EXPECT_NEAR(points()[0]->xp, 1, 1e-12);
    EXPECT_NEAR(points()[0]->yp, 1, 1e-12);
    EXPECT_EQ(points()[0]->gkod, 0);
    EXPECT_NE(std::find(work.lines.begin(), work.lines.end(), "Radius: 1.414"), work.lines.end());

    work.circlePoints = {PlanePoint{0, 0}, PlanePoint{1, 1}, PlanePoint{2, 2}};
    EXPECT_FALSE(circleCentreFrom3Points(work));
    EXPECT_EQ(pointTotal(), 1u);
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(ConstructCirclesTest, CircleFromCentreAndPoint) {
    work.pickedPoint1 = {100, 200, undefinedReal};
    work.pickedPoint2 = {103, 204};
    work.activeHeight = 12.5;
    ui.answerAccept(true);
    ASSERT_TRUE(circleFromCentreAndPoint(work));
    const auto v = points();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(ui.texts(platform::UiCallKind::Accept)[0],
              " Radius = 5.000 m\n Opret ny cirkel J/N ?");
    const int digits[3] = {3, 3, 8};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(std::hypot(v[static_cast<std::size_t>(i)]->xp - 100,
                               v[static_cast<std::size_t>(i)]->yp - 200),
                    5, 1e-12);
        EXPECT_EQ(v[static_cast<std::size_t>(i)]->gkod, digits[i]);
        EXPECT_EQ(v[static_cast<std::size_t>(i)]->pktnr, std::string_view(std::to_string(i + 1)));
        EXPECT_EQ(v[static_cast<std::size_t>(i)]->zp, 12.5);
    }
    // A point on the centre is no circle.
    work.pickedPoint2 = {100, 200};
    EXPECT_FALSE(circleFromCentreAndPoint(work));
    EXPECT_EQ(pointTotal(), 3u);
}

TEST_F(ConstructCirclesTest, ArcHalfCircleMirrorsAndRadiusTooSmall) {
    work.pickedPoint1 = {0, 0, undefinedReal};
    work.pickedPoint2 = {4, 0};
    ASSERT_TRUE(arcFromTwoPointsWithRadius(work, 2));
    auto v = points();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[1]->xp, 2, 1e-9); // on the perpendicular bisector
    EXPECT_NEAR(std::fabs(v[1]->yp), 2, 1e-9);
    EXPECT_EQ(v[0]->gkod, 3);
    EXPECT_EQ(v[1]->gkod, 3);
    EXPECT_EQ(v[2]->gkod, 9);

    // +R and -R: mirror images about the chord.
    work.pickedPoint2 = {4, 2};
    ASSERT_TRUE(arcFromTwoPointsWithRadius(work, 3));
    ASSERT_TRUE(arcFromTwoPointsWithRadius(work, -3));
    v = points();
    const punkttype *mPlus = v[4], *mMinus = v[7];
    // The chord's mid point halves the segment between the two middles, which is
    // perpendicular to the chord.
    EXPECT_NEAR((mPlus->xp + mMinus->xp) / 2, 2, 1e-9);
    EXPECT_NEAR((mPlus->yp + mMinus->yp) / 2, 1, 1e-9);
    EXPECT_NEAR((mPlus->xp - mMinus->xp) * 4 + (mPlus->yp - mMinus->yp) * 2, 0, 1e-9);
    for (const punkttype* m : {mPlus, mMinus}) {
        // Both middles lie 3 from their centre, which lies 3 from both ends.
        const double sagitta = 3 - std::sqrt(9 - 5.0);
        EXPECT_NEAR(std::hypot(m->xp - 2, m->yp - 1), sagitta, 1e-9);
    }

    const std::size_t before = pointTotal();
    EXPECT_FALSE(arcFromTwoPointsWithRadius(work, 2));
    EXPECT_FALSE(arcFromTwoPointsWithRadius(work, 0));
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"Fejl: radius for lille !", "Fejl: radius for lille !"}));
    work.pickedPoint2 = {0, 0};
    EXPECT_FALSE(arcFromTwoPointsWithRadius(work, 2));
    EXPECT_EQ(pointTotal(), before);
}

TEST_F(ConstructCirclesTest, TwoCirclesIntersectOrNot) {
    punkttype* a = circle(0, 0, 5);
    punkttype* b = circle(6, 0, 5);
    ASSERT_TRUE(circleCircleIntersection(work, a, b));
    auto v = made(6);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0]->xp, 3, 1e-9);
    EXPECT_NEAR(v[1]->xp, 3, 1e-9);
    EXPECT_NEAR(std::fabs(v[0]->yp), 4, 1e-9);
    EXPECT_NEAR(v[0]->yp, -v[1]->yp, 1e-9);

    struct Case {
        double cx, r;
    };
    // Touching from outside, apart, concentric, one inside the other.
    for (const Case c : {Case{10, 5}, Case{20, 5}, Case{0, 3}, Case{1, 2}}) {
        punkttype* other = circle(c.cx, 0, c.r);
        const std::size_t before = pointTotal();
        EXPECT_FALSE(circleCircleIntersection(work, a, other)) << c.cx;
        EXPECT_EQ(pointTotal(), before);
        EXPECT_EQ(errors().back(), std::string("Ingen skæring !"_cp));
    }
}

// Every placement of two circles of radius 2 and 5 with centres 10 apart, picked on
// every combination of sides: the tangent points lie on their circles, the line between
// them is perpendicular to both radii, and it is an outer tangent on the picks' side or
// a cross tangent between them.
TEST_F(ConstructCirclesTest, TangentsTouchBothCirclesForEveryPlacement) {
    for (int turn = 0; turn < 8; ++turn) {
        const double a = turn * pi / 4 + 0.3;
        const PlanePoint c1{100, 50}, c2{100 + 10 * std::cos(a), 50 + 10 * std::sin(a)};
        for (const auto& [r1, r2] : {std::pair{2.0, 5.0}, std::pair{5.0, 2.0}}) {
            model.clear();
            punkttype* k1 = circle(c1.x, c1.y, r1);
            punkttype* k2 = circle(c2.x, c2.y, r2);
            const PlanePoint left{-std::sin(a), std::cos(a)};
            for (const int side3 : {1, -1})
                for (const int side4 : {1, -1}) {
                    work.pickedPoint3 = {c1.x + side3 * r1 * left.x, c1.y + side3 * r1 * left.y};
                    work.pickedPoint4 = {c2.x + side4 * r2 * left.x, c2.y + side4 * r2 * left.y};
                    const std::size_t before = pointTotal();
                    ASSERT_TRUE(circleTangents(work, k1, k2));
                    const auto v = made(before);
                    ASSERT_EQ(v.size(), 2u);
                    const PlanePoint t1{v[0]->xp, v[0]->yp}, t2{v[1]->xp, v[1]->yp};
                    EXPECT_NEAR(std::hypot(t1.x - c1.x, t1.y - c1.y), r1, 1e-9);
                    EXPECT_NEAR(std::hypot(t2.x - c2.x, t2.y - c2.y), r2, 1e-9);
                    const PlanePoint u{t2.x - t1.x, t2.y - t1.y};
                    EXPECT_NEAR(u.x * (t1.x - c1.x) + u.y * (t1.y - c1.y), 0, 1e-7);
                    EXPECT_NEAR(u.x * (t2.x - c2.x) + u.y * (t2.y - c2.y), 0, 1e-7);
                    const auto side = [&](PlanePoint p) {
                        return base::sideOfLine(p.x, p.y, c1.x, c1.y, c2.x, c2.y);
                    };
                    EXPECT_EQ(side(t1), side(work.pickedPoint3)) << turn << side3 << side4;
                    EXPECT_EQ(side(t2), side(work.pickedPoint4)) << turn << side3 << side4;
                    EXPECT_EQ(v[0]->gkod, 1);
                    EXPECT_EQ(v[1]->gkod, 9);
                }
        }
    }
}

TEST_F(ConstructCirclesTest, NoTangentInsideOrCrossingOverlap) {
    punkttype* a = circle(0, 0, 5);
    punkttype* inner = circle(1, 0, 2);
    punkttype* overlapping = circle(6, 0, 5);
    work.pickedPoint3 = {0, 5};
    work.pickedPoint4 = {6, -5}; // opposite sides ask for a cross tangent
    EXPECT_FALSE(circleTangents(work, a, overlapping));
    work.pickedPoint4 = {1, 2};
    EXPECT_FALSE(circleTangents(work, a, inner));
    EXPECT_EQ(errors(),
              std::vector<std::string>(2, std::string("Cirklerne har ingen fælles tangent !"_cp)));
    EXPECT_EQ(pointTotal(), 9u);
    // The outer tangent of the overlapping pair exists.
    work.pickedPoint4 = {6, 5};
    EXPECT_TRUE(circleTangents(work, a, overlapping));
}

TEST_F(ConstructCirclesTest, CircleAndLine) {
    punkttype* c = circle(0, 0, 5);
    work.pickedPoint1 = {-10, 3, undefinedReal};
    work.pickedPoint2 = {10, 3};
    ASSERT_TRUE(circleLineIntersection(work, c));
    auto v = made(3);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(std::fabs(v[0]->xp), 4, 1e-9);
    EXPECT_NEAR(v[0]->xp, -v[1]->xp, 1e-9);
    EXPECT_NEAR(v[0]->yp, 3, 1e-9);
    // A miss and a line of one point create nothing and say so.
    work.pickedPoint2 = {10, 30};
    work.pickedPoint1 = {-10, 30, undefinedReal};
    EXPECT_FALSE(circleLineIntersection(work, c));
    work.pickedPoint2 = {-10, 30};
    EXPECT_FALSE(circleLineIntersection(work, c));
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(pointTotal(), 5u);
}

} // namespace circles_test
} // namespace zov::kuz::construct
