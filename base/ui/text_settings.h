#pragma once
// The current text settings that the text procedures give new texts (code, position,
// size, rotation, justification, line spacing), and the prompts that change them. Each
// prompt shows the current value; a cancel leaves it; an answer that is not an accepted
// number shows "Fejl i numerisk input !" and asks again.

#include "base/core/undefined_values.h"

#include <string>

namespace zov::base {

struct TextSettings {
    std::string code = "100"; // 10 characters
    double x = 0, y = 0, z = undefinedReal;
    int size = 1000;
    double rotation = 180.0; // degrees
    int justification = 2;
    int lineSpacing = 0;
};

TextSettings& textSettings();

// " Ny Tekststørrelse: ", an integer > 0. True when the value changed hands.
bool askTextSize();
// " Ny Tekstdrejning: ", a real > 0.
bool askTextRotation();
// " Ny Tekstdrejning: ", a real > 0, into the rotation of the point annotation texts
// (editorSettings().pointLabelRotation).
bool askPointLabelRotation();
// " Ny Justifikation: ", an integer >= 0.
bool askTextJustification();
// " Ny linieafstand: ", an integer >= 0.
bool askLineSpacing();

} // namespace zov::base
