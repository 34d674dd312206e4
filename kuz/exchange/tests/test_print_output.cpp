// Plot, print and picture output as geometry and files: ZOVPLOT2.PAR byte for byte in its
// four corner cases, the plot run stopping at a write error and never going through a
// shell, the print area's sizes and rotation, the user frame without division by zero,
// picture sizes with their cap, the rectangle box's handles and the title block rows.

#include "kuz/exchange/hpgl_plot.h"
#include "kuz/exchange/picture_size.h"
#include "kuz/exchange/plot_parameters.h"
#include "kuz/exchange/print_area.h"
#include "kuz/exchange/rect_box_geometry.h"
#include "kuz/exchange/title_block.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/model.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/model_points.h"
#include "kuz/model/tests/scripted_ui.h"
#include "platform/cp1252.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace zov::kuz {
namespace {

using namespace zov::platform::literals;

PrintArea cornerArea() {
    PrintArea a;
    a.corner1 = {-1.5, 2.25};
    a.corner2 = {3.5, 2.25};
    a.corner3 = {3.5, -4.125};
    a.corner4 = {-1.5, -4.125};
    a.paperWidthMm = 194;
    a.paperHeightMm = 273;
    a.scaleDenominator = 500;
    a.northArrowPos = {10, 20};
    return a;
}

std::string parText(const std::string& line11, const std::string& line12, const std::string& line13,
                    const char* rotate) {
    return "2\r\n/proj/zovplot.par\r\n \r\nQYV.KOD\r\nplot.plt\r\n \r\n9\r\n" +
           std::string(rotate) + "\r\n10\r\n500\r\n" + line11 + "\r\n" + line12 + "\r\n" + line13 +
           "\r\n \r\n \r\n13\r\n \r\n";
}

TEST(Zovplot2Par, FourCornerCasesAndTheNorthArrow) {
    const PrintArea area = cornerArea();
    const PlotParameterInput en{"/proj", "QYV.KOD", "EN"};
    const PlotParameterInput nw{"/proj", "QYV.KOD", "NW"};
    PlotWindowState plot;
    plot.plotfil = "plot.plt";
    const std::string sx = "         194", sy = "         273";
    EXPECT_EQ(
        zovplot2ParText(area, plot, en),
        parText("       2.250       1.500       2.250      -3.500", sx + sy, "0.0  0.0", "N"));
    EXPECT_EQ(
        zovplot2ParText(area, plot, nw),
        parText("      -4.125       3.500      -4.125      -1.500", "0.0 " + sy, "0.0  0.0", "N"));
    plot.rotate90 = true;
    EXPECT_EQ(
        zovplot2ParText(area, plot, en),
        parText("      -4.125       1.500       2.250       1.500", "0.0 " + sy, "0.0  0.0", "J"));
    EXPECT_EQ(
        zovplot2ParText(area, plot, nw),
        parText("      -4.125      -1.500       2.250      -1.500", "0.0 0.0", "0.0  0.0", "J"));
    plot.northArrow = true;
    const std::string withArrow = zovplot2ParText(area, plot, en);
    EXPECT_NE(withArrow.find("\r\n      20.000     -10.000\r\n"), std::string::npos);
    EXPECT_NE(zovplot2ParText(area, plot, nw).find("\r\n      20.000      10.000\r\n"),
              std::string::npos);
}

TEST(PlotWindow, ScaleAndPaperFormats) {
    PrintArea area;
    PlotWindowState plot;
    plot.x0 = 1000;
    plot.x1 = 1100;
    plot.y0 = 50;
    plot.y1 = 60;
    std::string error;
    ASSERT_TRUE(applyPlotScale(area, plot, "500", &error));
    EXPECT_DOUBLE_EQ(area.paperWidthMm, 200);
    EXPECT_DOUBLE_EQ(area.paperHeightMm, 20);
    // A bad scale is refused before it divides.
    for (const char* bad : {"0", "-5", "abc", ""}) {
        EXPECT_FALSE(applyPlotScale(area, plot, bad, &error)) << bad;
        EXPECT_EQ(area.scaleDenominator, 500);
    }
    EXPECT_EQ(paperFormatItems().size(), 10u);
    EXPECT_EQ(paperFormatItems()[0], "   154.5 :    261.5");
    ASSERT_TRUE(applyPaperFormat(area, plot, 0, &error));
    EXPECT_DOUBLE_EQ(plot.x1, 1000 + 500 * 154.5 / 1000);
    EXPECT_LT(area.halfHeight, 0);
    rotatePlotArea(area, plot, 90);
    EXPECT_FALSE(applyPlotScale(area, plot, "1000", &error));
    EXPECT_EQ(error, std::string("Der kan ikke ændres målestok efter drejning af plot"_cp));
    EXPECT_FALSE(applyPaperFormat(area, plot, 1, &error));
}

class RecordingRunner : public platform::ProcessRunner {
public:
    bool started = true;
    std::vector<platform::ProcessRequest> requests;
    bool run(const platform::ProcessRequest& request, std::string* error) override {
        requests.push_back(request);
        if (!started && error)
            *error = "not found";
        return started;
    }
};

TEST(PlotRun, ArgumentListWriteErrorsStopAndAMissingProgramIsReported) {
    testing::ScriptedUi ui;
    testing::TempFolder folder;
    // A project folder name longer than 255 characters with blanks and a quote: the
    // argument reaches the program whole.
    const std::string project =
        folder.file(std::string(120, 'a') + "/ b'c $(x) /" + std::string(150, 'd'));
    std::filesystem::create_directories(project);
    Model model;
    PrintArea area = cornerArea();
    PlotWindowState plot;
    plot.plotfil = "kort.plt";
    RecordingRunner runner;
    const PlotParameterInput input{platform::SystemPath(project), "QYV.KOD", "NW"};
    ASSERT_TRUE(runPlot(model, area, plot, "500", input, "/opt/zov/bin", runner));
    ASSERT_EQ(runner.requests.size(), 1u);
    EXPECT_EQ(runner.requests[0].program, "/opt/zov/bin/zov13");
    ASSERT_EQ(runner.requests[0].arguments.size(), 1u);
    EXPECT_EQ(runner.requests[0].arguments[0], project + "/zovplot2.par");
    EXPECT_TRUE(runner.requests[0].wait);
    EXPECT_EQ(testing::readBytes(project + "/zovplot2.par"), zovplot2ParText(area, plot, input));
    ASSERT_FALSE(ui.port.texts(platform::UiCallKind::ShowInfo).empty());
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::ShowInfo).back(), "Plotfil kort.plt dannet!");

    runner.started = false;
    EXPECT_FALSE(runPlot(model, area, plot, "500", input, "/opt/zov/bin", runner));
    ASSERT_FALSE(ui.port.texts(platform::UiCallKind::ShowError).empty());
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::ShowError).back(),
              "Kan ikke starte program: /opt/zov/bin/zov13 " + project + "/zovplot2.par");

    // The project folder cannot be written: the plot program is not started.
    runner.started = true;
    runner.requests.clear();
    const PlotParameterInput missing{platform::SystemPath(folder.file("missing")), "QYV.KOD", "NW"};
    EXPECT_FALSE(runPlot(model, area, plot, "500", missing, "/opt/zov/bin", runner));
    EXPECT_TRUE(runner.requests.empty());
    EXPECT_FALSE(runPlot(model, area, plot, "0", input, "/opt/zov/bin", runner));
    EXPECT_TRUE(runner.requests.empty());
}

