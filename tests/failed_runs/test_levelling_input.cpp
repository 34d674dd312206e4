// Levelling input that netud cannot use as it stands, through the real zovhost in the
// height mode. A distance of 0 (which would hold its point exactly), a negative one and
// a letter in a repetition count are named with their line, the rest of the network is
// adjusted without them, and the run still counts as done. A height difference or a
// distance that is no number, and a number written with a decimal comma in any line
// the run computes from, are named with their line and stop the run: nothing is
// computed, and the files of an earlier run stay.

#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace levelling_input {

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

// One project: A at 10 m and B at 12 m, N halfway, levelled from both. `stationA` is
// A's station record, `spoilt` a further line from A (line 3 of the observations);
// `fixedExtra` and `provisionalExtra` end those catalogues.
struct Project {
    std::string stationA = "2 A ST 1.500";
    std::string spoilt = "7 N NIV 1.00000 100.000";
    std::string fixedExtra, provisionalExtra;
};
// The project with one of its lines or records replaced.
Project with(std::string Project::*field, std::string text) {
    Project p;
    p.*field = std::move(text);
    return p;
}

struct Outcome {
    int exitCode;
    std::string errors, output, catalogue, listing;
};

Outcome runNetud(const fs::path& p, const Project& project) {
    fs::create_directories(p);
    writeFile(p / "kelu.adm",
              " 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  TEST\r\n 8  J1\r\n 8  AB\r\n");
    writeFile(p / "kelu.par", " 2 LOK\r\n168 JA\r\n");
    writeFile(p / "fix.pkt", "6 A FIKS 6123000.000 575000.000 10.000\r\n"
                             "6 B FIKS 6123200.000 575000.000 12.000\r\n" +
                                 project.fixedExtra);
    writeFile(p / "forel.pkt", "6 N NY 6123100.000 575000.000\r\n" + project.provisionalExtra);
    writeFile(p / "obs.obs", project.stationA + "\r\n7 N NIV 1.00000 100.000\r\n" + project.spoilt +
                                 "\r\n2 B ST 1.500\r\n7 N NIV -1.00000 100.000\r\n");
    writeFile(p / "net.sty", (p / "fix.pkt").string() + "\r\n" + (p / "forel.pkt").string() +
                                 "\r\n" + (p / "obs.obs").string() + "\r\n");
    const zov::test_support::ProgramRun run = zov::test_support::runProgram(
        {(zov::test_support::buildDir() / "bin" / "zovhost").string(), "netud", "1", "1", "1", "1",
         "-1", "-1", "0", p.string(), (p / "net.sty").string(), (p / "net.res").string(),
         (p / "ny.pkt").string(), "", "", ""},
        {p / "host.out", p / "host.err", {}});
    return {run.exitCode, zov::test_support::joinedErrorLines(readFile(p / "host.err")),
            readFile(p / "host.out"), readFile(p / "ny.pkt"), readFile(p / "net.res")};
}

// The error line that begins with `start`, or empty.
std::string errorLine(const std::string& errors, const std::string& start) {
    const std::size_t at = errors.find(start);
    return at == std::string::npos ? std::string{} : errors.substr(at, errors.find('\n', at) - at);
}

fs::path testFolder() {
    return fs::temp_directory_path() / ("zovlevel" + std::to_string(getpid()));
}

