// The volume between two nets: the sums of cut and fill, the cells added to the model
// with their codes, and cells that cannot be completed left out rather than guessed.

#include "kuz/model/tests/model_points.h"
#include "kuz/selection/net_volume.h"

#include "base/core/number_format.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/snapping.h"
#include "kuz/model/tests/table_codes.h"
#include "kuz/selection/tests/selection_fixture.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <vector>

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

// A grid's values as a numpy array, row j of vertex j's values, at full precision.
std::string numpyGrid(const std::vector<std::vector<double>>& rows) {
    std::ostringstream out;
    out.precision(17);
    out << "np.array([";
    for (const auto& row : rows) {
        out << "[";
        for (const double v : row)
            out << v << ",";
        out << "],";
    }
    out << "])";
    return out.str();
}

// Two 14 x 11 nets of 2 m cells at the national grid, uneven surfaces crossing each other
// (cells of fill and of cut), net 2 moved by up to 3 mm per vertex and stored in a shuffled
// order, against numpy's sum of the same prisms over the vertex grids: the side from net
// 2's first two corners, the mean of the four height differences.
TEST_F(Volume, SurveyNetsAgainstNumpyPrisms) {
    ZOV_REQUIRE_PEER(test_support::havePythonModule("numpy"), "python3-numpy");
    const int columns = 14, rows = 11;
    const double ox = -712373, oy = 6212295;
    std::mt19937 random(43);
    std::uniform_real_distribution<double> shift(-0.003, 0.003);
    std::vector<std::vector<double>> z1(rows + 1), x2(rows + 1), y2(rows + 1), z2(rows + 1);
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            z1[j].push_back(20 + 1.5 * std::sin(i / 3.0) + std::cos(j / 2.5));
            x2[j].push_back(ox + 2.0 * i + shift(random));
            y2[j].push_back(oy + 2.0 * j + shift(random));
            z2[j].push_back(z1[j].back() + 0.6 * std::sin(i / 2.0 + j / 3.0) - 0.1);
        }
    const int di[4] = {0, 1, 1, 0}, dj[4] = {0, 0, 1, 1};
    std::vector<std::array<int, 2>> cells;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            cells.push_back({i, j});
    for (const auto& [i, j] : cells)
        for (int k = 0; k < 4; ++k)
            add(ox + 2.0 * (i + di[k]), oy + 2.0 * (j + dj[k]), k == 3 ? '8' : '1',
                z1[j + dj[k]][i + di[k]], "201");
    std::shuffle(cells.begin(), cells.end(), random);
    for (const auto& [i, j] : cells)
        for (int k = 0; k < 4; ++k) {
            const int a = i + di[k], b = j + dj[k];
            add(x2[b][a], y2[b][a], k == 3 ? '8' : '1', z2[b][a], "202");
        }
    const VolumeSums s = computeVolume(work, snap, "201", "202", "301", "302");
    const auto run = test_support::runProgram(
        {"/usr/bin/python3", "-"}, {},
        "import numpy as np\nX=" + numpyGrid(x2) + "\nY=" + numpyGrid(y2) + "\nD=" + numpyGrid(z1) +
            "-" + numpyGrid(z2) +
            "\nside=np.hypot(X[:-1,1:]-X[:-1,:-1],Y[:-1,1:]-Y[:-1,:-1])\na=side*side\n"
            "m=(D[:-1,:-1]+D[:-1,1:]+D[1:,1:]+D[1:,:-1])/4\nv=a*m\nup=m>0\n"
            "print(*(repr(float(t)) for t in (v.sum(),a.sum(),v[up].sum(),a[up].sum(),"
            "-v[~up].sum(),a[~up].sum(),(~up).sum())))\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream out(run.out);
    double expected[7] = {};
    for (double& v : expected)
        ASSERT_TRUE(out >> v) << run.out;
    EXPECT_EQ(s.cells, columns * rows);
    EXPECT_EQ(s.cellsSkipped, 0);
    const double got[6] = {s.volume,    s.area,        s.volumeAbove,
                           s.areaAbove, s.volumeBelow, s.areaBelow};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(got[k], expected[k], 1e-9 * std::max(1.0, std::abs(expected[k]))) << k;
    // Both kinds of cell are there, or the split above and below shows nothing.
    EXPECT_GT(expected[6], 10);
    EXPECT_LT(expected[6], columns * rows - 10);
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

// The plain rule as the reference: for each net-1 point in list order the first net-2
// point over the whole list that is a snap candidate within the tolerance.
struct ReferenceCell {
    std::array<std::array<double, 3>, 4> corners; // position of the partner, height difference
    bool cut = false;
};
struct ReferenceRun {
    VolumeSums sums;
    std::vector<ReferenceCell> cells;
};
ReferenceRun referenceVolume(Model& m, const SnapState& snap, const std::string& key1,
                             const std::string& key2) {
    std::vector<const punkttype*> list;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        list.push_back(p);
    ReferenceRun run;
    ReferenceCell cell;
    int i = 0;
    for (const punkttype* p : list) {
        if (p->slettet != 0 || m.codes().codeTableKey(p->pkode) != key1)
            continue;
        const punkttype* q = nullptr;
        for (const punkttype* c : list) {
            if (c == p || c->slettet != 0 || m.codes().codeTableKey(c->pkode) != key2 ||
                !isSnapCandidate(m, snap, *c, p->bloknr))
                continue;
            const double dx = c->xp - p->xp, dy = c->yp - p->yp;
            if (dx * dx + dy * dy < snap.snapDistance) {
                q = c;
                break;
            }
        }
        if (q) {
            if (i < 4)
                cell.corners[std::size_t(i)] = {q->xp, q->yp, p->zp - q->zp};
            ++i;
        }
        if (p->gkod != 8)
            continue;
        if (!q || i != 4) {
            ++run.sums.cellsSkipped;
            i = 0;
            continue;
        }
        const auto& c = cell.corners;
        const double side = std::hypot(c[1][0] - c[0][0], c[1][1] - c[0][1]);
        const double a = side * side, mean = (c[0][2] + c[1][2] + c[2][2] + c[3][2]) / 4;
        run.sums.volume += a * mean;
        run.sums.area += a;
        if (mean <= 0) {
            run.sums.volumeBelow -= a * mean;
            run.sums.areaBelow += a;
        } else {
            run.sums.volumeAbove += a * mean;
            run.sums.areaAbove += a;
        }
        cell.cut = mean < 0;
        run.cells.push_back(cell);
        ++run.sums.cells;
        i = 0;
    }
    return run;
}

// The run against the plain rule's: the same sums to the last bit (the same cells in the
// same order), and the cells appended behind `last` corner by corner.
void expectSameRun(const Model& model, const ReferenceRun& expected, const VolumeSums& s,
                   const punkttype* last) {
    EXPECT_EQ(s.cells, expected.sums.cells);
    EXPECT_EQ(s.cellsSkipped, expected.sums.cellsSkipped);
    EXPECT_EQ(s.volume, expected.sums.volume);
    EXPECT_EQ(s.area, expected.sums.area);
    EXPECT_EQ(s.volumeAbove, expected.sums.volumeAbove);
    EXPECT_EQ(s.areaAbove, expected.sums.areaAbove);
    EXPECT_EQ(s.volumeBelow, expected.sums.volumeBelow);
    EXPECT_EQ(s.areaBelow, expected.sums.areaBelow);
    const punkttype* p = last->next;
    for (const ReferenceCell& cell : expected.cells)
        for (int k = 0; k < 4; ++k) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->xp, cell.corners[std::size_t(k)][0]);
            EXPECT_EQ(p->yp, cell.corners[std::size_t(k)][1]);
            EXPECT_EQ(p->zp, cell.corners[std::size_t(k)][2]);
            EXPECT_EQ(model.codes().codeTableKey(p->pkode), cell.cut ? "302" : "301");
            EXPECT_EQ(p->gkod, k == 3 ? 8 : 1);
            p = p->next;
        }
    EXPECT_EQ(p, nullptr);
}

