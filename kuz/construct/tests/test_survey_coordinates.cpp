// Every construction gives the same figure wherever it lies: each one runs on a small
// figure at local coordinates and again moved to the national grid (about -712 km,
// 6,212 km) and to both axes near 6.2e6 m; the moved results, moved back, agree within
// 0.01 mm. The circle, the circle/circle intersection and the arc segment are also
// checked at the national grid against python's exact decimal arithmetic.

#include "base/core/plane_geometry.h"
#include "kuz/construct/circles.h"
#include "kuz/construct/construction_points.h"
#include "kuz/construct/measuring.h"
#include "kuz/construct/new_point.h"
#include "kuz/construct/tests/construct_fixture.h"

#include <functional>
#include <sstream>

namespace zov::kuz::construct {
namespace survey_coordinates_test {

using testing::ConstructFixture;

struct Offset {
    double x, y;
};
constexpr Offset kPlaces[] = {{0, 0}, {-712373, 6212295}, {6200000, 6200000}};

// The figure of the circle cases: three points on an arc of about 0.5 m radius and short
// base lines of 0.5-4 m, at local coordinates.
constexpr PlanePoint kA{0.6032, 0.4108}, kB{0.5839, 0.3521}, kC{0.575, 0.1538};

struct SurveyCoordinatesTest : ConstructFixture {
    Offset at{0, 0};
    PlanePoint p(PlanePoint q) const { return {q.x + at.x, q.y + at.y}; }
    PlanePoint3 p3(PlanePoint q) const { return {q.x + at.x, q.y + at.y, undefinedReal}; }
    // A position given back, moved back to the local figure.
    void put(std::vector<double>& out, double x, double y) const {
        out.push_back(x - at.x);
        out.push_back(y - at.y);
    }
    punkttype* circle(PlanePoint a, PlanePoint b, PlanePoint c) {
        const PlanePoint u = p(a), v = p(b), w = p(c);
        return object({{u.x, u.y, '3'}, {v.x, v.y, '3'}, {w.x, w.y, '8'}});
    }
    // The positions of the points made from index `from` on.
    std::vector<double> madeFrom(std::size_t from) const {
        std::vector<double> out;
        const auto all = points();
        for (std::size_t i = from; i < all.size(); ++i)
            put(out, all[i]->xp, all[i]->yp);
        return out;
    }
};

using Construction = std::function<std::vector<double>(SurveyCoordinatesTest&)>;

struct Case {
    const char* name;
    Construction run;
};

std::vector<Case> cases() {
    using T = SurveyCoordinatesTest;
    return {
        {"circle through three points",
         [](T& t) {
             double cx = 0, cy = 0, r = 0;
             int collinear = 1;
             const PlanePoint a = t.p(kA), b = t.p(kB), c = t.p(kC);
             base::circleThroughPoints({a.x, b.x, c.x}, {a.y, b.y, c.y}, cx, cy, r, collinear);
             std::vector<double> out{static_cast<double>(collinear), r};
             t.put(out, cx, cy);
             return out;
         }},
        {"centre of three points (command)",
         [](T& t) {
             t.work.circlePoints = {t.p(kA), t.p(kB), t.p(kC)};
             t.work.pickedNumbers = {"1", "2", "3"};
             circleCentreFrom3Points(t.work);
             return t.madeFrom(0);
         }},
        {"circle/circle intersection",
         [](T& t) {
             punkttype* c1 = t.circle(kA, kB, kC);
             punkttype* c2 = t.circle({1.2, 0.3}, {0.9, 0.7}, {0.7, 0.2});
             circleCircleIntersection(t.work, c1, c2);
             return t.madeFrom(6);
         }},
        {"tangents of two circles",
         [](T& t) {
             punkttype* c1 = t.circle(kA, kB, kC);
             punkttype* c2 = t.circle({3.2, 1.3}, {2.9, 1.7}, {2.7, 1.2});
             t.work.pickedPoint3 = t.p({0.1, 0.6});
             t.work.pickedPoint4 = t.p({2.9, 1.9});
             circleTangents(t.work, c1, c2);
             return t.madeFrom(6);
         }},
        {"circle/line intersection",
         [](T& t) {
             punkttype* c1 = t.circle(kA, kB, kC);
             const PlanePoint a = t.p({-1, 0.2}), b = t.p({2, 0.5});
             t.work.pickedPoint1 = {a.x, a.y, undefinedReal};
             t.work.pickedPoint2 = b;
             circleLineIntersection(t.work, c1);
             return t.madeFrom(3);
         }},
        {"arc segment area",
         [](T& t) { return std::vector<double>{arcSegmentArea(t.p(kA), t.p(kB), t.p(kC))}; }},
        {"area of a circle object",
         [](T& t) {
             punkttype* c1 = t.circle(kA, kB, kC);
             const auto m = measureObject(t.work, MeasureMode::Area, c1);
             return std::vector<double>{m ? m->area : -1};
         }},
        {"line intersection",
         [](T& t) {
             base::LinePair l;
             const PlanePoint a = t.p({0, 0}), b = t.p({0.7, 3.1}), c = t.p({2, 0.4}),
                              d = t.p({-1.3, 2.2});
             l.first = {a.x, b.x, c.x, d.x};
             l.second = {a.y, b.y, c.y, d.y};
             double x = 0, y = 0;
             int status = -1;
             base::lineIntersection(l, x, y, status);
             std::vector<double> out{static_cast<double>(status)};
             t.put(out, x, y);
             return out;
         }},
        {"perpendicular foot",
         [](T& t) {
             const PlanePoint a = t.p({0.2, 0.1}), b = t.p({0.21, 3.9}), q = t.p({1.7, 2.3});
             double x = 0, y = 0;
             base::perpendicularFoot(a.x, a.y, b.x, b.y, q.x, q.y, x, y);
             std::vector<double> out;
             t.put(out, x, y);
             return out;
         }},
        {"corner chord and fillet",
         [](T& t) {
             base::LinePair l;
             const PlanePoint a = t.p({0, 0}), b = t.p({4, 0.00005}), c = t.p({4.1, 0.2}),
                              d = t.p({4.3, 3.1});
             l.first = {a.x, b.x, c.x, d.x};
             l.second = {a.y, b.y, c.y, d.y};
             double px = 0, py = 0, qx = 0, qy = 0, mx = 0, my = 0, ux = 0, uy = 0, vx = 0, vy = 0;
             int s1 = -1, s2 = -1;
             base::cornerChordPoints(l, 0.8, px, py, qx, qy, s1);
             base::cornerFillet(l, 0.6, mx, my, ux, uy, vx, vy, s2);
             std::vector<double> out{static_cast<double>(s1), static_cast<double>(s2)};
             for (const auto& [x, y] : {std::pair{px, py}, {qx, qy}, {mx, my}, {ux, uy}, {vx, vy}})
                 t.put(out, x, y);
             return out;
         }},
        {"new point 701, 702, 703",
         [](T& t) {
             // A base line 0.00008 off the second axis, 0.7 m long: the direction rule
             // must not turn it onto the axis.
             NewPointBase base{t.p({0.3, 0.2}), t.p({0.30008, 0.9}), "NW"};
             std::vector<double> out;
             for (const auto& [kind, s1, s2] :
                  {std::tuple{NewPointKind::CircleIntersection, 0.6, 0.5},
                   {NewPointKind::Orthogonal, 35.0, 20.0},
                   {NewPointKind::Polar, 70.0, 37.5}}) {
                 const auto q = constructNewPoint(kind, base, s1, s2, t.p({1, 0.5}));
                 if (q)
                     t.put(out, q->x, q->y);
             }
             return out;
         }},
        {"shifted line intersection 801 and corner cuts 810, 811",
         [](T& t) {
             const FourPoints f{t.p3({0, 0}), t.p3({0.00009, 2.5}), t.p3({-0.5, 3}),
                                t.p3({3.5, 3.7})};
             std::vector<double> out;
             if (const auto x = shiftedLineIntersection(f, 40, -25))
                 t.put(out, x->x.x, x->x.y);
             if (const auto a = cornerArc(f, 1.5))
                 for (const PlanePoint q : {a->first, a->middle, a->last})
                     t.put(out, q.x, q.y);
             if (const auto c = cornerChord(f, 1.2))
                 for (const PlanePoint q : {c->first, c->last})
                     t.put(out, q.x, q.y);
             return out;
         }},
        {"forward intersection 812",
         [](T& t) {
             const FourPoints f{t.p3({0, 0}), t.p3({0.00007, 3}), t.p3({4, 0.5}), t.p3({4, 4})};
             std::vector<double> out;
             if (const auto q = forwardIntersection(f, 50, 350, "NW"))
                 t.put(out, q->x, q->y);
             return out;
         }},
    };
}

TEST_F(SurveyCoordinatesTest, EveryConstructionAgreesWhereverTheFigureLies) {
    for (const Case& c : cases()) {
        std::vector<double> local;
        for (const Offset place : kPlaces) {
            model.clear();
            work.lines.clear();
            at = place;
            const std::vector<double> got = c.run(*this);
            if (place.x == 0 && place.y == 0) {
                ASSERT_FALSE(got.empty()) << c.name;
                local = got;
                continue;
            }
            ASSERT_EQ(got.size(), local.size()) << c.name << " at " << place.x;
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], local[i], 1e-5)
                    << c.name << " value " << i << " at " << place.x << ", " << place.y;
        }
    }
}

