#pragma once
// The editing road of the main window: the Info rest mode, "Vælg alle", "Fravælg alle"
// and "Invertér valg", "Flyt" of the selection menu (mode 102/2: base point, target, the
// selection moved by the difference, and the next move until a right click), "Slet" and
// "Renummerér" of the selection and "Fortryd slet".

namespace zov::kuz::window {

class ModeTable;
class CommandTable;

void registerEditModes(ModeTable& modes);
void registerEditCommands(CommandTable& commands);

} // namespace zov::kuz::window
