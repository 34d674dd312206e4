#pragma once
// Areas from a network of selected lines: one area per selected id text that lies in a
// closed face ("Areal (auto)", mode 1, which labels the face with its area), or one area
// per face of the network (mode 0), optionally with a centroid point in each.
//
// Faces are traced by turning at every node to the next segment on the seed's side.
// The candidates of a node come from a hash of the segments' end points in segment
// order, so the result is the one of a scan over all segments, without its quadratic
// cost.

#include "kuz/construct/geometry_work.h"

#include <optional>
#include <string>

namespace zov::kuz::construct {

inline constexpr int maxNetworkSegments = 49999;
inline constexpr int maxAreaIds = 499;
inline constexpr int maxFaceVertices = 1000;
inline constexpr int maxNodeConnections = 19;

// The dialog's values: centroid points and their code (empty: none).
struct NetworkAreaOptions {
    bool centroids = false;
    std::string centroidCode;
};

// `areasFromLines(mode)`: asks " Opret centroider i polygoner J/N ?" (and the code),
// then builds. The number of areas made.
int areasFromLines(GeometryWork& work, int mode);
int areasFromLinesWith(GeometryWork& work, int mode, const NetworkAreaOptions& options);

// `pointInWorkPolygon`: odd-even test of (x, y) against the first n vertices of the
// polygon (a closed ring, the last vertex repeating the first). Half-open edges: a point
// level with a vertex counts once, whatever the number of vertices.
bool pointInWorkPolygon(const std::vector<PolygonVertex>& polygon, std::size_t n, double x,
                        double y);

} // namespace zov::kuz::construct
