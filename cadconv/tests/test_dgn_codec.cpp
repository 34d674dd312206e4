// The word encodings must match the stored layout bit for bit: other DGN
// readers decode our coordinates, ranges, reals and cell names from these words.
#include "cadconv/dgn_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

using namespace zov::cadconv;

TEST(DgnCodec, LongAndRangeWords) {
    struct Case {
        std::int32_t value;
        WordPair asLong;
        WordPair asRange;
    };
    const Case cases[] = {
        {0, {0, 0}, {32768, 0}},
        {-1, {65535, 65535}, {32767, 65535}},
        {-2, {65535, 65534}, {32767, 65534}},
        {1000, {0, 1000}, {32768, 1000}},
        {65536, {1, 0}, {32769, 0}},
        {2147483647, {32767, 65535}, {65535, 65535}},
        {-2147483647 - 1, {32768, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeLong(c.value), c.asLong) << c.value;
        EXPECT_EQ(encodeRange(c.value), c.asRange) << c.value;
        EXPECT_EQ(decodeRange(c.asRange.hi, c.asRange.lo), c.value) << c.value;
        if (c.asLong.hi != 32768) {
            EXPECT_EQ(decodeLong(c.asLong.hi, c.asLong.lo), c.value) << c.value;
        }
    }
    // The written identity quaternion component (-2^31) reads back as +2^31.
    EXPECT_EQ(decodeLong(32768, 0), 2147483648LL);
}

TEST(DgnCodec, TruncationAndLimits) {
    EXPECT_TRUE(fitsLong(2147483647.9));
    EXPECT_FALSE(fitsLong(2147483648.0));
    EXPECT_TRUE(fitsLong(-2147483648.5));
    EXPECT_FALSE(fitsLong(-2147483649.0));
    EXPECT_FALSE(fitsLong(std::nan("")));
    EXPECT_EQ(truncateToLong(-1.9), -1);
    EXPECT_EQ(truncateToLong(1.9), 1);
}

// The inline rounding gives std::round's doubles bit for bit: halves, the doubles next
// to them, signed zeros, the 2^52 and 2^53 edges, huge values and NaN.
TEST(DgnCodec, RoundHalfAwayIsStdRound) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.5,
                                  -1.5,
                                  2.5,
                                  -2.5,
                                  0.49999999999999994,
                                  -0.49999999999999994,
                                  4503599627370495.5,
                                  -4503599627370495.5,
                                  4503599627370496.0,
                                  9007199254740993.0,
                                  1e300,
                                  -1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  2147483647.5,
                                  -2147483648.5,
                                  600000123.4999999};
    std::mt19937_64 random(27);
    for (int k = 0; k < 100000; ++k) {
        const double scale = std::ldexp(1.0, static_cast<int>(random() % 60) - 4);
        const double v = (static_cast<double>(random() % 2000001) / 1000000.0 - 1) * scale;
        values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, 1e308),
                                     std::floor(v) + 0.5, -(std::floor(v) + 0.5)});
    }
    for (const double v : values) {
        const double got = roundHalfAway(v), expected = std::round(v);
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << v;
    }
    const double nan = roundHalfAway(std::nan(""));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(DgnCodec, VaxDWords) {
    struct Case {
        double value;
        std::array<Word, 4> words;
    };
    const Case cases[] = {
        {0.0, {0, 0, 0, 0}},         {1.0, {0x4080, 0, 0, 0}}, {-1.0, {0xC080, 0, 0, 0}},
        {1000.0, {0x457A, 0, 0, 0}}, {0.4, {0, 0, 0, 0}}, // rounded to 0 first
        {2.5, {0x4140, 0, 0, 0}},                         // halves away from zero: 3
        {-2.5, {0xC140, 0, 0, 0}},                        // -3
    };
    for (const Case& c : cases) {
        const auto w = toVaxD(c.value);
        ASSERT_TRUE(w) << c.value;
        EXPECT_EQ(*w, c.words) << c.value;
        EXPECT_EQ(fromVaxD(c.words[0], c.words[1], c.words[2], c.words[3]), std::round(c.value));
    }
    // Every whole number up to 2^40 survives the round trip exactly.
    for (const double v : {std::ldexp(1.0, 40), std::ldexp(1.0, 40) - 1, 123456789012.0,
                           -987654321.0, 2147483647.0}) {
        const auto w = toVaxD(v);
        ASSERT_TRUE(w);
        EXPECT_EQ(fromVaxD((*w)[0], (*w)[1], (*w)[2], (*w)[3]), v) << v;
    }
    EXPECT_FALSE(toVaxD(std::ldexp(1.0, 127)));
    EXPECT_FALSE(toVaxD(INFINITY));
    // A word 4 written by another program adds its precision.
    EXPECT_GT(fromVaxD(0x4080, 0, 0, 0xFFFF), 1.0);
    // Exponent 0 is zero whatever the sign bit.
    EXPECT_EQ(fromVaxD(0x8000, 1, 2, 3), 0.0);
}

TEST(DgnCodec, Rad50) {
    struct Case {
        Word word;
        const char* text;
    };
    const Case cases[] = {
        {0, "   "},
        {1683, "ABC"},
        {1 * 1600 + 27 * 40 + 28, "A$."},
        {30 * 1600 + 39, "0 9"},
        {29, "  _"},
        {64000, "_  "},
        {65535, "_8O"}, // 65535 = 40 x 1600 + 38 x 40 + 15
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rad50Decode(c.word), c.text) << c.word;
    }
    EXPECT_EQ(rad50Encode("ABC"), 1683);
    EXPECT_EQ(rad50Encode("abc"), 1683);
    EXPECT_EQ(rad50Encode("A"), 1600);
    EXPECT_EQ(rad50Encode("T#1"), 20 * 1600 + 31);
    EXPECT_EQ(rad50Decode(rad50Encode("TR9")), "TR9");
}

TEST(DgnCodec, TextQuaternionTurnsBackExactly) {
    // The text writer stores the quaternion for rotation t + pi/2, each component
    // times -2^31; reading it must give t again, also at quarter and half turns.
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const double t = degrees * std::numbers::pi / 180;
        const Quaternion q = rotationQuaternion(t + std::numbers::pi / 2);
        auto stored = [](double c) { return std::trunc(c * -2147483648.0) / 2147483648.0; };
        const QuaternionTurn turn =
            quaternionTurn({stored(q.w), stored(q.x), stored(q.y), stored(q.z)});
        double diff = std::remainder(turn.angle - t, 2 * std::numbers::pi);
        EXPECT_NEAR(diff, 0.0, 1e-8) << degrees;
        EXPECT_NEAR(turn.zAxisZ, 1.0, 1e-8) << degrees;
    }
    // The identity and a turn seen from below (half turn about x).
    EXPECT_EQ(quaternionTurn({1, 0, 0, 0}).angle, 0.0);
    EXPECT_NEAR(quaternionTurn({0, 1, 0, 0}).zAxisZ, -1.0, 1e-12);
}
