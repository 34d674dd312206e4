#pragma once
// kelu3.par: the 9 tool-menu entries: items 1-9 are the commands, 10-18 their captions.
// In the project folder, or in the folder of kelu.par entry 229 when not blank and the file
// exists there.

#include <array>
#include <string>
#include <vector>

namespace zov::base {

struct supMenu_type {
    std::string txt; // caption
    std::string exe; // command line
};

inline constexpr int toolMenuEntryCount = 9;

struct ToolMenu {
    std::array<supMenu_type, toolMenuEntryCount + 1> entries; // 1 to 9
    std::string fileName;
};

ToolMenu& toolMenuEntries();

// Lines "<item> <text>"; other item numbers and lines without one are skipped.
void parseToolMenuLines(const std::vector<std::string>& lines, ToolMenu& menu);
std::vector<std::string> formatToolMenuLines(const ToolMenu& menu);

// Clears the entries and reads kelu3.par: 0, or 1 after "Filen <name> kan ikke åbnes !".
int readToolMenu();
// False after "Filen <name> kan ikke gemmes !".
bool writeToolMenu();

} // namespace zov::base
