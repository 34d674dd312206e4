// The helpers every command shares: the order in which a position is listed (the same
// as in the catalogue, in every axis order), result numbers, and new numbers that never
// take one the model already holds.

#include "kuz/construct/field_values.h"
#include "kuz/construct/geometry_work.h"
#include "kuz/construct/tests/construct_fixture.h"
#include "kuz/model/catalogue_geometry.h"

#include <set>

namespace zov::kuz::construct {
namespace {

using testing::ConstructFixture;

struct ConstructGeometryWorkTest : ConstructFixture {};

TEST_F(ConstructGeometryWorkTest, ListedAsTheCatalogueReadsInEveryAxisOrder) {
    // A catalogue line "6 P 6170000 512000" read in each order, then listed: the listing
    // gives back the line's own coordinates.
    for (const char* axis : {"NW", "EN", "NE"}) {
        double xp = 0, yp = 0;
        catalogueToModel(axis, 6170000, 512000, xp, yp);
        const auto c = listedCoordinates(axis, xp, yp);
        EXPECT_EQ(c[0], 6170000) << axis;
        EXPECT_EQ(c[1], 512000) << axis;
    }
    model.settings.axisOrder = "NE";
    double xp = 0, yp = 0;
    catalogueToModel("NE", 6170000.5, 512000.25, xp, yp);
    writeResultPoint(work, "Nyt pkt.: ", "17", xp, yp, 12.5);
    ASSERT_EQ(work.lines.size(), 2u);
    EXPECT_EQ(work.lines[0], "Nyt pkt.:"); // trailing blanks go, as in the result list
    EXPECT_EQ(work.lines[1], "# 17            6170000.500  512000.250      12.500");
}

TEST_F(ConstructGeometryWorkTest, ResultNumbers) {
    EXPECT_EQ(resultNumber(1), "1.000");
    EXPECT_EQ(resultNumber(-0.0004), "-0.000");
    EXPECT_EQ(resultNumber(314.15926), "314.159");
    EXPECT_EQ(resultNumber(undefinedReal), "------------");
}

TEST_F(ConstructGeometryWorkTest, NewNumbersSkipNumbersInUse) {
    add(0, 0, '0'); // "1"
    add(1, 0, '0'); // "2"
    model.pointTail->pktnr = "7";
    add(2, 0, '0'); // "8"
    model.pointTail->pktnr = "3";
    // After "3" comes "4"; with "4" taken further on, the next free one.
    add(3, 0, '0');
    model.pointTail->pktnr = "5";
    punkttype* last = add(4, 0, '0');
    last->pktnr = "3";
    EXPECT_EQ(numberAfterLastPoint(work), "4");
    model.pointHead->pktnr = "4";
    GeometryWork fresh(model);
    EXPECT_EQ(numberAfterLastPoint(fresh), "6");
    // The register follows the points the command makes.
    appendPoint(fresh, "6", "1010", 9, 9, undefinedReal);
    EXPECT_EQ(fresh.numbers.firstFree("6"), "8");
    // insertNewPointAt numbers after lastNewNumber, also past taken numbers.
    fresh.lastNewNumber = "6";
    insertNewPointAt(fresh, '0', false, 1, 1);
    EXPECT_EQ(fresh.lastNewNumber, "8");
    fresh.reuseNumber = "A1";
    insertNewPointAt(fresh, '0', true, 2, 2);
    EXPECT_EQ(model.pointTail->pktnr, std::string_view("A1"));
}

// Points numbered after one the rule cannot carry on: the crossings "&Projicér koter" adds
// are "----------", whose followers run round once they reach 13 characters
// ("----------.99", then "----------.10"), and a 13-letter number stays as it is. Every new
// number is free, and the search ends.
TEST_F(ConstructGeometryWorkTest, NumbersThatCannotGrowGiveFreeNumbers) {
    for (const char* tail : {"----------", "ABCDEFGHIJKLM"}) {
        SCOPED_TRACE(tail);
        Model m;
        GeometryWork w(m);
        appendPoint(w, "41", "1010", 0, 0, undefinedReal);
        std::set<std::string> numbers{"41"};
        for (int k = 0; k < 150; ++k) {
            appendPoint(w, tail, "1010", k, 0, undefinedReal);
            const std::string number = numberAfterLastPoint(w);
            EXPECT_TRUE(numbers.insert(number).second) << number;
            appendPoint(w, number, "1010", k, 1, undefinedReal);
        }
        EXPECT_TRUE(numbers.count("42")) << "the whole number after the highest one";
    }
}

// The dialogs' fields: a value that rounds to zero has no sign (the east of the origin in
// an "NE" project is -0 in the model), every other value keeps its own.
TEST(ConstructFields, ZeroIsShownWithoutASign) {
    double xp = 0, yp = 0;
    catalogueToModel("NE", 0, 0, xp, yp);
    const auto origin = listedCoordinates("NE", xp, yp);
    const struct {
        double value;
        const char* coordinate;
        const char* height;
    } cases[] = {
        {origin[0], "0.000", "0.000"},
        {origin[1], "0.000", "0.000"},
        {-0.0, "0.000", "0.000"},
        {-0.0004, "0.000", "0.000"},
        {-0.0006, "-0.001", "-0.001"},
        {-12.5, "-12.500", "-12.500"},
        {6170000.25, "6170000.250", "6170000.250"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(coordinateField(c.value), c.coordinate) << c.value;
        EXPECT_EQ(heightField(c.value), c.height) << c.value;
    }
    EXPECT_EQ(heightField(undefinedReal).find_first_not_of('-'), std::string::npos);
}

} // namespace
} // namespace zov::kuz::construct
