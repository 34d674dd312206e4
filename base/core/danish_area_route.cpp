#include "base/core/danish_area_route.h"

#include <cmath>
#include <numbers>

namespace zov::base {

namespace {

constexpr double kRadiansToDegrees = 180 / std::numbers::pi;

// Whether the from-region takes the hub position back to the input within a millimetre.
bool returnsTo(const AreaRegion& region, bool geographic, const PJ_COORD& hub, const PJ_COORD& in) {
    if (!region.back)
        return true;
    PJ_COORD back;
    if (!runForward(region.back, hub, back))
        return false;
    double dx = back.xy.x - in.xy.x, dy = back.xy.y - in.xy.y;
    if (geographic) {
        constexpr double kEarthRadius = 6.38e6;
        dx *= kEarthRadius * std::cos(in.lp.phi);
        dy *= kEarthRadius;
    }
    return std::hypot(dx, dy) <= 1e-3;
}

} // namespace

bool runForward(PJ* pj, const PJ_COORD& in, PJ_COORD& out) {
    if (!pj)
        return false;
    // The context's error is cleared only when one is left from before (a refused point,
    // a pipeline that could not be built): reading it costs a third of clearing it.
    if (proj_errno(pj) != 0)
        proj_errno_reset(pj);
    out = proj_trans(pj, PJ_FWD, in);
    return proj_errno(pj) == 0 && std::isfinite(out.xyz.x) && std::isfinite(out.xyz.y) &&
           std::isfinite(out.xyz.z);
}

bool transformThroughAreas(const AreaRoute& route, const PJ_COORD& in, PJ_COORD& out) {
    for (std::size_t i = 0; i < route.fromCount; ++i) {
        const AreaRegion& from = route.from[i];
        PJ_COORD hub;
        if (!runForward(from.half, in, hub))
            continue;
        const double lon = hub.lp.lam * kRadiansToDegrees;
        const double lat = hub.lp.phi * kRadiansToDegrees;
        if (!from.area.contains(lon, lat) || !returnsTo(from, route.fromGeographic, hub, in))
            continue;
        for (std::size_t j = 0; j < route.toCount; ++j)
            if (route.to[j].area.contains(lon, lat))
                return runForward(route.to[j].half, hub, out);
        return false;
    }
    return false;
}

} // namespace zov::base