// In a project folder with Danish letters the files are written there by the names on
// disk, the plot program is given its parameter file by that name, and the parameter file
// names the catalogue in Windows-1252, as the plot program reads it.
TEST(PlotRun, ADanishProjectFolderIsNamedInWindows1252InTheParameterFile) {
    testing::ScriptedUi ui;
    testing::TempFolder folder;
    const std::string project = folder.file("Sag 2026 Åbyhøj");
    std::filesystem::create_directories(project);
    Model model;
    PrintArea area = cornerArea();
    PlotWindowState plot;
    plot.plotfil = "kort.plt";
    RecordingRunner runner;
    const PlotParameterInput input{platform::SystemPath(project), "QYV.KOD", "NW"};
    ASSERT_TRUE(runPlot(model, area, plot, "500", input, "/opt/zov/bin", runner));
    ASSERT_EQ(runner.requests.size(), 1u);
    EXPECT_EQ(runner.requests[0].arguments, std::vector<std::string>{project + "/zovplot2.par"});
    EXPECT_TRUE(std::filesystem::exists(project + "/zovplot.par"));
    const std::string text = testing::readBytes(project + "/zovplot2.par");
    EXPECT_EQ(text.substr(0, text.find("\r\n ")),
              "2\r\n" + platform::pathToText(project) + "/zovplot.par");
    EXPECT_NE(text.find("Sag 2026 \xC5"
                        "byh\xF8j/zovplot.par\r\n"),
              std::string::npos);
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::ShowError), std::vector<std::string>{});
}