// A base line 0.08 mm off the second axis: the orthogonal and polar points lie where the
// base line's own direction puts them (hand computation along its unit vector).
TEST_F(SurveyCoordinatesTest, NewPointsFollowAShortBaseLineNearTheAxis) {
    const NewPointBase base{{0.3, 0.2}, {0.30008, 0.9}, "NW"};
    const double ux = 0.00008 / std::hypot(0.00008, 0.7), uy = 0.7 / std::hypot(0.00008, 0.7);
    const auto q = constructNewPoint(NewPointKind::Orthogonal, base, 35, 20, {0, 0});
    ASSERT_TRUE(q);
    // Chainage along u, the offset to the left of it: (-uy, ux).
    EXPECT_NEAR(q->x, 0.3 + 35 * ux - 20 * uy, 1e-9);
    EXPECT_NEAR(q->y, 0.2 + 35 * uy + 20 * ux, 1e-9);
    const auto back = newPointValuesFrom(NewPointKind::Orthogonal, base, *q);
    ASSERT_TRUE(back);
    EXPECT_NEAR((*back)[0], 35, 1e-9);
    EXPECT_NEAR((*back)[1], 20, 1e-9);
}

// The circle of the three points, the intersection of two circles and the arc segment's
// area at the national grid, in 50 exact digits.
TEST_F(SurveyCoordinatesTest, CirclesAtTheNationalGridMatchExactArithmetic) {
    const Offset o = kPlaces[1];
    at = o;
    const PlanePoint a = p(kA), b = p(kB), c = p(kC);
    const PlanePoint d = p({1.2, 0.3}), e = p({0.9, 0.7}), f = p({0.7, 0.2});
    std::ostringstream py;
    py.precision(17);
    py << "from decimal import Decimal as D, getcontext\ngetcontext().prec = 50\n"
       << "def circ(p, q, r):\n"
       << "  bx, by = q[0]-p[0], q[1]-p[1]\n  cx, cy = r[0]-p[0], r[1]-p[1]\n"
       << "  d = 2*(bx*cy-by*cx); b2 = bx*bx+by*by; c2 = cx*cx+cy*cy\n"
       << "  ux = (cy*b2-by*c2)/d; uy = (bx*c2-cx*b2)/d\n"
       << "  return p[0]+ux, p[1]+uy, (ux*ux+uy*uy).sqrt()\n"
       << "P = [(D(repr(x)), D(repr(y))) for x, y in [";
    for (const PlanePoint q : {a, b, c, d, e, f})
        py << "(" << q.x << "," << q.y << "),";
    py << "]]\n"
       << "x1, y1, r1 = circ(*P[0:3]); x2, y2, r2 = circ(*P[3:6])\n"
       << "dd = ((x2-x1)**2+(y2-y1)**2).sqrt(); aa = (r1*r1-r2*r2)/(2*dd)+dd/2\n"
       << "h = (r1*r1-aa*aa).sqrt(); ex, ey = (x2-x1)/dd, (y2-y1)/dd\n"
       << "bx, by = x1+aa*ex, y1+aa*ey\n"
       << "half = (((P[2][0]-P[0][0])**2+(P[2][1]-P[0][1])**2).sqrt())/2\n"
       << "import math\nth = D(2*math.asin(float(half/r1)))\n"
       // The arc A, B, C is the minor one (B between A and C on the short side).
       << "seg = (th - D(math.sin(float(th))))*r1*r1/2\n"
       << "print(x1-D(" << o.x << "), y1-D(" << o.y << "), r1)\n"
       << "print(bx-h*ey-D(" << o.x << "), by+h*ex-D(" << o.y << "), bx+h*ey-D(" << o.x
       << "), by-h*ex-D(" << o.y << "))\n"
       << "print(seg)\n";
    const auto run = test_support::runProgram({"/usr/bin/python3", "-c", py.str()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::istringstream in(run.out);
    double cx = 0, cy = 0, r = 0, i1x = 0, i1y = 0, i2x = 0, i2y = 0, segment = 0;
    in >> cx >> cy >> r >> i1x >> i1y >> i2x >> i2y >> segment;
    ASSERT_TRUE(in) << run.out;
    // The issue's own circle: centre (-712371.952, 6212295.232), r = 0.480 in those units.
    EXPECT_NEAR(r, 0.480, 0.0005);

    double gx = 0, gy = 0, gr = 0;
    int collinear = 1;
    base::circleThroughPoints({a.x, b.x, c.x}, {a.y, b.y, c.y}, gx, gy, gr, collinear);
    ASSERT_EQ(collinear, 0);
    EXPECT_NEAR(gx - o.x, cx, 1e-5);
    EXPECT_NEAR(gy - o.y, cy, 1e-5);
    EXPECT_NEAR(gr, r, 1e-5);

    punkttype* c1 = circle(kA, kB, kC);
    punkttype* c2 = circle({1.2, 0.3}, {0.9, 0.7}, {0.7, 0.2});
    ASSERT_TRUE(circleCircleIntersection(work, c1, c2));
    const std::vector<double> made = madeFrom(6);
    ASSERT_EQ(made.size(), 4u);
    // Either order of the two crossings.
    const bool same = std::hypot(made[0] - i1x, made[1] - i1y) < 1e-3;
    EXPECT_NEAR(made[0], same ? i1x : i2x, 1e-5);
    EXPECT_NEAR(made[1], same ? i1y : i2y, 1e-5);
    EXPECT_NEAR(made[2], same ? i2x : i1x, 1e-5);
    EXPECT_NEAR(made[3], same ? i2y : i1y, 1e-5);

    // The segment area's sign tells the bulge's side; its size is the exact one (to the
    // float precision of python's sine, far below the tolerance).
    EXPECT_NEAR(std::fabs(arcSegmentArea(a, b, c)), segment, 1e-7);
}

} // namespace survey_coordinates_test
} // namespace zov::kuz::construct
