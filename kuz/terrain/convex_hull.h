#pragma once
// The three-dimensional convex hull of points as triangle faces, and the volume it
// encloses. No Qt here.

#include <array>
#include <optional>
#include <vector>

namespace zov::kuz {

class Model;

struct HullPoint {
    double x = 0, y = 0, z = 0; // model xp, yp, zp
};

struct HullResult {
    // Each face's corners as model positions, in the face list's order; every face is
    // counter-clockwise seen from outside.
    std::vector<std::array<HullPoint, 3>> faces;
    double volume = 0;      // cubic metres
    bool collinear = false; // all points on one line: no hull
};

// The incremental hull over integer centimetres relative to the centroid: a double
// triangle first, then one point at a time replacing the faces it sees by a cone. Points
// all in one plane give the double triangle and volume 0.
HullResult convexHull3D(const std::vector<HullPoint>& points);

// "&Omfangs-objekt": the hull of the selected points as closed triangle areas with the
// active code, in a new group, and "Vol = <volume>" shown. Refuses with "Der er ikke valgt
// nok punkter (>3)" below four points. The number of faces made.
long Omfangsobjekt(Model& model);

} // namespace zov::kuz
