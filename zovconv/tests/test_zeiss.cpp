// ZEISS2ZOV and ZOV2ZEISS end to end through zovhost. The export writes the fixed
// 80-column REC 500 lines byte for byte; the import applies the first rule that
// matches a REC 500 or M5 line, takes "ih" as the instrument height and "th" as the
// target height, and writes M5 sights recorded before the first station after it, or
// at the end of the file when no station comes. Export then import gives the same
// points in both axis orders.
#include "host_run.h"
#include "raw_line.h"

#include <array>

namespace zov::zovconv::testing {
namespace zeiss_test {

std::string count(int n) {
    std::string s = std::to_string(n);
    return std::string(6 - s.size(), ' ') + s + " poster konverteret ...";
}

std::string crlf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

// A REC 500 line: columns 9-35 free, then up to three labelled values.
std::string rec(const std::string& zone, const std::string& l1 = "", const std::string& v1 = "",
                const std::string& l2 = "", const std::string& v2 = "", const std::string& l3 = "",
                const std::string& v3 = "") {
    return columnsLine(
        {{1, "    1"}, {9, zone}, {37, l1}, {39, v1}, {52, l2}, {55, v2}, {68, l3}, {70, v3}});
}

// An M5 line: point number and code in columns 22-48, then labels and values.
std::string m5(const std::string& zone, const std::string& l1 = "", const std::string& v1 = "",
               const std::string& l2 = "", const std::string& v2 = "", const std::string& v3 = "",
               const std::string& l3 = "") {
    return columnsLine({{1, "For M5|Adr 00001|"},
                        {22, zone},
                        {49, "|"},
                        {50, l1},
                        {52, v1},
                        {72, "|"},
                        {73, l2},
                        {75, v2},
                        {96, l3},
                        {98, v3},
                        {113, "|"}});
}

class Zov2Zeiss : public ProjectFixture {};

TEST_F(Zov2Zeiss, FixedLinesByteForByte) {
    write("in.pkt", " 8  header\r\n"
                    " 6 1001        K1            612345.789    512345.678      12.346\r\n"
                    " 6 1002        K2          ------------    512345.678\r\n"
                    " 4 7           K1         100.0000  100.0000  1.50   10.000\r\n"
                    " 6 ABCDEFGHIJKL KODE123456      100.000     200.000\r\n");
    const HostResult r = host({"ZOV2ZEISS", dir.string(), path("in.pkt"), path("out.rec")});
    EXPECT_EQ(r.exitCode, 0);
    // Point 1002 has no first coordinate: left out, and said to be.
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{"NB: Kode afkortet til 9 tegn i REC 500: KODE123456",
                                        "NB: 1 punkter uden plankoordinater er ikke overført"}));
    EXPECT_EQ(r.messages, std::vector<std::string>{count(3)});
    EXPECT_EQ(
        read("out.rec"),
        "      1 1001         K1             Y   612345.789 X    512345.678 Z    12.346  \r\n"
        "      3 ABCDEFGHIJKL KODE12345      Y      100.000 X       200.000 Z            \r\n");
}

TEST_F(Zov2Zeiss, ACatalogueWithoutPointsIsRefused) {
    write("in.pkt",
          " 8  only a comment\r\n 4 7           K1         100.0000  100.0000  1.50   10.000\r\n");
    write("out.rec", "an older, longer file\r\n");
    // No point to write: the run fails with the catalogue named and the older file stays.
    HostResult r = host({"ZOV2ZEISS", dir.string(), path("in.pkt"), path("out.rec")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.messages.empty());
    std::string said;
    for (const std::string& line : r.errors)
        said += said.empty() ? line : " " + line.substr(3); // a long path's further lines
    EXPECT_EQ(said, " Filen " + path("in.pkt") + " har ingen punkter - intet er ændret");
    EXPECT_EQ(read("out.rec"), "an older, longer file\r\n");
}

class ZeissRoundTrip : public ProjectFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(ZeissRoundTrip, ExportThenImportGivesTheSamePoints) {
    setParameters("2 " + GetParam() + "\r\n121 3D\r\n");
    const std::string points =
        " 6 1001         K1          6123456.789    512345.678        12.346\r\n"
        " 6 4711         FS             -612.345    -62345.500        -1.000\r\n"
        " 6 9            K2              100.000       200.000  ------------\r\n";
    write("in.pkt", points);
    HostResult r = host({"ZOV2ZEISS", dir.string(), path("in.pkt"), path("out.rec")});
    ASSERT_EQ(r.errors, std::vector<std::string>{});
    r = host({"ZEISS2ZOV", "-1", "0", "1", path("out.rec"), path("back.obs"), dir.string()});
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(3)});
    const auto back = records("back.obs");
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[2] + "\r\n" + back[3] + "\r\n" + back[4] + "\r\n", points);
}

