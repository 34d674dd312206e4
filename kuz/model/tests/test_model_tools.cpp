// Nets, builders, the EPSG table, tile lists, raster placement and paper formats.

#include "base/core/project_parameters.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/model_points.h"
#include "kuz/model/tests/scripted_ui.h"
#include "platform/cp1252.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zov::kuz {
namespace model_tools_test {

using namespace platform::literals;
using platform::ConfirmAnswer;
using platform::UiCallKind;
using test_support::onPath;
using test_support::runProgram;

// projinfo's verdict on a CRS code: 0 when PROJ knows it.
int projinfoStatus(const std::string& code) {
    test_support::ProgramFiles quiet;
    quiet.out = "/dev/null";
    return runProgram({"projinfo", "-o", "PROJ", "-q", code}, quiet).exitCode;
}

TEST(ModelToolsTest, EpsgCodesAndTheirExistence) {
    EXPECT_EQ(epsgCodeForSystem("DKTM1", ""), "EPSG:4093");
    EXPECT_EQ(epsgCodeForSystem("DKTM4", ""), "EPSG:4096");
    EXPECT_EQ(epsgCodeForSystem("S34J", ""), "EPSG:34003");
    EXPECT_EQ(epsgCodeForSystem("KP2000B", ""), "EPSG:2198");
    EXPECT_EQ(epsgCodeForSystem("GEO", ""), "EPSG:4326");
    EXPECT_EQ(epsgCodeForSystem("UTM", "32"), "EPSG:25832");
    EXPECT_EQ(epsgCodeForSystem("UTM", " 33"), "EPSG:25833");
    EXPECT_EQ(epsgCodeForSystem("UTM", "34"), "-");
    EXPECT_EQ(epsgCodeForSystem("SYS99", ""), "-");
    ZOV_REQUIRE_PEER(onPath("projinfo"), "projinfo (proj-bin)");
    // The codes PROJ knows; the three old Danish system codes are not EPSG codes.
    for (const char* system :
         {"DKTM1", "DKTM2", "DKTM3", "DKTM4", "KP2000J", "KP2000S", "KP2000B", "GEO"}) {
        const std::string code = epsgCodeForSystem(system, "");
        EXPECT_EQ(projinfoStatus(code), 0) << code;
    }
    EXPECT_EQ(projinfoStatus("EPSG:25832"), 0);
    EXPECT_NE(projinfoStatus("EPSG:34003"), 0);
}

TEST(ModelToolsTest, TilesHoldPointsStrictlyInside) {
    testing::TempFolder folder;
    const std::string list = folder.file("tiles.txt");
    testing::writeBytes(list, "Kort_A.tif,100,200,300,400\r\nkort_b.tif,300,200,500,400\r\n");
    EXPECT_EQ(findTileAtPoint(list, 250, 150).name,
              "Kort_A.tif"); // y in (100, 300), x in (200, 400)
    EXPECT_EQ(findTileAtPoint(list, 250, 150).status, 0);
    EXPECT_EQ(findTileAtPoint(list, 250, 400).name, "kort_b.tif");
    EXPECT_EQ(findTileAtPoint(list, 250, 300).status, 1); // on the shared edge: in neither
    EXPECT_EQ(findTileAtPoint(list, 200, 150).status, 1);
    EXPECT_EQ(findTileAtPoint(folder.file("mangler.txt"), 0, 0).status, 2);
}

TEST(ModelToolsTest, AsciiGridPlacementCornerAndCentre) {
    testing::ScriptedUi ui;
    testing::TempFolder folder;
    const std::string corner = folder.file("a.asc"), centre = folder.file("b.ASC"),
                      bad = folder.file("c.asc");
    testing::writeBytes(
        corner, "ncols 4\nnrows 3\nxllcorner 1000.0\nyllcorner 2000.0\ncellsize 2.5\n1 2 3 4\n");
    testing::writeBytes(centre,
                        "NCOLS 4\r\nNROWS 3\r\nXLLCENTER 1000\r\nYLLCENTER 2000\r\nCELLSIZE 2\r\n"
                        "1 2 3 4\r\n5 6 7 8\r\n9 10 11 12\r\n");
    testing::writeBytes(bad, "ncols 4\nnrows x\n");
    const auto a = readRasterPlacement(corner);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->columns, 4);
    EXPECT_EQ(a->rows, 3);
    EXPECT_DOUBLE_EQ(a->lowerLeftX, 1000);
    EXPECT_DOUBLE_EQ(a->lowerLeftY, 2000);
    EXPECT_DOUBLE_EQ(a->cellSize, 2.5);
    const auto b = readRasterPlacement(centre);
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->lowerLeftX, 999);
    EXPECT_DOUBLE_EQ(b->lowerLeftY, 1999);
    EXPECT_FALSE(readRasterPlacement(bad));
    EXPECT_EQ(ui.port.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Filen " + bad + std::string(" kan ikke læses !"_cp)});
    EXPECT_FALSE(readRasterPlacement(folder.file("mangler.asc")));
    // GDAL reads the lower-left corner of the centre-referenced grid the same way.
    ZOV_REQUIRE_PEER(onPath("gdalinfo"), "gdalinfo (gdal-bin)");
    test_support::ProgramFiles files;
    files.err = "/dev/null";
    const std::string info = runProgram({"gdalinfo", centre}, files).out;
    const auto at = info.find("Lower Left");
    ASSERT_NE(at, std::string::npos) << info;
    const std::string line = info.substr(at, info.find('\n', at) - at);
    EXPECT_NE(line.find("999.000"), std::string::npos) << line;
    EXPECT_NE(line.find("1999.000"), std::string::npos) << line;
}

