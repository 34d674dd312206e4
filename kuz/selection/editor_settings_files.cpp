#include "kuz/selection/editor_settings_files.h"

#include "base/core/code_table.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/startup_files.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <filesystem>

namespace zov::kuz::selection {

using namespace platform::literals;

namespace {

// The code table becomes the codes in use: each keeps its entry where the old table has
// one, else it gets the template's look under its own code.
void useCodesOfData(const std::vector<std::string>& codes) {
    base::CodeTable& table = base::codeTable();
    std::vector<base::table_type> entries{table.entries.front()};
    for (const std::string& code : codes) {
        bool found = false;
        const int at = base::findCode(code, found, table);
        base::table_type entry = found ? table.at(at) : base::codeTableTemplate();
        if (!found)
            entry.kode = base::trimBlanks(code);
        entries.push_back(std::move(entry));
    }
    table.entries = std::move(entries);
    table.codeCount = static_cast<int>(table.entries.size()) - 1;
    base::sortCodeTable(1, table.codeCount, table);
    table.codeTableChanged = true;
}

} // namespace

std::optional<std::string>
newCodeTable(const std::function<std::vector<std::string>()>& usedCodes) {
    platform::UiPort& ui = platform::ui();
    platform::FileRequest request;
    request.caption = "Ny kodetabel";
    request.folder = platform::pathFromText(base::settings().kindFolders[2]);
    request.filter = "Kodetabeller|*.kod|Alle filer|*.*";
    request.defaultExtension = "kod";
    request.save = true;
    request.confirmOverwrite = false;
    const auto chosen = ui.selectFile(request);
    if (!chosen || chosen->empty())
        return std::nullopt;
    if (platform::fileExists(*chosen) &&
        !ui.accept(std::string("Skal eksisterende kodetabel overskrives ?")))
        return std::nullopt;
    const std::string name = platform::pathToText(*chosen);
    // A write that was refused (a table not read whole, codes the user would not have
    // cut) says so; a failed one has said why.
    const auto written = [&](bool withEntries) {
        const base::CodeTableWrite result = base::writeCodeTable(name, withEntries);
        if (result == base::CodeTableWrite::Refused)
            base::showCannotSave(*chosen);
        return result == base::CodeTableWrite::Written;
    };
    if (!written(false))
        return std::nullopt;
    if (ui.accept(std::string("Skal koder i data skrives til kodetabel ?"))) {
        useCodesOfData(usedCodes ? usedCodes() : std::vector<std::string>{});
        if (!written(true))
            return std::nullopt;
    }
    return name;
}

std::optional<std::vector<std::string>> readSymbolList(const std::string& path) {
    const auto lines = base::readTextLines(path);
    if (!lines) {
        base::showCannotOpen(path);
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const std::string& line : *lines) {
        std::string name = base::trimBlanks(line);
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

bool writeSymbolList(const std::string& path, const std::vector<std::string>& names) {
    if (names.empty()) {
        platform::ui().showError("Listen er tom");
        return false;
    }
    if (!base::writeTextLines(path, names)) {
        base::showCannotSave(path);
        return false;
    }
    return true;
}

std::string symbolPicturePath(std::string_view name, const std::string& listPath) {
    const platform::SystemPath& project = base::settings().projectFolder;
    if (name.find_first_of("\\/:") != std::string_view::npos)
        return startupFilePath(name, 17, project);
    const platform::SystemPath listFolder(std::filesystem::path(listPath).parent_path().string());
    const platform::SystemPath beside = base::fileInFolder(listFolder, name);
    if (platform::fileExists(beside.native()))
        return beside.native();
    const std::string inProject =
        platform::joinPath(project.native(), platform::pathFromText(name));
    return platform::resolveExisting(inProject).value_or(inProject);
}

} // namespace zov::kuz::selection