TEST(LevellingInput, AnObservationThatCannotBeUsedIsNamedAndLeftOut) {
    struct Case {
        const char* what;
        Project project;
        std::string line;  // the error line's start: the line and its station
        std::string named; // what the error line says of it
    };
    // The good levellings give N = 11.000 m; the spoilt one, were it taken as it reads,
    // would move N (by its distance 0 or its negative one to 11.050).
    const std::vector<Case> cases = {
        {"distance 0", with(&Project::spoilt, "7 N NIV 1.05000 0.0000"), "ERR:  Linie 3: Opst.: A",
         ", afstand 0 - nivellementet udg\xC3\xA5r"},
        {"a negative distance", with(&Project::spoilt, "7 N NIV 1.05000 -111.1111"),
         "ERR:  Linie 3: Opst.: A", ", negativ afstand - nivellementet udg\xC3\xA5r"},
        {"a letter in a repetition count", with(&Project::stationA, "2 A ST 1.500 2x 1 1 1"),
         "ERR:  Linie 1: Opst.: A", ", ul\xC3\xA6selig gentagelser - der regnes med 1"},
    };
    const fs::path base = testFolder();
    int counter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = runNetud(base / std::to_string(++counter), c.project);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        const std::string line = errorLine(run.errors, c.line);
        ASSERT_FALSE(line.empty()) << run.errors;
        EXPECT_NE(line.find(c.named), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "MSG: Slut..\n");
        EXPECT_NEAR(heightIn(run.catalogue, "N"), 11.000, 0.0005) << run.catalogue;
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

TEST(LevellingInput, AValueThatCannotBeReadIsNamedAndStopsTheRun) {
    struct Case {
        const char* what;
        Project project;
        std::string line;    // the error line's start: the line and its station
        std::string named;   // what the error line says of it
        std::string failure; // the loading's last line
    };
    const std::string observations = "ERR: Fejl ved indl\xC3\xA6sning af observationer !";
    const std::string comma = "decimalkomma i et tal";
    const std::vector<Case> cases = {
        {"a letter in a distance", with(&Project::spoilt, "7 N NIV 1.00000 111.1l11"),
         "ERR:  Linie 3: Opst.: A", ", ul\xC3\xA6selig afstand", observations},
        {"a letter at a distance's end", with(&Project::spoilt, "7 N NIV 1.00000 111.111x"),
         "ERR:  Linie 3: Opst.: A", ", ul\xC3\xA6selig afstand", observations},
        {"a letter in a height difference", with(&Project::spoilt, "7 N NIV 1.5l000 100.000"),
         "ERR:  Linie 3: Opst.: A", ", ul\xC3\xA6selig h\xC3\xB8jdeforskel", observations},
        {"a decimal comma in a height difference",
         with(&Project::spoilt, "7 N NIV 1,05000 100.000"), "ERR:  Linie 3: ", comma, observations},
        {"a decimal comma in a distance", with(&Project::spoilt, "7 N NIV 1.00000 100,000"),
         "ERR:  Linie 3: ", comma, observations},
        {"a decimal comma in an instrument height", with(&Project::stationA, "2 A ST 1,500"),
         "ERR:  Linie 1: ", comma, observations},
        {"a decimal comma in a zenith angle",
         with(&Project::spoilt, "4 N K 0.0000 99,9000 1.500 100.000"), "ERR:  Linie 3: ", comma,
         observations},
        {"a decimal comma in an a-priori record", with(&Project::spoilt, "9 10 1 5 1 10 1 2,5"),
         "ERR:  Linie 3: ", comma, observations},
        {"a decimal comma in a fixed point",
         with(&Project::fixedExtra, "6 C FIKS 6123300.000 575000.000 14,000\r\n"),
         "ERR:  Linie 3: ", comma, "ERR: Fejl ved indl\xC3\xA6sning af fastholdte punkter !"},
        {"a decimal comma in a provisional point",
         with(&Project::provisionalExtra, "6 M NY 6123150,000 575000.000\r\n"),
         "ERR:  Linie 2: ", comma,
         "ERR: Fejl ved indl\xC3\xA6sning af forel\xC3\xB8"
         "bige koord. !"},
    };
    const fs::path base = testFolder();
    int counter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path p = base / std::to_string(++counter);
        fs::create_directories(p);
        writeFile(p / "ny.pkt", "6 GOD K 1.000 2.000\r\n");
        writeFile(p / "net.res", "god liste\r\n");
        const Outcome run = runNetud(p, c.project);
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        const std::string line = errorLine(run.errors, c.line);
        ASSERT_FALSE(line.empty()) << run.errors;
        EXPECT_NE(line.find(c.named), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.substr(run.errors.rfind("ERR:")), c.failure + "\n") << run.errors;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.catalogue, "6 GOD K 1.000 2.000\r\n");
        EXPECT_EQ(run.listing, "god liste\r\n");
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

} // namespace levelling_input
