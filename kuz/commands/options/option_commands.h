#pragma once
// The on/off options of the "&Par" and display menus, the keyboard help and the other
// programs of the suite started from the editor.

#include <string>

namespace zov::kuz::window {

class CommandTable;
class KuzEditor;

void registerOptionCommands(CommandTable& commands);

// The command line that starts one of the suite's programs from the program folder with
// the project folder and, for the programs that take one, the catalogue (quoted; the
// runner splits it into arguments and never uses a shell).
std::string suiteProgramCommand(const KuzEditor& editor, const std::string& program,
                                bool withCatalogue);

// Opens a text file for editing: in the suite's catalogue text editor (zoveditor, beside
// this program, with the project folder) when the built-in editor is chosen (kelu.par
// entry 233), else in the external editor of entry 65, waited for. Program and file go
// as separate arguments, so no blank or quote in a name can split them. `file` is a
// file-system name.
bool openTextFileForEditing(const std::string& file);

// "ZOV navigation - Genveje: " and its five lines.
std::string keyboardHelpText();

} // namespace zov::kuz::window
