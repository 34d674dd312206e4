#pragma once
// The construction and geometry commands of the menus "&Konstruktion", "&Rediger",
// "V&algte" and "&Udvælg" as one table: each row is the whole definition of one menu
// item: where it stands, what it shows, the mode it enters and what its clicks do, the
// dialog it opens or the work it does at once. The family registers every row as a
// command, and the mode of every row whose clicks are its own as a map mode; adding a
// command is adding a row (construction_command_table.cpp).

#include "kuz/commands/construction/construction_commands.h"
#include "kuz/window/map_cursor.h"
#include "kuz/window/mode_table.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace zov::kuz::window {

enum class ConstructionKind {
    Mode,      // enters `mode`; its clicks are `clicks`, or another family's picks
    Dialog,    // opens the dialog of `constructionType`, or runs `run` (its own window)
    Immediate, // runs `run` at once
};

// What the last pick of a two-pick mode came to.
enum class PickOutcome {
    Made,        // something new: the catalogue changed, the map redrawn, Info
    NothingMade, // the map redrawn, Info
    Stay,        // a question closed: the mode stays as it is
};

struct ConstructionCommand {
    std::string_view menu;    // the menu path, levels separated by " > "
    std::string_view caption; // the menu item; every text of a row is UTF-8
    std::string_view id;      // the handler's name
    ConstructionKind kind = ConstructionKind::Mode;
    std::string_view functionName; // status panel and result header; may be empty
    bool needsSelection = false;   // refused with noSelectionText without one
    bool asksBeforeDroppingDrawing = false;
    bool writesResultHeader = false;
    bool keepsStatus = false; // the status panel keeps what it shows
    // A refusal before anything is shown (it gives its own message); true ends the command.
    std::function<bool(KuzEditor&)> refuses;

    // ---- Mode rows ----
    ModePair mode;
    std::string_view prompt;         // after the mode is set (clickStep 1); may be empty
    std::optional<MapCursor> cursor; // set with the mode; also the mode's own cursor
    std::optional<MapMenu> mapMenu;  // the map's pop-up menu with the mode
    bool clearsDrawing = false;      // the drawing list starts empty
    // Before the mode is set; false ends the command there (a choice closed).
    std::function<bool(KuzEditor&)> prepare;
    // After the mode is set; false ends the command there.
    std::function<bool(KuzEditor&)> entered;
    // The clicks and the feedback while the mouse moves, when the mode is this family's.
    MouseHandler clicks;
    MouseHandler follows;
    // Two-pick modes (clicks = twoPickDown): the prompt after the first pick, what the
    // first pick shows, and the routine of the second pick.
    std::string_view secondPrompt;
    std::function<void(KuzEditor&)> firstPicked;
    std::function<PickOutcome(KuzEditor&, const MapPick& first, const MapPick& second)> finish;

    // ---- Dialog rows ----
    int constructionType = 0; // 701-703, 801-804, 810-812

    // ---- Immediate rows, and the dialogs with a window of their own ----
    std::function<void(KuzEditor&)> run;
};

// Every construction command, in menu order.
std::span<const ConstructionCommand> constructionCommands();
// The row of a handler; nullptr when there is none.
const ConstructionCommand* findConstructionCommand(std::string_view id);
// The row whose mode is `pair` and whose clicks are this family's; nullptr otherwise.
const ConstructionCommand* constructionCommandOfMode(ModePair pair);

inline constexpr std::string_view noSelectionText = "Der er ikke valgt punkter !";

} // namespace zov::kuz::window
