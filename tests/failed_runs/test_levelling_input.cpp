// Levelling input that netud cannot use as it stands, through the real zovhost in the
// height mode: a levelling distance of 0 (which would hold its point exactly), a letter
// in a height difference, a letter in a repetition count. Each is named with its line,
// the rest of the network is adjusted without it, and the run still counts as done.

#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zov::test_support::readFile;
using zov::test_support::writeFile;

// The height of point `number` in a catalogue that netud wrote; NaN when it is not there.
double heightIn(const std::string& catalogue, const std::string& number) {
    const std::size_t at = catalogue.find("\n 6 " + number + " ");
    if (at == std::string::npos)
        return std::numeric_limits<double>::quiet_NaN();
    std::istringstream record(catalogue.substr(at + 1, catalogue.find('\n', at + 1) - at - 1));
    std::string code, point, pointCode, first, second, third;
    record >> code >> point >> pointCode >> first >> second >> third;
    double height = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(third.data(), third.data() + third.size(), height);
    return height;
}

TEST(LevellingInput, AnObservationThatCannotBeUsedIsNamedAndLeftOut) {
    struct Case {
        const char* what;
        std::string stationA; // the station record of A
        std::string spoilt;   // a further levelling from A, at line 3
        std::string line;     // the error line's start: the line and its station
        std::string named;    // what the error line says of it
    };
    // A at 10 m and B at 12 m; N halfway. The good levellings give N = 11.000 m; the
    // spoilt one, were it taken as it reads, would move N (by its distance 0 to 11.050,
    // by a height difference read as 1.5 towards 11.5).
    const std::vector<Case> cases = {
        {"distance 0", "2 A ST 1.500", "7 N NIV 1.05000 0.0000", "ERR:  Linie 3: Opst.: A",
         ", afstand 0 - nivellementet udg\xC3\xA5r"},
        {"a letter in the height difference", "2 A ST 1.500", "7 N NIV 1.5l000 100.000",
         "ERR:  Linie 3: Opst.: A", ", ul\xC3\xA6selig h\xC3\xB8jdeforskel"},
        {"a letter in a repetition count", "2 A ST 1.500 2x 1 1 1", "7 N NIV 1.00000 100.000",
         "ERR:  Linie 1: Opst.: A", ", ul\xC3\xA6selig gentagelser - der regnes med 1"},
    };
    const fs::path base = fs::temp_directory_path() / ("zovlevel" + std::to_string(getpid()));
    int counter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path p = base / std::to_string(++counter);
        fs::create_directories(p);
        writeFile(p / "kelu.adm",
                  " 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  TEST\r\n 8  J1\r\n 8  AB\r\n");
        writeFile(p / "kelu.par", " 2 LOK\r\n168 JA\r\n");
        writeFile(p / "fix.pkt", "6 A FIKS 6123000.000 575000.000 10.000\r\n"
                                 "6 B FIKS 6123200.000 575000.000 12.000\r\n");
        writeFile(p / "forel.pkt", "6 N NY 6123100.000 575000.000\r\n");
        writeFile(p / "obs.obs", c.stationA + "\r\n7 N NIV 1.00000 100.000\r\n" + c.spoilt +
                                     "\r\n2 B ST 1.500\r\n7 N NIV -1.00000 100.000\r\n");
        writeFile(p / "net.sty", (p / "fix.pkt").string() + "\r\n" + (p / "forel.pkt").string() +
                                     "\r\n" + (p / "obs.obs").string() + "\r\n");
        const zov::test_support::ProgramRun run = zov::test_support::runProgram(
            {(zov::test_support::buildDir() / "bin" / "zovhost").string(), "netud", "1", "1", "1",
             "1", "-1", "-1", "0", p.string(), (p / "net.sty").string(), (p / "net.res").string(),
             (p / "ny.pkt").string(), "", "", ""},
            {p / "host.out", p / "host.err", {}});
        const std::string errors = zov::test_support::joinedErrorLines(readFile(p / "host.err"));
        EXPECT_EQ(run.exitCode, 0) << errors;
        const std::size_t at = errors.find(c.line);
        ASSERT_NE(at, std::string::npos) << errors;
        EXPECT_NE(errors.substr(at, errors.find('\n', at) - at).find(c.named), std::string::npos)
            << errors;
        EXPECT_EQ(readFile(p / "host.out"), "MSG: Slut..\n");
        EXPECT_NEAR(heightIn(readFile(p / "ny.pkt"), "N"), 11.000, 0.0005)
            << readFile(p / "ny.pkt");
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

} // namespace
