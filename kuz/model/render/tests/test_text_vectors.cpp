// Text and symbols to line objects: the geometry digits of each figure, numbering,
// code and positions; a text's outline lies where plottxt draws it.

#include "kuz/model/model.h"
#include "kuz/model/render/text_vectors.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>

#include <cmath>
#include <string>
#include <vector>

namespace zov::kuz::render {
namespace text_vectors_test {

void view100(Model& m) {
    m.view.views[1] = {-100, 0, 0, 100, 0};
    m.view.scaleBasisX = m.view.scaleBasisY = 200;
    m.view.initTrans();
}

std::string digits(const Model& m) {
    std::string s;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        s += static_cast<char>('0' + p->gkod);
    return s;
}

// A 200 by 200 canvas at 2 pixels a metre.
DrawContext textContext(QImage& image) {
    DrawContext ctx;
    ctx.canvas = &image;
    ctx.width = ctx.height = 200;
    ctx.pixelsPerMetre = 2;
    return ctx;
}

TEST(TextVectorsTest, FiguresBecomeLinesAndAreas) {
    Model m;
    view100(m);
    m.activeCode = "100";
    QPainterPath path;
    path.addRect(20, 20, 40, 40); // closed: 4 corners
    path.moveTo(100, 100);        // open: 3 vertices
    path.lineTo(140, 100);
    path.lineTo(140, 140);
    path.addRect(150, 150, 20, 20); // closed, last of the path
    EXPECT_EQ(Vektor_txt(m, path, 12.5), 11);
    EXPECT_EQ(digits(m), "11161191118");
    EXPECT_EQ(m.pointHead->pktnr.view(), "1");
    EXPECT_EQ(m.pointTail->pktnr.view(), "11");
    EXPECT_EQ(m.pointHead->pkode.view().substr(0, 3), "100");
    // Pixel (20, 20) is the world point (-10, 90).
    EXPECT_DOUBLE_EQ(m.pointHead->xp, -10);
    EXPECT_DOUBLE_EQ(m.pointHead->yp, 90);
    EXPECT_DOUBLE_EQ(m.pointHead->zp, 12.5);
    EXPECT_TRUE(m.dataChanged);
    EXPECT_EQ(Vektor_txt(m, QPainterPath(), 0), 0);
}

TEST(TextVectorsTest, TextOutlineWhereTheTextStands) {
    QImage image(200, 200, QImage::Format_RGB32);
    const DrawContext ctx = textContext(image);
    TextStyle style;
    style.size = 1000;       // 20 pixels
    style.justification = 1; // left, on the baseline
    const QPainterPath path = textOutlinePath(ctx, style, "IH", QPointF(50, 100));
    ASSERT_FALSE(path.isEmpty());
    const QRectF box = path.boundingRect();
    EXPECT_GE(box.left(), 49);
    EXPECT_LE(box.bottom(), 101);
    EXPECT_GT(box.height(), 8);
    // Turned a quarter: it runs up the screen.
    style.rotation = 270;
    const QRectF up = textOutlinePath(ctx, style, "IH", QPointF(100, 100)).boundingRect();
    EXPECT_GT(up.height(), up.width());
    EXPECT_TRUE(textOutlinePath(ctx, style, "IH", QPointF(300, 100)).isEmpty());
    style.size = 300; // 6 pixels: plottxt draws nothing
    EXPECT_TRUE(textOutlinePath(ctx, style, "IH", QPointF(100, 100)).isEmpty());
    Model m;
    view100(m);
    m.activeCode = "100";
    style.rotation = 180;
    style.size = 1000;
    Vektor_txt(m, textOutlinePath(ctx, style, "IH", QPointF(50, 100)), 0);
    EXPECT_GT(m.pointCount, 8);
    EXPECT_EQ(m.pointTail->gkod, 8);
}

// A text with curves and holes ("Ø8": outer rings, counters and a stroke) made into points:
// every vertex of the flattened outline in order, the closing repeat of a ring dropped,
// at its world position, with the digit of its place in its figure.
TEST(TextVectorsTest, ExplodedTextKeepsEveryOutlineVertex) {
    QImage image(200, 200, QImage::Format_RGB32);
    const DrawContext ctx = textContext(image);
    TextStyle style;
    style.fontName = "DejaVu Sans";
    style.size = 2000; // 40 pixels
    style.justification = 1;
    const QPainterPath path = textOutlinePath(ctx, style,
                                              "\xD8"
                                              "8",
                                              QPointF(40, 120));
    ASSERT_FALSE(path.isEmpty());

    struct Expected {
        double column, row;
        char digit;
    };
    std::vector<Expected> expected;
    const QList<QPolygonF> figures = path.toSubpathPolygons();
    for (const QPolygonF& figure : figures) {
        // A ring's last vertex repeats its first.
        const bool ring = figure.size() > 2 && figure.first() == figure.last();
        const qsizetype count = ring ? figure.size() - 1 : figure.size();
        for (qsizetype k = 0; count > 1 && k < count; ++k) {
            const char digit = k + 1 < count ? '1' : ring ? '6' : '9';
            expected.push_back({figure.at(k).x(), figure.at(k).y(), digit});
        }
    }
    ASSERT_GT(expected.size(), 20u);
    expected.back().digit = '8';

    Model m;
    view100(m);
    m.activeCode = "100";
    ASSERT_EQ(Vektor_txt(m, path, 3.25), static_cast<int>(expected.size()));
    std::string want, got;
    int i = 0;
    for (const punkttype* p = m.pointHead; p; p = p->next, ++i) {
        const WorldPoint w = m.view.screenToWorld(expected[i].column, expected[i].row);
        EXPECT_DOUBLE_EQ(p->xp, w.x) << i;
        EXPECT_DOUBLE_EQ(p->yp, w.y) << i;
        EXPECT_DOUBLE_EQ(p->zp, 3.25) << i;
        EXPECT_EQ(p->pktnr.view(), std::to_string(i + 1));
        EXPECT_EQ(p->pkode.view().substr(0, 3), "100");
        want += expected[i].digit;
        got += static_cast<char>('0' + p->gkod);
    }
    EXPECT_EQ(got, want);
    // The points of this text in DejaVu Sans as they have always been made: six closed
    // rings, the last one ending the outline.
    if (QFontInfo(QFont("DejaVu Sans")).family() == "DejaVu Sans") {
        EXPECT_EQ(got,
                  "11111111611111111611111111111111111111111111111611111111111111161111111111111111"
                  "11111111111111161111111111111118");
    }
}

} // namespace text_vectors_test
} // namespace zov::kuz::render
