// The square net makes exactly the cells with four defined corners, codes them by
// interval, sums volume and area around the level and refuses a spacing that would divide
// by zero; the tile list holds each readable tile's extent; a loaded grid gives the model
// its heights and a grey picture, a flat one included.
#include "base/core/tests/project_fixture.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/terrain.h"
#include "kuz/terrain/grid_tiles.h"
#include "kuz/terrain/square_net.h"
#include "platform/cp1252.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace zov::kuz {
namespace square_net_and_tiles_test {

using namespace platform::literals;
using TerrainNet = base::testing::ProjectFixture;

// Heights z = 10 + x / 10 over 0 <= x, y <= 10, undefined elsewhere.
std::optional<double> tilted(double x, double y) {
    if (x < 0 || y < 0 || x > 10 || y > 10)
        return std::nullopt;
    return 10 + x / 10;
}

TEST_F(TerrainNet, CellsWithFourDefinedCornersAndTheirSums) {
    Model m;
    m.activeCode = "100";
    SquareNetRequest request;
    request.xmax = request.ymax = 10;
    request.spacing = 1;
    EXPECT_EQ(squareNetColumns(request), 12);
    EXPECT_EQ(squareNetRows(request), 12);
    request.level = 10.5;
    const SquareNetResult r = makeSquareNet(m, request, tilted);
    EXPECT_EQ(r.cells, 100);
    EXPECT_EQ(m.pointCount, 400);
    EXPECT_NEAR(r.area, 100, 1e-9);
    EXPECT_NEAR(r.volume, 100 * 10.5, 1e-9);
    EXPECT_NEAR(r.areaAbove, 50, 1e-9);
    EXPECT_NEAR(r.areaBelow, 50, 1e-9);
    EXPECT_NEAR(r.volumeAbove, r.volumeBelow, 1e-9);
    EXPECT_NEAR(r.volumeAbove, 5 * (0.05 + 0.15 + 0.25 + 0.35 + 0.45) * 2, 1e-9);

    // No level ("-"): the sums above and below stay 0.
    Model n;
    request.level = base::undefinedReal;
    const SquareNetResult noLevel = makeSquareNet(n, request, tilted);
    EXPECT_EQ(noLevel.volumeAbove + noLevel.volumeBelow + noLevel.areaAbove + noLevel.areaBelow,
              0.0);
    // No defined height at all: no cells, no division.
    Model none;
    EXPECT_EQ(
        makeSquareNet(none, request, [](double, double) { return std::optional<double>(); }).cells,
        0);
    // A spacing of 0 makes nothing.
    request.spacing = 0;
    EXPECT_EQ(makeSquareNet(none, request, tilted).cells, 0);
}

// The net's points are the points addCodedPoint makes one by one (numbers after the last
// point, interval codes, the active code for none, origin, group, code attributes), after
// an integer number and after one that is not.
TEST_F(TerrainNet, NetPointsAsAddedOneByOne) {
    for (const char* last : {"41", "A7"}) {
        const auto setUp = [&](Model& m) {
            m.activeCode = "100";
            m.activeGroup = 4;
            m.settings.task = "Opg9";
            addCodedPoint(m, '0', "105", 1, 0, 0)->pktnr = last;
        };
        Model bulk, single;
        setUp(bulk);
        setUp(single);
        SquareNetRequest request;
        request.xmax = request.ymax = 10;
        request.spacing = 2;
        request.zmin = 10;
        request.zmax = 11.2;
        request.intervalCodes = {"201", "", "203"}; // an empty code is none
        makeSquareNet(bulk, request, tilted);
        const punkttype* first = bulk.pointHead->next;
        for (const punkttype* p = first; p; p = p->next)
            addCodedPoint(single, char('0' + p->gkod), bulk.codes().codeTableKey(p->pkode), p->zp,
                          p->yp, p->xp);
        std::set<std::string> keys;
        int compared = 0;
        const punkttype* b = single.pointHead->next;
        for (const punkttype* a = first; a && b; a = a->next, b = b->next, ++compared) {
            EXPECT_EQ(a->pktnr, b->pktnr) << last;
            EXPECT_EQ(a->pkode, b->pkode) << last;
            EXPECT_EQ(a->oprind, b->oprind) << last;
            EXPECT_EQ(a->gkod, b->gkod) << last;
            EXPECT_EQ(a->pcolor, b->pcolor) << last;
            EXPECT_EQ(a->pwidth, b->pwidth) << last;
            EXPECT_EQ(a->codeTableIdx, b->codeTableIdx) << last;
            EXPECT_EQ(a->grp, b->grp) << last;
            EXPECT_EQ(a->info, b->info) << last;
            EXPECT_EQ(a->prev->next, a) << last;
            keys.insert(bulk.codes().codeTableKey(a->pkode));
        }
        EXPECT_EQ(compared, 4 * 25) << last;
        EXPECT_EQ(b, nullptr) << last;
        EXPECT_EQ(keys, (std::set<std::string>{"100", "201", "203"})) << last;
        EXPECT_EQ(bulk.pointCount, single.pointCount) << last;
        EXPECT_EQ(bulk.dataExtents.zmax, single.dataExtents.zmax) << last;
        EXPECT_EQ(bulk.pointTail->oprind, "Opg9") << last;
    }
}

TEST_F(TerrainNet, IntervalCodesAndTheirLimits) {
    Model m;
    m.activeCode = "100";
    SquareNetRequest request;
    request.xmax = 2;
    request.ymax = 0;
    request.spacing = 1;
    request.zmin = 0;
    request.zmax = 2;
    request.intervalCodes = {"LAV", "HOJ"}; // 0..1 and 1..2
    // Heights 0, 1, 1, 2 at x = 0..3: cell means 0.5, 1 (on the limit: the active code), 1.5.
    const SquareNetResult r =
        makeSquareNet(m, request, [](double x, double y) -> std::optional<double> {
            if (x < 0 || y < 0 || y > 1 || x > 3)
                return std::nullopt;
            const double h[4] = {0, 1, 1, 2};
            return h[int(x)];
        });
    ASSERT_EQ(r.cells, 3);
    std::vector<std::string> codes;
    int i = 0;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        if (i++ % 4 == 0)
            codes.push_back(std::string(p->pkode.view()));
    EXPECT_EQ(codes, (std::vector<std::string>{"LAV1", "1001", "HOJ1"}));

    const std::vector<HeightInterval> rows = intervalRows(0, 10, 4, {{0, 0, "A"}, {0, 0, "B"}});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].min, 2.5);
    EXPECT_EQ(rows[3].max, 10);
    EXPECT_EQ(rows[1].code, "B");
    EXPECT_EQ(rows[2].code, "");
    EXPECT_TRUE(intervalRows(0, 10, 0, {}).empty());
}

