// SAMMENLAEG through zovhost: groups of equal numbers, the three rules, the group
// listing, B-only groups, an empty A and the bound of ten points per group.

#include "catutil/tests/catutil_fixture.h"

#include <filesystem>

using namespace zov::catutil::test;
namespace fs = std::filesystem;

namespace merge_test {

class MergeTest : public ProjectTest {
protected:
    HostRun merge(int rule) {
        return host({"SAMMENLAEG", "-1", std::to_string(rule), project.string(), path("a.pkt"),
                     path("b.pkt"), path("m.pkt"), path("m.res")});
    }
    std::string points() {
        const std::string text = readFile(project / "m.pkt");
        return text.substr(text.find("\r\n", text.find("2==> ")) + 2);
    }
};

TEST_F(MergeTest, RuleTwoAveragesAGroupAndListsItsMembers) {
    writeFile(project / "a.pkt", crlf({" 6 12 K1 100.000 200.000 10.000 A", " 6 5 K1 1 1 1 A"}));
    writeFile(project / "b.pkt", crlf({" 6 12 K2 100.020 200.010 ------------ B", " 6 7 K 5 5 5 B",
                                       " 6 7 K 7 7 7 B"}));
    const HostRun r = merge(2);
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    EXPECT_EQ(r.err, "");
    // A groups in A's order (5 before 12), then the group of the two B points 7.
    EXPECT_EQ(maskDateTime(readFile(project / "m.pkt")),
              headerLines(cp("Sammenlæg punktkataloger")) +
                  crlf({pointLine("5", "K1", "1.000", "1.000", "1.000", "A"),
                        pointLine("12", "K1", "100.010", "200.005", "10.000", "A"),
                        pointLine("7", "K", "6.000", "6.000", "6.000", "B")}));
    EXPECT_EQ(
        maskDateTime(readFile(project / "m.res")),
        listingHeader(cp("Sammenlæg punktkataloger")) +
            crlf({" ",
                  " Katalog oversigt:",
                  " Punktkatalog        : " + path("a.pkt"),
                  " Punktkatalog        : " + path("b.pkt"),
                  " Punktkatalog        : " + path("m.pkt"),
                  " Resultatkatalog     : " + path("m.res"),
                  " ",
                  " ",
                  " Koordinater midles automatisk",
                  " ",
                  " Punktnummer: 12           Punktkode: K1",
                  " ",
                  " Nr    Fil    rec Pktnr       Kode               Y             X          Z",
                  " (1)    A       2 12          K1              100.000       200.000     10.000",
                  " (2)    B       3 12          K2              100.020       200.010",
                  " ",
                  " Udvalgte punkter: (1) (2)",
                  " ",
                  " Nr         Y       Diff.         X       Diff.       Z         Diff.",
                  " ",
                  " (1)     100.000   -0.010      200.000   -0.005     10.000      0.000",
                  " (2)     100.020    0.010      200.010    0.005",
                  " ",
                  " Nye koordinater: 12          K1              100.010       200.005      10.000",
                  " ",
                  " ",
                  " Punktnummer: 7            Punktkode: K",
                  " ",
                  " Nr    Fil    rec Pktnr       Kode               Y             X          Z",
                  " (1)    B       1 7           K                 5.000         5.000      5.000",
                  " (2)    B       2 7           K                 7.000         7.000      7.000",
                  " ",
                  " Udvalgte punkter: (1) (2)",
                  " ",
                  " Nr         Y       Diff.         X       Diff.       Z         Diff.",
                  " ",
                  " (1)       5.000   -1.000        5.000   -1.000      5.000     -1.000",
                  " (2)       7.000    1.000        7.000    1.000      7.000      1.000",
                  " ",
                  " Nye koordinater: 7           K                 6.000         6.000       6.000",
                  " ",
                  " "}));
}

TEST_F(MergeTest, RuleThreeTakesTheFirstValueAndFillsWhatItLacks) {
    writeFile(project / "a.pkt", crlf({" 6 12 K1 100.000 200.000 ------------ A"}));
    writeFile(project / "b.pkt",
              crlf({" 6 12 K2 100.020 200.010 10.5 B", " 6 9 K 1 1 1 B", " 6 10 K 2 2 2 B"}));
    merge(3);
    EXPECT_EQ(points(), crlf({pointLine("12", "K1", "100.000", "200.000", "10.500", "A"),
                              pointLine("9", "K", "1.000", "1.000", "1.000", "B"),
                              pointLine("10", "K", "2.000", "2.000", "2.000", "B")}));
    const std::string listing = readFile(project / "m.res");
    EXPECT_NE(listing.find(cp(" Ved sammenfald vælges 1. koordinat fra 1. katalog")),
              std::string::npos);
}

TEST_F(MergeTest, ElevenEqualNumbersAreWrittenInGroupsOfTen) {
    writeFile(project / "a.pkt", crlf({" 6 1 K 5 5 5"}));
    std::vector<std::string> b;
    for (int i = 0; i < 11; ++i)
        b.push_back(" 6 7 K " + std::to_string(i) + " 0 0");
    writeFile(project / "b.pkt", crlf(b));
    const HostRun r = merge(2);
    EXPECT_EQ(r.err, "ERR: Advarsel: Mere end 10 punkter med punktnr : 7\n");
    EXPECT_EQ(points(), crlf({pointLine("1", "K", "5.000", "5.000", "5.000", ""),
                              pointLine("7", "K", "4.500", "0.000", "0.000", ""),
                              pointLine("7", "K", "10.000", "0.000", "0.000", "")}));
    EXPECT_NE(readFile(project / "m.res").find(" (*)    B      10 7"), std::string::npos);
}

// A catalogue of 0 bytes, or of comments only, is refused by its name: the merged
// catalogue of an earlier run stays.
TEST_F(MergeTest, ACatalogueWithoutRecordsIsRefused) {
    struct Case {
        std::string a, b, told;
    };
    const Case cases[] = {
        {"", crlf({" 6 1 K 1 1 1"}), " er tom - intet er ændret"},
        {crlf({" 6 1 K 1 1 1"}), "", " er tom - intet er ændret"},
        {crlf({" 8  kun en kommentar"}), crlf({" 6 1 K 1 1 1"}),
         " har ingen poster - intet er ændret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        writeFile(project / "a.pkt", c.a);
        writeFile(project / "b.pkt", c.b);
        writeFile(project / "m.pkt", "earlier merge\r\n");
        const HostRun r = merge(2);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(zov::test_support::joinedErrorLines(r.err).find(c.told), std::string::npos)
            << r.err;
        EXPECT_EQ(readFile(project / "m.pkt"), "earlier merge\r\n");
    }
}

TEST_F(MergeTest, MissingCatalogueIsReportedAndTheOutputKept) {
    writeFile(project / "a.pkt", crlf({" 6 1 K 1 1 1"}));
    writeFile(project / "m.pkt", "good\r\n");
    const HostRun r = host({"SAMMENLAEG", "-1", "2", project.string(), path("a.pkt"), "ingen.pkt",
                            path("m.pkt"), path("m.res")});
    EXPECT_EQ(r.err, "ERR: Filen ingen.pkt kan ikke åbnes (den findes ikke) !\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(project / "m.pkt"), "good\r\n");
}

} // namespace merge_test

namespace merge_test {

// Numbers longer than the 12 columns of a catalogue are cut when they are read; points
// whose numbers differed in the file stay apart (each written, none averaged), and each
// cut number is named.
TEST_F(MergeTest, NumbersCutToTwelveColumnsAreNamedAndNeverAveraged) {
    struct Case {
        const char* what;
        std::vector<std::string> a, b;
        std::string errors;
        std::string points;
    };
    const std::vector<Case> cases = {
        {"twelve and thirteen digits",
         {" 6 123456789012 K 100.000 200.000 10.000"},
         {" 6 1234567890123 K 300.000 400.000 30.000"},
         "ERR: Advarsel: Punktnr 1234567890123 er afkortet til 123456789012 (B)\n",
         crlf({pointLine("123456789012", "K", "100.000", "200.000", "10.000", ""),
               pointLine("123456789012", "K", "300.000", "400.000", "30.000", "")})},
        {"two numbers cut alike in one catalogue",
         {" 6 ABCDEFGHIJKLM K 1 1 1", " 6 ABCDEFGHIJKLN K 3 3 3"},
         {" 8  ingen punkter", " 6 ANDET K 5 5 5"},
         "ERR: Advarsel: Punktnr ABCDEFGHIJKLM er afkortet til ABCDEFGHIJKL (A)\n"
         "ERR: Advarsel: Punktnr ABCDEFGHIJKLN er afkortet til ABCDEFGHIJKL (A)\n",
         crlf({pointLine("ABCDEFGHIJKL", "K", "1.000", "1.000", "1.000", ""),
               pointLine("ABCDEFGHIJKL", "K", "3.000", "3.000", "3.000", ""),
               pointLine("ANDET", "K", "5.000", "5.000", "5.000", "")})},
        {"the same long number in both is one point",
         {" 6 1234567890123 K 1 1 1"},
         {" 6 1234567890123 K 3 3 3"},
         "ERR: Advarsel: Punktnr 1234567890123 er afkortet til 123456789012 (A)\n"
         "ERR: Advarsel: Punktnr 1234567890123 er afkortet til 123456789012 (B)\n",
         crlf({pointLine("123456789012", "K", "2.000", "2.000", "2.000", "")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(project / "a.pkt", crlf(c.a));
        writeFile(project / "b.pkt", crlf(c.b));
        const HostRun r = merge(2);
        EXPECT_EQ(r.err, c.errors);
        EXPECT_EQ(r.out, "MSG: Slut ...\n");
        EXPECT_EQ(points(), c.points);
    }
}

} // namespace merge_test
