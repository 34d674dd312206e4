// Code tables are read in all three layouts (key lines, the desktop's version 6,
// version 1) and rows written by `_wcode_` read back; bad key lines are reported and
// never make a row read outside its 132 columns.
#include <string>

#include "complib/code_table.h"
#include "complib/files.h"
#include "run_fixture.h"

using namespace zov::complib;

namespace {

constexpr int kChannel = 14;

// A line with texts placed at 1-based columns.
struct Line {
    std::string text = std::string(132, ' ');
    Line& at(int column, std::string_view value) {
        text.replace(static_cast<std::size_t>(column - 1), value.size(), value);
        return *this;
    }
    std::string str() const { return std::string(text.substr(0, text.find_last_not_of(' ') + 1)); }
};

class CodeTable : public zov::complib::testing::RunFixture {
protected:
    // Writes the table, runs the layout scan and parses every line.
    std::vector<std::pair<std::int32_t, CodeRow>> read(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const auto& l : lines)
            bytes += l + "\r\n";
        writeFile("table.kod", bytes);
        open(kChannel, "table.kod", kModeExisting);
        _init_code_tab_(kChannel);
        std::vector<std::pair<std::int32_t, CodeRow>> rows;
        std::string line;
        while (readLine(kChannel, line) == kLineRead) {
            CodeRow row;
            std::int32_t status = -1;
            _rcode_(line, row, status);
            rows.emplace_back(status, row);
        }
        closeChannel(kChannel);
        return rows;
    }
};

std::string v6Entry(std::string_view code, std::string_view level, std::string_view height) {
    return Line{}
        .at(1, code)
        .at(8, "K1")
        .at(11, "1234567")
        .at(20, "  5")
        .at(24, level)
        .at(27, " 17")
        .at(31, "2")
        .at(33, " 3")
        .at(36, " 21")
        .at(40, "celle")
        .at(47, height)
        .at(55, "   1.25")
        .at(63, "Skel mod vej")
        .at(82, " --- ")
        .at(87, "desktop fields")
        .str();
}

TEST_F(CodeTable, DesktopVersionSixTable) {
    const auto rows =
        read({"999   ZOV kodetabel V6 (2026.12.15) #2D", "999", v6Entry("SKEL1", " 4", "   2.50"),
              v6Entry("9991", " 4", "   2.50"), v6Entry("VEJ", "  ", "       ")});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(codeTableLayout().version, 6);
    EXPECT_FALSE(codeTableLayout().keyLines);
    EXPECT_EQ(rows[0].first, 1);
    EXPECT_EQ(rows[1].first, 1);
    EXPECT_EQ(rows[3].first, 1); // a code beginning with 999 is skipped like a header
    ASSERT_EQ(rows[2].first, 0);
    const CodeRow& r = rows[2].second;
    EXPECT_EQ(r.code, "SKEL1     ");
    EXPECT_EQ(r.dsflFirst, "K1");
    EXPECT_EQ(r.dsflSecond, "1234567");
    EXPECT_EQ(r.accu, 5);
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.colour, 17);
    EXPECT_EQ(r.lineStyle, 2);
    EXPECT_EQ(r.lineWidth, 3);
    EXPECT_EQ(r.font, 21);
    EXPECT_EQ(r.cell, "CELLE ");
    EXPECT_EQ(r.textHeight, 250);
    EXPECT_EQ(r.textWidth, 125);
    EXPECT_EQ(r.remark, "Skel mod vej" + std::string(28, ' '));
    EXPECT_EQ(r.theme, "---");
    // Empty level 0, empty text height 100.
    ASSERT_EQ(rows[4].first, 0);
    EXPECT_EQ(rows[4].second.level, 0);
    EXPECT_EQ(rows[4].second.textHeight, 100);
}

TEST_F(CodeTable, VersionOneUnlessSomeLineHoldsV6) {
    const std::string row =
        Line{}.at(1, "K10").at(5, "K2").at(8, "7654321").at(21, "12").at(44, "   3.00").str();
    auto rows = read({row, Line{}.at(1, "B1").at(28, " ").str()});
    EXPECT_EQ(codeTableLayout().version, 1);
    ASSERT_EQ(rows[0].first, 0);
    EXPECT_EQ(rows[0].second.code, "K10       ");
    EXPECT_EQ(rows[0].second.dsflSecond, "7654321");
    EXPECT_EQ(rows[0].second.level, 12);
    EXPECT_EQ(rows[0].second.textHeight, 300);
    EXPECT_EQ(rows[1].second.lineWidth, -999); // empty line width stays undefined
    EXPECT_EQ(rows[1].second.colour, 0);

    rows = read({row, Line{}.at(1, "B1").at(60, "V6 i bemærkning").str()});
    EXPECT_EQ(codeTableLayout().version, 6);
}

