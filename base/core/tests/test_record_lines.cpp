// Record lines are the catalogue's storage: what a writer puts in its columns must read
// back to the same record and re-format to the same bytes, a reduced observation must
// stay reduced, and a field too long for its columns must never be cut without a word.
#include "base/core/record_lines.h"

#include "base/core/number_format.h"

#include <gtest/gtest.h>

#include <string>

using namespace zov::base;

namespace {

const std::string kPointFull = " 6 1001         SKEL         575123.456   6224012.789        "
                               "34.210 GPS           0          1";
const std::string kPointShort = " 6 K17A         FIKS          -1234.500         0.000  "
                                "------------ ---------- ---- ----------";
const std::string kDetail =
    " 4 2001         BYG        123.4567   99.8765   1.60    45.678  0.000 -0.125";
const std::string kReduced =
    " 3 2002         VEJ          0.0000  100.0000   0.00   102.005  0.000  0.000";
const std::string kStation = " 2 ST1          STAT         1.55  2 1 2 0";
const std::string kText =
    "10 TXT          575100.000  6224000.000  50   250  3 Skelsten  ved  hegn ";
const std::string kTextHeight =
    "12 TXT          575100.000  6224000.000       41.250   0   100  1 Kote";

template <typename Record, typename Parse, typename Format>
std::string roundTrip(const std::string& line, Parse parse, Format format) {
    Record record;
    EXPECT_TRUE(parse(line, record)) << line;
    const FormattedRecord written = format(record);
    EXPECT_TRUE(written.fitsColumns()) << line;
    return written.line;
}

class RecordLines : public ::testing::Test {
protected:
    void SetUp() override { setFormatDecimals(FormatDecimals{}); }
};

} // namespace

TEST_F(RecordLines, GoldenLinesRoundTripByteForByte) {
    for (const auto& line : {kPointFull, kPointShort})
        EXPECT_EQ((roundTrip<PointRecord>(line, parsePointRecord, formatPointRecord)), line);
    for (const auto& line : {kDetail, kReduced})
        EXPECT_EQ(
            (roundTrip<ObservationRecord>(line, parseObservationRecord, formatObservationRecord)),
            line);
    EXPECT_EQ((roundTrip<StationRecord>(kStation, parseStationRecord, formatStationRecord)),
              kStation);
    for (const auto& line : {kText, kTextHeight})
        EXPECT_EQ((roundTrip<TextRecord>(line, parseTextRecord, formatTextRecord)), line);
}

TEST_F(RecordLines, PointColumns) {
    PointRecord p;
    ASSERT_TRUE(parsePointRecord(kPointFull, p));
    EXPECT_EQ(p.number, "1001");
    EXPECT_EQ(p.code, "SKEL");
    EXPECT_NEAR(p.first, 575123.456, 1e-9);
    EXPECT_NEAR(p.second, 6224012.789, 1e-9);
    EXPECT_NEAR(p.height, 34.21, 1e-9);
    EXPECT_EQ(p.origin, "GPS");
    EXPECT_EQ(p.rotation, 0);
    EXPECT_EQ(p.group, 1);
    const std::string line = formatPointRecord(p).line;
    // 1-based columns of the layout.
    auto columns = [&](int from, int to) {
        return line.substr(static_cast<std::size_t>(from - 1),
                           static_cast<std::size_t>(to - from + 1));
    };
    EXPECT_EQ(columns(1, 3), " 6 ");
    EXPECT_EQ(columns(4, 15), "1001        ");
    EXPECT_EQ(columns(17, 26), "SKEL      ");
    EXPECT_EQ(columns(28, 39), "  575123.456");
    EXPECT_EQ(columns(42, 53), " 6224012.789");
    EXPECT_EQ(columns(56, 67), "      34.210");
    EXPECT_EQ(columns(69, 78), "GPS       ");
    EXPECT_EQ(columns(80, 83), "   0");
    EXPECT_EQ(columns(85, 94), "         1");
    EXPECT_EQ(line.size(), 94u);
}

TEST_F(RecordLines, PointEdgeCases) {
    PointRecord p;
    EXPECT_TRUE(parsePointRecord(" 6 17 fiks 100.5 200.25", p));
    EXPECT_EQ(p.number, "17");
    EXPECT_EQ(p.code, "FIKS"); // upper-cased
    EXPECT_TRUE(isUndefinedReal(p.height));
    EXPECT_EQ(p.origin, "");
    EXPECT_EQ(p.rotation, undefinedInteger);
    EXPECT_EQ(p.group, undefinedInteger);
    EXPECT_EQ(formatPointRecord(p).line, " 6 17           FIKS            100.500       200.250  "
                                         "------------ ---------- ---- ----------");

    struct Case {
        const char* name;
        const char* line;
        bool ok;
    };
    const Case cases[] = {
        {"second coordinate dashes", " 6 1 K 10.0 ------------ 5.0", false},
        {"second coordinate missing", " 6 1 K 10.0", false},
        {"first coordinate letters", " 6 1 K 1O.0 20.0", false},
        {"number only", " 6 1", false},
        {"tabs and commas separate", "6\t1,K,10.0\t20.0", true},
        {"height letters do not clear ok", " 6 1 K 10 20 abc", true},
    };
    for (const auto& c : cases) {
        PointRecord r;
        EXPECT_EQ(parsePointRecord(c.line, r), c.ok) << c.name;
    }
}

TEST_F(RecordLines, OtherKindsLeaveTheRecordUnchanged) {
    PointRecord p;
    p.number = "KEEP";
    EXPECT_TRUE(parsePointRecord(kDetail, p));
    EXPECT_EQ(p.number, "KEEP");
    TextRecord t;
    t.text = "keep";
    EXPECT_TRUE(parseTextRecord(kPointFull, t));
    EXPECT_EQ(t.text, "keep");
    std::string comment = "keep";
    EXPECT_FALSE(parseCommentRecord(kPointFull, comment));
    EXPECT_EQ(comment, "keep");
}

