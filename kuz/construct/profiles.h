#pragma once
// Profiles, sections and stationing. Profiles are diagrams in the drawing itself: a
// point at running distance s with height z is stored at xp = -s, yp = k z (k the height
// scale), height 0.

#include "kuz/construct/geometry_work.h"

namespace zov::kuz::construct {

// Asks " Z-skalering : " and confirms " Opret profil J/N ?"; the scale, nothing on cancel.
std::optional<double> askHeightScale();

// `lengthProfile` (mode 12/9): the selected points along the line pickedPoint1 to
// pickedPoint2, with height scale k. The number of points made; points without a height
// are left out and counted in a message.
int lengthProfile(GeometryWork& work, double k);
// `objectProfile` ("Profil (&Objekt)"): the selected points by their own running
// distance.
int objectProfile(GeometryWork& work, double k);

// `crossSection`: the crossings of the section start->end with the selected lines.
// diagram true (mode 12/13) draws the profile diagram with end vertices; false
// ("&Projicér koter") makes a point with the interpolated height at every crossing.
int crossSection(GeometryWork& work, bool diagram, double k, PlanePoint3 end, PlanePoint3 start);

// `stationLine` (mode 904): prompts " Interval (0=>Kun knækpunkter): ", " Start offset: "
// and the 2D/3D choice, then stations the line from `first`.
int stationLine(GeometryWork& work, const punkttype* first);
// The same with the dialog's values; interval below 0.001 gives only the vertices.
int stationLineWith(GeometryWork& work, const punkttype* first, double interval, double offset,
                    bool spatial);

// At most this many station points are made by one stationing.
inline constexpr long maxStationPoints = 1000000;

} // namespace zov::kuz::construct
