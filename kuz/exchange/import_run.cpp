#include "kuz/exchange/import_run.h"

#include "base/core/code_table.h"
#include "base/core/text.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "platform/cp1252.h"
#include "platform/paths.h"

#include <filesystem>

namespace zov::kuz {

using namespace platform::literals;

ImportRunResult runImport(Model& model, int mode, const std::vector<ImportRunFile>& files,
                          const ShapeImportOptions& shape, const TabImportOptions& tab,
                          const std::function<void()>& afterFile) {
    ImportRunResult result;
    ImportTally tally;
    for (const ImportRunFile& row : files) {
        const int before = model.pointCount;
        std::error_code ec;
        bool ok = false;
        if (!std::filesystem::is_regular_file(platform::pathFromText(row.file), ec))
            ok = false;
        else if (mode == 3)
            ok = readTabFile(model, row.file, base::trimBlanks(row.code), tab, &tally);
        else
            ok = readShapeFile(model, row.file, base::trimBlanks(row.code), shape, &tally);
        const int added = model.pointCount - before;
        result.points += added;
        (ok ? result.imported : added > 0 ? result.partly : result.failed).push_back(row.file);
        if (afterFile)
            afterFile();
    }
    result.withoutGeometry = tally.withoutGeometry;
    return result;
}

std::string importRunSummary(const ImportRunResult& r) {
    if (r.partly.empty() && r.failed.empty() && r.withoutGeometry == 0)
        return "Konvertering afsluttet...";
    const auto names = [](const std::vector<std::string>& files) {
        std::string out;
        for (const std::string& f : files)
            out += (out.empty() ? "" : ", ") + std::filesystem::path(f).filename().string();
        return out;
    };
    std::string text = "Konvertering afsluttet: " + std::to_string(r.imported.size()) +
                       std::string(" fil(er) indlæst"_cp);
    if (!r.partly.empty())
        text += std::string(", delvis indlæst: "_cp) + names(r.partly);
    if (!r.failed.empty())
        text += std::string(", ikke indlæst: "_cp) + names(r.failed);
    text += " (" + std::to_string(r.points) + " punkter)";
    if (r.withoutGeometry > 0)
        text += "; " + std::to_string(r.withoutGeometry) + " post(er) uden geometri sprunget over";
    return text;
}

void addImportCodes(Model& model, const std::vector<ImportRunFile>& files) {
    base::CodeTable& table = base::codeTable();
    for (const ImportRunFile& row : files) {
        const std::string code = base::trimBlanks(row.code);
        bool found = false;
        base::findCode(code, found);
        if (found || code.empty())
            continue;
        base::table_type entry = table.at(0);
        entry.kode = code;
        entry.vis = true;
        entry.beskriv = std::filesystem::path(row.file).stem().string().substr(0, 20);
        base::insertCodeEntry(entry);
    }
    base::sortCodeTable(1, table.codeCount);
    // The objects' entry indexes point into the table as it was.
    applyCodeTable(model);
}

} // namespace zov::kuz
