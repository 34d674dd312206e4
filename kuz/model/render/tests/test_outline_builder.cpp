// The outline builder in pixels: small arcs add nothing, an arc closing an area is a
// full circle, arcs keep to their circle, nearly straight arcs are chords, spline
// segments bend and the drawing in progress is outlined.

#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/render/outline_builder.h"
#include "kuz/model/terrain.h"
#include "kuz/model/tests/scripted_ui.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <random>

namespace zov::kuz::render {
namespace outline_builder_test {

// Two pixels a unit: column = -2 x, row = (100 - y) * 2.
ViewState view100() {
    ViewState v;
    v.views[1] = {-100, 0, 0, 100, 0};
    v.scaleBasisX = v.scaleBasisY = 200;
    v.initTrans();
    return v;
}

// The outline of `vertices` as the redraw builds it: first pixel, then the builder.
PixelOutline build(const std::vector<CurveVertex>& vertices, bool splines = true) {
    const ViewState view = view100();
    PixelOutline out;
    const PixelPoint first = view.worldToScreen(vertices.front().x, vertices.front().y);
    out.addScreenPixel(QPoint(first.x, first.y));
    show_spline(view, vertices, splines, out);
    return out;
}

std::vector<QPoint> pts(std::initializer_list<QPoint> l) {
    return l;
}

TEST(OutlineBuilderTest, PixelsAddedOnceUnlessMultiPart) {
    PixelOutline o;
    o.addScreenPixel({1, 1});
    o.addScreenPixel({1, 1}); // the second pixel may repeat the first
    o.addScreenPixel({1, 1});
    o.addScreenPixel({3, 4});
    EXPECT_EQ(o.points, pts({{1, 1}, {1, 1}, {3, 4}}));
    EXPECT_EQ(o.right, 3);
    EXPECT_EQ(o.bottom, 4);
    o.multiPart = true;
    o.addScreenPixel({3, 4});
    EXPECT_EQ(o.points.size(), 4u);
}

TEST(OutlineBuilderTest, SmallArcsAddNeitherMiddleNorEnd) {
    // Radius 2 units = 4 pixels.
    EXPECT_EQ(build({{1, -10, 50}, {3, -20, 50}, {3, -22, 52}, {1, -24, 50}, {9, -40, 50}}).points,
              pts({{20, 100}, {40, 100}, {80, 100}}));
    EXPECT_EQ(build({{1, -10, 50}, {3, -20, 50}, {3, -22, 52}, {9, -24, 50}}).points,
              pts({{20, 100}, {40, 100}}));
}

TEST(OutlineBuilderTest, ArcClosingAnAreaIsAFullCircle) {
    const PixelOutline o =
        build({{3, -50, 60}, {3, -40, 50}, {8, -50, 40}}); // r = 20 pixels about (100, 100)
    ASSERT_GT(o.points.size(), 20u);                       // every 4 pixels or so
    EXPECT_EQ(o.points.front(), QPoint(120, 100));
    for (std::size_t k = 0; k < o.points.size(); ++k) {
        const QPoint p = o.points[k];
        EXPECT_NEAR(std::hypot(p.x() - 100, p.y() - 100), 20, 1.0) << k;
        if (k > 0) {
            const QPoint q = o.points[k - 1];
            EXPECT_TRUE(std::abs(p.x() - q.x()) > 4 || std::abs(p.y() - q.y()) > 4) << k;
        }
    }
    EXPECT_EQ(o.left, 80);
    EXPECT_EQ(o.right, 120);
}

TEST(OutlineBuilderTest, ArcsFollowTheirCircleToTheEndVertex) {
    // A half circle over the top from (-60, 50) through (-50, 60) to (-40, 50).
    const PixelOutline o = build({{3, -60, 50}, {3, -50, 60}, {9, -40, 50}});
    ASSERT_GT(o.points.size(), 10u);
    EXPECT_EQ(o.points.front(), QPoint(120, 100));
    EXPECT_EQ(o.points.back(), QPoint(80, 100));
    bool top = false;
    for (const QPoint p : o.points) {
        EXPECT_NEAR(std::hypot(p.x() - 100, p.y() - 100), 20, 1.0);
        EXPECT_LE(p.y(), 100);
        top = top || (p.y() <= 81 && std::abs(p.x() - 100) <= 4);
    }
    EXPECT_TRUE(top);
    // The other way round over the bottom when the middle vertex lies there.
    const PixelOutline down = build({{3, -60, 50}, {3, -50, 40}, {9, -40, 50}});
    for (const QPoint p : down.points)
        EXPECT_GE(p.y(), 100);
    // Within 5 degrees at the first vertex: straight to the middle and the end (the
    // arc's own first pixel may repeat the caller's, being only the second).
    EXPECT_EQ(build({{3, -10, 50}, {3, -50, 51}, {9, -90, 50}}).points,
              pts({{20, 100}, {20, 100}, {100, 98}, {180, 100}}));
}

TEST(OutlineBuilderTest, SplineSegmentsBendOnlyWhenShown) {
    const std::vector<CurveVertex> v = {{1, -90, 10}, {2, -50, 50}, {2, -10, 10}, {9, -10, 90}};
    EXPECT_EQ(build(v, false).points, pts({{180, 180}, {100, 100}, {20, 180}, {20, 20}}));
    const PixelOutline o = build(v);
    EXPECT_GT(o.points.size(), 20u);
    EXPECT_EQ(o.points[1], QPoint(100, 100)); // the spline vertex itself starts its segment
    EXPECT_EQ(o.points.back(), QPoint(20, 20));
    // The segment from (-50, 50) to (-10, 10) bulges off its chord x + y = 0 ...
    double off = 0;
    for (const QPoint p : o.points)
        if (p.x() > 20 && p.x() < 100 && p.y() > 100)
            off = std::max(off, std::abs((p.x() - 100) - (p.y() - 100)) / std::sqrt(2.0));
    EXPECT_GT(off, 2);
    // ... and no pixel repeats the one before it.
    for (std::size_t k = 2; k < o.points.size(); ++k)
        EXPECT_NE(o.points[k], o.points[k - 1]);
}

TEST(OutlineBuilderTest, DrawingInProgressIsOutlined) {
    Model m;
    m.view = view100();
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    mark_sel_line(m, image, 1, Qt::red, true); // nothing to draw
    QImage blank = image;
    EXPECT_EQ(image, blank);
    m.addDrawVertex("1", -10, 90, 0);
    m.addDrawVertex("2", -90, 90, 0);
    m.addDrawVertex("3", -90, 10, 0);
    mark_sel_line(m, image, 1, Qt::red, true);
    EXPECT_EQ(image.pixel(100, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(180, 100), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255)); // open: no closing diagonal
    m.drawTail->gkod = 8;
    mark_sel_line(m, image, 1, Qt::red, true);
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(120, 100), qRgb(255, 255, 255)); // no fill
}

// Spline contours stay on the surveyed terrain: contours of an L-shaped triangulated
// terrain at survey coordinates (about -712 km, 6,212 km), on heights whose contours
// cross its outline at shallow angles and turn close to it, drawn with splines at one
// pixel a centimetre; every drawn pixel lies on one of the terrain's triangles (within
// the pixel's own rounding).
TEST(OutlineBuilderTest, SplineContoursStayOnTheTerrain) {
    constexpr double x0 = -712400, y0 = 6212300;
    // Heights: two round hills whose tops lie outside the terrain, south and east of it,
    // and a ridge along the inner corner.
    const auto height = [](double x, double y) {
        return 60 - 0.35 * std::hypot(x - 55, y + 18) - 0.25 * std::hypot(x - 140, y - 20) +
               4 * std::exp(-std::pow((x - 60) - (y - 40), 2) / 200);
    };
    // The L: cells of 10 m over 120 x 80 m without the north-east 60 x 40 m; interior grid
    // points moved up to 3 m so that the triangles differ.
    std::mt19937 rng(6);
    std::uniform_real_distribution<double> jitter(-4.5, 4.5);
    const auto inL = [](int i, int j) { return !(i >= 6 && j >= 4); }; // cell (i, j)
    double gx[13][9], gy[13][9];
    for (int i = 0; i <= 12; ++i)
        for (int j = 0; j <= 8; ++j) {
            gx[i][j] = 10.0 * i + jitter(rng);
            gy[i][j] = 10.0 * j + jitter(rng);
        }
    kuz::testing::ScriptedUi ui;
    Model m;
    std::vector<TriangleFace> faces;
    int number = 0;
    const auto corner = [&](double x, double y, char digit) {
        m.newPointNr = std::to_string(++number);
        m.newPointCode = makePointCode(m.codes(), "TRK", digit, '0');
        m.newXp = x0 + x;
        m.newYp = y0 + y;
        m.newZp = height(x, y);
        punkttype* at = m.pointTail;
        m.insertPoint(at);
        m.setSelected(at, true);
    };
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 8; ++j) {
            if (!inL(i, j))
                continue;
            const double ax = gx[i][j], ay = gy[i][j], bx = gx[i + 1][j], by = gy[i + 1][j];
            const double cx = gx[i + 1][j + 1], cy = gy[i + 1][j + 1], dx = gx[i][j + 1],
                         dy = gy[i][j + 1];
            for (const auto& t : {std::array<double, 6>{ax, ay, bx, by, cx, cy},
                                  std::array<double, 6>{ax, ay, cx, cy, dx, dy}}) {
                corner(t[0], t[1], '1');
                corner(t[2], t[3], '1');
                corner(t[4], t[5], '8');
                faces.push_back(
                    {{x0 + t[0], y0 + t[1]}, {x0 + t[2], y0 + t[3]}, {x0 + t[4], y0 + t[5]}});
            }
        }
    const int terrainPoints = m.pointCount;
    ui.port.answerText("100").answerText("101").answerText("-").answerReal(0.5).answerInteger(0);
    ASSERT_TRUE(heightContours(m));
    // How far a world point lies outside the terrain (0 on it).
    const auto outside = [&](double x, double y) {
        double best = 1e9;
        for (const TriangleFace& f : faces) {
            const WorldPoint c[3] = {f.a, f.b, f.c};
            // The triangles run counter-clockwise: outside is right of an edge.
            double worst = -1e9;
            for (int k = 0; k < 3; ++k) {
                const WorldPoint& p = c[k];
                const WorldPoint& q = c[(k + 1) % 3];
                const double len = std::hypot(q.x - p.x, q.y - p.y);
                worst = std::max(worst, ((q.x - p.x) * (p.y - y) - (q.y - p.y) * (p.x - x)) / len);
            }
            best = std::min(best, std::max(worst, 0.0));
        }
        return best;
    };
    ViewState view;
    view.views[1] = {x0 - 10, y0 - 10, x0 + 130, y0 + 90, 0};
    view.scaleBasisX = view.scaleBasisY = 10000; // one pixel a centimetre
    view.initTrans();
    int contours = 0, splinePixels = 0, offPixels = 0, vertices = 0, straight = 0;
    double worstOutside = 0;
    std::vector<CurveVertex> line;
    int at = 0;
    for (const punkttype* p = m.pointHead; p; p = p->next) {
        if (++at <= terrainPoints)
            continue;
        line.push_back({p->gkod, p->xp, p->yp, p->zp});
        ++vertices;
        straight += p->gkod == 1;
        if (p->gkod != 9)
            continue;
        ++contours;
        PixelOutline outline;
        const PixelPoint first = view.worldToScreen(line.front().x, line.front().y);
        outline.addScreenPixel(QPoint(first.x, first.y));
        show_spline(view, line, true, outline);
        for (const QPoint& px : outline.points) {
            const WorldPoint w = view.screenToWorld(px.x(), px.y());
            const double off = outside(w.x, w.y);
            worstOutside = std::max(worstOutside, off);
            // Half a pixel's diagonal, and the millimetre within which the contour command
            // counts a point as on a triangle.
            if (off > 0.0071 + 0.001 && ++offPixels <= 5)
                ADD_FAILURE() << "contour " << contours << " at level " << p->zp << ": pixel "
                              << px.x() << ", " << px.y() << " lies " << off
                              << " m off the terrain";
        }
        splinePixels += static_cast<int>(outline.points.size());
        line.clear();
    }
    EXPECT_EQ(offPixels, 0) << "worst " << worstOutside << " m";
    EXPECT_GE(contours, 20);
    EXPECT_GT(splinePixels, 20 * contours); // the contours are curves, not their chords
    // The map of it, for a reviewer: the triangles and the contours with splines on.
    if (const QString build = qEnvironmentVariable("ZOV_BUILD_DIR"); !build.isEmpty()) {
        m.view.views[1] = {x0 - 5, y0 - 5, x0 + 125, y0 + 85, 0};
        m.view.curView = 1;
        QImage map(1300, 900, QImage::Format_RGB32);
        RedrawSettings settings;
        settings.splinesShown = true;
        plotpunkter(m, map, settings);
        QDir().mkpath(build + QStringLiteral("/screenshots"));
        map.save(build + QStringLiteral("/screenshots/kuz-spline-contours.png"));
    }
    // Only the curves that would leave the terrain are drawn straight.
    EXPECT_GT(straight, 0);
    EXPECT_LT(straight * 10, vertices) << straight << " of " << vertices;
}

} // namespace outline_builder_test
} // namespace zov::kuz::render
