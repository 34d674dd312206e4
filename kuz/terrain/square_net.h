#pragma once
// "Dan &net": a square net of closed four-corner areas over the selected data, each cell
// coded by the height interval of its mean height, with the volume and area above and
// below a reference level; and the rows of the "Z-Intervaller" dialog. No Qt here.

#include "base/core/undefined_values.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz {

class Model;

struct HeightInterval {
    double min = 0, max = 0;
    std::string code;
};

// The rows after the count changed to n: limits zmin + (r-1)d .. zmin + rd with
// d = (zmax - zmin) / n; rows that existed keep their code, new ones get an empty code.
// No rows for n <= 0.
std::vector<HeightInterval> intervalRows(double zmin, double zmax, int n,
                                         const std::vector<HeightInterval>& existing);

struct SquareNetRequest {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0; // the selection's extent (model xp, yp)
    double spacing = 1;
    // The interval codes, from zmin by (zmax - zmin) / codes.size(); none: the active code.
    std::vector<std::string> intervalCodes;
    double zmin = 0, zmax = 0;
    double level = base::undefinedReal; // "Kote for udgangsniveau"; undefined: no sums
};

struct SquareNetResult {
    long cells = 0;
    double volume = 0, area = 0;
    double level = base::undefinedReal;
    double volumeAbove = 0, areaAbove = 0, volumeBelow = 0, areaBelow = 0;
};

// The terrain height at model (x, y); nothing where it is undefined.
using HeightAt = std::function<std::optional<double>(double x, double y)>;

// Rows and columns of the net: Round(extent / spacing) + 2 each (halves to even).
long long squareNetColumns(const SquareNetRequest& request);
long long squareNetRows(const SquareNetRequest& request);

// Makes the cells where all four corner heights are defined (four points each, the last
// with geometry 8) and sums volume and area. The request must have a spacing above 0.
SquareNetResult makeSquareNet(Model& model, const SquareNetRequest& request,
                              const HeightAt& height);

// "Volumen: <V> - Areal: <A>" and the three lines after it, numbers 12 wide.
std::string squareNetReport(const SquareNetResult& result);

// The "Z-Intervaller" dialog: shown with zmin and zmax; nothing on cancel, else the rows
// and the limits as accepted.
struct IntervalChoice {
    double zmin = 0, zmax = 0;
    std::vector<HeightInterval> rows;
};
using IntervalDialog = std::function<std::optional<IntervalChoice>(double zmin, double zmax,
                                                                   const std::string& activeCode)>;

// "Dan &net" with its prompts; the terrain from the loaded grid or the selected
// triangles. A spacing that is not above 0 or a net beyond what the model holds is
// refused before anything is made. The number of cells made.
long Dannet2Click(Model& model, const IntervalDialog& dialog);

} // namespace zov::kuz
