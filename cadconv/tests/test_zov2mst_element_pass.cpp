// The element pass must turn each run of geometry digits into the elements the
// design file expects (strings, shapes, complex chains of 92-vertex parts,
// arcs and circles, cells turned toward their direction points), and must not
// lose points: open figures at the end or broken by another record are still
// written, degenerate arcs become a polyline with a listing line.
#include "cadconv/dgn_reader.h"
#include "cadconv/zov2mst_element_pass.h"
#include "dgn_test_library.h"
#include "dgn_test_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

using namespace zov::cadconv;

namespace {

struct Pass {
    Pass() : table({}) {
        CodeTableLine hus;
        hus.code = "HUS";
        hus.level = 5;
        hus.colour = 2;
        hus.font = 1;
        table.addLine(hus, nullptr);
        CodeTableLine tre;
        tre.code = "TRE";
        tre.level = 9;
        tre.font = 0;
        tre.cellName = "ABC";
        table.addLine(tre, nullptr);
        CodeTableLine bare;
        bare.code = "SKL";
        bare.level = 4;
        bare.font = 0;
        table.addLine(bare, nullptr);
        table.finish();
        test::LibraryBuilder lib(false);
        lib.cell("ABC", 0, 0, 10, 10);
        lib.line(0, 0, 10, 0);
        cells = DgnCellLibrary(test::toBytes(lib.words()));
    }

    PassRecord rec(const std::string& key, int digit, double x, double y) {
        PassRecord r;
        r.key = keys.try_emplace(key, static_cast<int>(keys.size())).first->second;
        r.digit = digit;
        r.p = {x, y, 0};
        r.row = table.rowFor(key);
        r.line = ++line;
        return r;
    }

    void run(const std::vector<PassRecord>& records) {
        std::vector<bool> used(1, false);
        Zov2MstElementPass pass(settings, table, cells, {&out}, used, counts,
                                [&](const std::string& l) { lines.push_back(l); });
        pass.run(records, texts);
        DgnReader reader(test::toBytes(out.words()), true);
        DgnElement e;
        while (reader.next(e) == ReadStatus::Element)
            elements.push_back(e);
    }

    std::vector<int> types() const {
        std::vector<int> t;
        for (const auto& e : elements)
            t.push_back(e.type);
        return t;
    }

    MstCodeTable table;
    DgnCellLibrary cells;
    PassSettings settings;
    DgnWordStream out;
    DgnElementCounts counts;
    std::vector<DgnElement> elements;
    std::vector<std::string> lines;
    int line = 0;
    std::vector<PassText> texts;
    // The distinct keys, numbered as the catalogue pass numbers them.
    std::map<std::string, int> keys;
};

} // namespace

TEST(Zov2MstElementPass, DigitRunsBecomeElements) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::pair<double, double>>> digits; // HUS records
        std::vector<int> types;
    };
    const Case cases[] = {
        {"1,1,9 line string", {{1, {0, 0}}, {1, {1000, 0}}, {9, {1000, 1000}}}, {4}},
        {"1,1,8 shape", {{1, {0, 0}}, {1, {1000, 0}}, {8, {1000, 1000}}}, {6}},
        {"2,2,8 complex shape of one curve",
         {{2, {0, 0}}, {2, {1000, 0}}, {8, {1000, 1000}}},
         {14, 11}},
        {"2,2,9 curve", {{2, {0, 0}}, {2, {1000, 0}}, {9, {1000, 1000}}}, {11}},
        {"1,2,9 complex chain", {{1, {0, 0}}, {2, {1000, 0}}, {9, {1000, 1000}}}, {12, 4, 11}},
        {"3,3,8 circle", {{3, {0, 0}}, {3, {1000, 1000}}, {8, {2000, 0}}}, {15}},
        {"3,3,9 arc, in two halves", {{3, {0, 0}}, {3, {1000, 1000}}, {9, {2000, 0}}}, {16, 16}},
        {"3,3,3,9 two arcs, then the arc goes on",
         {{3, {0, 0}}, {3, {1000, 1000}}, {3, {2000, 0}}, {9, {1000, -1000}}},
         {16, 16, 16}},
        {"open at the end of the catalogue", {{1, {0, 0}}, {1, {1000, 0}}}, {4}},
        {"single point without symbol", {{0, {5, 5}}}, {3}},
    };
    for (const Case& c : cases) {
        Pass p;
        std::vector<PassRecord> records;
        for (const auto& [digit, xy] : c.digits)
            records.push_back(p.rec("HUS", digit, xy.first, xy.second));
        p.run(records);
        EXPECT_EQ(p.types(), c.types) << c.name;
    }
}

