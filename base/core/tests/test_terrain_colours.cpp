// The spectrum ramp at the values the terrain pictures depend on, and the scale picking.
#include "base/core/terrain_colours.h"

#include <gtest/gtest.h>

using namespace zov::base;

TEST(TerrainColours, WavelengthsAndFractions) {
    struct Case {
        double wavelength;
        Rgb rgb;
    };
    const Case cases[] = {
        {380, {97, 0, 97}}, {440, {0, 0, 255}}, {510, {0, 255, 0}}, {580, {255, 255, 0}},
        {700, {255, 0, 0}}, {780, {97, 0, 0}},  {781, {0, 0, 0}},   {379.5, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wavelengthToRGB(c.wavelength), c.rgb) << c.wavelength;
    EXPECT_EQ(fractionToRGB(0.5, 380, 700), wavelengthToRGB(540));
    EXPECT_EQ(fractionToRGB(1.5, 380, 700), wavelengthToRGB(700)) << "clamped to the limits";
    EXPECT_EQ(spectrumScaleColour(99, 100, 380, 700), wavelengthToRGB(700));
    EXPECT_EQ(blendScaleColour(50, 100, Rgb{0, 0, 0}, Rgb{255, 255, 255}), (Rgb{128, 128, 128}));
}

TEST(TerrainColours, PickingTheLimitsOnTheScale) {
    int low = 380, high = 700;
    pickSpectrumLimit(1, 0, 200, low, high);
    EXPECT_EQ(low, 380) << "the left edge keeps the lower limit";
    pickSpectrumLimit(1, 50, 200, low, high);
    EXPECT_EQ(low, 460);
    pickSpectrumLimit(2, 100, 200, low, high);
    EXPECT_EQ(high, 580);
}