TEST_F(RecordLines, RecordType) {
    struct Case {
        const char* line;
        int type;
    };
    for (const Case& c : {Case{" 6 1 K", 6}, Case{"10 TXT", 10}, Case{" 8 1==> x", 8}, Case{"", -1},
                          Case{"   ", -1}, Case{"PKT 6", -1}, Case{"6a 1", -1}, Case{"\t12", 12}})
        EXPECT_EQ(catalogueRecordType(c.line), c.type) << '"' << c.line << '"';
}

TEST_F(RecordLines, ReducedObservationStaysReduced) {
    ObservationRecord o;
    ASSERT_TRUE(parseObservationRecord(kReduced, o));
    EXPECT_EQ(o.kind, 3);
    EXPECT_EQ(formatObservationRecord(o).line.substr(0, 3), " 3 ");
    ObservationRecord fresh; // a new observation is a detail observation
    EXPECT_EQ(formatObservationRecord(fresh).line.substr(0, 3), " 4 ");
    ASSERT_TRUE(parseObservationRecord(kDetail, o));
    EXPECT_EQ(o.kind, 4);
    EXPECT_FALSE(parseObservationRecord(" 4 2001 BYG 1 2 3 4 5", o)); // second eccentricity missing
}

TEST_F(RecordLines, StationCounts) {
    StationRecord s;
    ASSERT_TRUE(parseStationRecord(kStation, s));
    EXPECT_EQ(s.repetitions, (std::array<int, 4>{2, 1, 2, 0}));
    StationRecord bare;
    ASSERT_TRUE(parseStationRecord(" 2 ST2 STAT", bare));
    EXPECT_TRUE(isUndefinedReal(bare.instrumentHeight));
    EXPECT_EQ(bare.repetitions, (std::array<int, 4>{-999, -999, -999, -999}));
    StationRecord again;
    ASSERT_TRUE(parseStationRecord(formatStationRecord(bare).line, again));
    EXPECT_EQ(again.repetitions, bare.repetitions);
    StationRecord none;
    EXPECT_FALSE(parseStationRecord(" 2", none));
}

TEST_F(RecordLines, CommentAndText) {
    std::string comment;
    ASSERT_TRUE(parseCommentRecord(" 8 1==> Aarhus  demo ", comment));
    EXPECT_EQ(comment, "1==> Aarhus  demo ");
    ASSERT_TRUE(parseCommentRecord(" 8", comment));
    EXPECT_EQ(comment, "");

    TextRecord t;
    ASSERT_TRUE(parseTextRecord("10 TXT 1 2 0 0 1", t));
    EXPECT_EQ(t.size, 100);
    EXPECT_EQ(t.text, "");
    EXPECT_TRUE(isUndefinedReal(t.height));
    ASSERT_TRUE(parseTextRecord("10 TXT 1 2 0 -5 1 ", t));
    EXPECT_EQ(t.size, 100);
    EXPECT_EQ(t.text, "");
    ASSERT_TRUE(parseTextRecord(kText, t));
    EXPECT_EQ(t.text, "Skelsten  ved  hegn ");
    EXPECT_EQ(t.justification, 3);
    EXPECT_FALSE(parseTextRecord("10 TXT 1 2 0 100", t)); // no justification
    EXPECT_FALSE(parseTextRecord("12 TXT 1 2 ------------ 0 100 1 x", t));
}

TEST_F(RecordLines, FieldsTooLongAreFlaggedNeverCut) {
    PointRecord a;
    a.number = "1234567890123";
    a.code = "K";
    a.first = 1;
    a.second = 2;
    PointRecord b = a;
    b.number = "1234567890124";
    const FormattedRecord la = formatPointRecord(a);
    const FormattedRecord lb = formatPointRecord(b);
    EXPECT_TRUE(la.problems & numberTooLong);
    EXPECT_FALSE(la.fitsColumns());
    EXPECT_NE(la.line, lb.line); // two points stay two points
    PointRecord back;
    ASSERT_TRUE(parsePointRecord(la.line, back));
    EXPECT_EQ(back.number, a.number);

    PointRecord c = a;
    c.number = "12";
    c.code = "ABCDEFGHIJK";
    c.origin = "OPRINDELSE1";
    const unsigned problems = formatPointRecord(c).problems;
    EXPECT_EQ(problems, codeTooLong | originTooLong);
    c.code = "A B";
    EXPECT_EQ(formatPointRecord(c).problems & fieldHasSeparator, fieldHasSeparator);
}

TEST_F(RecordLines, BlankFieldsWrittenAsDashesReadBackBlank) {
    PointRecord p;
    p.number = "5";
    p.first = 1;
    p.second = 2;
    const std::string line = formatPointRecord(p).line;
    EXPECT_EQ(line.substr(16, 10), "----------");
    PointRecord back;
    ASSERT_TRUE(parsePointRecord(line, back));
    EXPECT_EQ(back.code, "");
    EXPECT_NEAR(back.first, 1, 1e-9);
}

TEST_F(RecordLines, DecimalsFromTheProject) {
    setFormatDecimals(decimalsFromEntries("2", "5", "1", "4", "2", "3"));
    PointRecord p;
    ASSERT_TRUE(parsePointRecord(kPointFull, p));
    EXPECT_EQ(formatPointRecord(p).line, " 6 1001         SKEL          575123.46    6224012.79    "
                                         "      34.2 GPS           0          1");
    setFormatDecimals(FormatDecimals{});
}