TEST(PrintArea, OpeningSizesFrameTypesAndRotation) {
    EXPECT_EQ(openingPaperFields(200, 287, false).width, "194");
    EXPECT_EQ(openingPaperFields(200, 287, false).height, "273");
    EXPECT_EQ(openingPaperFields(200, 287, true).height, "217");
    EXPECT_EQ(heightAfterFrameChange("180", false), "236");
    EXPECT_EQ(heightAfterFrameChange("236", true), "180");
    EXPECT_EQ(heightAfterFrameChange("  ", false), "  ");

    PrintArea area;
    area.standardFrame = true;
    area.scaleDenominator = 1000;
    area.corner1 = {100, 200};
    area.corner3 = {100, 200};
    std::string w = "194.4", h = "200+17", error;
    ASSERT_TRUE(applyPaperFields(area, w, h, 30, &error));
    EXPECT_EQ(w, "194");
    EXPECT_EQ(h, "217");
    EXPECT_DOUBLE_EQ(area.halfWidth, 97.2);
    EXPECT_DOUBLE_EQ(area.halfHeight, 108.5);
    // corner1 = centre + R(30°)(-w, +h).
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    EXPECT_NEAR(area.corner1.x, 100 + (-97.2 * c - 108.5 * s), 1e-9);
    EXPECT_NEAR(area.corner1.y, 200 + (-97.2 * s + 108.5 * c), 1e-9);
    EXPECT_NEAR(std::hypot(area.corner2.x - area.corner1.x, area.corner2.y - area.corner1.y),
                2 * 97.2, 1e-9);

    for (const char* bad : {"0", "-3", "x+"}) {
        std::string bw = bad, bh = "100";
        EXPECT_FALSE(applyPaperFields(area, bw, bh, 0, &error)) << bad;
        EXPECT_DOUBLE_EQ(area.halfWidth, 97.2);
    }
    EXPECT_FALSE(applyScaleText(area, "abc"));
    ASSERT_TRUE(applyScaleText(area, "0"));
    EXPECT_EQ(area.scaleDenominator, 1000);

    bool tooSmall = false;
    area.printerWidthMm = 200;
    area.printerHeightMm = 287;
    ASSERT_TRUE(checkPaperForPrinter(area, "210", "280", tooSmall, &error));
    EXPECT_TRUE(tooSmall);
    EXPECT_FALSE(checkPaperForPrinter(area, "19.5", "280", tooSmall, &error));
}

punkttype* addPoint(Model& m, const char* nr, const char* code, double x, double y) {
    return kuz::testing::appendPoint(m, nr, code, x, y, undefinedReal);
}

TEST(UserFrame, FittedWithPlrBoxAndNoDivisionByAZeroExtent) {
    testing::ScriptedUi ui;
    testing::TempFolder folder;
    const std::string frame = folder.file("ramme.pkt");
    testing::writeBytes(frame, "x");
    Model model;
    model.settings.axisOrder = "NE";
    PrintArea area;
    area.standardFrame = false;
    area.halfWidth = 50;
    area.halfHeight = 25;
    area.userFrameFile = frame;
    const auto frameOf = [](std::vector<std::array<double, 2>> points, const char* plrCode) {
        return [points, plrCode](Model& m, const std::string&) {
            int n = 0;
            for (const auto& p : points) {
                ++n;
                addPoint(m, std::to_string(n).c_str(), n > 2 ? plrCode : "1", p[0], p[1]);
            }
            return true;
        };
    };
    UserFrameHooks hooks;
    hooks.load = frameOf({{0, 0}, {10, 10}, {2, 3}, {8, 7}}, "PLR");
    ASSERT_TRUE(loadUserFrame(model, area, 0, hooks));
    EXPECT_TRUE(area.plrFound);
    EXPECT_DOUBLE_EQ(area.plrFractions[0], 0.2);
    EXPECT_DOUBLE_EQ(area.plrFractions[1], 0.3);
    EXPECT_DOUBLE_EQ(area.plrFractions[2], 0.8);
    EXPECT_DOUBLE_EQ(area.plrFractions[3], 0.7);
    EXPECT_DOUBLE_EQ(model.pointTail->xp - model.pointHead->next->next->xp, 60); // 6 m x 10
    EXPECT_TRUE(model.pointHead->plotramme);
    // A second load does nothing while the PLR frame is in place.
    EXPECT_FALSE(loadUserFrame(model, area, 0, hooks));

    removePlotFrameObjects(model, area);
    EXPECT_EQ(model.pointCount, 0);
    EXPECT_FALSE(area.plrFound);
    model.undoLastDelete();
    EXPECT_EQ(model.pointCount, 4);

    // Every point on one line: no extent in y.
    Model flat;
    PrintArea flatArea = area;
    flatArea.plrFound = false;
    hooks.load = frameOf({{0, 5}, {10, 5}, {4, 5}}, "PLR");
    ASSERT_TRUE(loadUserFrame(flat, flatArea, 0, hooks));
    for (punkttype* p = flat.pointHead; p; p = p->next) {
        EXPECT_TRUE(std::isfinite(p->xp));
        EXPECT_TRUE(std::isfinite(p->yp));
    }
    EXPECT_DOUBLE_EQ(flatArea.plrFractions[1], 0.0);
    EXPECT_DOUBLE_EQ(flatArea.plrFractions[3], 1.0);
}

