// Editing a line through its dialog and OK without changes gives the line back; new lines go
// where the caret says; re-formatting rewrites readable lines and leaves the others as the
// user wrote them.
#include "catedit/core/record_edits.h"

#include <gtest/gtest.h>

using namespace zov::catedit;
using namespace zov::base;

TEST(RecordEdits, DialogKindByRecordNumber) {
    const std::pair<const char*, LineEditKind> cases[] = {
        {" 2 1 ST", LineEditKind::Station},  {" 3 1", LineEditKind::Observation},
        {" 4 1", LineEditKind::Observation}, {" 6 1", LineEditKind::Point},
        {" 8 x", LineEditKind::Comment},     {"10 x", LineEditKind::Text},
        {"12 x", LineEditKind::Text},        {"80 x", LineEditKind::None},
        {"tekst", LineEditKind::None},       {"", LineEditKind::None},
    };
    for (const auto& [line, kind] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(lineEditKind(line), kind);
    }
}

TEST(RecordEdits, StationEditWithoutChangesGivesTheSameLine) {
    StationRecord station;
    station.number = "17";
    station.code = "ST";
    station.instrumentHeight = 1.55;
    station.repetitions = {2, 3, 1, 4};
    const std::string line = formatStationRecord(station).line;
    StationRecord parsed;
    ASSERT_TRUE(parseStationRecord(line, parsed));
    EXPECT_EQ(parsed.repetitions, station.repetitions);
    EXPECT_EQ(formatStationRecord(parsed).line, line);
}

TEST(RecordEdits, CommentMemoLines) {
    EXPECT_EQ(commentLines({"a", "", "c"}, true), (std::vector<std::string>{" 8 a", " 8 c"}));
    EXPECT_EQ(commentLines({""}, true), (std::vector<std::string>{" 8 "}));
    EXPECT_EQ(commentLines({"", "b"}, false), (std::vector<std::string>{" 8 b"}));
    std::string text;
    ASSERT_TRUE(parseCommentRecord(" 8 tekst  med blanke", text));
    EXPECT_EQ(commentLines({text}, true).front(), " 8 tekst  med blanke");
}

TEST(RecordEdits, WhereNewLinesGo) {
    EXPECT_EQ(newPointInsertion(" 8 x", 1), 0u);
    EXPECT_EQ(newPointInsertion(" 6 1 3 100.000 200.000", 1), 1u);
    EXPECT_EQ(newPointInsertion(" 8 x", 4), 4u);
    EXPECT_EQ(newStationInsertion(1), 0u);
    EXPECT_EQ(newStationInsertion(3), 3u);
    EXPECT_EQ(newCommentInsertion(3, true), 2u);
    EXPECT_EQ(newCommentInsertion(3, false), 3u);
    const PointRecord start = newPointStart(" 8 x");
    EXPECT_EQ(start.number, "1");
    EXPECT_EQ(start.code, "----------");
    EXPECT_TRUE(isUndefinedReal(start.first));
    EXPECT_EQ(newStationStart().repetitions, (std::array<int, 4>{1, 1, 1, 1}));
}

TEST(RecordEdits, ReformatRewritesReadableLinesOnly) {
    PointRecord p;
    p.number = "5";
    p.code = "3";
    p.first = 1.5;
    p.second = 2.5;
    const std::string formatted = formatPointRecord(p).line;
    ObservationRecord reduced;
    reduced.kind = recordReducedObservation;
    reduced.number = "9";
    reduced.code = "A";
    reduced.horizontalAngle = 1;
    reduced.zenithAngle = 100;
    reduced.targetHeight = 1.5;
    reduced.slopeDistance = 20;
    reduced.firstEccentricity = 0;
    reduced.secondEccentricity = 0;
    const std::string reducedLine = formatObservationRecord(reduced).line;
    TextLines lines = {
        {" 6 5 3 1.5 2.5", "\r\n"},          // squeezed: rewritten in its columns
        {" 6 7 3 12,5x 2.5", "\n"},          // a coordinate that is not a number: kept
        {" 8 kommentar  ", "\r\n"},          // not a record kind that is formatted
        {" 3 9 A 1 100 1.5 20 0 0", "\r\n"}, // a reduced observation stays record 3
        {"frit tekst", ""},
    };
    const ReformatOutcome outcome = reformatLines(lines);
    EXPECT_EQ(lines[0].text, formatted);
    EXPECT_EQ(lines[1].text, " 6 7 3 12,5x 2.5");
    EXPECT_EQ(lines[1].end, "\n");
    EXPECT_EQ(lines[2].text, " 8 kommentar  ");
    EXPECT_EQ(lines[3].text, reducedLine);
    EXPECT_EQ(catalogueRecordType(lines[3].text), 3);
    EXPECT_EQ(lines[4].text, "frit tekst");
    EXPECT_EQ(outcome.keptLines, (std::vector<std::size_t>{2}));
}

