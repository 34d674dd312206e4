#pragma once
// The prompts that change the current text settings (base/core/text_settings_state.h).
// Each prompt shows the current value; a cancel leaves it; an answer that is not an
// accepted number shows "Fejl i numerisk input !" and asks again.

#include "base/core/text_settings_state.h"

namespace zov::base {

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
