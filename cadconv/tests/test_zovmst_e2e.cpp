// ZOV2MST and MST2ZOV end to end through zovhost: a catalogue becomes a design
// file that GDAL reads with the figures, levels, colours, styles and texts we
// meant; the design file comes back as the same points with the same geometry
// digits; design files made by GDAL's own writer convert; bad inputs give the
// system's messages and no output.
#include "cadconv/dgn_writer.h"
#include "dgn_test_library.h"
#include "dgn_test_words.h"
#include "mst_code_rows.h"
#include "platform/cp1252.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"
#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;
using namespace zov::cadconv;

namespace {

using test::codeRow;
using test::num;
using test::pad;
using zov::test_support::buildDir;
using zov::test_support::readFile;
using zov::test_support::writeFile;
namespace test_support = zov::test_support;

// A peer's standard output alone: what it says on standard error is no part of a check.
test_support::ProgramRun readBack(std::vector<std::string> argv) {
    test_support::ProgramFiles files;
    files.err = "/dev/null";
    return test_support::runProgram(std::move(argv), files);
}

struct Point {
    std::string code;
    double x, y, z;
};

std::string pointLine(int n, const Point& p) {
    return " 6 " + pad(std::to_string(n), 12) + " " + pad(p.code, 10) + " " + num(p.x) + " " +
           num(p.y) + " " + num(p.z) + " TEST";
}

struct Record {
    int kind = 0;
    std::string number, code;
    std::vector<double> values;
    std::string rest;
};

// The point and text records of a catalogue, fields split at blanks.
std::vector<Record> recordsOf(const std::string& text) {
    std::vector<Record> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        Record r;
        if (!(f >> r.kind) || (r.kind != 6 && r.kind != 10))
            continue;
        if (r.kind == 6)
            f >> r.number;
        f >> r.code;
        std::string tok;
        for (int i = 0; i < 3 && f >> tok; ++i) {
            double v = 0;
            std::from_chars(tok.data(), tok.data() + tok.size(), v);
            r.values.push_back(v);
        }
        std::getline(f, r.rest);
        out.push_back(r);
    }
    return out;
}

class ZovmstE2e : public ::testing::Test {
protected:
    fs::path project;

    void SetUp() override {
        ZOV_REQUIRE_PEER(test::haveSeeds() && test_support::onPath("ogrinfo"),
                         "ogrinfo (gdal-bin) or the seed files (gdal-data)");
        project = fs::temp_directory_path() /
                  ("zovmst-e2e-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(project);
        fs::create_directories(project);
    }
    void TearDown() override {
        if (!project.empty() && !HasFailure())
            fs::remove_all(project);
    }

    // The host runs in the project folder unless `from` names another folder.
    test_support::ProgramRun host(const std::vector<std::string>& args, const fs::path& from = {}) {
        std::vector<std::string> argv{(buildDir() / "bin" / "zovhost").string(), "--lib-dir",
                                      (buildDir() / "lib").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        test_support::ProgramFiles files;
        files.workingDir = from.empty() ? project : from;
        return test_support::runProgram(std::move(argv), files);
    }

    void parameters(const std::string& lines) { writeFile(project / "kelu.par", lines); }

    void codeTable(const std::vector<std::string>& rows) {
        std::string t;
        for (const auto& r : rows)
            t += r + "\r\n";
        writeFile(project / "figurer.kod", t);
    }

    void catalogue(const std::vector<Point>& points, const std::vector<std::string>& extra = {}) {
        std::string t;
        int n = 1;
        for (const Point& p : points)
            t += pointLine(n++, p) + "\r\n";
        for (const auto& e : extra)
            t += e + "\r\n";
        writeFile(project / "figurer.pkt", t);
    }

    test_support::ProgramRun toDesign(const char* seed) {
        return host({"ZOV2MST", "0", "0", project.string(), "figurer.pkt", "figurer.dgn",
                     "figurer.kod", "figurer.res", "-", seed, "0", "0", "-"});
    }

    static std::vector<Point> figures() {
        std::vector<Point> p = {{"HUS1", 1000, 2000, 10},
                                {"HUS1", 1010, 2000, 10},
                                {"HUS1", 1010, 2010, 11},
                                {"HUS8", 1000, 2010, 11}};
        for (int i = 0; i < 199; ++i)
            p.push_back({"VEJ1", 500.0 + i, 600.0 + (i % 2), 5});
        p.push_back({"VEJ9", 699, 600, 5});
        p.insert(p.end(), {{"BRO3", 20, 0, 1},
                           {"BRO3", 10, 10, 1},
                           {"BRO9", 0, 0, 1},
                           {"BRO3", 100, 100, 2},
                           {"BRO3", 110, 110, 2},
                           {"BRO8", 120, 100, 2}});
        return p;
    }

    void figureTable() {
        codeTable({codeRow("HUS", 5, 2, 1, 3, 0), codeRow("VEJ", 7, 3, 0, 1, 0),
                   codeRow("BRO", 12, 6, 2, 0, 0), codeRow("TXT", 20, 9, 0, 0, 3)});
    }
};

} // namespace

TEST_F(ZovmstE2e, CatalogueToDesignFileReadByOgrinfo) {
    parameters("");
    figureTable();
    catalogue(figures(), {"10 TXT 1005.000 2005.000 0 20 2 Skel 17"});
    const auto run = toDesign(test::kSeed2d);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("MSG: Der er l\xC3\xA6st      211 ZOV Poster"), std::string::npos)
        << run.out;

