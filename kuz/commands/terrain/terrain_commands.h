#pragma once
// The terrain and 3D commands of the menus "&3D", "&Konstruktion" > "D&TM - Trekanter"
// and "DTM - &Grid", and "V&algte": triangles, square net, contours, the terrain grid,
// the hull, ear clipping of a picked area and the start of the 3D viewer
// (kuz/terrain/terrain_menu.h, viewer_start.h). Their dialogs open through TerrainPort.

#include "kuz/terrain/grid_tiles.h"
#include "kuz/terrain/parametric_object.h"
#include "kuz/terrain/square_net.h"
#include "kuz/terrain/triangulation.h"
#include "kuz/terrain/viewer_start.h"
#include "kuz/window/command_table.h"
#include "kuz/window/mode_table.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::window {

class TerrainPort {
public:
    virtual ~TerrainPort() = default;
    // "Triangulering"; nothing on cancel.
    virtual std::optional<TriangulationSettings> triangulation(const Model& model) = 0;
    // "Z-Intervaller" with the terrain's limits; nothing on cancel.
    virtual std::optional<IntervalChoice> intervals(double zmin, double zmax,
                                                    const std::string& activeCode) = 0;
    // "KUZ 3D" with the proposed grid; nothing on cancel.
    virtual std::optional<Kuz3dChoice>
    viewerOptions(const std::optional<platform::SystemPath>& proposedGrid, bool haveSelection) = 0;
    // The picture "DHM_Pict" of a loaded grid (grey values, top row first).
    virtual GreyPictureSink greyPicture() = 0;
    // "Indlæs DTM grid-data" with several files; empty on cancel.
    virtual std::vector<std::string> gridFiles(const platform::SystemPath& folder) = 0;
    // The coordinate dialog captioned "Kasse" or "Pyramide" with "Længde", "Bredde" and
    // "Højde", preset with the last size; nothing on cancel.
    virtual std::optional<std::array<double, 3>> solidSize(const std::string& caption,
                                                           const std::array<double, 3>& last) = 0;
    // "Omdrejnings-objekt 3D": the angle in gon and the number of steps; nothing on cancel.
    virtual std::optional<std::array<int, 2>> revolution() = 0;
    // "Parametrisk objekt" (modal) with the last object; nothing on cancel.
    virtual std::optional<ParametricObject> parametricObject(const ParametricObject& last) = 0;
    // "Vis objekt" for the model's picked object (shown again after each pick).
    virtual void showObjectView() = 0;
};

// What the terrain and 3D commands leave for the clicks of their modes (the pick modes
// of the 3D solids read them here).
struct TerrainState {
    int squareNetSize = 0; // index of squareNetSizes ("100km" .. "100m")
    double firstX = 0, firstY = 0;
    std::array<double, 3> solidSize{10, 10, 10}; // box and pyramid: length, width, height
    double sphereRadius = 10;
    double spiralRadius = 10, spiralHeight = 10;
    int spiralTurns = 1;
    bool spiralConic = false;
    double rotationAngle = 0; // radians
    int stepCount = 0;        // revolution steps
    int extrusionKind = 0;    // "Absolut", "Relativ", "Absolut (fra opr)", "Relativ (fra opr)"
    bool extrusionAbsolute = true;
    double extrusionHeight = 10;
    bool extrusionTops = false;
    double strokeDistance = 1.0; // "S&troke objekt": the largest point distance
    ParametricObject parametric; // the object "Pa&rametrisk objekt" places
};

void registerTerrainModes(ModeTable& modes);
void registerTerrainCommands(CommandTable& commands);

} // namespace zov::kuz::window
