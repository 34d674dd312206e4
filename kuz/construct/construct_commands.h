#pragma once
// The construction and geometry commands of the editor's menus as one table: for every
// menu item its caption, handler name, the function name it shows, the mode pair and
// prompt it sets, the construction type of the dialog it opens, whether it needs a
// selection, and the routine that does its work. The main window registers each row
// with its menu item and mode table; a mode row's clicks end in the routine named, an
// immediate row runs `run` at once.

#include "kuz/construct/geometry_work.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zov::kuz::construct {

enum class CommandKind {
    Mode,      // sets a mode pair; the map clicks call the routine
    Dialog,    // opens a construction dialog (constructionType, when not 0)
    Immediate, // runs on the selection at once
};

struct ConstructCommand {
    std::string_view menu;    // the menu path, items separated by " > "
    std::string_view caption; // the menu item's text; every text of a row is UTF-8
    std::string_view handler; // the window's handler name
    CommandKind kind = CommandKind::Mode;
    std::string_view functionName; // shown in the status and result header; may be empty
    int state = 0, subState = 0;   // mode pair (Mode rows)
    std::string_view prompt;       // the prompt after the mode is set; may be empty
    int constructionType = 0;      // 701-703, 801-804, 810-812 for the dialogs
    bool needsSelection = false;   // refuses with "Der er ikke valgt punkter !"
    bool startsPicks = false;      // pickStep := 1
    std::string_view routine;      // the routine of this library the command ends in
    // Immediate rows with a plain entry: the work it does (the window redraws after it).
    std::function<void(GeometryWork&)> run;
};

// Every construction command, in menu order.
std::span<const ConstructCommand> constructCommands();
// The row of a handler; nullptr when there is none.
const ConstructCommand* findConstructCommand(std::string_view handler);

inline constexpr std::string_view noSelectionText = "Der er ikke valgt punkter !";

} // namespace zov::kuz::construct