    const auto info = readBack({"ogrinfo", "-ro", "-al", "-q", (project / "figurer.dgn").string()});
    ASSERT_EQ(info.exitCode, 0);
    const std::string& o = info.out;
    SCOPED_TRACE(o);
    auto block = [&](const std::string& needle) {
        const auto at = o.find(needle);
        if (at == std::string::npos)
            return std::string();
        const auto end = o.find("OGRFeature", at);
        return o.substr(at, end == std::string::npos ? std::string::npos : end - at);
    };
    const std::string shape = block("Type (Integer) = 6");
    EXPECT_NE(shape.find("Level (Integer) = 5"), std::string::npos);
    EXPECT_NE(shape.find("ColorIndex (Integer) = 2"), std::string::npos);
    EXPECT_NE(shape.find("Weight (Integer) = 3"), std::string::npos);
    EXPECT_NE(shape.find("Style (Integer) = 1"), std::string::npos);
    EXPECT_NE(shape.find("POLYGON"), std::string::npos);
    // 200 points: one complex chain of three members.
    const std::string chain = block("Type (Integer) = 12");
    EXPECT_NE(chain.find("Level (Integer) = 7"), std::string::npos);
    EXPECT_NE(chain.find("MULTILINESTRING (("), std::string::npos);
    std::size_t parts = 1;
    for (auto at = chain.find("),("); at != std::string::npos; at = chain.find("),(", at + 1))
        ++parts;
    EXPECT_EQ(parts, 3u);
    EXPECT_NE(block("Type (Integer) = 16").find("Level (Integer) = 12"), std::string::npos);
    EXPECT_NE(block("Type (Integer) = 15").find("Style (Integer) = 2"), std::string::npos);
    const std::string text = block("Text (String) = Skel 17");
    EXPECT_FALSE(text.empty());
    EXPECT_NE(
        o.find("Level (Integer) = 20\n  GraphicGroup (Integer) = 0\n  ColorIndex (Integer) = 9"),
        std::string::npos);
    // The listing ends with the element summary.
    const std::string res = readFile(project / "figurer.res");
    EXPECT_NE(res.find("     1 Shapes"), std::string::npos) << res;
    EXPECT_NE(res.find("     1 Complex Strings"), std::string::npos);
    EXPECT_NE(res.find("     3 Circles/arcs"), std::string::npos); // an arc in two halves
    EXPECT_NE(res.find(" Der er konverteret      211 ZOV Poster"), std::string::npos);
}

// Names given without a folder belong to the project folder, wherever the host runs: the
// design file was written into (and read from) the host's current folder.
TEST_F(ZovmstE2e, DesignFilesLieInTheProjectFolderWhereverTheHostRuns) {
    parameters("");
    figureTable();
    catalogue(figures());
    const fs::path elsewhere = project / "andet sted";
    fs::create_directories(elsewhere);
    const auto run = host({"ZOV2MST", "0", "0", project.string(), "figurer.pkt", "figurer.dgn",
                           "figurer.kod", "figurer.res", "-", test::kSeed2d, "0", "0", "-"},
                          elsewhere);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(fs::exists(project / "figurer.dgn"));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    const auto back = host({"MST2ZOV", "1", "0", "-", project.string(), "figurer.dgn",
                            "tilbage.pkt", "figurer.kod", "tilbage.res", "0", "0", "0"},
                           elsewhere);
    ASSERT_EQ(back.exitCode, 0) << back.out;
    EXPECT_EQ(recordsOf(readFile(project / "tilbage.pkt")).size(), figures().size());
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(ZovmstE2e, RoundTripKeepsPointsAndDigits) {
    for (const char* orientation : {"2", "1"}) {
        SCOPED_TRACE(std::string("axis orientation ") + orientation);
        parameters(std::string("91 3D\r\n116 ") + orientation + "\r\n");
        figureTable();
        const std::vector<Point> in = figures();
        catalogue(in, {"10 TXT 1005.000 2005.000 0 20 2 Skel 17"});
        ASSERT_EQ(toDesign(test::kSeed3d).exitCode, 0);
        const auto back = host({"MST2ZOV", "1", "0", "-", project.string(), "figurer.dgn",
                                "tilbage.pkt", "figurer.kod", "tilbage.res", "0", "0", "0"});
        ASSERT_EQ(back.exitCode, 0) << back.out;
        EXPECT_NE(back.out.find("MSG: Der er skrevet      211 ZOV Poster"), std::string::npos)
            << back.out;
        const auto records = recordsOf(readFile(project / "tilbage.pkt"));
        ASSERT_EQ(records.size(), in.size() + 1);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Record& r = records[i];
            SCOPED_TRACE("point " + std::to_string(i + 1) + " " + in[i].code);
            ASSERT_EQ(r.kind, 6);
            EXPECT_EQ(r.code, in[i].code);
            ASSERT_EQ(r.values.size(), 3u);
            // An arc comes back as drawn; the three points of a circle are placed
            // on it, not where measured.
            const bool onCircle = in[i].code.starts_with("BRO") && i >= 207;
            if (onCircle)
                continue;
            EXPECT_NEAR(r.values[0], in[i].x, 0.001);
            EXPECT_NEAR(r.values[1], in[i].y, 0.001);
            EXPECT_NEAR(r.values[2], in[i].z, 0.001);
        }
        const Record& text = records.back();
        EXPECT_EQ(text.kind, 10);
        EXPECT_EQ(text.code, "TXT0");
        EXPECT_NEAR(text.values[0], 1005, 0.001);
        EXPECT_NEAR(text.values[2], 0, 0.5); // rotation in whole degrees
        EXPECT_NE(text.rest.find("Skel 17"), std::string::npos);
    }
}

