// The DSFL codec: record tokens, fields, coordinate order and slots, markers, and the
// direction and justification conversions.
#include "zovconv/dsfl_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zov::zovconv::dsfl {
namespace {

std::vector<std::string> tokens(const std::string& physical) {
    const std::string line = importLine(physical);
    std::vector<std::string> out;
    int column = 1;
    for (int guard = 0; guard < 100; ++guard) {
        const Token t = nextToken(line, column);
        if (!t.found)
            break;
        out.push_back(t.text);
        if (t.column < 0)
            break;
        column = t.column;
    }
    return out;
}

TEST(DsflTokens, Table) {
    struct Case {
        std::string line;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"%KVE%U12", {"KVE", "U12"}},
        {"%  T5     100.0 200.0", {"T5"}},
        {std::string(79, ' ') + "%", {""}},
        {"%P1K  1.0,2.0", {"P1K"}},
        {"%DNAVN \"Gade\" %B tekst", {"DNAVN", "B"}},
        {"no record here", {}},
        {"%H1 " + std::string(76, 'A') + "%KXX", {"H1"}}, // the part beyond column 80 is not read
        {"%K,%U1", {"K", "U1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.line), c.expected) << c.line;
}

TEST(DsflTokens, ColumnOfTheEndingCharacter) {
    const std::string line = importLine("%KVE%U12 %S");
    Token t = nextToken(line, 1);
    EXPECT_EQ(t.column, 5);
    t = nextToken(line, t.column);
    EXPECT_EQ(t.text, "U12");
    EXPECT_EQ(t.column, 9);
    t = nextToken(line, t.column);
    EXPECT_EQ(t.text, "S");
    EXPECT_EQ(t.column, 12);
    EXPECT_FALSE(nextToken(line, 13).found);
}

TEST(DsflFields, NumbersMissingValuesAndOthers) {
    struct Case {
        std::string text;
        FieldKind kind;
        double value;
    };
    const std::vector<Case> cases = {
        {" 12.5 ", FieldKind::Number, 12.5}, {"-3 ", FieldKind::Number, -3.0},
        {"+.25 ", FieldKind::Number, 0.25},  {"--- ", FieldKind::Missing, 0},
        {"1e5 ", FieldKind::Other, 0},       {"R ", FieldKind::Other, 0},
        {"%K", FieldKind::Other, 0},         {"   ", FieldKind::None, 0},
        {"12x ", FieldKind::Other, 0},       {"- ", FieldKind::Missing, 0},
    };
    for (const Case& c : cases) {
        const Field f = nextField(c.text, 1);
        EXPECT_EQ(f.kind, c.kind) << c.text;
        if (c.kind == FieldKind::Number) {
            EXPECT_DOUBLE_EQ(f.value, c.value) << c.text;
        }
    }
    EXPECT_EQ(parseNumber("0.1").value(), 0.1);
    EXPECT_EQ(parseNumber("6123456.789").value(), 6123456.789);
}

TEST(DsflOrder, SlotsOfTheOrderTexts) {
    struct Case {
        std::string text;
        int size;
        std::array<int, 3> slots;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"YX", 2, {1, 2, 3}, true},  {"XY", 2, {2, 1, 3}, true},  {"YXZ", 3, {1, 2, 3}, true},
        {"XYZ", 3, {2, 1, 3}, true}, {"NEH", 3, {1, 2, 3}, true}, {"ZYX", 3, {2, 3, 1}, true},
        {"Y", 2, {1, 2, 3}, false},  {"", 2, {1, 2, 3}, false},   {"xy", 2, {2, 1, 3}, true},
        {"YY", 2, {2, 1, 3}, false},
    };
    for (const Case& c : cases) {
        CoordinateOrder order;
        EXPECT_EQ(order.set(c.text), c.valid) << c.text;
        EXPECT_EQ(order.groupSize(), c.size) << c.text;
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(order.slotOf(k), c.slots[static_cast<std::size_t>(k - 1)])
                << c.text << " " << k;
    }
}

TEST(DsflOrder, MarkersAndOrigin) {
    CoordinateFrame frame;
    frame.order.set("XY");
    frame.setOrigin(1, 500000.0); // first value of %H6: slot p_Y = 2
    frame.setOrigin(2, 6000000.0);
    EXPECT_DOUBLE_EQ(frame.slotValue(1, 100.0), 500100.0);
    EXPECT_DOUBLE_EQ(frame.slotValue(2, 200.0), 6000200.0);
    EXPECT_EQ(frame.slotValue(1, -999.999), kMissing);
    frame.marker[0] = -1.0;
    EXPECT_EQ(frame.slotValue(1, -1.005), kMissing);
    EXPECT_DOUBLE_EQ(frame.slotValue(1, -1.02), 500000.0 - 1.02);
}

TEST(DsflDirection, RotationsBothWays) {
    EXPECT_NEAR(textRotationDegrees(std::nullopt), 180.0, 1e-9);
    EXPECT_NEAR(textRotationDegrees(directionFromGon(200.0)), 180.0, 1e-9);
    EXPECT_NEAR(textRotationDegrees(directionFromGon(0.0)), 360.0, 1e-9);
    EXPECT_NEAR(textRotationDegrees(directionFromGon(300.0)), 90.0, 1e-9);
    EXPECT_NEAR(directionFromGon(-100.0), 1.5 * 3.14159265358979, 1e-9);
    EXPECT_EQ(rotationValue(0.0), 400);
    EXPECT_EQ(rotationValue(90.0), 300);
    EXPECT_EQ(rotationValue(450.0), 300);
    EXPECT_EQ(rotationValue(-90.0), 500);
    EXPECT_EQ(rotationValue(36000.0), 400);
}

TEST(DsflJustification, BothTables) {
    const int catalogue[] = {0, 6, 12, 1, 7, 13, 2, 8, 14};
    for (int j = 1; j <= 9; ++j) {
        EXPECT_EQ(catalogueJustification(j), catalogue[j - 1]);
        EXPECT_EQ(dsflJustification(catalogue[j - 1]), j);
    }
    EXPECT_EQ(catalogueJustification(0), 0);
    EXPECT_EQ(dsflJustification(3), 3);
}

} // namespace
} // namespace zov::zovconv::dsfl
