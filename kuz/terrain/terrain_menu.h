#pragma once
// The terrain and 3D menu commands as plain entry functions the main window's menus call
// (the mode pairs of the commands whose map clicks do the work are the terrain family's,
// kuz/commands/terrain/terrain_modes.h). No Qt here: dialogs reach these functions as
// callbacks or through the user-interface port.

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