// The fields of the point and text records of a catalogue, split at blanks.
std::vector<std::vector<std::string>> fieldsOf(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::vector<std::string> fields;
        for (std::string t; f >> t;)
            fields.push_back(t);
        if (!fields.empty() && (fields[0] == "6" || fields[0] == "10"))
            out.push_back(std::move(fields));
    }
    return out;
}

TEST_F(ZovmstE2e, LargeCatalogueRoundTripGivesTheSameRecords) {
    // Lines, clockwise and counterclockwise half circles and texts, 100,000 point
    // records in all, through a design file and back. Every field comes back:
    // point numbers because the reader numbers records in file order as the
    // catalogue does (a text takes a number too), heights in 3D and missing
    // heights in 2D, arc points because the half circles' centres, radii and
    // ends are whole units. What the format cannot carry is left out of the
    // catalogue: arc middles off the angle's half, texts' margin justifications
    // and fractional degrees of rotation.
    for (const bool is3d : {false, true}) {
        SCOPED_TRACE(is3d ? "3D" : "2D");
        parameters(is3d ? "91 3D\r\n" : "");
        figureTable();
        std::string t;
        int n = 0;
        auto z = [&](double h) { return is3d ? num(h) : std::string("-999.999"); };
        auto point = [&](const char* code, double x, double y, double h) {
            ++n;
            t += " 6 " + pad(std::to_string(n), 12) + " " + pad(code, 10) + " " + num(x) + " " +
                 num(y) + " " + z(h) + " TEST\r\n";
        };
        int points = 0;
        for (int i = 0; points < 100000; ++i) {
            const double x = 50000.0 + (i % 300) * 7.123, y = 620000.0 + (i / 300) * 5.457;
            const double h = 10 + (i % 17) * 0.013;
            point("HUS1", x, y, h);
            point("HUS1", x + 1.001, y + 0.5, h + 0.1);
            point("HUS9", x + 2.0, y - 0.999, h + 0.2);
            const double r = 1.25 + (i % 5) * 0.001, s = (i % 2) ? -1 : 1;
            point("BRO3", x + r, y + 3, h);
            point("BRO3", x, y + 3 + s * r, h);
            point("BRO9", x - r, y + 3, h);
            points += 6;
            if (i % 4 == 0) {
                ++n;
                t += "10 TXT " + num(x) + " " + num(y + 1) + " 0 20 2 Punkt " + std::to_string(i) +
                     "\r\n";
            }
        }
        writeFile(project / "figurer.pkt", t);
        // The file is written in its seed's units: GDAL's 2D seed (120 UOR per metre)
        // in millimetres.
        writeFile(project / "mm.dgn", test::withUnits(readFile(test::kSeed2d), 10, 100));
        ASSERT_EQ(toDesign(is3d ? test::kSeed3d : "mm.dgn").exitCode, 0);
        const auto back = host({"MST2ZOV", "1", "0", "-", project.string(), "figurer.dgn",
                                "tilbage.pkt", "figurer.kod", "tilbage.res", "0", "0", "0"});
        ASSERT_EQ(back.exitCode, 0) << back.out;
        auto in = fieldsOf(t);
        const auto out = fieldsOf(readFile(project / "tilbage.pkt"));
        ASSERT_EQ(out.size(), in.size());
        int differing = 0;
        for (std::size_t i = 0; i < in.size() && differing < 5; ++i) {
            std::vector<std::string>& want = in[i];
            if (!is3d && want[0] == "6")
                want[5] = "------------"; // a missing height as the catalogue writes it
            if (want[0] == "10")
                want[1] = "TXT0"; // the text code with the digit of a single point
            if (out[i] != want) {
                ++differing;
                ADD_FAILURE() << "record " << i + 1 << ": " << testing::PrintToString(out[i])
                              << " for " << testing::PrintToString(want);
            }
        }
    }
}

