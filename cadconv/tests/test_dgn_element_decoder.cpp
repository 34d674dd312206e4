// Every element kind must come back as the catalogue vertices the catalogue
// side expects (kinds, shared vertices of complex elements, curve and arc
// points), rotations must survive at quarter and half turns, and a corrupt
// element must give a listing line and no vertices.
#include "cadconv/dgn_element_decoder.h"
#include "cadconv/dgn_reader.h"
#include "cadconv/dgn_writer.h"
#include "dgn_test_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace zov::cadconv;

namespace {

constexpr double kPi = std::numbers::pi;

struct Collect : DgnElementSink {
    std::vector<DgnPointOut> points;
    std::vector<DgnTextOut> texts;
    std::vector<std::string> lines;
    void point(const DgnElement&, const DgnPointOut& p) override { points.push_back(p); }
    void text(const DgnElement&, const DgnTextOut& t) override { texts.push_back(t); }
    void listing(const std::string& line) override { lines.push_back(line); }
    std::vector<int> kinds() const {
        std::vector<int> k;
        for (const auto& p : points)
            k.push_back(p.kind);
        return k;
    }
};

// Writes elements with the writer, then decodes them all.
struct RoundTrip {
    explicit RoundTrip(bool is3d = false)
        : writer(DgnWriterSettings{is3d, 1000, false}, out, counts) {
        settings.is3d = is3d;
    }
    DgnWordStream out;
    DgnElementCounts counts;
    DgnElementWriter writer;
    DgnDecoderSettings settings;
    Collect got;
    std::function<bool(int, char)> isSymbol;

    Collect& decode() {
        DgnReader reader(test::toBytes(out.words()), true);
        DgnElementDecoder decoder(settings, got, isSymbol);
        DgnElement e;
        while (reader.next(e) == ReadStatus::Element)
            decoder.decode(e);
        decoder.finish();
        return got;
    }
};

} // namespace

