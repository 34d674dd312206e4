// SUB3SKIA, SUB3SKIB and SUB3SKIC end to end through zovhost. The export writes its
// header and point lines byte for byte in the three forms and gives the caller back
// the ellipsoid and projection texts within its buffers; the imports read points by
// their class, attach code and accuracy lines only to the point they follow, and
// write vectors from their accuracy lines. Export then import gives the same points
// in every form, heights of 1000 m and more included.
#include "host_run.h"
#include "raw_line.h"

#include <dlfcn.h>

namespace zov::zovconv::testing {
namespace ski_test {

std::string crlf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

const std::string kHeaderEnd =
    "@%Reference ellipsoid: WGS 1984\r\n@%Projection set:      undefined\r\n";

const std::string kPoints = " 6 P1          K1               612.500      512.250       45.125\r\n"
                            " 6 G1          K1         553012.345678 123456.789012      45.125\r\n"
                            " 6 N1          K1          ------------      512.250\r\n"
                            " 6 N2          K1          ------------ ------------       12.000\r\n"
                            " 6 N3          K1              1000.000     2000.000\r\n"
                            " 4 7           K1         100.0000  100.0000  1.50   10.000\r\n";

class Sub3SkiC : public ProjectFixture {
protected:
    HostResult run(const std::string& form) {
        write("in.pkt", kPoints);
        return host({"SUB3SKIC", "ellipsoid", "projection", form, path("out.ski"), path("in.pkt"),
                     dir.string()});
    }
};

TEST_F(Sub3SkiC, CartesianAndGridLinesByteForByte) {
    HostResult r = run("2");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(5)});
    EXPECT_EQ(
        read("out.ski"),
        "@%Unit:                m\r\n@%Coordinate type:     Cartesian\r\n" + kHeaderEnd +
            "@#P1                     612.5000       512.2500        45.1250             15\r\n"
            "@#G1                  553012.3457    123456.7890        45.1250             15\r\n"
            "@#N2                                                    12.0000             19\r\n"
            "@#N3                    1000.0000      2000.0000                            13\r\n");
    r = run("3 ");
    const auto lines = records("out.ski");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "@%Coordinate type:     Grid");
    EXPECT_EQ(lines[4].substr(76), "35");
    EXPECT_EQ(lines[7].substr(76), "33");
}

TEST_F(Sub3SkiC, GeodeticAndOtherForms) {
    HostResult r = run("1");
    EXPECT_EQ(
        read("out.ski"),
        "@%Unit:                m\r\n@%Coordinate type:     Geodetic\r\n" + kHeaderEnd +
            "@#P1                0  6 12.500000 N   0  5 12.250000 E    45.1250          25\r\n"
            "@#G1               55 30 12.345678 N  12 34 56.789012 E    45.1250          25\r\n"
            "@#N2                                                       12.0000          29\r\n"
            "@#N3                0 10  0.000000 N   0 20  0.000000 E                     23\r\n");
    r = run("4");
    EXPECT_EQ(records("out.ski")[1], "@%Coordinate type:     Geodetic");
    EXPECT_EQ(records("out.ski")[4], "@#P1" + std::string(72, ' ') + "25");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(5)});
}

TEST_F(Sub3SkiC, SecondsNeverRoundToSixtyAndNegativeAnglesGetTheirLetter) {
    write("in.pkt", " 6 S1          K1          -553059.9999999 125959.99999999     1.000\r\n");
    host({"SUB3SKIC", "e", "p", "1", path("out.ski"), path("in.pkt"), dir.string()});
    EXPECT_EQ(records("out.ski")[4],
              "@#S1               55 31  0.000000 S  13  0  0.000000 E     1.0000          25");
}

// The ellipsoid and projection come back in the caller's buffers, blank-padded or cut.
class Sub3SkiCArguments : public ProjectFixture {};