TEST(PictureSize, PixelSizeSidesAndCap) {
    PrintArea area;
    area.halfWidth = 100; // 200 m x 100 m
    area.halfHeight = 50;
    const PictureSize size = applyPixelSize(area, 0.25);
    EXPECT_EQ(size.width, 800);
    EXPECT_EQ(size.height, 400);
    EXPECT_EQ(area.scaleDenominator, 250);
    EXPECT_EQ(applyPixelSize(area, 0).width, 200); // 0 gives 1 m
    std::string pixel;
    const auto half = applyPictureSide(area, true, 400, 400, pixel);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->height, 200);
    EXPECT_EQ(pixel, "0.50");
    EXPECT_FALSE(applyPictureSide(area, true, 0, 400, pixel));
    PrintArea empty;
    EXPECT_FALSE(applyPictureSide(empty, true, 400, 400, pixel));
    EXPECT_EQ(applyPixelSize(empty, 1).width, 0);

    std::string error;
    EXPECT_TRUE(pictureSizeAllowed(10000, 10000, &error));
    EXPECT_FALSE(pictureSizeAllowed(0, 100, &error));
    EXPECT_EQ(error, std::string("Billedet har ingen størrelse"_cp));
    EXPECT_FALSE(pictureSizeAllowed(20000, 20000, &error));
    EXPECT_EQ(error.rfind("Billedet er for stort: 20000 x 20000 punkter", 0), 0u);
    EXPECT_FALSE(pictureSizeAllowed(40000, 10, &error));
}

TEST(RectBox, BoxSizeHandlesAndMinimumBounds) {
    int boxSize = 5;
    EXPECT_TRUE(setBoxSize(boxSize, 6));
    EXPECT_EQ(boxSize, 7);
    EXPECT_FALSE(setBoxSize(boxSize, 1));
    EXPECT_FALSE(setBoxSize(boxSize, 51));
    EXPECT_EQ(boxSize, 7);

    const struct {
        int x, y;
        TDragBox handle;
    } hits[] = {{3, 3, TDragBox::dbTopLeft},     {3, 50, TDragBox::dbMidLeft},
                {3, 97, TDragBox::dbBottomLeft}, {97, 3, TDragBox::dbTopRight},
                {97, 50, TDragBox::dbMidRight},  {50, 3, TDragBox::dbTopMid},
                {50, 97, TDragBox::dbBottomMid}, {50, 50, TDragBox::dbNone},
                {30, 30, TDragBox::dbDrag},      {3, 30, TDragBox::dbNone}};
    for (const auto& h : hits)
        EXPECT_EQ(handleAt(h.x, h.y, 100, 100, 7).handle, h.handle) << h.x << "," << h.y;
    EXPECT_FALSE(handleAt(150, 30, 100, 100, 7).inside);

    BoxBounds bounds{10, 10, 100, 100};
    EXPECT_EQ(draggedBounds(TDragBox::dbDrag, bounds, 40, 45, 30, 30),
              (BoxBounds{20, 25, 100, 100}));
    EXPECT_FALSE(
        setBoxBounds(bounds, draggedBounds(TDragBox::dbMidRight, bounds, 20, 50, 0, 0), 7));
    EXPECT_EQ(bounds.width, 100);
    EXPECT_TRUE(setBoxBounds(bounds, draggedBounds(TDragBox::dbMidRight, bounds, 21, 50, 0, 0), 7));
    EXPECT_EQ(bounds.width, 21);
    EXPECT_EQ(frameInset(TFrameType::ftMiddle, 7), 3);
}

