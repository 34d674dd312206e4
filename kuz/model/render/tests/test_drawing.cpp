// The anti-aliased line drawer, the blended fill and the dashed lines, pixel by pixel;
// a fill compared with GDAL's rasterisation of the same polygon.

#include "kuz/model/render/ez_line.h"
#include "kuz/model/render/outline_fill.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/view_transform.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <QImage>

#include <charconv>
#include <cmath>
#include <sstream>

namespace zov::kuz::render {
namespace drawing_test {

QImage canvas(int w, int h, QRgb fill) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// The channel a white copy pen of alpha a leaves on black.
int onBlack(int a) {
    return a * 255 / 256;
}

TEST(EZLineTest, WidthOneAlphasByDistance) {
    EZLine line;
    line.SetProp(Qt::white, 1.0, 1.0, 0, true, false, PenStyle::Solid, PenMode::Copy);
    struct Case {
        double y;  // the line's row
        int row;   // the probed row
        int alpha; // expected alpha
    };
    // Centres 0, 0.25, 0.5, 1 and 1.25 pixels away; 1.5 and more unchanged.
    for (const Case& c : {Case{10, 10, 255}, Case{10.25, 10, 229}, Case{10.5, 10, 180},
                          Case{10.5, 11, 180}, Case{10, 11, 58}, Case{10, 9, 58},
                          Case{10.25, 9, 15}, Case{10.5, 9, 0}, Case{10, 12, 0}}) {
        QImage image = canvas(50, 30, qRgb(0, 0, 0));
        EXPECT_NEAR(line.segment({5, c.y}, {40, c.y}, 0, image), 35, 1e-12);
        EXPECT_EQ(qRed(image.pixel(20, c.row)), onBlack(c.alpha)) << c.y << " row " << c.row;
        EXPECT_EQ(qBlue(image.pixel(20, c.row)), onBlack(c.alpha));
    }
    // Round ends: a pixel 1.25 beyond the end on the line's axis gets 15.
    QImage image = canvas(50, 30, qRgb(0, 0, 0));
    line.segment({10, 10}, {30, 10}, 0, image);
    EXPECT_EQ(qRed(image.pixel(31, 10)), onBlack(58));
    EXPECT_EQ(qRed(image.pixel(32, 10)), 0);
    EXPECT_EQ(EZLine::coverage(1, 0.25), 229);
    EXPECT_EQ(EZLine::coverage(1, 1.25), 15);
}

TEST(EZLineTest, PatternsModesAndTransparency) {
    EXPECT_EQ(EZLine::pattern(PenStyle::Solid, 7.3), 1.0);
    EXPECT_EQ(EZLine::pattern(PenStyle::Clear, 7.3), 0.0);
    EXPECT_EQ(EZLine::pattern(PenStyle::Dash, 0), 0.0);
    EXPECT_EQ(EZLine::pattern(PenStyle::Dot, M_PI / 2), 1.0);
    EXPECT_EQ(EZLine::blend(PenMode::Copy, 255, 200, 0), 255 * 200 / 256);
    EXPECT_EQ(EZLine::blend(PenMode::Xor, 128, 0xF0, 0x0F), (128 * 0xFF + 127 * 0x0F) / 256);
    EXPECT_EQ(EZLine::blend(PenMode::Black, 100, 77, 200), 200 * 155 / 256);
    EXPECT_EQ(EZLine::blend(PenMode::Not, 255, 77, 200), 255 * 55 / 256);
    EXPECT_EQ(EZLine::blend(PenMode::Nop, 255, 77, 200), 200);

    EZLine line;
    line.SetProp(Qt::white, 1.0, 0.5, 0, true, false, PenStyle::Solid, PenMode::Copy);
    QImage image = canvas(50, 30, qRgb(0, 0, 0));
    line.segment({5, 10}, {40, 10}, 0, image);
    EXPECT_EQ(qGreen(image.pixel(20, 10)), onBlack(127));
    // Clear paints nothing and still measures; a segment off the bitmap too.
    line.SetProp(Qt::white, 3.0, 1.0, 0, true, false, PenStyle::Clear, PenMode::Copy);
    QImage clear = canvas(50, 30, qRgb(0, 0, 0));
    EXPECT_NEAR(line.segment({5, 10}, {45, 10}, 2, clear), 42, 1e-12);
    EXPECT_EQ(clear, canvas(50, 30, qRgb(0, 0, 0)));
    line.SetProp(Qt::white, 3.0, 1.0, 0, true, false, PenStyle::Solid, PenMode::Copy);
    EXPECT_NEAR(line.segment({-100, -50}, {-10, -50}, 5, clear), 95, 1e-12);
    EXPECT_NEAR(line.segment({100, 5}, {100, 25}, 0, clear), 20, 1e-12);
    EXPECT_EQ(clear, canvas(50, 30, qRgb(0, 0, 0)));
    // Wide lines partly outside, and zero-length ones, stay inside the bitmap.
    EXPECT_NEAR(line.segment({-20, -20}, {70, 50}, 0, clear), std::hypot(90, 70), 1e-9);
    line.segment({25, 15}, {25, 15}, 0, clear);
    EXPECT_EQ(qRed(clear.pixel(25, 15)), onBlack(255));
}

TEST(EZLineTest, DashPhaseCarriesAroundACorner) {
    EZLine line;
    line.SetProp(Qt::white, 1.0, 1.0, 0, true, false, PenStyle::Dash, PenMode::Copy);
    QImage corner = canvas(60, 60, qRgb(0, 0, 0));
    EXPECT_NEAR(line.PolyLine({{10, 10}, {30, 10}, {30, 50}}, corner), 60, 1e-12);
    EXPECT_NEAR(line.StartDistance, 60, 1e-12);
    // The second leg alone, started 20 pixels into the pattern, gives the same pixels.
    EZLine alone;
    alone.SetProp(Qt::white, 1.0, 1.0, 0, true, false, PenStyle::Dash, PenMode::Copy);
    QImage leg = canvas(60, 60, qRgb(0, 0, 0));
    alone.segment({30, 10}, {30, 50}, 20, leg);
    for (int y = 14; y < 50; ++y)
        for (int x = 28; x <= 32; ++x)
            ASSERT_EQ(corner.pixel(x, y), leg.pixel(x, y)) << x << "," << y;
    // A closed ring of a multi-part outline returns to its start.
    QImage rings = canvas(60, 60, qRgb(0, 0, 0));
    EZLine ring;
    ring.SetProp(Qt::white, 1.0, 1.0, 0, true, false, PenStyle::Solid, PenMode::Copy);
    EXPECT_NEAR(ring.PolyPolyLine({{10, 10}, {20, 10}, {20, 20}, {40, 40}, {50, 40}, {50, 50}},
                                  {3, 3}, rings),
                2 * (20 + std::hypot(10, 10)), 1e-9);
    EXPECT_EQ(qRed(rings.pixel(15, 15)), onBlack(255)); // the closing diagonal
}

TEST(OutlineFillTest, BlendedFillLeavesTheTopRow) {
    QImage image = canvas(40, 40, qRgb(255, 255, 255));
    PixelOutline square;
    for (const QPoint p : {QPoint(10, 10), QPoint(30, 10), QPoint(30, 30), QPoint(10, 30)})
        square.add(p);
    PaintPolyGon(image, square, QColor(0, 0, 0), 20);
    const QRgb tinted = qRgb(51, 51, 51);
    EXPECT_EQ(image.pixel(15, 10), qRgb(255, 255, 255)); // top row of the box
    EXPECT_EQ(image.pixel(15, 11), tinted);
    EXPECT_EQ(image.pixel(10, 20), tinted); // left column
    EXPECT_EQ(image.pixel(29, 29), tinted);
    EXPECT_EQ(image.pixel(30, 20), qRgb(255, 255, 255)); // outside the region
    EXPECT_EQ(image.pixel(9, 20), qRgb(255, 255, 255));
    // 2001 outline pixels: no fill.
    QImage big = canvas(40, 40, qRgb(255, 255, 255));
    PixelOutline many = square;
    while (many.points.size() < 2001)
        many.add(QPoint(10, 30));
    PaintPolyGon(big, many, QColor(0, 0, 0), 20);
    EXPECT_EQ(big, canvas(40, 40, qRgb(255, 255, 255)));
    // Degenerate outlines draw nothing and nothing out of bounds.
    PixelOutline line;
    line.add({-50, -50});
    line.add({100, 100});
    line.add({-50, -50});
    PaintPolyGon(big, line, QColor(0, 0, 0), 0);
    EXPECT_EQ(big, canvas(40, 40, qRgb(255, 255, 255)));
    PixelOutline huge;
    for (const QPoint p :
         {QPoint(-1000, -1000), QPoint(1000, -1000), QPoint(1000, 1000), QPoint(-1000, 1000)})
        huge.add(p);
    PaintPolyGon(big, huge, QColor(0, 0, 0), 0);
    EXPECT_EQ(big.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(big.pixel(39, 39), qRgb(0, 0, 0));
}

TEST(OutlineFillTest, DashesAndDots) {
    const auto runs = [](int style, int width) {
        QImage image = canvas(80, 10, qRgb(255, 255, 255));
        DrawDottedLine(image, {0, 5}, style, {60, 5}, Qt::black, width, 1);
        std::string row;
        for (int x = 0; x < 60; ++x)
            row += image.pixel(x, 5) == qRgb(0, 0, 0) ? '#' : '.';
        return row;
    };
    EXPECT_EQ(runs(1, 1), "#####.....#####.....#####.....#####.....#####.....#####.....");
    EXPECT_EQ(runs(2, 1), "#..#..#..#..#..#..#..#..#..#..#..#..#..#..#..#..#..#..#..#..");
    EXPECT_EQ(runs(0, 1), std::string(60, '.'));
    QImage image = canvas(10, 10, qRgb(255, 255, 255));
    DrawDottedLine(image, {3, 3}, 1, {3, 3}, Qt::black, 1, 1);
    EXPECT_EQ(image, canvas(10, 10, qRgb(255, 255, 255)));
}

TEST(OutlineFillTest, FillMatchesGdalRasterize) {
    ZOV_REQUIRE_PEER(test_support::onPath("gdal_rasterize") &&
                         test_support::onPath("gdal_translate"),
                     "gdal_rasterize and gdal_translate (gdal-bin)");
    kuz::testing::TempFolder folder;
    // A 100 x 100 map unit view onto 200 x 200 pixels.
    ViewState view;
    view.views[1] = {-1100, 6000, -1000, 6100, 0};
    view.scaleBasisX = view.scaleBasisY = 200;
    view.initTrans();
    const double polygon[][2] = {{-1010.3, 6010.7}, {-1050.2, 6004.9}, {-1091.6, 6040.2},
                                 {-1080.4, 6091.1}, {-1040.8, 6095.5}, {-1021.7, 6060.3}};
    PixelOutline outline;
    std::ostringstream wkt;
    wkt.precision(12);
    wkt << "id,WKT\n1,\"POLYGON((";
    for (const auto& p : polygon) {
        const PixelPoint px = view.worldToScreen(p[0], p[1]);
        outline.add({px.x, px.y});
        wkt << -p[0] << " " << p[1] << ",";
    }
    wkt << -polygon[0][0] << " " << polygon[0][1] << "))\"\n";
    QImage image = canvas(200, 200, qRgb(255, 255, 255));
    PaintPolyGon(image, outline, QColor(0, 0, 0), 0);

    kuz::testing::writeBytes(folder.file("p.csv"), wkt.str());
    // The world's first axis is -x: the canvas's left edge is at -xmax.
    const auto rasterize = test_support::runProgram(
        {"gdal_rasterize", "-q", "-burn", "1", "-ot", "Byte", "-te", "1000", "6000", "1100", "6100",
         "-ts", "200", "200", folder.file("p.csv"), folder.file("p.tif")});
    ASSERT_EQ(rasterize.exitCode, 0) << rasterize.out;
    const auto translate = test_support::runProgram(
        {"gdal_translate", "-q", "-of", "AAIGrid", folder.file("p.tif"), folder.file("p.asc")});
    ASSERT_EQ(translate.exitCode, 0) << translate.out;
    std::istringstream grid(kuz::testing::readBytes(folder.file("p.asc")));
    std::string word;
    int columns = 0, rows = 0;
    // Header words, then the values row by row from the top.
    while (grid >> word) {
        std::string lower = word;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value;
        grid >> value;
        if (lower == "ncols")
            std::from_chars(value.data(), value.data() + value.size(), columns);
        else if (lower == "nrows")
            std::from_chars(value.data(), value.data() + value.size(), rows);
        else if (lower == "cellsize" || lower == "dy")
            break;
    }
    ASSERT_EQ(columns, 200);
    ASSERT_EQ(rows, 200);
    std::string token;
    std::streampos rest = grid.tellg();
    grid >> token;
    if (token.find_first_not_of("0123456789") != std::string::npos) {
        grid >> token; // a NODATA_value line
        rest = grid.tellg();
    }
    grid.seekg(rest);
    int both = 0, either = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            int v = 0;
            grid >> v;
            const bool ours = image.pixel(x, y) == qRgb(0, 0, 0);
            const bool theirs = v == 1;
            both += ours && theirs;
            either += ours || theirs;
        }
    ASSERT_GT(either, 10000);
    EXPECT_GE(static_cast<double>(both) / either, 0.98) << both << " / " << either;
}

} // namespace drawing_test
} // namespace zov::kuz::render
