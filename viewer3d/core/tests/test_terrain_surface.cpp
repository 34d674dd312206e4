// The look of terrain samples in the three modes, the scale image, "Int." and the drape
// picture's mirroring.

#include "viewer3d/core/terrain_surface.h"

#include <gtest/gtest.h>

using namespace zov::viewer3d;

TEST(TerrainSurface, SampleLookInEachMode) {
    ColourScale scale;
    scale.minValue = 10;
    scale.maxValue = 20;
    struct Case {
        SurfaceMode mode;
        std::uint32_t mark, analysed;
        float v;
        std::uint32_t colour;
        bool set;
        float s, t;
    } cases[] = {
        {SurfaceMode::Plain, 0, 0, 12, 0xFFFFFF, false, 0, 0},
        {SurfaceMode::Plain, 255, 0x00FF00, 12, 255, false, 0, 0},
        {SurfaceMode::Plain, 0, 0x00FF00, 12, 0x00FF00, false, 0, 0},
        {SurfaceMode::ColourScale, 255, 0, 15, 0xFFFFFF, true, 0.5f, 1},
        {SurfaceMode::ColourScale, 0, 0, 10, 0xFFFFFF, true, 0, 1}, // the missing column
        {SurfaceMode::ColourScale, 0, 0, 9.9f, 0xFFFFFF, true, 0, 0},
        {SurfaceMode::ColourScale, 0, 0, -9999, 0xFFFFFF, true, 0, 0},
        {SurfaceMode::Drape, 255, 0, 12, 255, true, 0, 0}, // mark over the texel at (0, 0)
        {SurfaceMode::Drape, 0, 0x00FF00, 12, 0x00FF00, true, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        // Local sample (-5, 5) on a 20 x 20 grid whose surface starts at (-10, -10).
        const SampleLook look =
            sampleLook(c.mode, c.mark, c.analysed, c.v, scale, -5, 5, -10, -10, 20, 20);
        EXPECT_EQ(look.colour, c.colour) << int(c.mode) << " " << c.v;
        EXPECT_EQ(look.setTexturePoint, c.set);
        EXPECT_FLOAT_EQ(look.s, c.s) << int(c.mode) << " " << c.v;
        EXPECT_FLOAT_EQ(look.t, c.t) << int(c.mode) << " " << c.v;
    }
    scale.maxValue = 10; // an empty range: the missing colour
    const SampleLook flat = sampleLook(SurfaceMode::ColourScale, 0, 0, 10, scale, 0, 0, 0, 0, 1, 1);
    EXPECT_FLOAT_EQ(flat.s, 0);
    EXPECT_FLOAT_EQ(flat.t, 0);
}

TEST(TerrainSurface, ScaleImage) {
    ColourScale scale;
    scale.spectrum = false;
    scale.missingColour = 0x0000FF; // red
    const auto bytes = scaleImage(scale);
    ASSERT_EQ(bytes.size(), 265u * 30 * 3);
    // Column 0 of every row is the missing colour, in blue-green-red order.
    for (int r = 0; r < 30; ++r) {
        EXPECT_EQ(bytes[r * 265 * 3 + 0], 0);
        EXPECT_EQ(bytes[r * 265 * 3 + 2], 255);
    }
    // White to black over 265: column 1 is 255 + Round(-255 / 265) = 254, the last 1.
    EXPECT_EQ(bytes[1 * 3], 254);
    EXPECT_EQ(bytes[264 * 3], 1);
    scale.spectrum = true;
    const auto spectrum = scaleImage(scale);
    const zov::base::Rgb last = zov::base::spectrumScaleColour(264, 265, 380, 700);
    EXPECT_EQ(spectrum[264 * 3 + 2], last[0]);
    EXPECT_TRUE(scaleImage(scale, 0, 30).empty());
}

TEST(TerrainSurface, HeightIntervalAndMirroring) {
    zov::base::TGrd grid = zov::base::TGrd::CreateBase(3, 1, 0, 0, 1, 0);
    grid.pts[0][0] = 10;
    grid.pts[0][1] = 10.2f;
    grid.pts[0][2] = 10.5f;
    CellColours marks;
    marks.assign(2, 4);
    EXPECT_EQ(markHeightInterval(grid, marks, 10, 10.5), 1);
    EXPECT_EQ(marks.at(0, 0), 0u);
    EXPECT_EQ(marks.at(0, 1), editMarkValue);
    EXPECT_EQ(marks.at(0, 2), 0u);

    const std::vector<std::uint32_t> picture = {1, 2, 3, 4, 5, 6}; // 3 x 2, rows 1 2 3 / 4 5 6
    EXPECT_EQ(flipReverse(picture, 3, 2, true, false),
              (std::vector<std::uint32_t>{4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(flipReverse(picture, 3, 2, false, true),
              (std::vector<std::uint32_t>{3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(flipReverse(picture, 3, 2, true, true),
              (std::vector<std::uint32_t>{6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(flipReverse(picture, 4, 2, true, true).empty());
}

// "Vis detaljer": the block around the target's cell, out to the coarse sample lines and
// clipped to the grid; nothing with a sampling of 1 or a target off the grid.
TEST(TerrainSurface, DetailArea) {
    struct Case {
        int row, column, size, rows, columns, sampling;
        CellRange expected;
    } cases[] = {
        {2500, 2000, 1000, 5000, 3000, 2, {1500, 3500, 1000, 2999}}, // clipped at the east
        {16, 20, 4, 30, 40, 3, {12, 21, 15, 24}},                    // widened to lines of 3
        {1, 1, 4, 30, 40, 3, {0, 6, 0, 6}},                          // clipped at row 0
        {28, 38, 4, 30, 40, 4, {24, 29, 32, 39}},                    // the last row and column
        {16, 20, 4, 30, 40, 1, {}},                                  // full detail already
        {-1, 20, 4, 30, 40, 3, {}},                                  // off the grid
        {16, 40, 4, 30, 40, 3, {}},
    };
    for (const Case& c : cases) {
        const CellRange got = detailArea(c.row, c.column, c.size, c.rows, c.columns, c.sampling);
        EXPECT_EQ(got, c.expected) << c.row << " " << c.column << ": " << got.row0 << ".."
                                   << got.row1 << " x " << got.column0 << ".." << got.column1;
    }
    EXPECT_TRUE(detailArea(16, 20, 4, 30, 40, 1).empty());
}
