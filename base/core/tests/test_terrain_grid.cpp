// The terrain grid loads the same cells from every form GDAL's own tools give a grid
// (ASCII with corner or centre origins, with or without a NODATA line, zipped, GeoTIFF),
// interpolates only between four defined cells, writes what it reads back, and refuses a
// malformed file with a message instead of a shifted or partly read grid.
#include "base/core/gdal_funcs.h"
#include "base/core/number_format.h"
#include "base/core/terrain_grid.h"
#include "platform/cp1252.h"
#include "platform/tests/scratch_folder.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace zov::base;
using zov::platform::testing::ScratchFolder;
using zov::test_support::onPath;
using namespace zov::platform::literals;

namespace {

// 4 columns, 3 rows of 10 m from (500000, 6200000); the northern row first, one no-data cell.
const char* const sourceGrid = "ncols 4\n"
                               "nrows 3\n"
                               "xllcorner 500000\n"
                               "yllcorner 6200000\n"
                               "cellsize 10\n"
                               "NODATA_value -9999\n"
                               "1 2 3 4\n"
                               "5 6 -9999 8\n"
                               "9 10 11 12.5\n";

// The same cells south row first, as they must land in pts (0 marks the no-data cell).
const float expectedRows[3][4] = {{9, 10, 11, 12.5f}, {5, 6, 0, 8}, {1, 2, 3, 4}};

bool run(const std::string& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    return zov::test_support::runProgram(std::move(arguments)).exitCode == 0;
}

bool makeZip(const std::string& zipPath, const std::string& member, const std::string& source) {
    return run("/usr/bin/python3",
               {"-c",
                "import sys, zipfile\n"
                "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                "    z.write(sys.argv[3], sys.argv[2])\n",
                zipPath, member, source});
}

void expectSourceCells(const TGrd& grid) {
    ASSERT_EQ(grid.width, 4);
    ASSERT_EQ(grid.height, 3);
    EXPECT_DOUBLE_EQ(grid.originX, 500000.0);
    EXPECT_DOUBLE_EQ(grid.OriginY, 6200000.0);
    EXPECT_FLOAT_EQ(grid.cellsize, 10.0f);
    ASSERT_GE(grid.pts.rows(), 4);
    ASSERT_GE(grid.pts.columns(), 5);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            if (r == 1 && c == 2)
                EXPECT_EQ(grid.pts[r][c], grid.null);
            else
                EXPECT_EQ(grid.pts[r][c], expectedRows[r][c]);
        }
    for (int c = 0; c <= 4; ++c)
        EXPECT_EQ(grid.pts[3][c], grid.null) << "spare row";
    for (int r = 0; r <= 3; ++r)
        EXPECT_EQ(grid.pts[r][4], grid.null) << "spare column";
    EXPECT_FLOAT_EQ(grid.minz, 1.0f);
    EXPECT_FLOAT_EQ(grid.maxz, 12.5f) << "the no-data cells stay out of maxz";
}

// The grids under names that do not tell their kind: a GeoTIFF as WCS servers name it
// (".tiff", ".TIFF"), without an extension and as ".asc", an ASCII grid as ".tif", a zip
// archive as ".dat" (its member "<name>.asc"), in a project folder of blanks and Danish
// letters. The kind is read from the file.
std::vector<std::string> namedByContent(ScratchFolder& folder, const std::string& tif,
                                        const std::string& ascii, const std::string& zip) {
    const std::filesystem::path project = folder.file("Sag 2026 Åbyhøj");
    std::filesystem::create_directories(project);
    const std::vector<std::pair<std::string, std::string>> copies = {
        {tif, "wcs.tiff"},    {tif, "WCS.TIFF"}, {tif, "dhm"},    {tif, "geotiff.asc"},
        {ascii, "ascii.tif"}, {zip, "Kote.dat"}, {tif, "dhm.tif"}};
    std::vector<std::string> paths;
    for (const auto& [from, name] : copies) {
        paths.push_back((project / name).string());
        std::filesystem::copy_file(from, paths.back());
    }
    return paths;
}

} // namespace

