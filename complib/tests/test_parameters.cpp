// kelu.par on the computation side: each entry read in its form and tested by its rule,
// bad values reported with the exact line and reading going on, and the defaults of all
// 226 entries held in one golden dump.

#include "capture.h"
#include "complib/parameters.h"
#include "complib/run_setup.h"
#include "platform/cp1252.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zov::complib;
using namespace zov::complib::testing;
using namespace zov::platform::literals;

namespace parameters_test {

std::string sourceDir() {
    return zov::test_support::sourceDir().string();
}

// Builds the report expected for one bad entry. The number is right-justified in three places, "
// 4" for entry 4, so entry may have at most three digits: with more, the unsigned subtraction
// would wrap. The reading is filled up to 25 characters, and buffer must include its leading
// blanks.
std::string badLine(int entry, const std::string& buffer) {
    std::string number = std::to_string(entry);
    std::string text =
        " Fejl i parameterfil: KELU.PAR, linie: " + std::string(3 - number.size(), ' ') + number +
        std::string(" ,værdi: "_cp) + fixedText(buffer, 25);
    return hostLine(text);
}

// host.errors keeps growing over all reads within one test, so the counts checked after a second
// read include the reports of the first.
class ParameterFile : public ::testing::Test {
protected:
    TempFolder folder{"par"};
    HostCapture host;

    // Runs the set-up on a project whose kelu.par holds `lines`.
    const Parameters& read(const std::string& lines) {
        writeFile(folder / "kelu.adm", "");
        writeFile(folder / "kelu.par", lines);
        _getpar_(folder.path.string());
        // This refers to the parameters in the run state, so a later read also changes what an
        // earlier reference shows.
        return runState().parameters;
    }
};

TEST(ParameterDefaults, GoldenDump) {
    const std::string golden = readFile(sourceDir() + "/complib/tests/data/parameter_defaults.txt");
    // Stops here when the golden file is missing or empty, instead of printing the whole dump as a
    // difference.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(dumpParameters(Parameters()), golden);
}

TEST_F(ParameterFile, ValuesAndTheirReports) {
    // The lines cover entry numbers outside 1 to 226, which are passed over without a report, a
    // repeated entry, lines without a number, an empty line and an entry without a value.
    const Parameters& p = read("4 7\r\n"
                               "2 s34s\r\n"
                               "51 /data/pkt mappe\r\n"
                               "72 yes\r\n"
                               "73 J\r\n"
                               "35 S1\r\n"
                               " 0 ignored\r\n"
                               "230 ignored\r\n"
                               "37   Punktnummeret\r\n"
                               "45 5\r\n"
                               "179 5\r\n"
                               "33 -1\r\n"
                               "10 15\r\n"
                               "12 1000\r\n"
                               "7 5\r\n"
                               "7 6\r\n"
                               "Tekst 6 mere\r\n"
                               "Enkeltord\r\n"
                               "\r\n"
                               "49\r\n"
                               "129     plot tekst\r\n"
                               "222 Vinkel\r\n");
    // A report does not mean that the value is lost: entries 4, 73, 33 and 10 read back as written
    // in the file and are reported all the same, while 45 gives 1 and not the 5 from the file.
    EXPECT_EQ(p.text(4), "7");
    EXPECT_EQ(p.text(2), fixedText("S34S", 20));
    EXPECT_EQ(p.text(51), fixedText("/DATA/PKT", 50));
    EXPECT_EQ(p.text(72), "JA ");
    EXPECT_EQ(p.text(73), "J  ");
    EXPECT_EQ(p.text(35), "S1 ");
    // One blank after the number is the separator; the other two belong to the text, so 10 letters
    // fit in the 12 places. Entry 129 drops its leading blanks instead.
    EXPECT_EQ(p.text(37), "  Punktnumme");
    EXPECT_EQ(p.text(45), fixedText("1", 10));
    EXPECT_TRUE(p.logical(179));
    EXPECT_NEAR(p.real(33), -1, 1e-9);
    EXPECT_EQ(p.integer(10), 15);
    EXPECT_NEAR(p.real(12), 1000, 1e-9); // the upper bound itself is allowed
    EXPECT_EQ(p.text(7), "6");           // the later line wins
    EXPECT_EQ(p.text(8), "6");           // a line without a number is entry 8
    EXPECT_EQ(p.text(129), fixedText("plot tekst", 40));
    EXPECT_EQ(p.text(222), fixedText("Vinkel", 12));
    // The reports come in file order. The blanks before each value take the place of the entry
    // number and its separator: two for "4 7", three for "73 J".
    const std::vector<std::string> expected = {
        badLine(4, "  7"),    badLine(73, "   J"),  badLine(45, "   5"),
        badLine(33, "   -1"), badLine(10, "   15"),
    };
    EXPECT_EQ(host.errors, expected);
}

TEST_F(ParameterFile, AngleUnitIsStoredInItsCanonicalForm) {
    // Lower case is accepted and stored in capitals but still reported. The four readings after
    // it, GONX included, add no report, so the count stays at 1 to the end.
    EXPECT_EQ(read("1 400 gon\r\n").text(1), fixedText("400 GON", 10));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], badLine(1, "400 gon"));
    EXPECT_EQ(read("1   360 GRAD\r\n").text(1), fixedText("360 GRAD", 10));
    EXPECT_EQ(read("1 400 GONX\r\n").text(1), fixedText("400 GON", 10)); // never "400 GONX"
    EXPECT_EQ(read("1 RAD\r\n").text(1), fixedText("RAD", 10));
    EXPECT_EQ(read("1 360 GMS\r\n").text(1), fixedText("360 GMS", 10));
    EXPECT_EQ(host.errors.size(), 1u);
}

