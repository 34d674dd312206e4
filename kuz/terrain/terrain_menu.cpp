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
        {"Dan3Dgridfil1Click", "Dan 3D gridfil", 1, 7, " Udpeg 1. hjørne"_cp, true, true, false},
        {"Dan3DBillede1Click", "Dan 3D Terræn"_cp, 1, 8, " Udpeg 1. hjørne"_cp, true, true, false},
        {"Gem3kanter1Click", "Udtræk trekanter fra DHM"_cp, 1, 13, " Udpeg 1. punkt i DHM...",
         false, true, false},
        {"Skrtrekanter1Click", "Skær flade/trekanter"_cp, 977, 0, "Udpeg punkt i skærings-plan"_cp,
         false, true, false},
        {"Kvadratnet1Click", "Kvadratnet", 12, 22, "Udpeg 1. punkt", false, true, false},
        {"Kasse1Click", "Placér kasse"_cp, 942, 0, "Udpeg placering (min)", false, false, false},
        {"Pyramide1Click", "Placér pyramide"_cp, 943, 0, "Udpeg placering (min)", false, false,
         false},
        {"Kugle1Click", "Placér kugle"_cp, 945, 0, "Udpeg placering (center)", false, false, false},
        {"Orto3D1Click", "Cylinder 3D", 952, 0, " Udpeg 1. punkt", false, true, false},
        {"Spiral1Click", "Placér spiral"_cp, 946, 0, "Udpeg placering (center-bund)", false, false,
         false},
        {"Kasse3pkt1Click", "Kasse (3 pkt)", 12, 26, "Udpeg 1 punkt på base"_cp, true, true, false},
        {"Pyramide3pkt1Click", "Pyramide (3 pkt)", 12, 27, "Udpeg 1. punkt på base"_cp, true, true,
         false},
        {"Kugle4pkt1Click", "Kugle (4 pkt)", 12, 28, "Udpeg 1. punkt på kugle"_cp, true, true,
         false},
        {"Omdrejningsobjekt1Click", "Omdrejnings-objekt 3D", 950, 0,
         "Udpeg 1. punkt på rotation-linie"_cp, false, true, true},
        {"Tilfldigepunkter1Click", "Tilfældige punkter i kasse (3 pkt)"_cp, 12, 29,
         "Udpeg 1 punkt på base"_cp, true, true, false},
        {"Parametriskobjekt1Click", "Parametrisk objekt", 603, 1, "Udpeg placering", false, false,
         false},
        {"Stroke1Click", "Stroke objekt", 941, 0, "Udpeg punkt i objekt", false, false, false},
        {"Triangulr1Click", "Trianguler objekt", 951, 0, "Udpeg punkt i flade", false, false,
         false},
        {"N3D2Click", "3D objekt", 944, 0, "", false, false, false},
        {"Vis3Click", "Vis objekt", 948, 0, "", false, false, false},
        {"Rotr3D1Click", "Rotér 3D"_cp, 949, 0, "Udpeg 1. punkt på rotation-linie"_cp, false, true,
         true},
    };
    return modes;
}

const MenuMode* terrainMenuMode(std::string_view handler) {
    for (const MenuMode& mode : terrainMenuModes())
        if (mode.handler == handler)
            return &mode;
    return nullptr;
}

std::optional<MenuMode> menuModeFor(const Model& model, std::string_view handler) {
    const MenuMode* mode = terrainMenuMode(handler);
    if (!mode)
        return std::nullopt;
    if (mode->needsSelection && model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return std::nullopt;
    }
    return *mode;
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

bool ArcInfogridfil2Click(Model& model, const platform::SystemPath& terrainFolder, double centreXp,
                          double centreYp,
                          const std::function<void(Model&, const std::string&)>& loadWithPicture) {
    base::writeDebugLog("ArcInfogridfil2Click");
    platform::FileRequest request;
    request.caption = std::string("Indlæs DHM grid-data"_cp);
    request.folder = terrainFolder.native();
    const TileHit tile =
        findTileAtPoint(base::fileInFolder(terrainFolder, "dtm.par"), -centreXp, centreYp);
    if (tile.status == 0)
        request.fileName = base::fileInFolder(terrainFolder, tile.name);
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