TEST(TerrainGrid, EveryFormLoadsTheSameCells) {
    ZOV_REQUIRE_PEER(onPath("gdal_translate"), "gdal_translate (gdal-bin)");
    ScratchFolder folder;
    const std::string source = folder.write("source.asc", sourceGrid);
    const std::string tif = folder.file("dtm.tif");
    const std::string gdalAscii = folder.file("gdal.asc");
    ASSERT_TRUE(run("gdal_translate", {"-q", "-ot", "Float32", "-of", "GTiff", source, tif}));
    ASSERT_TRUE(run("gdal_translate", {"-q", "-of", "AAIGrid", tif, gdalAscii}));
    const std::string zip = folder.file("Kote.zip");
    ASSERT_TRUE(makeZip(zip, "KOTE.ASC", gdalAscii)); // the member's case differs

    // By hand: centre origins half a cell in, values over any number of lines.
    const std::string centreHand =
        folder.write("centre.asc", "ncols        4\r\n"
                                   "nrows        3\r\n"
                                   "xllcenter    500005\r\n"
                                   "yllcenter    6200005\r\n"
                                   "cellsize     10\r\n"
                                   "nodata_value -9999\r\n"
                                   " 1 2\r\n3 4 5\r\n  6   -9999\r\n8\t9 10 11 12.5 99 98\r\n");

    std::vector<std::string> paths = {source, tif, gdalAscii, zip, centreHand};
    for (const std::string& path : namedByContent(folder, tif, source, zip))
        paths.push_back(path);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TGrd grid;
        const GridResult result = grid.Loadfromfile(path);
        ASSERT_TRUE(result.ok) << result.message;
        expectSourceCells(grid);
        EXPECT_EQ(grid.fname, path);
    }
    TGrd fromTif;
    ASSERT_TRUE(fromTif.Loadfromfile(tif).ok);
    EXPECT_FLOAT_EQ(fromTif.null, -999.999f) << "the editor's GeoTIFF no-data height";
    TGrd viewer;
    viewer.geoTiffNull = viewerGeoTiffNull;
    ASSERT_TRUE(viewer.Loadfromfile(tif).ok);
    EXPECT_FLOAT_EQ(viewer.null, -9999.0f) << "the viewer's GeoTIFF no-data height";
    expectSourceCells(viewer);
}

TEST(TerrainGrid, WithoutNodataLineTheSixthLineIsData) {
    ScratchFolder folder;
    const std::string path =
        folder.write("plain.asc", "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\n"
                                  "cellsize 1\n7 8\n9 0\n");
    TGrd grid;
    const GridResult result = grid.Loadfromfile(path);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(grid.null, 0.0f);
    EXPECT_EQ(grid.pts[1][0], 7.0f);
    EXPECT_EQ(grid.pts[1][1], 8.0f);
    EXPECT_EQ(grid.pts[0][0], 9.0f);
    EXPECT_FLOAT_EQ(grid.minz, 7.0f);
    EXPECT_FLOAT_EQ(grid.maxz, 9.0f);
}

