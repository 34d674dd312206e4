// The redraw's layers over the data: symbols, the coordinate net, selection marks and
// the drawing in progress, point labels, vertex markers, splines, the furniture of the
// plot frame, black-and-white printing and the abort request, probed pixel by pixel.

#include "base/core/colour_tables.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/render/outline_builder.h"
#include "kuz/model/render/primitives.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/model_points.h"
#include "kuz/model/tests/table_codes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <random>
#include <set>

namespace zov::kuz::render {
namespace redraw_hooks_test {

const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0), green = qRgb(0, 255, 0),
           blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0), grey = qRgb(128, 128, 128);

punkttype* addPoint(Model& m, std::string_view nr, std::string_view code, char digit, double x,
                    double y, int codeIdx = 0, double z = undefinedReal) {
    punkttype* at =
        kuz::testing::appendPoint(m, nr, makePointCode(m.codes(), code, digit, '0'), x, y, z);
    at->pcolor = 1;
    at->codeTableIdx = codeIdx;
    m.dataExtents.extend(x, y, z);
    return at;
}

// Colour 2 red, 3 green, 0 and 255 black, 8 grey, every other blue.
RedrawSettings settings() {
    RedrawSettings s;
    s.colourOfIndex = [](int i) {
        switch (i) {
        case 0:
        case 255:
            return QColor(Qt::black);
        case 2:
            return QColor(Qt::red);
        case 3:
            return QColor(Qt::green);
        case 8:
            return QColor(128, 128, 128);
        default:
            return QColor(Qt::blue);
        }
    };
    s.antiAlias = false;
    s.selectionMarks = false;
    s.symbolFont = "DejaVu Sans";
    s.textFont = "DejaVu Sans";
    s.labelFont = QFont("DejaVu Sans");
    s.labelFont.setPixelSize(12);
    s.labelColour = Qt::green;
    return s;
}

