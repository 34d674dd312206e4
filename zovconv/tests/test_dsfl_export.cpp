// ZOV2DSFL end to end through the host: header records, the object pass with its
// transitions, texts and text passes, the listing, and the run-ending errors.
#include "dsfl_fixtures.h"

#include "platform/cp1252.h"

namespace zov::zovconv::testing {
namespace {

std::string l80(const std::string& text) {
    return text + std::string(text.size() < 80 ? 80 - text.size() : 0, ' ');
}

class Zov2Dsfl : public ProjectFixture {
protected:
    ExportArguments args;

    void SetUp() override {
        ProjectFixture::SetUp();
        write("tab.kod", standardTable());
    }
    HostResult run() { return host(args.list(dir.string())); }
    std::vector<std::string> dsfl() const { return records("out.dsf"); }
    // The object lines: everything between %H9 and the closing records.
    std::vector<std::string> objects() const {
        const auto all = dsfl();
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& line : all) {
            if (in)
                out.push_back(line);
            if (line.rfind("%H9", 0) == 0)
                in = true;
        }
        return out;
    }
};

TEST_F(Zov2Dsfl, LineOfFourPointsGivesCodeRecordAndTwoCoordinateLines) {
    write("in.pkt", pointRecord("1", "VEJ1", "1000.000", "2000.000") +
                        pointRecord("2", "VEJ1", "1010.000", "2010.000") +
                        pointRecord("3", "VEJ1", "1020.000", "2020.000") +
                        pointRecord("4", "VEJ9", "1030.000", "2030.000"));
    const HostResult r = run();
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{"     4 punkter læst fra in.pkt"});
    const std::vector<std::string> expected = {
        l80("%H1 Test"),
        l80("%H3 YX"),
        l80("%H4     1030.000    2030.000"),
        l80("%H5     1000.000    2000.000"),
        l80("%H6        0.000       0.000"),
        l80("%H7     -999.999"),
        l80("%H8     -999.999"),
        l80("%H9     -999.999"),
        l80("%KVE%U12 %B Vejkant                                 "),
        "%L1KR       1000.000    2000.000    1010.000    2010.000    1020.000    2020.000",
        l80("            1030.000    2030.000"),
        "%D",
        "%S",
    };
    EXPECT_EQ(dsfl(), expected);
}

TEST_F(Zov2Dsfl, HeightsGiveH2ThreeValueExtentsAndTwoPointsALine) {
    args.heights = "1";
    write("in.pkt", pointRecord("1", "VEJ1", "1000.000", "2000.000", "10.000") +
                        pointRecord("2", "VEJ1", "1010.000", "2010.000", "11.500") +
                        pointRecord("3", "VEJ9", "1020.000", "2020.000", "12.000") +
                        "10 TXT  500.00  600.00  0.0  300  0 F\xF8r"
                        "\r\n");
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    const auto lines = dsfl();
    EXPECT_EQ(lines[1], l80("%H2 Koter DVR90"));
    EXPECT_EQ(lines[3], l80("%H4     1020.000    2020.000      12.000"));
    EXPECT_EQ(lines[4], l80("%H5      500.000     600.000      10.000"));
    EXPECT_EQ(lines[5], l80("%H6        0.000       0.000       0.000"));
    const std::vector<std::string> expected = {
        l80("%KVE%U12 %B Vejkant"),
        "%L1KR       1000.000    2000.000      10.000    1010.000    2010.000      11.500",
        l80("            1020.000    2020.000      12.000"),
        "%VV 400",
        "%DNAVN \"F\xF8r\"",
        "%T1          500.000     600.000    -999.999",
        "%D",
        "%D",
        "%S",
    };
    EXPECT_EQ(objects(), expected);
}

TEST_F(Zov2Dsfl, HeightsAskedButNoneFoundIsAWarning) {
    args.heights = "1";
    write("in.pkt", pointRecord("1", "TRE0", "1000.000", "2000.000"));
    const HostResult r = run();
    EXPECT_EQ(r.errors,
              std::vector<std::string>{"Advarsel: Koter valgt, men ingen fundet i data !"});
    EXPECT_NE(read("out.res").find(" Advarsel: Koter valgt, men ingen fundet i data !"),
              std::string::npos);
}

