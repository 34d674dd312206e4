#pragma once
// Least-squares transformations from common points (plane affine, plane similarity,
// spatial similarity), all points with weight 1. A fit that cannot be determined (too few
// points, points on one line, coincident points) returns a status and leaves its result
// untouched, so no NaN or infinity ever reaches the data.

#include "base/core/spatial_geometry.h"

#include <array>

namespace zov::base {

inline constexpr int maxCommonPoints = 50;

// The common points the transformation dialog hands to the fits: target (the system the
// transformation must reproduce) and source (the one it maps), three coordinates each.
struct CommonPoints {
    std::array<double, maxCommonPoints> targetFirst{}, targetSecond{}, targetThird{};
    std::array<double, maxCommonPoints> sourceFirst{}, sourceSecond{}, sourceThird{};
};

// The program-wide common points.
CommonPoints& commonPoints();

enum class FitStatus {
    Ok = 0,
    TooFewPoints = 1, // n below the minimum of the fit (or above maxCommonPoints)
    Singular = 2,     // the points do not determine the transformation
};

// target1 = a0 + a1 source1 + a2 source2; target2 = b0 + b1 source1 + b2 source2.
struct AffineFit2D {
    double a1 = 0, a2 = 0, b1 = 0, b2 = 0, a0 = 0, b0 = 0;
    double m0 = 0; // mean error: sqrt(sum v^2 / (2n - 6)) for n > 3, else the plain sum of squares
    double mp = 0; // point error sqrt(2) m0
};
FitStatus fitAffine2D(int n, AffineFit2D& result, const CommonPoints& points = commonPoints());

// target1 = a0 + a source1 - b source2; target2 = b0 + b source1 + a source2.
struct HelmertFit2D {
    double a = 0, b = 0, a0 = 0, b0 = 0;
    double scale = 0; // the fitted scale sqrt(a^2 + b^2), also when the scale is held
    double m0 = 0;    // sqrt(sum v^2 / (2n - 4)) for n > 2, else the plain sum of squares
};
FitStatus fitHelmert2D(int n, bool holdScale, HelmertFit2D& result,
                       const CommonPoints& points = commonPoints());

// One angle of the spatial rotation with the column of R it multiplies.
struct RotationAngle {
    double angle = 0, sine = 0, cosine = 1;
    Vector3 column; // the first record: the column multiplying source1, and so on
};
// target = t + scale R source, R = R3(angle3) R2(angle2) R1(angle1) (right-handed rotations
// about the first, second and third axis).
struct HelmertFit3D {
    std::array<RotationAngle, 3> rotation;
    double scale = 1;
    double t1 = 0, t2 = 0, t3 = 0;
    double m0 = 0;      // sqrt(sum of squared misclosures / (3n - 7)), 3n - 6 with the scale held
    int iterations = 0; // 5 to 13
};
FitStatus fitHelmert3D(int n, bool holdScale, HelmertFit3D& result,
                       const CommonPoints& points = commonPoints());

} // namespace zov::base
