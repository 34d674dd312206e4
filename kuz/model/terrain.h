#pragma once
// Heights of the terrain at a position (from a loaded grid, the selected triangles or
// nearby points), contour lines through the selected triangles, and the dense vertex
// sequence of a curved object (splines, arcs and circles).

#include "kuz/model/view_transform.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

class Model;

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
    std::optional<double> heightAt(double x, double y) const;

private:
    int column(double x) const;
    int row(double y) const;
    std::vector<TriangleFace> m_faces;
    std::vector<std::vector<int>> m_cells;
    double m_x0 = 0, m_y0 = 0, m_cell = 1;
    int m_columns = 0, m_rows = 0;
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
// Segments chained into lines: ends meet within 0.01 in both coordinates; open lines
// start at a free end.
std::vector<std::vector<WorldPoint>> chainContourSegments(std::vector<ContourSegment> segments);

// The levels of a contour run: from round(zmin / interval) * interval by
// interval / (subdivisions + 1) while below zmax. Empty for an interval <= 0 or
// negative subdivisions.
std::vector<double> contourLevels(double zmin, double zmax, double interval, int subdivisions);

// "Højdekurver": prompts for codes, interval and subdivisions, then adds the contour
// lines (and labels) of the selected triangles as new objects. False when nothing was
// added.
bool heightContours(Model& model);

// One vertex of a curve: geometry digit and position.
struct CurveVertex {
    int gkod = 0;
    double x = 0, y = 0, z = 0;
};
inline constexpr std::size_t maxCurveVertices = 125000;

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