// The view -100..0 by 0..100 on 200 x 200 pixels: column = -2x, row = 2 (100 - y).
constexpr view_type kView{-100, 0, 0, 100, 0};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};
Box boxOf(const QImage& image, QRgb colour) {
    Box b;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

CodeEntry symbolEntry(std::string kode, int type, std::string symb, int colour) {
    CodeEntry e = kuz::testing::entry(std::move(kode), "Symbol", 1);
    e.symbType = type;
    e.symb = std::move(symb);
    e.symbSize = 10; // 20 pixels at 2 pixels a unit
    e.symbColor = colour;
    return e;
}

TEST(RedrawHooksTest, SinglePointsCarryTheirCodesSymbols) {
    kuz::testing::TempFolder folder;
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    ASSERT_TRUE(bitmap.save(QString::fromStdString(folder.file("sym.png"))));
    SymbolPictures pictures({folder.file("sym.png")});
    kuz::testing::TableCodes table({symbolEntry("200", 2, "1", 3), symbolEntry("300", 0, "", 1),
                                    symbolEntry("400", 1, "X", 2)});
    Model m;
    m.setCodeLookup(&table);
    addPoint(m, "1", "200", '0', -50, 50, 1); // bitmap symbol at (100, 100)
    addPoint(m, "2", "300", '0', -20, 80, 2); // no symbol: a hollow marker at (40, 40)
    addPoint(m, "3", "400", '0', -80, 20, 3); // font symbol "X" at (160, 160)
    m.view.views[1] = kView;
    RedrawSettings s = settings();
    s.symbolPictures = &pictures;
    QImage image(200, 200, QImage::Format_RGB32);
    plotpunkter(m, image, s);
    // The picture fills the 20-pixel square centred on the point.
    const Box picture = boxOf(image, green);
    EXPECT_EQ(picture.left, 90);
    EXPECT_EQ(picture.right, 109);
    EXPECT_EQ(picture.top, 90);
    EXPECT_EQ(picture.bottom, 109);
    EXPECT_EQ(image.pixel(38, 38), blue); // the marker in the symbol colour
    EXPECT_EQ(image.pixel(40, 40), white);
    // The character in red about its point, as tall as the symbol.
    const Box glyph = boxOf(image, red);
    EXPECT_GT(glyph.count, 10);
    EXPECT_GE(glyph.left, 148);
    EXPECT_LE(glyph.right, 172);
    EXPECT_GE(glyph.top, 148);
    EXPECT_LE(glyph.bottom, 172);
    EXPECT_LE(std::abs((glyph.left + glyph.right) / 2 - 160), 2);
    // Symbols hidden: every single point is a marker in its symbol colour.
    s.showSymbols = false;
    plotpunkter(m, image, s);
    EXPECT_EQ(image.pixel(100, 100), white);
    EXPECT_EQ(image.pixel(98, 98), green);
    EXPECT_EQ(image.pixel(158, 158), red);
}

TEST(RedrawHooksTest, NetLinesLieOnTheSpacing) {
    Model m;
    m.view.views[1] = kView;
    RedrawSettings s = settings();
    s.gridShown = true;
    s.gridSpacing = 20; // 40 pixels
    QImage image(200, 200, QImage::Format_RGB32);
    plotpunkter(m, image, s);
    for (const int at : {40, 80, 120, 160}) {
        EXPECT_EQ(image.pixel(at, 10), grey) << at; // x = -at / 2
        EXPECT_EQ(image.pixel(10, at), grey) << at; // y = 100 - at / 2
        EXPECT_EQ(image.pixel(at + 1, 10), white) << at;
        EXPECT_EQ(image.pixel(10, at + 1), white) << at;
    }
    EXPECT_EQ(image.pixel(60, 70), white);
    s.gridAsLines = false; // crosses at the net points only
    plotpunkter(m, image, s);
    EXPECT_EQ(image.pixel(80, 80), grey);
    EXPECT_EQ(image.pixel(81, 80), grey);
    EXPECT_EQ(image.pixel(80, 102), white); // between the arms and the fine dots
}

TEST(RedrawHooksTest, SelectedLineIsMarkedAndTheDrawingInProgressOutlined) {
    Model m;
    punkttype* a = addPoint(m, "1", "100", '1', -90, 50);
    punkttype* b = addPoint(m, "2", "100", '9', -10, 50);
    addPoint(m, "3", "100", '1', -90, 10);
    addPoint(m, "4", "100", '9', -10, 10);
    m.setSelected(a, true);
    m.setSelected(b, true);
    m.view.views[1] = kView;
    RedrawSettings s = settings();
    s.selectionMarks = true;
    s.selectionColour = Qt::red;
    s.rubberColour = Qt::green;
    QImage image(200, 200, QImage::Format_RGB32);
    plotpunkter(m, image, s);
    // Squares of half side 2 x point size round the selected vertices (180, 100), (20, 100).
    EXPECT_EQ(image.pixel(184, 100), red);
    EXPECT_EQ(image.pixel(16, 100), red);
    EXPECT_EQ(image.pixel(184, 180), white); // the unselected line has none
    EXPECT_EQ(image.pixel(100, 100), blue);
    // The drawing in progress: outlined while drawing, discarded in any other mode.
    m.addDrawVertex("10", -90, 90, 0);
    m.addDrawVertex("11", -10, 90, 0);
    s.drawingKept = true;
    plotpunkter(m, image, s);
    EXPECT_EQ(image.pixel(100, 20), green);
    ASSERT_NE(m.drawHead, nullptr);
    s.drawingKept = false;
    plotpunkter(m, image, s);
    EXPECT_EQ(m.drawHead, nullptr);
    EXPECT_EQ(image.pixel(100, 20), white);
}

TEST(RedrawHooksTest, LabelsStandAboveRightOfTheirPoints) {
    struct Case {
        const char* kind;
        const char* number;
        bool selected;
        bool onSelectedOnly;
        bool drawn;
    };
    const Case cases[] = {
        {"P", "17", false, false, true},
        {"K", "17", false, false, true},
        {"O", "17", false, false, true},
        {"Z", "17", false, false, true},
        {"L", "17", false, false, true},
        {"I", "17", false, false, false},
        {"P", "-17", false, false, false},
        {"Z", "-17", false, false, true}, // hidden numbers keep heights
        {"P", "17", false, true, false},
        {"P", "17", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.number);
        Model m;
        punkttype* p = addPoint(m, c.number, "100", '0', -50, 50, 0, 12.345);
        p->oprind = "GPS";
        m.setSelected(p, c.selected);
        m.view.views[1] = kView;
        RedrawSettings s = settings();
        s.labelKind = c.kind;
        s.labelsOnSelectedOnly = c.onSelectedOnly;
        QImage image(200, 200, QImage::Format_RGB32);
        plotpunkter(m, image, s);
        const Box label = boxOf(image, green);
        if (!c.drawn) {
            EXPECT_EQ(label.count, 0);
            continue;
        }
        ASSERT_GT(label.count, 0);
        // Bottom-left on the point's pixel (100, 100), behind the leading blank.
        EXPECT_GT(label.left, 100);
        EXPECT_LE(label.bottom, 100);
        EXPECT_GE(label.top, 100 - 15);
        EXPECT_LT(label.right, 100 + 60);
    }
    // Heights with the label decimals: "12.35" is wider than "12".
    const auto width = [](int decimals) {
        Model m;
        addPoint(m, "1", "100", '0', -50, 50, 0, 12.345);
        m.view.views[1] = kView;
        RedrawSettings s = settings();
        s.labelKind = "Z";
        s.labelHeightDecimals = decimals;
        QImage image(200, 200, QImage::Format_RGB32);
        plotpunkter(m, image, s);
        const Box b = boxOf(image, green);
        return b.right - b.left;
    };
    EXPECT_GT(width(2), width(0) + 10);
}

// Labels that start within one label height of more than two others write over each
// other and are not drawn; labels with room keep theirs, one grid cell apart or not.
TEST(RedrawHooksTest, LabelsTooCrowdedToReadAreLeftOut) {
    struct Case {
        int crowd;          // points a pixel apart at (100, 100)
        bool crowdLabelled; // their labels drawn
    };
    const Case cases[] = {{1, true}, {3, true}, {4, false}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crowd);
        Model m;
        for (int i = 0; i < c.crowd; ++i)
            addPoint(m, std::to_string(i + 1), "100", '0', -50 - (i % 2) * 0.5,
                     50 + (i / 20) * 0.5);
        addPoint(m, "99", "100", '0', -20, 80); // alone at (40, 40)
        m.view.views[1] = kView;
        RedrawSettings s = settings();
        s.labelKind = "P";
        QImage image(200, 200, QImage::Format_RGB32);
        plotpunkter(m, image, s);
        const auto labelled = [&](int left, int top, int right, int bottom) {
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x)
                    if (image.pixel(x, y) == green)
                        return true;
            return false;
        };
        EXPECT_TRUE(labelled(41, 26, 80, 40));
        EXPECT_EQ(labelled(101, 84, 150, 100), c.crowdLabelled);
    }

    // A grid of points 16 pixels apart, more than the 12-pixel label's height: every
    // label is drawn, exactly as each one alone would be.
    Model grid;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            addPoint(grid, std::to_string(row * 5 + column), "100", '0', -10 - column * 8,
                     90 - row * 8);
    grid.view.views[1] = kView;
    RedrawSettings s = settings();
    s.labelKind = "P";
    QImage all(200, 200, QImage::Format_RGB32);
    plotpunkter(grid, all, s);
    QImage oneByOne(200, 200, QImage::Format_RGB32);
    s.labelKind = "I";
    plotpunkter(grid, oneByOne, s);
    DrawContext label;
    label.canvas = &oneByOne;
    label.width = label.height = 200;
    label.labelFont = s.labelFont;
    label.labelColour = s.labelColour;
    label.labelRotation = s.labelRotation;
    label.labelAtBottomLeft = true;
    for (const punkttype* p = grid.pointHead; p; p = p->next) {
        const PixelPoint at = grid.view.worldToScreen(p->xp, p->yp);
        plotpnr(label, at.x, at.y, *p);
    }
    EXPECT_EQ(all, oneByOne);
}