TEST(Zov2MstElementPass, ShapeRepeatsFirstVertexAndUsesRowSymbology) {
    Pass p;
    p.run({p.rec("HUS", 1, 0, 0), p.rec("HUS", 1, 1000, 0), p.rec("HUS", 8, 1000, 1000)});
    ASSERT_EQ(p.elements.size(), 1u);
    const DgnElement& s = p.elements[0];
    EXPECT_EQ(s.word(19), 4);
    EXPECT_EQ(s.longAt(20 + 12), 0);
    EXPECT_EQ(s.level, 5);
    EXPECT_EQ(s.colour, 2);
}

TEST(Zov2MstElementPass, TwoHundredPointsMakeChainOf92_92_18) {
    Pass p;
    std::vector<PassRecord> records;
    for (int i = 0; i < 199; ++i)
        records.push_back(p.rec("HUS", 1, i * 1000.0, 0));
    records.push_back(p.rec("HUS", 9, 199000, 0));
    p.run(records);
    ASSERT_EQ(p.types(), (std::vector<int>{12, 4, 4, 4}));
    EXPECT_EQ(p.elements[0].word(20), 3);
    EXPECT_EQ(p.elements[1].word(19), 92);
    EXPECT_EQ(p.elements[2].word(19), 92);
    EXPECT_EQ(p.elements[3].word(19), 18);
    // Each part begins where the one before ended.
    EXPECT_EQ(p.elements[2].longAt(20), 91000);
    EXPECT_EQ(p.elements[3].longAt(20), 182000);
    // The total length counts every member.
    EXPECT_EQ(p.elements[0].word(19), 3 + (19 + 92 * 4) * 2 + 19 + 18 * 4);
    EXPECT_TRUE(p.elements[1].complex);
}

TEST(Zov2MstElementPass, ClosingTestAndKeyChange) {
    {
        Pass p;
        p.settings.closingTest = true;
        p.run({p.rec("HUS", 1, 0, 0), p.rec("HUS", 1, 1000, 0), p.rec("HUS", 1, 1000, 1000),
               p.rec("HUS", 9, 50, 0)});
        EXPECT_EQ(p.types(), std::vector<int>{6});
    }
    {
        Pass p;
        p.run({p.rec("HUS", 1, 0, 0), p.rec("HUS", 1, 1000, 0), p.rec("HUS", 1, 1000, 1000),
               p.rec("HUS", 9, 50, 0)});
        EXPECT_EQ(p.types(), std::vector<int>{4});
    }
    {
        // A key change ends the string before the new record, which starts the next.
        Pass p;
        p.run({p.rec("HUS", 1, 0, 0), p.rec("HUS", 1, 1000, 0), p.rec("SKL", 1, 5000, 0),
               p.rec("SKL", 9, 6000, 0)});
        ASSERT_EQ(p.types(), (std::vector<int>{4, 4}));
        EXPECT_EQ(p.elements[0].word(19), 2);
        EXPECT_EQ(p.elements[1].level, 4);
    }
}

TEST(Zov2MstElementPass, RecordBreakingAStringLosesNothing) {
    Pass p;
    p.run({p.rec("HUS", 1, 0, 0), p.rec("HUS", 1, 1000, 0), p.rec("HUS", 0, 500, 500),
           p.rec("HUS", 1, 2000, 0), p.rec("HUS", 9, 3000, 0)});
    // The open string, the single point (its code has no cell: a point), the next string.
    EXPECT_EQ(p.types(), (std::vector<int>{4, 3, 4}));
}

TEST(Zov2MstElementPass, CellsTurnedTowardDirectionPoints) {
    Pass p;
    p.run({p.rec("TRE", 0, 1000, 1000), p.rec("TRE", 7, 2000, 1000), p.rec("TRE", 0, 5000, 5000)});
    ASSERT_EQ(p.types(), (std::vector<int>{2, 3, 2, 3}));
    // Direction due east: bearing pi/2, rotation 3 pi/2 - pi/2 = pi.
    EXPECT_EQ(p.elements[0].longAt(35), -214748);
    // No direction point: the unturned 3 pi/2.
    EXPECT_EQ(p.elements[2].longAt(37), -214748);
    EXPECT_EQ(p.counts.count(2), 2);
}

