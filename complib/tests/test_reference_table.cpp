// The reference-point table loads the points that pass the filter up to its limit
// of 5000, says so when more follow, finds points by their 12-character number and
// positions a catalogue for appending without joining its last line.
#include <string>

#include "complib/point_filter.h"
#include "complib/reference_points.h"
#include "complib/reference_table.h"
#include "run_fixture.h"

using namespace zov::complib;

namespace reference_table_test {

std::string pad(std::string s, std::size_t w = 12) {
    s.resize(w, ' ');
    return s;
}

class ReferenceTable : public zov::complib::testing::RunFixture {
protected:
    std::int32_t load(const std::string& text, std::int32_t count = 0) {
        writeFile("fix.pkt", text);
        open(13, "fix.pkt", kModeExisting);
        _lref_(13, count);
        closeChannel(13);
        return count;
    }
    static std::string points(int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i)
            text += " 6 " + std::to_string(i) + " K1 " + std::to_string(i) + ".5 " +
                    std::to_string(2 * i) + " 3\r\n";
        return text;
    }
};

TEST_F(ReferenceTable, LoadsUpToTheLimit) {
    EXPECT_EQ(load(points(1, 5000)), 5000);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(referencePoints().pointNumbers[4999], pad("5000"));
    EXPECT_NEAR(referencePoints().first[4999], 5000.5, 1e-9);

    EXPECT_EQ(load(points(1, 5000) + " 8 comment\r\n"), 5000);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Der er indl\xE6st for mange punkter !");
}

TEST_F(ReferenceTable, AppendsAfterTheCountAndSkipsOtherRecords) {
    EXPECT_EQ(load(points(1, 3)), 3);
    EXPECT_EQ(load(" 8 comment\r\n 2 STATION\r\n" + points(10, 11), 3), 5);
    EXPECT_EQ(referencePoints().pointNumbers[3], pad("10"));
    EXPECT_EQ(load(points(20, 20), -4), 1); // a negative count starts the table afresh
}

TEST_F(ReferenceTable, FilteredPointsTakeNoEntry) {
    writeFile("f.flt", "47 2>3\r\n");
    std::int32_t status = -1;
    _setfil2_(path("f.flt"), status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(load(points(1, 5)), 2);
    EXPECT_EQ(referencePoints().pointNumbers[0], pad("2"));
    EXPECT_EQ(referencePoints().pointNumbers[1], pad("3"));
}

TEST_F(ReferenceTable, LookUps) {
    load(points(1, 3) + points(2, 2));
    referencePoints().first[3] = -1; // a second entry numbered 2
    double x = 0, y = 0, z = 0;
    std::int32_t status = -1;
    _fpunkt_(pad("2"), 4, "Fikspunkt findes ikke", x, y, z, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(x, 2.5, 1e-9);
    EXPECT_NEAR(y, 4, 1e-9);
    EXPECT_TRUE(errors.empty());

    x = 77;
    _fpunkt_("9", 4, "Fikspunkt findes ikke   ", x, y, z, status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(x, 77);
    _fpunkt_("3", 2, "INGEN besked", x, y, z, status); // beyond the first n entries
    EXPECT_EQ(status, 2);
    _fpunkt_("9", 4, "", x, y, z, status);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Fikspunkt findes ikke, punktnr : 9");
    EXPECT_EQ(errors[1], ", punktnr : 9");

    std::int32_t index = -1;
    _findit_("2", 4, index);
    EXPECT_EQ(index, 2);
    _findit_("3", 2, index);
    EXPECT_EQ(index, 0);
    _findit_("3", 99999, index);
    EXPECT_EQ(index, 3);
    referencePoints().pointNumbers[0] = pad("");
    _findit_("", 4, index);
    EXPECT_EQ(index, 0);
    _fpunkt_("", 4, "INGEN", x, y, z, status);
    EXPECT_EQ(status, 0); // blanks compare like any other number
}

TEST_F(ReferenceTable, AppendPosition) {
    writeFile("a.pkt", " 6 1 K 1 2 3\r\n 6 2 K 1 2 3");
    open(12, "a.pkt", kModeExisting);
    _appfil_(12);
    writeLine(12, " 6 3 K 1 2 3");
    closeChannel(12);
    EXPECT_EQ(readFile("a.pkt"), " 6 1 K 1 2 3\r\n 6 2 K 1 2 3\r\n 6 3 K 1 2 3\r\n");

    writeFile("b.pkt", " 6 1 K 1 2 3\r\n");
    open(12, "b.pkt", kModeExisting);
    _appfil_(12);
    writeLine(12, " 6 2 K 1 2 3");
    closeChannel(12);
    EXPECT_EQ(readFile("b.pkt"), " 6 1 K 1 2 3\r\n 6 2 K 1 2 3\r\n");
}

} // namespace reference_table_test