INSTANTIATE_TEST_SUITE_P(AxisOrders, ZeissRoundTrip, ::testing::Values("S34J", "UTM"));

class Zeiss2Zov : public ProjectFixture {
protected:
    HostResult convert(const std::string& raw, const std::string& header,
                       const std::string& content) {
        write("raw.rec", raw);
        return host(
            {"ZEISS2ZOV", "-1", header, content, path("raw.rec"), path("out.obs"), dir.string()});
    }
    // The records after the two header comments.
    std::vector<std::string> body() const {
        auto lines = records("out.obs");
        if (lines.size() >= 2)
            lines.erase(lines.begin(), lines.begin() + 2);
        return lines;
    }
};

const std::string kHeader = crlf({"Job     JOB12", "Oper    PER", "Dato    15.12.26",
                                  "Tid     10:30", "Temp    20", "Tryk    1013", "Instr   ELTA2"});

TEST_F(Zeiss2Zov, Rec500StationsObservationsAndComments) {
    const std::string raw =
        kHeader +
        crlf({
            rec("100 ST IH=1.550"),
            rec("101 K1", "D ", "25.000", "Hz ", "50.0000", "V", "99.5000"),
            rec("101 K1", "D ", "25.001", "Hz ", "50.0001", "V", "99.5001"), // the same sight again
            rec("SH=1.300"),
            rec("FL=0.100"),
            rec("FT=0.200"),
            rec("102 K2", "  ", "", "Hz ", "60.0000", "V", "100.0000"),
            rec("103 K3", "E ", "30.000", "Hz ", "70.0000", "V", "0.000"),
            rec("104 K4", "E ", "40.000", "Hz ", "80.0000", "h", "0.000"),
            rec("105 K5", "E ", "40.000", "Hz ", "90.0000", "h", "40.000"),
            rec("Note one"),
            "",
            rec("TI", "th", "1.700", "ih ", "1.480"),
            rec("106 K6", "D ", "10.000", "Hz ", "1.0000", "V", "100.0000"),
            rec("ST2", "ih", "1.600"),
        });
    const HostResult r = convert(raw, "1", "0");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(15)});
    const auto b = body();
    ASSERT_EQ(b.size(), 12u);
    EXPECT_EQ(b[1],
              " 1  JOB12       PER         15.12.26  10:30      20  1013  ELTA2                ");
    EXPECT_EQ(b[2],
              " 2 100          ST           1.55 --  --  --  --                                ");
    EXPECT_EQ(b[3],
              " 4 101          K1          50.0000   99.5000 ------    25.000  ------- -------");
    // FL= and FT= belong to the next sight only.
    EXPECT_EQ(b[4],
              " 4 102          K2          60.0000  100.0000   1.30 --------     0.100   0.200");
    EXPECT_EQ(b[5],
              " 4 103          K3          70.0000  100.0000   1.30    30.000  ------- -------");
    // A horizontal distance and a height difference give the sight's zenith angle.
    EXPECT_EQ(b[6],
              " 4 104          K4          80.0000  100.0000   1.30    40.000  ------- -------");
    EXPECT_EQ(b[7],
              " 4 105          K5          90.0000   50.0000   1.30    56.569  ------- -------");
    EXPECT_EQ(b[8],
              " 8  NOTE ONE                                                                    ");
    EXPECT_EQ(b[9], " 8" + std::string(78, ' '));
    // "th" is the target height, "ih" the instrument height.
    EXPECT_EQ(b[10],
              " 4 106          K6           1.0000  100.0000   1.70    10.000  ------- -------");
    EXPECT_EQ(b[11],
              " 2 ST2          ----------   1.60 --  --  --  --                                ");
}