// Random nets at the national grid against the plain rule: net 2 in shuffled order, its
// corners moved by up to `jitter` (some beyond the tolerance), second candidates before
// and after the right ones, deleted and hidden points, quad blocks, and in one case a
// second net 300 km away, so that the points crowd into two far-apart places. The sums
// agree to the last bit (the same cells in the same order) and so do the cells added.
struct RandomNetCase {
    const char* what;
    double tolerance, jitter;
    bool blockCulling, farCluster;
};

class VolumeAgainstThePlainRule : public Volume,
                                  public ::testing::WithParamInterface<RandomNetCase> {};

TEST_P(VolumeAgainstThePlainRule, SameSumsAndCells) {
    const RandomNetCase& c = GetParam();
    snap.snapDistance = c.tolerance * c.tolerance;
    snap.blockCulling = c.blockCulling;
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::array<double, 2>> origins;
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 9; ++i) {
            origins.push_back({-712373 + 2.0 * i, 6212295 + 2.0 * j});
            if (c.farCluster)
                origins.push_back({-412373 + 2.0 * i, 6512295 + 2.0 * j});
        }
    const auto corner = [](const std::array<double, 2>& o, int k) {
        return std::array<double, 2>{o[0] + (k == 1 || k == 2 ? 2 : 0), o[1] + (k >= 2 ? 2 : 0)};
    };
    const auto addCell = [&](const std::array<double, 2>& o, const std::string& key, double jitter,
                             double z0) {
        for (int k = 0; k < 4; ++k) {
            const auto at = corner(o, k);
            punkttype* p = add(at[0] + jitter * (2 * unit(random) - 1),
                               at[1] + jitter * (2 * unit(random) - 1), k == 3 ? '8' : '1',
                               z0 + unit(random), key);
            p->bloknr = int(unit(random) * 3) * 1000 + 11; // 11, 1011 or 2011
        }
    };
    for (const auto& o : origins)
        addCell(o, "201", 0, 10);
    std::vector<std::array<double, 2>> shuffled = origins;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (std::size_t k = 0; k < shuffled.size(); ++k) {
        if (k % 7 == 0)
            addCell(shuffled[k], "202", c.jitter, 9.5); // an earlier second candidate
        addCell(shuffled[k], "202", c.jitter, 10);
        if (k % 5 == 0)
            addCell(shuffled[k], "202", c.jitter, 10.5); // a later one
    }
    std::vector<punkttype*> all = points();
    for (std::size_t k = 0; k < all.size(); k += 13)
        model.deletePoint(all[k], true);
    for (std::size_t k = 5; k < all.size(); k += 17)
        all[k]->vis = false;

    const ReferenceRun expected = referenceVolume(model, snap, "201", "202");
    ASSERT_GT(expected.sums.cells, 10) << c.what;
    ASSERT_GT(expected.sums.cellsSkipped, 0) << c.what;
    SCOPED_TRACE(c.what);
    const punkttype* last = model.pointTail;
    expectSameRun(model, expected, computeVolume(work, snap, "201", "202", "301", "302"), last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeAgainstThePlainRule,
    ::testing::Values(RandomNetCase{"10 mm, corners within 12 mm", 0.01, 0.012, false, false},
                      RandomNetCase{"10 mm, two places 300 km apart", 0.01, 0.012, false, true},
                      RandomNetCase{"1 mm, quad blocks", 0.001, 0.0012, true, false},
                      RandomNetCase{"0.5 m, corners within 0.6 m", 0.5, 0.6, false, false},
                      RandomNetCase{"1.5 m: neighbouring corners compete", 1.5, 0.3, false, true}));