TEST(RedrawHooksTest, PrinterLabelsTakeTheirSizeInPointsFromThePrinter) {
    const auto labelHeight = [](double pixelsPerInch) {
        Model m;
        addPoint(m, "1", "100", '0', -50, 50);
        m.view.views[1] = kView;
        RedrawSettings s = settings();
        s.labelKind = "P";
        s.labelFont = QFont("DejaVu Sans", 8);
        RedrawOutput printer;
        printer.updateType = 1;
        printer.pixelsPerInch = pixelsPerInch;
        QImage page(200, 200, QImage::Format_RGB32);
        plotpunkter(m, page, s, printer);
        const Box b = boxOf(page, green);
        return b.bottom - b.top;
    };
    // 8 points at 288 dots an inch: 32 pixels of font height, digits of some 23.
    EXPECT_GT(labelHeight(288), 18);
    EXPECT_LT(labelHeight(288), 34);
    EXPECT_GT(labelHeight(288), labelHeight(144) * 3 / 2);
}

TEST(RedrawHooksTest, VertexMarkersInTheirColourOverTheLines) {
    Model m;
    addPoint(m, "1", "100", '1', -90, 50);
    addPoint(m, "2", "100", '1', -50, 50); // (100, 100)
    addPoint(m, "3", "100", '9', -10, 50);
    addPoint(m, "4", "100", '0', -50, 20); // single points get none: (100, 160)
    m.view.views[1] = kView;
    RedrawSettings s = settings();
    s.vertexMarkers = true;
    s.vertexMarkerColourIndex = 3;
    QImage image(200, 200, QImage::Format_RGB32);
    plotpunkter(m, image, s);
    EXPECT_EQ(image.pixel(98, 98), green);
    EXPECT_EQ(image.pixel(100, 100), white); // solid: white inside, over the line
    EXPECT_EQ(image.pixel(98, 158), blue);   // the point's own hollow marker
    s.vertexMarkersSolid = false;
    plotpunkter(m, image, s);
    EXPECT_EQ(image.pixel(98, 98), green);
    EXPECT_EQ(image.pixel(100, 100), blue); // hollow: the line shows through
}

