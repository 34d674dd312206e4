#include "tests/failed_runs/file_matrix_inputs.h"

#include "tests/support/program_run.h"

#include <filesystem>
#include <utility>
#include <vector>

#include <unistd.h>

namespace zov::failed_runs::inputs {

namespace {

namespace fs = std::filesystem;

// A line with its texts at the given 1-based columns.
std::string columns(const std::vector<std::pair<std::size_t, std::string>>& fields) {
    std::string line;
    for (const auto& [column, text] : fields) {
        if (line.size() < column - 1)
            line.resize(column - 1, ' ');
        line.replace(column - 1, text.size(), text);
    }
    return line;
}

// A code-table row in the layout the table writer uses: code 1-3, DSFL K 5-6 and U 8-14,
// accuracy, level, colour, style, weight, font, cell, text sizes, remark, theme.
std::string codeRow(const std::string& code, const std::string& k, const std::string& u,
                    const std::string& level = " 1") {
    return columns({{1, code},
                    {5, k},
                    {8, u},
                    {17, "  0"},
                    {21, level},
                    {24, "  0"},
                    {28, "0"},
                    {30, " 0"},
                    {33, "  0"},
                    {37, "-"},
                    {44, "   1.00"},
                    {52, "   1.00"},
                    {60, "Skel"},
                    {80, "-"}}) +
           "\r\n";
}

// `text` right-aligned in `width` columns.
std::string right(const std::string& text, std::size_t width) {
    return std::string(width - std::min(width, text.size()), ' ') + text;
}

// A Zeiss REC 500 line: line number, point zone, then up to three labels and their values,
// each value right-aligned in its field (39-50, 54-66, 70-78) as the recording unit has it.
std::string zeissLine(const std::string& zone, const std::string& l1 = "",
                      const std::string& v1 = "", const std::string& l2 = "",
                      const std::string& v2 = "", const std::string& l3 = "",
                      const std::string& v3 = "") {
    return columns({{1, "    1"},
                    {9, zone},
                    {37, l1},
                    {39, v1.empty() ? v1 : right(v1, 12)},
                    {52, l2},
                    {54, v2.empty() ? v2 : right(v2, 13)},
                    {68, l3},
                    {70, v3.empty() ? v3 : right(v3, 9)}});
}

// An SDR33 value: F16.3 with its blanks made zeros, as the recording unit writes it.
std::string sdrValue(const std::string& value) {
    std::string field = std::string(16 - std::min<std::size_t>(16, value.size()), '0') + value;
    return field;
}

std::string sdrPoint(const std::string& number, const std::string& north, const std::string& east,
                     const std::string& height) {
    return columns({{1, "08KI"},
                    {5, std::string(16 - number.size(), ' ') + number},
                    {21, sdrValue(north)},
                    {37, sdrValue(east)},
                    {53, sdrValue(height)},
                    {69, "FS"}}) +
           "\r\n";
}

} // namespace

const std::string kPoints =
    " 8  Punkter\r\n"
    " 6 1001         K1                 6123456.789    589012.345       12.300 GPS\r\n"
    " 6 1002         K2                 6123457.000    589013.000       13.000 GPS\r\n"
    " 6 1003         K1                 6123458.120    589014.250       12.800 GPS\r\n";
const std::string kPointsCut = kPoints + " 6 1004         K2                 6123";
const std::string kFixedPoints = " 6 RA          FIX        6123000.000  589000.000  10.000\r\n"
                                 " 6 A           FIX        6123100.000  588900.000  12.000\r\n"
                                 " 6 B           FIX        6123700.000  588960.000  12.800\r\n"
                                 " 6 RB          FIX        6123800.000  589100.000  9.000\r\n";
const std::string kObservations =
    " 2 S            ST          1.500\r\n"
    " 3 A            P            0.0000  100.0000  1.600  100.000\r\n"
    " 3 B            P           50.0002  100.0000  1.600  100.000\r\n";
const std::string kObservationsCut = kObservations + " 3 C            P";
const std::string kNetObservations =
    "2 A ST 1.500\r\n4 B K 100.0000 100.0000 1.500 1000.0000\r\n"
    "4 N K 92.0833 100.0000 1.500 403.1129\r\n4 C K 29.5167 100.0000 1.500 1118.0340\r\n"
    "2 B ST 1.500\r\n4 A K 300.0000 100.0000 1.500 1000.0000\r\n"
    "4 N K 305.2929 100.0000 1.500 602.0797\r\n4 C K 370.4833 100.0000 1.500 1118.0340\r\n";
const std::string kNetObservationsCut = kNetObservations + "4 N K";
const std::string kNetFixed = "6 A F 1000.000 1000.000 10.000\r\n6 B F 2000.000 1000.000 12.000\r\n"
                              "6 C F 1500.000 2000.000 11.000\r\n";
const std::string kTraverse =
    " 8  polygon\r\n"
    " 2 A            ST        1.500\r\n"
    " 3 RA           PG        330.901407  100.855249  1.600  141.43412\r\n"
    " 3 P1           PG        60.418130  99.355808  1.600  158.12198\r\n"
    " 2 P1           ST        1.500\r\n"
    " 3 A            PG        209.488549  100.563672  1.600  158.12008\r\n"
    " 3 P2           PG        57.768373  100.826835  1.600  165.54342\r\n"
    " 2 P2           ST        1.500\r\n"
    " 3 P1           PG        168.641605  99.096260  1.600  165.54613\r\n"
    " 3 P3           PG        296.137992  98.934667  1.600  170.31771\r\n"
    " 2 P3           ST        1.500\r\n"
    " 3 P2           PG        0.645026  100.990585  1.600  170.31448\r\n"
    " 3 B            PG        256.472069  100.405657  1.600  172.63027\r\n"
    " 2 B            ST        1.500\r\n"
    " 3 P3           PG        335.514312  99.520590  1.600  172.63166\r\n"
    " 3 RB           PG        63.880643  101.368892  1.600  172.08629\r\n";
const std::string kTraverseCut = kTraverse + " 3 P3           PG";
const std::string kPlotObservations =
    " 2 1001         ST          1.500\r\n"
    " 3 1002         P            0.0000  100.0000  1.600    1.000\r\n"
    " 3 1003         P           50.0002  100.0000  1.600    2.000\r\n";
const std::string kPlotObservationsCut = kPlotObservations + " 3 1001         P";
const std::string kLevelling = "11 A100         1.500 ------ ------ 20.00 10.000\r\n"
                               "11 TP1          ------ 1.200 ------ 21.00 ------\r\n"
                               "11 TP1          0.800 ------ ------ 19.00 ------\r\n"
                               "11 C100         ------ 1.400 ------ 18.00 ------\r\n";
const std::string kLevellingCut = kLevelling + "11 C100         1.400 ------ ------ 18.0";
const std::string kSettingOutPoints =
    " 6 P1           K1         6123400.000  589000.000  10.000\r\n"
    " 6 P2           K1         6123500.000  589000.000  12.000\r\n";
const std::string kCodeTable = codeRow("K1", "VE", "12") + codeRow("K2", "BY", "1") +
                               codeRow("FIX", "FI", "1") + codeRow("GPS", "GP", "1");
const std::string kDesignCodeTable = codeRow("101", "-", "-", "63") + kCodeTable;

const std::string kSdr = "00NMSDR33  V04-04.03\r\n" +
                         sdrPoint("4711", "6123456.789", "589012.345", "12.300") +
                         sdrPoint("4712", "6123457.000", "589013.000", "13.000");
// The last point's east coordinate ends before its field does.
const std::string kSdrCut =
    kSdr +
    columns(
        {{1, "08KI"}, {5, "            4713"}, {21, sdrValue("6123458.500")}, {37, "0000005890"}});
const std::string kGsi =
    "110001+00000100 84..10+00001000 85..10+00002000 86..10+00000010 88..10+00001550 \r\n"
    "110003+00000101 21.324+05000000 22.324+10000000 31..00+00012345 87..10+00001300 \r\n"
    "*110004+0000000000001001 81..10+0000006123456789 82..10+0000000589012345 "
    "83..10+0000000000012300 \r\n"
    "*110005+0000000000001002 81..10+0000006123457000 82..10+0000000589013000 "
    "83..10+0000000000013000 \r\n";
// The last word is shorter than the sixteen digits of a GSI-16 word.
const std::string kGsiCut = kGsi + "*110006+0000000000001003 81..10+00000061234";
const std::string kGsiLabels = "2 11 84 85 86 88\r\n3 11 21 22 31 87\r\n4 11 21 22 31\r\n"
                               "6 11 81 82 83\r\n6 11 81 82\r\n";
const std::string kGeo = "5=1\r\n4=K1\r\n37=6123456.789\r\n38=589012.345\r\n39=12.300\r\n"
                         "5=2\r\n4=K2\r\n37=6123457.000\r\n38=589013.000\r\n39=13.000\r\n";
// A label without its value.
const std::string kGeoCut = kGeo + "5=3\r\n4=K1\r\n37=";
const std::string kGeoConversion = "6 4 5 37 38 39\r\n6 4 5 37 38\r\n";
const std::string kGeoLabelTexts = "5 Punktnummer\r\n4 Kode\r\n";
const std::string kZeiss =
    "Job     JOB12\r\nOper    PER\r\nDato    15.12.26\r\nTid     10:30\r\n"
    "Temp    20\r\nTryk    1013\r\nInstr   ELTA2\r\n" +
    zeissLine("100 ST IH=1.550") + "\r\n" +
    zeissLine("101 K1", "D ", "25.000", "Hz ", "50.0000", "V", "99.5000") + "\r\n" +
    zeissLine("102 K2", "D ", "30.000", "Hz ", "60.0000", "V", "100.0000") + "\r\n";
// A distance that ends before its field does.
const std::string kZeissCut =
    kZeiss + columns({{1, "    1"}, {9, "103 K3"}, {37, "D "}, {39, "      35.0"}});
const std::string kSki =
    columns({{1, "@#P1"}, {19, "6123456.789 589012.345 12.300"}, {77, "15"}}) + "\r\n" +
    columns({{1, "@#P2"}, {19, "6123457.000 589013.000 13.000"}, {77, "15"}}) + "\r\n";
const std::string kSkiCut = kSki + "@#P3      6123458.1";
const std::string kSkiVectors = "@%Coordinate type: Cartesian\r\n@+P1\r\n"
                                "@-P2              100.123 -200.456 3.789\r\n"
                                "@=    2.0 0.0001 0 0 0.0004 0 0.0009\r\n";
const std::string kSkiVectorsCut = kSkiVectors + "@-P3              100.1";
const std::string kDsfl = "%H1 Kommune\r\n%H3 YX\r\n%KVE%U12\r\n%P1K 6123456.789 589012.345\r\n"
                          "%P1K 6123457.000 589013.000\r\n%S\r\n";
// A point whose coordinate pair ends after its first value.
const std::string kDsflCut =
    "%H1 Kommune\r\n%H3 YX\r\n%KVE%U12\r\n%P1K 6123456.789 589012.345\r\n%P1K 6123457.000";
const std::string kFree = "1001 K1 6123456.789 589012.345 12.300\r\n"
                          "1002 K2 6123457.000 589013.000 13.000\r\n";
// A point without its second coordinate.
const std::string kFreeCut = kFree + "1003 K1 6123";
const std::string kDxf =
    "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n589012.345\n20\n6123456.789\n"
    "30\n12.3\n0\nENDSEC\n0\nEOF\n";
// A value line without its line end inside an entity: its groups must go on.
const std::string kDxfCut = "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n589012.345\n20\n"
                            "6123456.789\n30\n12.3\n0\nPOINT\n8\n0\n10\n589013.000\n20\n6123";
// A whole entity, then the file ends after the whole groups of the next one, before its
// section's end.
const std::string kDxfBetweenEntities =
    "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n589012.345\n20\n6123456.789\n30\n12.3\n"
    "0\nPOINT\n8\n0\n10\n589013.000\n20\n6123457.000\n30\n13.0\n";
const std::string kAnswers =
    columns({{1, " 2"}, {39, "%H10 Svar fra svarfilen"}}) + "\r\n" + " 4 dato\r\n";

const std::string kLayout = [] {
    std::string layout = "1\r\n2\r\n14\r\n";
    for (int k = 1; k < 8; ++k)
        layout += "0\r\n0\r\n0\r\n";
    return layout;
}();
const std::string kCriteria = [] {
    std::string lines;
    for (int k = 0; k < 13; ++k)
        lines += k == 9 ? "1000>1999\r\n" : k == 12 ? "GPS\r\n" : "\r\n";
    return lines;
}();
const std::string kFilter = "47 1000>1999\r\n48 K1>K2\r\n";
const std::string kSettingOutControl =
    "500.0\r\n0\r\n0\r\n1\r\n1.550\r\n1.700\r\n1\r\nP1\r\nP2\r\n";
const std::string kStationingControl =
    "500.0\r\n0\r\n0\r\n0\r\n1.550\r\n1.700\r\n1\r\nP1\r\nP2\r\n";

namespace {

// The bytes of a literal that holds NUL bytes, all of them and no more.
template <std::size_t N> std::string bytesOf(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

} // namespace

const std::string kBinary = bytesOf("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0") +
                            bytesOf("\x7f"
                                    "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3e\0") +
                            bytesOf("\x01\x00\x00\x00\x10\x10\x00\x00 6 1001 K1\x00\x02\r\n") +
                            std::string(300, '\0') + "\x05\x06\x07\x08\x0e\x0f\x10\r\n";

const char* const kSeedPath = "/usr/share/gdal/seed_2d.dgn";

const std::string& designFile() {
    static const std::string bytes = [] {
        const fs::path folder =
            fs::temp_directory_path() / ("zovmatrixdgn" + std::to_string(getpid()));
        fs::create_directories(folder);
        test_support::writeFile(folder / "kelu.adm", std::string(8, '\n'));
        test_support::writeFile(folder / "kelu.par", "");
        // Near the origin: the plain 2D seed's design cube holds no national-grid values.
        test_support::writeFile(
            folder / "ind.pkt",
            " 6 1001         K1                 100.000       200.000       12.300\r\n"
            " 6 1002         K2                 110.000       210.000       13.000\r\n");
        test_support::writeFile(folder / "tab.kod", kCodeTable);
        test_support::runProgram(
            {(test_support::buildDir() / "bin" / "zovhost").string(), "ZOV2MST", "0", "0",
             folder.string(), (folder / "ind.pkt").string(), (folder / "ind.dgn").string(),
             (folder / "tab.kod").string(), "-", "-", kSeedPath, "0", "0", "-"});
        std::string made = test_support::readFile(folder / "ind.dgn");
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return made;
    }();
    return bytes;
}

std::string designFileCut() {
    return designFile().substr(0, designFile().size() / 2 * 2 - 40);
}

std::string sightsMoreThan(int limit) {
    std::string lines = " 2 S            ST          1.500\r\n";
    for (int k = 0; k <= limit; ++k)
        lines += " 3 A            P           " + std::to_string(k % 400) +
                 ".0000  100.0000  1.600  100.000\r\n";
    return lines;
}

const std::string& earlierResult() {
    static const std::string text = [] {
        std::string lines = " 8  Resultat af en tidligere kørsel\r\n";
        for (int i = 0; i < 367; ++i)
            lines += " 6 " + std::to_string(2000 + i) + "         FIKS               " +
                     std::to_string(6123000 + i) + ".123    575" + std::to_string(100 + i) +
                     ".456       12.300\r\n";
        return lines;
    }();
    return text;
}

} // namespace zov::failed_runs::inputs
