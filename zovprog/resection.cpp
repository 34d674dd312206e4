#include "zovprog/resection.h"

#include "complib/angles.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/run_state.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zov::zovprog {

using namespace zov::complib;
using namespace zov::platform::literals;

namespace {

constexpr double kSmall = 0.001;

// Arcsine of a quotient strictly inside (−1, 1); missing otherwise.
double acuteAngle(double quotient) {
    return quotient > -1.0 && quotient < 1.0 ? std::asin(quotient) : kMissingReal;
}

} // namespace

void _skr_t1_(const std::array<double, 2>& first, const std::array<double, 2>& second,
              const std::array<double, 2>& directions, const std::array<double, 2>& distances,
              double& stationFirst, double& stationSecond, std::int32_t& status) {
    status = 0;
    std::int32_t same = 0;
    const double bearing12 = _alfa_(second[0], first[0], second[1], first[1], same);
    if (same != 0) {
        status = 1;
        return;
    }
    if (_miss_real_(directions[0]) || _miss_real_(directions[1])) {
        status = 1;
        _wrerr_(" Fejl: retn. mangler !");
        return;
    }
    const bool have1 = !_miss_real_(distances[0]) && distances[0] > kSmall;
    const bool have2 = !_miss_real_(distances[1]) && distances[1] > kSmall;
    if (_miss_real_(distances[0]) && _miss_real_(distances[1])) {
        status = 1;
        _wrerr_(" Fejl: afstand mangler !");
        return;
    }
    const double base = _afstan_(first[0], second[0], first[1], second[1]);
    const double bearing21 = _alfa_(second[1], first[1], second[0], first[0], same);
    const double w1 = _torad_(directions[0]);
    const double w2 = _torad_(directions[1]);
    double beta = directions[0] > directions[1] ? w1 - w2 : w2 - w1;
    if (beta < 0.0)
        beta += kTwoPi; // a unit whose values wrap before the full circle
    double side = 1.0;
    if (directions[0] < directions[1])
        side = beta < kPi ? 1.0 : -1.0;
    else if (directions[1] < directions[0])
        side = beta < kPi ? -1.0 : 1.0;
    if (beta > kPi)
        beta = kTwoPi - beta;

    double angle1 = kMissingReal, angle2 = kMissingReal; // at P1 and at P2
    if (have1 && have2) {
        // Both sides known: the angle at P2 without the acute-angle guess of the sine rule.
        const double cosine =
            (base * base + distances[1] * distances[1] - distances[0] * distances[0]) /
            (2.0 * base * distances[1]);
        angle2 = std::acos(std::clamp(cosine, -1.0, 1.0));
        angle1 = kPi - angle2 - beta;
    } else {
        if (have2)
            angle1 = acuteAngle(std::sin(beta) * distances[1] / base);
        if (have1)
            angle2 = acuteAngle(std::sin(beta) * distances[0] / base);
        if (_miss_real_(angle2) && !_miss_real_(angle1) && angle1 > kSmall)
            angle2 = kPi - angle1 - beta;
        if (_miss_real_(angle1) && !_miss_real_(angle2) && angle2 > kSmall)
            angle1 = kPi - angle2 - beta;
        // The side opposite the angle found is longer than the base: the other triangle,
        // with the obtuse angle, fits the observations as well.
        const double measured = have1 ? distances[0] : distances[1];
        if (!_miss_real_(angle1) && !_miss_real_(angle2) && measured > base + kSmall)
            _wrerr_(" Advarsel: Fribestemmelsen er tvetydig (afstand > basislinie) !"_cp);
    }
    if (_miss_real_(angle1) || _miss_real_(angle2)) {
        status = 1; // no triangle fits the observations
        return;
    }
    if (have2) {
        const double t = bearing21 - side * angle2;
        stationFirst = first[1] + distances[1] * std::sin(t);
        stationSecond = second[1] + distances[1] * std::cos(t);
    } else {
        const double t = bearing12 + side * angle1;
        stationFirst = first[0] + distances[0] * std::sin(t);
        stationSecond = second[0] + distances[0] * std::cos(t);
    }
}

void _skr_t2_(const std::array<double, 3>& first, const std::array<double, 3>& second,
              std::array<double, 3>& directions, double& stationFirst, double& stationSecond,
              std::int32_t& status) {
    status = 0;
    for (double d : directions)
        if (_miss_real_(d)) {
            status = 1;
            return;
        }
    std::int32_t same = 0;
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& p : pairs) {
        _alfa_(second[p[0]], first[p[0]], second[p[1]], first[p[1]], same);
        if (same != 0) {
            status = 1;
            return;
        }
    }
    for (double& d : directions)
        d = _torad_(d);
    directions[1] -= directions[0];
    if (directions[1] < 0.0)
        directions[1] += kTwoPi;
    directions[2] -= directions[0];
    if (directions[2] < 0.0)
        directions[2] += kTwoPi;
    directions[0] = 0.0;

    const double alpha = directions[1];
    const double beta = directions[2] - directions[1];
    // Collinear sights or a station on the circle through the points: no unique station.
    constexpr double kTiny = 1e-9;
    if (std::fabs(std::sin(alpha)) < kTiny || std::fabs(std::sin(beta)) < kTiny) {
        status = 1;
        return;
    }
    const double cotA = std::cos(alpha) / std::sin(alpha);
    const double cotB = std::cos(beta) / std::sin(beta);
    const double dY21 = first[1] - first[0], dX21 = second[1] - second[0];
    const double dY23 = first[1] - first[2], dX23 = second[1] - second[2];
    const double u = dY21 - dX21 * cotA;
    const double v = dY21 * cotA + dX21;
    const double p = v - (dX23 - dY23 * cotB);
    const double q = u - (dX23 * cotB + dY23);
    const double scale = dY21 * dY21 + dX21 * dX21 + dY23 * dY23 + dX23 * dX23;
    const double n = p * p + q * q;
    if (n <= 1e-18 * scale) {
        status = 1;
        return;
    }
    const double t = (u * p - v * q) / n;
    stationSecond = second[1] + q * t;
    stationFirst = first[1] - t * p;
}

} // namespace zov::zovprog
