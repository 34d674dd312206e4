// Golden lines of every record kind. Fixed columns are what other programs and eyes rely
// on, so each line is compared byte for byte; the rulers above the goldens count columns.

#include "capture.h"
#include "complib/records.h"
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zov::complib;
using namespace zov::complib::testing;
using namespace zov::platform::literals;

namespace record_writers_test {

constexpr double M = kMissingReal;

// A record from its fields: each text placed at its 1-based column, blanks between, the
// whole `width` long (0: up to the last field).
std::string at(std::initializer_list<std::pair<int, std::string>> fields, std::size_t width = 0) {
    std::string line;
    for (const auto& [column, text] : fields) {
        const auto start = static_cast<std::size_t>(column - 1);
        if (line.size() < start + text.size())
            line.resize(start + text.size(), ' ');
        line.replace(start, text.size(), text);
    }
    if (width > 0)
        line.resize(width, ' ');
    return line;
}

class Writers : public ::testing::Test {
protected:
    TempFolder folder{"writers"};
    HostCapture host;

    void SetUp() override { freshRunState(); }

    // The lines `write` produces on a fresh catalogue (CRLF ends checked and removed).
    std::vector<std::string> lines(const std::function<void(int)>& write) {
        const std::string name = folder / "out.pkt";
        int status = kKindPoints;
        _opfile_(20, name, kModeOpenOrCreate, status);
        EXPECT_EQ(status, kOpened);
        write(20);
        closeChannel(20);
        const std::string bytes = readFile(name);
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < bytes.size()) {
            const auto end = bytes.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << "every line ends with CRLF";
            if (end == std::string::npos)
                break;
            out.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return out;
    }
    std::string line(const std::function<void(int)>& write) {
        const auto all = lines(write);
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? std::string() : all.front();
    }
    void setWord(int entry, const char* word) { runState().parameters.setText(entry, word); }
};

// The point of the record layout: number 4-15, code 17-26, coordinates right-justified
// in 28-39 and 42-53, the height ending in column 67, the origin from column 69.
const std::string kPoint = at({{2, "6"},
                               {4, "1001"},
                               {17, "4.2"},
                               {29, "6123456.789"},
                               {44, "589012.345"},
                               {62, "12.300"},
                               {69, "GPS"}});

TEST_F(Writers, PointRecordUnderEachFormatWord) {
    auto point = [&](int ch) {
        std::string number = "1001", code = "4.2";
        _wpkt_(ch, number, code, 6123456.789, 589012.345, 12.3, "GPS");
    };
    EXPECT_EQ(line(point), kPoint); // "OPR", ends at column 71
    setWord(121, "2D");
    EXPECT_EQ(line(point), kPoint.substr(0, 53));
    setWord(121, "3D");
    EXPECT_EQ(line(point), kPoint.substr(0, 67));
    setWord(121, "FULDT");
    const std::string dashes10(10, '-'), dashes6(6, '-');
    EXPECT_EQ(line(point), fixedText(kPoint, 81) + dashes10 + " " + dashes10 + " " + dashes10 +
                               " " + dashes6 + " " + dashes6);
    EXPECT_EQ(line(point).size(), 127u);
    runState().extraReals = {1.5, M, -2.25};
    runState().extraIntegers = {5, kMissingInteger};
    setWord(121, "RVAL");
    EXPECT_EQ(line(point), fixedText(kPoint, 81) + "     1.500 ----------     -2.250");
    EXPECT_TRUE(host.errors.empty());
}

// The writers keep what they derive from the parameters between records: a changed
// entry, and a whole new set of parameters, must both reach the next record.
TEST_F(Writers, EveryParameterChangeReachesTheNextRecord) {
    auto point = [&](int ch) {
        std::string number = "1001", code = "4.2";
        _wpkt_(ch, number, code, 6123456.789, 589012.345, 12.3, "GPS");
    };
    setWord(121, "2D");
    setWord(49, "1");
    EXPECT_EQ(line(point),
              at({{2, "6"}, {4, "1001"}, {17, "4.2"}, {31, "6123456.8"}, {46, "589012.3"}}));
    Parameters copy = runState().parameters;
    runState().parameters = Parameters();
    EXPECT_EQ(line(point), kPoint);
    runState().parameters = copy;
    EXPECT_EQ(line(point).size(), 53u);
}

TEST_F(Writers, PointRecordMissingValuesBlankNamesAndNorthFirst) {
    setWord(121, "3D");
    std::string number = "            ", code = "K";
    EXPECT_EQ(line([&](int ch) { _wpkt_(ch, number, code, 1.0, 2.0, M, ""); }),
              at({{2, "6"},
                  {4, "------------"},
                  {17, "K"},
                  {35, "1.000"},
                  {49, "2.000"},
                  {56, "------------"}}));
    EXPECT_EQ(number, "------------"); // the caller's variable holds the filler afterwards

    runState().northFirst = true;
    number = "7";
    EXPECT_EQ(line([&](int ch) { _wpkt_(ch, number, code, 100.0, 200.0, 3.0, ""); }),
              at({{2, "6"}, {4, "7"}, {17, "K"}, {33, "200.000"}, {47, "100.000"}, {63, "3.000"}}));

    runState().northFirst = false;
    runState().parameters.setText(42, "JA");
    runState().parameters.setText(49, "0");
    EXPECT_EQ(line([&](int ch) { _wpkt_(ch, number, code, 1234.4, 2.0, 3.0, ""); }),
              at({{2, "6"}, {15, "7"}, {26, "K"}, {35, "1234."}, {52, "2."}, {63, "3.000"}}));
}

// Coordinates of 6 and 7 whole digits (as under System 34 and UTM) under every choice
// of catalogue decimals: written with the decimals chosen while they fit the 12 columns,
// with as many as fit beyond that and one warning, never as asterisks.
TEST_F(Writers, CoordinatesKeepTheirDigitsWhateverTheDecimals) {
    struct Case {
        double value;
        const char* decimals;
        std::string field;
        bool warned;
    };
    const std::vector<Case> cases = {
        {123456.7891234, "0", "     123457.", false},
        {123456.7891234, "3", "  123456.789", false},
        {123456.7891234, "5", "123456.78912", false},
        {123456.7891234, "6", "123456.78912", true},
        {123456.7891234, "9", "123456.78912", true},
        {-123456.7891234, "5", "-123456.7891", true},
        {6123456.7891234, "0", "    6123457.", false},
        {6123456.7891234, "4", "6123456.7891", false},
        {6123456.7891234, "5", "6123456.7891", true},
        {6123456.7891234, "9", "6123456.7891", true},
        {-6123456.7891234, "9", "-6123456.789", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " decimals " + c.decimals);
        freshRunState();
        host.errors.clear();
        runState().parameters.setText(49, c.decimals);
        const auto all = lines([&](int ch) {
            std::string number = "1", code = "K";
            _wpkt_(ch, number, code, c.value, c.value, 1.0, "");
            _wpkt_(ch, number, code, c.value, c.value, 1.0, "");
        });
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1].substr(27, 12), c.field);
        EXPECT_EQ(all[1].substr(41, 12), c.field);
        const std::vector<std::string> warning = {hostLine(std::string(
            " NB: Koordinater for brede til de valgte decimaler - skrevet med færre"_cp))};
        EXPECT_EQ(host.errors, c.warned ? warning : std::vector<std::string>{});
    }
}

