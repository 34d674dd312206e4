// The selection turned about an axis in space: every turned point lies where an
// independent rotation (a unit quaternion, not the matrix of the routine) puts it, in the
// editor's (second coordinate, first coordinate, height) order; single points leave a
// trace line, faces join each turned vertex to the one before it, orthogonal points and
// coinciding axis points change nothing.

#include "kuz/selection/rotate_3d.h"
#include "kuz/selection/tests/selection_fixture.h"

#include <array>
#include <cmath>
#include <numbers>

namespace zov::kuz::selection::testing {
namespace rotate_3d_test {

using Rotate3D = SelectionFixture;
using V3 = std::array<double, 3>;

// v turned by `angle` about the unit axis u through `at` as q v q*, all in the editor's
// (y, x, z) order; returns (x, y, z).
V3 quaternionTurn(const V3& xyz, const AxisPoint& first, const AxisPoint& second, double angle) {
    const V3 a{first.y - second.y, first.x - second.x, first.z - second.z};
    const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double w = std::cos(angle / 2), s = std::sin(angle / 2);
    const V3 q{s * a[0] / n, s * a[1] / n, s * a[2] / n};
    const V3 v{xyz[1] - second.y, xyz[0] - second.x, xyz[2] - second.z};
    const auto cross = [](const V3& l, const V3& r) {
        return V3{l[1] * r[2] - l[2] * r[1], l[2] * r[0] - l[0] * r[2], l[0] * r[1] - l[1] * r[0]};
    };
    // v' = v + 2w (q x v) + 2 q x (q x v)
    const V3 t = cross(q, v);
    const V3 u = cross(q, t);
    V3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = v[i] + 2 * w * t[i] + 2 * u[i];
    return {r[1] + second.x, r[0] + second.y, r[2] + second.z};
}

TEST_F(Rotate3D, TurnedPointsAgreeWithAQuaternionTurn) {
    struct Case {
        const char* what;
        AxisPoint first, second;
        double angle;
    };
    const Case cases[] = {
        {"upright axis", {0, 0, 1}, {0, 0, 0}, std::numbers::pi / 2},
        {"level axis", {0, 300, 0}, {100, 300, 0}, std::numbers::pi / 3},
        {"slanted axis", {3, -2, 7}, {-1, 4, 2}, 1.234},
        {"negative angle", {5, 5, 5}, {1, 2, 3}, -0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.clear();
        model.activeCode = "101";
        const V3 start[] = {{10, 0, 5}, {50, 150, 5}, {-3, 8, 0}};
        for (const V3& p : start)
            selectedPoint("P", p[0], p[1], p[2]);
        ASSERT_TRUE(rotateSelected3D(model, false, c.angle, c.first, c.second));
        const auto p = points();
        ASSERT_EQ(p.size(), 3u + 3 * 2) << "each single point leaves a 2-point trace";
        for (std::size_t i = 0; i < 3; ++i) {
            const V3 expected = quaternionTurn(start[i], c.first, c.second, c.angle);
            EXPECT_NEAR(p[i]->xp, expected[0], 1e-9);
            EXPECT_NEAR(p[i]->yp, expected[1], 1e-9);
            EXPECT_NEAR(p[i]->zp, expected[2], 1e-9);
            const punkttype* from = p[3 + 2 * i];
            const punkttype* to = p[4 + 2 * i];
            EXPECT_EQ(from->gkod, 1);
            EXPECT_EQ(to->gkod, 9);
            EXPECT_EQ(std::tie(from->xp, from->yp, from->zp),
                      std::tie(start[i][0], start[i][1], start[i][2]));
            EXPECT_EQ(std::tie(to->xp, to->yp, to->zp), std::tie(p[i]->xp, p[i]->yp, p[i]->zp));
            EXPECT_FALSE(to->selected);
        }
    }
    // The worked case: a quarter turn about the upright axis takes (10, 0) to (0, -10).
    model.clear();
    selectedPoint("1", 10, 0, 5);
    ASSERT_TRUE(rotateSelected3D(model, false, std::numbers::pi / 2, {0, 0, 1}, {0, 0, 0}));
    EXPECT_NEAR(points()[0]->xp, 0, 1e-12);
    EXPECT_NEAR(points()[0]->yp, -10, 1e-12);
}

TEST_F(Rotate3D, FacesJoinEachTurnedVertexToThePreviousOne) {
    object({{0, 0, '1', 0}, {10, 0, '1', 0}, {10, 10, '9', 0}}, "101", true);
    ASSERT_TRUE(rotateSelected3D(model, true, std::numbers::pi / 2, {0, 0, 1}, {0, 0, 0}));
    const auto p = points();
    ASSERT_EQ(p.size(), 3u + 2 * 5) << "two faces, no trace for vertices of a line";
    const V3 old[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    for (int face = 0; face < 2; ++face) {
        const V3 expected[] = {old[face], quaternionTurn(old[face], {0, 0, 1}, {0, 0, 0}, M_PI_2),
                               quaternionTurn(old[face + 1], {0, 0, 1}, {0, 0, 0}, M_PI_2),
                               old[face + 1], old[face]};
        for (int k = 0; k < 5; ++k) {
            const punkttype* q = p[3 + 5 * face + k];
            EXPECT_NEAR(q->xp, expected[k][0], 1e-9) << face << "/" << k;
            EXPECT_NEAR(q->yp, expected[k][1], 1e-9) << face << "/" << k;
            EXPECT_EQ(q->gkod, k == 4 ? 8 : 1);
            EXPECT_EQ(model.codes().codeTableKey(q->pkode.view()), "101");
        }
    }
}

TEST_F(Rotate3D, CoincidingAxisOrthogonalPointsAndMissingHeights) {
    punkttype* kept = selectedPoint("1", 10, 0, 5);
    model.dataChanged = false;
    ASSERT_FALSE(rotateSelected3D(model, false, 1, {1, 1, 1}, {1, 1, 1 + 1e-7}));
    EXPECT_EQ(errors(), std::vector<std::string>{"Punkter er sammenfaldende"});
    EXPECT_EQ(pointTotal(), 1u);
    EXPECT_EQ(std::tie(kept->xp, kept->yp, kept->zp), std::make_tuple(10.0, 0.0, 5.0));
    EXPECT_FALSE(model.dataChanged);

    kept->orto = true;
    punkttype* flat = selectedPoint("2", 10, 0, undefinedReal);
    ASSERT_TRUE(rotateSelected3D(model, false, std::numbers::pi, {0, 0, 1}, {0, 0, 0}));
    EXPECT_EQ(std::tie(kept->xp, kept->yp), std::make_tuple(10.0, 0.0)) << "orthogonal stays";
    EXPECT_NEAR(flat->xp, -10, 1e-12);
    EXPECT_TRUE(isUndefinedReal(flat->zp)) << "an unknown height stays unknown";
    EXPECT_TRUE(model.dataChanged);
}

} // namespace rotate_3d_test
} // namespace zov::kuz::selection::testing
