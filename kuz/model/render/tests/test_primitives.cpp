// Point markers, text layout by justification and text objects on small images.

#include "kuz/model/render/primitives.h"
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>

#include <cmath>
#include <random>

namespace zov::kuz::render {
namespace primitives_test {

using namespace platform::literals;

QImage white(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

DrawContext contextFor(QImage& image) {
    DrawContext ctx;
    ctx.canvas = &image;
    ctx.width = image.width();
    ctx.height = image.height();
    ctx.colourOfIndex = [](int index) { return index == 0 ? QColor(Qt::black) : QColor(Qt::red); };
    return ctx;
}

TEST(PrimitivesTest, MarkersOnlyStrictlyInsideTheCanvas) {
    QImage image = white(20, 20);
    DrawContext ctx = contextFor(image);
    plot_point(ctx, 0, 10, true, 2, 1);
    plot_point(ctx, 10, 0, true, 2, 1);
    plot_point(ctx, 20, 10, true, 2, 1);
    EXPECT_EQ(image, white(20, 20));
    plot_point(ctx, 1, 10, false, 2, 1);
    EXPECT_EQ(image.pixel(0, 10), qRgb(255, 255, 255)); // inside; its left side lies off the canvas
    EXPECT_EQ(image.pixel(3, 12), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 12), qRgb(255, 0, 0));
    // A solid marker is white inside its border; without colours it is drawn in index 0.
    QImage solid = white(20, 20);
    DrawContext s = contextFor(solid);
    s.showColours = false;
    solid.fill(Qt::blue);
    plot_point(s, 10, 10, true, 2, 1);
    EXPECT_EQ(solid.pixel(8, 8), qRgb(0, 0, 0));
    EXPECT_EQ(solid.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(solid.pixel(12, 11), qRgb(0, 0, 0));
    EXPECT_EQ(solid.pixel(13, 10), qRgb(0, 0, 255));
}

TEST(PrimitivesTest, LayoutByJustification) {
    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    const QFontMetricsF m(font);
    const double w = m.horizontalAdvance("AB"), ht = m.height();
    struct Case {
        int just;
        double x, baseline;
        bool box;
        double left, top, right, bottom;
    };
    for (const Case& c :
         {Case{0, 0, m.ascent(), true, 0, 0, w, ht}, Case{1, 0, 0, false, 0, 0, 0, 0},
          Case{2, 0, m.ascent() - ht, true, 0, -ht, w, 0},
          Case{7, -w / 2, 0, true, -w / 2, -ht, w / 2, 0},
          Case{8, -w / 2, m.ascent() - ht, true, -w / 2, -ht, w / 2, 0},
          Case{12, -w, m.ascent(), true, -w, 0, 0, ht}, Case{13, -w, 0, false, 0, 0, 0, 0},
          Case{14, -w, m.ascent() - ht, true, -w, -ht, 0, 0}, Case{4, 0, 0, false, 0, 0, 0, 0}}) {
        const TextLayout l = layoutText(c.just, "AB", m);
        ASSERT_EQ(l.pieces.size(), 1u) << c.just;
        EXPECT_DOUBLE_EQ(l.pieces[0].baseline.x(), c.x) << c.just;
        EXPECT_DOUBLE_EQ(l.pieces[0].baseline.y(), c.baseline) << c.just;
        EXPECT_EQ(l.hasBox, c.box) << c.just;
        if (c.box) {
            EXPECT_DOUBLE_EQ(l.left, c.left);
            EXPECT_DOUBLE_EQ(l.top, c.top);
            EXPECT_DOUBLE_EQ(l.right, c.right);
            EXPECT_DOUBLE_EQ(l.bottom, c.bottom);
        }
    }
    // 15: "12a" writes "12", then "a" after it half a text height higher.
    const TextLayout l = layoutText(15, "12a", m);
    ASSERT_EQ(l.pieces.size(), 2u);
    EXPECT_EQ(l.pieces[0].text, "12");
    EXPECT_EQ(l.pieces[1].text, "a");
    EXPECT_DOUBLE_EQ(l.pieces[0].baseline.x(), -m.horizontalAdvance("12") / 2);
    EXPECT_DOUBLE_EQ(l.pieces[1].baseline.x(), m.horizontalAdvance("12") / 2);
    EXPECT_DOUBLE_EQ(l.pieces[1].baseline.y(), l.pieces[0].baseline.y() - ht / 2);
    EXPECT_FALSE(l.hasBox);
}

TEST(PrimitivesTest, TextObjectsBoxesAndSizes) {
    TextStyle style;
    style.size = 200; // 2 map units
    style.fontName = "DejaVu Sans";
    style.justification = 0;
    style.boxKind = 2;
    style.boxLineColour = Qt::blue;
    point4Type corners{};
    QImage image = white(200, 200);
    DrawContext ctx = contextFor(image);
    ctx.pixelsPerMetre = 10; // 20 pixels high
    ASSERT_TRUE(plottxt(ctx, style, "AB", {50, 50}, corners));
    EXPECT_NE(image, white(200, 200));
    EXPECT_EQ(corners[0].x, 50);
    EXPECT_EQ(corners[0].y, 50);
    EXPECT_GT(corners[2].x, 60);
    EXPECT_GT(corners[2].y, 65);
    // The rounded box's upper side.
    const int middle = (corners[0].x + corners[2].x) / 2;
    EXPECT_TRUE(image.pixel(middle, 49) == qRgb(0, 0, 255) ||
                image.pixel(middle, 50) == qRgb(0, 0, 255));
    // Turned by 90 degrees: the corners turn with it, a rounded box is not drawn.
    style.rotation = 90;
    QImage turned = white(200, 200), plain = white(200, 200);
    DrawContext t = contextFor(turned), p = contextFor(plain);
    t.pixelsPerMetre = p.pixelsPerMetre = 10;
    point4Type turnedCorners{};
    ASSERT_TRUE(plottxt(t, style, "AB", {100, 100}, turnedCorners));
    TextStyle noBox = style;
    noBox.boxKind = 0;
    point4Type ignored{};
    ASSERT_TRUE(plottxt(p, noBox, "AB", {100, 100}, ignored));
    EXPECT_EQ(turned, plain);
    // Escapement round(90 + 180) = 270 degrees: the text runs down the screen.
    EXPECT_EQ(turnedCorners[0].x, 100);
    EXPECT_EQ(turnedCorners[0].y, 100);
    EXPECT_EQ(turnedCorners[3].x, 100);
    EXPECT_GT(turnedCorners[3].y, 110);
    // Too small, too large, outside, a font that is missing.
    style.rotation = 180;
    ctx.pixelsPerMetre = 3; // 6 pixels
    EXPECT_FALSE(plottxt(ctx, style, "AB", {50, 50}, corners));
    EXPECT_EQ(corners[2].x, 0);
    ctx.pixelsPerMetre = 50; // 100 pixels: half the canvas
    EXPECT_FALSE(plottxt(ctx, style, "AB", {50, 50}, corners));
    ctx.pixelsPerMetre = 10;
    EXPECT_FALSE(plottxt(ctx, style, "AB", {0, 50}, corners));
    style.fontName = "Ingen Skrift Med Dette Navn";
    EXPECT_TRUE(plottxt(ctx, style, std::string("Æbleø"_cp), {50, 120}, corners));
}

// A text of two megabytes draws what the map shows of it, as the part that can be seen
// drawn by itself does: left-justified its start, right-justified its end; its box
// still spans the whole text.
TEST(PrimitivesTest, AVeryLongTextDrawsWhatCanBeSeen) {
    std::string longText;
    for (int i = 0; i < 200000; ++i)
        longText += "0123456789";
    TextStyle style;
    style.size = 200;
    style.fontName = "DejaVu Sans";
    const struct {
        int justification;
        std::string shown; // the part that reaches the 300 x 200 map
    } cases[] = {{0, longText.substr(0, 4000)}, {12, longText.substr(longText.size() - 4000)}};
    for (const auto& c : cases) {
        style.justification = c.justification;
        QImage whole = white(300, 200), part = white(300, 200);
        DrawContext w = contextFor(whole), p = contextFor(part);
        w.pixelsPerMetre = p.pixelsPerMetre = 10;
        point4Type corners{}, partCorners{};
        ASSERT_TRUE(plottxt(w, style, longText, {150, 100}, corners)) << c.justification;
        ASSERT_TRUE(plottxt(p, style, c.shown, {150, 100}, partCorners)) << c.justification;
        EXPECT_NE(whole, white(300, 200));
        EXPECT_EQ(whole, part) << c.justification;
        int span = 0;
        for (const PixelPoint& corner : corners)
            span = std::max(span, std::abs(corner.x - corners[0].x));
        EXPECT_GT(span, 1000000) << c.justification;
    }
}

// Many selection squares at once set the same pixels as the painter draws square by
// square, in their order, clipped at the canvas's edges.
TEST(PrimitivesTest, ManySelectionSquaresAreTheSquaresOneByOne) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(-10, 210), y(-10, 160);
    std::vector<PixelPoint> marks;
    for (int i = 0; i < 500; ++i)
        marks.push_back({x(rng), y(rng)});
    for (const bool solid : {false, true})
        for (const int scale : {1, 2}) {
            QImage many = white(200, 150), single = white(200, 150);
            DrawContext m = contextFor(many), s = contextFor(single);
            m.lineWidthScale = s.lineWidthScale = scale;
            show_selected(m, marks, Qt::red, solid);
            for (const PixelPoint& p : marks)
                show_selected(s, p.x, p.y, Qt::red, solid);
            EXPECT_NE(single, white(200, 150));
            EXPECT_EQ(many, single) << solid << " " << scale;
        }
}

} // namespace primitives_test
} // namespace zov::kuz::render