TEST(ModelToolsTest, GeoTiffPlacementAsGdalWroteIt) {
    testing::ScriptedUi ui;
    testing::TempFolder folder;
    const std::string broken = folder.file("broken.tif");
    testing::writeBytes(broken, "II*\0not a tiff");
    // A file GDAL cannot open is reported and places nothing.
    EXPECT_FALSE(readRasterPlacement(broken));
    EXPECT_EQ(ui.port.texts(UiCallKind::ShowError).size(), 1U);
    ZOV_REQUIRE_PEER(onPath("gdal_translate"), "gdal_translate (gdal-bin)");
    const std::string grid = folder.file("g.asc"), tif = folder.file("g.TIF");
    testing::writeBytes(grid,
                        "ncols 5\nnrows 2\nxllcorner 612000.5\nyllcorner 6170000.25\ncellsize 0.5\n"
                        "1 2 3 4 5\n6 7 8 9 10\n");
    const auto translate =
        runProgram({"gdal_translate", "-q", "-of", "GTiff", "-a_srs", "EPSG:25832", grid, tif});
    ASSERT_EQ(translate.exitCode, 0) << translate.out;
    // The kind by the file's content, whatever the name says: the GeoTIFF as a WCS server
    // names it, without an extension and as ".asc", and the ASCII grid as ".tif".
    std::vector<std::string> files = {tif, grid};
    for (const auto& [from, name] :
         {std::pair{tif, "wcs.tiff"}, {tif, "dhm"}, {tif, "tiff.asc"}, {grid, "ascii.tif"}}) {
        files.push_back(folder.file(name));
        std::filesystem::copy_file(from, files.back());
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const auto r = readRasterPlacement(file);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->columns, 5);
        EXPECT_EQ(r->rows, 2);
        EXPECT_DOUBLE_EQ(r->cellSize, 0.5);
        EXPECT_DOUBLE_EQ(r->lowerLeftX, 612000.5);
        EXPECT_DOUBLE_EQ(r->lowerLeftY, 6170000.25);
    }
}

// A vertex with a full field code ("100" + geometry + second digit) and its extra value.
punkttype* fieldPoint(Model& m, std::string_view nr, std::string_view code, double x, double y,
                      double extra = 0) {
    punkttype* at = kuz::testing::appendPoint(m, nr, code, x, y, 1.5);
    at->rval1 = extra;
    return at;
}

struct Vertex {
    std::string nr, code;
    double x, y;
};
std::vector<Vertex> vertices(const Model& m) {
    std::vector<Vertex> v;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        v.push_back({std::string(p->pktnr.view()), std::string(p->pkode.view()), p->xp, p->yp});
    return v;
}

