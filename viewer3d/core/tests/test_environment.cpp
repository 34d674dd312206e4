// The grid net with its density limit and the picture output's sizes and cell picture.

#include "viewer3d/core/environment.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>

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
