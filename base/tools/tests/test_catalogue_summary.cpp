// The catalogue summary counts every line once, names each unreadable line by its
// number, and finds the points' extent; the demo project must read without a fault.
#include "base/tools/catalogue_summary.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

using namespace zov::base;

using zov::test_support::readFile;

TEST(CatalogueSummary, DemoProjectReadsWhole) {
    const std::string bytes =
        readFile(zov::test_support::sourceDir().string() + "/data/demo/demo.pkt");
    ASSERT_FALSE(bytes.empty());
    const CatalogueSummary s = summarizeCatalogue(bytes);
    EXPECT_EQ(s.lines, 47);
    EXPECT_EQ(s.linesPerKind.at(6), 23);
    EXPECT_EQ(s.linesPerKind.at(8), 7);
    EXPECT_EQ(s.linesPerKind.at(4), 10);
    EXPECT_EQ(s.linesPerKind.at(2), 2);
    EXPECT_EQ(s.linesPerKind.at(10) + s.linesPerKind.at(12), 5);
    EXPECT_TRUE(s.unreadable.empty());
    EXPECT_TRUE(s.roundTripFaults.empty());
    EXPECT_TRUE(s.columnWarnings.empty());
    EXPECT_EQ(s.roundTripLines, 28);
    // UTM is north-first: the northing comes first, the easting second.
    EXPECT_GT(s.minFirst, 6223000);
    EXPECT_LT(s.maxSecond, 576000);
}

TEST(CatalogueSummary, FaultsNamedByLineNumber) {
    const std::string bytes =
        readFile(zov::test_support::sourceDir().string() + "/base/tools/tests/data/bad_lines.pkt");
    const CatalogueSummary s = summarizeCatalogue(bytes);
    EXPECT_EQ(s.lines, 10);
    std::vector<int> unreadable;
    for (const auto& note : s.unreadable)
        unreadable.push_back(note.lineNumber);
    EXPECT_EQ(unreadable, (std::vector<int>{3, 4, 5, 6, 9}));
    ASSERT_EQ(s.columnWarnings.size(), 1u);
    EXPECT_EQ(s.columnWarnings[0].lineNumber, 7);
    EXPECT_TRUE(s.roundTripFaults.empty());
    EXPECT_EQ(s.points, 2);
    EXPECT_DOUBLE_EQ(s.minFirst, 575001.5 + 1e-13);
}

TEST(CatalogueSummary, EmptyAndUnterminated) {
    EXPECT_EQ(summarizeCatalogue("").lines, 0);
    const CatalogueSummary s = summarizeCatalogue(" 6 1 K 1 2");
    EXPECT_EQ(s.lines, 1);
    EXPECT_EQ(s.points, 1);
    EXPECT_EQ(s.pointsWithHeight, 0);
}
