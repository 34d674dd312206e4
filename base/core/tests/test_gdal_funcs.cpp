// The raster georeference is checked on rasters made by GDAL's own tools, including
// non-square pixels, a rotated raster (refused) and a file GDAL cannot open (reported).
#include "base/core/gdal_funcs.h"
#include "platform/tests/scratch_folder.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace zov::base;
using zov::platform::testing::ScratchFolder;
using zov::test_support::onPath;

namespace {

bool run(const std::string& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    return zov::test_support::runProgram(std::move(arguments)).exitCode == 0;
}

} // namespace

TEST(RasterGeoreference, ReadsWhatGdalWrote) {
    ZOV_REQUIRE_PEER(onPath("gdal_translate") && onPath("gdal_create"),
                     "gdal_translate and gdal_create (gdal-bin)");
    struct Case {
        const char* name;
        std::vector<std::string> ullr; // gdal_translate's -a_ullr: left, top, right, bottom
        int columns, rows;
        double pixelWidth, pixelHeight, left, bottom;
    };
    const Case cases[] = {
        {"square pixels",
         {"500000", "6200100", "500200", "6200000"},
         40,
         20,
         5.0,
         5.0,
         500000.0,
         6200000.0},
        {"wide pixels",
         {"712000", "6180030", "712100", "6180000"},
         40,
         20,
         2.5,
         1.5,
         712000.0,
         6180000.0},
        {"tall pixels",
         {"600000", "6100080", "600040", "6100000"},
         40,
         20,
         1.0,
         4.0,
         600000.0,
         6100000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string plain = folder.file("plain.tif");
        const std::string placed = folder.file("kort \xC3\xA6.tif"); // "kort æ.tif"
        ASSERT_TRUE(run("gdal_create", {"-q", "-of", "GTiff", "-outsize", std::to_string(c.columns),
                                        std::to_string(c.rows), "-bands", "1", plain}));
        std::vector<std::string> translate = {"-q", "-a_srs", "EPSG:25832", "-a_ullr"};
        translate.insert(translate.end(), c.ullr.begin(), c.ullr.end());
        translate.insert(translate.end(), {plain, placed});
        ASSERT_TRUE(run("gdal_translate", translate));
        RasterGeoreference georeference;
        const RasterReadResult result = readRasterGeoreference(placed, georeference);
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_TRUE(georeference.georeferenced);
        EXPECT_EQ(georeference.columns, c.columns);
        EXPECT_EQ(georeference.rows, c.rows);
        EXPECT_DOUBLE_EQ(georeference.pixelSize, c.pixelWidth);
        EXPECT_DOUBLE_EQ(georeference.pixelHeight, c.pixelHeight);
        EXPECT_DOUBLE_EQ(georeference.left, c.left);
        EXPECT_DOUBLE_EQ(georeference.bottom, c.bottom);
        EXPECT_NE(georeference.projection.find("25832"), std::string::npos);
    }
}

TEST(RasterGeoreference, Refusals) {
    ScratchFolder folder;
    RasterGeoreference georeference;
    georeference.columns = 77;
    const std::string text = folder.write("ikke.tif", "ikke et billede\n");
    RasterReadResult result = readRasterGeoreference(text, georeference);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Filen " + text +
                                  " kan ikke \xE5"
                                  "bnes !"); // Windows-1252
    EXPECT_EQ(georeference.columns, 77);     // nothing returned for a file that did not open

    ZOV_REQUIRE_PEER(onPath("gdal_create"), "gdal_create (gdal-bin)");
    const std::string rotated = folder.file("drejet.tif");
    ASSERT_TRUE(
        run("gdal_create", {"-q", "-of", "GTiff", "-outsize", "10", "10", "-bands", "1", rotated}));
    // A world file with rotation terms places the raster turned.
    folder.write("drejet.tfw", "1.0\n0.5\n0.5\n-1.0\n500000.5\n6200000.5\n");
    result = readRasterGeoreference(rotated, georeference);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("er drejet"), std::string::npos) << result.message;
}
