#pragma once
// Reshaping the terrain grid under the "DHM" window: the square brush turned to the view
// (`setTerrainZ`) with its operators and cut and fill volumes, the area test, the marks that
// keep a cell from being raised twice, "Accept" and "Fortryd", and the merge of a second
// height model. Saving goes through TGrd::savefile. No Qt and no 3D kit.

#include "base/core/terrain_grid.h"
#include "viewer3d/core/terrain_analysis.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zov::viewer3d {

// The action codes of setTerrainZ; any other value sets.
enum TerrainAction {
    ActionAdd = 0,
    ActionLowerTo = 1,
    ActionRaiseTo = 2,
    ActionValueMinus = 3,
    ActionSet = -1
};
// The operator group's items "Abs", "Rel", "Min", "Max", "Z", "Dif" as actions.
int actionOfOperator(int editOperator);
const char* operatorHint(int editOperator);

struct Volumes {
    double plus = 0, minus = 0;
};

class TerrainEditor {
public:
    // grid may be null (no grid: every edit does nothing). Takes the first backup.
    explicit TerrainEditor(base::TGrd* grid, bool northEast = false, double geoFactor = 1);

    // One brush of isize cells centred on scene (ix, iz), the view turned headingDegrees;
    // returns the volumes of this call.
    Volumes setTerrainZ(double ix, double iz, float height, int isize, int action,
                        double headingDegrees = 0);
    // "Accept": clears the marks and takes the heights as the new backup.
    void resetDHM();
    // "Fortryd": every marked cell gets its backed-up height back and loses its mark.
    void undoDHM();
    // The second model merged by the operator; marks nothing. m3 origins of the main grid.
    void mergeSecondModel(const base::TGrd& second, int editOperator, double m3OriginX,
                          double m3OriginY);

    // The window's cell of a scene position (see SceneTerrain::cellRule); without it the
    // rule of the axis order.
    std::function<void(double ix, double iz, double& row, double& column)> cellRule;

    bool dtmChanged = false;
    CellColours editMarks; // editMarkValue where a tool touched a cell
    base::GridHeights heightBackup;

private:
    base::TGrd* m_grid;
    bool m_northEast;
    double m_geoFactor;
};

// The even-odd test over vertices (scene X in x, Z in z; the closing vertex included).
bool pointInPolygon(const std::vector<double>& x, const std::vector<double>& z, double px,
                    double pz);

} // namespace zov::viewer3d