TEST(DgnElementDecoder, VertexKindsOfSimpleElements) {
    struct Case {
        const char* name;
        std::function<void(DgnElementWriter&)> write;
        std::vector<int> kinds;
    };
    const Point3 sq[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const Case cases[] = {
        {"zero-length line",
         [](DgnElementWriter& w) {
             w.line({5, 5, 0}, {5, 5, 0});
         },
         {0}},
        {"line",
         [](DgnElementWriter& w) {
             w.line({0, 0, 0}, {1000, 0, 0});
         },
         {1, 9}},
        {"line string of two",
         [&](DgnElementWriter& w) { w.lineString(std::span(sq, 2)); },
         {1, 9}},
        {"line string of one", [&](DgnElementWriter& w) { w.lineString(std::span(sq, 1)); }, {}},
        {"shape of four", [&](DgnElementWriter& w) { w.shape(sq); }, {1, 1, 1, 8}},
        {"curve of 6 words-vertices",
         [&](DgnElementWriter& w) { w.curve(std::span(sq, 2), 1, 2); },
         {2, 2, 2, 9}},
        {"curve of 8", [&](DgnElementWriter& w) { w.curve(sq, 1, 4); }, {2, 2, 2, 9}},
        {"circle",
         [](DgnElementWriter& w) {
             w.circle({0, 0, 0}, 500);
         },
         {3, 3, 8}},
        {"arc",
         [](DgnElementWriter& w) {
             w.arc({0, 0, 0}, 500, 0, 1);
         },
         {3, 3, 9}},
    };
    for (const Case& c : cases) {
        RoundTrip t;
        c.write(t.writer);
        EXPECT_EQ(t.decode().kinds(), c.kinds) << c.name;
        EXPECT_TRUE(t.got.lines.empty()) << c.name;
    }
}

TEST(DgnElementDecoder, ComplexChainSharesJunction) {
    RoundTrip t;
    const Point3 a[] = {{0, 0}, {10, 0}, {20, 0}};
    const Point3 b[] = {{20, 0}, {30, 0}, {40, 0}, {50, 0}};
    t.writer.complexHeader(12, 3 + 19 + 12 + 19 + 16, 2, a);
    t.writer.complexMember = true;
    t.writer.lineString(a);
    t.writer.lineString(b);
    EXPECT_EQ(t.decode().kinds(), (std::vector<int>{1, 1, 1, 1, 1, 9}));
    EXPECT_EQ(t.got.points[2].x, 20);
    EXPECT_EQ(t.got.points[5].x, 50);
}

TEST(DgnElementDecoder, ComplexShapeOfArcAndLine) {
    RoundTrip t;
    const Point3 v[] = {{0, 0}, {1000, 0}};
    t.writer.complexHeader(14, 3 + 40 + 19 + 8, 2, v);
    t.writer.complexMember = true;
    t.writer.arc({500, 0, 0}, 500, kPi, kPi); // from (0,0) to (1000,0) below
    t.writer.line({1000, 0, 0}, {0, 0, 0});
    const auto& got = t.decode();
    // Arc points (its end point is always written), then the line's start at
    // the joint and its end closing the figure.
    EXPECT_EQ(got.kinds(), (std::vector<int>{3, 3, 9, 1, 9}));
    EXPECT_NEAR(got.points[2].x, 1000, 1e-6);
    EXPECT_NEAR(got.points[3].x, 1000, 1e-6);
}

TEST(DgnElementDecoder, ArcPointsIn2dAnd3d) {
    for (const bool is3d : {false, true}) {
        RoundTrip t(is3d);
        t.writer.arc({1000, 2000, 300}, 1000, 0, kPi / 2);
        const auto& got = t.decode();
        ASSERT_EQ(got.points.size(), 3u);
        EXPECT_NEAR(got.points[0].x, 2000, 1e-6);
        EXPECT_NEAR(got.points[0].y, 2000, 1e-6);
        EXPECT_NEAR(got.points[1].x, 1000 + 1000 * std::sqrt(0.5), 1e-6);
        EXPECT_NEAR(got.points[2].x, 1000, 1e-6);
        EXPECT_NEAR(got.points[2].y, 3000, 1e-6);
        EXPECT_EQ(got.points[2].z, is3d ? 300 : 0);
    }
}

TEST(DgnElementDecoder, ArcsComeBackInTheirWrittenDirection) {
    // Counterclockwise and clockwise quarters from (2000, 2000): the start comes
    // back first and the end last, in 2D and 3D.
    struct Case {
        double sweep, endX, endY;
    };
    for (const bool is3d : {false, true})
        for (const Case c : {Case{kPi / 2, 1000, 3000}, Case{-kPi / 2, 1000, 1000}}) {
            SCOPED_TRACE(std::string(is3d ? "3D" : "2D") + " sweep " + std::to_string(c.sweep));
            RoundTrip t(is3d);
            ASSERT_TRUE(t.writer.arc({1000, 2000, 300}, 1000, 0, c.sweep));
            const auto& got = t.decode();
            ASSERT_EQ(got.points.size(), 3u);
            EXPECT_NEAR(got.points[0].x, 2000, 1e-6);
            EXPECT_NEAR(got.points[0].y, 2000, 1e-6);
            EXPECT_NEAR(got.points[2].x, c.endX, 1e-6);
            EXPECT_NEAR(got.points[2].y, c.endY, 1e-6);
            EXPECT_EQ(got.kinds(), (std::vector<int>{3, 3, 9}));
        }
}

TEST(DgnElementDecoder, CoordinatesArePlainSigned32BitValues) {
    // Values whose high word is exactly 32768 (a global origin at -2^31) read as
    // the negative numbers they are; written coordinates round to the nearest unit.
    struct Case {
        double written;
        double read;
    };
    const Case cases[] = {{-2147483648.0, -2147483648.0},
                          {-2147483648.0 + 65535, -2147483648.0 + 65535},
                          {-2147483648.0 + 65536, -2147483648.0 + 65536},
                          {-1, -1},
                          {2147483647.0, 2147483647.0},
                          {1000.4, 1000},
                          {1000.5, 1001},
                          {-1000.5, -1001},
                          {1999.999, 2000}};
    for (const bool is3d : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.written));
            RoundTrip t(is3d);
            ASSERT_TRUE(t.writer.line({c.written, 5, c.written}, {7, c.written, 7}));
            const auto& got = t.decode();
            ASSERT_EQ(got.points.size(), 2u);
            EXPECT_EQ(got.points[0].x, c.read);
            EXPECT_EQ(got.points[1].y, c.read);
            if (is3d) {
                EXPECT_EQ(got.points[0].z, c.read);
            }
        }
}