// A value the parser reads only in part shifts the fields after it; such a line is kept and
// named. Values written back to the formatter's decimals are the same values.
TEST(RecordEdits, ReformatKeepsLinesWhoseValuesWouldShift) {
    struct Case {
        std::string line;
        bool kept;
        double first; // the first number field as rewritten (N, or the instrument height)
    };
    const Case cases[] = {
        {" 6 2 BYG 6223990,402 575061.730 32.467", true, 0}, // decimal comma in N
        {" 6 2 BYG 6223990.402 575061,730 32.467", true, 0}, // decimal comma in E
        {" 6 2 BYG 6223990.402 575061.730 32,467", true, 0}, // decimal comma in Z
        {" 6 2 BYG 6223990.402 575061.730 32.467", false, 6223990.402},
        {" 6 2 BYG 6223990.4 575061.73 32.467", false, 6223990.4}, // fewer decimals
        {" 2 17 ST 1.55", false, 1.55},
        {" 2 17 ST 1,55", true, 0},
    };
    for (const Case& c : cases) {
        TextLines lines = {{c.line, "\r\n"}};
        const ReformatOutcome outcome = reformatLines(lines);
        EXPECT_EQ(outcome.keptLines.size(), c.kept ? 1u : 0u) << c.line;
        if (c.kept) {
            EXPECT_EQ(lines[0].text, c.line);
        } else if (catalogueRecordType(c.line) == recordPoint) {
            PointRecord point;
            parsePointRecord(lines[0].text, point);
            EXPECT_NEAR(point.first, c.first, 1e-6) << lines[0].text;
            EXPECT_NEAR(point.second, 575061.73, 1e-6) << lines[0].text;
            EXPECT_NEAR(point.height, 32.467, 1e-6) << lines[0].text;
        } else {
            StationRecord station;
            parseStationRecord(lines[0].text, station);
            EXPECT_NEAR(station.instrumentHeight, c.first, 1e-6) << lines[0].text;
        }
    }
}

TEST(RecordEdits, ReformatWritesDashesWhereTheLineHadDashes) {
    PointRecord p;
    p.number = "5";
    p.code = "3";
    p.first = 1.5;
    p.second = 2.5; // height undefined: dashes
    const std::string line = formatPointRecord(p).line;
    TextLines lines = {{line, "\r\n"}};
    const ReformatOutcome outcome = reformatLines(lines);
    EXPECT_TRUE(outcome.keptLines.empty());
    EXPECT_EQ(lines[0].text, line);
}

TEST(RecordEdits, CodeTableKindAndFilling) {
    EXPECT_EQ(codeTableKindOf("999 ZOV kodetabel V6 #2D"), CodeTableKind::TwoD);
    EXPECT_EQ(codeTableKindOf("999 #3D"), CodeTableKind::ThreeD);
    EXPECT_EQ(codeTableKindOf("999"), CodeTableKind::TwoD);
    table_type e;
    e.color_org = 255;
    e.shapeLineColor_org = undefinedInteger;
    e.lineStyle = -1;
    e.lineWidth = 3;
    e.text_height = undefinedReal;
    e.symbSize = undefinedReal;
    e.maxScale = undefinedReal;
    e.lineWidth1 = undefinedInteger;
    e.symb = "----------";
    e.cell = "CELLNAME12345";
    e.snapActive = undefinedInteger;
    fillMissingCodeAttributes(e);
    EXPECT_EQ(e.shapeLineColor_org, 255);
    EXPECT_EQ(e.lineStyle, 1);
    EXPECT_EQ(e.text_height, 1);
    EXPECT_EQ(e.symbSize, 1);
    EXPECT_EQ(e.maxScale, 1000000000);
    EXPECT_EQ(e.lineWidth1, 3);
    EXPECT_EQ(e.symb, "CELLNAME12");
    EXPECT_EQ(e.snapActive, 1);
}

TEST(RecordEdits, NumberFieldTest) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},         {"12.5", true}, {"12,5", false},  {"-12.5", true},
        {"--------", true}, {"1 2", true},  {"12a", false},   {"abc", false},
        {" 12", true},      {"12 ", true},  {"1.2.3", false},
    };
    for (const auto& [text, passes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(passesNumberTest(text), passes);
    }
}
