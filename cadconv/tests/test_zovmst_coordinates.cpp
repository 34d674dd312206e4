// Coordinates through design files, checked against GDAL: files that ogr2ogr writes
// from its ordinary seed (the global origin at the middle of the design plane, in
// 2D and 3D) come in at ogrinfo's coordinates, heights included; our own files on
// such a seed are read by ogrinfo at the catalogue's coordinates and come back
// exactly; arcs come back as drawn. Each file is written and read in its own units
// and dimension, whatever kelu.par says.
#include "dgn_test_words.h"
#include "mst_code_rows.h"
#include "platform/cp1252.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
namespace test_support = zov::test_support;
using test_support::buildDir;
using test_support::readFile;
using test_support::writeFile;
using zov::cadconv::test::codeRow;
using zov::cadconv::test::HeaderUnits;
using zov::cadconv::test::headerUnits;
using zov::cadconv::test::num;
using zov::cadconv::test::pad;
using zov::cadconv::test::withUnits;

namespace {

test_support::ProgramRun quiet(std::vector<std::string> argv) {
    test_support::ProgramFiles files;
    files.err = "/dev/null";
    return test_support::runProgram(std::move(argv), files);
}

// A point record as the catalogue holds it: the height is missing when the field
// is the filler.
struct PointRecord {
    std::string code;
    double x = 0, y = 0, z = 0;
    bool hasHeight = false;
};

std::vector<PointRecord> pointsOf(const std::string& text) {
    std::vector<PointRecord> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        int kind = 0;
        std::string number, x, y, z;
        PointRecord p;
        if (!(f >> kind) || kind != 6 || !(f >> number >> p.code >> x >> y >> z))
            continue;
        p.x = std::stod(x);
        p.y = std::stod(y);
        p.hasHeight = z.find_first_not_of('-') != std::string::npos;
        p.z = p.hasHeight ? std::stod(z) : 0;
        out.push_back(p);
    }
    return out;
}

// Every vertex of the LINESTRING and POINT geometries in ogrinfo's text, in order.
std::vector<std::vector<double>> ogrVertices(const std::string& info) {
    std::vector<std::vector<double>> out;
    std::istringstream in(info);
    for (std::string line; std::getline(in, line);) {
        const auto open = line.find('(');
        if (open == std::string::npos || (line.find("LINESTRING") == std::string::npos &&
                                          line.find("POINT") == std::string::npos))
            continue;
        const auto close = line.find(')', open);
        std::istringstream body(line.substr(open + 1, close - open - 1));
        for (std::string vertex; std::getline(body, vertex, ',');) {
            std::istringstream v(vertex);
            std::vector<double> xyz;
            for (double c; v >> c;)
                xyz.push_back(c);
            out.push_back(xyz);
        }
    }
    return out;
}

class ZovmstCoordinates : public ::testing::Test {
protected:
    fs::path project;

