// The terrain lookups in scene coordinates and the "DHM" analyses: measuring, the line of
// sight, visibility from the target and the profile's samples and chainages.

#include "viewer3d/core/terrain_analysis.h"

#include "base/core/record_lines.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zov::viewer3d;
using namespace zov::platform::literals;
using zov::base::TGrd;

namespace {
TGrd flatGrid(int width, int height, float z = 0) {
    TGrd grid = TGrd::CreateBase(width, height, 0, 0, 1.0f, z);
    grid.maxz = 100;
    grid.null = -9999;
    return grid;
}
} // namespace

TEST(TerrainAnalysis, LookupsInSceneCoordinates) {
    TGrd grid = flatGrid(30, 40);
    const int h2 = 20;
    grid.pts[h2 + 11][15] = 7;
    grid.pts[40 - h2 - 10][15] = 3;
    grid.pts[5][5] = grid.null;
    SceneTerrain terrain{&grid, true, 2.0, -4.0, {}};
    // Column: NE c + 1 + W2 = 15 at z = -1.5 (trunc -1).
    EXPECT_DOUBLE_EQ(terrain.terrainZ(10.3, -1.5), 14); // row H2 + 11, times dataHeightScale 2
    terrain.northEast = false;
    // Otherwise row H - (10 + H2), column W - (c + W2) = 15 at z = 0.
    EXPECT_DOUBLE_EQ(terrain.terrainZ(10.3, 0.2), 6);
    terrain.northEast = true;
    EXPECT_DOUBLE_EQ(terrain.terrainZ(5 - 1 - h2, 5 - 1 - 15), -4); // null cell: dtmZeroLevel
    EXPECT_DOUBLE_EQ(terrain.terrainZ(500, 0), -4);                 // outside
    const SceneTerrain none{nullptr, true, 1, 2.5, {}};
    EXPECT_DOUBLE_EQ(none.terrainZ(0, 0), 2.5);
}

