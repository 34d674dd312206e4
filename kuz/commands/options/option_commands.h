#pragma once
// The on/off options of the "&Par" and display menus, the keyboard help and the other
// programs of the suite started from the editor.

#include "base/core/program_services.h"

#include <string>

namespace zov::kuz::window {

class CommandTable;
class KuzEditor;

void registerOptionCommands(CommandTable& commands);

// Starts one of the suite's programs from the program folder with the project folder and,
// for the programs that take one, the catalogue: names on disk as they are, never through
// a shell. False (after "Kan ikke starte program: <command>") when it cannot start.
bool runSuiteProgram(const KuzEditor& editor, const std::string& program, bool withCatalogue);

// The suite's text file editing (base/core/program_services.h), by the name the commands use.
using base::openTextFileForEditing;

// "ZOV navigation - Genveje: " and its five lines.
std::string keyboardHelpText();

} // namespace zov::kuz::window