// A 40 x 40 m terrain of triangles with 5 m spacing, its corners moved by the jitter of
// "Data i grid" (up to 0.05 mm, the same in both coordinates), at local coordinates and at
// the national grid: the net of 5 m covers all of it (64 cells, 1600 m2), every corner on
// the north and east edges has its height, the index over the triangles answers as the
// walk over the list, and the volume is the plane's integral (by hand).
TEST_F(TerrainNet, NetCoversTheWholeTerrain) {
    for (const auto& [ox, oy] : {std::pair{0.0, 0.0}, {-712375.0, 6212295.0}}) {
        Model m;
        m.activeCode = "100";
        const auto z = [&](double x, double y) { return 10 + (x - ox) / 10 + (y - oy) / 20; };
        // The jitter of each of the 9 x 9 terrain points.
        const auto jitter = [](int i, int j) {
            return 4.9e-5 * std::sin(12.9898 * i + 78.233 * j);
        };
        const auto corner = [&](int i, int j) {
            const double d = jitter(i, j);
            return std::array<double, 2>{ox + 5 * i + d, oy + 5 * j + d};
        };
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                const std::array<double, 2> c[4] = {corner(i, j), corner(i + 1, j),
                                                    corner(i + 1, j + 1), corner(i, j + 1)};
                for (const auto& t : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
                    for (int k = 0; k < 3; ++k)
                        m.setSelected(addCodedPoint(m, '1', "100", z(c[t[k]][0], c[t[k]][1]),
                                                    c[t[k]][1], c[t[k]][0]),
                                      true);
                    m.setSelected(addCodedPoint(m, '8', "100", z(c[t[0]][0], c[t[0]][1]),
                                                c[t[0]][1], c[t[0]][0]),
                                  true);
                }
            }
        const TriangleHeightIndex index(m);
        for (const auto& [x, y] : {std::pair{40.0, 40.0},
                                   {40.0, 17.0},
                                   {23.0, 40.0},
                                   {0.0, 0.0},
                                   {0.0, 35.0},
                                   {12.5, 0.0},
                                   {17.3, 22.9}}) {
            const auto h = terrainHeightAt(m, ox + x, oy + y);
            ASSERT_TRUE(h) << x << " " << y << " at " << ox;
            EXPECT_NEAR(*h, z(ox + x, oy + y), 1e-5);
            const auto g = index.heightAt(ox + x, oy + y);
            ASSERT_TRUE(g) << x << " " << y << " at " << ox;
            EXPECT_EQ(*g, *h);
        }
        EXPECT_FALSE(terrainHeightAt(m, ox + 40.01, oy + 20));
        EXPECT_FALSE(index.heightAt(ox + 40.01, oy + 20));
        SquareNetRequest request;
        request.xmin = ox;
        request.xmax = ox + 40;
        request.ymin = oy;
        request.ymax = oy + 40;
        request.spacing = 5;
        request.level = 0;
        const SquareNetResult r = makeSquareNet(
            m, request, [&index](double x, double y) { return index.heightAt(x, y); });
        EXPECT_EQ(r.cells, 64) << ox;
        EXPECT_NEAR(r.area, 1600, 1e-6);
        EXPECT_NEAR(r.volume, 1600 * (10 + 2 + 1), 1e-4);
    }
}

