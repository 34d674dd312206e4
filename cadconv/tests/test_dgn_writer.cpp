// The element writers must lay out every element word for word as the design
// file format fixes it (other readers rely on each offset), with ranges that
// enclose what is written and no element that cannot be encoded.
#include "cadconv/dgn_reader.h"
#include "cadconv/dgn_writer.h"
#include "dgn_test_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

using namespace zov::cadconv;

namespace {

struct Fixture {
    explicit Fixture(bool is3d = false, double uor = 1000.0)
        : writer(DgnWriterSettings{is3d, uor, false}, out, counts) {}
    DgnWordStream out;
    DgnElementCounts counts;
    DgnElementWriter writer;

    // The element just written, read back through the reader.
    DgnElement element() const {
        DgnReader reader(test::toBytes(out.words()), true);
        DgnElement e, last;
        while (reader.next(e) == ReadStatus::Element)
            last = e;
        return last;
    }
};

std::vector<Word> words(const DgnElement& e, std::size_t from, std::size_t to) {
    return {e.words.begin() + static_cast<long>(from - 1), e.words.begin() + static_cast<long>(to)};
}

} // namespace

TEST(DgnWriter, LineWordsAndRange) {
    Fixture f;
    f.writer.symbology = {7, 3, 2, 1};
    ASSERT_TRUE(f.writer.line({0, 0, 0}, {1000, -1, 0}));
    const DgnElement e = f.element();
    EXPECT_EQ(e.words.size(), 26u);
    EXPECT_EQ(e.word(1), 7 + 256 * 3);
    EXPECT_EQ(e.wordsToFollow, 24);
    EXPECT_EQ(e.attributeIndex, 11);
    EXPECT_EQ((std::array<std::int32_t, 6>{0, -1, 0, 1000, 0, 0}), e.range);
    EXPECT_EQ(e.word(18), 3 * 256 + 2 * 8 + 1);
    EXPECT_EQ(words(e, 19, 26), (std::vector<Word>{0, 0, 0, 0, 0, 1000, 65535, 65535}));
    EXPECT_EQ(f.counts.count(3), 1);
}

TEST(DgnWriter, LineStringShapeCurveLayouts) {
    {
        Fixture f(true);
        const Point3 v[] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        ASSERT_TRUE(f.writer.lineString(v));
        const DgnElement e = f.element();
        EXPECT_EQ(e.wordsToFollow, 35);
        EXPECT_EQ(e.attributeIndex, 21);
        EXPECT_EQ(e.word(19), 3);
        EXPECT_EQ(e.longAt(20 + 12), 7);
        EXPECT_EQ((std::array<std::int32_t, 6>{1, 2, 3, 7, 8, 9}), e.range);
    }
    {
        Fixture f;
        const Point3 v[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        ASSERT_TRUE(f.writer.shape(v));
        const DgnElement e = f.element();
        EXPECT_EQ(e.type, 6);
        EXPECT_EQ(e.word(19), 5);
        EXPECT_EQ(e.longAt(20 + 16), 0); // fifth vertex repeats the first
        EXPECT_EQ(e.longAt(22 + 16), 0);
        EXPECT_EQ(e.wordsToFollow, 17 + 5 * 4);
    }
    {
        Fixture f;
        const Point3 v[] = {{0, 0}, {10, 0}, {20, 5}, {30, 5}};
        ASSERT_TRUE(f.writer.curve(v, 1, 4));
        const DgnElement e = f.element();
        EXPECT_EQ(e.type, 11);
        ASSERT_EQ(e.word(19), 8);
        EXPECT_EQ(e.longAt(20), -20);        // 3 P1 - 2 P2
        EXPECT_EQ(e.longAt(24), -10);        // 2 P1 - P2
        EXPECT_EQ(e.longAt(20 + 6 * 4), 40); // 2 P4 - P3
        EXPECT_EQ(e.longAt(20 + 7 * 4), 50); // 3 P4 - 2 P3
        EXPECT_EQ(e.longAt(22 + 7 * 4), 5);
    }
}

TEST(DgnWriter, CurveAtJunctionTakesNeighbours) {
    Fixture f;
    const Point3 v[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}};
    ASSERT_TRUE(f.writer.curve(v, 3, 4));
    const DgnElement e = f.element();
    ASSERT_EQ(e.word(19), 6);
    EXPECT_EQ(e.longAt(20), 0);       // P(i-2)
    EXPECT_EQ(e.longAt(24), 10);      // midpoint of P(i-2) and P(i)
    EXPECT_EQ(e.longAt(20 + 16), 40); // midpoint of P(k+2) and P(k)
    EXPECT_EQ(e.longAt(20 + 20), 50); // P(k+2)
}