TEST_F(ZovmstE2e, RecordsWithoutUsableCodesAreListed) {
    parameters("");
    figureTable();
    catalogue({{"HUS1", 0, 0, 0}, {"HUS9", 10, 0, 0}, {"-", 5, 5, 0}, {"HUSXYZ1", 6, 6, 0}});
    ASSERT_EQ(toDesign(test::kSeed2d).exitCode, 0);
    const std::string res = readFile(project / "figurer.res");
    EXPECT_NE(res.find("Linie      2: Ingen kode !"), std::string::npos) << res;
    EXPECT_NE(res.find("Linie      3: Forkert antal tegn i kode= HUSXYZ1"), std::string::npos)
        << res;
    // Both are drawn with the default row, on level 63.
    const auto info = readBack({"ogrinfo", "-ro", "-al", "-q", (project / "figurer.dgn").string()});
    EXPECT_NE(info.out.find("Level (Integer) = 63"), std::string::npos) << info.out;
}

TEST_F(ZovmstE2e, GdalDesignFileToCatalogue) {
    ZOV_REQUIRE_PEER(test_support::onPath("ogr2ogr"), "ogr2ogr (gdal-bin)");
    writeFile(project / "in.csv",
              "WKT,name\n\"LINESTRING (0 0,10 0,10 10)\",a\n\"POLYGON ((0 0,4 0,4 4,0 0))\",b\n");
    const auto made = test_support::runProgram(
        {"ogr2ogr", "-f", "DGN", "-dsco", std::string("SEED=") + test::kSeed3d, "-dsco", "3D=YES",
         "-dsco", "ORIGIN=0,0,0", (project / "gdal.dgn").string(), (project / "in.csv").string()});
    ASSERT_EQ(made.exitCode, 0) << made.out;
    parameters("91 3D\r\n");
    const auto run = host({"MST2ZOV", "100", "1", "K", project.string(), "gdal.dgn", "gdal.pkt",
                           "ny.kod", "gdal.res", "0", "0", "0"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("MSG: Der er skrevet        6 ZOV Poster"), std::string::npos)
        << run.out;
    const auto records = recordsOf(readFile(project / "gdal.pkt"));
    ASSERT_EQ(records.size(), 6u);
    const char* codes[] = {"1011", "1011", "1019", "1011", "1011", "1018"};
    const double xs[] = {0, 10, 10, 0, 4, 4};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(records[i].code, codes[i]) << i;
        EXPECT_NEAR(records[i].values[0], xs[i], 0.001) << i;
    }
    EXPECT_EQ(records[0].number, "K100");
    // The new code table holds the one symbology met.
    EXPECT_NE(readFile(project / "ny.kod").find("101"), std::string::npos);
}

// Every vertex of a WKT geometry in ogrinfo's text, in order.
std::vector<std::vector<double>> ogrVertices(const std::string& info, bool is3d) {
    std::vector<std::vector<double>> out;
    for (auto at = info.find("LINESTRING"); at != std::string::npos;
         at = info.find("LINESTRING", at + 1)) {
        const auto open = info.find('(', at), close = info.find(')', at);
        std::istringstream in(info.substr(open + 1, close - open - 1));
        std::string vertex;
        while (std::getline(in, vertex, ',')) {
            std::istringstream v(vertex);
            std::vector<double> xyz(is3d ? 3 : 2);
            for (double& c : xyz)
                v >> c;
            out.push_back(xyz);
        }
    }
    return out;
}

TEST_F(ZovmstE2e, GdalDesignFilesWithTheirOriginAtTheLowestUnit) {
    // GDAL's writer puts design-plane 0 at the global origin; at -2^31 UOR every
    // coordinate near the origin has a high word of exactly 32768, and a line
    // from there outwards crosses into high words above it. Each vertex must come
    // back as ogrinfo reads it.
    ZOV_REQUIRE_PEER(test_support::onPath("ogr2ogr"), "ogr2ogr (gdal-bin)");
    struct Case {
        const char* seed;
        bool is3d;
        const char* uorPerMetre; // the seed's sub-units per master times UOR per sub-unit
        double origin;           // in master units: -2^31 UOR or just above it
    };
    const Case cases[] = {{test::kSeed2d, false, "120", -17895697.0},
                          {test::kSeed3d, true, "1000", -2147483.648}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        writeFile(project / "in.csv",
                  "WKT,name\n\"LINESTRING Z (0.5 0.25 1,10 20 2,60 65 3,70 600 4,5000.125 "
                  "20000.5 12.5)\",a\n\"LINESTRING Z (300 2 7,546.2 300 8)\",b\n");
        fs::remove(project / "gdal.dgn");
        const std::string origin = num(c.origin) + "," + num(c.origin) + ",0";
        std::vector<std::string> argv{"ogr2ogr", "-f", "DGN", "-dsco",
                                      std::string("SEED=") + c.seed};
        if (c.is3d)
            argv.insert(argv.end(), {"-dsco", "3D=YES"});
        argv.insert(argv.end(), {"-dsco", "ORIGIN=" + origin, (project / "gdal.dgn").string(),
                                 (project / "in.csv").string()});
        ASSERT_EQ(readBack(argv).exitCode, 0);
        const auto info =
            readBack({"ogrinfo", "-ro", "-al", "-q", (project / "gdal.dgn").string()});
        const auto expected = ogrVertices(info.out, c.is3d);
        ASSERT_EQ(expected.size(), 7u) << info.out;

        parameters(std::string("91 ") + (c.is3d ? "3D" : "2D") + "\r\n93 " + c.uorPerMetre +
                   "\r\n");
        // The reader takes the origin off, so with no offsets the catalogue holds
        // ogrinfo's numbers.
        const auto run = host({"MST2ZOV", "1", "1", "-", project.string(), "gdal.dgn", "gdal.pkt",
                               "ny.kod", "gdal.res", "0", "0", "0"});
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const auto records = recordsOf(readFile(project / "gdal.pkt"));
        ASSERT_EQ(records.size(), expected.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE("vertex " + std::to_string(i + 1));
            ASSERT_EQ(records[i].values.size(), 3u);
            EXPECT_NEAR(records[i].values[0], expected[i][0], 0.0015);
            EXPECT_NEAR(records[i].values[1], expected[i][1], 0.0015);
            if (c.is3d) {
                EXPECT_NEAR(records[i].values[2], expected[i][2], 0.0015);
            }
        }
    }
}

