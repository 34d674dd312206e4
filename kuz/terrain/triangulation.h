#pragma once
// Triangulation of points by growing a mesh side by side: for each open side the third
// point is the one left of it that sees it under the largest angle (the empty-circle
// rule of Delaunay triangulation), among the points within the side-length limit.
// No Qt here.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace zov::kuz {

class Model;

struct TrianglePoint {
    double x = 0, y = 0, z = 0; // the position triangulated (with the grid jitter)
    double mx = 0, my = 0;      // the model position (without it), for the seed side
};

struct TriangleCorners {
    int a = 0, b = 0, c = 0; // 0-based point indices; c lies left of a->b
};

enum class TriangulationStatus {
    ok,
    tooFewPoints,      // "Ikke nok punkter til triangulering"
    sideLimitTooSmall, // "Max. sidelængde er for lille..."
    noTriangles,       // "0 trekanter"
};

struct TriangulationOptions {
    double maxSide = 0;       // the side-length limit L (a box test against both ends)
    bool checkOverlap = true; // refuse new sides that cross existing ones
    // Called with the triangle count after each side whose count is a multiple of 100.
    std::function<void(std::size_t)> progress;
};

struct TriangulationResult {
    TriangulationStatus status = TriangulationStatus::ok;
    std::vector<TriangleCorners> triangles;
};

// The triangles of `points`, in the order they were made. The candidates of each side
// come from a grid index over the points and the crossing test from one over the sides,
// visited so that the result is the same as scanning every point in index order.
TriangulationResult triangulate(const std::vector<TrianglePoint>& points,
                                const TriangulationOptions& options);

// The dialog's settings of "&Dan trekanter" ("Triangulering").
struct TriangulationSettings {
    std::string boundaryCode;         // "Kode for omfangspolygon"
    std::string centroidCode = "CTR"; // "Kode for centroidepunkter"
    std::string triangleCode = "TRK"; // "Kode for trekanter"
    std::string maxSideText;          // "Max. trekant sidelængde" as typed
    bool useBoundary = false;         // "Benyt omfangspolygon"
    bool makeCentroids = false;       // "Dan centroider"
    bool gridData = false;            // "Data i grid": jitter the points
    bool checkOverlap = true;         // "Check for overlap"
    std::uint32_t jitterSeed = 0;     // the clock in the program, fixed in tests
};

// The points of the selection as the command triangulates them: model order, a point
// closer than 0.01 to one already taken skipped, the jitter of "Data i grid" applied.
std::vector<TrianglePoint> selectedTrianglePoints(const Model& model, bool gridData,
                                                  std::uint32_t jitterSeed);

// Whether the centroid lies inside the polygon by the crossing-number rule (edges from
// vertex k to k+1, an edge whose first vertex has geometry 6 skipped).
struct BoundaryVertex {
    double x = 0, y = 0;
    int gkod = 0;
};
bool insideBoundary(const std::vector<BoundaryVertex>& polygon, double px, double py);

// "&Dan trekanter" after its dialog: triangulates the selected points and adds each
// triangle as a closed area of four points (and its centroid point). The number of
// triangles stored; the Part's messages go through the user-interface port.
long Dantrekanter(Model& model, const TriangulationSettings& settings);

} // namespace zov::kuz
