// Areas of a group cut by a plane keep the part behind it as new triangles; areas of
// other groups and the triangles the cut adds are never cut again.

#include "kuz/selection/plane_cut.h"
#include "kuz/selection/tests/selection_fixture.h"

namespace zov::kuz::selection::testing {
namespace plane_cut_test {

using PlaneCut = SelectionFixture;

double areaOfTriangles(const std::vector<punkttype*>& pts, std::size_t from) {
    double sum = 0;
    for (std::size_t i = from; i + 4 <= pts.size(); i += 4) {
        const punkttype *a = pts[i], *b = pts[i + 1], *c = pts[i + 2];
        sum += std::fabs((b->xp - a->xp) * (c->yp - a->yp) - (c->xp - a->xp) * (b->yp - a->yp)) / 2;
    }
    return sum;
}

TEST_F(PlaneCut, SquareCutThroughItsMiddleKeepsHalf) {
    model.activeGroup = 0;
    const punkttype* first =
        object({{0, 0, '1', 0}, {2, 0, '1', 0}, {2, 2, '1', 0}, {0, 2, '1', 0}, {0, 0, '8', 0}});
    for (punkttype* p = const_cast<punkttype*>(first); p; p = p->next)
        p->grp = 7;
    object({{10, 0, '1', 0}, {12, 0, '1', 0}, {12, 2, '8', 0}}); // another group
    const std::size_t before = pointTotal();
    // Keep x < 1: the plane x = 1 with its normal towards +x.
    const int added = cutGroupTrianglesByPlane(model, {1, 0, 0}, {1, 0, 0}, 7);
    EXPECT_GT(added, 0);
    const auto p = points();
    EXPECT_EQ(p.size(), before + 4u * added);
    for (std::size_t i = before; i < p.size(); ++i)
        EXPECT_LE(p[i]->xp, 1 + 1e-9);
    EXPECT_NEAR(areaOfTriangles(p, before), 2, 1e-9);
}

} // namespace plane_cut_test
} // namespace zov::kuz::selection::testing
