// Text and symbols to line objects: the geometry digits of each figure, numbering,
// code and positions; a text's outline lies where plottxt draws it.

#include "kuz/model/model.h"
#include "kuz/model/render/text_vectors.h"

#include <gtest/gtest.h>

#include <QImage>

namespace zov::kuz::render {
namespace {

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

TEST(TextVectorsTest, FiguresBecomeLinesAndAreas) {
    Model m;
    view100(m);
    m.activeCode = "100";
    QPainterPath path;
    path.addRect(20, 20, 40, 40);       // closed: 4 corners
    path.moveTo(100, 100);              // open: 3 vertices
    path.lineTo(140, 100);
    path.lineTo(140, 140);
    path.addRect(150, 150, 20, 20);     // closed, last of the path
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
    DrawContext ctx;
    ctx.canvas = &image;
    ctx.width = ctx.height = 200;
    ctx.pixelsPerMetre = 2;
    TextStyle style;
    style.size = 1000; // 20 pixels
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

} // namespace
} // namespace zov::kuz::render