TEST(DgnElementDecoder, TextRotationsSurviveIn2dAnd3d) {
    // The export writes a catalogue text of rotation r at r + 90 degrees.
    for (const bool is3d : {false, true}) {
        for (const int degrees : {0, 90, 180, 270, 45, 268, 272}) {
            RoundTrip t(is3d);
            DgnTextLabel s;
            s.characters = "Skel";
            s.heightSize = 25;
            s.widthSize = 20;
            s.justification = 2;
            s.rotation = degrees * kPi / 180 + kPi / 2;
            t.writer.text({1000, 2000, 0}, s);
            const auto& got = t.decode();
            ASSERT_EQ(got.texts.size(), 1u);
            const double back = got.texts[0].rotation * 180 / kPi;
            EXPECT_NEAR(std::remainder(back - degrees, 360.0), 0.0, 1e-5)
                << degrees << (is3d ? " 3D" : " 2D");
            EXPECT_EQ(got.texts[0].heightCm, 25);
            EXPECT_EQ(got.texts[0].widthCm, 20);
            EXPECT_EQ(got.texts[0].text, "Skel");
        }
    }
}

TEST(DgnElementDecoder, SymbolWithDirectionPoint) {
    RoundTrip t;
    t.isSymbol = [](int font, char c) { return font == 7 && c == 'K'; };
    DgnTextLabel s;
    s.characters = "K";
    s.font = 7;
    s.heightSize = 10;
    s.widthSize = 10;
    s.rotation = kPi / 2 - kPi / 2; // the export's turn for a direction due east
    t.writer.text({0, 0, 0}, s);
    s.rotation = 3 * kPi / 2; // unturned: no direction point
    t.writer.text({5000, 0, 0}, s);
    const auto& got = t.decode();
    ASSERT_EQ(got.kinds(), (std::vector<int>{0, 7, 0}));
    EXPECT_EQ(got.points[0].cellName, "K");
    EXPECT_NEAR(got.points[1].x, 1000, 1e-6); // one metre east
    EXPECT_NEAR(got.points[1].y, 0, 1e-6);
    EXPECT_TRUE(got.texts.empty());
}

TEST(DgnElementDecoder, CellRotationFromMatrixIsExact) {
    constexpr double K = 214748.95846755145;
    for (int eighth = 0; eighth < 8; ++eighth) {
        const double a = eighth * kPi / 4;
        const double t11 = std::trunc(std::cos(a) * K), t12 = std::trunc(std::sin(a) * K);
        EXPECT_NEAR(std::remainder(cellRotation(t11, t12) - a, 2 * kPi), 0.0, 1e-9) << eighth;
    }
}

TEST(DgnElementDecoder, CorruptAndUnsupportedElements) {
    // A line string promising 100 vertices in a 2-vertex element, a text node.
    RoundTrip t;
    const Point3 v[] = {{0, 0}, {10, 0}};
    t.writer.lineString(v);
    std::vector<Word> words = t.out.words();
    words[18] = 100;
    std::vector<Word> node(20, 0);
    node[0] = 7 * 256 + 1;
    node[1] = 18;
    words.insert(words.end(), node.begin(), node.end());
    DgnReader reader(test::toBytes(words), true);
    Collect got;
    DgnElementDecoder decoder(t.settings, got, nullptr);
    DgnElement e;
    while (reader.next(e) == ReadStatus::Element)
        decoder.decode(e);
    EXPECT_TRUE(got.points.empty());
    ASSERT_EQ(got.lines.size(), 2u);
    EXPECT_EQ(got.lines[0], "Microstation element type:   4 ved ord 1 er \xF8"
                            "delagt og springes over !");
    EXPECT_EQ(got.lines[1], "Microstation element type:   7 kan ikke overs\xE6ttes !");
}