TEST(TerrainGrid, HeightIsBilinearBetweenFourDefinedCells) {
    ScratchFolder folder;
    TGrd grid;
    ASSERT_TRUE(grid.Loadfromfile(folder.write("g.asc", sourceGrid)).ok);
    struct Case {
        const char* name;
        double x, y, z;
    };
    const Case cases[] = {
        {"a cell centre", 500005, 6200005, 9},
        {"between four centres", 500010, 6200010, 7.5},
        {"upper half of row 1", 500010, 6200020, 3.5},
        {"within half a cell of the west edge extrapolates", 500002, 6200010, 6.7},
        {"on the west edge", 500000, 6200010, undefinedReal},
        {"on the south edge", 500010, 6200000, undefinedReal},
        {"beside the no-data cell", 500020, 6200010, undefinedReal},
        {"northern half row meets the spare row", 500010, 6200026, undefinedReal},
        {"east of the grid", 500045, 6200010, undefinedReal},
        {"far outside", 1e300, 1e300, undefinedReal},
        {"not a number", std::nan(""), 6200010, undefinedReal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(grid.getTerrainZ(c.x, c.y), c.z, 1e-9);
    }
}

TEST(TerrainGrid, OneCellHasNoInterpolatedHeight) {
    ScratchFolder folder;
    TGrd grid;
    ASSERT_TRUE(grid.Loadfromfile(folder.write("one.asc",
                                               "ncols 1\nnrows 1\nxllcorner 0\n"
                                               "yllcorner 0\ncellsize 2\nNODATA_value -9999\n5\n"))
                    .ok);
    EXPECT_EQ(grid.pts[0][0], 5.0f);
    EXPECT_EQ(grid.getTerrainZ(1, 1), undefinedReal);
}

TEST(TerrainGrid, SaveWritesTheFixedFormatAndLoadsBack) {
    ScratchFolder folder;
    TGrd grid;
    ASSERT_TRUE(grid.Loadfromfile(folder.write("g.asc", sourceGrid)).ok);
    const std::string saved = folder.file("saved.asc");
    ASSERT_TRUE(grid.savefile(saved).ok);
    EXPECT_EQ(ScratchFolder::read(saved), "ncols        4\r\n"
                                          "nrows        3\r\n"
                                          "xllcorner    500000.000\r\n"
                                          "yllcorner    6200000.000\r\n"
                                          "cellsize     10.000\r\n"
                                          "nodata_value  -9999\r\n"
                                          " 1.000 2.000 3.000 4.000\r\n"
                                          " 5.000 6.000 -9999.000 8.000\r\n"
                                          " 9.000 10.000 11.000 12.500\r\n");
}

TEST(TerrainGrid, NoDataCellsSurviveSaveWhateverTheNullValue) {
    // A GeoTIFF in the editor holds no-data cells as -999.999 while the written header
    // declares -9999; they must come back as no-data, not as heights of -999.999.
    ZOV_REQUIRE_PEER(onPath("gdal_translate"), "gdal_translate (gdal-bin)");
    ScratchFolder folder;
    const std::string tif = folder.file("g.tif");
    ASSERT_TRUE(
        run("gdal_translate", {"-q", "-ot", "Float32", folder.write("g.asc", sourceGrid), tif}));
    TGrd grid;
    ASSERT_TRUE(grid.Loadfromfile(tif).ok);
    const std::string saved = folder.file("saved.asc");
    ASSERT_TRUE(grid.savefile(saved).ok);
    TGrd back;
    ASSERT_TRUE(back.Loadfromfile(saved).ok);
    expectSourceCells(back);
    EXPECT_EQ(back.getTerrainZ(500020, 6200010), undefinedReal);

    // GDAL reads our file as the same raster.
    const zov::test_support::ProgramRun info =
        zov::test_support::runProgram({"gdalinfo", "-stats", saved});
    EXPECT_NE(info.out.find("Minimum=1.000, Maximum=12.500"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("NoData Value=-9999"), std::string::npos) << info.out;
}

TEST(TerrainGrid, BoxKeepsTheCellsInsideItFromAsciiAndGeoTiff) {
    ZOV_REQUIRE_PEER(onPath("gdal_translate"), "gdal_translate (gdal-bin)");
    ScratchFolder folder;
    const std::string ascii = folder.write("g.asc", sourceGrid);
    const std::string tif = folder.file("g.tif");
    ASSERT_TRUE(run("gdal_translate", {"-q", "-ot", "Float32", ascii, tif}));
    const std::string zip = folder.file("g.zip");
    ASSERT_TRUE(makeZip(zip, "KOTE.ASC", ascii)); // the member of its copy "Kote.dat"
    std::vector<std::string> paths = {ascii, tif};
    for (const std::string& path : namedByContent(folder, tif, ascii, zip))
        paths.push_back(path);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TGrd grid;
        grid.geoTiffNull = viewerGeoTiffNull;
        // The viewer's axes: X a northing range, Y a range of negated eastings. Columns 1..2,
        // rows 0..1.
        grid.outXMin = 6200000;
        grid.outXMax = 6200010;
        grid.outYMin = -500030;
        grid.outYMax = -500010;
        const GridResult result = grid.LoadfromfileBox(path);
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(grid.width, 2);
        EXPECT_EQ(grid.height, 1);
        EXPECT_DOUBLE_EQ(grid.originX, 500010.0);
        EXPECT_DOUBLE_EQ(grid.OriginY, 6200000.0);
        EXPECT_EQ(grid.pts[0][0], 10.0f);
        EXPECT_EQ(grid.pts[0][1], 11.0f);
        EXPECT_EQ(grid.pts[0][2], 12.5f);
        EXPECT_EQ(grid.pts[1][0], 6.0f);
        EXPECT_EQ(grid.pts[1][1], -9999.0f);
        EXPECT_FLOAT_EQ(grid.minz, 6.0f);
        EXPECT_FLOAT_EQ(grid.maxz, 12.5f);
    }
    // A box far beyond the grid keeps only no-data cells, and reads nothing out of bounds.
    TGrd wide;
    wide.outXMin = 6199000;
    wide.outXMax = 6201000;
    wide.outYMin = -501000;
    wide.outYMax = -499000;
    ASSERT_TRUE(wide.LoadfromfileBox(tif).ok);
    EXPECT_EQ(wide.width, 200);
    EXPECT_EQ(wide.pts[100][100], 9.0f);
    TGrd empty;
    empty.outXMin = empty.outXMax = 6200000;
    EXPECT_FALSE(empty.LoadfromfileBox(ascii).ok);
}

TEST(TerrainGrid, BadInputIsRefusedAndTheGridKept) {
    ScratchFolder folder;
    const std::string header = "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n";
    struct Case {
        const char* name;
        std::string file, text;
        std::string message; // the end of the message
    };
    const Case cases[] = {
        {"text in a cell", "text.asc", header + "NODATA_value -9999\n1 2\n3 x4\n", "(linie 8)"},
        {"NaN in a cell", "nan.asc", header + "NODATA_value -9999\n1 nan\n3 4\n", "(linie 7)"},
        {"infinity in a cell", "inf.asc", header + "NODATA_value -9999\n1 2\ninf 4\n", "(linie 8)"},
        {"decimal comma", "comma.asc", header + "NODATA_value -9999\n1,5 2\n3 4\n", "(linie 7)"},
        {"header cut short", "short.asc", "ncols 2\nnrows 2\nxllcorner 0\n", "(linie 4)"},
        {"empty file", "empty.asc", "", "(linie 1)"},
        {"no columns", "cols.asc", "ncols 0\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1\n",
         "(linie 1)"},
        {"negative rows", "rows.asc",
         "ncols 2\nnrows -2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1\n", "(linie 2)"},
        {"absurd size", "huge.asc",
         "ncols 2000000\nnrows 2000000\nxllcorner 0\nyllcorner 0\ncellsize 1\n", "(linie 2)"},
        {"cell size 0", "zero.asc", "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 0\n1\n",
         "(linie 5)"},
        {"origin not a number", "origin.asc",
         "ncols 2\nnrows 2\nxllcorner 0x\nyllcorner 0\ncellsize 1\n1\n", "(linie 3)"},
        {"keys out of order", "order.asc",
         "nrows 2\nncols 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1\n", "(linie 1)"},
        {"non-square cells", "dxdy.asc",
         "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ndx 1\ndy 2\n1\n", "(linie 5)"},
        // A corner for one axis and a centre for the other would shift it half a cell.
        {"mixed corner and centre", "mixed.asc",
         "ncols 2\nnrows 2\nxllcorner 0\nyllcenter 0\ncellsize 1\n1 2 3 4\n", "(linie 3)"},
        {"NODATA without a value", "nodata.asc", header + "NODATA_value\n1 2\n3 4\n", "(linie 6)"},
        {"a binary file", "bin.asc", header + std::string(9000, 'Z'), "(linie 6)"},
    };
    TGrd grid;
    ASSERT_TRUE(grid.Loadfromfile(folder.write("good.asc", sourceGrid)).ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.write(c.file, c.text);
        const GridResult result = grid.Loadfromfile(path);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "Fejl ved filen: " + path + " " + c.message);
        expectSourceCells(grid); // the grid loaded before stays as it was
    }
    EXPECT_EQ(grid.Loadfromfile(folder.file("missing.asc")).message,
              "Filen " + folder.file("missing.asc") + std::string(" kan ikke åbnes !"_cp));
    expectSourceCells(grid);
}