TEST_F(TerrainNet, CommandPromptsGuardsAndReport) {
    Model m;
    m.activeCode = "100";
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 10.0}})
        m.setSelected(addCodedPoint(m, '0', "100", 10, y, x), true);
    // A spacing of 0 is refused before anything is asked further.
    ui.answerReal(0);
    EXPECT_EQ(Dannet2Click(m, {}), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Ugyldig net afstand !"});

    ui.clear();
    ui.answerReal(1).answerAccept(true).answerText("-");
    base::TGrd flat = base::TGrd::CreateBase(30, 30, -15, -5, 1, 10);
    TerrainGridAdapter adapter(flat);
    m.terrainGrid = &adapter;
    m.terrainGridActive = true;
    EXPECT_EQ(Dannet2Click(m, {}), 144);
    EXPECT_EQ(
        ui.texts(platform::UiCallKind::Accept),
        std::vector<std::string>{std::string("Der dannes max. 100 punkter. Acceptér J/N ?"_cp)});
    EXPECT_EQ(ui.texts(platform::UiCallKind::ShowInfo),
              std::vector<std::string>{"Volumen:     1440.000 - Areal:      144.000\r\n"
                                       "Kote-niveau: ------------\r\n"
                                       "Volumen over:        0.000 - Areal over:        0.000\r\n"
                                       "Volumen under:        0.000 - Areal under:        0.000"});
    m.terrainGrid = nullptr;
}

