// Hatching and cutting lines: hatch lines at the typed spacing over the whole area,
// their total length against shapely's clipping of the same lines, and the pieces of a
// cutting line inside an area (holes left out).

#include "kuz/construct/hatching.h"
#include "kuz/construct/tests/construct_fixture.h"

namespace zov::kuz::construct {
namespace hatching_test {

using testing::ConstructFixture;

struct ConstructHatchingTest : ConstructFixture {
    punkttype* area(const std::vector<std::pair<double, double>>& ring, bool selected = true,
                    char last = '8') {
        punkttype* first = nullptr;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            punkttype* p = add(ring[i].first, ring[i].second, i + 1 == ring.size() ? last : '1',
                               undefinedReal, "101", selected);
            if (!first)
                first = p;
        }
        return first;
    }
    // The lines made after `from` as (start, end) pairs.
    std::vector<std::pair<PlanePoint, PlanePoint>> madeLines(std::size_t from) {
        std::vector<std::pair<PlanePoint, PlanePoint>> out;
        const auto v = points();
        for (std::size_t i = from; i + 1 < v.size(); i += 2)
            out.push_back({{v[i]->xp, v[i]->yp}, {v[i + 1]->xp, v[i + 1]->yp}});
        return out;
    }
};

TEST_F(ConstructHatchingTest, RectangleAtRightAngles) {
    area({{0, 0}, {10, 0}, {10, 4}, {0, 4}});
    EXPECT_EQ(hatchAreaWith(work, {1, 100, 0.5}), 9);
    const auto lines = madeLines(4);
    ASSERT_EQ(lines.size(), 9u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [a, b] = lines[i];
        EXPECT_NEAR(a.x, static_cast<double>(i + 1), 1e-9); // the typed spacing, 1 m
        EXPECT_NEAR(b.x, a.x, 1e-9);
        EXPECT_NEAR(std::fabs(b.y - a.y), 4, 1e-9);
    }
    EXPECT_EQ(points()[5]->gkod, 9);
    EXPECT_EQ(points()[5]->zp, 0);
    // A minimum length beyond the width makes nothing.
    EXPECT_EQ(hatchAreaWith(work, {1, 100, 4.5}), 0);
}

TEST_F(ConstructHatchingTest, PromptsAskAgainForAnAngle) {
    area({{0, 0}, {10, 0}, {10, 4}, {0, 4}});
    ui.answerReal(2).answerInteger(45).answerInteger(100).answerReal(0.5);
    EXPECT_EQ(hatchArea(work), 4);
    model.clear();
    ui.clear();
    EXPECT_EQ(hatchArea(work), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Der er ikke valgt punkter !"});
}

TEST_F(ConstructHatchingTest, IrregularAreaLengthsAsShapely) {
    const std::vector<std::pair<double, double>> ring = {{0, 0},  {30, 0},  {34, 12},
                                                         {20, 8}, {12, 18}, {-3, 10}};
    area(ring);
    const int made = hatchAreaWith(work, {1.5, 50, 0.3});
    ASSERT_GT(made, 10);
    double ours = 0;
    for (const auto& [a, b] : madeLines(ring.size()))
        ours += std::hypot(b.x - a.x, b.y - a.y);
    ZOV_REQUIRE_PEER(testing::haveShapely(), "shapely (python3-shapely)");
    // The same family of lines (45 degrees to the longest side, 1.5 m apart through its
    // start) clipped by shapely.
    const std::string out =
        testing::runShapely("import math\nfrom shapely.geometry import Polygon, LineString\n"
                            "p=Polygon(" +
                            testing::pythonPoints(ring) +
                            ")\n"
                            "a=(0.0,0.0); u=(1.0,0.0); l=(-u[1],u[0]); s=math.sqrt(0.5)\n"
                            "h=((u[0]+l[0])*s,(u[1]+l[1])*s); c=(h[1],-h[0])\n"
                            "tot=0.0; n=0\n"
                            "for k in range(-200,201):\n"
                            "  o=k*1.5; q=(a[0]+o*c[0],a[1]+o*c[1])\n"
                            "  "
                            "g=p.intersection(LineString([(q[0]-500*h[0],q[1]-500*h[1]),(q[0]+500*"
                            "h[0],q[1]+500*h[1])]))\n"
                            "  for part in getattr(g,'geoms',[g]):\n"
                            "    if part.length>0.3: tot+=part.length; n+=1\n"
                            "print(n)\nprint(repr(tot))");
    const auto nl = out.find('\n');
    EXPECT_EQ(made, static_cast<int>(testing::toDouble(out.substr(0, nl))));
    EXPECT_NEAR(ours, testing::toDouble(out.substr(nl + 1)), 1e-6);
}

TEST_F(ConstructHatchingTest, CuttingASquareFromOutsideToOutside) {
    punkttype* first = area({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    work.pickedPoint1 = {-5, 5, undefinedReal};
    work.pickedPoint2 = {15, 5};
    EXPECT_EQ(splitObjectByLine(work, first), 1);
    const auto v = points();
    ASSERT_EQ(v.size(), 8u);
    // Inserted after (10,0) and after the closing vertex (0,10), which hands its 8 on.
    EXPECT_EQ(v[2]->xp, 10);
    EXPECT_EQ(v[2]->yp, 5);
    EXPECT_EQ(v[2]->gkod, 1);
    EXPECT_EQ(v[4]->gkod, 1);
    EXPECT_EQ(v[5]->xp, 0);
    EXPECT_EQ(v[5]->yp, 5);
    EXPECT_EQ(v[5]->gkod, 8);
    EXPECT_EQ(v[6]->xp, 0);
    EXPECT_EQ(v[7]->xp, 10);
    EXPECT_EQ(v[7]->gkod, 9);
}

TEST_F(ConstructHatchingTest, CuttingFromInsideAndAcrossAHole) {
    punkttype* first = area({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    work.pickedPoint1 = {5, 5, undefinedReal};
    work.pickedPoint2 = {15, 5};
    EXPECT_EQ(splitObjectByLine(work, first), 1);
    const auto lines = madeLines(5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first.x, 5);
    EXPECT_EQ(lines[0].second.x, 10);

    model.clear();
    first = area({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false, '6');
    area({{4, 4}, {6, 4}, {6, 6}, {4, 6}}, false);
    work.pickedPoint1 = {-1, 5, undefinedReal};
    work.pickedPoint2 = {11, 5};
    EXPECT_EQ(splitObjectByLine(work, first), 2);
    const auto pieces = madeLines(12);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].first.x, 0);
    EXPECT_EQ(pieces[0].second.x, 4);
    EXPECT_EQ(pieces[1].first.x, 6);
    EXPECT_EQ(pieces[1].second.x, 10);
}

} // namespace hatching_test
} // namespace zov::kuz::construct