TEST(PrintPage, AreaSizeUsesEachAxisResolutionAndDoesNotWrap) {
    PrintArea area;
    area.scaleDenominator = 1000;
    area.halfWidth = 100; // 20 cm at 1:1000
    area.halfHeight = 50; // 10 cm
    std::string error;
    const auto page = printPageGeometry(area, 254, 127, 3000, 3000, &error);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->areaWidth, 2000);
    EXPECT_EQ(page->areaHeight, 500); // the y resolution, not the x one
    EXPECT_EQ(page->x0, 500);
    EXPECT_EQ(page->y0, 1250);
    // 0.7 m at 1:1 and 254 dpi: 7000 px, and 70 m would be 700000 px: refused, not wrapped.
    area.scaleDenominator = 1;
    area.halfWidth = area.halfHeight = 0.35;
    EXPECT_TRUE(printPageGeometry(area, 254, 254, 8000, 8000, &error));
    area.halfWidth = area.halfHeight = 35;
    EXPECT_FALSE(printPageGeometry(area, 254, 254, 8000, 8000, &error));
    area.scaleDenominator = 0;
    EXPECT_FALSE(printPageGeometry(area, 254, 254, 8000, 8000, &error));
}

TEST(PrintPage, RefusalsSayWhyInWindows1252) {
    const struct {
        std::int32_t scale;
        double dpi;
        std::string message;
    } cases[] = {
        {0, 254, std::string("Ugyldigt målestokstal: 0"_cp)},
        {1000, 0, std::string("Printeren har ingen opløsning"_cp)},
    };
    for (const auto& c : cases) {
        PrintArea area;
        area.scaleDenominator = c.scale;
        area.halfWidth = area.halfHeight = 10;
        std::string error;
        EXPECT_FALSE(printPageGeometry(area, c.dpi, c.dpi, 3000, 3000, &error));
        EXPECT_EQ(error, c.message);
    }
}

TEST(TitleBlock, WidthRowsAndLogo) {
    PrintArea area;
    area.scaleDenominator = 1000;
    area.halfHeight = 50;
    area.printTitle = "Skel";
    TitleBlockTexts texts;
    texts.catalogueFile = "a.pkt";
    const auto layoutAt = [&](double widthCm) {
        area.halfWidth = widthCm * 10 / 2;
        const auto page = printPageGeometry(area, 254, 254, 4000, 4000, nullptr);
        return std::pair{*page, titleBlockLayout(area, *page, 60, texts)};
    };
    const auto [p20, l20] = layoutAt(20);
    EXPECT_TRUE(l20.blockDrawn);
    EXPECT_EQ(l20.blockWidth, 2000);
    ASSERT_TRUE(l20.title);
    EXPECT_EQ(l20.title->y, p20.y0 - 60 - 5);
    const auto [p25, l25] = layoutAt(25);
    EXPECT_EQ(l25.blockWidth, 1600);
    EXPECT_EQ(l25.logoRight, p25.x0 + 2500);
    EXPECT_FALSE(layoutAt(16).second.blockDrawn);

    const auto rowOf = [&](const char* label) {
        const auto [page, layout] = layoutAt(20);
        for (const PlacedText& t : layout.texts)
            if (t.text == label)
                return (t.y - layout.blockTop) / layout.lineHeight;
        return -1;
    };
    area.titleBlockItems = {false, true, false, false, false, false, false, false};
    EXPECT_EQ(rowOf("Fil"), 2);
    area.titleBlockItems[5] = area.titleBlockItems[6] = true;
    EXPECT_EQ(rowOf("Fil"), 4);
    area.titleBlockItems = {false, false, true, false, true, false, false, false};
    EXPECT_EQ(rowOf("Dato"), 2);
    area.titleBlockItems[2] = false;
    EXPECT_EQ(rowOf("Dato"), 1);
}

TEST(PlotParameters, ReadAndStoreTheEntries) {
    base::ProjectParameters parameters;
    parameters.setValue(142, " NEJ");
    parameters.setValue(31, "10 CM");
    parameters.setValue(133, "x");
    parameters.setValue(78, "HPGL2");
    parameters.setValue(126, "COLMAP1.TAB");
    const auto& fields = plotParameterFields();
    const auto indexOf = [&](int entry) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].entry == entry)
                return i;
        return fields.size();
    };
    std::vector<PlotFieldValue> values = readPlotParameters(parameters);
    EXPECT_FALSE(values[indexOf(142)].checked);
    EXPECT_EQ(values[indexOf(31)].listIndex, -1);
    EXPECT_EQ(values[indexOf(133)].spin, 0);
    EXPECT_EQ(values[indexOf(78)].listIndex, 6);
    values[indexOf(126)].text = "/p/c.tab";
    storePlotParameters(parameters, values);
    EXPECT_EQ(parameters.value(142), "NEJ");
    EXPECT_EQ(parameters.value(31), "10 CM");
    EXPECT_EQ(parameters.value(133), "0");
    EXPECT_EQ(parameters.value(126), "/p/c.tab");
    EXPECT_EQ(parameters.value(78), "HPGL2");
}

} // namespace
} // namespace zov::kuz