// A tile with a Danish letter: listed by its name on disk, named in dtm.par and labelled on
// the map in Windows-1252.
TEST_F(TerrainNet, TileListLinesAndOutdatedList) {
    write("dtm/a.asc", "ncols 100\nnrows 100\nxllcorner 600000\nyllcorner 6100000\ncellsize 10\n");
    write("dtm/æble.asc",
          "ncols 10\nnrows 10\nxllcorner 602000\nyllcorner 6100000\ncellsize 100\n");
    write("dtm/b.ASC", "ncols 100\nnrows 100\nxllcenter 601005\nyllcenter 6100005\ncellsize 10\n");
    write("dtm/c.asc", "ncols x\n");
    write("dtm/d.tif.txt", "");
    const platform::SystemPath folder(path("dtm") + "/");
    const std::vector<std::string> names = listTileFiles(folder, "*.asc");
    EXPECT_EQ(names, (std::vector<std::string>{"a.asc", "b.ASC", "c.asc", "æble.asc"}));
    ASSERT_TRUE(createDtmPar(folder, {"a.asc", "b.ASC", "c.asc", "æble.asc", "gone.asc"}));
    EXPECT_EQ(read("dtm/dtm.par"),
              "a.asc, 6100000.000,  600000.000, 6101000.000,  601000.000\r\n"
              "b.ASC, 6100000.000,  601000.000, 6101000.000,  602000.000\r\n"
              "\xE6"
              "ble.asc, 6100000.000,  602000.000, 6101000.000,  603000.000\r\n");
    const DtmParState state = dtmParState(folder, names.size());
    EXPECT_TRUE(state.outdated);
    EXPECT_EQ(errors(),
              std::vector<std::string>{std::string("DTM parameter-fil bør opdateres."_cp)});

    // Drawn: a 1000 m tile is an area of 1000 x 1000 and a label of size 5000 at its centre.
    Model m;
    gridfilPlacering2(m, path("dtm/dtm.par"), "TILE");
    EXPECT_EQ(m.pointCount, 15);
    ASSERT_EQ(m.textCount, 3);
    EXPECT_EQ(m.textHead->txt, "a.asc");
    EXPECT_EQ(m.textHead->next->next->txt, "\xE6"
                                           "ble.asc");
    EXPECT_EQ(m.textHead->size, 5000);
    EXPECT_EQ(m.textHead->just, 7);
    EXPECT_DOUBLE_EQ(m.textHead->xp, -600500);
    EXPECT_DOUBLE_EQ(m.textHead->yp, 6100500);
    EXPECT_DOUBLE_EQ(m.pointHead->xp, -600000);
    EXPECT_DOUBLE_EQ(m.pointHead->next->next->xp, -601000);
    EXPECT_EQ(m.activeCode, "0") << "the active code is restored";

    // "Grid-fil (Placering)": the chosen files' boxes, labels of size 5000; an unreadable
    // or missing file is passed over.
    Model placed;
    EXPECT_EQ(ArcInfogridfilPlacering1Click(placed, {path("dtm/a.asc"), path("dtm/c.asc"),
                                                     path("dtm/none.asc"), path("dtm/æble.asc")}),
              2);
    EXPECT_EQ(placed.pointCount, 10);
    ASSERT_EQ(placed.textCount, 2);
    EXPECT_EQ(placed.textHead->next->txt, "\xE6"
                                          "ble.asc");
    EXPECT_EQ(placed.textHead->size, 5000);
    EXPECT_DOUBLE_EQ(placed.textHead->xp, -600500);
}

