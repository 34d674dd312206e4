// The result listing's page layout: where page breaks fall under each header style,
// what the header lines hold at each paper width, and that nothing is written while
// the listing is closed.
#include <string>

#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "run_fixture.h"

using namespace zov::complib;

namespace result_listing_test {

constexpr int kChannel = 15;

std::string pad(std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
}

class ResultListing : public zov::complib::testing::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        RunState& s = runState();
        s.title = pad("Horisont udj\xE6vning", 80);
        for (int i = 0; i < 8; ++i)
            s.administrationLines[static_cast<std::size_t>(i)] =
                pad("Adm " + std::to_string(i + 1), 80);
        s.date = "20261215";
        s.time = "2036    ";
    }
    void start(std::string_view width = "80", std::string_view header = "JA") {
        runState().parameters.setText(9, width);
        runState().parameters.setText(35, header);
        _filhead_();
        listingState() = ListingState{kChannel, 0, 1, listingState().pageLength};
        open(kChannel, "run.res", kModeOpenOrCreate, kKindListing);
        runState().listingOpen = true;
    }
    // Writes n body lines "Linie k", the first with page length 1.
    void lines(int n, int mode = 0) {
        for (int k = 1; k <= n; ++k)
            _wrres_(std::string_view("Linie " + std::to_string(k)), mode,
                    k == 1 ? 1 : listingState().pageLength);
    }
    std::vector<std::string> finish() {
        closeChannel(kChannel);
        return records("run.res");
    }
};

std::string dashes80() {
    return " " + std::string(79, '-');
}

TEST_F(ResultListing, DefaultPagesAndHeader) {
    start();
    lines(100);
    const auto r = finish();
    ASSERT_EQ(r.size(), 1 + 11 + 44 + 1 + 11 + 44 + 1 + 11 + 12u);
    EXPECT_EQ(r[0], "\f");
    EXPECT_EQ(r[1], dashes80());
    EXPECT_EQ(r[2],
              pad(" Horisont udj\xE6vning" + std::string(12, ' ') + "Vers: 6.2", 71) + "Side  1  ");
    EXPECT_EQ(r[3], dashes80());
    EXPECT_EQ(r[4], pad(" Adm 1", 50) + "Opgave  : " + pad("Adm 6", 20));
    EXPECT_EQ(r[5], pad(" Adm 2", 50) + "Journal : " + pad("Adm 7", 20));
    EXPECT_EQ(r[6], pad(" Adm 3", 50) + "Dato    : " + pad("20261215", 20));
    EXPECT_EQ(r[7], pad(" Adm 4", 50) + "Tid     : " + pad("2036", 20));
    EXPECT_EQ(r[8], pad(" Adm 5", 50) + "Init.   : " + pad("Adm 8", 20));
    EXPECT_EQ(r[9], dashes80());
    EXPECT_EQ(r[10], std::string(80, ' '));
    EXPECT_EQ(r[11], std::string(80, ' '));
    EXPECT_EQ(r[12], "Linie 1");
    EXPECT_EQ(r[55], "Linie 44");
    EXPECT_EQ(r[56], "\f");
    EXPECT_EQ(r[58].substr(71), "Side  2  ");
    EXPECT_EQ(r[68], "Linie 45");
}

TEST_F(ResultListing, FirstPageHeaderOnly) {
    start("80", "S1");
    std::int32_t due = -1;
    _chk_sideskift_(due, 55);
    EXPECT_EQ(due, 1);
    lines(44 + 53 + 1);
    const auto r = finish();
    EXPECT_EQ(r[12], "Linie 1");
    EXPECT_EQ(r[55], "Linie 44");
    EXPECT_EQ(r[56], "\f");
    EXPECT_EQ(r[57].substr(71, 7), "Side  2");
    EXPECT_EQ(r[58], " ");
    EXPECT_EQ(r[59], "Linie 45");
    EXPECT_EQ(r[111], "Linie 97");
    EXPECT_EQ(r[112], "\f");
    EXPECT_EQ(r[114], " ");
    EXPECT_EQ(r[115], "Linie 98");
}

TEST_F(ResultListing, NoHeadersOnlyTheClosingBreak) {
    runState().parameters.setText(221, "JA");
    start("80", "NEJ");
    std::int32_t due = -1;
    _chk_sideskift_(due, 1);
    EXPECT_EQ(due, 0);
    lines(60);
    EXPECT_EQ(listingState().lineCount, 61 - 55); // wrapped once, nothing written for it
    _close_ref_();
    const auto r = finish();
    ASSERT_EQ(r.size(), 61u);
    EXPECT_EQ(r[0], "Linie 1");
    EXPECT_EQ(r[60], "\f");
}

TEST_F(ResultListing, PageBreakWords) {
    runState().parameters.setText(220, "NEJ");
    runState().parameters.setText(34, "2");
    start();
    lines(45);
    auto r = finish();
    EXPECT_EQ(r[0], dashes80()); // no break before the first header
    EXPECT_EQ(r[55], "1");       // the carriage-control character
    runState().parameters.setText(34, "3");
    start();
    lines(45);
    r = finish();
    EXPECT_EQ(r.size(), 11 + 44 + 11 + 1u); // no page-break records at all
}

