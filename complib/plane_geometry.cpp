#include "complib/plane_geometry.h"

#include <cmath>

#include "complib/angles.h"

namespace zov::complib {

namespace {
// The smaller angle between two directions, folded onto [0, π/2].
double directionGap(double alpha1, double alpha2, double halfPi, double pi) {
    double d = std::fabs(alpha1 - alpha2);
    if (d > halfPi)
        d = std::fabs(d - pi);
    return d;
}
} // namespace

void _intll_(const FourCoordinates& a, const FourCoordinates& b, double& crossFirst,
             double& crossSecond, std::int32_t& status) {
    status = 0;
    const double alpha1 = _alfa_(a[0], b[0], a[1], b[1], status);
    if (status != 0)
        return;
    const double alpha2 = _alfa_(a[2], b[2], a[3], b[3], status);
    if (status != 0)
        return;
    if (directionGap(alpha1, alpha2, kPi / 2.0, kPi) < 1e-6) {
        status = 2;
        return;
    }
    const double t = ((a[2] - a[0]) * (b[3] - b[2]) - (b[2] - b[0]) * (a[3] - a[2])) /
                     ((b[3] - b[2]) * (a[1] - a[0]) - (a[3] - a[2]) * (b[1] - b[0]));
    crossFirst = a[0] + t * (a[1] - a[0]);
    crossSecond = b[0] + t * (b[1] - b[0]);
}

void _projp_(FourCoordinates& a, FourCoordinates& b, double& footFirst, double& footSecond) {
    a[3] = a[2] - (b[1] - b[0]);
    b[3] = b[2] + (a[1] - a[0]);
    std::int32_t status = 0;
    _intll_(a, b, footFirst, footSecond, status);
    if (status != 0) {
        // Only a degenerate line gets here (the two lines are at right angles).
        footFirst = a[0];
        footSecond = b[0];
    }
}

void _circle_(FourCoordinates& a, FourCoordinates& b, double& centreFirst, double& centreSecond,
              double& radius, std::int32_t& status) {
    const double alpha1 = _alfa_(a[0], b[0], a[1], b[1], status);
    if (status != 0)
        return;
    const double alpha2 = _alfa_(a[1], b[1], a[2], b[2], status);
    if (status != 0)
        return;
    if (directionGap(alpha1, alpha2, 1.570796326794895, 3.14159265358979) < 1e-5f) {
        status = 2;
        return;
    }
    status = 0;
    const double m1a = (a[0] + a[1]) / 2.0, m1b = (b[0] + b[1]) / 2.0;
    const double m2a = (a[1] + a[2]) / 2.0, m2b = (b[1] + b[2]) / 2.0;
    // The centre c satisfies (c − m1)·(P2 − P1) = 0 and (c − m2)·(P3 − P2) = 0.
    const double u1 = a[1] - a[0], u2 = b[1] - b[0];
    const double v1 = a[2] - a[1], v2 = b[2] - b[1];
    const double r1 = u1 * m1a + u2 * m1b;
    const double r2 = v1 * m2a + v2 * m2b;
    const double det = u1 * v2 - u2 * v1;
    centreFirst = (r1 * v2 - u2 * r2) / det;
    centreSecond = (u1 * r2 - r1 * v1) / det;
    a[0] = m1a;
    b[0] = m1b;
    a[3] = m2a;
    b[3] = m2b;
    radius = _afstan_(centreFirst, centreSecond, a[1], b[1]);
}

} // namespace zov::complib