TEST(TerrainGrid, TruncatedValuesLeaveNoData) {
    ScratchFolder folder;
    TGrd grid;
    ASSERT_TRUE(
        grid.Loadfromfile(folder.write("cut.asc", "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\n"
                                                  "cellsize 1\nNODATA_value -9999\n1 2\n3"))
            .ok);
    EXPECT_EQ(grid.pts[0][0], 3.0f);
    EXPECT_EQ(grid.pts[0][1], -9999.0f);
}

TEST(TerrainGrid, ZipWithoutItsGridAndOtherRastersAreRefused) {
    ZOV_REQUIRE_PEER(onPath("gdal_translate") && onPath("gdal_create"),
                     "gdal_translate and gdal_create (gdal-bin)");
    ScratchFolder folder;
    const std::string source = folder.write("source.asc", sourceGrid);
    const std::string zip = folder.file("dtm.zip");
    ASSERT_TRUE(makeZip(zip, "other.asc", source));
    TGrd grid;
    GridResult result = grid.Loadfromfile(zip);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Fejl ved filen: " + zip + " (ingen grid-fil i arkivet)");
    const std::string notZip = folder.write("broken.zip", "PK no archive");
    EXPECT_FALSE(grid.Loadfromfile(notZip).ok);

    // Band 1 of a three-band GeoTIFF is the grid.
    const std::string bands = folder.file("bands.tif");
    ASSERT_TRUE(
        run("gdal_create", {"-q", "-of", "GTiff", "-outsize", "3", "2", "-bands", "3", "-burn", "7",
                            "-a_srs", "EPSG:25832", "-a_ullr", "0", "20", "30", "0", bands}));
    ASSERT_TRUE(grid.Loadfromfile(bands).ok);
    EXPECT_EQ(grid.width, 3);
    EXPECT_EQ(grid.pts[1][2], 7.0f);
    // Pixels that are not square would put the grid wrongly in the north.
    const std::string wide = folder.file("wide.tif");
    ASSERT_TRUE(
        run("gdal_create", {"-q", "-of", "GTiff", "-outsize", "3", "2", "-bands", "1", "-a_srs",
                            "EPSG:25832", "-a_ullr", "0", "20", "60", "0", wide}));
    EXPECT_FALSE(grid.Loadfromfile(wide).ok);
    EXPECT_EQ(grid.width, 3);
}