TEST_F(Sub3SkiCArguments, TextsComeBackWithinTheirLengths) {
    const fs::path library = buildDir() / "lib" / "libzovconv.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    using Export = void (*)(char*, char*, const char*, const char*, const char*, const char*, int,
                            int, int, int, int, int);
    auto sub3skic = reinterpret_cast<Export>(dlsym(handle, "SUB3SKIC"));
    ASSERT_NE(sub3skic, nullptr);
    // The host's message library comes with the export; its lines are not shown here.
    using Handler = std::int32_t (*)(const std::int32_t*, void*);
    using SetHandlers = void (*)(Handler, Handler, void*);
    auto setHandlers = reinterpret_cast<SetHandlers>(dlsym(handle, "zovdll_set_handlers"));
    ASSERT_NE(setHandlers, nullptr);
    const Handler quiet = [](const std::int32_t*, void*) -> std::int32_t { return 0; };
    setHandlers(quiet, quiet, nullptr);
    char ellipsoid[12];
    char projection[5];
    std::fill(std::begin(ellipsoid), std::end(ellipsoid), 'x');
    std::fill(std::begin(projection), std::end(projection), 'x');
    // Both files "-": nothing is opened, nothing written.
    const std::string folder = dir.string();
    sub3skic(ellipsoid, projection, "1", "-", "-", folder.c_str(), 12, 5, 1, 1, 1,
             static_cast<int>(folder.size()));
    EXPECT_EQ(std::string(ellipsoid, 12), "WGS 1984    ");
    EXPECT_EQ(std::string(projection, 5), "undef");
    setHandlers(nullptr, nullptr, nullptr);
    dlclose(handle);
}

class SkiRoundTrip : public ProjectFixture,
                     public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {};

TEST_P(SkiRoundTrip, ExportThenImportGivesTheSamePoints) {
    const auto& [system, form] = GetParam();
    // Geographic values carry 6 decimals of seconds; the catalogue keeps 5.
    setParameters("2 " + system + "\r\n121 3D\r\n" + (form == "1" ? "49 5\r\n" : ""));
    const std::string points =
        form == "1" ? " 6 G1           GPS        553012.34568  123456.78901        45.125\r\n"
                      " 6 G2           GPS         12034.50000   95959.00000      1234.500\r\n"
                      " 6 G3           GPS        550000.00000  120000.00000  ------------\r\n"
                    : " 6 P1           GPS         6123456.789    512345.678      1234.567\r\n"
                      " 6 P2           GPS            -612.345    -62345.500        -1.000\r\n"
                      " 6 P3           GPS             100.000       200.000  ------------\r\n";
    write("in.pkt", points);
    HostResult r =
        host({"SUB3SKIC", "e", "p", form, path("out.ski"), path("in.pkt"), dir.string()});
    ASSERT_EQ(r.errors, std::vector<std::string>{});
    r = host({"SUB3SKIA", path("out.ski"), path("back.pkt"), dir.string()});
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(3, " punkter konverteret ...")});
    const auto back = records("back.pkt");
    ASSERT_EQ(back.size(), 6u);
    EXPECT_EQ(back[2],
              " 8  3==> Koordinatsystem: undefined Datum: WGS 1984" + std::string(29, ' '));
    EXPECT_EQ(back[3] + "\r\n" + back[4] + "\r\n" + back[5] + "\r\n", points);
}

INSTANTIATE_TEST_SUITE_P(AxisOrdersAndForms, SkiRoundTrip,
                         ::testing::Combine(::testing::Values("S34J", "UTM"),
                                            ::testing::Values("1", "2", "3")));

class Sub3SkiA : public ProjectFixture {
protected:
    HostResult convert(const std::string& ski, const std::string& exportName = "SUB3SKIA") {
        write("in.ski", ski);
        return host({exportName, path("in.ski"), path("out.pkt"), dir.string()});
    }
    std::vector<std::string> body() const {
        auto lines = records("out.pkt");
        if (lines.size() >= 2)
            lines.erase(lines.begin(), lines.begin() + 2);
        return lines;
    }
};

