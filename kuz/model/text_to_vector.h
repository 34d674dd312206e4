#pragma once
// Texts and symbols turned into line objects ("Tekst til vektor", mode 1001, and "Spl&it"
// of the text menu): the flattened outline that the drawing layer reads back from the
// canvas becomes new points after the last point, figure by figure.

#include "kuz/model/records.h"

#include <functional>
#include <vector>

namespace zov::kuz {

class Model;

// One point of a flattened outline, in pixels of the current view, with the kind of step
// that reaches it and whether it closes its figure.
struct OutlinePoint {
    enum Step { MoveTo, LineTo, CurveTo };
    double column = 0;
    double row = 0;
    Step step = MoveTo;
    bool closesFigure = false;
};

// The geometry digit of each outline point: '1' when the next point goes on by a line,
// '2' when by a curve, '9' when the next point starts a new figure; '6' for a point that
// closes its figure; '8' for the last point (the later rule wins).
std::vector<char> outlineDigits(const std::vector<OutlinePoint>& outline);

// Vektor_txt: every outline point becomes a new point behind the last one, with the
// active code and its digit (extra part "0"), the default origin, the number that
// follows the last point's ("1" in an empty catalogue), the world position of its pixel
// and `height` (the active height). Sets dataChanged when points were made. Returns the
// number of points made.
int addOutlinePoints(Model& model, const std::vector<OutlinePoint>& outline, double height);

// What "Spl&it" turns into lines: every selected text in list order, then every selected
// single point (digit 0), undeleted.
struct VectorTarget {
    txt_type* text = nullptr;
    punkttype* point = nullptr;
};
std::vector<VectorTarget> explodeTargets(const Model& model);
// Where the target is drawn: a text's position, a point's (an orthogonal point's from its
// base line); false when an orthogonal point's base line is gone.
bool targetPosition(const Model& model, const VectorTarget& target, double& x, double& y);

// "Spl&it": the outline of each target (`outlineOf`: the drawing layer centres the view
// on it, redraws without showing and reads the outline back) becomes line objects. The
// targets are taken before the first new point is made, so the new points are never
// exploded themselves. Returns the number of points made.
int explodeTextsAndSymbols(
    Model& model, const std::function<std::vector<OutlinePoint>(const VectorTarget&)>& outlineOf,
    double height);

} // namespace zov::kuz