TEST_F(Zeiss2Zov, Rec500PointsWithContentOne) {
    const std::string raw = crlf({
        rec("100 ST IH=1.550"),
        rec("1 K1", "E ", "1000.000", "N  ", "2000.000", "Z", "10.000"),
        rec("2 K1", "Y ", "1100.000", "X  ", "2100.000", "Z", "11.000"),
        rec("3 K1", "X ", "2200.000", "Y  ", "1200.000", "Z", "12.000"),
        rec("4 K1", "D ", "25.000", "Hz ", "50.0000", "V", "99.5000"),
        rec("remark"),
    });
    setParameters("121 3D\r\n");
    const HostResult r = convert(raw, "0", "1");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(6)});
    const auto b = body();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0], " 6 1            K1             1000.000      2000.000        10.000");
    EXPECT_EQ(b[1], " 6 2            K1             1100.000      2100.000        11.000");
    EXPECT_EQ(b[2], " 6 3            K1             1200.000      2200.000        12.000");
    EXPECT_EQ(b[3].substr(0, 10), " 8  REMARK");
    // Content 2 writes comments only.
    convert(raw, "0", "2");
    ASSERT_EQ(body().size(), 1u);
}

TEST_F(Zeiss2Zov, M5SightsBeforeTheFirstStationFollowIt) {
    const std::string raw = crlf({
        m5("TI  INPUT", "th", " 1.500 m", "ih", " 1.486 m"),
        m5("201 K1", "SD", "   12.345 m", "Hz", "  10.0000 gon", "  99.0000 gon"),
        m5("202 K1", "SD", "   22.345 m", "Hz", "  20.0000 gon", "  98.0000 gon"),
        m5("200 ST", "ih", " 1.600 m"),
        m5("203 K2", "SD", "   32.345 m", "Hz", "  30.0000 gon", "  97.0000 gon"),
        m5("300 ST", "ih", " 1.650 m"),
        m5("5 K1", "Y ", " 1000.000 m", "X ", " 2000.000 m", "  10.000 m"),
    });
    const HostResult r = convert(raw, "0", "0");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(7)});
    const auto b = body();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0],
              " 2 200          ST           1.60 --  --  --  --                                ");
    EXPECT_EQ(b[1],
              " 4 201          K1          10.0000   99.0000   1.50    12.345  ------- -------");
    EXPECT_EQ(b[2],
              " 4 202          K1          20.0000   98.0000   1.50    22.345  ------- -------");
    EXPECT_EQ(b[3],
              " 4 203          K2          30.0000   97.0000   1.50    32.345  ------- -------");
    EXPECT_EQ(b[4],
              " 2 300          ST           1.65 --  --  --  --                                ");
}

TEST_F(Zeiss2Zov, M5SightsWithoutAStationAreWrittenAtTheEnd) {
    const std::string raw = crlf({
        m5("201 K1", "SD", "   12.345 m", "Hz", "  10.0000 gon", "  99.0000 gon"),
        m5("202 K1", "SD", "   22.345 m", "Hz", "  20.0000 gon", "  98.0000 gon"),
    });
    const HostResult r = convert(raw, "0", "0");
    EXPECT_EQ(r.errors, std::vector<std::string>{
                            "2 observationer før første opstilling er skrevet uden opstilling"});
    const auto b = body();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].substr(0, 7), " 4 202 ");
}

TEST_F(Zeiss2Zov, ProjectHeaderAndAFileEndingInTheHeader) {
    const std::string projectHeader = crlf({"Projekt           P17", "Operator          KB", "x",
                                            "Dato              151226", "x", "x", "x"});
    HostResult r = convert(projectHeader, "1", "0");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(0)});
    auto b = body();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1],
              " 1  P17         KB          151226    --------  ---  ----  ------------         ");

    // A file that ends inside its header has no administration record and no other line:
    // nothing of the format, refused, and the catalogue of the last run stays.
    const std::string before = read("out.obs");
    r = convert(crlf({"Job     JOB12", "Oper    PER"}), "1", "0");
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_EQ(r.errors, std::vector<std::string>{" Filen " + path("raw.rec") +
                                                 " er ikke en REC-fil - intet er ændret"});
    EXPECT_EQ(read("out.obs"), before);
}