TEST(Zov2MstElementPass, SymbolsAtVertices) {
    Pass p;
    p.run({p.rec("TRE", 1, 0, 0), p.rec("TRE", 9, 1000, 0)});
    EXPECT_EQ(p.types(), (std::vector<int>{2, 3, 2, 3, 4}));
    Pass q;
    q.settings.vertexSymbols = false;
    q.run({q.rec("TRE", 1, 0, 0), q.rec("TRE", 9, 1000, 0)});
    EXPECT_EQ(q.types(), (std::vector<int>{4}));
}

TEST(Zov2MstElementPass, DegenerateArcsBecomePolylines) {
    {
        Pass p; // two new points before any arc
        p.run({p.rec("HUS", 3, 0, 0), p.rec("HUS", 9, 1000, 0)});
        EXPECT_EQ(p.types(), std::vector<int>{4});
        ASSERT_EQ(p.lines.size(), 1u);
        EXPECT_EQ(p.lines[0],
                  "Linie      2: Buepunkterne bestemmer ingen cirkel - skrevet som linie !");
    }
    {
        Pass p; // collinear
        p.run({p.rec("HUS", 3, 0, 0), p.rec("HUS", 3, 1000, 0), p.rec("HUS", 9, 2000, 0)});
        EXPECT_EQ(p.types(), std::vector<int>{4});
        EXPECT_EQ(p.lines.size(), 1u);
    }
    {
        Pass p; // 3 then 9 after an arc: continues its circle
        p.run({p.rec("HUS", 3, 0, 0), p.rec("HUS", 3, 1000, 1000), p.rec("HUS", 9, 2000, 0),
               p.rec("HUS", 3, 2000, 0), p.rec("HUS", 9, 1000, -1000)});
        EXPECT_EQ(p.types(), (std::vector<int>{16, 16, 16}));
        EXPECT_TRUE(p.lines.empty());
        EXPECT_NEAR(p.elements[2].realAt(23), 1000, 1);
    }
}

TEST(Zov2MstElementPass, ArcAnglesAndDirection) {
    // An arc of three points is written as its two halves, meeting at the middle.
    Pass p; // counterclockwise quarter from (1000, 0) over (707, 707) to (0, 1000)
    const double s = 1000 * std::sqrt(0.5);
    p.run({p.rec("HUS", 3, 1000, 0), p.rec("HUS", 3, s, s), p.rec("HUS", 9, 0, 1000)});
    ASSERT_EQ(p.types(), (std::vector<int>{16, 16}));
    EXPECT_NEAR(p.elements[0].longAt(19), 0, 2);
    EXPECT_NEAR(p.elements[0].longAt(21), 45 * 360000, 2);
    EXPECT_NEAR(p.elements[1].longAt(19), 45 * 360000, 2);
    EXPECT_NEAR(p.elements[1].longAt(21), 45 * 360000, 2);
    Pass q; // the same points clockwise: from its own start, the sweep negative
    q.run({q.rec("HUS", 3, 0, 1000), q.rec("HUS", 3, s, s), q.rec("HUS", 9, 1000, 0)});
    ASSERT_EQ(q.types(), (std::vector<int>{16, 16}));
    EXPECT_NEAR(q.elements[0].longAt(19), 90 * 360000, 2);
    EXPECT_NEAR(q.elements[1].longAt(19), 45 * 360000, 2);
    // The sweep is sign and magnitude: the sign bit over the magnitude's words.
    for (int k = 0; k < 2; ++k) {
        const Word hi = q.elements[static_cast<std::size_t>(k)].word(21),
                   lo = q.elements[static_cast<std::size_t>(k)].word(22);
        EXPECT_GE(hi, 32768);
        EXPECT_NEAR((hi - 32768) * 65536.0 + lo, 45 * 360000, 2);
    }
}

TEST(Zov2MstElementPass, TextRecordsStandAlone) {
    Pass p;
    PassRecord t = p.rec("HUS", 10, 100, 100);
    t.isText = true;
    t.text = 0;
    p.texts.push_back({"Skel", 0, 20, 2});
    p.run({p.rec("HUS", 1, 0, 0), t, p.rec("HUS", 9, 1000, 0)});
    // The text is written where it stands; the string goes on through it.
    EXPECT_EQ(p.types(), (std::vector<int>{17, 4}));
    EXPECT_EQ(p.elements[1].word(19), 2);
}