TEST_F(Writers, HeightsKeepTheirDigitsWhateverTheDecimals) {
    // A height too wide for its field loses decimals as the plane coordinates do,
    // with the same warning, rather than turning into asterisks.
    struct Case {
        double height;
        std::string field;
        bool warned;
    };
    const std::vector<Case> cases = {
        {12.3456, "      12.346", false},
        {-2147483.628, "-2147483.628", false},
        {-21474836.48, "-21474836.48", true},
        {123456789.123, "123456789.12", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height));
        freshRunState();
        host.errors.clear();
        const auto all = lines([&](int ch) {
            std::string number = "1", code = "K";
            _wpkt_(ch, number, code, 1.0, 2.0, c.height, "");
        });
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].substr(55, 12), c.field);
        EXPECT_EQ(!host.errors.empty(), c.warned) << ::testing::PrintToString(host.errors);
    }
}

TEST_F(Writers, OverflowGivesAsterisksAndOneWarningPerRun) {
    runState().parameters.setText(49, "9");
    auto point = [&](int ch) {
        std::string number = "1", code = "K";
        // A whole part wider than the field: no number of decimals makes it fit.
        _wpkt_(ch, number, code, 1234567890123.0, 1.0, 1.0, "");
        _wpkt_(ch, number, code, 1234567890123.0, 1.0, 1.0, "");
        std::array<double, 4> obs{1, 1, 1, 123456.0};
        _wken_(ch, "1", "K", obs);
    };
    const auto all = lines(point);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].substr(27, 12), std::string(12, '*'));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(
        host.errors[0],
        hostLine(std::string(" NB: Koordinatudskrift for bred. Benyt evt. færre decimaler!"_cp)));
    // A catalogue header clears the flag; so does the next run's set-up.
    lines([&](int ch) {
        _wfilhead_(ch);
        std::array<double, 4> obs{1, 1, 1, 123456.0};
        _wken_(ch, "1", "K", obs);
    });
    ASSERT_EQ(host.errors.size(), 2u);
    EXPECT_EQ(host.errors[1],
              hostLine(std::string(" NB: Obs.udskrift for bred. Benyt evt. færre decimaler!"_cp)));
}