// Header lines taken from a raw file that holds control bytes (a binary file read as
// one): the administration record gets "?" in their place and stays one line.
TEST_F(Zeiss2Zov, ControlBytesOfTheHeaderStayOutOfTheAdministrationRecord) {
    struct Case {
        const char* what;
        std::string job;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a form feed and a bell", std::string("J\f1\a", 4),
         " 1  J?1?        PER         15.12.26  10:30      20  1013  ELTA2"},
        {"an escape",
         std::string("AB\x1b"
                     "CD",
                     5),
         " 1  AB?CD       PER         15.12.26  10:30      20  1013  ELTA2"},
        {"NUL and DEL", std::string("X\0Y\x7f", 4),
         " 1  X?Y?        PER         15.12.26  10:30      20  1013  ELTA2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string header =
            crlf({"Job     " + c.job, "Oper    PER", "Dato    15.12.26", "Tid     10:30",
                  "Temp    20", "Tryk    1013", "Instr   ELTA2"});
        convert(header, "1", "0");
        const auto b = body();
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[1].substr(0, b[1].find_last_not_of(' ') + 1), c.expected);
    }
}

// Point number and code in their blocks: the number right-aligned in columns 9-20, the
// code from column 21, with or without a blank between them.
TEST_F(Zeiss2Zov, NumberAndCodeAreReadByTheirBlocks) {
    struct Case {
        const char* what;
        std::string zone; // from column 9
        std::string record;
    };
    const std::vector<Case> cases = {
        {"run together", "         506S", " 6 506          S"},
        {"run together, long code", "       12345K12.3", " 6 12345        K12.3"},
        {"a blank between", "     506 S", " 6 506          S"},
        {"our own export", "506         K1", " 6 506          K1"},
        {"a number of twelve", "ABCDEFGHIJKL K1", " 6 ABCDEFGHIJKL K1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostResult r = convert(
            crlf({rec(c.zone, "Y ", "1000.000", "X  ", "2000.000", "Z", "10.000")}), "0", "1");
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        const auto b = body();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].substr(0, c.record.size() + 1), c.record + " ");
    }
}

// The same in M5 lines: the number right-aligned in columns 22-33, the code behind it.
TEST_F(Zeiss2Zov, M5NumberAndCodeAreReadByTheirBlocks) {
    struct Case {
        const char* what;
        std::string zone; // from column 22
        std::string record;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"run together", "         506S", " 6 506          S", {}},
        {"run together, a code of five", "       12345KODE1", " 6 12345        KODE1", {}},
        {"a blank between", "         506 S", " 6 506          S", {}},
        {"number from the first column", "506 K1", " 6 506          K1", {}},
        {"a number of twelve", "ABCDEFGHIJKL K1", " 6 ABCDEFGHIJKL K1", {}},
        {"run together, the code too long",
         "  1234567890ABCDEFGHIJK",
         " 6 1234567890   ABCDEFGHIJ",
         {"Linie 1: kode afkortet til 10 tegn: ABCDEFGHIJK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostResult r = convert(
            crlf({m5(c.zone, "Y ", " 1000.000 m", "X ", " 2000.000 m", "  10.000 m", "Z ")}), "0",
            "1");
        EXPECT_EQ(r.errors, c.errors);
        const auto b = body();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].substr(0, c.record.size() + 1), c.record + " ");
    }
}

// A REC 500 recorder writes the point number right-aligned up to column 27 and the
// code from column 28; run together, the two are taken apart there.
TEST_F(Zeiss2Zov, RecorderNumberAndCodeMeetAtColumn28) {
    struct Case {
        const char* what;
        std::string zone; // from column 9
        std::string record;
    };
    const std::vector<Case> cases = {
        {"REC 500", std::string(16, ' ') + "506A", " 6 506          A"},
        {"REC 500, code S", std::string(16, ' ') + "506S", " 6 506          S"},
        {"REC E", std::string(18, ' ') + "0S", " 6 0            S"},
        {"a code of five", std::string(15, ' ') + "11020067R", " 6 1102         0067R"},
        {"a blank between", std::string(16, ' ') + "506 A", " 6 506          A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostResult r = convert(
            crlf({rec(c.zone, "Y ", "1000.000", "X  ", "2000.000", "Z", "10.000")}), "0", "1");
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        const auto b = body();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].substr(0, c.record.size() + 1), c.record + " ");
    }
}

