#pragma once
// Projection corrections of the project's coordinate system: the scale factor of a
// line (ground distance to grid distance and back) and the arc-to-chord correction
// of a direction in a transverse Mercator projection.
//
// The libraries differ in the systems they know. The variant is chosen when a
// computation library is built: compile it with ZOV_PROJECTION_VARIANT=Network
// (zovnet) or =Plot (zovkuz); everything else gets Standard. Tests call the
// routines with an explicit variant.

#include <string_view>

namespace zov::complib {

enum class ProjectionVariant {
    Standard, // zovprog and the other libraries
    Network,  // zovnet: NTM and SWEREF99 get a curvature coefficient
    Plot,     // zovkuz: knows neither SBBKP, NTM nor SWEREF99
};

#ifndef ZOV_PROJECTION_VARIANT
#define ZOV_PROJECTION_VARIANT Standard
#endif
inline constexpr ProjectionVariant kBuildProjectionVariant =
    ProjectionVariant::ZOV_PROJECTION_VARIANT;

struct ProjectionConstants {
    double falseCross = 0.0;  // y0: the cross coordinate on the central meridian
    double curvature = 0.0;   // q: about 1/(2R²)
    double scaleOffset = 0.0; // c: 1 − the scale on the central meridian
};

// What the corrections read from the run's parameters.
struct ProjectionSettings {
    std::string_view systemName;     // entry 2, compared over 20 characters (Windows-1252)
    double localScaleFactor = 1.0;   // entry 71, used for "LOK"
    bool directionCorrection = true; // entry 74 holds JA
};

ProjectionConstants getmkpar(ProjectionVariant variant, std::string_view systemName);
double mkorr(ProjectionVariant variant, double cross1, double cross2,
             const ProjectionSettings& settings);
double rmkorr(ProjectionVariant variant, double a1, double b1, double a2, double b2,
              double direction, const ProjectionSettings& settings);

// The run's settings: entries 2, 71 and 74.
ProjectionSettings currentProjectionSettings();

// The constants of the system; all 0 for a system without a row.
inline ProjectionConstants _getmkpar_(std::string_view systemName) {
    return getmkpar(kBuildProjectionVariant, systemName);
}

// Scale factor of the line between two ends given by their cross coordinates.
inline double _mkorr_(double cross1, double cross2, const ProjectionSettings& settings) {
    return mkorr(kBuildProjectionVariant, cross1, cross2, settings);
}

// Arc-to-chord correction of a direction (radians) from standpoint A to target B;
// a1 and b1 are the first coordinates, a2 and b2 the second. Returns the corrected
// direction.
inline double _rmkorr_(double a1, double b1, double a2, double b2, double direction,
                       const ProjectionSettings& settings) {
    return rmkorr(kBuildProjectionVariant, a1, b1, a2, b2, direction, settings);
}

inline ProjectionConstants _getmkpar_() {
    return _getmkpar_(currentProjectionSettings().systemName);
}
inline double _mkorr_(double cross1, double cross2) {
    return _mkorr_(cross1, cross2, currentProjectionSettings());
}
inline double _rmkorr_(double a1, double b1, double a2, double b2, double direction) {
    return _rmkorr_(a1, b1, a2, b2, direction, currentProjectionSettings());
}

} // namespace zov::complib
