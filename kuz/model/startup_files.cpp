#include "kuz/model/startup_files.h"

#include "base/core/editor_parameters.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <filesystem>

namespace zov::kuz {

namespace {

char penOf(std::string_view number) {
    const std::string n = base::trimBlanks(number);
    return n.empty() ? ' ' : n.back();
}

bool hasDrive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

std::string lastComponent(std::string_view name) {
    const std::size_t cut = name.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

// The existing spelling of `path` on disk, or `path` itself.
std::string existingOr(const std::string& path) {
    if (auto found = platform::resolveExisting(path))
        return *found;
    return path;
}

std::string inProject(const platform::SystemPath& projectFolder, std::string_view nameText) {
    return existingOr(platform::joinPath(projectFolder.native(), platform::pathFromText(nameText)));
}

// Reads the vertex lines of the report's file; its state tells what became of it.
template <typename AddLine>
void readVertexFile(StartupFileReport& report, std::vector<std::string>& messages,
                    AddLine addLine) {
    if (!platform::fileExists(report.path)) {
        report.state = StartupFileState::Missing;
        return;
    }
    const auto lines = base::readTextLines(report.path);
    if (lines) {
        for (const std::string& line : *lines)
            if (addLine(line))
                ++report.count;
    }
    if (!lines || report.count == 0) {
        // Named and present, yet nothing to draw with: the user chose a wrong file.
        report.state = StartupFileState::Unreadable;
        messages.push_back(base::fileErrorText(report.path));
        return;
    }
    report.state = StartupFileState::Loaded;
}

} // namespace

const VectorVertices* SymbolVertices::find(std::string_view name) const {
    const auto it = byName.find(base::danishUpperCase(base::trimBlanks(name)));
    return it == byName.end() ? nullptr : &it->second;
}

bool parseVectorVertexLine(std::string_view line, std::string& number, std::string& code,
                           double& value1, double& value2) {
    int pos = 1, status = 0;
    if (base::nextInteger(line, pos, status) != 6 || status != base::tokenFound)
        return false;
    status = base::tokenKeepCase;
    number = base::nextToken(line, pos, status);
    if (status != base::tokenFound)
        return false;
    status = base::tokenKeepCase; // the font's characters differ by case
    code = base::nextToken(line, pos, status);
    if (status != base::tokenFound)
        return false;
    // The record's fields: 13 characters of point number, 10 of code.
    if (number.size() > 13)
        number.resize(13);
    if (code.size() > 10)
        code.resize(10);
    int s1 = 0, s2 = 0;
    value1 = base::nextReal(line, pos, s1);
    value2 = base::nextReal(line, pos, s2);
    if (s1 != base::tokenFound && s2 != base::tokenFound)
        return false;
    // One value missing is an offset of 0, not the undefined marker far off the symbol.
    if (s1 != base::tokenFound)
        value1 = 0;
    if (s2 != base::tokenFound)
        value2 = 0;
    return true;
}

bool addSymbolVertexLine(std::string_view line, std::string_view axisOrder,
                         SymbolVertices& symbols) {
    std::string number, code;
    double v1 = 0, v2 = 0;
    if (!parseVectorVertexLine(line, number, code, v1, v2))
        return false;
    VectorVertex v{penOf(number), v2, v1};
    if (axisOrder == "EN")
        v = {v.pen, -v1, v2};
    else if (axisOrder == "NE")
        v = {v.pen, -v2, v1};
    symbols.byName[base::danishUpperCase(code)].push_back(v);
    return true;
}

bool addFontVertexLine(std::string_view line, StrokeFontVertices& font) {
    std::string number, code;
    double v1 = 0, v2 = 0;
    if (!parseVectorVertexLine(line, number, code, v1, v2))
        return false;
    const std::string c = base::trimTrailingBlanks(code);
    if (c.empty())
        return false;
    font.characters[static_cast<unsigned char>(c.back())].push_back({penOf(number), v2, v1});
    return true;
}

StartupFilesRequest startupFilesRequest(const base::ProjectSettings& project,
                                        const base::EditorSettings& editor) {
    StartupFilesRequest r;
    r.projectFolder = project.projectFolder;
    r.programFolder = project.programFolder;
    r.symbolFile = project.symbolFileName;
    r.symbolListFile = editor.symbolListFile;
    r.ownSymbols = editor.ownSymbols;
    r.ownStrokeFont = editor.ownStrokeFont;
    r.axisOrder = project.axisOrder;
    return r;
}

std::string startupFilePath(std::string_view nameText, int fileKind,
                            const platform::SystemPath& projectFolder) {
    const std::string name = base::trimBlanks(nameText);
    if (name.empty())
        return {};
    // A project made on Windows names its files on a drive that is not here: the file
    // travels with the project folder.
    if (hasDrive(name))
        return inProject(projectFolder, lastComponent(name));
    const std::string asPath = platform::pathFromText(name);
    if (!asPath.empty() && asPath.front() == '/')
        return existingOr(asPath);
    if (name.find_first_of("\\/") != std::string::npos)
        return inProject(projectFolder, name);
    const std::string qualified = base::qualifyFileName(name, fileKind);
    if (qualified != name) {
        const std::string inKind = hasDrive(qualified)
                                       ? std::string()
                                       : existingOr(base::qualifiedPath(name, fileKind).native());
        if (!inKind.empty() && platform::fileExists(inKind))
            return inKind;
    }
    return inProject(projectFolder, name);
}

StartupFiles loadStartupFiles(const StartupFilesRequest& request) {
    StartupFiles out;

    if (request.ownSymbols) {
        out.symbolFile.path = startupFilePath(request.symbolFile, 2, request.projectFolder);
        if (out.symbolFile.path.empty())
            out.symbolFile.state = StartupFileState::NotNamed;
        else
            readVertexFile(out.symbolFile, out.messages, [&](const std::string& line) {
                return addSymbolVertexLine(line, request.axisOrder, out.symbols);
            });
        if (out.symbolFile.state != StartupFileState::Loaded)
            out.symbols = {};
        out.symbols.loaded = out.symbolFile.state == StartupFileState::Loaded;
    }

    if (request.ownStrokeFont) {
        out.fontFile.path = base::fileInFolder(request.programFolder, "kuz.fon").native();
        readVertexFile(out.fontFile, out.messages,
                       [&](const std::string& line) { return addFontVertexLine(line, out.font); });
        if (out.fontFile.state != StartupFileState::Loaded)
            out.font = {};
        out.font.loaded = out.fontFile.state == StartupFileState::Loaded;
    }

    // The bitmap-symbol list is read whenever it is named: its pictures are drawn for
    // codes of symbol type 2 whatever the vector settings.
    out.symbolList.path = startupFilePath(request.symbolListFile, 2, request.projectFolder);
    if (out.symbolList.path.empty()) {
        out.symbolList.state = StartupFileState::NotNamed;
    } else if (!platform::fileExists(out.symbolList.path)) {
        out.symbolList.state = StartupFileState::Missing;
    } else if (const auto lines = base::readTextLines(out.symbolList.path)) {
        const platform::SystemPath listFolder(
            std::filesystem::path(out.symbolList.path).parent_path().string());
        for (const std::string& line : *lines) {
            const std::string name = base::trimBlanks(line);
            if (name.empty())
                continue;
            std::string path;
            if (name.find_first_of("\\/:") == std::string::npos) {
                // A bare name lies beside the list, else in the project folder.
                path = base::fileInFolder(listFolder, name).native();
                if (!platform::fileExists(path))
                    path = inProject(request.projectFolder, name);
            } else {
                path = startupFilePath(name, 17, request.projectFolder);
            }
            out.symbolPictures.push_back(path);
        }
        out.symbolList.count = out.symbolPictures.size();
        out.symbolList.state = StartupFileState::Loaded;
    } else {
        out.symbolList.state = StartupFileState::Unreadable;
        out.messages.push_back(base::fileErrorText(out.symbolList.path));
    }
    return out;
}

void reportStartupFiles(const StartupFiles& files) {
    for (const std::string& message : files.messages)
        platform::ui().showError(message);
}

} // namespace zov::kuz
