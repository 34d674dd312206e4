// The terrain grid export: the net's georeference and values read back by GDAL
// (gdalinfo, gdallocationinfo) from a plane of known heights, cells without a height as
// -9999, and the cell index giving the inverse-distance heights of the plain scan.

#include "base/core/project_settings.h"
#include "kuz/construct/terrain_grid_export.h"
#include "kuz/construct/tests/construct_fixture.h"
#include "kuz/model/terrain.h"
#include "platform/process/process_runner.h"

#include <random>

namespace zov::kuz::construct {
namespace terrain_grid_export_test {

using test_support::onPath;
using test_support::runProgram;
using testing::ConstructFixture;

// z = 0.1 (E - 511000) + 0.2 (N - 6170000), E = -xp: heights a float grid keeps.
double planeHeight(double e, double n) {
    return 0.1 * (e - 511000) + 0.2 * (n - 6170000);
}
struct PlaneGrid : TerrainGrid {
    double getTerrainZ(double gx, double gy) const override { return planeHeight(gx, gy); }
};

struct ConstructGridExportTest : ConstructFixture {
    testing::TempFolder folder;
    PlaneGrid plane;
};

TEST_F(ConstructGridExportTest, LayoutOfATenMetreBox) {
    const auto g = idwGridLayout({100.2, 200.3}, {110.2, 210.3}, 1);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->columns, 10);
    EXPECT_EQ(g->rows, 10);
    EXPECT_EQ(g->xllcorner, -110); // -(x2' + 1)
    EXPECT_EQ(g->yllcorner, 200);  // y1' + 1
    EXPECT_EQ(g->firstCentreX, 109.5);
    EXPECT_EQ(g->firstCentreY, 209.5);
    EXPECT_FALSE(idwGridLayout({0, 0}, {10, 10}, 0));
    EXPECT_FALSE(idwGridLayout({0, 0}, {10, 10}, -1));
    EXPECT_FALSE(idwGridLayout({0, 0}, {0.2, 10}, 1));
}

TEST_F(ConstructGridExportTest, PlaneReadBackByGdal) {
    for (const char* axis : {"NE", "NW"}) {
        model.settings.axisOrder = axis;
        model.terrainGrid = &plane;
        model.terrainGridActive = true;
        work.pickedPoint1 = {-512000.4, 6170000.2, undefinedReal};
        work.pickedPoint2 = {-511980.6, 6170015.7};
        const std::string file = folder.file(std::string("plan_") + axis + ".asc");
        ui.answerFile(file).answerReal(2).answerAccept(true);
        const long cells = makeIdwGrid(work);
        const auto g = idwGridLayout({-512000.4, 6170000.2}, {-511980.6, 6170015.7}, 2);
        ASSERT_TRUE(g);
        EXPECT_EQ(cells, static_cast<long>(g->rows) * g->columns);
        ZOV_REQUIRE_PEER(onPath("gdalinfo") && onPath("gdallocationinfo"), "GDAL (gdal-bin)");
        const auto info = runProgram({"gdalinfo", file});
        ASSERT_EQ(info.exitCode, 0) << info.out;
        EXPECT_NE(
            info.out.find("Size is " + std::to_string(g->columns) + ", " + std::to_string(g->rows)),
            std::string::npos)
            << info.out;
        // Snapped corners: x' from -512002 to -511982, y' from 6169998 to 6170014.
        EXPECT_EQ(g->columns, 10);
        EXPECT_EQ(g->rows, 8);
        EXPECT_NE(info.out.find("Origin = (511980.000000000000000,6170016.000000000000000)"),
                  std::string::npos)
            << info.out;
        EXPECT_NE(info.out.find("Pixel Size = (2.000000000000000,-2.000000000000000)"),
                  std::string::npos);
        // Cell centres: the first, one inside, the last.
        for (const auto& [e, n] : {std::pair{511981.0, 6170015.0}, std::pair{511991.0, 6170007.0},
                                   std::pair{511999.0, 6170001.0}}) {
            const auto v = runProgram({"gdallocationinfo", "-valonly", "-geoloc", file,
                                       std::to_string(e), std::to_string(n)});
            EXPECT_NEAR(testing::toDouble(v.out), planeHeight(e, n), 1e-3) << e << " " << n;
        }
    }
}

TEST_F(ConstructGridExportTest, InverseDistanceWithGapsAndRefusals) {
    for (int i = 0; i < 5; ++i)
        add(-i * 1.0, 0, '0', 10 + i);
    work.pickedPoint1 = {-20, -2, undefinedReal};
    work.pickedPoint2 = {0, 2};
    const std::string file = folder.file("idw.asc");
    ui.answerFile(file).answerReal(1).answerReal(1.5).answerAccept(true);
    const long cells = makeIdwGrid(work);
    EXPECT_GT(cells, 0);
    EXPECT_EQ(ui.texts(platform::UiCallKind::ShowInfo).size(), 2u); // the IDW notice and the count
    const std::string text = test_support::readFile(file);
    EXPECT_EQ(text.rfind("ncols        20\r\nnrows        4\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("nodata_value  -9999\r\n"), std::string::npos);
    EXPECT_NE(text.find(" -9999"), std::string::npos);
    EXPECT_NE(text.find(" 1"), std::string::npos);

    // A spacing of 0 writes nothing, and an existing file stays as it was.
    ui.clear();
    ui.answerFile(file).answerReal(0).answerReal(1);
    EXPECT_EQ(makeIdwGrid(work), 0);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(test_support::readFile(file), text);
}

// Every window, with and without a code left out ("Projicér koter" leaves out the points it
// projects), and the first point's height of "Hurtig søgning".
TEST_F(ConstructGridExportTest, CellIndexGivesTheScanHeights) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 100);
    for (int i = 0; i < 3000; ++i)
        add(u(rng), u(rng), '0', i % 7 == 0 ? undefinedReal : u(rng), i % 3 ? "101" : "202");
    for (const double a : {0.5, 3.0, 12.0})
        for (const std::string excluded : {"-", "202"})
            for (const bool firstOnly : {false, true}) {
                SCOPED_TRACE(std::to_string(a) + " " + excluded + " " + std::to_string(firstOnly));
                const IdwIndex index(model, a, excluded);
                for (int k = 0; k < 300; ++k) {
                    const double x = u(rng), y = u(rng);
                    const auto fast = index.heightAt(x, y, firstOnly);
                    const auto scan = interpolateZIdw(model, excluded, firstOnly, a, x, y);
                    ASSERT_EQ(fast.has_value(), scan.has_value());
                    if (fast) {
                        EXPECT_DOUBLE_EQ(*fast, *scan);
                    }
                }
            }
}

} // namespace terrain_grid_export_test
} // namespace zov::kuz::construct

