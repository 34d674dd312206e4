#pragma once
// Two imports of outside data: through GeoMedia's Warehouseconverter (a Windows program
// outside the system: the script is written, the converter started only when one is
// configured, and its catalogue loaded), and the cells of a terrain grid as points.

#include <optional>
#include <string>
#include <string_view>

namespace zov::base {
class TGrd;
}

namespace zov::kuz {

class Model;

struct GeoMediaSettings {
    std::string warehouseType = "ACCESS";
    std::string connection;
    std::string connectInfo = " ";
    std::string table;
    std::string code;
    std::string geometryField = "AUTO";
    std::string scale = "1.00";
    std::string whereClause;
    bool spatialFilter = false;
};

// "min E,min N,max E,max N" of the two map corners in model axes (E = -xp, N = yp).
std::string geoMediaFilterText(double xp1, double yp1, double xp2, double yp2);

// The script text (CR LF lines); `outputFolder` is where the converter writes "Gmwctemp.pkt".
// Nothing, with the message "Tegnet \" og linieskift kan ikke bruges i ...", when a field
// holds a double quote or a line break: it would end its value and start keys of its own.
std::optional<std::string> geoMediaScript(const GeoMediaSettings& settings,
                                          std::string_view outputFolder,
                                          std::string_view filterText);

// The import: writes "Gmwctemp.txt" in `workFolder` (a name on disk of a folder the user may
// write: the private temporary folder), starts `converter` with the script as its only argument and
// waits, then appends "Gmwctemp.pkt" of that folder to the model and removes it. An empty
// `converter` (none configured) gives "Kan ikke starte program: Warehouseconverter.exe".
// The number of points loaded; -1 on failure ("Fejl ved filen: <script>" when the script
// cannot be written).
int runGeoMediaImport(Model& model, const GeoMediaSettings& settings, const std::string& workFolder,
                      const std::string& converter, std::string_view filterText);

// The grid's cells as points: every row and column divisible by `step` (1, 2, 4 or 8), row 0
// the southernmost; no-data cells give points without height. The number of points made;
// -1, with "For mange punkter: <n>", when the model could not take them all.
long gridToPoints(Model& model, const base::TGrd& grid, int step);
// The command: loads the grid ("Bitmap fejl" with the reason when it cannot be read), asks
// the density ("100 %", "50%", "25%", "12.5%") and makes the points.
long importGridPoints(Model& model, const std::string& file);

} // namespace zov::kuz
