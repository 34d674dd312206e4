// The map redraw through the model's view: probe pixels at known points, culled and
// unculled renders alike, the coordinate net's 10-pixel rule, the scale text; the
// scale bar's units and labels.

#include "kuz/model/map_furniture.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/model/tests/model_points.h"

#include <gtest/gtest.h>

#include <QImage>

#include <random>

namespace zov::kuz::render {
namespace redraw_test {

void addPoint(Model& m, std::string_view nr, char digit, double x, double y) {
    kuz::testing::appendPoint(m, nr, makePointCode(m.codes(), "100", digit, '0'), x, y,
                              undefinedReal);
    m.dataExtents.extend(x, y, undefinedReal);
}

RedrawSettings plainSettings() {
    RedrawSettings s;
    s.colourOfIndex = [](int i) {
        return i == 8 ? QColor(128, 128, 128) : i == 0 ? QColor(Qt::black) : QColor(0, 0, 255);
    };
    s.antiAlias = false;
    return s;
}

TEST(RedrawTest, ProbePixelsAtKnownPoints) {
    Model m;
    addPoint(m, "1", '0', -50, 50); // a single point in the middle
    addPoint(m, "2", '1', -90, 10); // a line across the lower left
    addPoint(m, "3", '9', -10, 10);
    m.view.views[1] = {-100, 0, 0, 100, 0};
    QImage image(200, 200, QImage::Format_RGB32);
    MiniViews mini;
    const RedrawResult r = plotpunkter(m, image, plainSettings(), &mini);
    EXPECT_EQ(mini.bitmaps[1], image); // the mini view of view 1 for the next save
    // Column = (xmax - x) * 2, row = (ymax - y) * 2.
    EXPECT_EQ(image.pixel(98, 98), qRgb(0, 0, 255));       // the marker's corner
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255)); // hollow
    EXPECT_EQ(image.pixel(100, 180), qRgb(0, 0, 255));     // on the line at x = -50, y = 10
    EXPECT_EQ(image.pixel(100, 170), qRgb(255, 255, 255));
    EXPECT_EQ(r.drawnPoints, 3);
    EXPECT_NEAR(r.pixelsPerMetre, 2, 1e-12);
    EXPECT_EQ(r.scaleText, "1:1900 (100x100m)"); // 38 pixels a cm * 100 / 2 pixels a metre
    EXPECT_EQ(m.pointHead->objekt, 1);
    EXPECT_EQ(m.pointTail->objekt, 2);
    EXPECT_TRUE(m.pointTail->inside);
}

TEST(RedrawTest, LinesEndWhereTheCodeChangesAndEndsAfterSinglePointsStartLines) {
    Model m;
    addPoint(m, "1", '0', -50, 90);
    addPoint(m, "2", '9', -90, 50); // after a single point: starts a line
    addPoint(m, "3", '9', -10, 50);
    m.view.views[1] = {-100, 0, 0, 100, 0};
    QImage image(200, 200, QImage::Format_RGB32);
    plotpunkter(m, image, plainSettings());
    EXPECT_EQ(image.pixel(100, 100), qRgb(0, 0, 255));
}

TEST(RedrawTest, CulledAndUnculledRendersAreIdentical) {
    Model m;
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> u(0, 1000);
    for (int i = 0; i < 6000; ++i) {
        const bool line = i % 3 != 0;
        addPoint(m, std::to_string(i + 1), line ? (i % 3 == 1 ? '1' : '9') : '0', -u(rng), u(rng));
    }
    m.dataBox = DataBox::fromExtents(m.dataExtents);
    m.blocksStale = true;
    RedrawSettings s = plainSettings();
    s.antiAlias = true;
    m.view.views[1] = {-900, 100, -700, 300, 0}; // inside one cell of the first level
    QImage culled(300, 300, QImage::Format_RGB32), plain(300, 300, QImage::Format_RGB32);
    s.blockCulling = true;
    const RedrawResult a = plotpunkter(m, culled, s);
    s.blockCulling = false;
    const RedrawResult b = plotpunkter(m, plain, s);
    EXPECT_EQ(culled, plain);
    EXPECT_LT(a.drawnPoints, b.drawnPoints); // far objects were skipped
    EXPECT_NE(m.pointHead->bloknr, 0);
}

TEST(RedrawTest, NetNeedsTenPixelsASpacing) {
    const auto netPixels = [](double spacing) {
        Model m;
        m.view.views[1] = {-100, 0, 0, 100, 0};
        RedrawSettings s = plainSettings();
        s.gridShown = true;
        s.gridSpacing = spacing;
        QImage image(200, 200, QImage::Format_RGB32); // 2 pixels a unit
        plotpunkter(m, image, s);
        int grey = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                grey += image.pixel(x, y) == qRgb(128, 128, 128);
        return grey;
    };
    EXPECT_EQ(netPixels(4.5), 0); // 9 pixels
    EXPECT_GT(netPixels(5), 0);   // 10 pixels
    // An empty catalogue still gets its scale text.
    Model empty;
    empty.view.views[1] = {-100, 0, 0, 100, 0};
    QImage image(100, 100, QImage::Format_RGB32);
    EXPECT_EQ(plotpunkter(empty, image, plainSettings()).scaleText, "1:3800 (100x100m)");
}

TEST(RedrawTest, PicturesLieWhereTheyArePlacedWithTheirLook) {
    Model m;
    m.view.views[1] = {-100, 0, 0, 100, 0};
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(qRgb(240, 0, 0));
    Picture_type& p = m.pictures[1];
    p.Used = p.Vis = p.located = true;
    p.Rect = {-50, 50, 0, 100, 0}; // the upper left quarter: the map's rightward axis is -x
    p.Mono = true;
    setPictureBitmap(p, red);
    QImage image(200, 200, QImage::Format_RGB32);
    plotpunkter(m, image, plainSettings());
    EXPECT_EQ(image.pixel(50, 50), qRgb(80, 80, 80)); // (240 + 0 + 0) div 3
    EXPECT_EQ(image.pixel(150, 50), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 150), qRgb(255, 255, 255));
    p.Vis = false;
    plotpunkter(m, image, plainSettings());
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 255, 255));
}

TEST(FurnitureTest, ScaleBarUnitsAndLabels) {
    EXPECT_EQ(scaleBarLabels(500), (std::vector<std::string>{"0", "10", "20", "30", "40 m"}));
    EXPECT_EQ(scaleBarUnit(10), 0.25);
    EXPECT_EQ(scaleBarUnit(14.99), 0.25);
    EXPECT_EQ(scaleBarUnit(15), 0.5);
    EXPECT_EQ(scaleBarUnit(1000), 25);
    EXPECT_EQ(scaleBarUnit(7499999), 100000);
    EXPECT_EQ(scaleBarUnit(7500000), 250000);
    EXPECT_EQ(scaleBarUnit(15000000), 500000);
    EXPECT_EQ(scaleBarLabels(200000), (std::vector<std::string>{"0", "5", "10", "15", "20 km"}));
    ViewState v;
    v.views[1] = {0, 0, 100, 100, 0};
    v.scaleBasisX = v.scaleBasisY = 200;
    v.initTrans();
    EXPECT_FALSE(netDrawable(v, 4.5));
    EXPECT_TRUE(netDrawable(v, 5));
}

} // namespace redraw_test
} // namespace zov::kuz::render
