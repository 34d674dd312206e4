#pragma once
// The placing steps of the viewer's start-up: the scene geometry from a loaded terrain
// grid, or, without one, from the view box of the catalogue's "V1==>" line.

#include "viewer3d/core/scene_geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace zov::base {
class TGrd;
}

namespace zov::viewer3d {

// terrainSampling = max(rows, columns) div 2501 + 1.
int terrainSamplingOf(int rows, int columns);

// Rows, columns, cell size and origins from the grid ("NE": m3_OriginX the grid's
// northing origin minus half a cell, m3_OriginY = -(easting origin) - rows x cell + half a
// cell; else the lower-left corner), the bounds of the terrain, geoFactor by the system
// name and dataHeightScale.
void placeTerrain(const zov::base::TGrd& grid, const std::string& coordinateSystemName,
                  SceneGeometry& geometry, SceneBounds& bounds);

// Without a terrain: the centre of the first comment line beginning "V1==>" (x1, y1, x2,
// y2 from position 6), y negated for "NE"; nothing when there is no such line.
std::optional<std::pair<double, double>> viewBoxCentre(const std::vector<std::string>& inputList,
                                                       const std::string& axisOrder);
// The geometry without a terrain: 2 by 2 cells of 1, the origin at the centre.
void placeWithoutTerrain(double centreX, double centreY, SceneGeometry& geometry);

} // namespace zov::viewer3d
