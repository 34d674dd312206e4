#pragma once
// The display options of the "&Vis" menu: what the map shows and how (lines, fills and
// their transparency, splines, symbols, texts, colours, line types and widths, the
// coordinate net and its spacing, point size, line width, dimming and highlights). Each
// command changes one setting (kept in kuz.par where the file has a place for it), sets
// its check mark and redraws unless said otherwise.

#include "kuz/window/display_options.h"

namespace zov::kuz::window {

class CommandTable;

void registerDisplayCommands(CommandTable& commands);

} // namespace zov::kuz::window
