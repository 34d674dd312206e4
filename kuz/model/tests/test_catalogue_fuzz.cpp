// Random catalogue text (valid, malformed and binary-looking lines) never crashes the
// reader, and what a save writes reads back to the same save: load and save reach a
// fixed point after one round, in every axis order.

#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/scripted_ui.h"

#include <gtest/gtest.h>

#include <random>

namespace zov::kuz {
namespace {

std::string randomLine(std::mt19937& rng) {
    static const char* pieces[] = {" 6 ", " 5 ", "10 ", "12 ", " 8 ", "51 ", "52 ", "80 ", " 2 ", "99 ", "V1==> ",
                                   "==> ", "-", ".", "1.5", "-12.25", "abc", "\xe6\xf8\xe5", "  ", "\t", ",", "\"",
                                   "6170000.000", "----------", "1011", "123456789012345", "0", "+", "1e5", " 7 "};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> count(0, 12);
    std::string line;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
        line += pieces[pick(rng)];
        if (rng() % 3 == 0)
            line += ' ';
    }
    return line;
}

TEST(CatalogueFuzzTest, LoadAndSaveReachAFixedPoint) {
    testing::ScriptedUi ui;
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int lines = static_cast<int>(rng() % 40);
        for (int i = 0; i < lines; ++i)
            text += randomLine(rng) + (rng() % 4 == 0 ? "\n" : "\r\n");
        for (const char* axis : {"NW", "EN", "NE"}) {
            Model first;
            first.settings.axisOrder = axis;
            LoadOptions o;
            o.showWait = false;
            ASSERT_TRUE(loadCatalogueText(first, text, "a.pkt", o));
            const std::string saved = testing::maskHeaderDate(formatCatalogue(first, false));
            Model second;
            second.settings.axisOrder = axis;
            ASSERT_TRUE(loadCatalogueText(second, saved, "a.pkt", o));
            EXPECT_EQ(testing::maskHeaderDate(formatCatalogue(second, false)), saved) << "round " << round << " " << axis;
        }
    }
}

} // namespace
} // namespace zov::kuz