TEST_F(Writers, TextRecord) {
    std::string code = " ";
    const std::string text(90, 'T');
    const std::string got =
        line([&](int ch) { _wtext_(ch, code, 10.0, 20.0, 99.5, 2.5, 1, text); });
    EXPECT_EQ(got, at({{1, "10"},
                       {4, "----------"},
                       {21, "10.000"},
                       {34, "20.000"},
                       {41, "100"},
                       {51, "3"},
                       {54, "1"},
                       {56, std::string(77, 'T')}}));
    EXPECT_EQ(got.size(), 132u);
    EXPECT_EQ(code, "----------"); // replaced in the caller's variable
    code = "TXT";
    EXPECT_EQ(line([&](int ch) { _wtext_(ch, code, 10.0, 20.0, -0.5, M, kMissingInteger, ""); }),
              at({{1, "10"},
                  {4, "TXT"},
                  {21, "10.000"},
                  {34, "20.000"},
                  {42, "-1"},
                  {45, "-------"},
                  {53, "--"}}));
}

TEST_F(Writers, CommentAdministrationAndHeaders) {
    const std::string eighty(80, 'k');
    EXPECT_EQ(line([&](int ch) { _wkom_(ch, eighty); }), " 8  " + std::string(76, 'k'));
    EXPECT_EQ(line([&](int ch) { _wdfelt_(ch, "%H1 x"); }), "90  %H1 x" + std::string(71, ' '));
    EXPECT_EQ(line([&](int ch) { _wnfelt_(ch, ""); }), "91" + std::string(78, ' '));
    EXPECT_EQ(line([&](int ch) {
                  _wadm_(ch, "J1", "OP", "20240305", "0907", 20, kMissingInteger, "TC1800");
              }),
              at({{2, "1"},
                  {5, "J1"},
                  {17, "OP"},
                  {29, "20240305"},
                  {39, "0907"},
                  {50, "20"},
                  {54, "----"},
                  {60, "TC1800"}},
                 80));
    EXPECT_EQ(
        line([](int ch) { _wakom_(ch); }),
        std::string(" 8  Jobnr.      Operatør    Dato      Tid      Temp  Tryk  Instrument"_cp) +
            std::string(7, ' '));

    RunState& s = runState();
    s.title = fixedText("Polær detailmåling"_cp, 80);
    s.date = "20240305";
    s.time = "0907    ";
    s.administrationLines[5] = fixedText("Skel Vestervej", 80);
    s.administrationLines[6] = fixedText("J-123456789", 80);
    s.administrationLines[7] = fixedText("ABC", 80);
    const auto header = lines([](int ch) { _wfilhead_(ch); });
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(
        header[0],
        std::string(
            " 8  1==> Polær detailmåling            , Katalog oprettet: 20240305,0907    "_cp) +
            std::string(4, ' '));
    EXPECT_EQ(header[1], " 8  2==> Opgave: Skel Vestervej      , Jnr.: J-123456, Init.: ABC     " +
                             std::string(10, ' '));
}