// An M5 line read by its "|" separators, with the blocks of the point identification
// where the instrument's header put them ("20", "21" and "22": information, code and
// point number), and R5 lines with their blocks at other columns and widths.
TEST_F(Zeiss2Zov, M5AndR5BlocksAreFoundByTheirMarkers) {
    const std::string layout = "For M5|Adr 00004|TI                            |20      1.000    "
                               "|21     20    |22      8    |";
    struct Case {
        const char* what;
        std::string raw;
        std::string record;
    };
    const std::vector<Case> cases = {
        {"number and code run together, information first",
         crlf({layout, "For M5|Adr 00005|PI1 INFO           11020067R   |Y       1000.000 m   |X   "
                       "    2000.000 m   |Z         12.232 m   |"}),
         " 6 1102         0067R"},
        {"R5, blocks of their own widths",
         crlf({"For R5|Adr 0007|KR 67R1102|Y     1000.000 m   |X     2000.000 m   |Z       12.232 "
               "m   |"}),
         " 6 1102         67R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostResult r = convert(c.raw, "0", "1");
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        const auto b = body();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].substr(0, c.record.size() + 1), c.record + " ");
        // The whole height, not the height cut at a column.
        EXPECT_NE(b[0].find("1000.000"), std::string::npos) << b[0];
        EXPECT_NE(b[0].find("12.232"), std::string::npos) << b[0];
    }
}

// Lines as the recorders write them, column for column. REC 500 (and REC E): the
// running number in columns 1-7, the point number right-aligned up to column 27, the
// code from column 28, labels in columns 37, 52 and 68 with their values up to columns
// 50, 66 and 78. M5: "For M5|Adr nnnnn|PI1 " and the 27 characters of the point
// identification from column 22, then three blocks of a label, a 14-character value
// and a 4-character unit, each closed by "|". R5: "For R5|Adr nnnn|KR " and the code
// (3 characters) and point number (4) of the identification, then three blocks of a
// label, a 12-character value and a unit.
std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string recorderRec(int address, const std::string& number, const std::string& code,
                        const std::string& l1, const std::string& v1, const std::string& l2,
                        const std::string& v2, const std::string& l3, const std::string& v3) {
    return columnsLine({{1, rightAligned(std::to_string(address), 7)},
                        {28 - static_cast<int>(number.size()), number},
                        {28, code},
                        {37, l1},
                        {38, rightAligned(v1, 13)},
                        {52, l2},
                        {53, rightAligned(v2, 14)},
                        {68, l3},
                        {69, rightAligned(v3, 10)}});
}

struct ValueBlock {
    std::string label, value, unit;
};

std::string recorderM5(int address, const std::string& type, const std::string& identification,
                       const std::array<ValueBlock, 3>& blocks) {
    std::string line = "For M5|Adr " + rightAligned(std::to_string(address), 5) + "|" + type;
    line.resize(21, ' ');
    line += identification;
    line.resize(48, ' ');
    line += '|';
    for (const ValueBlock& b : blocks) {
        std::string label = b.label, unit = b.unit;
        label.resize(2, ' ');
        unit.resize(4, ' ');
        line += label + " " + rightAligned(b.value, 14) + " " + unit + "|";
    }
    return line + " ";
}

std::string recorderR5(int address, const std::string& type, const std::string& identification,
                       const std::array<ValueBlock, 3>& blocks) {
    std::string address4 = std::to_string(address);
    address4 = std::string(4 - address4.size(), '0') + address4;
    std::string line = "For R5|Adr " + address4 + "|" + type + " " + identification + "|";
    for (const ValueBlock& b : blocks) {
        std::string label = b.label, unit = b.unit;
        label.resize(2, ' ');
        unit.resize(4, ' ');
        line += label + rightAligned(b.value, 12) + " " + unit + "|";
    }
    return line;
}

