#pragma once
// The computations behind the small construction dialogs: the point numbers the find
// dialog lists, one measured leg of the distance read-out with its running sums, and the
// circle of the radius window.

#include "kuz/construct/geometry_work.h"

#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::construct {

// The trimmed numbers of every point that is not deleted, shown and within its scale
// range, in list order.
std::vector<std::string> findListNumbers(const Model& model);

// The three running sums of the distance window: plane, spatial and reduced ("sand").
struct DistanceSums {
    double plane = 0, spatial = 0, ground = 0;
};

struct DistanceLeg {
    double plane = 0;
    double ground = 0;
    std::optional<double> spatial; // both heights defined
    double direction = 0;          // P1 to P2 in the project's unit, [0, full circle)
};
// The leg P1 -> P2 (model plane and heights); the sums grow by it. The direction is
// turned by -90 degrees under the NE order, as the read-out shows it.
DistanceLeg measureLeg(const PlanePoint3& p1, const PlanePoint3& p2, std::string_view axisOrder,
                       DistanceSums& sums);

// "&Gem" of the radius window: the circle about pickedPoint1 with radius `r` (> 0);
// false and nothing made otherwise.
bool circleWithRadius(GeometryWork& work, double r);

} // namespace zov::kuz::construct
