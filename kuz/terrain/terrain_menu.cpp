#include "kuz/terrain/terrain_menu.h"

#include "base/core/program_services.h"
#include "base/core/text_file.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/terrain.h"
#include "kuz/terrain/grid_tiles.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <cmath>

namespace zov::kuz {

using namespace platform::literals;

const std::vector<MenuMode>& terrainMenuModes() {
    static const std::vector<MenuMode> modes = {
        {"Dan3Dgridfil1Click", "Dan 3D gridfil", 1, 7, " Udpeg 1. hjørne", true, true},
        {"Dan3DBillede1Click", "Dan 3D Terræn"_cp, 1, 8, " Udpeg 1. hjørne", true, true},
        {"Gem3kanter1Click", "Udtræk trekanter fra DHM"_cp, 1, 13, " Udpeg 1. punkt i DHM...",
         false, true},
        {"Skrtrekanter1Click", "Skær flade/trekanter"_cp, 977, 0, "Udpeg punkt i skærings-plan"_cp,
         false, true},
        {"Triangulr1Click", "Trianguler objekt", 951, 0, "Udpeg punkt i flade", false, false},
        {"Vis3Click", "Vis objekt", 948, 0, "", false, false},
    };
    return modes;
}

const MenuMode* terrainMenuMode(std::string_view handler) {
    for (const MenuMode& mode : terrainMenuModes())
        if (mode.handler == handler)
            return &mode;
    return nullptr;
}

std::optional<MenuMode> Gem3kanter1Click(const Model& model) {
    if (!model.terrainGrid || !model.terrainGridActive) {
        platform::ui().showError("Der er ikke indlæst DHM-data"_cp);
        return std::nullopt;
    }
    return *terrainMenuMode("Gem3kanter1Click");
}

long Dantrekanter1Click(Model& model, const TriangulationDialog& dialog) {
    platform::UiPort& ui = platform::ui();
    ui.setStatus(0, "Dan trekanter");
    if (model.selectedCount == 0) {
        ui.showError("Der er ikke valgt punkter !");
        return 0;
    }
    const std::optional<TriangulationSettings> settings = dialog ? dialog(model) : std::nullopt;
    if (!settings)
        return 0;
    return Dantrekanter(model, *settings);
}

bool Hjdekurver1Click(Model& model) {
    const bool added = heightContours(model);
    if (added) {
        model.dataChanged = true;
        model.pointsEdited();
    }
    return added;
}

bool ArcInfogridfil2Click(Model& model, const std::string& terrainFolder, double centreXp,
                          double centreYp,
                          const std::function<void(Model&, const std::string&)>& loadWithPicture) {
    base::writeDebugLog("ArcInfogridfil2Click");
    platform::FileRequest request;
    request.caption = std::string("Indlæs DHM grid-data"_cp);
    request.folder = platform::pathFromText(terrainFolder);
    const TileHit tile =
        findTileAtPoint(base::fileInFolder(terrainFolder, "dtm.par"), -centreXp, centreYp);
    if (tile.status == 0)
        request.fileName = platform::pathFromText(base::fileInFolder(terrainFolder, tile.name));
    if (model.terrainGrid) {
        base::writeDebugLog("grdDTM");
        closeTerrainGrid(model);
    }
    const std::optional<std::string> file = platform::ui().selectFile(request);
    if (!file || !platform::fileExists(*file))
        return false;
    if (loadWithPicture)
        loadWithPicture(model, *file);
    return model.terrainGridActive;
}

void LukAscgridfil1Click(Model& model, const std::function<void(int slot)>& closePicture) {
    if (!model.terrainGrid)
        return;
    closeTerrainGrid(model);
    for (int i = 1; i <= pictureSlots; ++i)
        if (model.pictures[std::size_t(i)].PictName == "DHM_Pict") {
            if (closePicture)
                closePicture(i);
            break;
        }
}

int coupledRevolutionValue(int value) {
    if (value <= 0)
        return value;
    return static_cast<int>(std::nearbyint(400.0 / value));
}

} // namespace zov::kuz
