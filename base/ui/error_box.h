#pragma once
// The error box of every desktop program ("ZOV Fejl !") with its switch that silences
// further messages for the rest of the current command.

#include <string_view>

namespace zov::base {

// Shows `text` in the error box, with the check box "Vis ikke flere fejlmeddelelser for
// funktion" when `offerCheckBox`. While the messages are suppressed nothing is shown.
void showError(std::string_view text, bool offerCheckBox = false);

// Whether a ticked check box silences the error box (suppressErrorMessages).
bool suppressErrorMessages();
// Clears the silence: at start-up, by every map redraw and at the start of a command.
void resetErrorSuppression();

} // namespace zov::base
