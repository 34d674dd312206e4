#pragma once
// The keys of the main window that reach commands: F6 the zoom window, Ctrl+F6 the
// distance measuring, Alt+P the drawing of points, Esc (any modifiers) "&Afbryd" of the
// drawing, and while the map's pop-up menu is the drawing menu I, D and S (not with
// Ctrl) the entry of a vertex, of a difference and the removal of the last vertex. The
// keys are compared in this order with their whole set of modifiers; the first match
// acts. Ctrl+S (save), the arrows and the page keys are the window's own.

#include "kuz/window/command_table.h"

namespace zov::kuz::window {

class KuzEditor;

enum class MapKey { F6, P, Escape, I, D, S, Other };
enum class KeyModifiers { None, Ctrl, Alt, Other };

// The command a key runs, or nullptr. A command is found by its menu and caption, so a
// key reaches the command whichever family builds it; a row that is not built yet is
// returned too (it runs nothing).
const Command* keyCommand(const KuzEditor& editor, MapKey key, KeyModifiers modifiers);

// The row of this menu and caption (access keys ignored), a built one before a planned
// one; nullptr when there is none.
const Command* findMenuCommand(const CommandTable& commands, std::string_view menu,
                               std::string_view caption);

} // namespace zov::kuz::window
