#include "kuz/window/families.h"

#include "kuz/window/display_commands.h"
#include "kuz/window/edit_commands.h"
#include "kuz/window/editor.h"
#include "kuz/window/exchange_family.h"
#include "kuz/window/file_commands.h"
#include "kuz/window/navigation.h"
#include "kuz/window/option_commands.h"
#include "kuz/window/planned_commands.h"
#include "kuz/window/selection_extra_commands.h"

namespace zov::kuz::window {

void registerEditorFamilies(KuzEditor& editor) {
    ModeTable& modes = editor.modes();
    CommandTable& commands = editor.commands();
    registerFileCommands(commands);
    registerNavigationModes(modes);
    registerNavigationCommands(commands);
    registerEditModes(modes);
    registerEditCommands(commands);
    registerOptionCommands(commands);
    registerDisplayCommands(commands);
    registerExchangeModes(modes);
    registerExchangeCommands(commands);
    registerSelectionExtraCommands(commands);
    // Last: what no family has built yet shows disabled.
    registerPlannedCommands(commands);
}

} // namespace zov::kuz::window
