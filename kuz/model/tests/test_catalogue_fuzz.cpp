// Random catalogue text (valid, malformed and binary-looking lines) never crashes the
// reader, and what a save writes reads back to the same save: load and save reach a
// fixed point after one round, in every axis order.

#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

namespace zov::kuz {
namespace {

std::string randomLine(std::mt19937& rng) {
    static const char* pieces[] = {" 6 ",         " 5 ",
                                   "10 ",         "12 ",
                                   " 8 ",         "51 ",
                                   "52 ",         "80 ",
                                   " 2 ",         "99 ",
                                   "V1==> ",      "==> ",
                                   "-",           ".",
                                   "1.5",         "-12.25",
                                   "abc",         "\xe6\xf8\xe5",
                                   "  ",          "\t",
                                   ",",           "\"",
                                   "6170000.000", "----------",
                                   "1011",        "123456789012345",
                                   "0",           "+",
                                   "1e5",         " 7 "};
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
            EXPECT_EQ(testing::maskHeaderDate(formatCatalogue(second, false)), saved)
                << "round " << round << " " << axis;
        }
    }
}

// Point lines are read by a field splitter of their own, lines with quotes by the general
// token readers. A quoted empty field after a line changes nothing the general readers
// take from it, so both readings of the same lines must give the same points.
std::string randomPointLine(std::mt19937& rng) {
    static const char* numbers[] = {"0",
                                    "1",
                                    "-1",
                                    "+2",
                                    "12.5",
                                    "-.5",
                                    "5.",
                                    ".",
                                    "-",
                                    "+",
                                    "1.2.3",
                                    "1e5",
                                    "6170000.123",
                                    "-6170000.123",
                                    "00012.500",
                                    "123456789012345678.25",
                                    "0.1234567890123456789",
                                    "9999999999999999",
                                    "abc",
                                    "A12.7",
                                    "------------",
                                    "2147483647",
                                    "2147483648",
                                    "-2147483648",
                                    "12,5",
                                    "7\t8"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(numbers) - 1);
    std::string line = rng() % 2 ? " 6 " : " 5 ";
    const int fields = static_cast<int>(rng() % 11);
    for (int i = 0; i < fields; ++i) {
        line += numbers[pick(rng)];
        line += rng() % 5 == 0 ? "  " : " ";
    }
    return line;
}

TEST(CatalogueFuzzTest, PointLinesReadAsTheGeneralReadersReadThem) {
    testing::ScriptedUi ui;
    std::mt19937 rng(5);
    std::string plain, quoted;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = randomPointLine(rng);
        plain += line + "\r\n";
        quoted += line + " \"\"\r\n";
    }
    const auto points = [](const std::string& text) {
        Model m;
        LoadOptions o;
        o.showWait = false;
        EXPECT_TRUE(loadCatalogueText(m, text, "a.pkt", o));
        std::vector<std::string> out;
        for (const punkttype* p = m.pointHead; p; p = p->next) {
            char buffer[200];
            std::snprintf(buffer, sizeof buffer, "%s|%s|%a|%a|%a|%s|%d|%d|%d",
                          std::string(p->pktnr.view()).c_str(),
                          std::string(p->pkode.view()).c_str(), p->xp, p->yp, p->zp,
                          std::string(p->oprind.view()).c_str(), p->iRot, p->grp, p->orto);
            out.emplace_back(buffer);
        }
        return out;
    };
    const auto fast = points(plain);
    const auto general = points(quoted);
    EXPECT_GT(fast.size(), 300u);
    EXPECT_EQ(fast, general);
}

} // namespace
} // namespace zov::kuz