TEST_F(Zov2Dsfl, NothingPassingGivesTheInitialExtentsAndTheOriginReducesEveryValue) {
    args.origin1 = "1000";
    args.origin2 = "";
    // A point the filter keeps out: nothing passes (a catalogue without one is refused).
    args.filter = "1";
    write("filt.pkt", "47 5>6\r\n");
    args.filterCatalogue = "filt.pkt";
    write("in.pkt", pointRecord("1", "TRE0", "1.000", "2.000"));
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    const auto lines = dsfl();
    EXPECT_EQ(lines[2], l80("%H4 ************************"));
    EXPECT_EQ(lines[3], l80("%H5 99999999.00099999999.000"));
    EXPECT_EQ(lines[4], l80("%H6     1000.000    -999.999"));
    args.filter = "0";
    args.filterCatalogue = "-";
    write("in.pkt", pointRecord("1", "TRE0", "1500.000", "2000.000"));
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    EXPECT_EQ(objects()[1], l80("%P1K         500.000    2999.999"));
}

TEST_F(Zov2Dsfl, H1IsCutAt76CharactersOfItsText) {
    args.h1 = std::string(90, 'A');
    // A point the filter keeps out: nothing passes (a catalogue without one is refused).
    args.filter = "1";
    write("filt.pkt", "47 5>6\r\n");
    args.filterCatalogue = "filt.pkt";
    write("in.pkt", pointRecord("1", "TRE0", "1.000", "2.000"));
    run();
    EXPECT_EQ(dsfl()[0], "%H1 " + std::string(76, 'A'));
}

TEST_F(Zov2Dsfl, AnswerFileRecordsTwoAndFour) {
    write("ans.svr", " 3 question\r\n" + std::string(" 2") + std::string(36, ' ') +
                         "%H42 Kommune 101" + "\r\n" + " 4\r\n 8 comment\r\n");
    args.answer = "ans.svr";
    // A point the filter keeps out: nothing passes (a catalogue without one is refused).
    args.filter = "1";
    write("filt.pkt", "47 5>6\r\n");
    args.filterCatalogue = "filt.pkt";
    write("in.pkt", pointRecord("1", "TRE0", "1.000", "2.000"));
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    const auto lines = dsfl();
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[8], "%H42 Kommune 101" + std::string(78, ' '));
    EXPECT_EQ(lines[9].substr(0, 8), "%H41    ");
    EXPECT_EQ(lines[9].size(), 80u);
    EXPECT_EQ(lines[9][16], ' ');
    EXPECT_EQ(lines[10], "%D");
}

TEST_F(Zov2Dsfl, AreasAndClosedLines) {
    write("in.pkt", pointRecord("1", "BYG1", "0.000", "0.000") +
                        pointRecord("2", "BYG1", "10.000", "0.000") +
                        pointRecord("3", "BYG8", "10.000", "10.000"));
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    EXPECT_EQ(
        objects()[2],
        l80("%F1KR          0.000       0.000      10.000       0.000      10.000      10.000"));
    EXPECT_EQ(objects()[0], l80("%N   2"));
    args.closing = "1";
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    EXPECT_EQ(objects()[2],
              "%L1KR          0.000       0.000      10.000       0.000      10.000      10.000");
    EXPECT_EQ(objects()[3], l80("               0.000       0.000"));
}

TEST_F(Zov2Dsfl, EveryAreaIsDecidedByItsOwnEnd) {
    // Areas and lines alternate well past any fixed number of end marks; texts and an
    // unknown code in between do not shift the decision onto the next object.
    std::string catalogue;
    for (int i = 0; i < 6000; ++i) {
        const bool area = i % 2 == 0;
        const std::string code = area ? "BYG" : "VEJ";
        catalogue += pointRecord(std::to_string(3 * i + 1), code + "1", "0.000", "0.000");
        catalogue += pointRecord(std::to_string(3 * i + 2), code + "1", "10.000", "0.000");
        catalogue +=
            pointRecord(std::to_string(3 * i + 3), code + (area ? "8" : "9"), "10.000", "10.000");
        if (i % 100 == 1)
            catalogue +=
                "10 TXT  5.00  5.00  0.0  300  0 x\r\n" + pointRecord("9", "XXX1", "1.0", "1.0");
    }
    write("in.pkt", catalogue);
    run();
    int areas = 0, lines = 0;
    bool expectArea = true;
    bool mismatch = false;
    for (const std::string& line : dsfl()) {
        if (line.rfind("%F1KR", 0) == 0 || line.rfind("%L1KR", 0) == 0) {
            const bool area = line[1] == 'F';
            mismatch |= area != expectArea;
            (area ? areas : lines)++;
            expectArea = !expectArea;
        }
    }
    EXPECT_FALSE(mismatch);
    EXPECT_EQ(areas, 3000);
    EXPECT_EQ(lines, 3000);
}