TEST(DgnWriter, ArcAndCircle) {
    Fixture f;
    ASSERT_TRUE(f.writer.arc({1000, 2000, 0}, 500, std::numbers::pi / 2, std::numbers::pi));
    DgnElement e = f.element();
    EXPECT_EQ(e.type, 16);
    EXPECT_EQ(e.wordsToFollow, 38);
    EXPECT_EQ(e.attributeIndex, 30);
    EXPECT_EQ(e.longAt(19), 90 * 360000);
    EXPECT_EQ(e.longAt(21), 180 * 360000);
    EXPECT_EQ(e.realAt(23), 500.0);
    EXPECT_EQ(e.realAt(27), 500.0);
    EXPECT_EQ(e.realAt(33), 1000.0);
    EXPECT_EQ(e.realAt(37), 2000.0);
    EXPECT_EQ((std::array<std::int32_t, 6>{500, 1500, -500, 1500, 2500, 500}), e.range);

    Fixture g(true);
    ASSERT_TRUE(g.writer.circle({0, 0, 0}, 0));
    e = g.element();
    EXPECT_EQ(e.type, 15);
    EXPECT_EQ(e.wordsToFollow, 44);
    EXPECT_EQ(words(e, 19, 26), std::vector<Word>(8, 0)); // zero axes: four zero words each
    EXPECT_EQ(words(e, 27, 34), (std::vector<Word>{32768, 0, 0, 0, 0, 0, 0, 0})); // identity
    EXPECT_EQ(e.longAt(27), 2147483648LL);
    EXPECT_EQ(g.counts.count(15), 1);
}

TEST(DgnWriter, CatalogueTextBoxAndMultipliers) {
    Fixture f;
    DgnTextLabel label;
    label.characters = "ABC";
    label.font = 3;
    label.justification = 7;
    label.heightSize = 100;
    label.widthSize = 100;
    ASSERT_TRUE(f.writer.text({10000, 20000, 0}, label));
    const DgnElement e = f.element();
    EXPECT_EQ(e.type, 17);
    EXPECT_EQ(e.wordsToFollow, 2 + 28);
    EXPECT_EQ(e.attributeIndex, 2 + 22);
    EXPECT_EQ(e.word(19), 3 + 256 * 7);
    EXPECT_EQ(e.longAt(20), 166666);
    EXPECT_EQ(e.longAt(22), 166666);
    EXPECT_EQ(e.longAt(24), 0);
    // L = (0.992 x 2 + 0.661) x 1000 = 2645 (single precision), H = 1000.
    EXPECT_EQ(e.longAt(26), 10000 - 1322); // 8677.5 rounded to the nearest unit
    EXPECT_EQ(e.longAt(28), 20000 - 500);
    EXPECT_EQ(e.word(30), 3);
    EXPECT_EQ(e.word(31), 'A' + 256 * 'B');
    EXPECT_EQ(e.word(32), 'C' + 256 * ' ');
    EXPECT_EQ(e.range[0], 8678);
    EXPECT_EQ(e.range[3], 11323);
    EXPECT_EQ(e.range[4], 20000 + 500);
}

TEST(DgnWriter, RotatedTextRangeEnclosesAllCorners) {
    Fixture f(true);
    DgnTextLabel label;
    label.characters = "XY";
    label.justification = 2;
    label.heightSize = 10;
    label.widthSize = 10;
    label.rotation = std::numbers::pi / 2;
    ASSERT_TRUE(f.writer.text({0, 0, 5000}, label));
    const DgnElement e = f.element();
    EXPECT_EQ(e.wordsToFollow, 1 + 36);
    // Quaternion of a quarter turn, written component times -2^31.
    const Quaternion q{e.longAt(24) / 2147483648.0, e.longAt(26) / 2147483648.0,
                       e.longAt(28) / 2147483648.0, e.longAt(30) / 2147483648.0};
    EXPECT_NEAR(quaternionTurn(q).angle, std::numbers::pi / 2, 1e-8);
    EXPECT_EQ(e.longAt(36), 5000);
    // Box 100 high turned to the left: x from -100 to 0, y from 0 up.
    EXPECT_EQ(e.range[0], -100);
    EXPECT_EQ(e.range[3], 0);
    EXPECT_EQ(e.range[1], 0);
    EXPECT_GT(e.range[4], 0);
    EXPECT_EQ(e.range[2], 4000);
    EXPECT_EQ(e.range[5], 6000);
}

