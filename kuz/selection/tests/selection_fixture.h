#pragma once
// The selection tests use the construction tests' model fixture (active code "101",
// scripted UiPort, shapely as oracle) and a few helpers for selected objects.

#include "kuz/construct/tests/construct_fixture.h"

#include <string>

namespace zov::kuz::selection::testing {

using construct::testing::ConstructFixture;
using construct::testing::Vertex;

struct SelectionFixture : ConstructFixture {
    // A selected single point with its own number.
    punkttype* selectedPoint(const std::string& number, double x, double y, double z) {
        punkttype* p = add(x, y, '0', z, "101", true);
        p->pktnr = number;
        return p;
    }
    txt_type* selectedText(const std::string& text, double x, double y, double rot = 0) {
        model.textTemplate = txt_type{};
        model.textTemplate.txt = text;
        model.textTemplate.xp = x;
        model.textTemplate.yp = y;
        model.textTemplate.rot = rot;
        txt_type* t = model.addText();
        model.setSelected(t, true);
        return t;
    }
    const punkttype* byNumber(std::string_view number) const {
        for (const punkttype* p : points())
            if (p->pktnr == number)
                return p;
        return nullptr;
    }
};

} // namespace zov::kuz::selection::testing