    void SetUp() override {
        ZOV_REQUIRE_PEER(test_support::onPath("ogr2ogr") && test_support::onPath("ogrinfo"),
                         "ogr2ogr and ogrinfo (gdal-bin)");
        project = fs::temp_directory_path() /
                  ("zovmst-coord-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(project);
        fs::create_directories(project);
        writeFile(project / "figurer.kod",
                  codeRow("VEJ", 7, 3, 0, 1, 0) + "\r\n" + codeRow("BRO", 9, 3, 0, 1, 0) + "\r\n");
    }
    void TearDown() override {
        if (!project.empty() && !HasFailure())
            fs::remove_all(project);
    }

    test_support::ProgramRun host(const std::vector<std::string>& args) {
        std::vector<std::string> argv{(buildDir() / "bin" / "zovhost").string(), "--lib-dir",
                                      (buildDir() / "lib").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        test_support::ProgramFiles files;
        files.workingDir = project;
        return test_support::runProgram(std::move(argv), files);
    }

    // A design file from GDAL's own writer and its ordinary seed: 100 UOR per
    // metre, the global origin at -2^31 UOR on every axis.
    void gdalFile(const std::string& name, const std::string& csv, bool is3d) {
        writeFile(project / "in.csv", csv);
        fs::remove(project / name);
        std::vector<std::string> argv{"ogr2ogr", "-f", "DGN"};
        if (is3d)
            argv.insert(argv.end(), {"-dsco", "3D=YES"});
        argv.insert(argv.end(), {(project / name).string(), (project / "in.csv").string()});
        ASSERT_EQ(quiet(argv).exitCode, 0);
    }

    std::vector<std::vector<double>> ogrinfo(const std::string& name) {
        return ogrVertices(quiet({"ogrinfo", "-ro", "-al", "-q", (project / name).string()}).out);
    }
};

} // namespace

TEST_F(ZovmstCoordinates, GdalFilesComeInAtTheirCoordinates) {
    // Survey coordinates; the offsets are taken off on top of the origin.
    const std::string csv = "WKT,name\n"
                            "\"LINESTRING Z (720000.5 6200000.25 12.5,720010.01 6200020.99 13.25,"
                            "720100 6200100 -3.5)\",a\n"
                            "\"LINESTRING Z (719000 6199000 101.01,719500.37 6199900.63 0)\",b\n";
    struct Case {
        bool is3d;
        double offsetX, offsetY;
    };
    const Case cases[] = {{false, 0, 0}, {true, 0, 0}, {true, 700000, 6000000}, {false, -10, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.is3d ? "3D" : "2D") + " offsets " + num(c.offsetX) + " " +
                     num(c.offsetY));
        gdalFile("gdal.dgn", csv, c.is3d);
        const auto expected = ogrinfo("gdal.dgn");
        ASSERT_EQ(expected.size(), 5u);
        writeFile(project / "kelu.par",
                  std::string("91 ") + (c.is3d ? "3D" : "2D") + "\r\n93 100\r\n");
        const auto run = host({"MST2ZOV", "1", "1", "-", project.string(), "gdal.dgn", "gdal.pkt",
                               "ny.kod", "gdal.res", num(c.offsetX), num(c.offsetY), "0"});
        ASSERT_EQ(run.exitCode, 0) << run.out;
        // The origin is honoured, so nothing is said of it.
        EXPECT_EQ(run.out.find("origo"), std::string::npos) << run.out;
        const auto got = pointsOf(readFile(project / "gdal.pkt"));
        ASSERT_EQ(got.size(), expected.size()) << readFile(project / "gdal.pkt");
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE("vertex " + std::to_string(i + 1));
            EXPECT_NEAR(got[i].x, expected[i][0] - c.offsetX, 0.0005);
            EXPECT_NEAR(got[i].y, expected[i][1] - c.offsetY, 0.0005);
            EXPECT_EQ(got[i].hasHeight, c.is3d);
            if (c.is3d) {
                ASSERT_EQ(expected[i].size(), 3u);
                EXPECT_NEAR(got[i].z, expected[i][2], 0.0005);
            }
        }
    }
}

