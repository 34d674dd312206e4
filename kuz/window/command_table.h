#pragma once
// The table of the editor's commands: every menu item, tool button, key and pop-up item
// runs a row of this table, so a palette button and its menu item behave alike and a test
// runs a command by its name without a screen. A row without a handler is a command whose
// work is not built yet: the menus show it with its caption, disabled.
//
// Families register their rows through a function of their own (registerFileCommands,
// registerNavigationCommands, ...). See kuz/window/README.md.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz::window {

class KuzEditor;

using CommandHandler = std::function<void(KuzEditor&)>;

struct Command {
    std::string id;       // unique and stable: the handler's name ("Flyt2Click")
    std::string menu;     // the menu path, '/' between levels ("&Udvælg"), Windows-1252
    std::string caption;  // the item's caption with its access key ("&Flyt"), Windows-1252
    std::string shortcut; // Qt key sequence text ("Ctrl+S"), empty for none
    CommandHandler run;   // empty: shown disabled
    // A check-mark item: its state as the settings hold it (empty: no check mark).
    std::function<bool(const KuzEditor&)> checked;

    bool enabled() const { return static_cast<bool>(run); }
};

class CommandTable {
public:
    // Adds a row, or gives the row of the same id the new handler, shortcut and check
    // (its caption and place stay): a family that builds a planned command just
    // registers it again. Two handlers for one id throw std::logic_error.
    void add(Command command);
    const Command* find(std::string_view id) const;
    // The first row with this caption (access-key ampersands ignored), for tests and
    // scripts that name commands as the user sees them.
    const Command* findByCaption(std::string_view caption) const;
    const std::vector<Command>& rows() const { return m_rows; }

private:
    std::vector<Command> m_rows;
};

// The caption without its access-key ampersands ("&Flyt" -> "Flyt").
std::string plainCaption(std::string_view caption);

} // namespace zov::kuz::window
