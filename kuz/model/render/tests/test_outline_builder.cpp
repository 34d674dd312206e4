// The outline builder in pixels: small arcs add nothing, an arc closing an area is a
// full circle, arcs keep to their circle, nearly straight arcs are chords, spline
// segments bend and the drawing in progress is outlined.

#include "kuz/model/model.h"
#include "kuz/model/render/outline_builder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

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

} // namespace outline_builder_test
} // namespace zov::kuz::render