TEST_F(ResultListing, NarrowAndWidePaper) {
    start("72");
    _wrres_(std::string_view(std::string(100, 'x')), 0, 1);
    auto r = finish();
    EXPECT_EQ(r[1], std::string(7, ' ') + std::string(73, '-'));
    EXPECT_EQ(r[2].substr(0, 26), std::string(8, ' ') + "Horisont udj\xE6vning");
    EXPECT_EQ(r[2].substr(38, 9), "Vers: 6.2");
    EXPECT_EQ(r[4].substr(0, 13), std::string(8, ' ') + "Adm 1");
    EXPECT_EQ(r[4].substr(57), "Opgave  : " + pad("Adm 6", 13)); // the value is cut at column 80
    EXPECT_EQ(r[12], std::string(8, ' ') + std::string(72, 'x'));

    start("132");
    _wrres_(std::string_view(std::string(100, 'x')), 0, 1);
    r = finish();
    EXPECT_EQ(r[1].size(), 132u);
    EXPECT_EQ(r[2].substr(123, 7), "Side  1");
    EXPECT_EQ(r[4].substr(101, 15), "Opgave  : Adm 6");
    EXPECT_EQ(r[12], std::string(100, 'x'));
}

TEST_F(ResultListing, BlankLinesSpacingAndPageNumbers) {
    start();
    _wrres_(std::string_view("   "), 0, 1);
    _wrres_(std::string_view("Med luft"), 1, 55);
    EXPECT_EQ(listingState().lineCount, 4);
    listingState().pageCount = 999;
    _wrres_(std::string_view("Side tusind"), 0, 1);
    const auto r = finish();
    EXPECT_EQ(r[12], " ");
    EXPECT_EQ(r[13], "Med luft");
    EXPECT_EQ(r[14], "");
    EXPECT_EQ(r[17].substr(71, 7), "Side***");
}

TEST_F(ResultListing, CatalogueOverview) {
    start();
    runState().openedFiles = {{kKindPoints, "/prj/maal.pkt   "}, {kKindListing, "/prj/run.res"}};
    _wrres_(std::string_view("Start"), 0, 1);
    _wrkata_();
    auto r = finish();
    EXPECT_EQ(r[13], " Katalog oversigt:");
    EXPECT_EQ(r[14], " Punktkatalog        : /prj/maal.pkt");
    EXPECT_EQ(r[15], " Resultatkatalog     : /prj/run.res");
    EXPECT_EQ(r[16], " ");
    EXPECT_EQ(r.size(), 17u);

    _inikat_();
    start();
    listingState().lineCount = 40; // fewer than 6 body lines left: the heading starts a page
    _wrkata_();
    r = finish();
    EXPECT_EQ(r[0], "\f");
    EXPECT_EQ(r[12], " Katalog oversigt:");
    EXPECT_EQ(r[13].substr(0, 24), " Resultatkatalog     : /"); // the listing itself
    EXPECT_EQ(r.size(), 15u);
}

TEST_F(ResultListing, ClosedListingWritesNothing) {
    start();
    runState().listingOpen = false;
    lines(3);
    runState().parameters.setText(221, "JA");
    _close_ref_();
    EXPECT_TRUE(finish().empty());
    EXPECT_EQ(listingState().pageCount, 0);
}

} // namespace result_listing_test

#include "complib/run_setup.h"

namespace result_listing_test {

// The run set-up builds the header from kelu.adm and the page settings of kelu.par.
TEST_F(ResultListing, HeaderFromTheProjectFiles) {
    std::string adm;
    for (int i = 1; i <= 8; ++i)
        adm += " 8  Linie " + std::to_string(i) + "\r\n";
    writeFile("kelu.adm", adm);
    writeFile("kelu.par", " 9 72\r\n10 30\r\n");
    setProgramTitle("Koordinatliste");
    ASSERT_EQ(_getpar_(dir.string()), 0);
    EXPECT_EQ(listingState().pageLength, 30);
    listingState() = ListingState{kChannel, 0, 1, listingState().pageLength};
    open(kChannel, "run.res", kModeOpenOrCreate, kKindListing);
    runState().listingOpen = true;
    lines(20);
    const auto r = finish();
    EXPECT_EQ(r[1].substr(0, 8), std::string(7, ' ') + "-");
    EXPECT_EQ(r[2].substr(8, 14), "Koordinatliste");
    EXPECT_EQ(r[4].substr(8, 7), "Linie 1");
    EXPECT_EQ(r[4].substr(57, 17), "Opgave  : Linie 6");
    EXPECT_EQ(r[12], std::string(8, ' ') + "Linie 1");
    EXPECT_EQ(r[31], "\f"); // 19 body lines fill a page of 30
}

} // namespace result_listing_test
