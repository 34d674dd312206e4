// The grid net with its density limit and the picture output's sizes and cell picture.

#include "viewer3d/core/environment.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zov::viewer3d;
using namespace zov::platform::literals;

TEST(Environment, GridNet) {
    SceneGeometry geometry; // one scene unit a metre, origin 0
    geometry.rows = 100;
    geometry.columns = 100;
    // A box of half width 1495 around (0, 0): x0 -1500, x1 1500, 300 steps of 10 m.
    GridNet net = gridNet(geometry, 0, 0, 1495, 10, 0);
    EXPECT_FALSE(net.on);
    EXPECT_EQ(net.message, std::string("Grid er for tæt: 300 trin (max. 100)"_cp));
    net = gridNet(geometry, 0, 0, 1495, 100, 0);
    EXPECT_TRUE(net.on);
    EXPECT_TRUE(net.message.empty());
    EXPECT_DOUBLE_EQ(net.x0, -1500);
    EXPECT_DOUBLE_EQ(net.x1, 1500);
    EXPECT_NEAR(net.d, 100, 1e-9);
    EXPECT_NEAR(net.maxX - net.minX, 3000, 1e-9);
    EXPECT_FALSE(gridNet(geometry, 0, 0, 10, 0, 0).on);
}

TEST(Environment, PictureSizes) {
    struct Case {
        int w, h, outW, outH;
        bool ok;
    } cases[] = {{1024, 768, 1600, 1200, true},
                 {1, 1, 2, 2, true},
                 {0, 0, 0, 0, false},
                 {1024, 0, 1600, 0, false},
                 {9000, 8000, 14062, 12500, false}};
    for (const Case& c : cases) {
        const PictureSize size = scaledPictureSize(c.w, c.h);
        EXPECT_EQ(size.width, c.outW) << c.w;
        EXPECT_EQ(size.height, c.outH) << c.w;
        EXPECT_EQ(size.message.empty(), c.ok) << size.message;
    }
    EXPECT_EQ(scaledPictureSize(1024, 768).dotsPerInch, 150);
    EXPECT_EQ(scaledPictureSize(0, 0).message,
              std::string("Billedet har ingen størrelse (0 x 0 punkter)"_cp));
    EXPECT_EQ(pictureExtensionOfFilter(3), ".png");
    EXPECT_EQ(pictureExtensionOfFilter(5), "");
}

TEST(Environment, CellPicture) {
    CellColours colours;
    colours.assign(3, 4); // 2 rows and 3 columns plus the spare ones
    colours.at(0, 2) = editMarkValue;
    const auto pixels = cellPicture(colours, 3, 2);
    ASSERT_EQ(pixels.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(pixels[i], i == 5 ? 0xFF000000u : 0xFFFFFFFFu) << i; // bottom right black
}

// The sky's bands by elevation: the day dome's border at 20 degrees as the viewer starts,
// at 15 once "Nat" was ticked and unticked; the night dome's colours and its 1000 stars.
TEST(Environment, SkyBandsByDayAndNight) {
    auto near = [](const std::optional<Colour>& c, Colour e) {
        return c && std::abs(c->r - e.r) < 1e-4 && std::abs(c->g - e.g) < 1e-4 &&
               std::abs(c->b - e.b) < 1e-4;
    };
    const Colour white{1, 1, 1, 1}, blue{0, 0, 1, 1};
    const Colour deep{35 / 255.0f, 35 / 255.0f, 142 / 255.0f, 1};
    struct Case {
        SkyDome sky;
        double elevation;
        Colour expected;
    } cases[] = {
        {initialSky(), 0, white},
        {initialSky(), 10, {0.5f, 0.5f, 1, 1}},
        {initialSky(), 20, blue},
        {initialSky(), 90, deep},
        {daySky(), 15, blue},
        {daySky(), 7.5, {0.5f, 0.5f, 1, 1}},
        {nightSky(), 0, {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
        {nightSky(), 5, deep},
        {nightSky(), 90, {0, 0, 0.61f, 1}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(skyColourAt(c.sky, c.elevation), c.expected)) << c.elevation;
    EXPECT_FALSE(skyColourAt(daySky(), -1)); // below the horizon the background shows
    EXPECT_TRUE(daySky().stars.empty());

    const SkyDome night = nightSky(7);
    ASSERT_EQ(night.stars.size(), 1000u);
    const Colour groups[4] = {white,
                              {1, 200 / 255.0f, 200 / 255.0f, 1},
                              {200 / 255.0f, 200 / 255.0f, 1, 1},
                              {1, 1, 200 / 255.0f, 1}};
    int counts[4] = {};
    for (const SkyStar& star : night.stars) {
        EXPECT_GE(star.elevation, 0);
        EXPECT_LE(star.elevation, 90);
        for (int g = 0; g < 4; ++g)
            counts[g] += star.colour == groups[g] ? 1 : 0;
    }
    EXPECT_EQ(counts[0], 700);
    for (int g = 1; g < 4; ++g)
        EXPECT_EQ(counts[g], 100);
}
