// The redraw's priority passes, direction arrows, plot frame and printer passes, on
// small images through the model's view.

#include "kuz/model/model.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/render/map_redraw.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/model_points.h"
#include "kuz/model/tests/scripted_ui.h"
#include "kuz/model/tests/table_codes.h"

#include <gtest/gtest.h>

#include <QImage>

namespace zov::kuz::render {
namespace redraw_passes_test {

using platform::UiCallKind;

punkttype* addPoint(Model& m, std::string_view nr, std::string_view code, char digit, double x,
                    double y, int colour, int codeIdx = 0) {
    punkttype* at = kuz::testing::appendPoint(m, nr, makePointCode(m.codes(), code, digit, '0'), x,
                                              y, undefinedReal);
    at->pcolor = colour;
    at->codeTableIdx = codeIdx;
    return at;
}

// A square area of the code, corners x0..x1 by y0..y1.
void addSquare(Model& m, std::string_view code, double x0, double y0, double x1, double y1,
               int colour, int codeIdx) {
    addPoint(m, "1", code, '1', x0, y0, colour, codeIdx);
    addPoint(m, "2", code, '1', x1, y0, colour, codeIdx);
    addPoint(m, "3", code, '1', x1, y1, colour, codeIdx);
    addPoint(m, "4", code, '1', x0, y1, colour, codeIdx);
    addPoint(m, "5", code, '8', x0, y0, colour, codeIdx);
}

const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0), green = qRgb(0, 255, 0),
           blue = qRgb(0, 0, 255);

RedrawSettings settings() {
    RedrawSettings s;
    s.colourOfIndex = [](int i) {
        switch (i) {
        case 2:
            return QColor(Qt::red);
        case 3:
            return QColor(Qt::green);
        case 255:
            return QColor(Qt::black);
        default:
            return QColor(Qt::blue);
        }
    };
    s.antiAlias = false;
    s.selectionMarks = false;
    return s;
}

TEST(RedrawPassesTest, HigherPrioritiesAreDrawnLaterAndThoseAboveTheCapNever) {
    // The squares take their fill colours from their codes.
    kuz::testing::TableCodes table({kuz::testing::entry("200", "Hus", 2),
                                    kuz::testing::entry("300", "Have", 3),
                                    kuz::testing::entry("400", "Høj", 4)});
    Model m;
    m.setCodeLookup(&table);
    // List order: the red square first, the green one over it, a blue one far above the cap.
    addSquare(m, "200", -80, 20, -40, 60, 2, 1);
    addSquare(m, "300", -60, 40, -20, 80, 3, 2);
    addSquare(m, "400", -95, 85, -85, 95, 4, 3);
    m.view.views[1] = {-100, 0, 0, 100, 0};
    RedrawSettings s = settings();
    s.areaFill = true;
    s.showLines = true;
    const int priorities[] = {0, 2, 1, 5000};
    s.priorityOfCode = [&](int i) { return priorities[i]; };
    QImage image(200, 200, QImage::Format_RGB32);
    // Without priorities the list order decides: green lies on red where they overlap.
    plotpunkter(m, image, s);
    EXPECT_EQ(image.pixel(100, 100), green); // (-50, 50) in both squares
    EXPECT_EQ(image.pixel(180, 20), blue);   // (-90, 90); column = -2x, row = 2 (100 - y)
    s.priorityDisplay = true;
    const RedrawResult r = plotpunkter(m, image, s);
    EXPECT_EQ(image.pixel(100, 100), red);  // priority 2 after priority 1
    EXPECT_EQ(image.pixel(180, 20), white); // priority 5000 above the 1000 cap
    EXPECT_EQ(r.drawnPoints, 10);
    EXPECT_FALSE(m.pointTail->inside);
    // Objects are numbered in the order they are drawn, the counter running on across passes.
    EXPECT_EQ(m.pointHead->objekt, 2);
    EXPECT_EQ(m.pointHead->next->next->next->next->next->objekt, 1);
    // No priorities known: one pass of priority 0, everything drawn in list order.
    s.priorityOfCode = nullptr;
    plotpunkter(m, image, s);
    EXPECT_EQ(image.pixel(100, 100), green);
    EXPECT_EQ(image.pixel(180, 20), blue);
}

TEST(RedrawPassesTest, DirectionArrowsOnLongSegmentsOnlyWithRunningNumbers) {
    Model m;
    addPoint(m, "1", "100", '1', -90, 50, 2); // pixel (180, 100)
    addPoint(m, "2", "100", '1', -10, 50, 2); // (20, 100): 160 pixels, an arrow at (100, 100)
    addPoint(m, "3", "100", '9', -10, 30, 2); // (20, 140): 40 pixels, too short for one
    m.view.views[1] = {-100, 0, 0, 100, 0};
    RedrawSettings s = settings();
    QImage image(200, 200, QImage::Format_RGB32);
    plotpunkter(m, image, s);
    EXPECT_EQ(image.pixel(110, 98), white);
    s.labelKind = "L";
    plotpunkter(m, image, s);
    // The triangle: tip at the middle, base 18 pixels back, 5 either side.
    EXPECT_EQ(image.pixel(110, 98), red);
    EXPECT_EQ(image.pixel(110, 102), red);
    EXPECT_EQ(image.pixel(116, 104), red);
    EXPECT_EQ(image.pixel(97, 98), white);  // beyond the tip
    EXPECT_EQ(image.pixel(122, 98), white); // behind the base
    EXPECT_EQ(image.pixel(18, 120), white); // the short segment has none
    EXPECT_EQ(image.pixel(22, 120), white);
    // The first vertex is marked in colour 255.
    EXPECT_EQ(image.pixel(177, 97), qRgb(0, 0, 0));
}

TEST(RedrawPassesTest, ClosingSegmentOfAnAreaGetsItsOwnArrow) {
    Model m;
    addPoint(m, "1", "100", '1', -90, 90, 2); // (180, 20)
    addPoint(m, "2", "100", '1', -90, 10, 2); // (180, 180)
    addPoint(m, "3", "100", '8', -10, 10, 2); // (20, 180), closing back to (180, 20)
    m.view.views[1] = {-100, 0, 0, 100, 0};
    RedrawSettings s = settings();
    s.labelKind = "L";
    QImage image(200, 200, QImage::Format_RGB32);
    plotpunkter(m, image, s);
    EXPECT_EQ(image.pixel(178, 92), red);  // on the first segment, pointing down
    EXPECT_EQ(image.pixel(108, 178), red); // on the second, pointing left
    // On the closing diagonal, from (20, 180) towards (180, 20): tip at (100, 100).
    EXPECT_EQ(image.pixel(94, 108), red);   // inside the triangle, off the line
    EXPECT_EQ(image.pixel(104, 98), white); // beside the line beyond the tip
}

TEST(RedrawPassesTest, PlotFrameOnTheScreenAndOnThePrinter) {
    Model m;
    m.view.views[1] = {-100, 0, 0, 100, 0};
    RedrawSettings s = settings();
    s.plotFrameSet = true;
    // Corners first, second, third, fourth; drawn first, third, fourth, second.
    s.plotFrame = {WorldPoint{-80, 80}, WorldPoint{-20, 80}, WorldPoint{-80, 20},
                   WorldPoint{-20, 20}};
    QImage image(200, 200, QImage::Format_RGB32);
    plotpunkter(m, image, s);
    // Pixels: first (160, 40), third (160, 160), fourth (40, 160), second (40, 40).
    EXPECT_EQ(image.pixel(40, 100), qRgb(255, 255, 0)); // fourth to second: yellow
    EXPECT_EQ(image.pixel(160, 100), red);
    EXPECT_EQ(image.pixel(100, 160), red);
    EXPECT_EQ(image.pixel(100, 40), red);
    EXPECT_EQ(image.pixel(100, 42), white); // 3 wide on 5 white: white only at the edge
    EXPECT_EQ(image.pixel(100, 38), white);
    EXPECT_EQ(image.pixel(100, 100), white);
    RedrawOutput printer;
    printer.updateType = 1;
    QImage page(200, 200, QImage::Format_RGB32);
    plotpunkter(m, page, s, printer);
    EXPECT_EQ(page.pixel(40, 100), qRgb(0, 0, 0));
}

TEST(RedrawPassesTest, PrinterPassesDrawTheirOwnObjectsAtThePageOffset) {
    Model m;
    punkttype* a = addPoint(m, "1", "100", '0', -30, 40, 2);
    punkttype* b = addPoint(m, "2", "100", '0', -70, 40, 2);
    b->plotramme = true;
    m.setSelected(a, true);
    m.view.views[1] = {-100, 0, 0, 50, 0};
    RedrawSettings s = settings();
    s.selectionMarks = true;
    RedrawOutput printer;
    printer.updateType = 1;
    printer.originX = 10;
    printer.originY = 20;
    // The page: 200 by 100 pixels behind the offset; the view is not squared.
    QImage page(210, 120, QImage::Format_RGB32);
    plotpunkter(m, page, s, printer);
    EXPECT_TRUE(a->inside);
    EXPECT_FALSE(b->inside);
    EXPECT_EQ(m.view.views[1].ymax, 50);
    // Column = 10 - 2x, row = 20 + 2 (50 - y): the marker's corner, no selection square.
    EXPECT_EQ(page.pixel(68, 38), red);
    EXPECT_EQ(page.pixel(66, 36), white);
    EXPECT_EQ(page.pixel(148, 38), white);
    printer.plotFramePass = true;
    plotpunkter(m, page, s, printer);
    EXPECT_FALSE(a->inside);
    EXPECT_TRUE(b->inside);
    EXPECT_EQ(page.pixel(148, 38), red);
}

TEST(RedrawPassesTest, PictureOfThePlotFrameWithItsWorldFile) {
    // The world file places the picture back where it was taken, in every axis order.
    for (const char* order : {"EN", "NE", "NW"}) {
        SCOPED_TRACE(order);
        kuz::testing::ScriptedUi ui;
        kuz::testing::TempFolder folder;
        Model m;
        m.settings.axisOrder = order;
        addPoint(m, "1", "100", '0', -30, 40, 2);
        m.view.views[1] = {-100, 0, 0, 100, 0};
        RedrawSettings s = settings();
        s.plotFrameSet = true;
        s.plotFrame = {WorldPoint{-80, 80}, WorldPoint{-20, 80}, WorldPoint{-80, 20},
                       WorldPoint{-20, 20}};
        const std::string file = folder.file("billede.png");
        ui.port.answerFile(file);
        PictureExport job;
        job.width = 120;
        job.height = 120;
        const auto saved = plotToPicture(m, s, job);
        ASSERT_TRUE(saved);
        EXPECT_EQ(*saved, file);
        EXPECT_EQ(m.view.curView, 1);
        const QImage back(QString::fromStdString(file));
        ASSERT_EQ(back.width(), 120);
        // 60 m over 120 pixels: (-30, 40) at column (30 - 20) / 0.5, row (80 - 40) / 0.5.
        EXPECT_EQ(back.pixel(20 - 2, 80 - 2), red);
        const auto world = readWorldFile(file);
        ASSERT_TRUE(world);
        EXPECT_DOUBLE_EQ(world->pixelWidth, 0.5);
        EXPECT_DOUBLE_EQ(world->x, 20.25);
        EXPECT_DOUBLE_EQ(world->y, 79.75);
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        ASSERT_TRUE(
            placementFromWorldFile(*world, back.width(), back.height(), xmin, ymin, xmax, ymax));
        EXPECT_NEAR(xmin, -80, 1e-9);
        EXPECT_NEAR(xmax, -20, 1e-9);
        EXPECT_NEAR(ymin, 20, 1e-9);
        EXPECT_NEAR(ymax, 80, 1e-9);
        EXPECT_EQ(ui.port.texts(UiCallKind::SetStatus).back(), file + " gemt...");
    }
}

} // namespace redraw_passes_test
} // namespace zov::kuz::render
