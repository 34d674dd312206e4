// ZOV2MST's point texts, checked with ogrinfo: a catalogue large enough that its texts
// are written in stretches on helper threads comes out as one pass over its points
// writes it: each point's number and height beside it, in catalogue order, behind the
// elements; a point without a height gets no height text, and a point without a
// coordinate no text at all.
#include "dgn_test_words.h"
#include "mst_code_rows.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace point_texts_test {

namespace fs = std::filesystem;
namespace test_support = zov::test_support;
using zov::cadconv::test::codeRow;
using zov::cadconv::test::num;
using zov::cadconv::test::pad;

// One feature of ogrinfo's text: its level, its text (empty for none) and its first
// vertex.
struct Feature {
    int level = -1;
    std::string text;
    double x = 0, y = 0;
};

std::vector<Feature> featuresOf(const std::string& info) {
    std::vector<Feature> out;
    std::istringstream in(info);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("OGRFeature"))
            out.emplace_back();
        else if (out.empty())
            continue;
        else if (line.starts_with("  Level (Integer) = "))
            out.back().level = std::stoi(line.substr(20));
        else if (line.starts_with("  Text (String) = "))
            out.back().text = line.substr(18);
        else if (const auto open = line.find('(');
                 open != std::string::npos &&
                 (line.starts_with("  POINT") || line.starts_with("  LINESTRING"))) {
            std::istringstream v(line.substr(open + 1));
            v >> out.back().x >> out.back().y;
        }
    }
    return out;
}

TEST(Zov2MstPointTexts, EveryPointGetsItsNumberAndHeightInCatalogueOrder) {
    ZOV_REQUIRE_PEER(zov::cadconv::test::haveSeeds() && test_support::onPath("ogrinfo"),
                     "ogrinfo (gdal-bin) or the seed files (gdal-data)");
    const fs::path project =
        fs::temp_directory_path() / ("zovmst-point-texts-" + std::to_string(::getpid()));
    fs::remove_all(project);
    fs::create_directories(project);
    test_support::writeFile(project / "kelu.par",
                            "93 1000\r\n96 JA\r\n97 NEJ\r\n98 JA\r\n99 NEJ\r\n123 3\r\n");
    test_support::writeFile(project / "ud.kod", codeRow("VEJ", 7, 3, 0, 1, 0) + "\r\n" +
                                                    codeRow("PKT", 3, 2, 0, 0, 1) + "\r\n" +
                                                    codeRow("KOT", 4, 5, 0, 0, 1) + "\r\n");
    // The seed in millimetres, so every coordinate is written as given.
    test_support::writeFile(project / "mm.dgn",
                            zov::cadconv::test::withUnits(
                                test_support::readFile(zov::cadconv::test::kSeed2d), 10, 100));
    struct Point {
        std::string number;
        double x, y, z;
        bool hasHeight, hasCoordinate;
    };
    std::vector<Point> points;
    std::string catalogue;
    constexpr int kPoints = 33000; // texts enough for two helpers' stretches
    for (int i = 0; i < kPoints; ++i) {
        const Point p{std::to_string(i + 1), 1000.0 + 0.5 * i, 2000.0 + 0.25 * (i % 100),
                      10.0 + 0.001 * i,      i % 97 != 3,      i != 500};
        points.push_back(p);
        catalogue += " 6 " + pad(p.number, 12) + " VEJ0       " +
                     (p.hasCoordinate ? num(p.x) : std::string("-999.999")) + " " + num(p.y) + " " +
                     (p.hasHeight ? num(p.z) : std::string("-999.999")) + " TEST\r\n";
    }
    test_support::writeFile(project / "ud.pkt", catalogue);
    std::vector<std::string> argv{(test_support::buildDir() / "bin" / "zovhost").string(),
                                  "--lib-dir",
                                  (test_support::buildDir() / "lib").string(),
                                  "ZOV2MST",
                                  "0",
                                  "0",
                                  project.string(),
                                  "ud.pkt",
                                  "ud.dgn",
                                  "ud.kod",
                                  "ud.res",
                                  "-",
                                  "mm.dgn",
                                  "0",
                                  "0",
                                  "-"};
    const auto run = test_support::runProgram(argv, {});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(test_support::readFile(project / "ud.res").find("Linie    501: Koordinat mangler"),
              std::string::npos);

    test_support::ProgramFiles quiet;
    quiet.err = "/dev/null";
    const auto info = test_support::runProgram(
        {"ogrinfo", "-ro", "-al", "-q", (project / "ud.dgn").string()}, quiet);
    ASSERT_EQ(info.exitCode, 0);
    const std::vector<Feature> features = featuresOf(info.out);
    // The points' own elements first, then each point's number and height.
    std::size_t at = 0;
    for (const Point& p : points)
        if (p.hasCoordinate) {
            ASSERT_LT(at, features.size());
            EXPECT_EQ(features[at].level, 7) << "point " << p.number;
            ++at;
        }
    int differing = 0;
    for (const Point& p : points) {
        if (!p.hasCoordinate)
            continue;
        std::vector<std::pair<int, std::string>> texts{{3, " " + p.number}};
        if (p.hasHeight)
            texts.emplace_back(4, " " + num(p.z));
        for (const auto& [level, text] : texts) {
            ASSERT_LT(at, features.size()) << "point " << p.number;
            const Feature& f = features[at++];
            // The number's left-bottom corner stands on the point; the height's origin
            // is its text box's corner, the box's size from the point.
            const double near = level == 3 ? 0.0011 : 10;
            const bool same = f.level == level && f.text == text && std::fabs(f.x - p.x) < near &&
                              std::fabs(f.y - p.y) < near;
            if (!same && differing++ < 5)
                ADD_FAILURE() << "point " << p.number << ": level " << f.level << " \"" << f.text
                              << "\" at " << num(f.x) << " " << num(f.y) << " for level " << level
                              << " \"" << text << "\"";
        }
    }
    EXPECT_EQ(at, features.size());
    if (!HasFailure())
        fs::remove_all(project);
}

} // namespace point_texts_test