TEST_F(Sub3SkiA, ClassesCodesAndAccuracies) {
    setParameters("121 RVAL\r\n");
    const std::string ski = crlf({
        "@%Unit:                m",
        "@%Projection set:      UTM32N",
        "@%Reference ellipsoid: WGS 1984",
        columnsLine({{1, "@#P1"}, {19, "612.789 512.678 45.123"}, {77, "15"}}),
        columnsLine({{1, "@#P2"}, {77, "40"}}),
        columnsLine({{1, "@#P3"}, {19, "1 2 3"}, {78, "5"}}),
        "@1K7",
        columnsLine(
            {{1, "@#P4"}, {22, "6123456.7890"}, {37, "512345.6789"}, {56, "12.3456"}, {77, "35"}}),
        "@&    2.0 0.0001 0 0 0.0004 0 0.0009",
        "",
        "@+P1", // a vector line: not for this export
        "XX unknown",
        columnsLine({{1, "@#G1"},
                     {19, "55 30 12.345678 N"},
                     {38, "12 34 56.789012 E"},
                     {57, "45.1250"},
                     {77, "25"}}),
    });
    const HostResult r = convert(ski);
    EXPECT_EQ(r.errors, std::vector<std::string>{"Linie 12: ukendt linietype \"XX\""});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(5, " punkter konverteret ...")});
    const auto b = body();
    ASSERT_EQ(b.size(), 6u);
    // The projection line came before the ellipsoid line.
    EXPECT_EQ(b[0], " 8  3==> Koordinatsystem: UTM32N    Datum:" + std::string(38, ' '));
    EXPECT_EQ(b[1].substr(0, 68),
              " 6 P1           GPS             612.789       512.678        45.123 ");
    EXPECT_EQ(b[2].substr(0, 68),
              " 6 P2           GPS        ------------  ------------  ------------ ");
    // The code line rewrote the point before it and holds for the next ones.
    EXPECT_EQ(b[3].substr(0, 68),
              " 6 P3           K7         ------------  ------------  ------------ ");
    EXPECT_EQ(b[4], " 6 P4           K7          6123456.789    512345.679        12.346 TEST      "
                    "        0.020      0.040      0.060");
    // From a geodetic point on, the catalogue writes the geographic decimals.
    EXPECT_EQ(b[5].substr(0, 68),
              " 6 G1           K7         553012.34568  123456.78901        45.125 ");
}

TEST_F(Sub3SkiA, LinesThatBelongToNoPointAreNamed) {
    const std::string ski = crlf({
        "@&    2.0 0.0001 0 0 0.0004 0 0.0009", // before any point
        "@1K1",                                 // sets the code of what follows
        columnsLine({{1, "@#P1"}, {19, "1 2 3"}, {77, "15"}}),
        "@%Projection set:      UTM32N",
        "@4K2", // the comment is the last record now
        columnsLine({{1, "@#P2"}, {19, "1 2 3"}, {77, "15"}}),
        "@&    2.0 -0.0001 0 0 0.0004 0 0.0009",
        "@&    2.0 0.0001",
        columnsLine({{1, "@#P3"}, {19, "1 2 3"}, {77, "xx"}}),
    });
    const HostResult r = convert(ski);
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "Linie 1: ingen punktlinie lige før - linien er sprunget over",
                            "Linie 5: ingen punktlinie lige før - linien er sprunget over",
                            "Linie 7: negativt diagonalelement - nøjagtigheden er udefineret",
                            "Linie 8: nøjagtighedslinien skal have 7 tal - linien er sprunget over",
                            "Linie 9: punktklassen kan ikke læses",
                        }));
    const auto b = body();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].substr(0, 30), " 6 P1           K1            ");
    EXPECT_EQ(b[1].substr(0, 9), " 8  3==> ");
    EXPECT_EQ(b[2].substr(0, 30), " 6 P2           K2            ");
}

TEST_F(Sub3SkiA, VectorsFromTheirAccuracyLines) {
    const std::string ski = crlf({
        "@%Coordinate type: Cartesian",
        "@+P1",
        "@-P2              100.123 -200.456 3.789",
        "@=    2.0 0.0001 0 0 -0.0004 0 0.0009",
        "@-P3              1 2 3",
        "@=    1.0 0.01 0 0 0.04 0 0.09",
        "@=    1.0 0.01 0 0 0.04 0 0.09",
        "@-P4              4 5 6", // no accuracy line: nothing
        columnsLine({{1, "@#X1"}, {19, "1 2 3"}, {77, "15"}}),
    });
    const HostResult r = convert(ski, "SUB3SKIB");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(3, " vektorer konverteret ...")});
    const auto b = body();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(
        b[0],
        "60 P1           P2              100.123   -200.456      3.789    0.020    0.040    0.060");
    EXPECT_EQ(
        b[1],
        "60 P1           P3                1.000      2.000      3.000    0.100    0.200    0.300");
    EXPECT_EQ(b[2], b[1]);
}

