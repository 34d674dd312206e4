// SOKKIA2ZOV and ZOV2SOKKIA end to end through zovhost. The export writes the fixed
// 08KI records byte for byte (a negative value as "-00012.500"); the import reads both
// column layouts, applies the instrument's notes only to the record they correct, and
// names every line it cannot use. Export then import gives the same points in both
// axis orders.
#include "host_run.h"
#include "raw_line.h"

namespace zov::zovconv::testing {
namespace {

const std::string kPoints = " 8  header\r\n"
                            " 6 12          K1               123.500      654.250       45.600\r\n"
                            " 6 12345       K2               -12.500        0.250\r\n"
                            " 6 A5          K3          ------------      654.250       45.600\r\n"
                            " 4 7           K1         100.0000  100.0000  1.50   10.000\r\n"
                            " 6 P7          K4              1000.000     2000.000      -1.500\r\n";

class Zov2Sokkia : public ProjectFixture {};

TEST_F(Zov2Sokkia, Sdr2RecordsByteForByte) {
    write("in.pkt", kPoints);
    const HostResult r = host({"ZOV2SOKKIA", "0", dir.string(), path("in.pkt"), path("out.sdr")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.messages, std::vector<std::string>{count(4)});
    // The point without a plane coordinate is left out, and said to be.
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{"NB: Punktnummer afkortet til 4 tegn i SDR2: 12345",
                                        "NB: 1 punkter uden plankoordinater er ikke overført"}));
    EXPECT_EQ(read("out.sdr"), "\x02\r\n"
                               "00NMSDR2     V02-08S1169 Koord. fra ZOV 213121\r\n"
                               "08KI0012000123.500000654.250000045.600K1              \r\n"
                               "08KI2345-00012.500000000.250          K2              \r\n"
                               "08KI00P7001000.000002000.000-00001.500K4              \r\n"
                               "\x03"
                               "00000\r\n");
}

TEST_F(Zov2Sokkia, Sdr33RecordsByteForByte) {
    write("in.pkt", kPoints);
    const HostResult r = host({"ZOV2SOKKIA", "1", dir.string(), path("in.pkt"), path("out.sdr")});
    EXPECT_EQ(r.errors,
              std::vector<std::string>{"NB: 1 punkter uden plankoordinater er ikke overført"});
    const auto lines = records("out.sdr");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "00NMSDR33  V04-04.030000                211121");
    EXPECT_EQ(
        lines[2],
        "08KI              12000000000123.500000000000654.250000000000045.600K1              ");
    EXPECT_EQ(
        lines[3],
        "08KI           12345-00000000012.500000000000000.250                K2              ");
    EXPECT_EQ(lines[5], "\x03"
                        "00000");
}

TEST_F(Zov2Sokkia, AnEmptyCatalogueIsRefused) {
    // An empty catalogue gives nothing to send: the run fails, named, and writes nothing.
    write("in.pkt", "");
    HostResult r = host({"ZOV2SOKKIA", "0", dir.string(), path("in.pkt"), path("out.sdr")});
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("in.pkt er tom"), std::string::npos) << r.errors[0];
    EXPECT_FALSE(std::filesystem::exists(path("out.sdr")));
}

TEST_F(Zov2Sokkia, MissingCatalogueLeavesTheFileAsItWas) {
    write("out.sdr", "kept\r\n");
    const HostResult r = host({"ZOV2SOKKIA", "0", dir.string(), path("none.pkt"), path("out.sdr")});
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :" + path("none.pkt") + " findes ikke !"});
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(read("out.sdr"), "kept\r\n");
}

class SdrRoundTrip : public ProjectFixture,
                     public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {};

TEST_P(SdrRoundTrip, ExportThenImportGivesTheSamePoints) {
    const auto& [system, layout] = GetParam();
    setParameters("2 " + system + "\r\n121 3D\r\n");
    const std::string points =
        " 6 12           K1             6123.500       654.250        45.600\r\n"
        " 6 4711         FS             -612.345    -62345.500        -1.000\r\n"
        " 6 9            K2              100.000       200.000  ------------\r\n";
    write("in.pkt", points);
    HostResult r = host({"ZOV2SOKKIA", layout, dir.string(), path("in.pkt"), path("out.sdr")});
    ASSERT_EQ(r.errors, std::vector<std::string>{});
    r = host({"SOKKIA2ZOV", "-1", path("out.sdr"), path("back.obs"), dir.string(), "0"});
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(4)}); // the 00 record and three points
    const auto back = records("back.obs");
    ASSERT_EQ(back.size(), 7u);
    EXPECT_EQ(back[4] + "\r\n" + back[5] + "\r\n" + back[6] + "\r\n", points);
}

