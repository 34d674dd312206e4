// SORT through zovhost: the five keys, the record order of the output, the limit of
// 5000 points and the inputs that must leave the output alone.

#include "catutil/tests/catutil_fixture.h"

#include <filesystem>

using namespace zov::catutil::test;
namespace fs = std::filesystem;

namespace {

class SortTest : public ProjectTest {
protected:
    HostRun sort(int key, const std::string& in, const std::string& out) {
        return host({"SORT", "0", std::to_string(key), project.string(), path(in), path(out)});
    }
    std::string sortedPoints(const std::string& out) {
        const std::string text = readFile(project / out);
        const auto header = text.find("2==> ");
        return header == std::string::npos ? text : text.substr(text.find("\r\n", header) + 2);
    }
};

TEST_F(SortTest, KeyTwoSortsByLengthThenTextAndKeepsOtherRecordsFirst) {
    writeFile(project / "ind.pkt",
              crlf({" 8  Fra marken", pointLine("100", "K1", "10.000", "20.000", "1.000", "GPS"),
                    pointLine("20", "K1", "11.000", "21.000", "1.100", "GPS"),
                    "10 K1 100.0 200.0 0 1.0 1 Skel",
                    pointLine("3", "K2", "12.000", "22.000", "------------", "GPS"),
                    pointLine("21", "K1", "13.000", "23.000", "1.300", "GPS")}));
    const HostRun r = sort(2, "ind.pkt", "ud.pkt");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "MSG:     4  punkter indlæst og sorteret ...\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(maskDateTime(readFile(project / "ud.pkt")),
              crlf({" 8  Fra marken", "10 K1 100.0 200.0 0 1.0 1 Skel"}) +
                  headerLines(cp("Sortering: Punktnr (længde)")) +
                  crlf({pointLine("3", "K2", "12.000", "22.000", "------------", "GPS"),
                        pointLine("20", "K1", "11.000", "21.000", "1.100", "GPS"),
                        pointLine("21", "K1", "13.000", "23.000", "1.300", "GPS"),
                        pointLine("100", "K1", "10.000", "20.000", "1.000", "GPS")}));
}

TEST_F(SortTest, EachKeyOrdersAsItsRuleSays) {
    struct Case {
        int key;
        std::vector<std::string> in;    // number, code, first, second per point
        std::vector<std::string> order; // numbers in output order
    };
    const std::vector<Case> cases = {
        // Numeric, equal numbers keep their input order (told apart by their codes).
        {1, {"10 A 1 1", "9 A 2 2", "9.5 A 3 3", "9 B 4 4"}, {"9 A", "9 B", "9.5 A", "10 A"}},
        // Coordinates: first coordinate, then second.
        {5, {"1 A 20 5", "2 A 10 9", "3 A 20 1"}, {"2 A", "3 A", "1 A"}},
        // Code length, then code text.
        {4, {"1 KKK 1 1", "2 B 1 1", "3 AA 1 1", "4 A 1 1"}, {"4 A", "2 B", "3 AA", "1 KKK"}},
        // Code system 1, length 3: the key is column 5, then columns 1-3, leading blanks dropped:
        // 2001 -> "200", 1001 -> "100".
        {3,
         {"1 2001 1 1", "2 100 1 1", "3 1001 1 1", "4 200 1 1"},
         {"2 100", "3 1001", "1 2001", "4 200"}},
        // Keys outside 1-5 keep the input order.
        {0, {"3 A 1 1", "1 A 1 1", "2 A 1 1"}, {"3 A", "1 A", "2 A"}},
        {6, {"3 A 1 1", "1 A 1 1"}, {"3 A", "1 A"}},
    };
    for (const Case& c : cases) {
        std::string input;
        for (const std::string& p : c.in)
            input += " 6 " + p + " 0\r\n";
        writeFile(project / "ind.pkt", input);
        const HostRun r = sort(c.key, "ind.pkt", "ud.pkt");
        EXPECT_EQ(r.err, "") << c.key;
        std::string got;
        const std::string text = sortedPoints("ud.pkt");
        for (std::size_t at = 0; at < text.size(); at = text.find("\r\n", at) + 2) {
            const std::string line = text.substr(at, text.find("\r\n", at) - at);
            std::string number = line.substr(3, 12), code = line.substr(16, 10);
            number.erase(number.find_last_not_of(' ') + 1);
            code.erase(code.find_last_not_of(' ') + 1);
            got += (got.empty() ? "" : ",") + number + " " + code;
        }
        std::string want;
        for (const std::string& o : c.order)
            want += (want.empty() ? "" : ",") + o;
        EXPECT_EQ(got, want) << "key " << c.key;
    }
}

