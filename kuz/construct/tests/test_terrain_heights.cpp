// The heights every command takes from the selected triangles, against scipy: its Delaunay
// triangles of rough survey points loaded as the drawing's triangles, and its linear
// interpolation over them (LinearNDInterpolator) at the positions each command chose.
// Positions outside the triangles have no height in either.

#include "kuz/construct/menu_computations.h"
#include "kuz/construct/terrain_grid_export.h"
#include "kuz/construct/tests/construct_fixture.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/terrain.h"

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>

namespace zov::kuz::construct {
namespace terrain_heights_test {

using testing::ConstructFixture;
using Position = std::array<double, 3>; // x, y and the height found (NaN: none)
using Triangle = std::array<int, 3>;

constexpr double x0 = -511060, y0 = 6170040; // a survey at the national grid

// Jittered points over 120 x 90 m with heights that no plane follows.
std::vector<Position> surveyPoints() {
    std::mt19937 random(20260603);
    std::uniform_real_distribution<double> jitter(-1.2, 1.2), noise(-0.05, 0.05);
    std::vector<Position> points;
    for (int j = 0; j <= 18; ++j)
        for (int i = 0; i <= 24; ++i) {
            const double x = 5 * i + jitter(random), y = 5 * j + jitter(random);
            points.push_back(
                {x0 + x, y0 + y, 20 + 2 * std::sin(x / 9) + 1.5 * std::cos(y / 7) + noise(random)});
        }
    return points;
}

std::string pythonArray(const std::vector<Position>& positions, int coordinates) {
    std::ostringstream out;
    out.precision(17);
    out << "np.array([";
    for (const Position& p : positions) {
        out << "[";
        for (int k = 0; k < coordinates; ++k)
            out << p[k] << ",";
        out << "],";
    }
    out << "])";
    return out.str();
}

std::string runPython(const std::string& program) {
    const auto run = test_support::runProgram({"/usr/bin/python3", "-"}, {}, program);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

std::vector<Triangle> scipyTriangles(const std::vector<Position>& points) {
    std::istringstream out(runPython("import numpy as np\nfrom scipy.spatial import Delaunay\n"
                                     "for t in Delaunay(" +
                                     pythonArray(points, 2) + ").simplices: print(*t)\n"));
    std::vector<Triangle> triangles;
    for (Triangle t; out >> t[0] >> t[1] >> t[2];)
        triangles.push_back(t);
    return triangles;
}

// scipy's heights at the positions (NaN outside its triangles).
std::vector<double> scipyHeights(const std::vector<Position>& points,
                                 const std::vector<Position>& positions) {
    std::istringstream out(runPython("import numpy as np\nfrom scipy.spatial import Delaunay\n"
                                     "from scipy.interpolate import LinearNDInterpolator\nP=" +
                                     pythonArray(points, 3) + "\nQ=" + pythonArray(positions, 2) +
                                     "\nf=LinearNDInterpolator(Delaunay(P[:,:2]),P[:,2])\n"
                                     "for z in f(Q): print(repr(float(z)))\n"));
    std::vector<double> heights;
    for (std::string z; out >> z;)
        heights.push_back(z == "nan" ? NAN : std::stod(z));
    return heights;
}

struct TerrainHeightsTest : ConstructFixture {
    testing::TempFolder folder;
    std::vector<Position> survey = surveyPoints();
    std::size_t tinPoints = 0;

    // scipy's triangles as selected triangle objects of code 100: three corners, the first
    // again as the closing vertex.
    void loadTriangles(const std::vector<Triangle>& triangles) {
        for (const Triangle& t : triangles)
            for (int corner = 0; corner < 4; ++corner) {
                const Position& p = survey[std::size_t(t[corner % 3])];
                add(p[0], p[1], corner == 3 ? '8' : '1', p[2], "100", true);
            }
        tinPoints = pointTotal();
    }
    // The points added after the triangles (with `key` when given), as positions.
    std::vector<Position> newPoints(const std::string& key = "") const {
        std::vector<Position> out;
        const std::vector<punkttype*> all = points();
        for (std::size_t i = tinPoints; i < all.size(); ++i)
            if (key.empty() || model.codes().codeTableKey(all[i]->pkode.view()) == key)
                out.push_back(
                    {all[i]->xp, all[i]->yp, !isUndefinedReal(all[i]->zp) ? all[i]->zp : NAN});
        return out;
    }
    // Positions inside and around the triangles, a few beyond their edge.
    static std::vector<Position> scattered(unsigned seed, int count) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> x(-6, 126), y(-6, 96);
        std::vector<Position> out;
        for (int i = 0; i < count; ++i)
            out.push_back({x0 + x(random), y0 + y(random), NAN});
        return out;
    }
};

// The cell centres of an ASCII grid file the net `g` describes, with their heights.
std::vector<Position> gridCells(const std::string& file, const GridLayout& g) {
    std::istringstream in(test_support::readFile(file));
    std::string key, value;
    for (int k = 0; k < 6; ++k)
        in >> key >> value;
    std::vector<Position> out;
    for (int r = 0; r < g.rows; ++r)
        for (int k = 0; k < g.columns; ++k) {
            double z = 0;
            in >> z;
            out.push_back({g.firstCentreX - k * g.cellSize, g.firstCentreY - r * g.cellSize,
                           z == -9999 ? NAN : z});
        }
    EXPECT_TRUE(in) << file;
    return out;
}

TEST_F(TerrainHeightsTest, EveryCommandTakesTheTrianglesHeights) {
    ZOV_REQUIRE_PEER(test_support::havePythonModule("scipy.interpolate"), "python3-scipy");
    const std::vector<Triangle> triangles = scipyTriangles(survey);
    ASSERT_GT(triangles.size(), 700u);
    const PlanePoint3 low{x0 - 8, y0 - 8, undefinedReal};
    const PlanePoint3 high{x0 + 128, y0 + 98, undefinedReal};
    struct Row {
        const char* command;
        double tolerance; // the files hold heights to the millimetre
        std::function<std::vector<Position>(TerrainHeightsTest&)> run;
    };
    const Row rows[] = {
        {"Vis kote", 1e-9,
         [](TerrainHeightsTest& t) {
             std::vector<Position> out = scattered(1, 300);
             for (Position& p : out)
                 p[2] = terrainHeightAt(t.model, p[0], p[1]).value_or(NAN);
             return out;
         }},
        {"Dan Asc grid-fil", 5.1e-4,
         [&](TerrainHeightsTest& t) {
             t.work.pickedPoint1 = low;
             t.work.pickedPoint2 = {high.x, high.y};
             const std::string file = t.folder.file("koter.asc");
             t.ui.answerFile(file).answerReal(1.7).answerAccept(true);
             EXPECT_GT(makeIdwGrid(t.work), 4000);
             return gridCells(file, *idwGridLayout({low.x, low.y}, {high.x, high.y}, 1.7));
         }},
        {"Dan 3D Terræn", 5.1e-4,
         [&](TerrainHeightsTest& t) {
             t.work.pickedPoint1 = low;
             t.work.pickedPoint2 = {high.x, high.y};
             std::optional<Terrain3DOptions> o = terrain3DDefaults(t.work);
             EXPECT_TRUE(o && !o->inverseDistance);
             o->spacing = 2.3;
             o->gridFile = t.folder.file("zov3d.asc");
             o->makeBitmap = false;
             t.ui.answerAccept(true);
             EXPECT_GT(make3DTerrainWith(t.work, *o), 2000);
             return gridCells(o->gridFile,
                              *terrainNetLayout({low.x, low.y}, {high.x, high.y}, 2.3));
         }},
        {"Projicér koter (3-kanter)", 1e-9,
         [](TerrainHeightsTest& t) {
             for (const Position& p : scattered(2, 200))
                 t.add(p[0], p[1], '0', undefinedReal, "202");
             // A line: its vertices and its crossings with the triangle sides.
             for (const Position& p : scattered(3, 6))
                 t.add(p[0], p[1], '1', undefinedReal, "202");
             t.ui.answerText("202").answerText("303");
             EXPECT_GT(projectHeightsOnPoints(t.work), 206);
             return t.newPoints("303");
         }},
        {"Projicér koter (grid)", 1e-9,
         [](TerrainHeightsTest& t) {
             for (const Position& p : scattered(4, 200))
                 t.add(p[0], p[1], '0', undefinedReal, "202", true);
             EXPECT_GT(projectHeightsFromTerrain(t.model).changed, 150);
             return t.newPoints();
         }},
        {"Dan net (Snap Z)", 1e-9,
         [&](TerrainHeightsTest& t) {
             t.model.snapToTerrain = true;
             t.ui.answerReal(2.9)
                 .answerConfirm(platform::ConfirmAnswer::Yes)
                 .answerConfirm(platform::ConfirmAnswer::Yes);
             EXPECT_GT(createPointNet(t.model, low.x, low.y, high.x, high.y, 0.5), 1500);
             return t.newPoints();
         }},
        {"Kurve på terrænet", 1e-9,
         [](TerrainHeightsTest& t) {
             t.model.snapToTerrain = true;
             std::vector<CurveVertex> input;
             for (const Position& p : scattered(5, 8))
                 input.push_back({2, p[0], p[1], undefinedReal});
             std::vector<Position> out;
             for (const CurveVertex& v : splineThroughVertices(t.model, input, 4, 0.8))
                 out.push_back({v.x, v.y, !isUndefinedReal(v.z) ? v.z : NAN});
             EXPECT_GT(out.size(), 300u);
             return out;
         }},
    };
    // Every command first, then one question to scipy for all their positions.
    std::vector<std::vector<Position>> found;
    std::vector<Position> all;
    for (const Row& row : rows) {
        model.clear();
        loadTriangles(triangles);
        found.push_back(row.run(*this));
        all.insert(all.end(), found.back().begin(), found.back().end());
    }
    const std::vector<double> expected = scipyHeights(survey, all);
    ASSERT_EQ(expected.size(), all.size());
    std::size_t at = 0;
    for (std::size_t r = 0; r < found.size(); ++r) {
        std::size_t inside = 0, wrong = 0;
        for (const Position& p : found[r]) {
            const double scipy = expected[at++];
            inside += !std::isnan(scipy);
            const bool same =
                std::isnan(scipy) ? std::isnan(p[2]) : std::fabs(p[2] - scipy) <= rows[r].tolerance;
            if (!same && ++wrong <= 5)
                ADD_FAILURE() << rows[r].command << " at " << p[0] - x0 << " " << p[1] - y0 << ": "
                              << p[2] << ", scipy " << scipy;
        }
        EXPECT_EQ(wrong, 0u) << rows[r].command;
        EXPECT_GT(inside, found[r].size() / 2) << rows[r].command;
        EXPECT_LT(inside, found[r].size()) << rows[r].command << ": nothing outside the triangles";
    }
}

} // namespace terrain_heights_test
} // namespace zov::kuz::construct