void expectVertices(const Model& m, const std::vector<Vertex>& want) {
    const std::vector<Vertex> got = vertices(m);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].nr, want[i].nr) << i;
        EXPECT_EQ(got[i].code, want[i].code) << i;
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    }
}

TEST(ModelToolsTest, AutoComputeRectanglesFromFieldCodes) {
    testing::ScriptedUi ui;
    // The program's parameters are shared by every test of the process: put back after.
    const base::ProjectParameters saved = base::projectParameters();
    struct Restore {
        const base::ProjectParameters& saved;
        ~Restore() { base::projectParameters() = saved; }
    } restore{saved};
    base::projectParameters().setValue(37, "Punktnr.");
    {
        // Three corners coded 1/2: the fourth completes the rectangle.
        Model m;
        fieldPoint(m, "1", "10012", 0, 0);
        fieldPoint(m, "2", "10012", 0, 10);
        fieldPoint(m, "3", "10012", -5, 10);
        fieldPoint(m, "9", "2000", -50, 50); // a single point after it combines with nothing
        ui.port.answerConfirm(ConfirmAnswer::No);
        EXPECT_TRUE(autoComputeOrthoPoints(m));
        EXPECT_EQ(ui.port.texts(UiCallKind::Confirm),
                  std::vector<std::string>{std::string("Sæt Punktnr. til \"-\" (orto. pkt.)?"_cp)});
        // The geometry digit is rewritten; the second digit stays.
        expectVertices(m, {{"1", "10012", 0, 0},
                           {"2", "10012", 0, 10},
                           {"3", "10012", -5, 10},
                           {"4", "1008", -5, 0},
                           {"9", "2000", -50, 50}});
        EXPECT_EQ(m.pointTail->prev->gkod, 8);
        EXPECT_TRUE(isUndefinedReal(m.pointTail->prev->zp));
    }
    {
        // A base line coded 1/1 with the width surveyed at its first point.
        Model m;
        fieldPoint(m, "1", "10011", 0, 0, 4);
        fieldPoint(m, "2", "10011", 0, 10);
        ui.port.answerConfirm(ConfirmAnswer::No);
        EXPECT_TRUE(autoComputeOrthoPoints(m));
        expectVertices(m, {{"1", "10011", 0, 0},
                           {"2", "10011", 0, 10},
                           {"3", "1001", -4, 10},
                           {"4", "1008", -4, 0}});
    }
}

TEST(ModelToolsTest, AutoComputeArcsCirclesAndOrthogonalPoints) {
    testing::ScriptedUi ui;
    {
        // An arc of radius 5 over a chord of 10: its middle 5 off the chord.
        Model m;
        fieldPoint(m, "1", "10031", 0, 0, 5);
        fieldPoint(m, "2", "10031", 0, 10);
        ui.port.answerConfirm(ConfirmAnswer::No);
        EXPECT_TRUE(autoComputeOrthoPoints(m));
        expectVertices(m, {{"1", "10031", 0, 0}, {"2", "1003", -5, 5}, {"2", "10091", 0, 10}});
    }
    {
        // A centre with its diameter: three vertices round it in the active code.
        Model m;
        m.activeCode = "300";
        fieldPoint(m, "7", "10032", 10, 20, 4);
        ui.port.answerConfirm(ConfirmAnswer::No);
        EXPECT_TRUE(autoComputeOrthoPoints(m));
        expectVertices(m, {{"7", "10002", 10, 20},
                           {"8", "3003", 12, 20},
                           {"9", "3003", 10, 22},
                           {"10", "3008", 8, 20}});
    }
    {
        // A radius too short for its chord stops there; the rectangle before it is made.
        Model m;
        fieldPoint(m, "1", "10011", 0, 0, 4);
        fieldPoint(m, "2", "10011", 0, 10);
        fieldPoint(m, "5", "10031", 0, 20, 3);
        fieldPoint(m, "6", "10031", 0, 30);
        ui.port.answerConfirm(ConfirmAnswer::No);
        EXPECT_FALSE(autoComputeOrthoPoints(m));
        EXPECT_EQ(ui.port.texts(UiCallKind::ShowError),
                  std::vector<std::string>{"Fejl: R for lille: (6)        3.000"});
        EXPECT_EQ(vertices(m).size(), 6U);
        EXPECT_EQ(m.pointTail->pkode, "10031");
    }
    {
        // An orthogonal point is placed on its base line and, on yes, numbered "-".
        Model m;
        fieldPoint(m, "A", "1001", 0, 0);
        fieldPoint(m, "B", "1009", 0, 100);
        punkttype* c = fieldPoint(m, "C", "2000", 3, 20); // offset 3, station 20
        c->orto = true;
        m.addOrthoBase("C", "A", "B");
        double x = 0, y = 0;
        ASSERT_TRUE(computeOrthoPoint(m, *c, x, y));
        ui.port.answerConfirm(ConfirmAnswer::Yes);
        EXPECT_TRUE(autoComputeOrthoPoints(m));
        EXPECT_FALSE(c->orto);
        EXPECT_EQ(c->pktnr, "-");
        EXPECT_DOUBLE_EQ(c->xp, x);
        EXPECT_DOUBLE_EQ(c->yp, y);
    }
    Model empty;
    EXPECT_TRUE(autoComputeOrthoPoints(empty));
}

