#pragma once
// The current text settings that the text procedures give new texts (code, position,
// size, rotation, justification, line spacing). The prompts that change them are the
// user interface's (base/ui/text_settings.h). No Qt.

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

} // namespace zov::base
