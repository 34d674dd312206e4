#pragma once
// Where a catalogue's plane values lie in the model: the project's axis order, and the
// orthogonal points (record 5), placed from their base line.

#include <string_view>

namespace zov::kuz {

class Model;
struct punkttype;

// The model position of the plane values c1, c2 of a catalogue line, and back.
void catalogueToModel(std::string_view axisOrder, double c1, double c2, double& xp, double& yp);
void modelToCatalogue(std::string_view axisOrder, double xp, double yp, double& c1, double& c2);

// Plane position of an orthogonal point from its base line: false when a base point is
// missing (or deleted). A station of -1000 or below is a percentage of the base length
// (-1050 is 50 %).
bool computeOrthoPoint(const Model& model, const punkttype& point, double& x, double& y);
// The placement itself, from the two base points.
void placeOnBaseLine(const punkttype& p1, const punkttype& p2, const punkttype& point, double& x,
                     double& y);

} // namespace zov::kuz