TEST(RedrawHooksTest, SplineLinesFollowTheOutlineBuilder) {
    Model m;
    addPoint(m, "1", "100", '1', -90, 50);
    addPoint(m, "2", "100", '2', -50, 80);
    addPoint(m, "3", "100", '2', -30, 40);
    addPoint(m, "4", "100", '9', -10, 60);
    m.view.views[1] = kView;
    RedrawSettings s = settings();
    QImage smooth(200, 200, QImage::Format_RGB32), straight(200, 200, QImage::Format_RGB32);
    plotpunkter(m, smooth, s);
    // Every pixel of the built outline is on the drawn line.
    std::vector<CurveVertex> vertices;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        vertices.push_back({p->gkod, p->xp, p->yp, p->zp});
    PixelOutline outline;
    outline.addScreenPixel(QPoint(180, 100));
    show_spline(m.view, vertices, true, outline);
    ASSERT_GT(outline.points.size(), 8u); // sampled, not just the four vertices
    for (const QPoint& q : outline.points)
        EXPECT_EQ(smooth.pixel(q), blue) << q.x() << "," << q.y();
    s.splinesShown = false;
    plotpunkter(m, straight, s);
    EXPECT_NE(smooth, straight);
    EXPECT_EQ(straight.pixel(80, 80), blue); // the chord from (100, 40) to (60, 120) at its middle
}