TEST_F(Zov2Dsfl, ChangeOfLineKindEndsTheRunAtThatPoint) {
    write("in.pkt", pointRecord("1", "VEJ1", "1.000", "1.000") +
                        pointRecord("2", "VEJ2", "2.000", "2.000") +
                        pointRecord("3", "VEJ2", "3.000", "3.000") +
                        pointRecord("4", "VEJ9", "4.000", "4.000"));
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    const std::vector<std::string> expected = {
        l80("%KVE%U12 %B Vejkant"),
        l80("%L1KR          1.000       1.000       2.000       2.000"),
        l80("%L3KS          3.000       3.000       4.000       4.000"),
        "%D",
        "%S",
    };
    EXPECT_EQ(objects(), expected);
}

TEST_F(Zov2Dsfl, SinglePointsAndTheirDirection) {
    write("in.pkt", pointRecord("1", "TRE0", "0.000", "0.000") +
                        pointRecord("2", "TRE7", "0.000", "10.000") +
                        pointRecord("3", "TRE0", "5.000", "5.000") +
                        pointRecord("4", "SKL0", "6.000", "6.000"));
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "%VV 100",
        l80("%KTR%U5"),
        l80("%P1K           0.000       0.000"),
        l80("%P1K           5.000       5.000"),
        l80("%KSK%U3"),
        l80("%P1K           6.000       6.000"),
        "%D",
        "%S",
    };
    EXPECT_EQ(objects(), expected);
}

TEST_F(Zov2Dsfl, CellLinesOpenAndCloseABlock) {
    args.cells = "1";
    write("in.pkt", pointRecord("11", "SKL0", "6.000", "6.000") +
                        pointRecord("12", "SKL0", "7.000", "7.000") +
                        pointRecord("13", "TRE0", "8.000", "8.000"));
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "%DBRND  11          ",
        l80("%KSK%U3"),
        l80("%P1K           6.000       6.000"),
        "%DBRND  12          ",
        l80("%P1K           7.000       7.000"),
        "%DBRND ",
        l80("%KTR%U5"),
        l80("%P1K           8.000       8.000"),
        "%D",
        "%S",
    };
    EXPECT_EQ(objects(), expected);
}