TEST(DgnWriter, ComplexHeaderAndMembers) {
    Fixture f;
    const Point3 v[] = {{0, 0}, {10, 0}, {10, 10}};
    ASSERT_TRUE(f.writer.complexHeader(12, 3 + 2 * (19 + 2 * 4), 2, v));
    f.writer.complexMember = true;
    ASSERT_TRUE(f.writer.lineString(std::span(v, 2)));
    ASSERT_TRUE(f.writer.lineString(std::span(v + 1, 2)));
    DgnReader reader(test::toBytes(f.out.words()), true);
    DgnElement e;
    ASSERT_EQ(reader.next(e), ReadStatus::Element);
    EXPECT_EQ(e.type, 12);
    EXPECT_EQ(e.wordsToFollow, 22);
    EXPECT_EQ(e.properties, 2048);
    EXPECT_EQ(e.symbology, 0);
    EXPECT_EQ(e.word(19), 57);
    EXPECT_EQ(e.word(20), 2);
    ASSERT_EQ(reader.next(e), ReadStatus::Element);
    EXPECT_TRUE(e.complex);
    // Members are not counted under their own type; the header is.
    EXPECT_EQ(f.counts.count(12), 1);
    EXPECT_EQ(f.counts.count(4), 0);
}

TEST(DgnWriter, RefusesWhatCannotBeEncoded) {
    Fixture f;
    EXPECT_FALSE(f.writer.line({0, 0, 0}, {3e9, 0, 0}));
    std::vector<Point3> many(200, Point3{1, 1, 0});
    EXPECT_FALSE(f.writer.lineString(many)); // beyond the 768-word element
    EXPECT_TRUE(f.writer.lineString(std::span(many.data(), f.writer.maxVertices())));
    EXPECT_FALSE(f.writer.arc({0, 0, 0}, 1, 0, std::nan("")));
    EXPECT_EQ(f.counts.count(3), 0);
    EXPECT_EQ(f.out.words().size(), 19u + 4 * f.writer.maxVertices());
}

TEST(DgnWriter, TextsInAnyOrderAreWrittenAsEachAlone) {
    // The writer keeps what a label and a length give from one text to the next; texts
    // of every mix of length (lengths 1, 9 and 17 share a place in what is kept),
    // justification, rotation, size and font, in 2D and 3D, written one after another
    // through one writer, a text that cannot be written among them, are word for word
    // what a fresh writer writes of each.
    const std::string characters = "12345678901234567";
    struct Case {
        std::size_t length;
        int justification, font;
        double rotation, size;
    };
    std::vector<Case> cases;
    for (const std::size_t length : {1u, 2u, 9u, 17u})
        for (const int justification : {2, 7, 12, 14})
            for (const double rotation : {0.0, 3 * std::numbers::pi / 2, 0.3})
                cases.push_back({length, justification, length % 2 ? 3 : 0, rotation,
                                 justification == 7 ? 2.5 : 1.0});
    for (const bool is3d : {false, true}) {
        SCOPED_TRACE(is3d ? "3D" : "2D");
        auto labelOf = [&](const Case& c) {
            DgnTextLabel l;
            l.characters = std::string_view(characters).substr(0, c.length);
            l.font = c.font;
            l.justification = c.justification;
            l.rotation = c.rotation;
            l.heightSize = c.size;
            l.widthSize = c.size;
            return l;
        };
        auto at = [](std::size_t i) {
            return Point3{1000.0 * static_cast<double>(i) + 0.4, -500.0 * static_cast<double>(i),
                          12.6};
        };
        std::vector<std::vector<Word>> alone;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            Fixture f(is3d, 120);
            ASSERT_TRUE(f.writer.text(at(i), labelOf(cases[i])));
            alone.push_back(f.out.words());
        }
        Fixture f(is3d, 120);
        std::vector<std::size_t> order;
        for (std::size_t round = 0; round < 3; ++round)
            for (std::size_t i = 0; i < cases.size(); ++i)
                order.push_back((i * 7 + round * 5) % cases.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::size_t i = order[k];
            const std::size_t before = f.out.words().size();
            if (k % 11 == 5) { // beyond the design plane: nothing written
                EXPECT_FALSE(f.writer.text({1e12, 0, 0}, labelOf(cases[i])));
            }
            ASSERT_TRUE(f.writer.text(at(i), labelOf(cases[i])));
            const std::vector<Word> written(f.out.words().begin() + static_cast<long>(before),
                                            f.out.words().end());
            EXPECT_EQ(written, alone[i]) << "text " << i << " as the " << k << "th";
        }
    }
}

