#pragma once
// Heights of the terrain at a position (from a loaded grid, the selected triangles or
// nearby points), contour lines through the selected triangles, and the dense vertex
// sequence of a curved object (splines, arcs and circles).

#include "kuz/model/view_transform.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

class Model;

// The cell 0 .. count - 1 that a position `cells` cell sizes from a grid's first edge falls
// in, nearest one for a position outside (or no number). Compared as a real before it
// becomes an integer: a far position, or a side limit of 1e9, overflows an int.
inline int clampedCell(double cells, int count) {
    const double cell = std::floor(cells);
    if (!(cell > 0))
        return 0;
    if (cell >= double(count - 1))
        return count - 1;
    return int(cell);
}

// A loaded terrain grid. Its first coordinate is the negated model x.
class TerrainGrid {
public:
    virtual ~TerrainGrid() = default;
    // The height at (gx, gy); the undefined real outside the grid.
    virtual double getTerrainZ(double gx, double gy) const = 0;
};

// The terrain height at (x, y): from the grid when one is loaded, else from the first
// selected triangle that holds the point (or the nearest within 1 mm of the point, so that
// the terrain's own edge has its heights). Nothing when undefined.
std::optional<double> terrainHeightAt(const Model& model, double x, double y);

// Inverse-distance weighted height of the first 10 undeleted points with a height in
// the window x +- a, y +- a (or the first one's height with `firstOnly`); points
// whose code key is `excludedCode` are skipped unless it is "-".
std::optional<double> interpolateZIdw(const Model& model, std::string_view excludedCode,
                                      bool firstOnly, double halfWindow, double x, double y);

// One triangle face of the drawing: corners and heights.
struct TriangleFace {
    WorldPoint a, b, c;
    double za = 0, zb = 0, zc = 0;
};
// The selected triangles: a selected point with digit 8 and its two `prev` points, all
// three with heights.
std::vector<TriangleFace> selectedTriangles(const Model& model);

// The heights of the selected triangles by a cell index over them, for commands that ask
// for many heights (the square net): the same answer as `terrainHeightAt` without a grid.
class TriangleHeightIndex {
public:
    explicit TriangleHeightIndex(const Model& model);
    // Over faces already taken from the model (selectedTriangles), in list order.
    explicit TriangleHeightIndex(std::vector<TriangleFace> faces);
    std::optional<double> heightAt(double x, double y) const;

private:
    int column(double x) const;
    int row(double y) const;
    std::vector<TriangleFace> m_faces;
    std::vector<std::vector<int>> m_cells;
    double m_x0 = 0, m_y0 = 0, m_cell = 1;
    int m_columns = 0, m_rows = 0;
};

// The terrain heights of a command that asks for many (a grid file, a net, the heights of a
// point list, a curve on the terrain): the loaded grid, else an index over the selected
// triangles made at the first question, since the walk over the point list for every
// height made a grid of survey size take hours. The answers are terrainHeightAt's for the
// points and the selection as they were at that first question, so heights the command
// itself changes meanwhile do not move the terrain under it.
class TerrainHeights {
public:
    explicit TerrainHeights(const Model& model) : m_model(model) {}
    std::optional<double> heightAt(double x, double y);

private:
    const Model& m_model;
    std::optional<TriangleHeightIndex> m_faces;
};

using ContourSegment = std::array<WorldPoint, 2>;
// The crossings of a level with the faces; a corner within 0.001 of the level counts
// as 0.001 higher.
std::vector<ContourSegment> contourSegments(const std::vector<TriangleFace>& faces, double level);
// The same for every level of an ascending list in one pass over the faces: entry k holds
// contourSegments(faces, levels[k]), segment for segment (a face is tested only at the
// levels between its lowest and highest corner).
std::vector<std::vector<ContourSegment>>
contourSegmentsOfLevels(const std::vector<TriangleFace>& faces, const std::vector<double>& levels);
// Segments chained into lines: ends meet within 0.01 in both coordinates and are paired
// nearest first, each end once (ties to the lower segment and end); open lines start at
// an unpaired end, lowest segment first, closed ones follow from the lowest segment left.
std::vector<std::vector<WorldPoint>> chainContourSegments(std::vector<ContourSegment> segments);

// The levels of a contour run: from round(zmin / interval) * interval by
// interval / (subdivisions + 1) while below zmax. Empty for an interval <= 0 or
// negative subdivisions.
std::vector<double> contourLevels(double zmin, double zmax, double interval, int subdivisions);

// "Højdekurver": prompts for codes, interval and subdivisions, then adds the contour
// lines (and labels) of the selected triangles as new objects. False when nothing was
// added. The vertices are spline vertices, but one whose drawn curve to the next vertex
// would leave the triangles is a straight vertex (digit 1): that segment is drawn as its
// chord, which lies in the triangle it crosses.
bool heightContours(Model& model);

// One vertex of a curve: geometry digit and position.
struct CurveVertex {
    int gkod = 0;
    double x = 0, y = 0, z = 0;
};
inline constexpr std::size_t maxCurveVertices = 125000;

// The smoothing of a drawn curve as the map draws it: each segment's length (segment k
// runs from vertex k to k + 1, in a closed object the last one back to the first) and at
// each vertex a tangent direction weighted by the neighbouring direction differences (the
// mean of the two neighbours when both differences are within 1e-5).
struct SplineTangents {
    std::vector<double> length, tx, ty;
};
SplineTangents splineTangents(const std::vector<CurveVertex>& vertices, bool closed);

// The points the map strokes for the spline segment from vertex k to vertex k + 1
// (k + 1 < size): the cubic with the two vertices' tangents at arc length s = 0, d, 2d,
// ... below the segment's length L, d = min(L / 5, 1); nothing when L is 1e-5 or less.
// `visit(x, y)` returns false to stop.
template <class Visit>
void forEachSplineSample(const std::vector<CurveVertex>& v, const SplineTangents& t, std::size_t k,
                         Visit&& visit) {
    const double L = t.length[k];
    if (L <= 1e-5)
        return;
    const CurveVertex& a = v[k];
    const CurveVertex& b = v[k + 1];
    const auto cubic = [L](double x0, double x1, double t0, double t1, double s) {
        const double delta = (x1 - x0) / L;
        const double c2 = (3 * delta - 2 * t0 - t1) / L;
        const double c3 = (t0 + t1 - 2 * delta) / (L * L);
        return x0 + t0 * s + c2 * s * s + c3 * s * s * s;
    };
    const double d = L / 5 < 1.0 ? L / 5 : 1.0;
    for (long n = 0; static_cast<double>(n) * d < L; ++n) {
        const double s = static_cast<double>(n) * d;
        if (!visit(cubic(a.x, b.x, t.tx[k], t.tx[k + 1], s),
                   cubic(a.y, b.y, t.ty[k], t.ty[k + 1], s)))
            return;
    }
}

// The vertices of object model.pickedObjectNo (counted over shown points within scale).
std::vector<CurveVertex> loadSplineVertices(const Model& model);

// The dense vertex sequence through `input`: straight segments every min(L / n, s),
// smooth cubic segments at spline vertices (digit 2), arcs through three arc vertices
// (digit 3) and full circles for arcs that close an area. At most maxCurveVertices
// vertices (the rest is dropped). With model.snapToTerrain the heights come from the
// terrain where it is defined. Empty for n <= 0 or s <= 0.
std::vector<CurveVertex>
splineThroughVertices(const Model& model, const std::vector<CurveVertex>& input, int n, double s);

} // namespace zov::kuz
