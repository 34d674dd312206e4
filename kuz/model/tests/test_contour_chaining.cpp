// Contour lines joined from their segments against an independent chaining: Python follows
// the crossed triangle sides themselves (two faces that share a side share its crossing),
// so a piece shorter than the 0.01 join distance is a link of its line like any other.
#include "kuz/model/terrain.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace zov::kuz {
namespace contour_chaining_test {

// 30 x 30 points 2 m apart at the national grid, two faces a square, the heights a
// smooth hill and a little roughness; levels every 0.05 m pass within a centimetre of
// many corners, where the faces around a corner give pieces of a few millimetres.
std::vector<TriangleFace> roughTerrain() {
    const double ox = -712373, oy = 6212295;
    const auto z = [&](double x, double y) {
        const double u = x - ox, v = y - oy;
        return 20 + 2 * std::sin(u / 17) * std::cos(v / 13) + 0.01 * std::sin(u * 7 + v * 3);
    };
    std::vector<TriangleFace> faces;
    for (int j = 0; j < 29; ++j)
        for (int i = 0; i < 29; ++i) {
            const double x = ox + 2.0 * i, y = oy + 2.0 * j;
            const WorldPoint a{x, y}, b{x + 2, y}, c{x + 2, y + 2}, d{x, y + 2};
            faces.push_back({a, b, c, z(a.x, a.y), z(b.x, b.y), z(c.x, c.y)});
            faces.push_back({a, c, d, z(a.x, a.y), z(c.x, c.y), z(d.x, d.y)});
        }
    return faces;
}

// For every level, the vertex counts of the lines (a closed line repeats its first
// vertex), sorted: by Python from the faces, joining the faces that share a crossed side.
std::map<int, std::vector<int>> independentLines(const std::vector<TriangleFace>& faces,
                                                 const std::vector<double>& levels) {
    std::ostringstream py;
    py.precision(17);
    py << "F=[";
    for (const TriangleFace& f : faces)
        py << "((" << f.a.x << "," << f.a.y << "," << f.za << "),(" << f.b.x << "," << f.b.y << ","
           << f.zb << "),(" << f.c.x << "," << f.c.y << "," << f.zc << ")),";
    py << "]\nL=[";
    for (const double level : levels)
        py << level << ",";
    py << "]\n"
          "for k,L0 in enumerate(L):\n"
          "  lift=lambda z: z+0.001 if abs(z-L0)<0.001 else z\n"
          "  nb={}\n"
          "  for f in F:\n"
          "    s=[frozenset((f[i][:2],f[(i+1)%3][:2])) for i in range(3)\n"
          "       if (lift(f[i][2])-L0)*(lift(f[(i+1)%3][2])-L0)<0]\n"
          "    if len(s)==2:\n"
          "      nb.setdefault(s[0],[]).append(s[1]); nb.setdefault(s[1],[]).append(s[0])\n"
          "  seen=set(); counts=[]\n"
          "  for e in nb:\n"
          "    if e in seen: continue\n"
          "    part=[e]; seen.add(e)\n"
          "    for p in part:\n"
          "      for q in nb[p]:\n"
          "        if q not in seen: seen.add(q); part.append(q)\n"
          "    closed=all(len(nb[p])==2 for p in part)\n"
          "    counts.append(len(part)+(1 if closed else 0))\n"
          "  print(k,*sorted(counts))\n";
    const auto run = test_support::runProgram({"/usr/bin/python3", "-"}, {}, py.str());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::map<int, std::vector<int>> out;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        int k = 0;
        in >> k;
        for (int n = 0; in >> n;)
            out[k].push_back(n);
    }
    return out;
}

TEST(ContourChaining, PiecesUnderACentimetreJoinTheirLines) {
    ZOV_REQUIRE_PEER(test_support::onPath("/usr/bin/python3"), "python3");
    const std::vector<TriangleFace> faces = roughTerrain();
    const std::vector<double> levels = contourLevels(18.2, 21.8, 0.05, 0);
    const auto expected = independentLines(faces, levels);
    ASSERT_FALSE(expected.empty());
    const auto segments = contourSegmentsOfLevels(faces, levels);
    std::size_t shortPieces = 0, lines = 0;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        for (const ContourSegment& s : segments[k])
            shortPieces += std::hypot(s[1].x - s[0].x, s[1].y - s[0].y) < 0.01;
        std::vector<int> counts;
        for (const std::vector<WorldPoint>& line : chainContourSegments(segments[k]))
            counts.push_back(int(line.size()));
        std::sort(counts.begin(), counts.end());
        lines += counts.size();
        const auto it = expected.find(int(k));
        EXPECT_EQ(counts, it == expected.end() ? std::vector<int>{} : it->second)
            << "level " << levels[k];
    }
    // The fixture holds what the join has to get right.
    EXPECT_GT(shortPieces, 20u);
    EXPECT_GT(lines, levels.size());
}

// Four pieces that meet in pairs at points 3 mm apart: each end joins the end nearest to
// it, not the first one within reach, so the two lines stay apart.
TEST(ContourChaining, EndsJoinTheNearestEnd) {
    const std::vector<ContourSegment> segments = {
        {WorldPoint{0, 0}, WorldPoint{1, 0}},
        {WorldPoint{0, 1}, WorldPoint{1, 0.003}},
        {WorldPoint{1, 0.003}, WorldPoint{2, 1}},
        {WorldPoint{1, 0}, WorldPoint{2, 0}},
    };
    const auto lines = chainContourSegments(segments);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::vector<WorldPoint>> expected = {
        {{0, 0}, {1, 0}, {2, 0}},
        {{0, 1}, {1, 0.003}, {2, 1}},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(lines[i].size(), 3u) << i;
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(lines[i][j].x, expected[i][j].x) << i << " " << j;
            EXPECT_EQ(lines[i][j].y, expected[i][j].y) << i << " " << j;
        }
    }
}

} // namespace contour_chaining_test
} // namespace zov::kuz
