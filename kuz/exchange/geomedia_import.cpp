#include "kuz/exchange/geomedia_import.h"

#include "base/core/number_format.h"
#include "base/core/terrain_grid.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/exchange/imported_points.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/process/process_runner.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <filesystem>

namespace zov::kuz {

using namespace platform::literals;

std::string geoMediaFilterText(double xp1, double yp1, double xp2, double yp2) {
    const double e1 = -xp1, e2 = -xp2;
    const auto f = [](double v) { return base::trimBlanks(base::formatCoordinate(v)); };
    return f(std::min(e1, e2)) + "," + f(std::min(yp1, yp2)) + "," + f(std::max(e1, e2)) + "," +
           f(std::max(yp1, yp2));
}

std::optional<std::string> geoMediaScript(const GeoMediaSettings& s, std::string_view outputFolder,
                                          std::string_view filterText) {
    const std::pair<const char*, const std::string*> fields[] = {
        {"Input warehouse type", &s.warehouseType},
        {"Input connection", &s.connection},
        {"Input connect-info", &s.connectInfo},
        {"Tabel", &s.table},
        {"Kode", &s.code},
        {"Geometrifelt", &s.geometryField},
        {"Koordinat-skalering", &s.scale},
        {"SQL Whereclause", &s.whereClause}};
    for (const auto& [label, value] : fields)
        if (value->find_first_of("\"\r\n") != std::string::npos) {
            platform::ui().showError(std::string("Tegnet \" og linieskift kan ikke bruges i \"") +
                                     label + "\".");
            return std::nullopt;
        }
    std::string out;
    const auto line = [&out](std::string_view l) {
        out += l;
        out += "\r\n";
    };
    const std::string type = base::trimBlanks(s.warehouseType);
    line("<INIT>");
    line("  INPUT_WAREHOUSE_TYPE = " + s.warehouseType);
    line("  OUTPUT_WAREHOUSE_TYPE = ZOV");
    if (!base::trimBlanks(s.connectInfo).empty())
        line("  INPUT_CONNECTIONINFO = " + base::trimBlanks(s.connectInfo));
    line("  INPUT_CONNECTIONSTRING = " + base::trimBlanks(s.connection));
    line("  OUTPUT_CONNECTIONSTRING = " + std::string(outputFolder));
    line("  VALIDATE = TRUE");
    line("  EXECUTE = TRUE");
    line("  VERBOSE = TRUE");
    line("  OVERWRITE = TRUE");
    line("  APPEND = FALSE");
    if (base::trimBlanks(s.scale) != "1.00")
        line("  COORDTRANS_INPUTSCALE  = " + s.scale);
    line("</INIT>");
    line("<CONV>");
    line("  <TABLES>");
    line("    <TABLE>");
    line("      SRCTABLE = \"" + base::trimBlanks(s.table) + "\"");
    line("      DSTTABLE = \"Gmwctemp.pkt\"");
    line("      GEOMETRYFIELD = \"" + base::trimBlanks(s.geometryField) + "\"");
    line("      LEVEL = \"" + base::trimBlanks(s.code) + "\"");
    if (!base::trimBlanks(s.whereClause).empty())
        line("      WHERECLAUSE = \"" + base::trimBlanks(s.whereClause) + "\"");
    if (s.spatialFilter || type == "WFS")
        line("      SPATIALFILTER = \"" + std::string(filterText) + "\"");
    line("      OVERWRITE = \"TRUE\"");
    line("      APPEND = \"FALSE\"");
    line("    </TABLE>");
    line("  </TABLES>");
    line("  <COLS>");
    line("  *");
    line("  </COLS>");
    line("</CONV>");
    return out;
}

int runGeoMediaImport(Model& model, const GeoMediaSettings& settings, const std::string& workFolder,
                      const std::string& converter, std::string_view filterText) {
    platform::UiPort& ui = platform::ui();
    const std::string script = platform::joinPath(workFolder, "Gmwctemp.txt");
    const std::string result = platform::joinPath(workFolder, "Gmwctemp.pkt");
    std::string folder = workFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // The folder is a name on disk; the script names it to the converter as a text.
    const auto text = geoMediaScript(settings, platform::pathToText(folder), filterText);
    if (!text)
        return -1;
    if (!platform::writeFileAtomically(script, *text)) {
        ui.showError(base::fileErrorText(script));
        return -1;
    }
    if (base::trimBlanks(converter).empty()) {
        ui.showError("Kan ikke starte program: Warehouseconverter.exe");
        return -1;
    }
    platform::ProcessRequest request;
    request.program = platform::pathFromText(converter);
    request.arguments = {script};
    request.workingFolder = workFolder;
    request.wait = true;
    std::string error;
    if (!platform::processRunner().run(request, &error)) {
        ui.showError("Kan ikke starte program: " + converter);
        return -1;
    }
    if (!platform::fileExists(result))
        return 0; // the converter made nothing: nothing to load
    const int before = model.pointCount;
    LoadOptions load;
    load.append = true;
    load.takeViews = false;
    const bool loaded = loadCatalogue(model, result, load);
    std::error_code ec;
    std::filesystem::remove(result, ec);
    if (!loaded) {
        ui.showError(base::fileErrorText(script));
        return -1;
    }
    return model.pointCount - before;
}

long gridToPoints(Model& model, const base::TGrd& grid, int step) {
    step = std::max(step, 1);
    const long rows = (grid.height + step - 1) / step, columns = (grid.width + step - 1) / step;
    const long long total = static_cast<long long>(rows) * columns;
    if (total + model.pointCount > maxLoadedPoints) {
        platform::ui().showError("For mange punkter: " + std::to_string(total));
        return -1;
    }
    const std::string code = makePointCode(model.codes(), model.activeCode, '0', '0');
    long made = 0;
    for (int r = 0; r < grid.height; r += step) {
        for (int c = 0; c < grid.width; c += step) {
            const float v = grid.pts[r][c];
            const double z = v == grid.null ? base::undefinedReal : static_cast<double>(v);
            const std::string origin = model.pointCount == 0 || !model.pointTail
                                           ? model.settings.task.substr(0, 10)
                                           : model.pointTail->oprind.str();
            appendImportedPoint(model, {}, code, origin,
                                -(grid.originX + (c + 0.5) * grid.cellsize),
                                grid.OriginY + (r + 0.5) * grid.cellsize, z);
            ++made;
        }
    }
    if (made > 0)
        model.dataChanged = true;
    return made;
}

long importGridPoints(Model& model, const std::string& file) {
    platform::UiPort& ui = platform::ui();
    base::TGrd grid;
    if (!platform::fileExists(platform::pathFromText(file)))
        return 0;
    const base::GridResult loaded = grid.Loadfromfile(platform::pathFromText(file));
    if (!loaded.ok) {
        ui.showError(loaded.message.empty()
                         ? std::string(base::gridErrorText)
                         : std::string(base::gridErrorText) + ": " + loaded.message);
        return -1;
    }
    const auto choice = ui.choose("Valg", {"100 %", "50%", "25%", "12.5%"}, 0);
    if (!choice)
        return 0;
    static const int steps[] = {1, 2, 4, 8};
    return gridToPoints(model, grid, steps[std::clamp(*choice, 0, 3)]);
}

} // namespace zov::kuz
