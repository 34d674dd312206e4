// The volume between two nets: the sums of cut and fill, the cells added to the model
// with their codes, and cells that cannot be completed left out rather than guessed.

#include "kuz/selection/net_volume.h"

#include "base/core/number_format.h"
#include "kuz/selection/tests/selection_fixture.h"

#include <array>

namespace zov::kuz::selection::testing {
namespace net_volume_test {

struct Volume : SelectionFixture {
    SnapState snap;
    Volume() { snap.snapDistance = 0.01 * 0.01; }
    // A row of `cells` square cells of side `side`, each four vertices 1, 1, 1, 8, at
    // height z, with code key `key`.
    void net(const std::string& key, int cells, double side, double z) {
        for (int c = 0; c < cells; ++c) {
            const double x = c * side;
            object({{x, 0, '1', z},
                    {x + side, 0, '1', z},
                    {x + side, side, '1', z},
                    {x, side, '8', z}},
                   key);
        }
    }
    std::size_t withKey(const std::string& key) const {
        std::size_t n = 0;
        for (const punkttype* p : points())
            n += model.codes().codeTableKey(p->pkode) == key;
        return n;
    }
};

TEST_F(Volume, HalfAMetreAboveOverTenCellsOfSideTwo) {
    net("201", 10, 2, 10.5);
    net("202", 10, 2, 10);
    const VolumeSums s = computeVolume(work, snap, "201", "202", "301", "302");
    EXPECT_EQ(s.cells, 10);
    EXPECT_NEAR(s.volume, 20, 1e-9);
    EXPECT_NEAR(s.area, 40, 1e-9);
    EXPECT_NEAR(s.volumeAbove, 20, 1e-9);
    EXPECT_NEAR(s.areaAbove, 40, 1e-9);
    EXPECT_NEAR(s.areaBelow, 0, 1e-9);
    EXPECT_EQ(withKey("301"), 40u);
    const auto info = ui.texts(platform::UiCallKind::ShowInfo);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].substr(0, 9 + 12), "Volumen: " + base::formatCoordinate(20));
    EXPECT_TRUE(model.dataChanged);
}

// Two 12 x 12 nets of 2 m cells at the national grid, net 2 stored in a shuffled order
// and moved by 5 mm (within the 10 mm snap tolerance), net 1 a tilted plane over the flat
// net 2: the volume is the plane's integral (by hand), every cell paired.
TEST_F(Volume, SurveyNetsPairEveryCornerWherever) {
    const double ox = -712373, oy = 6212295;
    const auto z1 = [&](double x, double y) { return 10 + (x - ox) / 24 - (y - oy) / 48; };
    std::vector<std::array<double, 2>> cells;
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 12; ++i)
            cells.push_back({ox + 2.0 * i, oy + 2.0 * j});
    for (const auto& [x, y] : cells)
        object({{x, y, '1', z1(x, y)},
                {x + 2, y, '1', z1(x + 2, y)},
                {x + 2, y + 2, '1', z1(x + 2, y + 2)},
                {x, y + 2, '8', z1(x, y + 2)}},
               "201");
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto& [x, y] = cells[(k * 37) % cells.size()];
        object({{x + 0.003, y + 0.004, '1', 9},
                {x + 2.003, y + 0.004, '1', 9},
                {x + 2.003, y + 2.004, '1', 9},
                {x + 0.003, y + 2.004, '8', 9}},
               "202");
    }
    const VolumeSums s = computeVolume(work, snap, "201", "202", "301", "302");
    EXPECT_EQ(s.cells, 144);
    EXPECT_EQ(s.cellsSkipped, 0);
    // Mean height over the 24 x 24 m square: 10 + 12/24 - 12/48 = 10.25, 1.25 above net 2.
    EXPECT_NEAR(s.volume, 576 * 1.25, 1e-6);
    EXPECT_NEAR(s.area, 576, 1e-6);
}

TEST_F(Volume, IdenticalNetsCountAsBelowAndGetTheFillCode) {
    net("201", 3, 2, 7);
    net("202", 3, 2, 7);
    const VolumeSums s = computeVolume(work, snap, "201", "202", "301", "302");
    EXPECT_NEAR(s.volume, 0, 1e-12);
    EXPECT_NEAR(s.areaBelow, s.area, 1e-12);
    EXPECT_NEAR(s.area, 12, 1e-9);
    EXPECT_EQ(withKey("301"), 12u);
    EXPECT_EQ(withKey("302"), 0u);
}

TEST_F(Volume, CutCellsGetTheCutCodeAndCountBelow) {
    net("201", 2, 1, 9);
    net("202", 2, 1, 10);
    const VolumeSums s = computeVolume(work, snap, "201", "202", "301", "302");
    EXPECT_NEAR(s.volume, -2, 1e-9);
    EXPECT_NEAR(s.volumeBelow, 2, 1e-9);
    EXPECT_EQ(withKey("302"), 8u);
    // The cells carry the height differences.
    EXPECT_DOUBLE_EQ(points().back()->zp, -1);
}

TEST_F(Volume, CellsWithoutFourPairedCornersAreLeftOut) {
    net("201", 1, 2, 1);
    // Only three of the four net-1 corners have a partner.
    object({{0, 0, '1', 0}, {2, 0, '1', 0}, {2, 2, '1', 0}}, "202");
    // A cell of five corners before its closing vertex.
    object({{10, 0, '1', 1}, {12, 0, '1', 1}, {13, 1, '1', 1}, {12, 2, '1', 1}, {10, 2, '8', 1}},
           "201");
    object({{10, 0, '1', 0}, {12, 0, '1', 0}, {13, 1, '1', 0}, {12, 2, '1', 0}, {10, 2, '8', 0}},
           "202");
    // A good cell after the spoilt ones is still computed on its own corners.
    object({{20, 0, '1', 1}, {21, 0, '1', 1}, {21, 1, '1', 1}, {20, 1, '8', 1}}, "201");
    object({{20, 0, '1', 0}, {21, 0, '1', 0}, {21, 1, '1', 0}, {20, 1, '8', 0}}, "202");
    const std::size_t before = pointTotal();
    const VolumeSums s = computeVolume(work, snap, "201", "202", "301", "302");
    EXPECT_EQ(s.cells, 1);
    EXPECT_EQ(s.cellsSkipped, 2);
    EXPECT_NEAR(s.volume, 1, 1e-9);
    EXPECT_NEAR(s.area, 1, 1e-9);
    EXPECT_EQ(pointTotal(), before + 4);
}

} // namespace net_volume_test
} // namespace zov::kuz::selection::testing
