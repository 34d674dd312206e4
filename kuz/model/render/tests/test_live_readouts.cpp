// The live read-outs of the measuring and construction modes: polar values clockwise
// on the map from the last segment, and the perpendicular drawn at a line's end.

#include "kuz/model/render/live_readouts.h"

#include <gtest/gtest.h>

#include <QImage>

namespace zov::kuz::render {
namespace live_readouts_test {

// Two pixels a unit: column = -2 x, row = (100 - y) * 2; east on the map is -x.
ViewState view100() {
    ViewState v;
    v.views[1] = {-100, 0, 0, 100, 0};
    v.scaleBasisX = v.scaleBasisY = 200;
    v.initTrans();
    return v;
}

TEST(LiveReadoutTest, PolarValuesTurnClockwiseFromTheSegment) {
    const ViewState view = view100();
    const WorldPoint start{-50, 50}, north{-50, 70};
    struct Case {
        QPoint cursor;
        const char* unit;
        double angle;
        const char* text;
    };
    for (const Case& c :
         {Case{{140, 100}, "400 GON", 100, "100.0000"}, Case{{60, 100}, "400 GON", 300, "300.0000"},
          Case{{100, 140}, "360 GRAD", 180, "180.0000"}, Case{{100, 20}, "400 GON", 0, "0.0000"}}) {
        const auto r = visafstvin(view, c.cursor, start, north, c.unit, 3, 4);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->angle, c.angle, 1e-9) << c.cursor.x() << "," << c.cursor.y();
        EXPECT_EQ(r->angleText, c.text);
    }
    const auto r = visafstvin(view, {140, 100}, start, north, "400 GON", 3, 4);
    EXPECT_DOUBLE_EQ(r->distance, 20);
    EXPECT_EQ(r->distanceText, "20.000");
    EXPECT_FALSE(visafstvin(view, {140, 100}, start, start, "400 GON", 3, 4));
}

TEST(LiveReadoutTest, PerpendicularAtTheLineEndOnTheCursorSide) {
    const ViewState view = view100();
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    const WorldPoint start{-50, 50}, end{-50, 70}; // pixels (100, 100) and (100, 60)
    const auto east = visret(view, image, {140, 80}, start, end, Qt::red);
    ASSERT_TRUE(east);
    EXPECT_EQ(*east, " L\xE6ngde  =      20.000");
    EXPECT_EQ(image.pixel(120, 60), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(80, 60), qRgb(255, 255, 255));
    const auto west = visret(view, image, {70, 130}, start, end, Qt::blue);
    EXPECT_EQ(*west, " L\xE6ngde  =      15.000");
    EXPECT_EQ(image.pixel(80, 60), qRgb(0, 0, 255));
    QImage untouched = image;
    EXPECT_FALSE(visret(view, image, {70, 130}, start, start, Qt::blue));
    EXPECT_EQ(image, untouched);
}

} // namespace live_readouts_test
} // namespace zov::kuz::render
