// The host's command line: options stop at the export name, so every later word (even
// "-1" or "--list") is an argument; numbers never depend on the locale.

#include "host/export_table.h"
#include "host/host_options.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace zov::host;

namespace {

std::optional<HostOptions> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "zovhost");
    return parseHostOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(HostOptions, EverythingAfterTheExportIsAnArgument) {
    std::string error;
    const auto o =
        parse({"--answer-msg", "1", "--lib-dir", "/x", "HORUD", "-1", "--list", "-"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->messageAnswer, 1);
    EXPECT_EQ(o->libraryFolder, "/x");
    EXPECT_EQ(o->exportName, "HORUD");
    EXPECT_EQ(o->arguments, (std::vector<std::string>{"-1", "--list", "-"}));
    EXPECT_FALSE(o->list);
}

TEST(HostOptions, UsageErrors) {
    std::string error;
    EXPECT_FALSE(parse({}, error));
    EXPECT_FALSE(parse({"--answer-err"}, error));
    EXPECT_FALSE(parse({"--answer-err", "ja", "X"}, error));
    EXPECT_NE(error.find("heltal"), std::string::npos);
}

TEST(HostOptions, NumbersIgnoreTheLocale) {
    std::setlocale(LC_ALL, "da_DK.UTF-8");
    EXPECT_EQ(parseFloat64("2.5"), 2.5);
    EXPECT_FALSE(parseFloat64("2,5"));
    EXPECT_EQ(parseInt32("-7"), -7);
    EXPECT_FALSE(parseInt32("2147483648"));
    EXPECT_FALSE(parseInt32("12x"));
    std::setlocale(LC_ALL, "C");
}

// The argument words of each export as the Parts count them (texts count twice).
TEST(ExportTable, ArgumentWordsMatchTheExports) {
    const std::vector<std::pair<std::string, int>> words = {
        {"HORUD", 12},      {"NIVRED", 12},     {"PLANTRANS", 8},   {"POLDET", 24},
        {"POLYALM", 11},    {"POLYTRANS", 11},  {"SUB9B", 16},      {"SUB9C", 14},
        {"SUB9D", 14},      {"netImp", 1},      {"netud", 21},      {"ZEISS2ZOV", 9},
        {"ZOV2ZEISS", 6},   {"LEICA2ZOV", 9},   {"ZOV2LEICA", 7},   {"SOKKIA2ZOV", 8},
        {"ZOV2SOKKIA", 7},  {"SUB3SKIA", 6},    {"SUB3SKIB", 6},    {"SUB3SKIC", 12},
        {"GEO2ZOV", 9},     {"ZOV2GEO", 6},     {"ZOV2DSFL", 34},   {"DSFL2ZOV", 23},
        {"FRI2ZOV", 10},    {"ZOV2MST", 22},    {"MST2ZOV", 20},    {"zov2dxf", 18},
        {"dxf2zov", 9},     {"SORT", 8},        {"SAMMENLAEG", 12}, {"DIFF", 16},
        {"NYKODE", 10},     {"PRINTPKT", 12},   {"PRINTOBS", 7},    {"UDTRAEK", 9},
        {"zovnetplot", 13}, {"zovdifplot", 21},
    };
    for (const auto& [name, count] : words) {
        const ExportEntry* entry = findExport(name);
        ASSERT_NE(entry, nullptr) << name;
        int total = 0;
        for (const ExportArgument& a : entry->arguments)
            total += a.kind == ArgumentKind::Text ? 2 : 1;
        EXPECT_EQ(total, count) << name;
    }
}

} // namespace
