#pragma once
// The commands of the editor whose work later families build: registered with their
// captions and places, without a handler, so the menus show them disabled until a family
// registers the same id with its handler.

namespace zov::kuz::window {

class CommandTable;

void registerPlannedCommands(CommandTable& commands);

} // namespace zov::kuz::window
