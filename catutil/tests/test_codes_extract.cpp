// NYKODE and UDTRAEK through zovhost: the new code table and its listing, rows taken
// from a given table; extraction by window, ranges, prefix, shift and origin.

#include "catutil/tests/catutil_fixture.h"

#include <filesystem>

using namespace zov::catutil::test;
namespace fs = std::filesystem;

namespace codes_extract_test {

class CodeTableTest : public ProjectTest {};

const std::vector<std::string> kTableHead = {
    "999   ZOV <--> DSFL <--> Intergraph kodetabel (########)",
    "",
    "999",
    "999 %K %U       ACC LV CO LC WT FT  AC     TH      TW      BESKRIVELSE         TM",
    "999",
    "999 vv vvvvvvv  hhh hh hhh h hh hhh vvvvvv hhhh.hh hhhh.hh vvvvvvvvvvvvvvvvvvv vv",
    "999"};

TEST_F(CodeTableTest, DefaultRowsCountPointsLinesAndTexts) {
    writeFile(project / "k.pkt",
              crlf({" 6 1 200 1 1 1", " 6 2 100 1 1 1", " 6 3 200 1 1 1", "10 900 1 1 0 1 1 Tekst",
                    " 6 4 1007 1 1", " 6 5 3001 1 1"}));
    writeFile(project / "ny.kod", "an older table\r\n");
    const HostRun r =
        host({"NYKODE", project.string(), path("k.pkt"), path("ny.kod"), "-", path("k.res")});
    EXPECT_EQ(r.out, "MSG:      5 punkter/tekster læst\n");
    std::vector<std::string> table = kTableHead;
    table.insert(table.end(),
                 {"100 -  -          0  1   0 0  0   0 -         1.00    1.00 PUNKT     1",
                  "200 -  -          0  1   0 0  0   0 -         1.00    1.00 PUNKT     2",
                  "300 -  -          0  1   0 0  0   0 -         1.00    1.00 LINIE     1",
                  "900 -  -          0  1   0 0  0   0 -         1.00    1.00 TEKST     1"});
    EXPECT_EQ(maskDateTime(readFile(project / "ny.kod")), crlf(table));
    // The file name is cut to the 51 columns the line has for it.
    const std::string head = (" Punktkatalog oversigt, fil: " + path("k.pkt")).substr(0, 80);
    EXPECT_EQ(
        maskDateTime(readFile(project / "k.res")),
        listingHeader("Opret kodetabel fra katalog") +
            crlf({head, " " + std::string(head.size() - 1, '*'), " ",
                  " Kode       DSFL-Kode      Kode tekst                               Antal", " ",
                  " 100        %K    %U                                                    1",
                  " 200        %K    %U                                                    2",
                  " 300        %K    %U                                                    1",
                  " 900        %D                                                          1", " ",
                  " I alt                                                                  5"}));
}

TEST_F(CodeTableTest, RowsOfTheGivenTableReplaceDefaultsAndItsSpecialRowsFollow) {
    writeFile(project / "k.pkt", crlf({" 6 1 100 1 1 1", " 6 2 200 1 1 1"}));
    writeFile(
        project / "given.kod",
        crlf({"PKT 1  PK12345    3  2   3 1  2   4 CELL1     1.00    2.00 Punkter             ABC",
              "100 1  AB12345    1  5   6 0  1   2 -         1.50    1.50 Skel                -",
              "KOD 1  -          0  1   0 0  0   0 -         1.00    1.00 Koder               -"}));
    // Columns as the table writer lays them out: remark from 60.
    ASSERT_EQ(
        std::string("100 1  AB12345    1  5   6 0  1   2 -         1.50    1.50 Skel").find("Skel"),
        59u);
    const HostRun r =
        host({"NYKODE", project.string(), path("k.pkt"), path("ny.kod"), path("given.kod"), "-"});
    EXPECT_EQ(r.out, "MSG:      2 punkter/tekster læst\n");
    const std::vector<std::string> lines = linesOf(readFile(project / "ny.kod"));
    ASSERT_EQ(lines.size(), 11u) << readFile(project / "ny.kod");
    EXPECT_EQ(lines[1], "") << "no stale line as the second line";
    EXPECT_EQ(lines[7].substr(0, 3), "100");
    EXPECT_NE(lines[7].find("Skel"), std::string::npos) << lines[7];
    EXPECT_EQ(lines[8], "200 -  -          0  1   0 0  0   0 -         1.00    1.00 PUNKT     1");
    EXPECT_EQ(lines[9].substr(0, 3), "PKT");
    EXPECT_EQ(lines[10].substr(0, 3), "KOD");
}

TEST_F(CodeTableTest, MissingCatalogueLeavesTheTableAlone) {
    writeFile(project / "ny.kod", "good\r\n");
    const HostRun r = host({"NYKODE", project.string(), "ingen.pkt", path("ny.kod"), "-", "-"});
    EXPECT_EQ(r.err, "ERR: Filen ingen.pkt kan ikke åbnes (den findes ikke) !\n");
    EXPECT_EQ(readFile(project / "ny.kod"), "good\r\n");
}

class ExtractTest : public ProjectTest {
protected:
    HostRun extract(const std::vector<std::string>& criteria) {
        std::string text;
        for (std::size_t i = 0; i < 13; ++i)
            text += (i < criteria.size() ? criteria[i] : std::string()) + "\n";
        writeFile(project / "krit.txt", text);
        writeFile(project / "navne.txt", path("a.pkt") + "\n" + path("b.pkt") + "\n");
        return host({"UDTRAEK", "2", project.string(), path("navne.txt"), path("krit.txt"),
                     path("ud.pkt")});
    }
    std::string points() {
        const std::string text = readFile(project / "ud.pkt");
        return text.substr(text.find("\r\n", text.find("2==> ")) + 2);
    }
};

TEST_F(ExtractTest, RangesWindowPrefixShiftAndOrigin) {
    writeFile(project / "a.pkt",
              crlf({" 6 99 100 1 1 1 A", " 6 100 100 2 1 1 A", " 6 180 200 3 1 1 A"}));
    writeFile(project / "b.pkt", crlf({" 6 250 100 4 1 ------------ A", " 6 1000 100 5 1 1 A"}));
    HostRun r = extract({"", "", "", "", "", "", "", "", "", "100>250"});
    EXPECT_EQ(r.out, "MSG: Der er skrevet i alt    3 punkter\n");
    EXPECT_EQ(maskDateTime(readFile(project / "ud.pkt")),
              headerLines(cp("Udtræk af punkter")) +
                  crlf({pointLine("100", "100", "2.000", "1.000", "1.000", "A"),
                        pointLine("180", "200", "3.000", "1.000", "1.000", "A"),
                        pointLine("250", "100", "4.000", "1.000", "------------", "A")}));

    // Least first coordinate 3, shifts 10/20/5 (the missing height stays missing),
    // prefix K, new origin, code range 100.
    r = extract({"3", "", "", "", "", "", "10", "20", "5", "", "100", "K", "NY"});
    EXPECT_EQ(r.out, "MSG: Der er skrevet i alt    2 punkter\n");
    EXPECT_EQ(points(), crlf({pointLine("K250", "100", "14.000", "21.000", "------------", "NY"),
                              pointLine("K1000", "100", "15.000", "21.000", "6.000", "NY")}));

    // All criteria empty: everything, unchanged.
    r = extract({});
    EXPECT_EQ(r.out, "MSG: Der er skrevet i alt    5 punkter\n");
}

// Criteria no point meets: the run fails, told in one encoding of its letters, and the
// extract of an earlier run stays.
TEST_F(ExtractTest, NoPointToExtractLeavesTheEarlierExtract) {
    writeFile(project / "a.pkt", crlf({" 6 1 K 1 1 1"}));
    writeFile(project / "b.pkt", crlf({" 6 2 K 1 1 1"}));
    writeFile(project / "ud.pkt", "earlier extract\r\n");
    const HostRun r = extract({"", "", "", "", "", "", "", "", "", "500>600"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    const std::string told = zov::test_support::joinedErrorLines(r.err);
    EXPECT_EQ(told.rfind("ERR:  Ingen punkter at udtrække fra ", 0), 0u) << told;
    EXPECT_NE(told.find(" - intet er ændret\n"), std::string::npos) << told;
    EXPECT_EQ(told.find("\xc3\x83"), std::string::npos) << "a letter encoded twice: " << told;
    EXPECT_EQ(readFile(project / "ud.pkt"), "earlier extract\r\n");
}

TEST_F(ExtractTest, BoundsAreReportedNeverOverrun) {
    writeFile(project / "a.pkt", crlf({" 6 1 K 1 1 1", " 6 26 K 1 1 1", " 6 123456789 K 1 1 1"}));
    writeFile(project / "b.pkt", crlf({" 6 900 K 1 1 1"}));
    std::string many;
    for (int i = 1; i <= 26; ++i)
        many += std::to_string(i) + " ";
    // Extracting by the first 25 alone would give other points than were asked for.
    HostRun r = extract({"", "", "", "", "", "", "", "", "", many});
    const std::string err = zov::test_support::joinedErrorLines(r.err);
    EXPECT_NE(err.find("Der er for mange punktnummerintervaller i "), std::string::npos) << r.err;
    EXPECT_NE(err.find(", max.: 25 - intet er ændret"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitCode, 1);
    r = extract({"", "", "", "", "", "", "", "", "", "", "", "PRAEFIKS"});
    EXPECT_EQ(r.err, "ERR: Advarsel: Punktnumre med præfiks er afkortet til 12 tegn\n");
    EXPECT_NE(points().find(" 6 PRAEFIKS1234 "), std::string::npos) << points();
}

} // namespace codes_extract_test