namespace zov::kuz::construct {
namespace terrain_grid_export_test {

struct ConstructTerrain3DTest : ConstructGridExportTest {};

TEST_F(ConstructTerrain3DTest, ColoursOfTheRamp) {
    Terrain3DOptions o;
    o.low = 10;
    o.high = 20;
    o.spectrum = false;
    o.lowColour = {0, 0, 200};
    o.highColour = {200, 100, 0};
    EXPECT_EQ(terrainColour(o, 10.0), (Rgb{0, 0, 200})); // the lowest height: the first colour
    EXPECT_EQ(terrainColour(o, 15.0), (Rgb{100, 50, 100}));
    EXPECT_EQ(terrainColour(o, 20.5), o.missingColour); // above the range
    EXPECT_EQ(terrainColour(o, std::nullopt), o.missingColour);
    o.spectrum = true;
    EXPECT_EQ(terrainColour(o, 10.0), fractionToRGB(0));
    // Violet at 380 nm, red at 700 nm.
    EXPECT_GT(fractionToRGB(0).blue, fractionToRGB(0).green);
    EXPECT_EQ(fractionToRGB(1).green, 0);
    EXPECT_GT(fractionToRGB(1).red, 0);
}

TEST_F(ConstructTerrain3DTest, GridBitmapAndWorldFileAgree) {
    model.terrainGrid = &plane;
    model.terrainGridActive = true;
    model.settings.axisOrder = "NE";
    work.pickedPoint1 = {-511010, 6170000, undefinedReal};
    work.pickedPoint2 = {-511000, 6170010};
    add(-511005, 6170005, '0', 1, "101", true);
    auto o = terrain3DDefaults(work);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->inverseDistance);
    o->gridFile = folder.file("t.asc");
    o->bitmapFile = folder.file("t.bmp");
    o->low = -1000;
    o->high = 1000;
    ui.answerAccept(true);
    EXPECT_EQ(make3DTerrainWith(work, *o), 121); // 11 x 11 cell centres over the 10 m box
    const std::string bmp = test_support::readFile(o->bitmapFile);
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bmp[18]), 11u);
    ZOV_REQUIRE_PEER(onPath("gdalinfo") && onPath("gdallocationinfo"), "GDAL (gdal-bin)");
    for (const std::string& file : {o->gridFile, o->bitmapFile}) {
        const auto info = runProgram({"gdalinfo", file});
        EXPECT_NE(info.out.find("Size is 11, 11"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("Origin = (511000.000000000000000,6170010.000000000000000)"),
                  std::string::npos)
            << info.out;
        EXPECT_NE(info.out.find("Pixel Size = (1.000000000000000,-1.000000000000000)"),
                  std::string::npos)
            << info.out;
    }
    const auto v = runProgram(
        {"gdallocationinfo", "-valonly", "-geoloc", o->gridFile, "511004.5", "6170003.5"});
    EXPECT_NEAR(testing::toDouble(v.out), planeHeight(511004.5, 6170003.5), 1e-3);
    // No heights at all: refused before anything is written.
    model.clear();
    model.terrainGridActive = false;
    ui.clear();
    EXPECT_FALSE(terrain3DDefaults(work));
    EXPECT_EQ(errors(), std::vector<std::string>{"Der er ikke 3D-data i valgte data."});
}

} // namespace terrain_grid_export_test
} // namespace zov::kuz::construct