TEST_F(Sub3SkiA, AnAccuracyLineBeforeAnyVectorIsNamed) {
    const std::string ski = crlf({
        "@%Coordinate type: Cartesian",
        "@=    2.0 0.0001 0 0 0.0004 0 0.0009",
        "@+P1",
        "@-P2              100.123 -200.456 3.789",
        "@=    2.0 0.0001 0 0 0.0004 0 0.0009",
    });
    const HostResult r = convert(ski, "SUB3SKIB");
    EXPECT_EQ(r.errors, std::vector<std::string>{
                            "Linie 2: ingen vektorlinie (@-) før - linien er sprunget over"});
    EXPECT_EQ(body().size(), 1u);
}

TEST_F(Sub3SkiA, MissingSkiFileLeavesTheCatalogueAsItWas) {
    write("out.pkt", "kept\r\n");
    const HostResult r = host({"SUB3SKIA", path("none.ski"), path("out.pkt"), dir.string()});
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :" + path("none.ski") + " findes ikke !"});
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(read("out.pkt"), "kept\r\n");
}

} // namespace ski_test
} // namespace zov::zovconv::testing

namespace zov::zovconv::testing {
namespace ski_test {

// A file cut off in its last point line: the file and line are named, the run fails and
// writes nothing (an earlier catalogue would stay as it was); the same line with its
// end, or whole, is read as before.
class CutLastLine : public ProjectFixture {};

TEST_F(CutLastLine, APointLineCutByTheEndOfTheFileIsNamedNotConverted) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments; // "@" the raw file, "#" the catalogue
        std::string raw;
        int cutLine;        // the line named as cut off; 0: the file is whole
        std::size_t points; // point records written
    };
    const std::string sdrPoint =
        columnsLine({{1, "08KI"}, {5, "4711"}, {21, "6123.456"}, {37, "512.345"}, {69, "FS"}});
    const std::string skiPoint =
        columnsLine({{1, "@#P1"}, {19, "612.789 512.678 45.123"}, {77, "15"}});
    const std::vector<std::string> sdr = {"SOKKIA2ZOV", "-1", "@", "#", "$", "1"};
    const std::vector<std::string> ski = {"SUB3SKIA", "@", "#", "$"};
    const std::vector<Case> cases = {
        {"SDR33 cut after the number", sdr,
         "00NMSDR33  V04-04.03\r\n" + sdrPoint + "\r\n08KI    4712", 3, 0},
        {"SDR33 whole, without its line end", sdr,
         "00NMSDR33  V04-04.03\r\n" + sdrPoint + "\r\n" + sdrPoint, 0, 2},
        {"SDR33 short line with its end", sdr, "00NMSDR33  V04-04.03\r\n08KI    4712\r\n", 0, 1},
        {"SKI cut before the class", ski, skiPoint + "\r\n@#P2      612.7", 2, 0},
        {"SKI cut after the number", ski, skiPoint + "\r\n@#P2", 2, 0},
        {"SKI whole, without its line end", ski, skiPoint + "\r\n" + skiPoint, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("in.raw", c.raw);
        std::filesystem::remove(path("out.cat")); // a failed run would leave an earlier one
        std::vector<std::string> arguments;
        for (const std::string& a : c.arguments)
            arguments.push_back(a == "@"   ? path("in.raw")
                                : a == "#" ? path("out.cat")
                                : a == "$" ? dir.string()
                                           : a);
        const HostResult r = host(arguments);
        if (c.cutLine == 0) {
            EXPECT_EQ(r.errors, std::vector<std::string>{});
            EXPECT_EQ(r.exitCode, 0);
        } else {
            // The lines of one message, the further lines' indents taken out.
            std::string told;
            for (const std::string& e : r.errors)
                told += (told.empty() ? "" : " ") +
                        e.substr(std::min(e.find_first_not_of(' '), e.size()));
            EXPECT_NE(told.find("in.raw er afkortet: linie " + std::to_string(c.cutLine) +
                                " slutter midt i en værdi"),
                      std::string::npos)
                << told;
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(r.messages.empty());
        }
        std::size_t points = 0;
        for (const std::string& line : records("out.cat"))
            points += line.rfind(" 6 ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(points, c.points);
    }
}

} // namespace ski_test
} // namespace zov::zovconv::testing
