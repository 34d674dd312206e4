// Free-format lines: column ranges, and whatever bytes a line holds, nothing is
// read past it and nothing throws, in token mode, column mode and record mode.
#include "complib/run_state.h"
#include "host/zovdll.h"
#include "zovconv/free_format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zov::zovconv::freeformat {
namespace free_format_lines_test {

std::int32_t quiet(const std::int32_t*, void*) {
    return 0;
}

TEST(FreeFormatLines, ColumnRanges) {
    struct Case {
        const char* text;
        bool valid;
        int first, last;
    };
    const Case cases[] = {
        {"(1-8)", true, 1, 8},    {"(20-31)", true, 20, 31}, {"(5-3)", true, 5, 3},
        {"", true, 80, 80},       {"X", true, 80, 80},       {"(1-81)", false, 80, 80},
        {"(0-5)", false, 80, 80}, {"(1)", false, 80, 80},    {"(a-5)", false, 80, 80},
        {"(1-5", false, 80, 80},  {"(1-2x)", false, 80, 80},
    };
    for (const Case& c : cases) {
        int first = 80;
        int last = 80;
        EXPECT_EQ(_decran_(c.text, first, last), c.valid) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
    }
}

// A token is part of a number written with a decimal comma when a comma between
// digits touches it on a line that parts its fields by blanks.
TEST(FreeFormatLines, TokensOfDecimalNumbersAreFound) {
    const std::string line = "2 FIKS 6223944,216 575187,533 28,926";
    EXPECT_TRUE(inDecimalNumber(line, 8, 7));  // 6223944
    EXPECT_TRUE(inDecimalNumber(line, 16, 3)); // 216
    EXPECT_FALSE(inDecimalNumber(line, 3, 4)); // FIKS
    EXPECT_FALSE(inDecimalNumber(line, 0, 0)); // no token
}

TEST(FreeFormatLines, MutatedLinesAreReadSafely) {
    complib::runState().startRun();
    zovdll_set_handlers(&quiet, &quiet, nullptr);
    const std::vector<std::string> seeds = {
        "12 fs 1000.12 2000.34 10.5",
        " 6 P4 K 1000.5 2000.5 10.25 ORIG",
        " 2 S1 K 1.55 1 2 3 4",
        "10 TXT 100.0 200.0 50.0 2.5 5 En tekst",
        "11 P6 1 2 3 4 5 TXT",
        " 8 kommentar",
        "! PKT(1-8) K1(20-31)",
        "! PKT KOD K1 K2 K3 OPR",
        "90 x",
        "",
    };
    std::mt19937 random(20261217);
    const std::string alphabet = "0123456789-.!(), \t\x01\xff\xe6PKTKOD";
    for (int round = 0; round < 50; ++round) {
        libraryLayout() = Layout{};
        FreeFormatImport import(-1); // no channel open: records go nowhere
        if (round % 2 == 0)
            import.parseLayout("PKT(1-8) K1(20-31) K2(33-44) K3(46-55)", false);
        for (int i = 0; i < 200; ++i) {
            std::string line = seeds[random() % seeds.size()];
            const int edits = static_cast<int>(random() % 5);
            for (int e = 0; e < edits; ++e) {
                const std::size_t at = line.empty() ? 0 : random() % (line.size() + 1);
                if (random() % 2 == 0)
                    line.insert(at, 1, alphabet[random() % alphabet.size()]);
                else if (at < line.size())
                    line[at] = alphabet[random() % alphabet.size()];
            }
            if (random() % 20 == 0)
                line += std::string(100 + random() % 100, 'x');
            import.convertLine(line, i + 1, "data.txt");
        }
        EXPECT_GE(import.count(), 0);
    }
    libraryLayout() = Layout{};
    zovdll_set_handlers(nullptr, nullptr, nullptr);
}

} // namespace free_format_lines_test
} // namespace zov::zovconv::freeformat