TEST_F(ZovmstCoordinates, OwnFilesOnAGdalSeedRoundTripExactly) {
    // The seed is an empty GDAL file (origin at -2^31 UOR). ogrinfo reads what we
    // write at the catalogue's coordinates plus the offsets, negative heights too,
    // and a point without a height at 0 m (never the top of the design cube);
    // reading back gives the catalogue, that point at 0 m as every reader sees it.
    struct Case {
        bool is3d;
        double offsetX, offsetY;
    };
    const Case cases[] = {{true, 0, 0}, {false, 0, 0}, {true, -700000, -6000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.is3d ? "3D" : "2D") + " offsets " + num(c.offsetX));
        gdalFile("seed.dgn", "WKT,name\n", c.is3d);
        writeFile(project / "kelu.par",
                  std::string("91 ") + (c.is3d ? "3D" : "2D") +
                      "\r\n93 100\r\n96 NEJ\r\n97 NEJ\r\n98 NEJ\r\n99 NEJ\r\n");
        std::string catalogue;
        std::vector<PointRecord> in;
        for (int i = 0; i < 12; ++i) {
            // Heights on both sides of 0 m: GDAL's 3D seed has its z origin at the
            // floor of the design cube.
            PointRecord p{i % 4 == 3 ? "VEJ9" : "VEJ1", 720000.0 + i * 13.37, 6200000.0 + i * 7.01,
                          i % 3 == 1 ? 0.0 : -10.0 + i * 1.37, i % 3 != 1};
            in.push_back(p);
            catalogue += " 6 " + pad(std::to_string(i + 1), 12) + " " + pad(p.code, 10) + " " +
                         num(p.x) + " " + num(p.y) + " " +
                         (p.hasHeight ? num(p.z) : std::string("-999.999")) + " TEST\r\n";
        }
        writeFile(project / "ud.pkt", catalogue);
        const auto out =
            host({"ZOV2MST", "0", "0", project.string(), "ud.pkt", "ud.dgn", "figurer.kod",
                  "ud.res", "-", "seed.dgn", num(c.offsetX), num(c.offsetY), "-"});
        ASSERT_EQ(out.exitCode, 0) << out.out;
        const auto seen = ogrinfo("ud.dgn");
        ASSERT_EQ(seen.size(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            SCOPED_TRACE("point " + std::to_string(i + 1));
            EXPECT_NEAR(seen[i][0], in[i].x + c.offsetX, 0.0051); // 100 UOR per metre
            EXPECT_NEAR(seen[i][1], in[i].y + c.offsetY, 0.0051);
            if (c.is3d) {
                ASSERT_EQ(seen[i].size(), 3u);
                EXPECT_NEAR(seen[i][2], in[i].hasHeight ? in[i].z : 0.0, 0.0051);
            }
        }
        const auto back = host({"MST2ZOV", "1", "0", "-", project.string(), "ud.dgn", "tilbage.pkt",
                                "figurer.kod", "tilbage.res", num(c.offsetX), num(c.offsetY), "0"});
        ASSERT_EQ(back.exitCode, 0) << back.out;
        const auto got = pointsOf(readFile(project / "tilbage.pkt"));
        ASSERT_EQ(got.size(), in.size()) << readFile(project / "tilbage.pkt");
        for (std::size_t i = 0; i < in.size(); ++i) {
            SCOPED_TRACE("point " + std::to_string(i + 1));
            EXPECT_NEAR(got[i].x, in[i].x, 0.0005);
            EXPECT_NEAR(got[i].y, in[i].y, 0.0005);
            EXPECT_EQ(got[i].hasHeight, c.is3d);
            if (got[i].hasHeight) {
                EXPECT_NEAR(got[i].z, in[i].hasHeight ? in[i].z : 0.0, 0.0005);
            }
        }
    }
}

