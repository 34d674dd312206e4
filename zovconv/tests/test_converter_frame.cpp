// The converter frame: one table for the fourteen exports, and the count line every
// converter ends with, whatever the count.
#include "zovconv/converter_frame.h"

#include <gtest/gtest.h>

namespace zov::zovconv {
namespace {

TEST(ConverterFrame, CountLineIsSixColumnsThenTheText) {
    EXPECT_EQ(countLine(0, " poster konverteret ..."),
              "     0 poster konverteret ..." + std::string(80 - 29, ' '));
    EXPECT_EQ(countLine(999999, " poster konverteret ...").substr(0, 6), "999999");
    EXPECT_EQ(countLine(1000000, " poster konverteret ...").substr(0, 29),
              "****** poster konverteret ...");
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

} // namespace
} // namespace zov::zovconv
