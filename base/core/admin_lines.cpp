#include "base/core/admin_lines.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"

namespace zov::base {

ProjectAdminLines& projectAdminLines() {
    static ProjectAdminLines instance;
    return instance;
}

void parseAdminLines(const std::vector<std::string>& fileLines, ProjectAdminLines& admin) {
    for (auto& l : admin.lines)
        l.clear();
    int k = 0;
    for (const std::string& line : fileLines) {
        if (k >= adminLineCount)
            break;
        ++k;
        int pos = 1;
        int status = 0;
        nextInteger(line, pos, status);
        if (status == tokenFound)
            admin.lines[k] =
                trimBlanks(pos <= static_cast<int>(line.size()) ? line.substr(pos) : std::string());
        else
            admin.lines[k] =
                trimBlanks(line); // a line without its record number keeps all its text
    }
}

std::vector<std::string> formatAdminLines(const ProjectAdminLines& admin) {
    std::vector<std::string> lines;
    for (int k = 1; k <= adminLineCount; ++k)
        lines.push_back(" 8  " + trimBlanks(admin.lines[k]));
    return lines;
}

int readProjectAdmin() {
    ProjectAdminLines& admin = projectAdminLines();
    const std::string path = fileInFolder(settings().projectFolder, "kelu.adm").native();
    admin.fileName = path;
    const auto lines = readTextLines(path);
    if (!lines) {
        for (auto& l : admin.lines)
            l.clear();
        admin.readSucceeded = false;
        showCannotOpen(path);
        return 1;
    }
    parseAdminLines(*lines, admin);
    admin.readSucceeded = true;
    settings().currentTaskText = admin.lines[6];
    return 0;
}

bool writeProjectAdminTo(const std::string& path, const ProjectAdminLines& admin) {
    return writeTextLines(path, formatAdminLines(admin));
}

bool writeProjectAdmin() {
    ProjectAdminLines& admin = projectAdminLines();
    if (!admin.readSucceeded)
        return false;
    const std::string path = fileInFolder(settings().projectFolder, "kelu.adm").native();
    admin.fileName = path;
    if (!writeProjectAdminTo(path, admin)) {
        showCannotSave(path);
        return false;
    }
    return true;
}

} // namespace zov::base