namespace zov::kuz::construct {
namespace terrain_grid_export_test {

struct RecordingRunner : platform::ProcessRunner {
    std::vector<platform::ProcessRequest> requests;
    bool run(const platform::ProcessRequest& request, std::string*) override {
        requests.push_back(request);
        return true;
    }
};

// The viewer gets every file as one argument of its own, whatever the name holds.
TEST_F(ConstructTerrain3DTest, ViewerStartedWithAnArgumentList) {
    RecordingRunner runner;
    platform::ProcessRunner* previous = platform::setProcessRunner(&runner);
    base::ProjectSettings& ps = base::settings();
    const base::ProjectSettings saved = ps;
    ps.programFolder = "/opt/zov/bin";
    ps.projectFolder = "/data/Vej 7";
    model.terrainGrid = &plane;
    model.terrainGridActive = true;
    work.pickedPoint1 = {-511002, 6170000, undefinedReal};
    work.pickedPoint2 = {-511000, 6170002};
    work.activeHeight = 12.5;
    Terrain3DOptions o;
    o.gridFile = folder.file("a \"b\" $c.asc");
    o.makeBitmap = false;
    o.start3D = true;
    o.low = -100;
    o.high = 100;
    ui.answerAccept(true);
    EXPECT_EQ(make3DTerrainWith(work, o), 9);
    ps = saved;
    platform::setProcessRunner(previous);
    ASSERT_EQ(runner.requests.size(), 1u);
    const auto& r = runner.requests[0];
    EXPECT_EQ(r.program, "/opt/zov/bin/zov3d");
    EXPECT_EQ(r.arguments, (std::vector<std::string>{"/data/Vej 7", o.gridFile, "-", "-", "0.0",
                                                     "0.0", "12.500"}));
    EXPECT_TRUE(r.wait);
}

} // namespace terrain_grid_export_test
} // namespace zov::kuz::construct
