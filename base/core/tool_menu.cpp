#include "base/core/tool_menu.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"

namespace zov::base {

namespace {
std::string toolMenuFile() {
    return fileInAlternativeFolder(settings().projectFolder, settings().toolMenuFolder, "kelu3.par")
        .native();
}
} // namespace

ToolMenu& toolMenuEntries() {
    static ToolMenu instance;
    return instance;
}

void parseToolMenuLines(const std::vector<std::string>& lines, ToolMenu& menu) {
    for (const std::string& line : lines) {
        int pos = 1;
        int status = 0;
        const int item = nextInteger(line, pos, status);
        if (status != tokenFound || item < 1 || item > 2 * toolMenuEntryCount)
            continue;
        const std::string text =
            trimBlanks(pos <= static_cast<int>(line.size()) ? line.substr(pos) : std::string());
        if (item <= toolMenuEntryCount)
            menu.entries[item].exe = text;
        else
            menu.entries[item - toolMenuEntryCount].txt = text;
    }
}

std::vector<std::string> formatToolMenuLines(const ToolMenu& menu) {
    std::vector<std::string> lines;
    for (int i = 1; i <= toolMenuEntryCount; ++i)
        lines.push_back(padLeft(std::to_string(i), 2) + " " + trimBlanks(menu.entries[i].exe));
    for (int i = 1; i <= toolMenuEntryCount; ++i)
        lines.push_back(padLeft(std::to_string(i + toolMenuEntryCount), 2) + " " +
                        trimBlanks(menu.entries[i].txt));
    return lines;
}

int readToolMenu() {
    ToolMenu& menu = toolMenuEntries();
    for (auto& e : menu.entries)
        e = supMenu_type{};
    const std::string path = toolMenuFile();
    menu.fileName = path;
    const auto lines = readTextLines(path);
    if (!lines) {
        showCannotOpen(path);
        return 1;
    }
    parseToolMenuLines(*lines, menu);
    return 0;
}

bool writeToolMenu() {
    ToolMenu& menu = toolMenuEntries();
    const std::string path = toolMenuFile();
    menu.fileName = path;
    if (!writeTextLines(path, formatToolMenuLines(menu))) {
        showCannotSave(path);
        return false;
    }
    return true;
}

} // namespace zov::base