TEST_F(SortTest, CodeSystemThreeBuildsItsKeyFromTheFullStop) {
    writeParameters({"070 3"});
    writeFile(project / "ind.pkt",
              crlf({" 6 1 ABC.1X 1 1 0", " 6 2 LBNRZ 1 1 0", " 6 3 ABC 1 1 0"}));
    const HostRun r = sort(3, "ind.pkt", "ud.pkt");
    EXPECT_EQ(r.err, "");
    const std::string text = sortedPoints("ud.pkt");
    // "ABC" < "LBNRXABC" < "LBNRZ".
    EXPECT_LT(text.find(" 6 3 "), text.find(" 6 1 "));
    EXPECT_LT(text.find(" 6 1 "), text.find(" 6 2 "));
}

TEST_F(SortTest, FiveThousandPointsPassAndOneMoreRecordStops) {
    std::string input;
    for (int i = 5000; i >= 1; --i)
        input += " 6 " + std::to_string(i) + " K 1.0 2.0 3.0\r\n";
    writeFile(project / "ind.pkt", input);
    HostRun r = sort(1, "ind.pkt", "ud.pkt");
    EXPECT_EQ(r.out, "MSG:  5000  punkter indlæst og sorteret ...\n");
    const std::string sorted = sortedPoints("ud.pkt");
    EXPECT_EQ(sorted.substr(0, 8), " 6 1    ");
    EXPECT_NE(sorted.find(" 6 5000 "), std::string::npos);

    const std::string good = readFile(project / "ud.pkt");
    writeFile(project / "ind.pkt", input + " 8  en kommentar for meget\r\n");
    // Named as given (the fixture's folder is long): a message line broken at a blank.
    r = host({"SORT", "0", "1", project.string(), "ind.pkt", path("ud.pkt")});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(zov::test_support::joinedErrorLines(r.err),
              "ERR: For mange punkter i katalog ind.pkt ! (max.: 5000 punkter.) - intet er "
              "ændret\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(readFile(project / "ud.pkt"), good) << "the earlier output must stay";
}

TEST_F(SortTest, BadInputsReportAndLeaveTheOutputAlone) {
    const std::string good = "good output\r\n";
    struct Case {
        std::string input; // empty: no input file
        int key;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"", 2, "ERR: Filen mangler.pkt kan ikke åbnes (den findes ikke) !\n"},
        {" 6 17 K 1 2 3\r\n 6 K18 K 1 2 3\r\n", 1, "ERR: Fejl: Punktnummer er ikke et tal\n"},
        {" 6 17 K 1 2 3\r\n 6 - K 1 2 3\r\n", 1, "ERR: Fejl: Punktnummer er ikke et tal\n"},
    };
    for (const Case& c : cases) {
        writeFile(project / "ud.pkt", good);
        std::string in = "mangler.pkt";
        if (!c.input.empty()) {
            in = "ind.pkt";
            writeFile(project / in, c.input);
        }
        const HostRun r =
            host({"SORT", "0", std::to_string(c.key), project.string(), in, path("ud.pkt")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readFile(project / "ud.pkt"), good);
    }
}

// The message goes on in further lines rather than cut the name.
TEST_F(SortTest, AMissingFileWithALongPathIsNamedWhole) {
    const std::string missing = "en_mappe_med_et_meget_langt_navn/og_endnu_en_mappe/mangler.pkt";
    const HostRun r = host({"SORT", "0", "1", project.string(), missing, path("ud.pkt")});
    EXPECT_GT(r.err.find('\n'), 0u);
    EXPECT_LT(r.err.find('\n'), r.err.size() - 1) << "more than one line";
    EXPECT_EQ(zov::test_support::joinedErrorLines(r.err),
              "ERR: Filen " + missing + " kan ikke åbnes (den findes ikke) !\n");
    EXPECT_FALSE(fs::exists(project / "ud.pkt"));
}

// Nothing to sort: the file is named, the sorted catalogue of an earlier run stays as it
// was, and no count is sent.
TEST_F(SortTest, EmptyAndCommentOnlyCataloguesLeaveTheEarlierResult) {
    struct Case {
        std::string input;
        std::string told;
    };
    const std::vector<Case> cases = {{"", "ind.pkt er tom"},
                                     {" 8  kun en kommentar\r\n", "ind.pkt har ingen poster"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        writeFile(project / "ind.pkt", c.input);
        writeFile(project / "ud.pkt", "earlier sorted catalogue\r\n");
        const HostRun r = sort(2, "ind.pkt", "ud.pkt");
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(readFile(project / "ud.pkt"), "earlier sorted catalogue\r\n");
    }
}

TEST_F(SortTest, SortingACatalogueIntoItselfKeepsEveryPoint) {
    writeFile(project / "ind.pkt", crlf({" 6 2 K 1 1 1", " 6 1 K 2 2 2"}));
    const HostRun r = sort(1, "ind.pkt", "ind.pkt");
    EXPECT_EQ(r.out, "MSG:     2  punkter indlæst og sorteret ...\n");
    const std::string text = sortedPoints("ind.pkt");
    EXPECT_LT(text.find(" 6 1 "), text.find(" 6 2 "));
}

} // namespace
