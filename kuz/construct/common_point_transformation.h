#pragma once
// The common-point transformation: a table of up to 50 pairs of local and system
// points, the plane similarity (scale optionally held at 1), the plane affine or the
// spatial similarity fitted to them with residuals and mean error, and the result
// applied to the selected points and texts. The table's cells are texts as the dialog's
// grid shows them; coordinates in the catalogue's order (listedCoordinates).

#include "base/core/transformation_fits.h"
#include "kuz/construct/geometry_work.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::construct {

inline constexpr int transformationColumns = 12;
inline constexpr int transformationRows = 50; // data rows read by "&Beregn"

// Columns: 0 row number ("*" in front when excluded), 1 local number, 2-4 local first,
// second coordinate and height, 5 system number, 6-8 system values, 9-11 residuals.
using TransformationRow = std::array<std::string, transformationColumns>;

struct TransformationTable {
    std::vector<TransformationRow> rows = std::vector<TransformationRow>(transformationRows);
    bool excluded(int row) const;
    void toggleExcluded(int row);
};

struct FillReport {
    int pairs = 0;
    std::vector<std::string> duplicates; // numbers with more than one partner, left out
    bool truncated = false;              // more than 50 pairs
};
// `FormShow`: one row per selected visible point and the visible unselected point of
// the same number (a hash of the unselected numbers). Rows after the last pair are
// cleared, so stale pairs never enter the next fit.
FillReport fillCommonPoints(const Model& model, TransformationTable& table);

// A map pick into one side of a row (`local`: columns 1-4, else 5-8): its number and
// position as the catalogue lists it. The row number of column 0 loses its "*".
void putPickIntoRow(TransformationTable& table, int row, bool local, std::string_view axisOrder,
                    std::string_view number, double xp, double yp, double z);
// The model position of one side of a row; nothing when a plane cell is no number.
std::optional<PlanePoint> rowPosition(const TransformationTable& table, int row, bool local,
                                      std::string_view axisOrder);

enum class TransformationKind { Shift, Similarity, Affine, Spatial };

struct TransformationOptions {
    bool holdScale = false; // "Skalering=1.0"
    bool spatial = false;   // "3D"
    bool affine = false;    // "Affin"
};

struct TransformationResult {
    TransformationKind kind = TransformationKind::Shift;
    int used = 0;
    // Similarity and shift: x' = a x - b y + tx, y' = b x + a y + ty (model plane).
    double a = 1, b = 0;
    // Affine: x' = a1 x + b1 y + tx, y' = a2 x + b2 y + ty.
    double a1 = 1, b1 = 0, a2 = 0, b2 = 1;
    double tx = 0, ty = 0, tz = 0;
    double scale = 1, m0 = 0;
    bool spatial = false; // "3D": heights move too, points without a height stay
    std::array<std::array<double, 3>, 3> rotation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::array<double, 3> apply(double x, double y, double z) const;
};

// "&Beregn": fits the used rows, writes the residuals into columns 9-11 and the result
// lines into the work state. Nothing (after the Danish message through the UiPort) when
// no row is usable, the same number is used twice, or the points are too few or lie so
// that the transformation is not determined.
std::optional<TransformationResult> computeTransformation(GeometryWork& work,
                                                          TransformationTable& table,
                                                          const TransformationOptions& options);

// "&OK": moves the selected points that are no construction points (in 3D only those
// with a height) and, in the plane kinds, the selected texts. The number moved.
int applyTransformation(Model& model, const TransformationResult& result);

} // namespace zov::kuz::construct