TEST_F(Zov2Dsfl, ObjectEndErrorsAndRecordErrors) {
    write("in.pkt",
          "10 TXT  5.00  5.00  0.0  300  0 x\r\n" + pointRecord("1", "VEJ9", "1.0", "1.0") +
              pointRecord("2", "VEJ1", "1.0", "1.0") + pointRecord("3", "VEJ9", "2.0", "2.0") +
              pointRecord("4", "VEJ9", "3.0", "3.0") + pointRecord("5", "------", "3.0", "3.0") +
              pointRecord("6", "XYZ1", "3.0", "3.0") + pointRecord("7", "VEJ12345", "3.0", "3.0") +
              "10 ABC  5.00  5.00  0.0  300  0 y\r\n");
    const HostResult r = run();
    const std::vector<std::string> expected = {
        "Post nr.:       1 Fejl: Objektafslutning forkert, kode:VEJ",
        "Post nr.:       4 Fejl: Dobb. afslutning på objekt, kode:VEJ",
        "Fejl i post nr.:       5 Fejl: Kode mangler",
        "Post nr.:       6 Pkt nr.: 6            Fejl: Kode XYZ        findes ikke",
        "Post nr.:       7 Punkt nr.: 7            Fejl: Kode VEJ12345  , forkert længde",
        "Post nr.:       7 (tekst)  Fejl: Kode ABC        findes ikke",
    };
    EXPECT_EQ(r.errors, expected);
    const std::string listing = read("out.res");
    EXPECT_NE(listing.find("Post nr.:       1 Fejl: Objektafslutning forkert, kode:VEJ\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(listing.find(" %DNAVN\r\n"), std::string::npos);
    EXPECT_NE(listing.find(" %KVE  %U12     Vejkant\r\n"), std::string::npos);
}

TEST_F(Zov2Dsfl, DigitFiveStopsTheObjectPassButTheClosingRecordsFollow) {
    write("in.pkt", pointRecord("1", "TRE0", "1.0", "1.0") +
                        pointRecord("2", "TRE5", "2.0", "2.0") +
                        pointRecord("3", "TRE0", "3.0", "3.0"));
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    const std::vector<std::string> expected = {l80("%KTR%U5"),
                                               l80("%P1K           1.000       1.000"), "%D", "%S"};
    EXPECT_EQ(objects(), expected);
}

TEST_F(Zov2Dsfl, LongObjectsAreSplitAfter20000Points) {
    std::string catalogue;
    for (int i = 1; i <= 25000; ++i)
        catalogue += pointRecord(std::to_string(i), i == 25000 ? "VEJ9" : "VEJ1",
                                 std::to_string(i) + ".000", "1.000");
    write("in.pkt", catalogue);
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    const auto lines = objects();
    std::vector<std::size_t> heads;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("%L1KR", 0) == 0)
            heads.push_back(i);
    ASSERT_EQ(heads.size(), 2u);
    // 20000 points (the buffer of 10000 points written out in between), then the
    // 20000th again at the start of the next run.
    EXPECT_EQ(lines[heads[1] - 1], l80("           20000.000       1.000"));
    EXPECT_EQ(lines[3334], l80("           10000.000       1.000"));
    EXPECT_EQ(lines[heads[1] - 2].substr(0, 8), "        ");
    EXPECT_EQ(lines[heads[1]].substr(0, 32), "%L1KR      20000.000       1.000");
    EXPECT_EQ(lines[heads[1] - 3].size(), 80u);
}

TEST_F(Zov2Dsfl, LargeCatalogueKeepsEveryObjectInOrder) {
    // Far more records than the few objects of the other cases: lines and single
    // points alternating, every object written in catalogue order.
    constexpr int kTriples = 15000;
    const auto value = [](int whole) {
        const std::string text = std::to_string(whole) + ".000";
        return std::string(12 - text.size(), ' ') + text;
    };
    std::string catalogue;
    std::vector<std::string> expected;
    for (int i = 0; i < kTriples; ++i) {
        const std::string x = std::to_string(i) + ".000";
        catalogue += pointRecord(std::to_string(3 * i + 1), "VEJ1", x, "1.000") +
                     pointRecord(std::to_string(3 * i + 2), "VEJ9", x, "2.000") +
                     pointRecord(std::to_string(3 * i + 3), "TRE0", x, "3.000");
        expected.push_back(l80("%KVE%U12 %B Vejkant"));
        expected.push_back(l80("%L1KR   " + value(i) + value(1) + value(i) + value(2)));
        expected.push_back(l80("%KTR%U5"));
        expected.push_back(l80("%P1K    " + value(i) + value(3)));
    }
    expected.push_back("%D");
    expected.push_back("%S");
    write("in.pkt", catalogue);
    const HostResult r = run();
    ASSERT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{" 45000 punkter læst fra in.pkt"});
    EXPECT_EQ(objects(), expected);
}

TEST_F(Zov2Dsfl, EndLineCountBeyondFiveDigitsIsWritten) {
    std::string catalogue;
    for (int i = 1; i <= 100000; ++i)
        catalogue += pointRecord(std::to_string(i), "TRE0", std::to_string(i) + ".000", "1.000");
    write("in.pkt", catalogue);
    const HostResult r = run();
    ASSERT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{" 100000 punkter læst fra in.pkt"});
}

TEST_F(Zov2Dsfl, TextsRotationsSizesAndDx) {
    args.textSizes = "1";
    write("in.pkt", "10 TXT  5.00  6.00  90.0  300  7 Vej\r\n"
                    "10 TXT  5.00  6.00  450.0  300  14 Vej\r\n"
                    "10 DXT  5.00  6.00  0.0  300  0 12A\r\n");
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "%VV 300",
        "%DNAVN \"Vej\"",
        "%TT5   3.0",
        "%TT6   3.0",
        "%T5            5.000       6.000",
        "%D",
        "%VV 300",
        "%DNAVN \"Vej\"",
        "%TT5   3.0",
        "%TT6   3.0",
        "%T9            5.000       6.000",
        "%D",
        "%DHUSNR \"12A\"",
        "%TT5   3.0",
        "%TT6   3.0",
        "%D",
        "%D",
        "%S",
    };
    EXPECT_EQ(objects(), expected);
}