TEST_F(TerrainNet, LoadedGridGivesHeightsAndAGreyPicture) {
    write("g.asc",
          "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -9999\n"
          "30 40 -9999\n10 20 30\n");
    Model m;
    std::vector<std::uint8_t> seen;
    const auto corners = getDTMFile(
        m, path("g.asc"), [&](Picture_type&, const std::vector<std::uint8_t>& grey, int w, int h) {
            EXPECT_EQ(w, 3);
            EXPECT_EQ(h, 2);
            seen = grey;
        });
    ASSERT_TRUE(corners);
    EXPECT_EQ(corners->x1, -100);
    EXPECT_EQ(corners->y2, 220);
    // Top row first, k = 256 / 30: 30 gives 171, 40 white (clamped), no-data black.
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{171, 255, 0, 0, 85, 171}));
    ASSERT_TRUE(m.terrainGridActive);
    EXPECT_EQ(m.pointCount, 0) << "no extent area in the catalogue";
    EXPECT_FALSE(m.dataChanged) << "nothing to save after loading a grid";
    EXPECT_NEAR(*terrainHeightAt(m, -110, 206), 17, 1e-9);
    EXPECT_FALSE(terrainHeightAt(m, -120, 206)) << "beside the no-data cell";
    const int slot = terrainPictureSlot(m);
    EXPECT_EQ(m.pictures[std::size_t(slot)].PictName, "DHM_Pict");
    // A second grid reuses the slot; a flat grid is uniform grey instead of an error.
    write("flat.asc", "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n5 5\n");
    ASSERT_TRUE(getDTMFile(
        m, path("flat.asc"),
        [&](Picture_type&, const std::vector<std::uint8_t>& grey, int, int) { seen = grey; }));
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{128, 128}));
    EXPECT_EQ(terrainPictureSlot(m), slot);
    // A bad grid: "Bitmap fejl" with the reason, and no grid loaded.
    write("bad.asc", "ncols 2\nnrows 2\nxllcorner 0\nyllcenter 0\ncellsize 1\n1 2 3 4\n");
    EXPECT_FALSE(getDTMFile(m, path("bad.asc"), {}));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Bitmap fejl\r\nFejl ved filen: " + path("bad.asc") + " (linie 3)");
    EXPECT_FALSE(m.terrainGridActive);
    closeTerrainGrid(m);
}

// GeoTIFF tiles as servers name them (".tiff", ".TIFF") and an ASCII tile named ".tif":
// the mask "*.tif" lists them all, and the tile list, the placement and the loaded grid
// read each by its content; the heights are those GDAL reads from the file.
TEST_F(TerrainNet, TilesAndGridsKnownByTheirContent) {
    ZOV_REQUIRE_PEER(test_support::onPath("gdal_translate") &&
                         test_support::onPath("gdallocationinfo"),
                     "GDAL (gdal-bin)");
    write("src/t.asc", "ncols 4\nnrows 2\nxllcorner 600000\nyllcorner 6100000\ncellsize 250\n"
                       "NODATA_value -9999\n1 2 3 4\n5 6 7 8.5\n");
    ASSERT_EQ(test_support::runProgram(
                  {"gdal_translate", "-q", "-ot", "Float32", path("src/t.asc"), path("src/t.tif")})
                  .exitCode,
              0);
    const std::string folder = path("Sag 2026 Åbyhøj/dtm") + "/";
    const platform::SystemPath onDisk(folder);
    write("Sag 2026 Åbyhøj/dtm/x.asc", "");
    for (const auto& [from, name] : {std::pair{"src/t.tif", "t1.tiff"},
                                     {"src/t.tif", "T2.TIFF"},
                                     {"src/t.tif", "t3.tif"},
                                     {"src/t.asc", "a.tif"}})
        std::filesystem::copy_file(path(from), folder + name);
    const std::vector<std::string> names = listTileFiles(onDisk, "*.tif");
    EXPECT_EQ(names, (std::vector<std::string>{"T2.TIFF", "a.tif", "t1.tiff", "t3.tif"}));
    ASSERT_TRUE(createDtmPar(onDisk, names));
    const std::string line = ", 6100000.000,  600000.000, 6100500.000,  601000.000\r\n";
    EXPECT_EQ(read("Sag 2026 Åbyhøj/dtm/dtm.par"),
              "T2.TIFF" + line + "a.tif" + line + "t1.tiff" + line + "t3.tif" + line);
    Model placed;
    EXPECT_EQ(ArcInfogridfilPlacering1Click(placed, {folder + "t1.tiff", folder + "a.tif"}), 2);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Model m;
        ASSERT_TRUE(getDTMFile(m, folder + name, {}));
        const auto gdal = test_support::runProgram(
            {"gdallocationinfo", "-valonly", "-geoloc", path("src/t.tif"), "600375", "6100125"});
        EXPECT_NEAR(*terrainHeightAt(m, -600375, 6100125), std::stod(gdal.out), 1e-6);
        closeTerrainGrid(m);
    }
    EXPECT_TRUE(errors().empty());
}

} // namespace square_net_and_tiles_test
} // namespace zov::kuz
