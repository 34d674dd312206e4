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
        findTileAtPoint(base::fileInFolder(terrainFolder, "dtm.par").native(), -centreXp, centreYp);
    if (tile.status == 0)
        request.fileName = base::fileInFolder(terrainFolder, tile.name).native();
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