TEST(RedrawHooksTest, PlotFrameCarriesItsFurnitureUnlessHidden) {
    Model m;
    m.view.views[1] = kView;
    RedrawSettings s = settings();
    s.plotFrameSet = true;
    s.plotFrame = {WorldPoint{-90, 90}, WorldPoint{-10, 90}, WorldPoint{-90, 10},
                   WorldPoint{-10, 10}};
    s.furniture.northArrowShown = true;
    s.furniture.northArrow = {-50, 20}; // (100, 160): a 1.5 cm shaft upwards
    QImage image(200, 200, QImage::Format_RGB32);
    plotpunkter(m, image, s);
    const double cm = m.view.cmToPixelsY(1.0);
    ASSERT_GT(cm, 10);
    EXPECT_EQ(image.pixel(100, 160 - static_cast<int>(cm)), black);
    EXPECT_EQ(image.pixel(104, 160 - static_cast<int>(cm / 2)), white);
    s.hideFurniture = true;
    plotpunkter(m, image, s);
    EXPECT_EQ(image.pixel(100, 160 - static_cast<int>(cm)), white);
}

TEST(RedrawHooksTest, MonochromePrinterOutputIsBlackAndWhiteOnly) {
    kuz::testing::TableCodes table({kuz::testing::entry("200", "Hus", 2)});
    table.mutableEntry(1).shapeFillStyle = 6; // blended on the screen
    table.mutableEntry(1).symbType = 1;
    table.mutableEntry(1).symb = "X";
    table.mutableEntry(1).symbSize = 10;
    Model m;
    m.setCodeLookup(&table);
    addPoint(m, "1", "200", '1', -80, 20, 1);
    addPoint(m, "2", "200", '1', -20, 20, 1);
    addPoint(m, "3", "200", '1', -20, 80, 1);
    addPoint(m, "4", "200", '8', -80, 80, 1);
    addPoint(m, "5", "200", '0', -50, 90, 1);
    txt_type* t = m.addText();
    t->xp = -60;
    t->yp = 50;
    t->size = 1000;
    t->txt = "Skur";
    m.view.views[1] = kView;
    RedrawSettings s = settings();
    s.areaFill = true;
    s.antiAlias = true;
    s.labelKind = "P";
    s.gridShown = true;
    s.gridSpacing = 25;
    RedrawOutput printer;
    printer.updateType = 1;
    base::colourTables().monochrome = true;
    QImage page(200, 200, QImage::Format_RGB32);
    plotpunkter(m, page, s, printer);
    EXPECT_FALSE(base::colourTables().monochrome); // for this page only
    std::set<QRgb> colours;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            colours.insert(page.pixel(x, y));
    EXPECT_EQ(colours, (std::set<QRgb>{black, white}));
    EXPECT_EQ(page.pixel(111, 111), black); // the fill, off the net and its dots
    // In colour the same page has its colours back.
    plotpunkter(m, page, s, printer);
    EXPECT_EQ(page.pixel(111, 111), red);
}

TEST(RedrawHooksTest, AbortStopsTheWalksButNotTheLayersAfterThem) {
    Model m;
    for (int i = 0; i < 50; ++i)
        addPoint(m, std::to_string(i + 1), "100", '0', -2.0 * i - 1, 50);
    txt_type* t = m.addText();
    t->xp = -50;
    t->yp = 20;
    t->size = 1000;
    t->txt = "Vej";
    m.view.views[1] = kView;
    RedrawSettings s = settings();
    s.gridShown = true;
    s.gridSpacing = 20;
    std::atomic<bool> abort{true};
    s.abortRequest = &abort;
    QImage image(200, 200, QImage::Format_RGB32);
    const RedrawResult stopped = plotpunkter(m, image, s);
    EXPECT_EQ(stopped.drawnPoints, 0);
    EXPECT_FALSE(abort.load());             // cleared as the redraw ends
    EXPECT_EQ(boxOf(image, blue).count, 0); // no point, no text
    EXPECT_EQ(image.pixel(40, 10), grey);   // the net after them is still drawn
    const RedrawResult full = plotpunkter(m, image, s);
    EXPECT_EQ(full.drawnPoints, 50);
    EXPECT_GT(boxOf(image, blue).count, 0);
}

