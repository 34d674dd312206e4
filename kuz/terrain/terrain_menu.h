#pragma once
// The terrain and 3D menu commands as plain entry functions the main window's menus call,
// and the mode pairs and prompts of the commands whose map clicks do the work. No Qt
// here: dialogs reach these functions as callbacks or through the user-interface port.

#include "kuz/terrain/square_net.h"
#include "kuz/terrain/triangulation.h"
#include "platform/system_path.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

class Model;

// What a handler that only prepares a mouse mode leaves for the window.
struct MenuMode {
    std::string_view handler;      // the handler's name
    std::string_view functionName; // `functionName`
    int mode = 0, subMode = 0;
    std::string_view prompt;     // `wr_prompt`
    bool writeHeader = false;    // `writeResultHeader`
    bool stepOne = true;         // pickStep := 1
    bool needsSelection = false; // refused with "Der er ikke valgt punkter !" without one
};
// The terrain and 3D handlers that set a mode, by handler name (the values they ask for
// first, such as box dimensions or a radius, are the window's dialogs and prompts).
const std::vector<MenuMode>& terrainMenuModes();
const MenuMode* terrainMenuMode(std::string_view handler);
// The mode of a handler for this model: nothing after the refusal of a handler that needs
// a selection when nothing is selected (the current mode stays), or for an unknown name.
std::optional<MenuMode> menuModeFor(const Model& model, std::string_view handler);

// "&Trekanter": refused with "Der er ikke indlæst DHM-data" while no grid is loaded
// (the mode stays as it was); else its mode.
std::optional<MenuMode> Gem3kanter1Click(const Model& model);

// "&Dan trekanter": the dialog "Triangulering" as a callback (nothing on cancel).
using TriangulationDialog = std::function<std::optional<TriangulationSettings>(const Model&)>;
long Dantrekanter1Click(Model& model, const TriangulationDialog& dialog);

// "&Højdekurver": the contours of the selected triangles; true when lines were added.
bool Hjdekurver1Click(Model& model);

// "&Grid-fil": closes the loaded grid, asks for a grid ("Indlæs DHM grid-data", the tile
// under the window centre proposed) and loads it with its picture; true when loaded.
bool ArcInfogridfil2Click(Model& model, const platform::SystemPath& terrainFolder, double centreXp,
                          double centreYp,
                          const std::function<void(Model&, const std::string&)>& loadWithPicture);

// "&Luk Grid-fil": closes the grid; `closePicture` gets the slot of "DHM_Pict" when there
// is one.
void LukAscgridfil1Click(Model& model, const std::function<void(int slot)>& closePicture);

// "Omdrejnings-objekt 3D": with "400 gon" ticked the angle and the count stay coupled,
// Round(400 / value) each way (30 gives 13).
int coupledRevolutionValue(int value);

} // namespace zov::kuz