TEST_F(CodeTable, KeyLineLayout) {
    const auto rows = read({
        "!TYP   2  11",
        "!DSF  13  22",
        "!LVL  24  25",
        "!TXT  27  33",
        "!BEM  35  60",
        "!XYZ   1   2",
        "999 header",
        Line{}
            .at(1, "*SKEL")
            .at(13, "%KXX%K1234")
            .at(24, " 7")
            .at(27, "2.5")
            .at(35, "remark kept")
            .str(),
        Line{}.at(1, "*VEJ").at(13, "A12345678").str(),
        Line{}.at(1, "*").at(24, " 7").str(),
        Line{}.at(1, " SKEL").str(),
    });
    EXPECT_TRUE(codeTableLayout().keyLines);
    EXPECT_FALSE(codeTableLayout().present[3]);
    EXPECT_FALSE(codeTableLayout().present[11]);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].first, 1) << i;
    ASSERT_EQ(rows[7].first, 0);
    const CodeRow& r = rows[7].second;
    EXPECT_EQ(r.code, "SKEL      ");
    EXPECT_EQ(r.dsflFirst, "XX");
    EXPECT_EQ(r.dsflSecond, "1234   ");
    EXPECT_EQ(r.level, 7);
    EXPECT_EQ(r.textHeight, 250);
    EXPECT_EQ(r.textWidth, 250);
    EXPECT_EQ(r.remark.substr(0, 11), "remark kept");
    EXPECT_EQ(r.accu, CodeRow{}.accu); // not present: the caller's value
    ASSERT_EQ(rows[8].first, 0);
    EXPECT_EQ(rows[8].second.dsflFirst, "1 ");
    EXPECT_EQ(rows[8].second.dsflSecond, "2345678");
    EXPECT_EQ(rows[9].first, 1);  // "*" with a blank code
    EXPECT_EQ(rows[10].first, 1); // no "*"
}

TEST_F(CodeTable, BadKeyLinesAreReportedAndLeftOut) {
    const auto rows = read({"!TYP   1   6", "!COL -999  5", "!LVL", "!BEM  60 200", "!CEL  abc  9",
                            "!FON  20  10", "*ABC   12", std::string(300, 'x'),
                            std::string("*\x01\x02\xff junk", 9)});
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], " Fejl i kodetabel, linie:     2 ,v\xE6rdi: !COL -999  5");
    EXPECT_FALSE(codeTableLayout().present[5]);
    EXPECT_FALSE(codeTableLayout().present[12]);
    EXPECT_FALSE(codeTableLayout().present[8]);
    ASSERT_EQ(rows[0].first, 1);
    EXPECT_EQ(rows[6].first, 0);
    EXPECT_EQ(rows[6].second.code, "*ABC      ");
    EXPECT_EQ(rows[6].second.colour, CodeRow{}.colour);
}

TEST_F(CodeTable, WrittenRowsReadBack) {
    open(kChannel, "new.kod", kModeOpenOrCreate, kKindCodeTable);
    CodeRow row;
    row.code = "ABCDE     ";
    row.dsflFirst = "K ";
    row.dsflSecond = "1234   ";
    row.accu = 7;
    row.level = 12;
    row.colour = 1000;
    row.lineStyle = 3;
    row.lineWidth = -999;
    row.font = 5;
    row.cell = "      ";
    row.textHeight = 250;
    row.textWidth = 125;
    row.remark = "A remark longer than nineteen characters";
    row.theme = "   ";
    _wcode_(kChannel, row);
    closeChannel(kChannel);
    const auto written = records("new.kod");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(
        written[0],
        "ABC K  1234       7 12 *** 3 **   5 -         2.50    1.25 A remark longer tha -     ");
    const auto rows = read({written[0]});
    ASSERT_EQ(rows[0].first, 0);
    const CodeRow& r = rows[0].second;
    EXPECT_EQ(r.code, "ABC       ");
    EXPECT_EQ(r.accu, 7);
    EXPECT_EQ(r.level, 12);
    EXPECT_EQ(r.textHeight, 250);
    EXPECT_EQ(r.textWidth, 125);
    EXPECT_EQ(r.cell, "-     ");
    EXPECT_EQ(r.remark, "A remark longer tha" + std::string(21, ' '));
    EXPECT_EQ(r.theme, "-  ");
}

} // namespace
