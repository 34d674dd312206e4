// The volume between two nets: the sums of cut and fill, the cells added to the model
// with their codes, and cells that cannot be completed left out rather than guessed.

#include "kuz/selection/net_volume.h"

#include "base/core/number_format.h"
#include "kuz/selection/tests/selection_fixture.h"

namespace zov::kuz::selection::testing {
namespace {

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

} // namespace
} // namespace zov::kuz::selection::testing