INSTANTIATE_TEST_SUITE_P(AxisOrdersAndLayouts, SdrRoundTrip,
                         ::testing::Combine(::testing::Values("S34J", "UTM"),
                                            ::testing::Values("0", "1")));

class Sokkia2Zov : public ProjectFixture {
protected:
    HostResult convert(const std::string& raw, const std::string& keep = "1",
                       const std::string& mode = "-1") {
        write("raw.sdr", raw);
        return host({"SOKKIA2ZOV", mode, path("raw.sdr"), path("out.obs"), dir.string(), keep});
    }
    // The records after the two header comments and the raw-file comment.
    std::vector<std::string> body() const {
        auto lines = records("out.obs");
        if (lines.size() >= 3)
            lines.erase(lines.begin(), lines.begin() + 3);
        return lines;
    }
};

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string crlf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

TEST_F(Sokkia2Zov, Sdr2StationObservationsAndNotes) {
    const std::string raw = crlf({
        "\x02",
        columnsLine({{1, "03NM"}, {5, "1.500"}}),
        columnsLine({{1, "02TP0012"}, {9, "   100.000   200.000    10.000"}, {49, "STN"}}),
        columnsLine({{1, "09F10012"},
                     {9, "0101"},
                     {13, "12.345"},
                     {23, "100.0000"},
                     {33, "50.0000"},
                     {43, "K1"}}),
        columnsLine({{1, "13NMS1.6"}}),
        columnsLine({{1, "09MC0012"}, {9, "0999"}, {13, "1.000"}}),
        columnsLine({{1, "13NMD K2"}}),
        columnsLine({{1, "13NMD K3"}}),
        columnsLine({{1, "13NMX kontrol"}}),
        "\x03",
        "after the end",
    });
    const HostResult r = convert(raw);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(5)});
    const auto lines = records("out.obs");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].substr(0, 37), " 8  1==> Sokkia SDR --> ZOV          ");
    EXPECT_EQ(lines[2], " 8  3==> Sokkia r\xe5"
                        "data-fil: " +
                            padded(path("raw.sdr"), 52));
    const auto b = body();
    // Empty instrument height: the target height of the 03 record.
    EXPECT_EQ(b[0],
              " 2 12           STN          1.50 --  --  --  --                                ");
    // The S note replaced the observation with target height 1.6.
    EXPECT_EQ(b[1],
              " 4 101          K1          50.0000  100.0000   1.60    12.345  ------- -------");
    EXPECT_EQ(b[2],
              " 4 101.1        K2          50.0000  100.0000   1.60    12.345  ------- -------");
    EXPECT_EQ(b[3],
              " 4 101.2        K3          50.0000  100.0000   1.60    12.345  ------- -------");
    EXPECT_EQ(b[4].substr(0, 13), " 8   kontrol ");
}