TEST_F(Zov2Dsfl, PointNumberAndHeightTextsKeepTheFilterAndSkipUndefinedValues) {
    args.pointNumbers = "1";
    args.heightTexts = "1";
    args.filter = "1";
    write("filt.pkt", "47 1>2\r\n");
    args.filterCatalogue = "filt.pkt";
    write("in.pkt", pointRecord("1", "TRE0", "1.000", "2.000", "3.25") +
                        pointRecord("2", "TRE0", "4.000", "5.000") +
                        pointRecord("3", "TRE0", "7.000", "8.000", "9.000"));
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    const std::vector<std::string> expected = {
        l80("%KTR%U5"),
        l80("%P1K           1.000       2.000"),
        l80("%P1K           4.000       5.000"),
        "%VV 200",
        "%DPKTNR 1              %B   Punktnummer                             ",
        "%T7            1.000       2.000",
        "%DPKTNR 2              %B   Punktnummer                             ",
        "%T7            4.000       5.000",
        "%D",
        "%VV 200",
        "%DKOTE 3.250   %B   Kote                                    ",
        "%T7            1.000       2.000",
        "%D",
        "%S",
    };
    EXPECT_EQ(objects(), expected);
}

TEST_F(Zov2Dsfl, CarriedLinesAreCopiedAndEndTheObject) {
    args.carried = "1";
    write("in.pkt", pointRecord("1", "VEJ1", "1.0", "1.0") + "90 %DVEJNAVN \"Gaden\"\r\n" +
                        pointRecord("2", "VEJ9", "2.0", "2.0"));
    const HostResult r = run();
    EXPECT_EQ(r.errors, std::vector<std::string>{
                            "Post nr.:       1 Fejl: Objektafslutning forkert, kode:VEJ"});
    const std::vector<std::string> expected = {l80("%KVE%U12 %B Vejkant"),
                                               l80("%L1KR          1.000       1.000"),
                                               "%DVEJNAVN \"Gaden\"", "%D", "%S"};
    EXPECT_EQ(objects(), expected);
}

TEST_F(Zov2Dsfl, ListingHeadingAndEndLine) {
    args.dsfl = std::string(60, 'd') + ".dsf";
    write("in.pkt", pointRecord("1", "TRE0", "1.0", "1.0"));
    ASSERT_EQ(run().errors, std::vector<std::string>{});
    const std::string listing = read("out.res");
    const std::string heading = " DSFL Filoversigt, fil: " + std::string(56, 'd');
    EXPECT_NE(listing.find(heading + "\r\n " + std::string(heading.size() - 1, '*') +
                           "\r\n \r\n Hovedoplysninger\r\n"),
              std::string::npos);
    EXPECT_NE(listing.find(" %H1 Test\r\n %H3 YX\r\n"), std::string::npos);
    EXPECT_NE(listing.find("\r\n Kode liste\r\n ----------\r\n \r\n Kode           Kode tekst\r\n "
                           "\r\n %KTR  %U5\r\n"),
              std::string::npos);
    EXPECT_NE(listing.find("     1 punkter l\xE6st fra in.pkt"), std::string::npos);
}

TEST_F(Zov2Dsfl, UnreadableInputsLeaveAnOlderFileAlone) {
    write("out.dsf", "older\r\n");
    write("in.pkt", pointRecord("1", "TRE0", "1.0", "1.0"));
    args.codeTable = "missing.kod";
    HostResult r = run();
    // The code table that is not there is named.
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :missing.kod findes ikke !"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_EQ(read("out.dsf"), "older\r\n");
    args.codeTable = "tab.kod";
    args.catalogue = "missing.pkt";
    r = run();
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :missing.pkt findes ikke !"});
    EXPECT_EQ(read("out.dsf"), "older\r\n");
}

} // namespace
} // namespace zov::zovconv::testing
