#pragma once
// Splitting one area object into triangles by ear clipping. No Qt here.

#include <array>
#include <vector>

namespace zov::kuz {

class Model;

struct PolygonVertex {
    int number = 0;             // 1-based running number
    long long ix = 0, iy = 0;   // whole map units relative to the centre of the object's box
    double x = 0, y = 0, z = 0; // model xp, yp, zp
};

// The vertices of object `objectNo` (counted as the picking commands count), without the
// closing repetition of the first vertex.
std::vector<PolygonVertex> loadTriangulationPolygon(Model& model, int objectNo);

struct EarClipResult {
    // Each triangle as (ear, its previous vertex, its next vertex), indices into the input.
    std::vector<std::array<int, 3>> triangles;
    bool complete = true; // false: the polygon crosses itself and no ear was left
    int verticesLeft = 0;
};

// Ear clipping on the integer coordinates (products in 64 bits): one ear a pass, until
// three vertices remain, which are the last triangle. A pass that finds no ear ends the
// run as incomplete, so a self-crossing polygon of any size ends.
EarClipResult earClipTriangulate(const std::vector<PolygonVertex>& polygon);

// The click of "Tr&iangulér": the triangles of the object as closed triangle areas with
// the active code (the ear with geometry 1, its previous vertex 1, its next vertex 8). An
// incomplete run says so. The number of triangles made.
long triangulateObject(Model& model, int objectNo);

} // namespace zov::kuz
