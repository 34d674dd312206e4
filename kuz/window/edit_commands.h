#pragma once
// The editing road of the main window that this frame carries itself: the Info rest
// mode, "Vælg alle" and "Fravælg alle", and "Flyt" of the selection menu (mode 102/2):
// base point, target, the selection moved by the difference, and the next move until a
// right click.

namespace zov::kuz::window {

class ModeTable;
class CommandTable;

void registerEditModes(ModeTable& modes);
void registerEditCommands(CommandTable& commands);

} // namespace zov::kuz::window
