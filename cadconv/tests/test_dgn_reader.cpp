// The reader must walk real design files element by element, stop where the
// design ends, skip deleted elements, and turn every corrupt length into a
// status of its own without reading past the file or the element buffer.
#include "cadconv/dgn_reader.h"
#include "dgn_test_words.h"
#include "tests/support/peers.h"

#include <gtest/gtest.h>

using namespace zov::cadconv;
using zov::cadconv::test::toBytes;

namespace {

std::vector<int> typesOf(DgnReader& reader, ReadStatus* last = nullptr) {
    std::vector<int> types;
    DgnElement e;
    ReadStatus s;
    while ((s = reader.next(e)) == ReadStatus::Element)
        types.push_back(e.type);
    if (last)
        *last = s;
    return types;
}

// A minimal element: type, words to follow, filled with `fill`.
std::vector<Word> element(int type, int wordsToFollow, Word fill = 0, bool deleted = false) {
    std::vector<Word> w(static_cast<std::size_t>(wordsToFollow) + 2, fill);
    w[0] = static_cast<Word>(type * 256 + 1 + (deleted ? 0x8000 : 0));
    w[1] = static_cast<Word>(wordsToFollow);
    return w;
}

std::vector<Word> concat(std::initializer_list<std::vector<Word>> parts) {
    std::vector<Word> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST(DgnReader, ReadsGdalSeedFiles) {
    ZOV_REQUIRE_PEER(test::haveSeeds(), "GDAL's seed files (gdal-data)");
    struct Case {
        const char* path;
        std::vector<int> types;
        ReadStatus end;
    };
    const Case cases[] = {
        {test::kSeed2d, {9, 8, 10, 66, 66, 66, 66, 66, 66, 66, 66, 66}, ReadStatus::End},
        // The 3D seed has no end-of-design word: the file simply ends.
        {test::kSeed3d, {9, 8, 10}, ReadStatus::End},
    };
    for (const Case& c : cases) {
        auto bytes = DgnReader::loadFile(c.path);
        ASSERT_TRUE(bytes) << c.path;
        DgnReader reader(std::move(*bytes));
        ReadStatus last{};
        EXPECT_EQ(typesOf(reader, &last), c.types) << c.path;
        EXPECT_EQ(last, c.end) << c.path;
    }
}

TEST(DgnReader, EndsAtEndOfDesignWordEvenWithBytesAfter) {
    const auto words = concat({element(9, 20), element(3, 24), {0xFFFF}, element(3, 24)});
    DgnReader reader(toBytes(words));
    EXPECT_EQ(typesOf(reader), (std::vector<int>{9, 3}));
}

TEST(DgnReader, SkipsDeletedElements) {
    const auto words =
        concat({element(9, 20), element(4, 30, 0, true), element(3, 24), {0xFFFF, 0xFFFF}});
    DgnReader reader(toBytes(words));
    EXPECT_EQ(typesOf(reader), (std::vector<int>{9, 3}));
}

TEST(DgnReader, RefusesFileWithoutDesignHeader) {
    DgnReader reader(toBytes(concat({element(3, 24), {0xFFFF}})));
    DgnElement e;
    EXPECT_EQ(reader.next(e), ReadStatus::NotDesignFile);
    EXPECT_EQ(e.type, 3);
    EXPECT_EQ(reader.position(), 1u);
    // A cell library has no design header.
    DgnReader library(toBytes(concat({element(1, 30), {0xFFFF}})), true);
    EXPECT_EQ(library.next(e), ReadStatus::Element);
}

TEST(DgnReader, CorruptLengthsGiveStatusNotOverrun) {
    struct Case {
        const char* name;
        std::vector<Word> words;
        std::vector<ReadStatus> statuses;
    };
    auto tooLong = element(4, 800);
    const Case cases[] = {
        {"longer than the buffer is skipped",
         concat({element(9, 20), tooLong, element(3, 24), {0xFFFF}}),
         {ReadStatus::Element, ReadStatus::TooLong, ReadStatus::Element, ReadStatus::End}},
        {"cut off by the end of the file",
         concat({element(9, 20), {static_cast<Word>(3 * 256 + 1), 24, 0, 0}}),
         {ReadStatus::Element, ReadStatus::Truncated, ReadStatus::End}},
        {"one word left",
         concat({element(9, 20), {static_cast<Word>(3 * 256 + 1)}}),
         {ReadStatus::Element, ReadStatus::Truncated}},
        {"deleted element reaching past the end",
         concat({element(9, 20), {static_cast<Word>(0x8000 + 3 * 256 + 1), 60000}}),
         {ReadStatus::Element, ReadStatus::End}},
        {"empty file", {}, {ReadStatus::End}},
    };
    for (const Case& c : cases) {
        DgnReader reader(toBytes(c.words));
        DgnElement e;
        for (ReadStatus expected : c.statuses)
            EXPECT_EQ(reader.next(e), expected) << c.name;
    }
}

TEST(DgnReader, DecodesHeaderFields) {
    auto line = element(3, 24);
    line[0] = static_cast<Word>(3 * 256 + 128 + 17); // complex member on level 17
    line[2] = 32768;                                 // range low x = 0
    line[3] = 0;
    line[4] = 32767; // range low y = -1
    line[5] = 65535;
    line[16] = 2048;
    line[17] = static_cast<Word>(5 * 256 + 3 * 8 + 2);
    DgnReader reader(toBytes(concat({element(9, 20), line})));
    DgnElement e;
    ASSERT_EQ(reader.next(e), ReadStatus::Element);
    ASSERT_EQ(reader.next(e), ReadStatus::Element);
    EXPECT_EQ(e.level, 17);
    EXPECT_TRUE(e.complex);
    EXPECT_EQ(e.type, 3);
    EXPECT_EQ(e.range[0], 0);
    EXPECT_EQ(e.range[1], -1);
    EXPECT_EQ(e.colour, 5);
    EXPECT_EQ(e.weight, 3);
    EXPECT_EQ(e.style, 2);
    EXPECT_EQ(e.properties, 2048);
    EXPECT_EQ(e.position, 23u);
    // Bounded access outside the element reads zero.
    EXPECT_EQ(e.word(27), 0);
    EXPECT_EQ(e.longAt(26), 0);
    EXPECT_FALSE(e.has(26, 2));
    EXPECT_TRUE(e.has(25, 2));
}