TEST_F(ZovmstE2e, DanishLettersSurviveInEveryLetterMode) {
    // The catalogue is Windows-1252; each mode writes the design file's
    // convention and reads it back to the same letters. A text that GDAL wrote
    // (UTF-8) reads as its letters whatever the mode.
    ZOV_REQUIRE_PEER(test_support::onPath("ogr2ogr"), "ogr2ogr (gdal-bin)");
    const std::string letters = "\xC5"
                                "byh\xF8j \xE6\xF8\xE5 \xC6\xD8\xC5";
    writeFile(project / "tekst.csv", "WKT,OGR_STYLE\n\"POINT (1 2)\",\"LABEL(t:\"\"\xC3\x85"
                                     "byh\xC3\xB8j "
                                     "\xC3\xA6\xC3\xB8\xC3\xA5 \xC3\x86\xC3\x98\xC3\x85\"\")\"\n");
    ASSERT_EQ(
        readBack({"ogr2ogr", "-f", "DGN", "-dsco", std::string("SEED=") + test::kSeed3d, "-dsco",
                  "3D=YES", (project / "gdal.dgn").string(), (project / "tekst.csv").string()})
            .exitCode,
        0);
    for (const char* mode : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("letter mode ") + mode);
        parameters(std::string("91 3D\r\n115 ") + mode + "\r\n");
        figureTable();
        catalogue({{"HUS1", 0, 0, 0}, {"HUS9", 1, 1, 0}},
                  {"10 TXT 1005.000 2005.000 0 20 2 " + letters});
        ASSERT_EQ(toDesign(test::kSeed3d).exitCode, 0);
        const auto back = host({"MST2ZOV", "1", "0", "-", project.string(), "figurer.dgn",
                                "tilbage.pkt", "figurer.kod", "tilbage.res", "0", "0", "0"});
        ASSERT_EQ(back.exitCode, 0) << back.out;
        const auto records = recordsOf(readFile(project / "tilbage.pkt"));
        ASSERT_EQ(records.size(), 3u);
        EXPECT_NE(records[2].rest.find(" " + letters), std::string::npos) << records[2].rest;

        const auto gdal = host({"MST2ZOV", "1", "1", "-", project.string(), "gdal.dgn", "gdal.pkt",
                                "ny.kod", "gdal.res", "0", "0", "0"});
        ASSERT_EQ(gdal.exitCode, 0) << gdal.out;
        const std::string text = readFile(project / "gdal.pkt");
        EXPECT_NE(text.find(" " + letters), std::string::npos) << text;
    }
}

TEST_F(ZovmstE2e, FileHeaderThatOverrulesTheProjectIsNoted) {
    // GDAL's 2D seed has 120 UOR per master unit, its 3D seed 1000. The file's own
    // dimension and units are used; each that overrules kelu.par is a note on the
    // host's error channel and in the listing; an agreeing file gets none. The
    // global origin is taken off, not noted.
    ZOV_REQUIRE_PEER(test_support::onPath("ogr2ogr"), "ogr2ogr (gdal-bin)");
    writeFile(project / "in.csv", "WKT,name\n\"LINESTRING (1 1,2 2)\",a\n");
    for (const auto& [seed, file] :
         {std::pair{test::kSeed2d, "flad.dgn"}, std::pair{test::kSeed3d, "rum.dgn"}}) {
        std::vector<std::string> argv{"ogr2ogr", "-f", "DGN", "-dsco", std::string("SEED=") + seed};
        if (std::string(file) == "rum.dgn")
            argv.insert(argv.end(), {"-dsco", "3D=YES"});
        argv.insert(argv.end(), {(project / file).string(), (project / "in.csv").string()});
        ASSERT_EQ(readBack(argv).exitCode, 0);
    }
    const std::string units2d = " NB: design-filens 120 UOR pr. hovedenhed bruges, ikke "
                                "kelu.par (93) 1000";
    struct Case {
        const char* file;
        const char* parameters;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"flad.dgn", "", {units2d}},
        {"rum.dgn", "", {" NB: design-filens dimension (3D) bruges, ikke kelu.par (91) 2D"}},
        {"rum.dgn", "91 3D\r\n", {}},
        {"flad.dgn",
         "91 3D\r\n93 120\r\n",
         {" NB: design-filens dimension (2D) bruges, ikke kelu.par (91) 3D"}},
    };
    auto errors = [](const std::string& out) {
        std::vector<std::string> e;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            if (l.starts_with("ERR:  NB: ")) {
                l = l.substr(5);
                e.push_back(l.substr(0, l.find_last_not_of(' ') + 1));
            }
        return e;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with kelu.par " + c.parameters);
        parameters(c.parameters);
        const auto run = host({"MST2ZOV", "1", "1", "-", project.string(), c.file, "ud.pkt",
                               "ny.kod", "ud.res", "0", "0", "0"});
        ASSERT_EQ(run.exitCode, 0);
        std::vector<std::string> utf8;
        for (const std::string& w : c.warnings)
            utf8.push_back(zov::platform::cp1252ToUtf8(w));
        EXPECT_EQ(errors(run.out), utf8) << run.out;
        const std::string res = readFile(project / "ud.res");
        for (const std::string& w : c.warnings)
            EXPECT_NE(res.find(w), std::string::npos) << res;
    }
    // The export says the same of its seed.
    parameters("");
    figureTable();
    catalogue({{"HUS1", 0, 0, 0}, {"HUS9", 1, 1, 0}});
    const auto run = toDesign(test::kSeed3d);
    EXPECT_EQ(
        errors(run.out),
        std::vector<std::string>{" NB: seed-filens dimension (3D) bruges, ikke kelu.par (91) 2D"})
        << run.out;
}

