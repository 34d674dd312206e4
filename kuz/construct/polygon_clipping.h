#pragma once
// Boolean operations between area objects and buffers around lines and areas, on the
// Clipper library (polyclipping). Clipper works in integers: a vertex becomes
// ((xp - mx) * 100000, (yp - my) * 100000) rounded, with (mx, my) the mean of the first
// operand's vertices, so coordinates of some hundred kilometres keep 0.00001 m.
//
// Results are new area objects after the last point, their rings one after the other.

#include "kuz/construct/geometry_work.h"

#include <string>

namespace zov::kuz::construct {

// `areaOpType`, the "Operation" choice.
enum class AreaOperation { Difference = 0, Intersection = 1, ExclusiveOr = 2, Union = 3 };
// "Linje-ender" of the buffer dialog: "Kantet", "Rund", "Miter".
enum class BufferEnds { Square = 0, Round = 1, Miter = 2 };

inline constexpr int maxRingsPerObject = 999;
inline constexpr int maxRingsPerCode = 99999;

// `boolFaces` (mode 932): subject and clip areas by their first vertices; the result
// gets `code` (a code key). The number of rings made; -1 when refused.
int boolFaces(GeometryWork& work, const punkttype* subject, const punkttype* clip,
              AreaOperation kind, std::string_view code);

// `polygonOperationByCode` ("Polygon operationer"): areas of code1 with areas of code2,
// pair by pair, or all at once with `merge` ("Flet resultat"). The rings made.
int polygonOperationByCode(GeometryWork& work, std::string_view code1, std::string_view code2,
                           std::string_view newCode, AreaOperation kind, bool merge);

// `bufferPolygons` ("Buffer"): the paths of `code` offset by `distance`, as open lines
// (`lines`, "Linjer") or as the union of the areas. The rings made.
int bufferPolygons(GeometryWork& work, std::string_view code, std::string_view newCode,
                   BufferEnds ends, bool lines, double distance);

} // namespace zov::kuz::construct
