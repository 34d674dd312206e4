// "Opløs flade-gruppe": only the picked object's closing vertices of digit 6 become 8
// (code key and second suffix kept), objects counted over the shown points only.

#include "kuz/selection/area_group.h"
#include "kuz/selection/tests/selection_fixture.h"

namespace zov::kuz::selection::testing {
namespace area_group_test {

using AreaGroup = SelectionFixture;

// The model holds a line, an area of three rings and an area of two rings, in this order. Each
// case picks one by number and compares the digits of all points afterwards, so a change to the
// wrong object shows as well as a missing one.
TEST_F(AreaGroup, OnlyThePickedGroupFallsApart) {
    struct Case {
        const char* what;
        // Counted from 1: 1 is the line, 2 the first area and 3 the second, as long as nothing is
        // hidden.
        int picked;
        bool hideFirstLine; // a hidden object is not counted
        std::string digits; // every point's digit afterwards
    };
    // The strings are split by object: 2, 13 and 9 digits. In the first case both 6s of the middle
    // object turn into 8 while the 6 of the last one stays. With the line hidden, picking 1
    // reaches that same middle object.
    const Case cases[] = {
        {"the group", 2, false,
         "19"
         "1118111811118"
         "111611118"},
        {"the other group", 3, false,
         "19"
         "1116111611118"
         "111811118"},
        {"counted over shown points", 1, true,
         "19"
         "1118111811118"
         "111611118"},
        {"a line has no 6", 1, false,
         "19"
         "1116111611118"
         "111611118"},
        {"past the last object", 9, false,
         "19"
         "1116111611118"
         "111611118"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case has changed digits and may have hidden points, so the model is built
        // anew.
        model.clear();
        object({{0, 0, '1'}, {1, 0, '9'}});
        // Vertices given without a digit count as 1. The two 6s close the first two rings and the
        // 8 ends the whole object, giving 1116 1116 11118.
        object({{0, 0},
                {9, 0},
                {9, 9},
                {0, 9, '6'},
                {2, 2},
                {4, 2},
                {4, 4},
                {2, 4, '6'},
                {5, 5},
                {7, 5},
                {7, 7},
                {5, 7},
                {5, 5, '8'}},
               "202");
        object({{20, 0},
                {29, 0},
                {29, 9},
                {20, 9, '6'},
                {22, 2},
                {24, 2},
                {24, 4},
                {22, 4},
                {22, 2, '8'}});
        if (c.hideFirstLine)
            for (punkttype* p : {points()[0], points()[1]})
                p->vis = false;
        // Reset after the building, so that the flag checked below can only come from the call
        // under test.
        model.dataChanged = false;
        model.pickedObjectNo = c.picked;
        const int changed = dissolveAreaGroup(model);
        std::string digits;
        for (const punkttype* p : points()) {
            digits += static_cast<char>('0' + p->gkod);
            // The digit is held twice, as a number in `gkod` and inside the code text; both must
            // agree after the change.
            EXPECT_EQ(model.codes().splitCodeSuffix(p->pkode.view()).geometry, digits.back());
        }
        EXPECT_EQ(digits, c.digits);
        // A pick that finds nothing to change must not mark the data as changed.
        EXPECT_EQ(model.dataChanged, changed > 0);
        if (c.picked == 2 && !c.hideFirstLine) {
            EXPECT_EQ(changed, 2);
            // Index 5 is the fourth vertex of the middle object, behind the line's two points, and
            // was one of the recoded 6s. Its key shows that only the digit was replaced.
            EXPECT_EQ(model.codes().codeTableKey(points()[5]->pkode.view()), "202");
        }
    }
}

} // namespace area_group_test
} // namespace zov::kuz::selection::testing