// A damaged file may place its grid nowhere: a geotransform that is no number, or a cell
// too small for the grid to hold. Such a grid is refused by every reader, since it could
// not be written and read again (and the grid loaded before stays).
TEST(TerrainGrid, AGridThatLiesNowhereIsRefusedByEveryReader) {
    ZOV_REQUIRE_PEER(onPath("gdal_create"), "gdal_create (gdal-bin)");
    ScratchFolder folder;
    struct Case {
        const char* name;
        std::string worldFile; // beside a GeoTIFF without its own placement; empty: ASCII
        std::string ascii;
        bool unplaced; // the raster's placement itself is refused
    };
    const std::string asciiHead = "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize ";
    const Case cases[] = {
        {"GeoTIFF northing not a number", "0.4\n0\n0\n-0.4\n589000.2\nnan\n", {}, true},
        {"GeoTIFF easting not a number", "0.4\n0\n0\n-0.4\nnan\n6200000.2\n", {}, true},
        {"GeoTIFF easting infinite", "0.4\n0\n0\n-0.4\ninf\n6200000.2\n", {}, true},
        {"GeoTIFF pixel not a number", "nan\n0\n0\n-0.4\n589000.2\n6200000.2\n", {}, true},
        {"GeoTIFF pixel rounds to 0", "1e-100\n0\n0\n-1e-100\n589000\n6200000\n", {}, false},
        {"ASCII cell rounds to 0", {}, asciiHead + "1e-50\n1 2 3 4\n", false},
    };
    TGrd grid;
    ASSERT_TRUE(grid.Loadfromfile(folder.write("good.asc", sourceGrid)).ok);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = folder.file("grid" + std::to_string(++n));
        std::string path = stem + ".asc";
        if (c.worldFile.empty()) {
            folder.write("grid" + std::to_string(n) + ".asc", c.ascii);
        } else {
            path = stem + ".tif";
            ASSERT_TRUE(run("gdal_create", {"-q", "-of", "GTiff", "-outsize", "2", "2", "-bands",
                                            "1", "-burn", "5", path}));
            folder.write("grid" + std::to_string(n) + ".tfw", c.worldFile);
            RasterGeoreference georeference;
            const RasterReadResult placed = readRasterGeoreference(path, georeference);
            EXPECT_EQ(placed.ok, !c.unplaced);
            if (c.unplaced) {
                EXPECT_NE(placed.message.find(" kan ikke placeres !"), std::string::npos)
                    << placed.message;
            }
        }
        EXPECT_FALSE(grid.Loadfromfile(path).ok);
        EXPECT_FALSE(grid.LoadfromfileBox(path).ok);
        expectSourceCells(grid);
    }
}

