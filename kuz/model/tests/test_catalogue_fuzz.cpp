// Random catalogue text (valid, malformed and binary-looking lines) never crashes the
// reader, and what a save writes reads back to the same save: load and save reach a
// fixed point after one round, in every axis order.

#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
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

// Where two long texts or lists part ("" where they do not): a failure names the place,
// where a whole comparison of megabytes would try to show every line.
std::string firstDifference(const std::string& a, const std::string& b) {
    if (a == b)
        return ""; // one comparison of the bytes; the walk to the place only where they part
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (x == a.end() && y == b.end())
        return "";
    const std::size_t at = static_cast<std::size_t>(x - a.begin());
    const std::size_t from = at < 80 ? 0 : at - 80;
    return "at byte " + std::to_string(at) + ": \"" + a.substr(from, 160) + "\" against \"" +
           b.substr(from, 160) + "\"";
}
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "point " + std::to_string(i) + ": " + a[i] + " against " + b[i];
    return a.size() == b.size()
               ? ""
               : std::to_string(a.size()) + " points against " + std::to_string(b.size());
}

// A large text's point lines are read on helper threads, stretch by stretch, and stored
// by the main thread in file order: whatever lines fall on the stretches' edges (every
// kind of line end, a line longer than a stretch, damaged and quoted lines, orthogonal
// points on their base lines), the model, the messages and the lines kept unread are
// those of the load without helpers.
TEST(CatalogueFuzzTest, LinesReadAheadOnHelpersGiveTheSameCatalogue) {
    std::mt19937 rng(23);
    std::string text;
    const char* ends[] = {"\r\n", "\n", "\r", "\r\n", "\r\n"};
    long number = 0;
    bool longLines[4] = {};
    while (text.size() < (std::size_t{6} << 20)) {
        const unsigned kind = rng() % 100;
        std::string line;
        if (kind < 70) {
            char buffer[120];
            std::snprintf(
                buffer, sizeof buffer, " 6 %-12ld %-10s %14.3f %13.3f %12s %-10s %d %d", ++number,
                rng() % 9 ? "1001" : "abc8", 6200000 + 0.001 * double(rng() % 9000000),
                -575000 - 0.001 * double(rng() % 9000000), rng() % 3 ? "------------" : "12.345",
                rng() % 4 ? "-" : "GPS", int(rng() % 3), int(rng() % 2));
            line = buffer;
        } else if (kind < 80) {
            line = randomPointLine(rng);
        } else if (kind < 88) {
            line = randomLine(rng);
        } else if (kind < 91) {
            line = rng() % 2 ? "51 B1" : "52 B2";
        } else if (kind < 94) {
            line = " 2 en infolinie til punktet efter";
        } else if (kind < 96) {
            line = " 6 N1 1000 6200000.0 -575000.0 \"a\" - 0 0";
        } else if (kind < 98) {
            line = std::string(" 6 NUL 1000 1.0 2.0") + '\0' + " - 0 0";
        } else if (kind < 99) {
            line =
                " 6 L" + std::to_string(number) + " 1000 1.0 2.0" + std::string(rng() % 700, ' ');
        } else {
            line = "99 " + std::string(300, 'x');
        }
        // Twice a line that spans whole stretches.
        if (kind == 99 && (text.size() >> 20) % 3 == 1 && !longLines[text.size() >> 21]) {
            longLines[text.size() >> 21] = true;
            line = "99 " + std::string(600'000, 'x');
        }
        text += line + ends[rng() % std::size(ends)];
    }
    text += " 6 SIDSTE 1000 6200000.0"; // cut off: kept as it stands

    struct Loaded {
        std::string saved;
        std::vector<std::string> points;
        std::vector<std::string> messages;
        std::string unread;
    };
    const auto load = [&](const char* axis, int helpers, bool append, std::int32_t limit) {
        testing::ScriptedUi ui;
        Model m;
        m.settings.axisOrder = axis;
        LoadOptions o;
        o.showWait = false;
        o.readAheadHelpers = helpers;
        o.pointLimit = limit;
        if (append) {
            EXPECT_TRUE(loadCatalogueText(m, " 6 FOR 1000 1.0 2.0 3.0\r\n", "for.pkt", o));
        }
        o.append = append;
        EXPECT_TRUE(loadCatalogueText(m, text, "a.pkt", o));
        Loaded out{testing::maskHeaderDate(formatCatalogue(m, false)), {}, {}, m.unreadTail};
        for (const punkttype* p = m.pointHead; p; p = p->next) {
            char buffer[200];
            std::snprintf(buffer, sizeof buffer, "%s|%s|%a|%a|%a|%s|%d|%d|%d|%d|%d",
                          std::string(p->pktnr.view()).c_str(),
                          std::string(p->pkode.view()).c_str(), p->xp, p->yp, p->zp,
                          std::string(p->oprind.view()).c_str(), p->iRot, p->grp, p->orto,
                          p->selected, p->info != nullptr);
            out.points.emplace_back(buffer);
        }
        out.messages = ui.port.texts(platform::UiCallKind::ShowError);
        return out;
    };
    for (const char* axis : {"NW", "EN"}) {
        for (const bool append : {false, true}) {
            const std::int32_t limit = append ? 20000 : 5000000;
            const Loaded alone = load(axis, 0, append, limit);
            EXPECT_GE(alone.points.size(), 20000u);
            for (const int helpers : {1, 4}) {
                const Loaded ahead = load(axis, helpers, append, limit);
                SCOPED_TRACE(std::string(axis) + ", " + std::to_string(helpers) + " helpers");
                EXPECT_EQ(firstDifference(ahead.saved, alone.saved), "");
                EXPECT_EQ(firstDifference(ahead.points, alone.points), "");
                EXPECT_EQ(ahead.messages, alone.messages);
                EXPECT_EQ(firstDifference(ahead.unread, alone.unread), "");
            }
        }
    }
}

} // namespace
} // namespace zov::kuz