TEST_F(Writers, StationAndObservations) {
    EXPECT_EQ(line([](int ch) {
                  _wsta_(ch, "100", "", 1.55, {1, kMissingInteger, 12, 100});
              }),
              at({{2, "2"},
                  {4, "100"},
                  {17, "----------"},
                  {30, "1.55"},
                  {36, "1"},
                  {39, "--"},
                  {43, "12"},
                  {47, "**"}},
                 80));
    EXPECT_TRUE(host.errors.empty()); // the integers are not width-checked
    EXPECT_EQ(line([](int ch) {
                  _wsta_(ch, "100", "K", 1234.56, {1, 1, 1, 1});
              }).substr(27, 6),
              "******");
    EXPECT_EQ(host.errors.size(), 1u);

    const std::array<double, 4> ken{123.4567, 99.87654, 1.6, M};
    EXPECT_EQ(line([&](int ch) { _wken_(ch, "200", "ABCDEFGHIJ", ken); }), at({{2, "3"},
                                                                               {4, "200"},
                                                                               {17, "ABCDEFGHI"},
                                                                               {27, " 123.4567"},
                                                                               {37, "  99.8765"},
                                                                               {49, "1.60"},
                                                                               {54, "-------- "}},
                                                                              80));

    const std::array<double, 6> det{1.0, 2.0, 3.0, 4.0, 0.5, -0.25};
    EXPECT_EQ(line([&](int ch) { _wdet_(ch, "300", "", det); }), at({{2, "4"},
                                                                     {4, "300"},
                                                                     {17, "---------"},
                                                                     {30, "1.0000"},
                                                                     {40, "2.0000"},
                                                                     {49, "3.00"},
                                                                     {58, "4.000"},
                                                                     {67, "0.500"},
                                                                     {74, "-0.250"}}));
    setWord(122, "AFS");
    EXPECT_EQ(line([&](int ch) { _wdet_(ch, "300", "K", det); }).size(), 62u);
    setWord(122, "FULDT");
    runState().extraIntegers = {5, kMissingInteger};
    const std::string full = line([&](int ch) { _wdet_(ch, "300", "K", det); });
    EXPECT_EQ(full.size(), 126u);
    EXPECT_EQ(full.substr(80, 10), std::string(10, '-'));
    EXPECT_EQ(full.substr(113, 13), "     5 ------");
}

TEST_F(Writers, OtherMeasurementRecords) {
    EXPECT_EQ(
        line([](int ch) {
            _wort_(ch, "5", "K", {1.0, -2.5, M});
        }),
        at({{2, "5"}, {4, "5"}, {17, "K"}, {35, "1.000"}, {47, "-2.500"}, {54, "------------"}},
           80));
    EXPECT_EQ(line([](int ch) { _wniv_(ch, "7", "K", 12.3456, M); }),
              at({{2, "7"}, {4, "7"}, {17, "K"}, {30, "12.346"}, {37, "---------"}}, 80));
    EXPECT_EQ(line([](int ch) {
                  _wmidf_(ch, {1.0, 2.0, -999.99, 4.0, 5.0, 6.0, 7.0});
              }),
              at({{2, "9"},
                  {7, "1.0"},
                  {13, "2.00"},
                  {19, "-----"},
                  {27, "4.00"},
                  {35, "5.0"},
                  {41, "6.00"},
                  {48, "7.00"}},
                 80));
    const std::string raw = line([](int ch) {
        _wna2000_(ch, "N1", {1.0, 2.0, 3.0, 4.0, 5.0}, "TXT", M, 8.0);
    });
    EXPECT_EQ(raw, at({{1, "11"},
                       {4, "N1"},
                       {21, "1.000"},
                       {31, "2.000"},
                       {41, "3.000"},
                       {51, "4.000"},
                       {62, "5.000"},
                       {68, "TXT"},
                       {91, "8.000"}},
                      128));
    EXPECT_EQ(raw.size(), 128u);
    EXPECT_EQ(line([](int ch) {
                  _wvector_(ch, "A", "B", {1.0, 2.0, 3.0, M, 0.001, 0.002});
              }),
              at({{1, "60"},
                  {4, "A"},
                  {17, "B"},
                  {35, "1.000"},
                  {46, "2.000"},
                  {57, "3.000"},
                  {63, "--------"},
                  {75, "0.001"},
                  {84, "0.002"}}));
}

TEST_F(Writers, AFailedWriteIsReportedOncePerRun) {
    // A channel that is not open stands for a write that cannot reach the disk.
    std::string number = "1", code = "K";
    _wpkt_(77, number, code, 1, 2, 3, "");
    _wkom_(77, "x");
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], hostLine(" NB: En fejl opstod under skrivning af et katalog"));
}

TEST_F(Writers, ADiskFullIsReportedWhenTheFileCloses) {
    int status = kKindNone;
    _opfile_(21, "/dev/full", kModeOpenOrCreate, status);
    if (status != kOpened)
        GTEST_SKIP() << "/dev/full is not available";
    _wkom_(21, "x");
    closeChannel(21);
    EXPECT_EQ(host.errors.size(), 1u);
}

} // namespace record_writers_test