// The window is asked for its input now and then while the points are walked: a right
// click it takes there stops the walk at that point, whatever the points' number.
TEST(RedrawHooksTest, ARequestTakenWhileThePointsAreWalkedStopsTheWalk) {
    Model m;
    const int count = 5 * RedrawSettings::pollInterval;
    for (int i = 0; i < count; ++i)
        addPoint(m, std::to_string(i + 1), "100", '0', -1.0 - (i % 180), 10 + (i / 180) % 180);
    m.view.views[1] = kView;
    RedrawSettings s = settings();
    std::atomic<bool> abort{false};
    s.abortRequest = &abort;
    int polls = 0;
    const struct {
        const char* name;
        int clickAtPoll; // 0: no click
        long drawn;
    } cases[] = {
        {"no click", 0, count},
        {"a click at the first look", 1, RedrawSettings::pollInterval - 1},
        {"a click at the third look", 3, 3 * RedrawSettings::pollInterval - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        polls = 0;
        s.pollInput = [&] {
            if (++polls == c.clickAtPoll)
                abort.store(true);
        };
        QImage image(200, 200, QImage::Format_RGB32);
        const RedrawResult result = plotpunkter(m, image, s);
        EXPECT_NEAR(result.drawnPoints, c.drawn, 2);
        EXPECT_GE(polls, c.clickAtPoll);
        EXPECT_FALSE(abort.load());
    }
}

TEST(RedrawHooksTest, CulledAndUnculledRendersAreIdenticalWithEveryLayer) {
    kuz::testing::TempFolder folder;
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    ASSERT_TRUE(bitmap.save(QString::fromStdString(folder.file("sym.png"))));
    SymbolPictures pictures({folder.file("sym.png")});
    kuz::testing::TableCodes table(
        {symbolEntry("200", 2, "1", 3), kuz::testing::entry("300", "Skel", 2)});
    table.mutableEntry(2).shapeFillStyle = 7;
    Model m;
    m.setCodeLookup(&table);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1000);
    for (int i = 0; i < 6000; i += 3) {
        const double x = -u(rng), y = u(rng);
        addPoint(m, std::to_string(i + 1), "200", '0', x, y, 1);
        addPoint(m, std::to_string(i + 2), "300", '1', x - 3, y + 2, 2);
        addPoint(m, std::to_string(i + 3), "300", '8', x - 1, y + 4, 2);
        if (i % 7 == 0)
            m.setSelected(m.pointTail, true);
    }
    m.dataBox = DataBox::fromExtents(m.dataExtents);
    m.blocksStale = true;
    RedrawSettings s = settings();
    s.symbolPictures = &pictures;
    s.antiAlias = true;
    s.areaFill = true;
    s.vertexMarkers = true;
    s.selectionMarks = true;
    s.labelKind = "P";
    s.gridShown = true;
    s.gridSpacing = 50;
    m.view.views[1] = {-900, 100, -700, 300, 0};
    QImage culled(300, 300, QImage::Format_RGB32), plain(300, 300, QImage::Format_RGB32);
    s.blockCulling = true;
    plotpunkter(m, culled, s); // computes the blocks
    const RedrawResult a = plotpunkter(m, culled, s);
    s.blockCulling = false;
    const RedrawResult b = plotpunkter(m, plain, s);
    EXPECT_EQ(culled, plain);
    EXPECT_LT(a.drawnPoints, b.drawnPoints);
    EXPECT_GT(boxOf(plain, green).count, 0); // symbols and labels are there to compare
}

} // namespace redraw_hooks_test
} // namespace zov::kuz::render