TEST(ModelToolsTest, PointNetAndItsRefusals) {
    testing::ScriptedUi ui;
    Model m;
    m.activeCode = "100";
    ui.port.answerReal(50);
    EXPECT_EQ(createPointNet(m, 0, 0, 40, 40, 0.5), 0);
    EXPECT_EQ(ui.port.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Ugyldig net afstand !"});
    ui.port.answerReal(0);
    EXPECT_EQ(createPointNet(m, 0, 0, 40, 40, 0.5), 0);
    ui.port.answerReal(10).answerConfirm(ConfirmAnswer::No).answerConfirm(ConfirmAnswer::Yes);
    EXPECT_EQ(createPointNet(m, 0, 0, 40, 20, 0.5), 15); // 5 by 3
    EXPECT_EQ(ui.port.texts(UiCallKind::Confirm).back(), " Der dannes 8 nye punkter.  ");
    EXPECT_EQ(m.pointCount, 15);
    EXPECT_EQ(m.selectedCount, 15);
    EXPECT_EQ(m.pointTail->xp, 40);
    EXPECT_EQ(m.pointTail->yp, 20);
    EXPECT_EQ(m.pointTail->pktnr, "15");
    EXPECT_TRUE(ui.port.errors().empty());
}

TEST(ModelToolsTest, SquareNetCellsAndBuilders) {
    testing::ScriptedUi ui;
    Model m;
    m.activeCode = "100";
    ui.port.answerConfirm(ConfirmAnswer::Yes).answerConfirm(ConfirmAnswer::No);
    const long cells = createSquareNet(m, 2, 0, 0, 1500, 1200);
    EXPECT_GT(cells, 0);
    EXPECT_EQ(m.pointCount, 4 * cells);
    EXPECT_EQ(m.textCount, cells);
    ASSERT_NE(m.infoHead, nullptr);
    EXPECT_EQ(m.infoHead->info.rfind("80 KN1kmDK: 1km_", 0), 0u) << m.infoHead->info;
    EXPECT_EQ(m.textHead->rot, 180);
    EXPECT_EQ(m.textHead->size, 5000);
    EXPECT_EQ(m.textHead->just, 7);
    ui.port.answerConfirm(ConfirmAnswer::Yes);
    Model small;
    EXPECT_EQ(createSquareNet(small, 0, 0, 0, 1500, 1200), 0);
    EXPECT_EQ(ui.port.texts(UiCallKind::ShowError).back(), "Ugyldig net afstand !");

    Model b;
    b.activeCode = "100";
    addQuadArea(b, {{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}}});
    addFourPointLine(b, {{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}}});
    std::string digits;
    for (const punkttype* p = b.pointHead; p; p = p->next)
        digits += static_cast<char>('0' + p->gkod);
    EXPECT_EQ(digits, "111181119");
    EXPECT_EQ(b.pointHead->pktnr, "1");
    EXPECT_EQ(b.pointTail->pktnr, "9");
    EXPECT_EQ(initPaperFormats().portrait[0], std::make_pair(154.5, 261.5));
    EXPECT_EQ(initPaperFormats().landscape[4], std::make_pair(1110.0, 788.0));
}

} // namespace model_tools_test
} // namespace zov::kuz