// Nets large enough that helper threads search the partners and build the index: a
// 17 x 17 net 1, net 2 shuffled, jittered past the tolerance in places and partly doubled,
// against the plain rule, to the last bit and cell by cell.
class VolumeWithHelpers : public Volume, public ::testing::WithParamInterface<bool> {};

TEST_P(VolumeWithHelpers, SameSumsAndCellsAsThePlainRule) {
    snap.blockCulling = GetParam();
    std::mt19937 random(29);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::array<double, 2>> origins;
    for (int j = 0; j < 17; ++j)
        for (int i = 0; i < 17; ++i)
            origins.push_back({-712373 + 2.0 * i, 6212295 + 2.0 * j});
    const auto addCell = [&](const std::array<double, 2>& o, const char* key, double jitter,
                             double z0) {
        for (int k = 0; k < 4; ++k) {
            const double x = o[0] + (k == 1 || k == 2 ? 2 : 0), y = o[1] + (k >= 2 ? 2 : 0);
            punkttype* p =
                add(x + jitter * (2 * unit(random) - 1), y + jitter * (2 * unit(random) - 1),
                    k == 3 ? '8' : '1', z0 + unit(random), key);
            p->bloknr = int(unit(random) * 3) * 1000 + 11;
        }
    };
    for (const auto& o : origins)
        addCell(o, "201", 0, 10);
    std::shuffle(origins.begin(), origins.end(), random);
    for (std::size_t k = 0; k < origins.size(); ++k) {
        addCell(origins[k], "202", 0.011, 10);
        if (k % 6 == 0)
            addCell(origins[k], "202", 0.011, 10.5);
    }
    const ReferenceRun expected = referenceVolume(model, snap, "201", "202");
    ASSERT_GT(expected.sums.cells, 100);
    ASSERT_GT(expected.sums.cellsSkipped, 0);
    const punkttype* last = model.pointTail;
    expectSameRun(model, expected, computeVolume(work, snap, "201", "202", "301", "302"), last);
}