TEST(TerrainAnalysis, Measuring) {
    const TGrd grid = flatGrid(40, 40);
    const SceneTerrain terrain{&grid, true, 1, 0, {}};
    struct Case {
        Vec3 start, target;
        double dZ, dXY, dXYZ, slope;
    } cases[] = {
        {{0, 0, 0}, {10, 10, 0}, 10, 10, std::sqrt(200.0), 45}, // 45 degrees, not doubled
        {{0, 5, 0}, {3, 1, 4}, -4, 5, std::sqrt(41.0), -38.6598},
        {{0, 0, 0}, {0, 3, 0}, 3, 0, 3, 90},
        {{1, 1, 1}, {1, 1, 1}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Measurement m = measure(terrain, c.start, c.target, 1);
        EXPECT_NEAR(m.dZ, c.dZ, 1e-9);
        EXPECT_NEAR(m.dXY, c.dXY, 1e-9);
        EXPECT_NEAR(m.dXYZ, c.dXYZ, 1e-9);
        EXPECT_NEAR(m.slope, c.slope, 1e-4);
        EXPECT_TRUE(m.visible);
    }
    // A target below the start: the vertical leg stands at the target, the horizontal leg at
    // the start's height.
    const Measurement below = measure(terrain, {0, 5, 0}, {3, 1, 4}, 1);
    EXPECT_DOUBLE_EQ(below.verticalLeg[0].x, 3);
    EXPECT_DOUBLE_EQ(below.verticalLeg[0].y, 5);
    EXPECT_DOUBLE_EQ(below.verticalLeg[1].y, 1);
    EXPECT_DOUBLE_EQ(below.horizontalLeg[1].y, 5);
    const Measurement above = measure(terrain, {0, 0, 0}, {10, 10, 0}, 1);
    EXPECT_DOUBLE_EQ(above.verticalLeg[0].x, 0);
    EXPECT_DOUBLE_EQ(above.verticalLeg[1].y, 10);
    EXPECT_DOUBLE_EQ(above.horizontalLeg[0].y, 10);
    // Cell sizes scale the horizontal distances, dataHeightScale the heights.
    const SceneTerrain scaled{&grid, true, 0.5, 0, {}};
    const Measurement m = measure(scaled, {0, 0, 0}, {3, 2, 4}, 2);
    EXPECT_NEAR(m.dXY, 10, 1e-9);
    EXPECT_NEAR(m.dZ, 4, 1e-9);

    // A wall across the line blocks the sight; measuring without a grid sees freely.
    TGrd walled = flatGrid(40, 40);
    for (int c = 0; c <= 40; ++c)
        walled.pts[21][c] = walled.pts[22][c] = 5;
    const SceneTerrain wall{&walled, true, 1, 0, {}};
    EXPECT_FALSE(measure(wall, {-5, 1, 0.5}, {8, 1, 0.5}, 1).visible);
    EXPECT_TRUE(measure(wall, {-5, 1, 0.5}, {-1, 1, 0.5}, 1).visible);
    const SceneTerrain none{};
    EXPECT_TRUE(measure(none, {-5, 1, 0.5}, {8, 1, 0.5}, 1).visible);
}

TEST(TerrainAnalysis, LineOfSight) {
    // One row of eleven cells; the observer at column 0, 5 m up; the cell at column 10.
    // The sight at column 5 is 2.5 m high.
    struct Case {
        float middle;
        bool hidden;
    } cases[] = {{2.5f, false}, {2.6f, true}, {0, false}};
    for (const Case& c : cases) {
        TGrd grid = flatGrid(11, 1);
        grid.pts[0][5] = c.middle;
        CellColours colours;
        colours.assign(2, 12);
        lineOfSight(grid, colours, 0, 10, 0, 0, 0, 5);
        EXPECT_EQ(colours.at(0, 10), c.hidden ? editMarkValue : 0u) << c.middle;
    }
    // A sight above the grid's highest cell is free at once; an observer outside the grid
    // (the sun) is followed only as far as the grid reaches.
    TGrd grid = flatGrid(11, 11);
    grid.pts[5][5] = 50;
    grid.maxz = 50;
    CellColours colours;
    colours.assign(12, 12);
    lineOfSight(grid, colours, 5, 0, 5, 10, 0, 200); // above 50 from column 3 on
    EXPECT_EQ(colours.at(5, 0), 0u);
    lineOfSight(grid, colours, 5, 0, 5, 1000, 0, 40);
    EXPECT_EQ(colours.at(5, 0), editMarkValue);
    lineOfSight(grid, colours, -3, 500, 5, 5, 0, 40); // outside: nothing read or painted
}

TEST(TerrainAnalysis, VisibilityFromTheTarget) {
    TGrd grid = flatGrid(41, 41);
    // A wall three cells east of the target's cell (row 21, column 21 in NE order).
    for (int r = 0; r <= 41; ++r)
        grid.pts[r][24] = 10;
    const SceneTerrain terrain{&grid, true, 1, 0, {}};
    CellColours colours;
    colours.assign(42, 42);
    colours.at(0, 0) = 99; // cleared first
    visibilityFromTarget(terrain, colours, {0.5, 1, 0.5}, 10);
    EXPECT_EQ(colours.at(0, 0), 0u);
    EXPECT_EQ(colours.at(21, 26), editMarkValue); // behind the wall
    EXPECT_EQ(colours.at(21, 16), 0u);            // open side
    EXPECT_EQ(colours.at(21, 31), 0u);            // i² + j² = 100 is not < 100
    EXPECT_EQ(colours.at(21, 30), editMarkValue);
    int painted = 0;
    for (std::uint32_t v : colours.values)
        painted += v != 0;
    EXPECT_GT(painted, 20);
    // No grid: nothing happens.
    CellColours untouched;
    untouched.assign(2, 2);
    visibilityFromTarget(SceneTerrain{}, untouched, {0, 0, 0}, 10);
}

TEST(TerrainAnalysis, ProfileSamplesAndChainages) {
    TGrd grid = flatGrid(40, 40, 3);
    const SceneTerrain terrain{&grid, true, 1, 0, {}};
    // Two segments of 1.5 m, spacing 1 m.
    auto samples = profileSamples(terrain, {{0, 0, 0}, {1.5, 0, 0}, {1.5, 0, 1.5}}, 1, 1);
    const double chainages[] = {0, 1, 1.5, 2, 3, 3.0};
    ASSERT_EQ(samples.size(), 6u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_NEAR(samples[i].chainage, chainages[i], 1e-9) << i;
        EXPECT_EQ(samples[i].suffix, i + 1 == samples.size() ? ".9" : ".1") << i;
        EXPECT_DOUBLE_EQ(samples[i].scene.y, 3);
    }
    EXPECT_NEAR(samples[3].scene.x, 1.5, 1e-12); // 0.5 m into the second segment
    EXPECT_NEAR(samples[3].scene.z, 0.5, 1e-12);
    // Spacing 0.1 m on a 1 m grid: ten samples a metre, plus the end.
    samples = profileSamples(terrain, {{0, 0, 0}, {2, 0, 0}}, 0.1, 1);
    ASSERT_EQ(samples.size(), 22u);
    EXPECT_NEAR(samples[20].chainage, 2.0, 1e-9);
    EXPECT_EQ(samples.back().suffix, ".9");
    // A 10 km line at 1 m keeps its chainages exact to the end.
    samples = profileSamples(terrain, {{-5000, 0, 0}, {5000, 0, 0}}, 1, 1);
    ASSERT_EQ(samples.size(), 10002u);
    EXPECT_DOUBLE_EQ(samples[10000].chainage, 10000);
    // Nothing to sample.
    EXPECT_TRUE(profileSamples(terrain, {{1, 0, 1}, {1, 5, 1}}, 1, 1).empty());
    EXPECT_TRUE(profileSamples(terrain, {{1, 0, 1}}, 1, 1).empty());
    EXPECT_TRUE(profileSamples(terrain, {{0, 0, 0}, {2, 0, 0}}, 0, 1).empty());
}

TEST(TerrainAnalysis, ProfileRecords) {
    TGrd grid = flatGrid(40, 40, 3);
    const SceneTerrain terrain{&grid, true, 1, 0, {}};
    SceneGeometry geometry;
    geometry.rows = 40;
    geometry.columns = 40;
    geometry.m3_OriginX = 6200000;
    geometry.m3_OriginY = -500000;
    geometry.axisOrder = "NE";
    const auto samples = profileSamples(terrain, {{0, 0, 0}, {1.5, 0, 0}, {1.5, 0, 1.5}}, 1, 1);
    const auto lines = profileRecords(samples, geometry, "K1");
    ASSERT_EQ(lines.size(), 6u);
    const char* numbers[] = {"0.000", "1.000", "1.500", "2.000", "3.000", "3.000"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        zov::base::PointRecord back;
        ASSERT_TRUE(zov::base::parsePointRecord(lines[i], back)) << lines[i];
        EXPECT_EQ(back.number, numbers[i]) << lines[i];
        EXPECT_EQ(back.code, i + 1 == lines.size() ? "K1.9" : "K1.1");
        EXPECT_EQ(back.origin, "PROFILE");
        double w1 = 0, w2 = 0, h = 0;
        geometry.ScreenToWorld(samples[i].scene, w1, w2, h);
        EXPECT_NEAR(back.first, w1, 1e-3);
        EXPECT_NEAR(back.second, w2, 1e-3);
        EXPECT_NEAR(back.height, 3, 1e-3);
    }
    EXPECT_EQ(
        profileTooLongMessage(200001),
        std::string("Profilet har 200001 punkter (max. 200000); vælg en større strokeafstand"_cp));
}