// Point number and code of every recorder layout, read from a point line of each
// (content 1), with the whole height of the line.
TEST_F(Zeiss2Zov, RecorderLayoutsGiveNumberAndCode) {
    const std::array<ValueBlock, 3> yxz{
        {{"Y", "574899.889", "m"}, {"X", "6223859.980", "m"}, {"Z", "12.232", "m"}}};
    const std::string m3Layout =
        recorderM5(4, "TI", "", {{{"20", "1", ""}, {"21", "11", ""}, {"22", "16", ""}}});
    struct Case {
        const char* what;
        std::string raw;
        std::string record;
    };
    const std::vector<Case> cases = {
        {"REC 500, code A",
         recorderRec(12, "506", "A", "Y", "574899.889", "X", "6223859.980", "Z", "12.232"),
         " 6 506          A"},
        {"REC 500, code S",
         recorderRec(13, "506", "S", "Y", "574899.889", "X", "6223859.980", "Z", "12.232"),
         " 6 506          S"},
        {"REC E", recorderRec(2, "0", "S", "X", "6223859.980", "Y", "574899.889", "Z", "12.232"),
         " 6 0            S"},
        {"M5, number and code of the recorder run together",
         recorderM5(176, "PI1", "        11020067R", yxz), " 6 1102         0067R"},
        {"M5, the instrument's layout: information, code, point number",
         m3Layout + "\r\n" + recorderM5(177, "PI1", "INFO      0067R        1102", yxz),
         " 6 1102         0067R"},
        {"R5, code and number of seven characters",
         recorderR5(7, "KR", "67R1102",
                    {{{"X", "6223859.980", "m"}, {"Y", "574899.889", "m"}, {"Z", "12.232", "m"}}}),
         " 6 1102         67R"},
        {"R5, a code of letters in lower case",
         recorderR5(8, "KR", "ntr1100",
                    {{{"X", "6223859.980", "m"}, {"Y", "574899.889", "m"}, {"Z", "12.232", "m"}}}),
         " 6 1100         NTR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostResult r = convert(c.raw + "\r\n", "0", "1");
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        const auto b = body();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].substr(0, c.record.size() + 1), c.record + " ");
        // Y before X in the record, whatever order the line gave them in.
        EXPECT_LT(b[0].find("574899.889"), b[0].find("6223859.980")) << b[0];
        EXPECT_NE(b[0].find("6223859.980"), std::string::npos) << b[0];
        EXPECT_NE(b[0].find("12.232"), std::string::npos) << b[0];
    }
}

// ZEISS2ZOV -1 0 1 on an R5 coordinate file: every point line a point with its own
// number, code and whole height, the text lines passed over, nothing unidentified.
TEST_F(Zeiss2Zov, R5CoordinateFileGivesEveryPoint) {
    std::string raw =
        recorderR5(1, "TI", "START  ", {{{"01", "5", ""}, {"", "", ""}, {"", "", ""}}});
    raw += "\r\n";
    for (int k = 0; k < 150; ++k) {
        const std::string number = std::to_string(1100 + k);
        const std::string x = std::to_string(6223800 + k) + ".980";
        raw += recorderR5(k + 2, "KR", "67R" + number,
                          {{{"X", x, "m"}, {"Y", "574899.889", "m"}, {"Z", "12.232", "m"}}}) +
               "\r\n";
    }
    const HostResult r = convert(raw, "0", "1");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(151)});
    const auto b = body();
    ASSERT_EQ(b.size(), 150u);
    for (int k : {0, 1, 149}) {
        SCOPED_TRACE(k);
        const std::string& record = b[static_cast<std::size_t>(k)];
        EXPECT_EQ(record.substr(0, 20), " 6 " + std::to_string(1100 + k) + "         67R ");
        EXPECT_NE(record.find(std::to_string(6223800 + k) + ".980"), std::string::npos) << record;
        EXPECT_NE(record.find("12.232"), std::string::npos) << record;
    }
}

