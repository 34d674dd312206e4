#include "complib/polar_reduction.h"

#include <cmath>

#include "complib/angles.h"
#include "complib/run_state.h"

namespace zov::complib {

void _polret_(double stationFirst, double stationSecond, double stationHeight,
              double& slopeDistance, double& zenithAngle, double direction,
              double lengthEccentricity, double crossEccentricity, double instrumentHeight,
              double targetHeight, double orientation, double& targetFirst, double& targetSecond,
              double& targetHeightOut, const PolarSettings& settings) {
    if (_miss_real_(slopeDistance)) {
        targetFirst = targetSecond = targetHeightOut = kMissingReal;
        return;
    }
    const double along = _miss_real_(lengthEccentricity) ? 0.0 : lengthEccentricity;
    const double across = _miss_real_(crossEccentricity) ? 0.0 : crossEccentricity;
    const bool zenithGiven = !_miss_real_(zenithAngle);

    double height = kMissingReal;
    if (!_miss_real_(stationHeight) && zenithGiven) {
        height = stationHeight + slopeDistance * std::cos(zenithAngle);
        bool undefined = false;
        if (!_miss_real_(instrumentHeight))
            height += instrumentHeight;
        else if (settings.missingHeightUndefined)
            undefined = true;
        if (!undefined) {
            if (!_miss_real_(targetHeight))
                height -= targetHeight;
            else if (settings.missingHeightUndefined)
                undefined = true;
        }
        if (undefined)
            height = kMissingReal;
    }
    const bool heightGiven = !_miss_real_(height);

    const double seaLevel = !_miss_real_(stationHeight) && heightGiven && settings.earthCurvature
                                ? (height + stationHeight) * 0.5 / settings.earthRadius
                                : 0.0;
    double horizontal = slopeDistance;
    if (zenithGiven) {
        if (zenithAngle > kPi)
            zenithAngle = kTwoPi - zenithAngle;
        slopeDistance = slopeDistance * std::sin(zenithAngle);
        horizontal = slopeDistance - seaLevel * slopeDistance;
    }
    if (heightGiven && settings.earthCurvature)
        height += horizontal * horizontal * 0.5 / settings.earthRadius;
    targetHeightOut = height;

    // An undefined orientation would place the point at a bearing of −999.999.
    if (_miss_real_(direction) || _miss_real_(orientation)) {
        targetFirst = targetSecond = kMissingReal;
        return;
    }
    const double t = orientation + direction;
    targetFirst = stationFirst + (horizontal + along) * std::cos(t) - across * std::sin(t);
    targetSecond = stationSecond + (horizontal + along) * std::sin(t) + across * std::cos(t);
}

PolarSettings currentPolarSettings() {
    const Parameters& p = runState().parameters;
    return PolarSettings{p.real(19), p.yes(170), p.yes(215)};
}

void _polret_(double stationFirst, double stationSecond, double stationHeight,
              double& slopeDistance, double& zenithAngle, double direction,
              double lengthEccentricity, double crossEccentricity, double instrumentHeight,
              double targetHeight, double orientation, double& targetFirst, double& targetSecond,
              double& targetHeightOut) {
    _polret_(stationFirst, stationSecond, stationHeight, slopeDistance, zenithAngle, direction,
             lengthEccentricity, crossEccentricity, instrumentHeight, targetHeight, orientation,
             targetFirst, targetSecond, targetHeightOut, currentPolarSettings());
}

} // namespace zov::complib