TEST(DgnWriter, TextRangesAreTheBoxWidenedToWholeUnitsAnywhere) {
    // A text's range is its box's corners around the written origin, summed with the
    // origin in doubles and widened outward to whole units (a nudge of 1e-6 keeps the
    // noise of a turned corner from widening it). Worked out here in that way for texts
    // of every turn, justification, size and length, at origins across the 32-bit range
    // (survey coordinates at 120 and 1000 units per metre, negative ones, halves), in 2D
    // and 3D, every range word must be what the sums give.
    std::mt19937_64 random(20261217);
    const double turns[] = {0.0, std::numbers::pi / 2, std::numbers::pi, 3 * std::numbers::pi / 2,
                            0.3, 2 * std::numbers::pi};
    const int justifications[] = {2, 7, 12, 14, 1, 13, 0};
    const double sizes[] = {1.0, 0.5, 2.5, 0.37};
    const double uors[] = {1000.0, 120.0, 100.0, 1.0, 3.3};
    const std::string characters(12, 'K');
    for (int round = 0; round < 8000; ++round) {
        const bool is3d = random() % 2 == 0;
        const double uor = uors[random() % 5];
        Fixture f(is3d, uor);
        DgnTextLabel label;
        label.characters = std::string_view(characters).substr(0, 1 + random() % 12);
        label.justification = justifications[random() % 7];
        label.rotation =
            random() % 4 == 0 ? static_cast<double>(random() % 6283) / 1000 : turns[random() % 6];
        label.heightSize = label.widthSize = sizes[random() % 4];
        auto coordinate = [&] {
            const double spans[] = {2.1e9, 7.5e8, 6.2e6, 1e3};
            const double whole = std::floor(std::ldexp(static_cast<double>(random() >> 11), -53) *
                                            2 * spans[random() % 4]) -
                                 spans[random() % 4];
            return whole + (random() % 3 == 0 ? 0.5 : static_cast<double>(random() % 1000) / 1000);
        };
        const Point3 at{coordinate(), coordinate(), is3d ? coordinate() / 4 : 0};
        const std::string where = "uor " + std::to_string(uor) + " at " + std::to_string(at.x) +
                                  " " + std::to_string(at.y) + " turn " +
                                  std::to_string(label.rotation) + " length " +
                                  std::to_string(label.characters.size());
        if (!f.writer.text(at, label))
            continue; // beyond the 32-bit range: refused whole, as every writer does
        const DgnElement e = f.element();
        const std::size_t origin = is3d ? 32 : 26;
        const double x0 = static_cast<double>(e.coordinateAt(origin));
        const double y0 = static_cast<double>(e.coordinateAt(origin + 2));
        const double z0 = is3d ? static_cast<double>(e.coordinateAt(origin + 4)) : 0;
        const double units = uor * 0.001, n = static_cast<double>(label.characters.size());
        const double height = 10.0 * label.heightSize;
        const double length =
            (static_cast<double>(0.992f) * (n - 1) + static_cast<double>(0.661f)) * 10.0 *
            label.widthSize;
        const double c = std::cos(label.rotation), s = std::sin(label.rotation);
        double low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
        for (const double along : {0.0, length})
            for (const double across : {0.0, height}) {
                const double corner[2] = {units * (along * c - across * s),
                                          units * (along * s + across * c)};
                for (int i = 0; i < 2; ++i) {
                    low[i] = std::min(low[i], corner[i]);
                    high[i] = std::max(high[i], corner[i]);
                }
            }
        EXPECT_EQ(e.range[0], std::floor(x0 + low[0] + 1e-6)) << where;
        EXPECT_EQ(e.range[1], std::floor(y0 + low[1] + 1e-6)) << where;
        EXPECT_EQ(e.range[2], std::floor(z0 - 1000 + 1e-6)) << where;
        EXPECT_EQ(e.range[3], std::ceil(x0 + high[0] - 1e-6)) << where;
        EXPECT_EQ(e.range[4], std::ceil(y0 + high[1] - 1e-6)) << where;
        EXPECT_EQ(e.range[5], std::ceil(z0 + 1000 - 1e-6)) << where;
        if (HasFailure())
            return;
    }
}