// An Elta recorder's M5 file: the point identification holds no marks but a point
// number right-aligned in columns 29-40 and a code right-aligned in 41-45. Where a
// code of five characters meets the number, or no number stands before the code, the
// two are taken apart where the file's other lines end them.
TEST_F(Zeiss2Zov, EltaM5IdentificationsAreCutWhereTheFileEndsTheirBlocks) {
    // Number right-aligned in the 12 positions from 8, code in the 5 from 20.
    auto elta = [](const std::string& number, const std::string& code) {
        return std::string(7, ' ') + rightAligned(number, 12) + rightAligned(code, 5);
    };
    const std::array<ValueBlock, 3> yxz{
        {{"Y", "574899.889", "m"}, {"X", "6223859.980", "m"}, {"Z", "12.232", "m"}}};
    struct Row {
        std::string number, code;
        std::string record; // the record's first columns
    };
    const std::vector<Row> rows = {
        {"1101", "67R", " 6 1101         67R "},
        {"1102", "0067R", " 6 1102         0067R "},
        {"1100", "CONTR", " 6 1100         CONTR "},
        {"1120", "A6SOS", " 6 1120         A6SOS "},
        {"1103", "K", " 6 1103         K "},
        {"", "0A", " 6 ------------ 0A "},
        {"123456789012", "ABCDE", " 6 123456789012 ABCDE "},
    };
    std::string raw = recorderM5(1, "TI", "Elta R55", {{{"", "", ""}, {"", "", ""}, {"", "", ""}}});
    raw += "\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        raw += recorderM5(static_cast<int>(i) + 2, "PI1", elta(rows[i].number, rows[i].code), yxz) +
               "\r\n";
    const HostResult r = convert(raw, "0", "1");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    const auto b = body();
    ASSERT_EQ(b.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(b[i].substr(0, rows[i].record.size()), rows[i].record);
}

// The text lines an R5 file begins with (TR) are the instrument's own: passed over
// without a word, as the TI lines are.
TEST_F(Zeiss2Zov, R5TextLinesArePassedOverSilently) {
    const std::array<ValueBlock, 3> xyz{
        {{"X", "6223859.980", "m"}, {"Y", "574899.889", "m"}, {"Z", "12.232", "m"}}};
    const std::string raw =
        crlf({"For R5|Adr 0001|TR PROJEKT 7 |", recorderR5(2, "KR", "67R1101", xyz),
              recorderR5(3, "TR", "STATION", {{{"", "", ""}, {"", "", ""}, {"", "", ""}}}),
              recorderR5(4, "KR", "67R1102", xyz), "For R5|Adr 0005|TR |",
              recorderR5(6, "KR", "67R1103", xyz)});
    const HostResult r = convert(raw, "0", "1");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(6)});
    const auto b = body();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[2].substr(0, 20), " 6 1103         67R ");
}

// A station line of M5 that holds only its height: a point without plane coordinates
// when points are written, nothing when observations are, and in neither case a line
// reported as unidentified.
TEST_F(Zeiss2Zov, M5HeightOnlyLineKeepsItsHeight) {
    const std::string raw = crlf({m5("         200ST", "", "", "", "", "  12.345 m", "Z ")});
    HostResult r = convert(raw, "0", "1");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(body(), std::vector<std::string>{" 6 200          ST         ------------  "
                                               "------------        12.345 TEST"});
    r = convert(raw, "0", "0");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(body(), std::vector<std::string>{});
}

// The same line in REC 500: the height becomes a point when points are written; with
// observations the line stays the comment it always was.
TEST_F(Zeiss2Zov, RecHeightOnlyLineKeepsItsHeight) {
    const std::string raw = crlf({rec("         200ST", "", "", "", "", "Z", "12.345")});
    HostResult r = convert(raw, "0", "1");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(body(), std::vector<std::string>{" 6 200          ST         ------------  "
                                               "------------        12.345 TEST"});
    r = convert(raw, "0", "0");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(body(), std::vector<std::string>{" 8           200ST" + std::string(62, ' ')});
}

TEST_F(Zeiss2Zov, LinesThatMatchNoRuleAreNamed) {
    const std::string raw = crlf({
        rec("101 K1", "D ", "25.000", "Hz ", "50.0000", "V", "99.5000"),
        rec("102 K1", "Q ", "25.000", "Hz ", "50.0000"),
        m5("201 K1", "HD", "   12.345 m", "Hz", "  10.0000 gon", "  99.0000 gon"),
        "",
        "\x01\xff binary",
    });
    const HostResult r = convert(raw, "0", "0");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(5)});
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{"Linie 2: linien er ikke identificeret",
                                        "Linie 3: linien er ikke identificeret",
                                        "Linie 5: linien er ikke identificeret",
                                        "En eller flere poster er ikke identificeret !"}));
    EXPECT_EQ(body().size(), 1u);
}

TEST_F(Zeiss2Zov, MissingRawFileLeavesTheCatalogueAsItWas) {
    write("out.obs", "kept\r\n");
    const HostResult r =
        host({"ZEISS2ZOV", "-1", "0", "0", path("none.rec"), path("out.obs"), dir.string()});
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :" + path("none.rec") + " findes ikke !"});
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(read("out.obs"), "kept\r\n");
}

} // namespace zeiss_test
} // namespace zov::zovconv::testing