// Arcs of three points at survey coordinates, in both senses, their middle points
// anywhere between the ends (an arc of radius 25 m with its middle at 30 degrees
// among them), with lines between them.
std::vector<PointRecord> arcCatalogue() {
    std::vector<PointRecord> out;
    auto round3 = [](double v) { return std::round(v * 1000) / 1000; };
    for (int k = 0; k < 40; ++k) {
        const double cx = 720000 + 97.3 * k, cy = 6200000 + 51.7 * k;
        const double r = k == 0 ? 25 : 3 + 4.37 * (k % 9);
        const double sense = k % 2 ? -1 : 1;
        const double a0 = k == 0 ? 0 : 0.61 * k;
        const double am = k == 0 ? std::numbers::pi / 6 : 0.15 + 0.23 * (k % 7);
        const double ae = k == 0 ? std::numbers::pi / 2 : am + 0.2 + 0.31 * (k % 5);
        for (const double a : {a0, a0 + sense * am, a0 + sense * ae})
            out.push_back({"BRO3", round3(cx + r * std::cos(a)), round3(cy + r * std::sin(a)),
                           10.0 + k, true});
        out.back().code = "BRO9";
        out.push_back({"VEJ1", round3(cx + 40), round3(cy), 1.0, true});
        out.push_back({"VEJ9", round3(cx + 45), round3(cy + 3), 2.0, true});
    }
    // Arcs that go on from the end of the arc before (digits 3, 3, 3, ...), in both
    // senses: two arcs of three new points sharing one (3, 3, 3, 3, 9; the second on
    // a circle that touches the first there), and an arc of two new points on the
    // circle through the first one's middle (3, 3, 3, 9), along the same circle or
    // off it.
    for (int k = 0; k < 8; ++k) {
        const double cx = 725000 + 61.3 * k, cy = 6201000 + 43.1 * k;
        const double r = 6 + 2.9 * k, sense = k % 2 ? -1 : 1, a0 = 0.37 * k;
        auto on = [&](double x0, double y0, double radius, double a, const char* code) {
            out.push_back({code, round3(x0 + radius * std::cos(a)),
                           round3(y0 + radius * std::sin(a)), 5.0 + k, true});
        };
        on(cx, cy, r, a0, "BRO3");
        on(cx, cy, r, a0 + sense * 0.4, "BRO3");
        const double ac = a0 + sense * 0.9;
        on(cx, cy, r, ac, "BRO3");
        if (k < 4) {
            const double r2 = 1.6 * r, ox = cx + (r + r2) * std::cos(ac),
                         oy = cy + (r + r2) * std::sin(ac), b0 = ac + std::numbers::pi;
            on(ox, oy, r2, b0 - sense * 0.5, "BRO3");
            on(ox, oy, r2, b0 - sense * 1.1, "BRO9");
        } else if (k < 6) {
            on(cx, cy, r, ac + sense * 0.7, "BRO9");
        } else {
            on(cx, cy, r + 2.5, ac + sense * 0.6, "BRO9");
        }
        out.push_back({"VEJ1", round3(cx + 40), round3(cy), 1.0, true});
        out.push_back({"VEJ9", round3(cx + 45), round3(cy + 3), 2.0, true});
    }
    return out;
}

TEST_F(ZovmstCoordinates, ArcsComeBackAsDrawn) {
    const auto in = arcCatalogue();
    std::string catalogue;
    for (std::size_t i = 0; i < in.size(); ++i)
        catalogue += " 6 " + pad(std::to_string(i + 1), 12) + " " + pad(in[i].code, 10) + " " +
                     num(in[i].x) + " " + num(in[i].y) + " " + num(in[i].z) + " TEST\r\n";
    writeFile(project / "bue.pkt", catalogue);
    for (const bool is3d : {true, false}) {
        SCOPED_TRACE(is3d ? "3D" : "2D");
        gdalFile("seed.dgn", "WKT,name\n", is3d);
        writeFile(project / "kelu.par",
                  std::string("91 ") + (is3d ? "3D" : "2D") +
                      "\r\n93 100\r\n96 NEJ\r\n97 NEJ\r\n98 NEJ\r\n99 NEJ\r\n");
        ASSERT_EQ(host({"ZOV2MST", "0", "0", project.string(), "bue.pkt", "bue.dgn", "figurer.kod",
                        "bue.res", "-", "seed.dgn", "0", "0", "-"})
                      .exitCode,
                  0);
        const auto back = host({"MST2ZOV", "1", "0", "-", project.string(), "bue.dgn",
                                "tilbage.pkt", "figurer.kod", "tilbage.res", "0", "0", "0"});
        ASSERT_EQ(back.exitCode, 0) << back.out;
        const auto got = pointsOf(readFile(project / "tilbage.pkt"));
        ASSERT_EQ(got.size(), in.size()) << readFile(project / "tilbage.pkt");
        int off = 0;
        for (std::size_t i = 0; i < in.size() && off < 5; ++i) {
            const bool same = got[i].code == in[i].code &&
                              std::fabs(got[i].x - in[i].x) <= 0.0005 &&
                              std::fabs(got[i].y - in[i].y) <= 0.0005;
            if (!same) {
                ++off;
                ADD_FAILURE() << "point " << i + 1 << " " << got[i].code << " " << num(got[i].x)
                              << " " << num(got[i].y) << " for " << in[i].code << " "
                              << num(in[i].x) << " " << num(in[i].y);
            }
        }
        // GDAL draws each arc through the same points: its first vertex is the
        // arc's start, and every arc point of the catalogue is a vertex it draws.
        const auto seen = ogrinfo("bue.dgn");
        ASSERT_FALSE(seen.empty());
        EXPECT_NEAR(seen[0][0], in[0].x, 0.0005);
        EXPECT_NEAR(seen[0][1], in[0].y, 0.0005);
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (in[i].code.rfind("BRO", 0) != 0)
                continue;
            const bool drawn = std::any_of(seen.begin(), seen.end(), [&](const auto& v) {
                return v.size() >= 2 && std::fabs(v[0] - in[i].x) <= 0.0005 &&
                       std::fabs(v[1] - in[i].y) <= 0.0005;
            });
            EXPECT_TRUE(drawn) << "arc point " << i + 1;
        }
    }
}

