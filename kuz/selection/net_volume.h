#pragma once
// The volume between two square nets of points ("Volumen&beregning"): each cell of
// four net-1 points (the fourth closing it with digit 8) is paired with the net-2
// points found within the snap distance; the cell's mean height difference times its
// area gives its volume, summed as all, above (fill) and below (cut). Every cell is also
// added to the model as an area of the height differences, coded for fill or cut.

#include "kuz/construct/geometry_work.h"
#include "kuz/model/snapping.h"

#include <string>

namespace zov::kuz::selection {

using construct::GeometryWork;

struct VolumeSums {
    double volume = 0, area = 0;           // all cells
    double volumeAbove = 0, areaAbove = 0; // net 1 above net 2 (m > 0)
    double volumeBelow = 0, areaBelow = 0; // m <= 0; the volume counted positive
    int cells = 0;
    int cellsSkipped = 0; // closing digit reached with other than four corners
};

// `computeVolume`: the codes as typed in "Volumen-beregning" (each cut to 10
// characters). Shows the sums in the information window and returns them. A cell
// whose closing vertex comes after other than four paired corners is skipped: its
// area is unknown.
VolumeSums computeVolume(GeometryWork& work, const SnapState& snap, std::string code1,
                         std::string code2, std::string fillCode, std::string cutCode);

// The text of the information window for the sums.
std::string volumeReport(const VolumeSums& sums);

} // namespace zov::kuz::selection
