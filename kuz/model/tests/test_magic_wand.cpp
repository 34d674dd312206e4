// The magic wand marks exactly the 4-connected region within the tolerance of the
// reference colour, never the seed unless a neighbour leads back to it, and fills a
// large uniform region completely.

#include "kuz/model/magic_wand.h"

#include <gtest/gtest.h>

namespace zov::kuz {
namespace magic_wand_test {

struct Picture {
    int width, height;
    std::vector<std::uint8_t> bytes;
    Picture(int w, int h, std::uint32_t rgb) : width(w), height(h), bytes(3u * w * h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                set(x, y, rgb);
    }
    void set(int x, int y, std::uint32_t colour) { // 0x00BBGGRR
        std::uint8_t* p = &bytes[3u * (y * width + x)];
        p[2] = colour & 0xff;
        p[1] = (colour >> 8) & 0xff;
        p[0] = (colour >> 16) & 0xff;
    }
    Bitmap24 view() const { return {bytes.data(), width, height, 3 * width}; }
};

int count(const RegionMask& m) {
    int n = 0;
    for (auto f : m.marked)
        n += f;
    return n;
}

TEST(MagicWand, ToleranceDecidesWhichNeighboursJoin) {
    struct Case {
        const char* name;
        std::uint32_t neighbour;
        double tolerance;
        bool joins;
    };
    const Case cases[] = {
        {"exact colour at 0", 0x102030, 0, true},
        {"one off at 0", 0x102031, 0, false},
        {"80 off at 1", 0x102030 + 80, 1, true},
        {"81 off at 1", 0x102030 + 81, 1, false},
    };
    for (const Case& c : cases) {
        Picture p(3, 1, 0xffffff);
        p.set(0, 0, 0x102030);
        p.set(1, 0, c.neighbour);
        RegionMask mask(3, 1);
        magicWand(p.view(), 0, 0, mask, c.tolerance, 0x102030);
        EXPECT_EQ(mask.at(1, 0), c.joins) << c.name;
        EXPECT_EQ(mask.at(0, 0), c.joins) << c.name; // reached back from the neighbour
        EXPECT_FALSE(mask.at(2, 0)) << c.name;
    }
}

TEST(MagicWand, AnIslandMarksNothingAndARegionFillsWhole) {
    Picture island(3, 3, 0x000000);
    island.set(1, 1, 0xffffff);
    RegionMask none(3, 3);
    magicWand(island.view(), 1, 1, none, 0, 0xffffff);
    EXPECT_EQ(count(none), 0);

    // 400 x 300 of one colour with a wall: the wand stays on the seed's side.
    Picture big(400, 300, 0x808080);
    for (int y = 0; y < 300; ++y)
        big.set(200, y, 0x000000);
    RegionMask mask(400, 300);
    magicWand(big.view(), 10, 10, mask, 0.1, 0x808080);
    EXPECT_EQ(count(mask), 200 * 300);
    EXPECT_FALSE(mask.at(250, 10));
}

} // namespace magic_wand_test
} // namespace zov::kuz