namespace zov::kuz {

namespace {

// Number, code and origin of every point, the base numbers of the orthogonal ones and the
// code of every text, in list order.
std::string fieldsOf(const Model& m) {
    std::string out;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        out += "[" + p->pktnr.str() + "|" + p->pkode.str() + "|" + p->oprind.str() + "]";
    for (const orthoBaseNode* b = m.orthoBaseHead; b; b = b->next)
        out += "<" + b->base1Nr.str() + "|" + b->base2Nr.str() + ">";
    for (const txt_type* t = m.textHead; t; t = t->next)
        out += "{" + t->pkode.str() + "}";
    return out;
}

} // namespace

// Every field of every record kind that the reader can hold empty or with a separator in
// it (from quotes) is written so that it reads back as the same field, and the last line
// is judged cut by the fields a point line has, whatever extra fields the line before it
// held: a save reads back as the catalogue that was saved.
TEST(CatalogueFuzzTest, EveryFieldReadsBackAsSaved) {
    testing::ScriptedUi ui;
    struct Case {
        const char* name;
        std::string text;
        std::string fields; // fieldsOf the catalogue read, by hand from the text
    };
    const Case cases[] = {
        {"empty point number", " 6 \"\" K1 100.000 200.000\r\n", "[|K1|]"},
        {"empty code", " 6 1 \"\" 1010 6170000.000 51 ZOV\r\n", "[1||ZOV]"},
        {"code with a blank", " 6 1 \"A B\" 100.000 200.000\r\n", "[1|A B|]"},
        {"number with a comma", " 6 \"1,2\" K 100.000 200.000\r\n", "[1,2|K|]"},
        {"origin with a comma", " 6 1 K 100 200 5 \"GPS,RTK\" 3 4\r\n", "[1|K|GPS,RTK]"},
        {"orthogonal point without code",
         " 6 A K 0 0\r\n 6 B K 10 0\r\n51 A\r\n52 B\r\n 5 C \"\" 5 1\r\n",
         "[A|K|][B|K|][C|| ]<A|B>"},
        {"base number with a blank",
         " 6 \"A 1\" K 0 0\r\n 6 B K 10 0\r\n51 \"A 1\"\r\n52 B\r\n 5 C K 5 1\r\n",
         "[A 1|K|][B|K|][C|K| ]<A 1|B>"},
        {"text code with a blank",
         "10 \"T X\"       6170010.000   512010.000   0   250  1 Skel\r\n", "{T X}"},
        {"whole last line after a line with an extra field",
         " 6 P1 K 100 200 50 ZOV 1 2 mere\r\n 6 P2 K 101 201 51 ZOV 1 2", "[P1|K|ZOV][P2|K|ZOV]"},
        {"cut last line after a line with an extra field",
         " 6 P1 K 100 200 50 ZOV 1 2 mere\r\n 6 P2 K 101", "[P1|K|ZOV]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadOptions o;
        o.showWait = false;
        Model first;
        ASSERT_TRUE(loadCatalogueText(first, c.text, "a.pkt", o));
        EXPECT_EQ(fieldsOf(first), c.fields);
        const std::string saved = testing::maskHeaderDate(formatCatalogue(first, false));
        Model second;
        ASSERT_TRUE(loadCatalogueText(second, saved, "a.pkt", o));
        EXPECT_EQ(fieldsOf(second), c.fields) << saved;
        EXPECT_EQ(testing::maskHeaderDate(formatCatalogue(second, false)), saved);
    }
}

} // namespace zov::kuz