TEST_F(ParameterFile, ARejectedFillerKeepsTheOneInForce) {
    // The 20 dashes are the default, which stays because 5xx is refused. In the next file the
    // asterisk is accepted first, so it is what the refused comma leaves in place.
    EXPECT_EQ(read("3 5xx\r\n").text(3), std::string(20, '-'));
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(read("3 *\r\n3 ,\r\n").text(3), fixedText("*", 20));
    EXPECT_EQ(host.errors.size(), 2u);
}

TEST_F(ParameterFile, SpecialEntries) {
    const Parameters& p = read("23 JA\r\n"
                               "31 NO\r\n"
                               "78 roland\r\n"
                               "78   GRAPHTEC MP\r\n"
                               "43 4A\r\n"
                               "43 3\r\n"
                               "9 100\r\n"
                               "21 YES\r\n"
                               "62 abc\r\n"
                               "135 abc\r\n"
                               "3 --\r\n"
                               "114 -\r\n");
    // Entry 23 also acts outside the parameters, by setting the switch in the run state.
    EXPECT_EQ(runState().networkSwitch, 1);
    EXPECT_EQ(p.text(31), "NO  ");
    EXPECT_EQ(p.text(78), fixedText("GRAPHTEC M", 10));
    EXPECT_EQ(p.text(43), fixedText("3", 10));
    EXPECT_EQ(p.text(21), fixedText("JA", 16));
    // Text in a numeric entry gives the missing value of its type. The integer entry 62 is
    // reported for it, the real entry 135 is not.
    EXPECT_EQ(p.integer(62), -999);
    EXPECT_NEAR(p.real(135), kMissingReal, 1e-9);
    // Reported: 31 NO, 78 roland, 43 4A, 9 100, 62 abc, 114 "-" (the filler alone).
    ASSERT_EQ(host.errors.size(), 6u);
    EXPECT_EQ(host.errors[1], badLine(78, "roland"));
    EXPECT_EQ(host.errors[5], badLine(114, "    -"));
}

TEST_F(ParameterFile, MissingFileIsCreatedEmptyOnce) {
    writeFile(folder / "kelu.adm", "");
    _getpar_(folder.path.string());
    EXPECT_EQ(host.errors,
              std::vector<std::string>{hostLine("Fil med systemparametre (KELU.PAR) findes ikke")});
    EXPECT_TRUE(std::filesystem::exists(folder.path / "kelu.par"));
    EXPECT_EQ(std::filesystem::file_size(folder.path / "kelu.par"), 0u);
    // The first call left an empty file behind, so this one finds it and adds no report.
    _getpar_(folder.path.string());
    EXPECT_EQ(host.errors.size(), 1u);
}

TEST_F(ParameterFile, UnreadableFileGivesTheFormatMessage) {
    writeFile(folder / "kelu.adm", "");
    // A folder with the name of the file exists but cannot be read as a file, which leads to the
    // format message and not to the one for a missing file.
    std::filesystem::create_directories(folder.path / "kelu.par");
    _getpar_(folder.path.string());
    EXPECT_EQ(host.errors,
              std::vector<std::string>{hostLine(" Der er fejl i parameterfil format: KELU.PAR")});
}

TEST_F(ParameterFile, GarbageAndOverlongLinesAreSafe) {
    std::string garbage;
    // Takes in each byte value once, except that line feed and carriage return are replaced by x,
    // which keeps the garbage on a single line.
    for (int i = 0; i < 256; ++i)
        garbage.push_back(static_cast<char>(i == '\n' || i == '\r' ? 'x' : i));
    const Parameters& p = read("49 9" + std::string(300, ' ') + "tail\r\n" + garbage + "\r\n" +
                               "1\r\n78\r\n3\r\n37\r\n129\r\n2 " + std::string(200, 'A') + "\n");
    // Entry 2 comes after the garbage, so its value proves that reading went on. It is cut from
    // 200 characters to 20, and the tail after 300 blanks does not reach entry 49.
    EXPECT_EQ(p.text(49), "9");
    EXPECT_EQ(p.text(2), std::string(20, 'A'));
}

} // namespace parameters_test
