// The map furniture pixel by pixel: the net's 10-pixel rule, zero lines, fine dots and
// values; the north arrow, the legend mark and the scale bar of a 1:500 layout; the
// picture rectangle's 3-pixel rule.

#include "kuz/model/model.h"
#include "kuz/model/render/map_furniture.h"

#include <gtest/gtest.h>

#include <QImage>

namespace zov::kuz::render {
namespace furniture_test {

const QRgb white = qRgb(255, 255, 255);
const QColor pen(0, 0, 255);

QImage blank(int w = 200, int h = 200) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(white);
    return image;
}

// Column = (xmax - x) * s, row = (ymax - y) * s with s = 200 / side.
ViewState viewOf(double xmin, double ymin, double xmax, double ymax) {
    ViewState v;
    v.views[1] = {xmin, ymin, xmax, ymax, 0};
    v.scaleBasisX = v.scaleBasisY = 200;
    v.initTrans();
    return v;
}

int countColour(const QImage& image, QRgb c, QRect area) {
    int n = 0;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            n += image.pixel(x, y) == c;
    return n;
}

TEST(FurnitureTest, NetNeedsTenPixelsASpacing) {
    const ViewState view = viewOf(-100, 0, 0, 100); // 2 pixels a unit
    NetStyle style;
    style.colour = pen;
    style.spacing = 4.5; // 9 pixels
    QImage image = blank();
    drawCoordinateNet(view, image, style);
    EXPECT_EQ(image, blank());
    style.spacing = 5; // 10 pixels
    drawCoordinateNet(view, image, style);
    EXPECT_EQ(image.pixel(100, 37), pen.rgb()); // x = -50
    EXPECT_EQ(image.pixel(37, 100), pen.rgb()); // y = 50
    EXPECT_EQ(image.pixel(101, 37), white);
    // No fine dots: ten spacings (50) are less than the diagonal (141).
    EXPECT_EQ(image.pixel(101, 101), white);
    style.spacing = 0;
    QImage none = blank();
    drawCoordinateNet(view, none, style);
    EXPECT_EQ(none, blank());
}

TEST(FurnitureTest, ZeroLinesAreThreePixelsWide) {
    const ViewState view = viewOf(-50, -50, 50, 50);
    NetStyle style;
    style.colour = pen;
    style.spacing = 20;
    QImage image = blank();
    drawCoordinateNet(view, image, style);
    for (const int c : {99, 100, 101}) {
        EXPECT_EQ(image.pixel(c, 10), pen.rgb()) << c; // x = 0
        EXPECT_EQ(image.pixel(10, c), pen.rgb()) << c; // y = 0
    }
    EXPECT_EQ(image.pixel(98, 10), white);
    EXPECT_EQ(image.pixel(60, 10), pen.rgb()); // x = 20
    EXPECT_EQ(image.pixel(59, 10), white);
}

TEST(FurnitureTest, CrossesAndFineDots) {
    // Spacing 10 and a diagonal of 85 units: dots every unit.
    const ViewState view = viewOf(-60, 0, 0, 60); // 3.33 pixels a unit
    NetStyle style;
    style.colour = pen;
    style.spacing = 10;
    style.asLines = false;
    QImage image = blank();
    drawCoordinateNet(view, image, style);
    EXPECT_EQ(image.pixel(103, 97), pen.rgb()); // dot at (-31, 31)
    EXPECT_EQ(image.pixel(105, 97), white);     // between dots
    EXPECT_EQ(image.pixel(104, 97), white);
    // The cross at (-30, 30): pixel (100, 100), arms of 0.1 cm = 4 pixels.
    EXPECT_EQ(image.pixel(97, 100), pen.rgb());
    EXPECT_EQ(image.pixel(100, 103), pen.rgb());
    EXPECT_EQ(image.pixel(102, 102), white);
    // High resolution screens: the four neighbours too.
    style.highDpi = true;
    QImage fat = blank();
    drawCoordinateNet(view, fat, style);
    EXPECT_EQ(fat.pixel(104, 97), pen.rgb());
    EXPECT_EQ(fat.pixel(103, 98), pen.rgb());
    EXPECT_EQ(fat.pixel(104, 98), white);
    // Ten spacings under the diagonal: no dots.
    const ViewState wide = viewOf(-100, 0, 0, 100);
    QImage plain = blank();
    drawCoordinateNet(wide, plain, style);
    EXPECT_EQ(plain.pixel(102, 102), white); // (-51, 49)
}

TEST(FurnitureTest, NetValuesByLabelSize) {
    const ViewState view = viewOf(-100, 0, 0, 100);
    NetStyle style;
    style.colour = pen;
    style.labelColour = QColor(128, 128, 128);
    style.numbers = true;
    style.pixelsPerMetre = 2;
    style.spacing = 50; // labels of 10 pixels
    QImage image = blank();
    drawCoordinateNet(view, image, style);
    const QRect bottom(100, 185, 40, 14), left(2, 88, 40, 12);
    EXPECT_NE(image.copy(bottom), blank().copy(bottom));
    EXPECT_NE(image.copy(left), blank().copy(left));
    style.spacing = 30; // labels of 6 pixels: too small
    QImage small = blank();
    drawCoordinateNet(view, small, style);
    style.numbers = false;
    QImage without = blank();
    drawCoordinateNet(view, without, style);
    EXPECT_EQ(small, without);
}

TEST(FurnitureTest, NorthArrowAndLegend) {
    const ViewState view = viewOf(-100, 0, 0, 100);
    PlotFrame frame;
    frame.northArrow = {-50, 20};
    frame.legend = {-20, 20};
    QImage image = blank();
    tegnpil(view, image, frame, pen);
    tegnSignatur(view, image, frame, pen);
    EXPECT_EQ(image, blank()); // neither is switched on
    frame.northArrowShown = frame.legendShown = true;
    tegnpil(view, image, frame, pen);
    tegnSignatur(view, image, frame, pen);
    // Shaft: 1.5 cm = 57 pixels up from row 160; head to 8 pixels either side 19 up.
    EXPECT_EQ(image.pixel(100, 160), pen.rgb());
    EXPECT_EQ(image.pixel(100, 104), pen.rgb());
    EXPECT_EQ(image.pixel(100, 100), white);
    EXPECT_EQ(countColour(image, pen.rgb(), QRect(92, 112, 8, 1)), 1);
    EXPECT_EQ(countColour(image, pen.rgb(), QRect(101, 112, 8, 1)), 1);
    EXPECT_EQ(image.pixel(100, 125), pen.rgb());
    // Legend: 2.5 cm = 95 pixels up from (40, 160).
    EXPECT_EQ(image.pixel(40, 160), pen.rgb());
    EXPECT_EQ(image.pixel(40, 70), pen.rgb());
    EXPECT_EQ(image.pixel(40, 60), white);
}

TEST(FurnitureTest, ScaleBarOfAFiveHundredLayout) {
    const ViewState view = viewOf(-100, 0, 0, 100);
    PlotFrame frame;
    frame.scaleBar = {-20, 20};
    frame.halfWidth = 50;
    frame.paperWidth = 100; // one paper unit is one map unit
    frame.layoutScale = 500;
    const QColor label(128, 128, 128);
    QImage image = blank();
    EXPECT_FALSE(tegnMaalestok(view, image, frame, pen, label, "Arial", 2));
    frame.scaleBarShown = true;
    EXPECT_TRUE(tegnMaalestok(view, image, frame, pen, label, "Arial", 2));
    // Four fields of 10 units from x = -20 to -60 (columns 40 to 120), 5 units high.
    EXPECT_EQ(image.pixel(80, 160), pen.rgb());
    EXPECT_EQ(image.pixel(80, 150), pen.rgb());
    for (const int c : {40, 44, 48, 52, 56, 60, 80, 100}) // fifths of the first field
        EXPECT_EQ(image.pixel(c, 155), pen.rgb()) << c;
    for (const int c : {42, 62, 81, 121})
        EXPECT_EQ(image.pixel(c, 155), white) << c;
    EXPECT_EQ(image.pixel(122, 150), white);
    // The labels stand on row 144 (8 units up), 12 pixels high, in the label colour.
    EXPECT_GT(countColour(image, label.rgb(), QRect(30, 128, 100, 17)), 20);
    EXPECT_EQ(countColour(image, label.rgb(), QRect(0, 146, 200, 54)), 0);
    // The last label is the widest ("40 m").
    EXPECT_GT(countColour(image, label.rgb(), QRect(124, 128, 20, 17)), 0);
}

TEST(FurnitureTest, TriangleIsClosed) {
    const ViewState view = viewOf(-100, 0, 0, 100);
    QImage image = blank();
    drawTriangle(view, image, {-10, 10}, {-90, 10}, {-50, 90}, pen);
    EXPECT_EQ(image.pixel(100, 180), pen.rgb()); // the base
    EXPECT_EQ(image.pixel(20, 180), pen.rgb());
    EXPECT_EQ(image.pixel(100, 20), pen.rgb()); // the apex
    EXPECT_EQ(image.pixel(100, 100), white);
}

TEST(FurnitureTest, PictureRectangleMovesFromThreePixels) {
    Model m;
    m.view.views[1] = {-100, 0, 0, 100, 0};
    m.view.scaleBasisX = m.view.scaleBasisY = 200;
    m.view.initTrans();
    Picture_type& pict = m.pictures[3];
    pict.Used = true;
    pict.Rect = {-80, 20, -20, 80, 0};                                // pixels 40 ... 160 both ways
    EXPECT_FALSE(RectBox1Paint(m, 3, QRect(42, 42, 120, 120), true)); // 2 pixels each side
    EXPECT_FALSE(RectBox1Paint(m, 3, QRect(38, 38, 124, 124), true));
    EXPECT_FALSE(RectBox1Paint(m, 3, QRect(43, 40, 120, 120), false)); // editing off
    EXPECT_FALSE(RectBox1Paint(m, 0, QRect(43, 40, 120, 120), true));
    EXPECT_TRUE(RectBox1Paint(m, 3, QRect(43, 40, 120, 120), true)); // left side 3 off
    EXPECT_DOUBLE_EQ(pict.Rect.xmin, -81.5);
    EXPECT_DOUBLE_EQ(pict.Rect.xmax, -21.5);
    EXPECT_DOUBLE_EQ(pict.Rect.ymin, 20);
    EXPECT_DOUBLE_EQ(pict.Rect.ymax, 80);
}

} // namespace furniture_test
} // namespace zov::kuz::render
