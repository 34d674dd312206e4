#pragma once
// Polar reduction: one polar observation from a station to the target's plane
// coordinates and height. Every value may be undefined (−999.999); each output is
// computed as far as its inputs allow and is undefined otherwise.

namespace zov::complib {

struct PolarSettings {
    double earthRadius = 6378388.0;     // entry 19
    bool earthCurvature = true;         // entry 170 JA: sea-level reduction and curvature term
    bool missingHeightUndefined = true; // entry 215 JA: a missing instrument or target height
                                        // makes the target height undefined
};

// Angles in radians, lengths in metres. `slopeDistance` comes back as the
// horizontal distance before the sea-level reduction when a zenith angle is given;
// a zenith angle above π comes back as 2π − zenith angle (second face). An
// undefined direction or orientation leaves the plan position undefined.
void _polret_(double stationFirst, double stationSecond, double stationHeight,
              double& slopeDistance, double& zenithAngle, double direction,
              double lengthEccentricity, double crossEccentricity, double instrumentHeight,
              double targetHeight, double orientation, double& targetFirst, double& targetSecond,
              double& targetHeightOut, const PolarSettings& settings);

// The run's settings: entries 19, 170 and 215.
PolarSettings currentPolarSettings();

void _polret_(double stationFirst, double stationSecond, double stationHeight,
              double& slopeDistance, double& zenithAngle, double direction,
              double lengthEccentricity, double crossEccentricity, double instrumentHeight,
              double targetHeight, double orientation, double& targetFirst, double& targetSecond,
              double& targetHeightOut);

} // namespace zov::complib
