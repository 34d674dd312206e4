// Reduction of a measured slope distance to the coordinate plane, in the usual order
// of the field: to the horizontal by the zenith angle, to the projection by the line's
// scale factor, and from the line's mean height to the geoid by the factor 1 − H/R
// (the spherical approximation, ample for the lines of a control network).
#include "zovnet/distance_reduction.h"

#include <cmath>
#include <numbers>

namespace zov::zovnet {

ReducedDistance _getafs_(const NetworkRecords& net, double slopeDistance, double& zenith, int first,
                         int second) {
    if (isMissing(zenith))
        zenith = std::numbers::pi / 2.0;
    const NetworkSettings& settings = net.settings;
    const NetworkPoint& a = net.points[first];
    const NetworkPoint& b = net.points[second];
    ReducedDistance r;
    if (settings.projectionCorrection && settings.projection) {
        r.klinie = settings.projection->firstCoordinateAcrossAxis()
                       ? settings.projection->lineScale(a.x, b.x)
                       : settings.projection->lineScale(a.y, b.y);
    }
    const double horizontal = std::abs(std::sin(zenith)) * slopeDistance * r.klinie;
    if (settings.heightReduction) {
        r.hfaktor = net.hmfaktor;
        if (!isMissing(a.z) && !isMissing(b.z))
            r.hfaktor = (a.z + b.z) * 0.5 / settings.earthRadius;
    }
    r.distance = horizontal - horizontal * r.hfaktor;
    return r;
}

} // namespace zov::zovnet