TEST_F(ZovmstE2e, BadInputsGiveMessagesAndNoOutput) {
    parameters("");
    writeFile(project / "tekst.dgn", "Dette er ingen design-fil\r\n");
    auto run = host({"MST2ZOV", "1", "1", "-", project.string(), "tekst.dgn", "ud.pkt", "ud.kod",
                     "ud.res", "0", "0", "0"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("ERR: tekst.dgn er ikke en Microstation design-fil !"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Der er skrevet"), std::string::npos);
    EXPECT_FALSE(fs::exists(project / "ud.pkt"));

    run = host({"MST2ZOV", "1", "1", "-", project.string(), "findes.ikke", "ud.pkt", "ud.kod",
                "ud.res", "0", "0", "0"});
    EXPECT_NE(run.out.find("ERR: Filen findes.ikke kan ikke \xC3\xA5"
                           "bnes (den findes ikke) !"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.find("Der er skrevet"), std::string::npos);

    figureTable();
    catalogue({{"HUS1", 0, 0, 0}, {"HUS9", 1, 1, 0}});
    run = toDesign("ingen-seed.dgn");
    EXPECT_NE(run.out.find("ERR: Filen ingen-seed.dgn kan ikke \xC3\xA5"
                           "bnes (den findes ikke) !"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(fs::exists(project / "figurer.dgn"));
    run = toDesign("tekst.dgn");
    EXPECT_NE(run.out.find("er ikke en Microstation design-fil !"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(project / "figurer.dgn"));
}

TEST_F(ZovmstE2e, DesignFilesThatCannotBeReadWholeSaySo) {
    // Each says what was found and leaves the old catalogue alone: a version 8 file,
    // a file of only its header and a file cut inside an element.
    ZOV_REQUIRE_PEER(test_support::onPath("ogr2ogr"), "ogr2ogr (gdal-bin)");
    writeFile(project / "in.csv",
              "WKT,name\n\"LINESTRING (1 1,2 2,3 1)\",a\n\"LINESTRING (5 5,6 6)\",b\n");
    ASSERT_EQ(
        readBack({"ogr2ogr", "-f", "DGN", "-dsco", std::string("SEED=") + test::kSeed3d, "-dsco",
                  "3D=YES", (project / "hel.dgn").string(), (project / "in.csv").string()})
            .exitCode,
        0);
    const std::string whole = readFile(project / "hel.dgn");
    // The seed's own elements, then the two line strings and the end-of-design words.
    const std::string cut = whole.substr(0, whole.size() - 2 - 10);
    std::string v8 = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    v8 += std::string(504, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> errors;
        bool keepsOld;
    };
    const Case cases[] = {
        {"version 8", v8, {"v.dgn er en Microstation V8 design-fil - gem den som V7 !"}, true},
        {"only its header",
         readFile(test::kSeed3d),
         {"v.dgn har ingen elementer at konvertere - intet er skrevet !"},
         true},
        {"cut inside an element", cut, {"Filen v.dgn er afkortet: den slutter midt i "}, true},
    };
    parameters("91 3D\r\n");
    const std::string old = " 8  Gammelt katalog\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(project / "v.dgn", c.bytes);
        writeFile(project / "ud.pkt", old);
        const auto run = host({"MST2ZOV", "1", "1", "-", project.string(), "v.dgn", "ud.pkt",
                               "ny.kod", "ud.res", "0", "0", "0"});
        // Each is a run that could not convert the file whole.
        ASSERT_EQ(run.exitCode, 1);
        for (const std::string& e : c.errors)
            EXPECT_NE(run.out.find("ERR: " + e), std::string::npos) << run.out;
        const std::string catalogue = readFile(project / "ud.pkt");
        if (c.keepsOld) {
            EXPECT_EQ(catalogue, old);
            EXPECT_EQ(run.out.find("Der er skrevet"), std::string::npos) << run.out;
        } else {
            // The first line string whole; the second is the one cut off.
            EXPECT_EQ(recordsOf(catalogue).size(), 3u) << catalogue;
            EXPECT_NE(run.out.find("MSG: Der er skrevet        3 ZOV Poster"), std::string::npos)
                << run.out;
        }
    }
}

TEST_F(ZovmstE2e, UnusableCoordinatesAreListedAndLeftOut) {
    parameters("");
    figureTable();
    catalogue({{"VEJ0", 5, 6, 1}},
              {" 6 2 VEJ0 nan 2.0 3.0 TEST", " 6 3 VEJ0 1.0 1e400 3.0 TEST",
               " 6 4 VEJ0 30000000.0 1.0 3.0 TEST", " 6 5 VEJ0 -999.999 1.0 3.0 TEST"});
    const auto run = toDesign(test::kSeed2d);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("ERR:        4 poster er ikke skrevet (koordinat mangler eller for "
                           "stor)"),
              std::string::npos)
        << run.out;
    const std::string res = readFile(project / "figurer.res");
    for (const char* line : {"Linie      2: Koordinat mangler", "Linie      3: Koordinat mangler",
                             "Linie      4: Koordinater uden for design-filens omr\xE5"
                             "de",
                             "Linie      5: Koordinat mangler"})
        EXPECT_NE(res.find(line), std::string::npos) << line << "\n" << res;
    // Only the good point is drawn.
    const auto info = readBack({"ogrinfo", "-ro", "-al", "-q", (project / "figurer.dgn").string()});
    std::size_t features = 0;
    for (auto at = info.out.find("OGRFeature"); at != std::string::npos;
         at = info.out.find("OGRFeature", at + 1))
        ++features;
    EXPECT_EQ(features, 1u) << info.out;
}

// With the point filter on, the design file is the one the catalogue of the points it
// lets through gives with the filter off: numbers 5 to 10 of code VEJ, their lines and
// their texts, nothing of the rest (the texts' records fall outside the code range too).
TEST_F(ZovmstE2e, PointFilterGivesTheFileOfThePointsItLetsThrough) {
    parameters("");
    figureTable();
    const std::vector<Point> all = figures();
    catalogue(all, {"10 TXT 1000.0 2000.0 0 2 2 Hus"});
    writeFile(project / "filter.pkt", "47 5>10\r\n48 VEJ>VEJ\r\n");
    auto run = host({"ZOV2MST", "0", "1", project.string(), "figurer.pkt", "filtreret.dgn",
                     "figurer.kod", "figurer.res", "-", test::kSeed2d, "0", "0", "filter.pkt"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::string kept;
    for (int n = 5; n <= 10; ++n)
        kept += pointLine(n, all[static_cast<std::size_t>(n - 1)]) + "\r\n";
    writeFile(project / "figurer.pkt", kept);
    run = toDesign(test::kSeed2d);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string filtered = readFile(project / "filtreret.dgn");
    EXPECT_EQ(filtered, readFile(project / "figurer.dgn"));
    // And the filter took something away.
    catalogue(all, {"10 TXT 1000.0 2000.0 0 2 2 Hus"});
    ASSERT_EQ(toDesign(test::kSeed2d).exitCode, 0);
    EXPECT_GT(readFile(project / "figurer.dgn").size(), filtered.size());
}

TEST_F(ZovmstE2e, ThemeFilesOnePerTheme) {
    parameters("101 JA\r\n");
    std::string adm;
    for (int i = 1; i <= 8; ++i)
        adm += " 8  " +
               (i == 6 ? std::string("PROJ12") : std::string("Linie ") + std::to_string(i)) +
               "\r\n";
    writeFile(project / "kelu.adm", adm);
    std::string vej = codeRow("VEJ", 7, 3, 0, 1, 0), byg = codeRow("BYG", 8, 4, 0, 1, 0),
                hus = codeRow("HUS", 5, 2, 0, 1, 0), sti = codeRow("STI", 6, 1, 0, 1, 0);
    vej.replace(79, 3, "VEJ");
    byg.replace(79, 3, "BYG");
    sti.replace(79, 3, "STI");
    codeTable({hus, vej, byg, sti});
    writeFile(project / "PROJ12.STI", "old theme file");
    catalogue({{"HUS1", 0, 0, 0},
               {"HUS9", 10, 0, 0},
               {"VEJ1", 0, 10, 0},
               {"VEJ9", 10, 10, 0},
               {"BYG1", 0, 20, 0},
               {"BYG9", 10, 20, 0}});
    const auto run = toDesign(test::kSeed2d);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    for (const char* name : {"figurer.dgn", "PROJ12.VEJ", "PROJ12.BYG"}) {
        const auto info = readBack({"ogrinfo", "-ro", "-al", "-q", (project / name).string()});
        EXPECT_EQ(info.exitCode, 0) << name;
        EXPECT_NE(info.out.find("Type (Integer) = 4"), std::string::npos) << name;
    }
    // A theme that got no element leaves no file.
    EXPECT_FALSE(fs::exists(project / "PROJ12.STI"));
    const std::string res = readFile(project / "figurer.res");
    EXPECT_NE(res.find(" Microstation fil      : PROJ12.VEJ"), std::string::npos) << res;
}

TEST_F(ZovmstE2e, CellsPlacedTurnedAndReadBack) {
    parameters("");
    test::LibraryBuilder lib(false);
    lib.cell("ABC", 0, 0, 1000, 1000);
    lib.line(0, 0, 1000, 0);
    lib.line(0, 0, 0, 1000);
    writeFile(project / "celler.cel",
              std::string(reinterpret_cast<const char*>(test::toBytes(lib.words()).data()),
                          lib.words().size() * 2));
    codeTable({codeRow("TRE", 9, 4, 0, 1, 0, "ABC", 1.0)});
    // A tree turned toward its direction point due east, and one not turned.
    catalogue({{"TRE0", 100, 100, 0}, {"TRE7", 110, 100, 0}, {"TRE0", 200, 200, 0}});
    const auto run =
        host({"ZOV2MST", "0", "0", project.string(), "figurer.pkt", "figurer.dgn", "figurer.kod",
              "figurer.res", "celler.cel", test::kSeed2d, "0", "0", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto info = readBack({"ogrinfo", "-ro", "-al", "-q", (project / "figurer.dgn").string()});
    // GDAL shows a cell as its members: two lines each, on the code's level.
    std::size_t members = 0;
    for (auto at = info.out.find("Type (Integer) = 3\n  Level (Integer) = 9");
         at != std::string::npos;
         at = info.out.find("Type (Integer) = 3\n  Level (Integer) = 9", at + 1))
        ++members;
    EXPECT_EQ(members, 4u) << info.out;
    // The first cell is turned by a half turn: its first line runs west.
    const auto line = info.out.find("LINESTRING (");
    ASSERT_NE(line, std::string::npos);
    double x1 = 0, x2 = 0;
    const char* p = info.out.data() + line + 12;
    p = std::from_chars(p, info.out.data() + info.out.size(), x1).ptr;
    p = std::strchr(p, ',') + 1;
    std::from_chars(p, info.out.data() + info.out.size(), x2);
    EXPECT_LT(x2, x1);

    const auto back = host({"MST2ZOV", "1", "0", "-", project.string(), "figurer.dgn",
                            "tilbage.pkt", "figurer.kod", "tilbage.res", "0", "0", "0"});
    ASSERT_EQ(back.exitCode, 0) << back.out;
    const auto records = recordsOf(readFile(project / "tilbage.pkt"));
    ASSERT_EQ(records.size(), 3u) << readFile(project / "tilbage.pkt");
    EXPECT_EQ(records[0].code, "TRE0");
    EXPECT_NEAR(records[0].values[0], 100, 0.001);
    EXPECT_EQ(records[1].code, "TRE7");
    EXPECT_NEAR(records[1].values[0], 101, 0.001); // one metre toward the direction point
    EXPECT_NEAR(records[1].values[1], 100, 0.001);
    EXPECT_EQ(records[2].code, "TRE0");
}

TEST_F(ZovmstE2e, CorruptDesignFilesGiveListingLines) {
    parameters("");
    DgnWordStream out;
    std::vector<Word> header(40, 0);
    header[0] = 9 * 256 + 8;
    header[1] = 38;
    out.append(header);
    DgnElementCounts counts;
    DgnElementWriter w({false, 1000, false}, out, counts);
    const Point3 v[] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}};
    w.lineString(v);
    std::vector<Word> words = out.words();
    words.insert(words.end(),
                 {static_cast<Word>(4 * 256 + 1), 900}); // longer than any element buffer
    words.insert(words.end(), 900, 0);
    w.lineString(v);
    std::vector<Word> whole = words;
    whole.insert(whole.end(), out.words().end() - 31, out.words().end());
    words.insert(words.end(), out.words().end() - 31, out.words().end() - 10); // cut off inside
    const auto design = [&](const std::vector<Word>& content) {
        const auto bytes = test::toBytes(content);
        writeFile(project / "skadet.dgn",
                  std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return host({"MST2ZOV", "1", "1", "-", project.string(), "skadet.dgn", "ud.pkt", "ud.kod",
                     "ud.res", "0", "0", "0"});
    };
    // The element too long for any buffer is listed and passed over.
    design(whole);
    const std::string res = readFile(project / "ud.res");
    EXPECT_NE(res.find("Microstation element type:   4 ved ord 72 er for langt og springes over !"),
              std::string::npos)
        << res;
    // A file cut inside an element is named and nothing of it is converted: the catalogue
    // of the run before stays as it was.
    const std::string before = readFile(project / "ud.pkt");
    const auto run = design(words);
    ASSERT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(zov::test_support::joinedErrorLines(run.out).find(
                  "ERR: Filen skadet.dgn er afkortet: den slutter midt i elementet ved "
                  "ord 974 - intet er \xC3\xA6ndret"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("MSG: "), std::string::npos) << run.out;
    EXPECT_EQ(readFile(project / "ud.pkt"), before);
}
