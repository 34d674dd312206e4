#pragma once
// The points of one drawing object as the picking commands count objects: along the
// model's point list among the undeleted points that are visible and shown at the
// current scale, a new object beginning at the first such point and after every point
// of geometry 0, 8 or 9.

#include <vector>

namespace zov::kuz {

class Model;
struct punkttype;

// The points of object `objectNo` (1-based), in list order; empty when there is none.
std::vector<punkttype*> objectPoints(Model& model, int objectNo);

} // namespace zov::kuz