TEST_F(Sokkia2Zov, Sdr33LayoutPointsAdministrationAndAntenna) {
    const std::string raw = crlf({
        "00NMSDR33  V04-04.030000                211121",
        columnsLine({{1, "01NM"}, {5, "SET530R"}}),
        columnsLine({{1, "10NM"}, {5, "JOB7"}}),
        columnsLine({{1, "05TP"}, {5, "1013.0"}, {21, "20"}}),
        columnsLine({{1, "08KI"},
                     {5, "    4711"},
                     {21, "6123.456"},
                     {37, "512.345"},
                     {53, "45.600"},
                     {69, "  FS"}}),
        columnsLine({{1, "52KI"},
                     {5, "G1"},
                     {21, "55.4012345"},
                     {37, "12.3456789"},
                     {53, "30.000"},
                     {69, "GPS"}}),
        columnsLine({{1, "57NM"}, {5, "1.5"}}),
        columnsLine({{1, "61NM"}, {78, "0.1"}, {94, "0.25"}}),
        columnsLine({{1, "54KI"}, {5, "G2"}, {21, "55.4"}, {37, "12.3"}, {53, "31.750"}}),
        columnsLine({{1, "02TP"}, {5, "100"}, {69, "1.650"}, {85, "ST"}}),
        columnsLine({{1, "13NMI1.700"}}),
        columnsLine({{1, "13NMP 101"}}),
        columnsLine({{1, "09F1"},
                     {5, "100"},
                     {21, "200"},
                     {37, "25.000"},
                     {53, "99.0000"},
                     {69, "10.0000"},
                     {85, "K1"}}),
        columnsLine({{1, "13NMA0.5"}}),
        columnsLine({{1, "13NMH-1.5"}}),
        columnsLine({{1, "13NMT kant"}}),
        "00NMSDR2",
        columnsLine({{1, "08KI0007"}, {9, "1.000"}, {19, "2.000"}, {39, "X"}}),
    });
    setParameters("121 3D\r\n");
    const HostResult r = convert(raw);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    const auto b = body();
    ASSERT_EQ(b.size(), 12u);
    EXPECT_EQ(b[0].substr(0, 50), " 8  00NMSDR33  V04-04.030000                211121");
    EXPECT_EQ(b[2],
              " 1  JOB7        ----------  --------  --------   20  1013  SET530R              ");
    EXPECT_EQ(b[3], " 6 4711         FS             6123.456       512.345        45.600");
    // Geographic values packed as degrees*10000 with the geographic decimals (5).
    EXPECT_EQ(b[4], " 6 G1           GPS        554012.34500  123456.78900        30.000");
    EXPECT_EQ(b[5],
              " 8  Antennehd.:       1.5000                                                    ");
    EXPECT_EQ(b[6],
              " 8  Antennerad.:       0.0000; Antenne offset:      0.0000                      ");
    // The antenna height and offset come off the height.
    EXPECT_EQ(b[7], " 6 G2           ---------- 554000.00000  123000.00000        30.000");
    // The I and P notes rewrote the station.
    EXPECT_EQ(b[8],
              " 2 101          ST           1.70 --  --  --  --                                ");
    // The observation as the A, H and T notes corrected it.
    EXPECT_EQ(b[9],
              " 4 200          KANT         8.5000   99.0000 ------    25.500  ------- -------");
    EXPECT_EQ(b[10],
              " 8  00NMSDR2                                                                    ");
    EXPECT_EQ(b[11], " 6 7            X                 1.000         2.000  ------------");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(12)});
}

// The SDR33 header's column 45 gives the order of the coordinates in the point
// records: 1 north-east, 2 east-north (the catalogue's order); another value or an
// SDR2 file keeps the order as it stands.
TEST_F(Sokkia2Zov, TheHeaderGivesTheCoordinateOrder) {
    struct Case {
        const char* what;
        std::string header;
        std::string point;
    };
    const std::string sdr33Point = columnsLine(
        {{1, "08KI"}, {5, "4711"}, {21, "6123456.789"}, {37, "512345.678"}, {53, "45.600"}});
    const std::string eastNorth =
        " 6 4711         ----------  6123456.789    512345.678        45.600";
    const std::string northEast =
        " 6 4711         ----------   512345.678   6123456.789        45.600";
    const std::vector<Case> cases = {
        {"north-east", "00NMSDR33  V04-04.030000                211111", northEast},
        {"east-north (our export)", "00NMSDR33  V04-04.030000                211121", eastNorth},
        {"no order given", "00NMSDR33  V04-04.03", eastNorth},
        {"an SDR2 header", "00NMSDR2     V02-08S1169 Koord. fra ZOV 213111", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool sdr2 = c.point.empty();
        const std::string point =
            sdr2 ? columnsLine({{1, "08KI4711"}, {9, "6123.456"}, {19, "512.345"}, {29, "1"}})
                 : sdr33Point;
        setParameters("121 3D\r\n");
        const HostResult r = convert(crlf({c.header, point}));
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        const auto b = body();
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[1], sdr2 ? " 6 4711         ----------     6123.456       512.345         1.000"
                             : c.point);
    }
}