// Every writer of a grid header (the grid's own save and the editor's grid exports share
// it) writes the origins and the cell size at the coordinate decimals, and more decimals
// only where those would not give the grid back: a grid in degrees, a cell finer than the
// decimals. What is written reads back, by us and by GDAL, as the grid that was held.
TEST(TerrainGrid, SavedHeaderPlacesTheGridAsHeld) {
    ZOV_REQUIRE_PEER(onPath("gdalinfo"), "gdalinfo (gdal-bin)");
    struct Case {
        const char* name;
        int decimals;
        double originX, originY;
        float cellsize;
        const char *x, *y, *cell; // the header's texts
    };
    const Case cases[] = {
        {"metres at 3 decimals", 3, 589000, 6200000, 0.4f, "589000.000", "6200000.000", "0.400"},
        {"float noise of a box cut", 3, 589014.8000002205, 6200000, 0.4f, "589014.800",
         "6200000.000", "0.400"},
        {"degrees at 3 decimals", 3, 9.0001, 55.0001, 0.0001f, "9.0001", "55.0001", "0.0001"},
        {"coordinate decimals 0", 0, 589000.2, 6200000.6, 0.4f, "589000.2", "6200000.6", "0.4"},
        {"an eighth of a metre at 2", 2, 575000, 6220000, 0.125f, "575000.00", "6220000.00",
         "0.125"},
    };
    const FormatDecimals before = formatDecimals();
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormatDecimals decimals = before;
        decimals.coordinate = c.decimals;
        setFormatDecimals(decimals);
        TGrd grid = TGrd::CreateBase(3, 2, c.originX, c.originY, c.cellsize, 0);
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k)
                grid.pts[r][k] = float(r * 3 + k + 1);
        const std::string saved = folder.file(std::string("saved") + c.x + ".asc");
        ASSERT_TRUE(grid.savefile(saved).ok);
        const std::string header = "ncols        3\r\nnrows        2\r\nxllcorner    " +
                                   std::string(c.x) + "\r\nyllcorner    " + c.y +
                                   "\r\ncellsize     " + c.cell + "\r\nnodata_value  -9999\r\n";
        EXPECT_EQ(ScratchFolder::read(saved).rfind(header, 0), 0u) << ScratchFolder::read(saved);
        EXPECT_EQ(gridHeaderLines(3, 2, c.originX, c.originY, c.cellsize), header);
        TGrd back;
        ASSERT_TRUE(back.Loadfromfile(saved).ok);
        EXPECT_EQ(back.cellsize, c.cellsize);
        EXPECT_NEAR(back.originX, c.originX, c.cellsize / 1000.0);
        EXPECT_NEAR(back.OriginY, c.originY, c.cellsize / 1000.0);
        EXPECT_EQ(back.pts[1][2], 6.0f);
        // GDAL: the upper-left corner and the pixel size as held.
        const zov::test_support::ProgramRun info =
            zov::test_support::runProgram({"gdalinfo", saved});
        double left = 0, top = 0, size = 0;
        const std::size_t origin = info.out.find("Origin = (");
        const std::size_t pixel = info.out.find("Pixel Size = (");
        ASSERT_TRUE(origin != std::string::npos && pixel != std::string::npos) << info.out;
        ASSERT_EQ(std::sscanf(info.out.c_str() + origin, "Origin = (%lf,%lf)", &left, &top), 2);
        ASSERT_EQ(std::sscanf(info.out.c_str() + pixel, "Pixel Size = (%lf", &size), 1);
        EXPECT_NEAR(left, c.originX, c.cellsize / 1000.0);
        EXPECT_NEAR(top, c.originY + 2 * double(c.cellsize), c.cellsize / 1000.0);
        EXPECT_EQ(float(size), c.cellsize);
    }
    setFormatDecimals(before);
}