INSTANTIATE_TEST_SUITE_P(Cases, VolumeWithHelpers, ::testing::Values(false, true));

// One code for both nets: each corner's partner is another point of the same net within
// the tolerance (a neighbouring cell's corner), never the point itself; a corner that no
// other cell shares has none, and its cell is left out. 9 x 9 cells jittered within the
// tolerance, against the plain rule.
TEST_F(Volume, OneCodeForBothNetsPairsNoPointWithItself) {
    std::mt19937 random(31);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 9; ++i)
            for (int k = 0; k < 4; ++k) {
                const double x = -712373 + 2.0 * (i + (k == 1 || k == 2)),
                             y = 6212295 + 2.0 * (j + (k >= 2));
                add(x + 0.004 * (2 * unit(random) - 1), y + 0.004 * (2 * unit(random) - 1),
                    k == 3 ? '8' : '1', 10 + unit(random), "201");
            }
    const ReferenceRun expected = referenceVolume(model, snap, "201", "201");
    ASSERT_GT(expected.sums.cells, 50);
    ASSERT_GT(expected.sums.cellsSkipped, 0);
    const punkttype* last = model.pointTail;
    expectSameRun(model, expected, computeVolume(work, snap, "201", "201", "301", "302"), last);
}

// The cell points are the points the one-by-one path makes (appendPoint with
// numberAfterLastPoint): the code table's attributes, origin, group, rotation, info
// block, numbers, and the model's counters and extents.
TEST(VolumeCellPoints, AsAppendedOneByOne) {
    platform::FakeUiPort ui;
    platform::ScopedUiPort scope{ui};
    kuz::testing::TableCodes codes(
        {kuz::testing::entry("201", "Net 1"), kuz::testing::entry("202", "Net 2"),
         kuz::testing::entry("301", "Fyld", 5, 2), kuz::testing::entry("302", "Afgrav", 6, 3)});
    const auto setUp = [&](Model& m) {
        m.setCodeLookup(&codes);
        m.settings.task = "Opg7";
        m.activeGroup = 3;
        m.activeRotation = 45;
        m.addInfoLine(8, "8 Dato 2024");
        const auto put = [&](double x, double y, char digit, double z, const char* key) {
            kuz::testing::appendPoint(
                m, nextPointNumber(m, m.pointTail ? m.pointTail->pktnr.view() : ""),
                makePointCode(m.codes(), key, digit, '0'), x, y, z, "maalt");
        };
        for (int k = 0; k < 3; ++k) {
            const double x = -712373 + 2.0 * k, y = 6212295;
            const double z = k == 1 ? 9 : 11; // the middle cell is cut
            for (const char* key : {"201", "202"}) {
                const double h = key[2] == '1' ? z : 10;
                put(x, y, '1', h, key);
                put(x + 2, y, '1', h, key);
                put(x + 2, y + 2, '1', h, key);
                put(x, y + 2, '8', h, key);
            }
        }
    };
    Model bulk, single;
    setUp(bulk);
    setUp(single);
    construct::GeometryWork bulkWork{bulk}, singleWork{single};
    const punkttype* bulkLast = bulk.pointTail;
    const punkttype* singleLast = single.pointTail;
    SnapState snap;
    snap.snapDistance = 0.01 * 0.01;
    const VolumeSums s = computeVolume(bulkWork, snap, "201", "202", "301", "302");
    ASSERT_EQ(s.cells, 3);
    for (const punkttype* p = bulkLast->next; p; p = p->next) {
        const std::string key = p->pkode.view().substr(0, 3) == "302" ? "302" : "301";
        construct::appendPoint(singleWork, construct::numberAfterLastPoint(singleWork),
                               makePointCode(single.codes(), key, p->gkod == 8 ? '8' : '1', '0'),
                               p->xp, p->yp, p->zp);
    }
    const punkttype* a = bulkLast->next;
    const punkttype* b = singleLast->next;
    int compared = 0;
    for (; a && b; a = a->next, b = b->next, ++compared) {
        EXPECT_EQ(a->pktnr, b->pktnr);
        EXPECT_EQ(a->pkode, b->pkode);
        EXPECT_EQ(a->oprind, b->oprind);
        EXPECT_EQ(a->xp, b->xp);
        EXPECT_EQ(a->yp, b->yp);
        EXPECT_EQ(a->zp, b->zp);
        EXPECT_EQ(a->gkod, b->gkod);
        EXPECT_EQ(a->pcolor, b->pcolor);
        EXPECT_EQ(a->pStyle, b->pStyle);
        EXPECT_EQ(a->pwidth, b->pwidth);
        EXPECT_EQ(a->codeTableIdx, b->codeTableIdx);
        EXPECT_EQ(a->grp, b->grp);
        EXPECT_EQ(a->iRot, b->iRot);
        EXPECT_EQ(a->info == bulkLast->info, b->info == singleLast->info);
        EXPECT_EQ(a->vis, b->vis);
        EXPECT_EQ(a->scaleOK, b->scaleOK);
        EXPECT_EQ(a->selected, b->selected);
        EXPECT_EQ(a->prev->next, a);
    }
    EXPECT_EQ(compared, 12);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(bulk.pointTail->pktnr, "36");
    EXPECT_EQ(bulk.pointTail->pcolor, 5); // the last cell is fill
    EXPECT_EQ(bulk.pointTail->prev->prev->prev->prev->pcolor, 6);
    EXPECT_EQ(bulk.pointTail->oprind, "Opg7");
    EXPECT_EQ(bulk.pointCount, single.pointCount);
    EXPECT_EQ(bulk.dataExtents.zmin, single.dataExtents.zmin);
    EXPECT_EQ(bulk.dataExtents.zmax, single.dataExtents.zmax);
    EXPECT_EQ(bulk.newPointNr, single.newPointNr);
    EXPECT_TRUE(bulk.blocksStale);
    // The number register follows the bulk points: the next new number is after them.
    EXPECT_EQ(construct::numberAfterLastPoint(bulkWork), "37");
    EXPECT_TRUE(bulkWork.numbers.inUse("36"));
}