TEST_F(Sokkia2Zov, UnconvertedLinesAndTheCommentSwitch) {
    // Records 11, 12 and 14 leave no trace; 07, an unlisted code and a line without a
    // code leave two comments with the switch 1 and are counted either way.
    const std::string raw =
        "11NM\r\n12NM\r\n14NM\r\n07TP0012\r\n27KI 1 2 3\r\n\x01\xff\x02garbage\r\n   \r\n13XXabc\r";
    HostResult r = convert(raw, "1");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(5)});
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_EQ(r.errors[0], "Linie 5: ukendt posttype 27");
    EXPECT_EQ(r.errors[1], "Linie 6: ingen posttype i kolonne 1-2");
    EXPECT_EQ(r.errors[2], "En eller flere poster er ikke identificeret !");
    auto b = body();
    ASSERT_EQ(b.size(), 8u);
    EXPECT_EQ(b[0].substr(0, 51), " 8  Denne linie i input er ikke identificeret (QJX)");
    EXPECT_EQ(b[1].substr(0, 13), " 8  07TP0012 ");
    EXPECT_EQ(b[2].substr(0, 45), " 8  Denne linie i input er ikke identificeret");
    EXPECT_EQ(b[3].substr(0, 15), " 8  27KI 1 2 3 ");
    EXPECT_EQ(b[5].substr(0, 15), " 8  ?\xff?garbage ");
    EXPECT_EQ(b[6], std::string(" 8") + std::string(78, ' ')); // the blank line: record 00
    EXPECT_EQ(b[7].substr(0, 10), " 8  13XXab");

    r = convert(raw, "0");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(5)});
    EXPECT_EQ(body().size(), 1u); // only the blank line's comment
}

TEST_F(Sokkia2Zov, NotesCorrectOnlyTheRecordTheyMean) {
    const std::string raw = crlf({
        columnsLine({{1, "13NMS1.4"}}), // before any observation: sets the target height
        columnsLine({{1, "13NMQ"}}),    // count 0: removes nothing
        columnsLine({{1, "02TP0001"}, {39, "1.600"}, {49, "ST"}}),
        columnsLine({{1, "13NMS1.5"}}), // after a station: only the target height
        columnsLine(
            {{1, "09F10001"}, {9, "0002"}, {13, "10.000"}, {23, "100.0000"}, {33, "0.0000"}}),
        columnsLine({{1, "13NMX note"}}), // a comment now follows the observation
        columnsLine({{1, "13NMS1.7"}}),   // cannot correct it any more
        columnsLine({{1, "13NMA"}}),      // no value
        columnsLine({{1, "13NMQ"}}),      // drops the comment
    });
    const HostResult r = convert(raw);
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0],
              "Linie 7: noten kan ikke rette posten - en anden linie er skrevet efter den");
    EXPECT_EQ(r.errors[1], "Linie 8: noten har intet tal - den er sprunget over");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(2)});
    const auto b = body();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0],
              " 2 1            ST           1.60 --  --  --  --                                ");
    EXPECT_EQ(b[1],
              " 4 2            ---------    0.0000  100.0000   1.50    10.000  ------- -------");
}

TEST_F(Sokkia2Zov, NumbersAndCodesCutToTheirFieldsAreNamed) {
    // SDR33 holds 16 characters where the catalogue keeps 12 and 10.
    const std::string raw = crlf({
        "00NMSDR33",
        columnsLine(
            {{1, "08KI"}, {5, "ABCDEFGHIJKLMN"}, {21, "1"}, {37, "2"}, {69, "LONGCODE12345"}}),
        columnsLine(
            {{1, "09F1"}, {5, "1"}, {21, "7"}, {37, "25.000"}, {53, "99.0000"}, {69, "10.0000"}}),
        "13NMTCODE45678901",
    });
    const HostResult r = convert(raw);
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{"Linie 2: punktnummer afkortet til 12 tegn: ABCDEFGHIJKLMN",
                                        "Linie 2: kode afkortet til 10 tegn: LONGCODE12345",
                                        "Linie 4: kode afkortet til 10 tegn: CODE45678901"}));
    const auto b = body();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[1].substr(0, 27), " 6 ABCDEFGHIJKL LONGCODE12 ");
    // Record 4 keeps 9 characters of a code.
    EXPECT_EQ(b[2].substr(0, 27), " 4 7            CODE45678  ");
}

TEST_F(Sokkia2Zov, MissingRawFileLeavesTheCatalogueAsItWas) {
    write("out.obs", "kept\r\n");
    const HostResult r =
        host({"SOKKIA2ZOV", "-1", path("none.sdr"), path("out.obs"), dir.string(), "1"});
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :" + path("none.sdr") + " findes ikke !"});
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(read("out.obs"), "kept\r\n");
}

} // namespace
} // namespace zov::zovconv::testing
