// DIFF through zovhost: pairing, the listing and its statistics, the difference
// catalogue, the distance pairs, the control file and the inputs that must leave the
// outputs alone.

#include "catutil/tests/catutil_fixture.h"
#include "complib/reference_points.h"

#include <filesystem>

using namespace zov::catutil::test;
namespace fs = std::filesystem;

namespace diff_test {

class DiffTest : public ProjectTest {
protected:
    HostRun diff(int heights, int pairing, const std::string& search, int count = 1) {
        return host({"DIFF", "-1", std::to_string(heights), std::to_string(pairing),
                     std::to_string(count), search, project.string(), path("pkt.pkt"),
                     path("styr.txt"), path("diff.pkt"), path("diff.res")});
    }
    void fixture() {
        writeFile(project / "fix.pkt",
                  crlf({" 6 17 K1 1000.000 2000.000 10.000", " 6 18 K1 1100.000 2100.000 11.000",
                        " 6 19 K1 1200.000 2200.000", "40 17 18", "40 17 99"}));
        writeFile(project / "pkt.pkt",
                  crlf({" 6 17 K1 1000.012 2000.000 10.020", " 6 18 K2 1101.000 2100.000 11.000",
                        " 6 20 K2 1300.000 2300.000"}));
        writeFile(project / "styr.txt", path("fix.pkt") + "\n");
    }
};

TEST_F(DiffTest, ByNumberListsEveryPairAndCountsOnlyThoseWithinTheSearchDistance) {
    fixture();
    const HostRun r = diff(0, 0, "0.05");
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    EXPECT_EQ(r.err, "ERR: Der er indlæst      3 punkter\n");
    EXPECT_FALSE(fs::exists(project / "styr.txt")) << "the control file is deleted after reading";
    // 18 lies 1.0 away: written (pairing by number), not counted. 20 has no partner.
    EXPECT_EQ(maskDateTime(readFile(project / "diff.pkt")),
              headerLines("Differenser") +
                  crlf({pointLine("17", "K1", "0.012", "0.000", "0.020", "Testopgave"),
                        pointLine("18", "K2", "1.000", "0.000", "0.000", "Testopgave")}));
    EXPECT_EQ(
        maskDateTime(readFile(project / "diff.res")),
        listingHeader("Differenser") +
            crlf({" ", " Katalog oversigt:", " Fikspunktkatalog    : " + path("fix.pkt"),
                  " Punktkatalog        : " + path("pkt.pkt"),
                  " Punktkatalog        : " + path("diff.pkt"),
                  " Resultatkatalog     : " + path("diff.res"), " ", " ",
                  "                Fixpunktkatalog             Punktkatalog         Differenser",
                  "", " Pktnr              Y           X             Y           X      Y       X",
                  " 17             1000.000    2000.000      1000.012    2000.000   0.012   0.000",
                  " 18             1100.000    2100.000      1101.000    2100.000   1.000   0.000",
                  " ", cp(" Antal punkter indlæst   :            3"),
                  " Antal punkter i ref.kat.:            3", " ",
                  " Max. soge-afstand       :        0.050", " ",
                  "  Antal fundet Y            :            1",
                  "               X            :            1", " ",
                  cp("  Middelværdi  Y            :        0.012"),
                  "               X            :        0.000", " ",
                  // One difference per coordinate: no spread block.
                  "  Middelfejl   Y            :        0.012",
                  "               X            :        0.000", " ", " ", " Dimensioner",
                  " ----------", " ", cp(" Afst1 = Skrå afstand i fixpunktkatalog"),
                  " Afst2 = Vandret afstand i fixpunktkatalog",
                  cp(" Afst3 = Skrå afstand i punktkatalog"),
                  " Afst4 = Vandret afstand i punktkatalog", " ",
                  " 1.Punkt      2.Punkt           Afst1       Afst2       Afst3       Afst4",
                  // The pair 17-99 is left out: 99 is in neither catalogue.
                  " 17           18               141.425     141.421     142.125     142.122"}));
}

TEST_F(DiffTest, NearnessTakesTheFirstOfEqualDistancesAndHeightsWidenTheListing) {
    writeFile(project / "fix.pkt", crlf({" 6 A K 10.0 0.0 5.0", " 6 B K -10.0 0.0 5.0"}));
    writeFile(project / "pkt.pkt", crlf({" 6 P K 0.0 0.0 5.0"}));
    writeFile(project / "styr.txt", path("fix.pkt") + "\n");
    const HostRun r = diff(1, 1, "20");
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    const std::string listing = readFile(project / "diff.res");
    // Paired with A, loaded first: differences -10, 0, 0 in the 132-column line.
    EXPECT_NE(
        listing.find(" P                10.000       0.000       5.000         0.000       0.000"
                     "       5.000   -10.000   0.000   0.000\r\n"),
        std::string::npos)
        << listing;
    EXPECT_NE(listing.find("  Antal fundet Y            :            1\r\n               X         "
                           "   :            1\r\n"
                           "               Z            :            1\r\n"),
              std::string::npos)
        << listing;
}

TEST_F(DiffTest, SpreadOfEqualDifferencesIsZeroNotAFailedRoot) {
    writeFile(project / "fix.pkt", crlf({" 6 1 K 0.0 0.0", " 6 2 K 0.0 0.0", " 6 3 K 0.0 0.0"}));
    writeFile(project / "pkt.pkt", crlf({" 6 1 K 0.1 0.7", " 6 2 K 0.1 0.7", " 6 3 K 0.1 0.7"}));
    writeFile(project / "styr.txt", path("fix.pkt") + "\n");
    diff(0, 0, ""); // empty search distance: 2 m
    const std::string listing = readFile(project / "diff.res");
    EXPECT_NE(listing.find(" Max. soge-afstand       :        2.000"), std::string::npos);
    EXPECT_NE(listing.find("  Spredning    Y            :        0.000\r\n               X         "
                           "   :        0.000"),
              std::string::npos)
        << listing;
    EXPECT_EQ(listing.find('*'), std::string::npos);
}

TEST_F(DiffTest, MissingFilesAreReportedAndNothingIsWrittenOrDeleted) {
    fixture();
    writeFile(project / "diff.pkt", "good\r\n");
    writeFile(project / "diff.res", "good\r\n");
    fs::remove(project / "pkt.pkt");
    HostRun r = host({"DIFF", "-1", "0", "0", "1", "0.05", project.string(), "pkt.pkt", "styr.txt",
                      "diff.pkt", "diff.res"});
    EXPECT_EQ(r.err, "ERR: Der er indlæst      3 punkter\n"
                     "ERR: Filen pkt.pkt kan ikke åbnes (den findes ikke) !\n");
    EXPECT_EQ(readFile(project / "diff.pkt"), "good\r\n");
    EXPECT_EQ(readFile(project / "diff.res"), "good\r\n");

    // A control file naming a missing catalogue is kept; a missing control file is never made.
    writeFile(project / "styr.txt", "mangler.fix\n");
    r = host({"DIFF", "-1", "0", "0", "1", "0.05", project.string(), "pkt.pkt", "styr.txt",
              "diff.pkt", "diff.res"});
    EXPECT_EQ(zov::test_support::joinedErrorLines(r.err),
              "ERR: Filen mangler.fix kan ikke åbnes (den findes ikke) ! - nævnt i linie 1 af "
              "styr.txt\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(fs::exists(project / "styr.txt"));
    fs::remove(project / "styr.txt");
    r = host({"DIFF", "-1", "0", "0", "1", "0.05", project.string(), "pkt.pkt", "styr.txt",
              "diff.pkt", "diff.res"});
    EXPECT_EQ(r.err, "ERR: Filen styr.txt kan ikke åbnes (den findes ikke) !\n");
    EXPECT_FALSE(fs::exists(project / "styr.txt"));

    writeFile(project / "styr.txt", path("fix.pkt") + "\n");
    r = diff(0, 0, "to meter");
    EXPECT_EQ(r.err, "ERR: Fejl: Søgeafstand er ikke et tal\n");
    EXPECT_EQ(readFile(project / "diff.res"), "good\r\n");
}

TEST_F(DiffTest, FixedPointsBeyondTheTableStopTheRunBeforeAnyOutput) {
    std::vector<std::string> fixedLines;
    for (int i = 1; i <= zov::complib::kReferenceCapacity + 1; ++i)
        fixedLines.push_back(" 6 " + std::to_string(i) + " K 0.0 0.0");
    writeFile(project / "fix.pkt", crlf(fixedLines));
    writeFile(project / "pkt.pkt", crlf({" 6 1 K 0.0 0.0"}));
    writeFile(project / "styr.txt", path("fix.pkt") + "\n");
    writeFile(project / "diff.res", "good\r\n");
    const HostRun r = diff(0, 0, "1");
    // The comparison would lack points: the run failed, named the file, and says no more.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // The long folder may break the first line: its start and the file's name are looked for.
    EXPECT_EQ(r.err.rfind("ERR: Der er for mange punkter i fixpunktsfil /", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("fix.pkt !\nERR: Fejl ved indlæsning af fixpunkter !\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(readFile(project / "diff.res"), "good\r\n");
    EXPECT_FALSE(fs::exists(project / "diff.pkt"));
    EXPECT_TRUE(fs::exists(project / "styr.txt")) << "a control file that failed is kept";
}

} // namespace diff_test