TEST_F(ZovmstCoordinates, PointTextBeyondTheDesignCubeNamesItsRecord) {
    // The third point lies past the cube's edge (GDAL's empty 2D seed: 100 UOR per
    // metre from about -2^31): the element pass and the number-text pass both name
    // its record.
    gdalFile("seed.dgn", "WKT,name\n", false);
    writeFile(project / "kelu.par", "93 100\r\n97 NEJ\r\n98 NEJ\r\n99 NEJ\r\n");
    writeFile(project / "figurer.kod",
              codeRow("VEJ", 7, 3, 0, 1, 0) + "\r\n" + codeRow("PKT", 3, 3, 0, 1, 0) + "\r\n");
    writeFile(project / "ud.pkt",
              " 6 1            VEJ0       720000.000  6200000.000   1.000 TEST\r\n"
              " 6 2            VEJ0       720010.000  6200000.000   1.000 TEST\r\n"
              " 6 3            VEJ0     42949672.900  6200000.000   1.000 TEST\r\n");
    const auto run = host({"ZOV2MST", "0", "0", project.string(), "ud.pkt", "ud.dgn", "figurer.kod",
                           "ud.res", "-", "seed.dgn", "0", "0", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string res = readFile(project / "ud.res");
    const std::string line = "Linie      3: Koordinater uden for design-filens omr\xE5"
                             "de";
    const auto first = res.find(line);
    ASSERT_NE(first, std::string::npos) << res;
    EXPECT_NE(res.find(line, first + 1), std::string::npos) << res;
    EXPECT_EQ(res.find("Linie      0:"), std::string::npos) << res;
    // Two points (lines of zero length, two vertices each) and their texts.
    EXPECT_EQ(ogrinfo("ud.dgn").size(), 6u);
}

namespace {

// The notes a run gives on the host's error channel, in order.
std::vector<std::string> notesOf(const std::string& out) {
    std::vector<std::string> notes;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l.starts_with("ERR:  NB: "))
            notes.push_back(l.substr(5, l.find_last_not_of(' ') - 4));
    return notes;
}

// The notes expected when a file of `file` units is used under kelu.par's.
std::vector<std::string> expectedNotes(const std::string& which, const HeaderUnits& file,
                                       bool projectIs3d, const std::string& projectUor) {
    std::vector<std::string> notes;
    if (file.is3d != projectIs3d)
        notes.push_back(" NB: " + which + "s dimension (" + (file.is3d ? "3D" : "2D") +
                        ") bruges, ikke kelu.par (91) " + (projectIs3d ? "3D" : "2D"));
    if (file.uor != std::stod(projectUor))
        notes.push_back(" NB: " + which + "s " + num(file.uor, 0) +
                        " UOR pr. hovedenhed bruges, ikke kelu.par (93) " + projectUor);
    return notes;
}

struct Project {
    bool is3d;
    const char* uor;
};

std::string parameters(const Project& p) {
    return std::string("91 ") + (p.is3d ? "3D" : "2D") + "\r\n93 " + p.uor +
           "\r\n96 NEJ\r\n97 NEJ\r\n98 NEJ\r\n99 NEJ\r\n";
}

} // namespace

TEST_F(ZovmstCoordinates, SeedUnitsAndDimensionDecideTheWrittenCoordinates) {
    // The seed's header is copied unchanged, so the coordinates are written in its
    // units and dimension: ogrinfo reads the catalogue's coordinates (and in 3D its
    // heights, 0 m for none) whatever kelu.par 91 and 93 say, and each entry the seed
    // overrules is noted. GDAL's seeds (120 and 1000 UOR per master unit) and copies
    // in 80,000 and 120 UOR.
    ZOV_REQUIRE_PEER(zov::cadconv::test::haveSeeds(), "the seed files (gdal-data)");
    const std::string seed2d = readFile(zov::cadconv::test::kSeed2d);
    const std::string seed3d = readFile(zov::cadconv::test::kSeed3d);
    const std::pair<const char*, std::string> seeds[] = {{"seed_2d.dgn", seed2d},
                                                         {"seed_3d.dgn", seed3d},
                                                         {"fin.dgn", withUnits(seed2d, 10, 8000)},
                                                         {"grov.dgn", withUnits(seed3d, 10, 12)}};
    const Project projects[] = {{false, "1000"}, {true, "100"}, {true, "1000"}, {false, "120"}};
    const std::vector<PointRecord> in = {{"VEJ1", 1234.567, 5678.901, 12.345, true},
                                         {"VEJ1", -2345.678, 3456.789, -3.21, true},
                                         {"VEJ9", 10000.5, -15000.25, 0, false}};
    std::string catalogue;
    for (std::size_t i = 0; i < in.size(); ++i)
        catalogue += " 6 " + pad(std::to_string(i + 1), 12) + " " + pad(in[i].code, 10) + " " +
                     num(in[i].x) + " " + num(in[i].y) + " " +
                     (in[i].hasHeight ? num(in[i].z) : std::string("-999.999")) + " TEST\r\n";
    writeFile(project / "ud.pkt", catalogue);
    for (const auto& [seedName, bytes] : seeds) {
        writeFile(project / seedName, bytes);
        const HeaderUnits units = headerUnits(bytes);
        for (const Project& p : projects) {
            SCOPED_TRACE(std::string(seedName) + " under 91 " + (p.is3d ? "3D" : "2D") + ", 93 " +
                         p.uor);
            writeFile(project / "kelu.par", parameters(p));
            const auto out = host({"ZOV2MST", "0", "0", project.string(), "ud.pkt", "ud.dgn",
                                   "figurer.kod", "ud.res", "-", seedName, "0", "0", "-"});
            ASSERT_EQ(out.exitCode, 0) << out.out;
            EXPECT_EQ(notesOf(out.out), expectedNotes("seed-filen", units, p.is3d, p.uor))
                << out.out;
            const double step = 0.5 / units.uor + 1e-6;
            const auto seen = ogrinfo("ud.dgn");
            ASSERT_EQ(seen.size(), in.size());
            for (std::size_t i = 0; i < in.size(); ++i) {
                SCOPED_TRACE("point " + std::to_string(i + 1));
                ASSERT_EQ(seen[i].size(), units.is3d ? 3u : 2u);
                EXPECT_NEAR(seen[i][0], in[i].x, step);
                EXPECT_NEAR(seen[i][1], in[i].y, step);
                if (units.is3d) {
                    EXPECT_NEAR(seen[i][2], in[i].hasHeight ? in[i].z : 0.0, step);
                }
            }
            // Our own reader, under the same kelu.par, agrees.
            const auto back = host({"MST2ZOV", "1", "0", "-", project.string(), "ud.dgn",
                                    "tilbage.pkt", "figurer.kod", "tilbage.res", "0", "0", "0"});
            ASSERT_EQ(back.exitCode, 0) << back.out;
            const auto got = pointsOf(readFile(project / "tilbage.pkt"));
            ASSERT_EQ(got.size(), in.size()) << readFile(project / "tilbage.pkt");
            for (std::size_t i = 0; i < in.size(); ++i) {
                EXPECT_NEAR(got[i].x, seen[i][0], 0.0005);
                EXPECT_NEAR(got[i].y, seen[i][1], 0.0005);
                EXPECT_EQ(got[i].hasHeight, units.is3d);
                if (units.is3d) {
                    EXPECT_NEAR(got[i].z, seen[i][2], 0.0005);
                }
            }
        }
    }
}

TEST_F(ZovmstCoordinates, DesignFilesAreReadInTheirOwnDimensionAndUnits) {
    // Files from ogr2ogr, 2D and 3D, on its ordinary seeds and on GDAL's seed files,
    // read under a kelu.par that says otherwise: every vertex comes in once, at
    // ogrinfo's coordinates, with ogrinfo's height in 3D and none in 2D, and each
    // entry the file overrules is noted.
    ZOV_REQUIRE_PEER(zov::cadconv::test::haveSeeds(), "the seed files (gdal-data)");
    const std::string csv = "WKT,name\n"
                            "\"LINESTRING Z (1200.5 3400.25 12.5,1210.01 3420.99 13.25,"
                            "1300 3500 -3.5)\",a\n"
                            "\"LINESTRING Z (1250.125 3450.875 7.75,1260 3460 8)\",b\n";
    struct File {
        const char* name;
        bool is3d;
        const char* seed; // empty: ogr2ogr's own
    };
    const File files[] = {{"flad.dgn", false, ""},
                          {"rum.dgn", true, ""},
                          {"flad120.dgn", false, zov::cadconv::test::kSeed2d},
                          {"rum1000.dgn", true, zov::cadconv::test::kSeed3d}};
    const Project projects[] = {{false, "1000"}, {true, "100"}, {true, "80000"}};
    writeFile(project / "in.csv", csv);
    for (const File& f : files) {
        std::vector<std::string> argv{"ogr2ogr", "-f", "DGN"};
        if (f.is3d)
            argv.insert(argv.end(), {"-dsco", "3D=YES"});
        if (*f.seed)
            argv.insert(argv.end(), {"-dsco", std::string("SEED=") + f.seed});
        argv.insert(argv.end(), {(project / f.name).string(), (project / "in.csv").string()});
        ASSERT_EQ(quiet(argv).exitCode, 0);
        const HeaderUnits units = headerUnits(readFile(project / f.name));
        ASSERT_EQ(units.is3d, f.is3d);
        const auto expected = ogrinfo(f.name);
        ASSERT_EQ(expected.size(), 5u);
        for (const Project& p : projects) {
            SCOPED_TRACE(std::string(f.name) + " under 91 " + (p.is3d ? "3D" : "2D") + ", 93 " +
                         p.uor);
            writeFile(project / "kelu.par", parameters(p));
            const auto run = host({"MST2ZOV", "1", "1", "-", project.string(), f.name, "ind.pkt",
                                   "ny.kod", "ind.res", "0", "0", "0"});
            ASSERT_EQ(run.exitCode, 0) << run.out;
            EXPECT_EQ(notesOf(run.out), expectedNotes("design-filen", units, p.is3d, p.uor))
                << run.out;
            const auto got = pointsOf(readFile(project / "ind.pkt"));
            ASSERT_EQ(got.size(), expected.size()) << readFile(project / "ind.pkt");
            for (std::size_t i = 0; i < got.size(); ++i) {
                SCOPED_TRACE("vertex " + std::to_string(i + 1));
                EXPECT_NEAR(got[i].x, expected[i][0], 0.0005);
                EXPECT_NEAR(got[i].y, expected[i][1], 0.0005);
                ASSERT_EQ(got[i].hasHeight, f.is3d);
                if (f.is3d) {
                    ASSERT_EQ(expected[i].size(), 3u);
                    EXPECT_NEAR(got[i].z, expected[i][2], 0.0005);
                }
            }
        }
    }
}
