/*
 * Places the scene either on a loaded grid or on the middle of a view box. placeTerrain fills
 * geometry and bounds together; without a grid, the pair from viewBoxCentre is the origin
 * placeWithoutTerrain takes. Both write into the caller's geometry and call updateDataHeightScale
 * last, once the other fields are set. axisOrder must already be in the geometry, because
 * placeTerrain reads it to choose the origin.
 */
#include "viewer3d/core/scene_startup.h"

#include "base/core/record_lines.h"
#include "base/core/terrain_grid.h"
#include "base/core/text.h"

#include <algorithm>

namespace zov::viewer3d {

// Integer division: a longer side of 2500 gives 1, 2501 gives 2 and 5002 gives 3.
int terrainSamplingOf(int rows, int columns) {
    return std::max(rows, columns) / 2501 + 1;
}

void placeTerrain(const zov::base::TGrd& grid, const std::string& coordinateSystemName,
                  SceneGeometry& geometry, SceneBounds& bounds) {
    geometry.rows = grid.height;
    geometry.columns = grid.width;
    geometry.cellSize = grid.cellsize;
    const double half = grid.cellsize / 2.0;
    if (geometry.axisOrder == "NE") {
        geometry.m3_OriginX = grid.OriginY - half;
        // The columns run along the eastings: with the rows here (as first written) a grid
        // that is not square lay beside its own objects.
        geometry.m3_OriginY = -grid.originX - grid.width * double(grid.cellsize) + half;
    } else {
        geometry.m3_OriginX = grid.originX;
        geometry.m3_OriginY = grid.OriginY;
    }
    // The ground bounds count cells around zero, so 5 rows run from -2.5 to 2.5; the heights are
    // the grid's own, unscaled.
    bounds = SceneBounds{};
    bounds.minX = -grid.height / 2.0;
    bounds.maxX = grid.height / 2.0;
    bounds.minZ = -grid.width / 2.0;
    bounds.maxZ = grid.width / 2.0;
    bounds.minY = grid.minz;
    bounds.maxY = grid.maxz;
    geometry.geoFactor = zov::base::trimBlanks(coordinateSystemName) == "GEO" ? 100000 : 1;
    geometry.updateDataHeightScale();
}

std::optional<std::pair<double, double>> viewBoxCentre(const std::vector<std::string>& inputList,
                                                       const std::string& axisOrder) {
    for (const std::string& line : inputList) {
        if (zov::base::catalogueRecordType(line) != zov::base::recordComment)
            continue;
        std::string text;
        zov::base::parseCommentRecord(line, text);
        const std::string trimmed = zov::base::trimLeadingBlanks(text);
        if (trimmed.rfind("V1==>", 0) != 0)
            continue;
        // Position 6, counted from 1, is just past the five characters of the mark. If one of the
        // four numbers cannot be read the search ends with nothing; later lines are not tried.
        int pos = 6;
        int status = 0;
        double v[4];
        for (double& value : v) {
            value = zov::base::nextReal(trimmed, pos, status);
            if (status != 0)
                return std::nullopt;
        }
        double x = (v[0] + v[2]) / 2;
        double y = (v[1] + v[3]) / 2;
        if (axisOrder == "NE")
            y = -y;
        return std::make_pair(x, y);
    }
    return std::nullopt;
}

void placeWithoutTerrain(double centreX, double centreY, SceneGeometry& geometry) {
    geometry.rows = geometry.columns = 2;
    geometry.cellSize = 1;
    geometry.m3_OriginX = centreX;
    geometry.m3_OriginY = centreY;
    geometry.updateDataHeightScale();
}

} // namespace zov::viewer3d
