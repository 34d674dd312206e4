// The listing line formatters place every field at its columns with the listing
// decimals; the two missing-value tests, right-justification, the north-first
// exchange and overflow asterisks are checked as tables of cases.
#include <string>

#include "complib/listing_lines.h"
#include "complib/run_state.h"
#include "run_fixture.h"

using namespace zov::complib;

namespace listing_lines_test {

// U goes in wherever a case needs a missing value. It prints as -999.999, so the -999.995 used
// below is 0.004 away from it: missing to a test with tolerance 0.01, an ordinary number to one
// with 0.0001.
constexpr double U = kMissingReal;

// Fills with blanks or cuts, so the result has w characters whatever the length of s.
std::string pad(std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
}

// Columns from..to (1-based, inclusive) of a line.
std::string cols(const std::string& line, int from, int to) {
    // Columns 14 to 22 become substr(13, 9). A line that ends inside the range gives a shorter
    // text and fails the comparison; a line shorter than from - 1 characters makes substr throw.
    return line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

class ListingLines : public zov::complib::testing::RunFixture {
protected:
    const std::string number = pad("12", 12);
    const std::string code = pad("K1", 10);
};

// expected must hold to - from + 1 characters with its blanks, 9 for columns 14 to 22, since the
// whole slice is compared. name is shown only when the check fails.
struct FieldCase {
    const char* name;
    std::string line;
    int from, to;
    const char* expected;
};

TEST_F(ListingLines, FieldsAtTheirColumns) {
    // Each call of _rwpktq_ in these tests gets a line already 80 characters long, while the other
    // formatters start from an empty string.
    std::string wa80, wa132, wa132z, wa132oz, wa80z, wa80oz, wnu132, wnu80, whu132, whu80, whpkt,
        rwken, rwdet, rwpobs, rwpktq(80, ' ');
    _wa80_(wa80, number, 123.45678, U, -999.995, 1.5, 10, 20, -0.25);
    _wa132_(wa132, number, code, 6100000.1234, 500000, 1, 2, 3, 4, 5, 6, 7);
    _wa132z_(wa132z, number, code, 1, 2, 3.5, 4, 5, 6, 7, 8, 9);
    _wa132oz_(wa132oz, number, code, 1, 2, 3, 4.5, 5.5, 6.5);
    _wa80z_(wa80z, number, code, 1, 2, 3, 4, 5, 6);
    _wa80oz_(wa80oz, number, code, 1.25, 2.25, 3.25);
    // The values carry more decimals than some fields print, so a wrong decimal count shows: 12.34
    // has to come out as 12.3 in the second field.
    const double net[8] = {123.4567, 12.34, 3.4, 99.5, 100.1234, 100.1, -5.5, 1.25};
    // All 12 characters of each name are significant, which makes the cuts visible: the station is
    // printed whole at 2-13 but loses its last character at 116-126, and the target keeps only 10.
    _wnu132_(wnu132, pad("STATION12345", 12), pad("TARGET123456", 12), net, "**  *");
    const double net7[7] = {1, 2, 3, 4, 5, 6, 7};
    _wnu80_(wnu80, number, net7);
    const double height[8] = {1.5, 99.1234, 12.4, 3, 4.5, 6.25, 7, 8.125};
    _whu132_(whu132, number, pad("T", 12), height, "flag");
    _whu80_(whu80, number, net7);
    // 0.00125 lies halfway between two values of four decimals and is expected to go up, to
    // 0.0013.
    _whpkt_(whpkt, number, 1, 2, 3, 0.00125);
    _rwken_(rwken, number, code, 1, 2, 1.5, 123.4567);
    _rwdet_(rwdet, number, code, 1, 2, 1.5, 123.4567, 0.1, U);
    _rwpobs_(rwpobs, number, code, 1, 2, 1.5, 12);
    // The same -999.995 that _wa80_ leaves blank above has to be printed here, because this
    // formatter applies the narrower missing-value test.
    _rwpktq_(rwpktq, number, code, 1, 2, -999.995);

    const FieldCase cases[] = {
        {"wa80 V1", wa80, 14, 22, " 123.4568"},
        {"wa80 undefined A1", wa80, 23, 31, "         "},
        {"wa80 near-undefined is missing at 0.01", wa80, 32, 40, "         "},
        {"wa80 Perp", wa80, 70, 79, "    -0.250"},
        {"wa132 code", wa132, 15, 24, "K1        "},
        {"wa132 first", wa132, 25, 36, " 6100000.123"},
        {"wa132 second", wa132, 37, 48, "  500000.000"},
        {"wa132 Perp", wa132, 109, 118, "     7.000"},
        {"wa132 number again", wa132, 120, 131, "12          "},
        {"wa132z height", wa132z, 49, 60, "       3.500"},
        {"wa132z SA2", wa132z, 110, 118, "    9.000"},
        {"wa132oz Nedstk", wa132oz, 87, 96, "    6.500 "},
        {"wa80z SA2", wa80z, 70, 78, "    6.000"},
        {"wa80oz Fodp", wa80oz, 26, 35, "    1.250 "},
        {"wnu132 station", wnu132, 2, 13, "STATION12345"},
        {"wnu132 target cut to 10", wnu132, 14, 23, "TARGET1234"},
        {"wnu132 value 2 F10.1", wnu132, 35, 44, "      12.3"},
        {"wnu132 value 7 F11.1", wnu132, 86, 96, "       -5.5"},
        {"wnu132 remark", wnu132, 104, 114, "**  *      "},
        {"wnu132 station again", wnu132, 116, 126, "STATION1234"},
        {"wnu80 value 6", wnu80, 63, 73, "        6.0"},
        {"whu132 prism height F6.H", whu132, 24, 29, "  1.50"},
        {"whu132 value 3 F10.0", whu132, 41, 50, "       12."},
        {"whu132 value 8 F11.D", whu132, 90, 100, "      8.125"},
        {"whu80 value 7", whu80, 71, 75, "  7.0"},
        {"whpkt number not justified", whpkt, 2, 13, "12          "},
        {"whpkt height error F8.4", whpkt, 51, 58, "  0.0013"},
        {"rwken distance F9.D", rwken, 55, 63, "  123.457"},
        {"rwdet eccentricity", rwdet, 65, 71, "  0.100"},
        {"rwdet missing eccentricity", rwdet, 74, 80, "       "},
        {"rwpobs target height", rwpobs, 45, 49, " 1.50"},
        {"rwpktq near-undefined printed at 0.0001", rwpktq, 56, 65, "  -999.995"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cols(c.line, c.from, c.to), c.expected) << c.name;
    // The last field checked ends at column 79 in wa80 and 131 in wa132, so the sizes show that
    // the lines are filled up to their full width.
    EXPECT_EQ(wa80.size(), 80u);
    EXPECT_EQ(wa132.size(), 132u);
}

TEST_F(ListingLines, RightJustifySwitch) {
    // The line starts full of # so that a field that leaves some of its columns unwritten cannot
    // pass as blank.
    std::string line(80, '#');
    _rwpktq_(line, number, code, 1, 2, 3);
    EXPECT_EQ(cols(line, 4, 5), "12");
    // Entry 42 set to JA moves both texts to the right end of their fields: ten blanks and 12 in
    // columns 4-15, eight blanks and K1 in 17-26.
    runState().parameters.setText(42, "JA");
    _rwpktq_(line, number, code, 1, 2, 3);
    EXPECT_EQ(cols(line, 4, 15), "          12");
    EXPECT_EQ(cols(line, 17, 26), "        K1");
}

// Each call passes 1 before 2, so a 2.000 in the left field proves the exchange. The coordinate
// errors of _wnpkt_ change places along with their coordinates, whereas _wa132_ keeps the order of
// its arguments even with northFirst set.
TEST_F(ListingLines, NorthFirstExchange) {
    runState().northFirst = true;
    std::string pkt(80, ' '), wn, wh, wa;
    _rwpktq_(pkt, number, code, 1, 2, 3);
    EXPECT_EQ(cols(pkt, 28, 39), "       2.000");
    EXPECT_EQ(cols(pkt, 42, 53), "       1.000");
    _wnpkt_(wn, number, 1, 2, 0.001, 0.002, 0.003);
    EXPECT_EQ(cols(wn, 15, 26), "       2.000");
    EXPECT_EQ(cols(wn, 43, 50), "   0.002");
    _whpkt_(wh, number, 1, 2, 3, 0.1);
    EXPECT_EQ(cols(wh, 14, 25), "       2.000");
    _wa132_(wa, number, code, 1, 2, U, U, U, U, U, U, U);
    EXPECT_EQ(cols(wa, 25, 36), "       1.000");
    std::string obs;
    runState().parameters.setText(8, "6");
    _rwobs_(obs, number, code, 1, 2, 3, 1.5, U, U, 10, 20, 5);
    // An assertion that ends the test, because cols would throw on a line too short to reach these
    // columns.
    ASSERT_GE(obs.size(), 102u);
    EXPECT_EQ(cols(obs, 65, 76), "      20.000");
    EXPECT_EQ(cols(obs, 79, 90), "      10.000");
    EXPECT_EQ(cols(obs, 93, 102), "     5.000");
    EXPECT_EQ(cols(obs, 58, 62), " 1.50");
}

// The call stays the same and only entry 8 changes, so each difference comes from the variant: the
// height 1.5 is printed under 3 but left blank under 1, 2 and 9, while the distance at 48-55
// appears under each variant.
TEST_F(ListingLines, ObservationVariants) {
    struct Case {
        const char* variant;
        int from, to;
        const char* expected;
    } cases[] = {
        {"1", 58, 62, "     "}, {"2", 65, 71, "  0.100"}, {"2", 58, 62, "     "},
        {"3", 58, 62, " 1.50"}, {"4", 74, 80, "  0.200"}, {"5", 65, 76, "      10.000"},
        {"9", 58, 62, "     "},
    };
    for (const auto& c : cases) {
        runState().parameters.setText(8, c.variant);
        std::string line;
        _rwobs_(line, number, code, 1, 2, 3.5, 1.5, 0.1, 0.2, 10, 20, 5);
        EXPECT_EQ(cols(line, 48, 55), "   3.500") << c.variant;
        EXPECT_EQ(cols(line, c.from, c.to), c.expected) << c.variant;
    }
}

TEST_F(ListingLines, PointErrorNeedsBothCoordinateErrors) {
    std::string line;
    // With the second coordinate error missing, the point error stays blank although 0.003 was
    // passed for it.
    _wnpkt_(line, number, 1, 2, 0.001, U, 0.003);
    EXPECT_EQ(cols(line, 53, 60), "        ");
    EXPECT_EQ(cols(line, 63, 71), "         ");
    _wnpkt_(line, number, 1, 2, 0.001, 0.002, U);
    EXPECT_EQ(cols(line, 63, 71), " -999.999"); // written whatever its own value
}

TEST_F(ListingLines, OverflowAndHeading) {
    // The decimals asked for do not fit 12 columns here: seven digits and the point leave room for
    // four, so .123456 is rounded to .1235. The 13 digits of the next number do not fit even
    // without decimals.
    runState().parameters.setText(7, "9");
    std::string line(80, ' ');
    // A 7-digit northing keeps its digits with the decimals that fit; a whole part wider
    // than the field still gives asterisks.
    _rwpktq_(line, number, code, 6100000.123456, 2, 3);
    EXPECT_EQ(cols(line, 28, 39), "6100000.1235");
    _rwpktq_(line, number, code, 1234567890123.0, 2, 3);
    EXPECT_EQ(cols(line, 28, 39), std::string(12, '*'));
    std::string heading;
    _wnyhed_(heading);
    // The pieces follow the fields of _wnpkt_: the two coordinates at 15-26 and 29-40, the errors
    // at 43-50, 53-60 and 63-71. They add up to 71 characters, and blanks fill the rest up to 80.
    const std::string expected = " " + pad("Pktnr", 12) + " " + "        Y   " + "  " +
                                 "        X   " + "  " + "    M-Y " + "  " + "    M-X " + "  " +
                                 "    M-P  ";
    EXPECT_EQ(heading, pad(expected, 80));
}

} // namespace listing_lines_test
