#pragma once
// "Proj. &valgte på linie": the selected points projected onto a picked line, each onto
// the nearest perpendicular foot on one of its segments (or, when none qualifies, onto
// its nearest vertex), moved there or copied there as new points, optionally joined to
// their feet by short lines, and the feet optionally made vertices of the line. Every
// step is listed in the result list.

#include "kuz/construct/geometry_work.h"

#include <optional>
#include <string>

namespace zov::kuz::selection {

using construct::GeometryWork;

// The answers of the window "Projicér valgte".
struct ProjectionSettings {
    double maxDistance = 100;  // "Max. proj. afstand:": farthest a point may lie from its foot
    double minDistance = 0.1;  // "Snap til pkt afstand:": nearest a foot may lie to a segment end
    bool moveSelected = false; // "Flyt valgte"; else "Opret nye" (a new point at the foot)
    bool newOnLine = false;    // "Nye på linje": a foot on a segment becomes a vertex there
    bool threeD = false;       // "3D": the foot in space; "2D": in the plane, the height kept
    bool connect = false;      // "Forbind med linjer": a 2-point line from the point to its foot
};

// The window's fields as the user leaves them: the two distances as typed.
struct ProjectionFields {
    std::string maxDistance = "100.000"; // "Max. proj. afstand:"
    std::string minDistance = "0.1";     // "Snap til pkt afstand:"
    bool moveSelected = false;           // "Flyt valgte" / "Opret nye"
    bool newOnLine = false;              // "Nye på linje" / "Ikke nye på linje"
    bool threeD = false;                 // "3D" / "2D"
    bool connect = false;                // "Forbind med linjer"
};
// The settings of the fields; nothing when a distance is no number (a comma decimal
// counts as a point).
std::optional<ProjectionSettings> readProjectionFields(const ProjectionFields& fields);

// `projectSelectedOnLine`: projects every selected point that is neither an orthogonal
// point nor a vertex of the line itself onto the line that starts at `first` and ends at
// its object's end (digit 0, 8 or 9; an area's closing side counts as a segment).
// Distances are in map units. In 2D the foot keeps the point's height; in 3D a segment
// whose ends or point lack a height is taken in the plane. Refuses with "Der er ikke
// valgt punkter !" when nothing is selected. The number of points projected.
int projectSelectedOnLine(GeometryWork& work, punkttype* first, const ProjectionSettings& settings);

} // namespace zov::kuz::selection
