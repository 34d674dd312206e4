// The converter frame: one table for the fourteen exports, the count line every
// converter ends with, whatever the count, and the read loop of the imports, which
// hands on every line with its number and stops where the file or the reader says.
#include "zovconv/converter_frame.h"

#include "complib/tests/capture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zov::zovconv {
namespace {

TEST(ConverterFrame, CountLineIsSixColumnsThenTheText) {
    EXPECT_EQ(countLine(0, " poster konverteret ..."),
              "     0 poster konverteret ..." + std::string(80 - 29, ' '));
    EXPECT_EQ(countLine(999999, " poster konverteret ...").substr(0, 6), "999999");
    // A count too wide for its six columns is printed whole.
    EXPECT_EQ(countLine(1000000, " poster konverteret ...").substr(0, 30),
              "1000000 poster konverteret ...");
    EXPECT_EQ(countLine(-1, " punkter konverteret ...").substr(0, 30),
              "    -1 punkter konverteret ...");
}

TEST(ConverterFrame, TableOfTheExports) {
    struct Row {
        Converter converter;
        const char* name;
        const char* title;
        bool readsPoints;
    };
    const Row rows[] = {
        {Converter::Zeiss2Zov, "ZEISS2ZOV", "Zeiss --> ZOV", false},
        {Converter::Zov2Zeiss, "ZOV2ZEISS", "ZOV --> Zeiss REC 500", true},
        {Converter::Leica2Zov, "LEICA2ZOV", "Leica/WILD --> ZOV", false},
        {Converter::Zov2Leica, "ZOV2LEICA", "ZOV --> Leica/WILD", true},
        {Converter::Sokkia2Zov, "SOKKIA2ZOV", "Sokkia SDR --> ZOV", false},
        {Converter::Zov2Sokkia, "ZOV2SOKKIA", "ZOV --> Sokkia", true},
        {Converter::Sub3SkiA, "SUB3SKIA", "Leica SKI --> ZOV", false},
        {Converter::Sub3SkiB, "SUB3SKIB", "Leica SKI --> ZOV vektor", false},
        {Converter::Sub3SkiC, "SUB3SKIC", "ZOV --> Leica SKI", false},
        {Converter::Geo2Zov, "GEO2ZOV", "Geodimeter --> ZOV", false},
        {Converter::Zov2Geo, "ZOV2GEO", "ZOV --> GEODAT", true},
        {Converter::Zov2Dsfl, "ZOV2DSFL", "ZOV --> DSFL", false},
        {Converter::Dsfl2Zov, "DSFL2ZOV", "DSFL --> ZOV", false},
        {Converter::Fri2Zov, "FRI2ZOV", "Frit format --> ZOV", false},
    };
    for (const Row& row : rows) {
        const ConverterTraits& t = converterTraits(row.converter);
        EXPECT_EQ(t.exportName, row.name);
        EXPECT_EQ(t.title, row.title);
        EXPECT_EQ(t.readsPointCatalogue, row.readsPoints) << row.name;
    }
    EXPECT_EQ(converterTraits(Converter::Sub3SkiA).countText, " punkter konverteret ...");
    EXPECT_EQ(converterTraits(Converter::Sub3SkiB).countText, " vektorer konverteret ...");
    EXPECT_EQ(converterTraits(Converter::Zov2Dsfl).countLine, CountLineRoute::Own);
    EXPECT_EQ(converterTraits(Converter::Dsfl2Zov).countLine, CountLineRoute::Own);
    EXPECT_TRUE(converterTraits(Converter::Geo2Zov).titleAfterSetUp);
}

class ReadLinesTest : public ::testing::Test {
protected:
    static constexpr int kChannel = 41;
    complib::testing::TempFolder folder{"readlines"};
    complib::testing::HostCapture host;

    void openWith(const std::string& bytes, int mode = complib::kModeExisting) {
        complib::testing::writeFile(folder / "raw.txt", bytes);
        int status = complib::kKindNone;
        complib::_opfile_(kChannel, folder / "raw.txt", mode, status);
        ASSERT_TRUE(complib::isChannelOpen(kChannel));
    }
};

using Lines = std::vector<std::pair<int, std::string>>;

TEST_F(ReadLinesTest, HandsOnEveryLineWithItsNumberToTheEnd) {
    openWith("first\r\nsecond\n\r\nlast");
    Lines seen;
    EXPECT_TRUE(readLines(kChannel, [&](const std::string& line, int number) {
        seen.emplace_back(number, line);
        return true;
    }));
    EXPECT_EQ(seen, (Lines{{1, "first"}, {2, "second"}, {3, ""}, {4, "last"}}));
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(ReadLinesTest, StopsWhereTheReaderSaysAndLeavesTheRestUnread) {
    openWith("1\r\n2\r\n3\r\n");
    Lines seen;
    EXPECT_FALSE(readLines(kChannel, [&](const std::string& line, int number) {
        seen.emplace_back(number, line);
        return number < 2;
    }));
    EXPECT_EQ(seen, (Lines{{1, "1"}, {2, "2"}}));
    std::string next;
    EXPECT_EQ(complib::readLine(kChannel, next), complib::kLineRead);
    EXPECT_EQ(next, "3");
}

TEST_F(ReadLinesTest, AChannelNeverOpenedReadsAsEmptyWithoutAMessage) {
    int calls = 0;
    EXPECT_TRUE(readLines(kChannel, [&](const std::string&, int) { return ++calls, true; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(ReadLinesTest, AReadErrorNamesTheLineAndEndsTheReading) {
    // A channel opened for bytes cannot be read as lines: the first read fails.
    openWith("1\r\n", complib::kModeBinary);
    int calls = 0;
    EXPECT_TRUE(readLines(
        kChannel, [&](const std::string&, int) { return ++calls, true; }, ": fejl"));
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(host.errors.size(), 1U);
    EXPECT_EQ(complib::trimRight(host.errors[0]), "Linie 1: fejl");
}

} // namespace
} // namespace zov::zovconv