// The numbers of the cell points: after the last point, past the numbers in use (a
// deleted point's number is free), by the numbering rule also when the last number is
// not an integer.
struct NumberCase {
    const char* last;
    std::vector<std::string> inUse;
    bool deleteThem;
    std::array<const char*, 4> expected;
};

class VolumeNumbers : public Volume, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(VolumeNumbers, AfterTheLastPastThoseInUse) {
    const NumberCase& c = GetParam();
    std::vector<punkttype*> taken;
    for (const std::string& number : c.inUse) {
        punkttype* p = add(500, 500, '0', 0, "101");
        p->pktnr = number;
        taken.push_back(p);
    }
    for (punkttype* p : taken)
        if (c.deleteThem)
            model.deletePoint(p, true);
    net("201", 1, 2, 11);
    net("202", 1, 2, 10);
    // The net's own numbers out of the way, the last one as the case has it.
    int k = 0;
    for (punkttype* q : points())
        if (std::find(taken.begin(), taken.end(), q) == taken.end())
            q->pktnr = "N" + std::to_string(++k);
    model.pointTail->pktnr = c.last;
    const punkttype* last = model.pointTail;
    ASSERT_EQ(computeVolume(work, snap, "201", "202", "301", "302").cells, 1);
    const punkttype* p = last->next;
    for (const char* number : c.expected) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pktnr.view(), std::string_view(number)) << c.last;
        p = p->next;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeNumbers,
    ::testing::Values(NumberCase{"30", {"32"}, false, {"31", "33", "34", "35"}},
                      NumberCase{"30", {"32", "31", "35"}, true, {"31", "32", "33", "34"}},
                      NumberCase{"99", {"101", "100", "104"}, false, {"102", "103", "105", "106"}},
                      NumberCase{"30", {"031", "3 1", "29"}, false, {"31", "32", "33", "34"}},
                      NumberCase{"A.7", {"A.9"}, false, {"A.8", "A.10", "A.11", "A.12"}},
                      NumberCase{"108", {}, false, {"109", "110", "111", "112"}},
                      NumberCase{"9997", {"9998"}, false, {"9999", "10000", "10001", "10002"}},
                      NumberCase{"K12", {"K12.2"}, false, {"K12.1", "K12.3", "K12.4", "K12.5"}}));

} // namespace net_volume_test
} // namespace zov::kuz::selection::testing
