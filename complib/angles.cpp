#include "complib/angles.h"

#include <cmath>

#include "complib/text.h"

namespace zov::complib {

namespace {

double wholePart(double value) {
    return std::trunc(value);
}

double gmsToRadians(double value) {
    const double a = std::fabs(value);
    const double degrees = wholePart(a + 1e-10);
    const double minutes = wholePart((a - degrees + 1e-10) * 100.0);
    const double seconds = (100.0 * a - wholePart(100.0 * a + 1e-10)) * 100.0;
    const double radians =
        ((seconds + 60.0 * minutes) * (1.0 / 3600.0) + degrees) * kPi * (1.0 / 180.0);
    return value < 0 ? -radians : radians;
}

double radiansToGms(double radians) {
    const double g = 180.0 * radians * kInversePi;
    // The seconds are rounded to a millionth, far below any printed place, so an angle a
    // rounding error short of a whole minute packs as that minute (0.2900, not 0°28'59.9999999"
    // that prints as 0.2860); a negative angle packs as its magnitude with the sign.
    const double total = std::round(std::fabs(g) * 3600.0e6) * 1e-6;
    const double d = std::floor(total / 3600.0);
    const double m = std::floor((total - 3600.0 * d) / 60.0);
    const double r = total - 3600.0 * d - 60.0 * m;
    const double packed = d + (100.0 * m + r) * 0.0001;
    return g < 0 ? -packed : packed;
}

double halfCircle(AngleUnit unit) {
    switch (unit) {
    case AngleUnit::Gon:
        return 200.0;
    case AngleUnit::Degrees:
        return 180.0;
    default:
        return kPi;
    }
}

} // namespace

std::optional<AngleUnit> angleUnitFromText(std::string_view text) {
    std::string padded(text.substr(0, 10));
    padded.resize(10, ' ');
    if (padded == "400 GON   ")
        return AngleUnit::Gon;
    if (padded == "360 GRAD  ")
        return AngleUnit::Degrees;
    if (padded == "360 GMS   ")
        return AngleUnit::DegreesMinutesSeconds;
    if (padded == "RAD       ")
        return AngleUnit::Radians;
    return std::nullopt;
}

double _torad_(double angle, AngleUnit unit) {
    double result = unit == AngleUnit::DegreesMinutesSeconds ? gmsToRadians(angle)
                                                             : kPi * angle / halfCircle(unit);
    if (result < 0.0)
        result += kTwoPi;
    return result;
}

double _frrad_(double radians, AngleUnit unit) {
    if (unit == AngleUnit::DegreesMinutesSeconds)
        return radiansToGms(radians);
    return halfCircle(unit) * radians * kInversePi;
}

namespace {
// The unit of the previous conversion, kept for a unit text that names none.
AngleUnit& lastUnit() {
    static AngleUnit unit = AngleUnit::Gon;
    return unit;
}

AngleUnit resolveUnit(std::string_view unitText) {
    if (const auto unit = angleUnitFromText(unitText))
        lastUnit() = *unit;
    return lastUnit();
}
} // namespace

double _torad_(double angle, std::string_view unitText) {
    return _torad_(angle, resolveUnit(unitText));
}

double _frrad_(double radians, std::string_view unitText) {
    return _frrad_(radians, resolveUnit(unitText));
}

double _torad_(double angle) {
    return _torad_(angle, std::string_view(runState().parameters.text(1)));
}

double _frrad_(double radians) {
    return _frrad_(radians, std::string_view(runState().parameters.text(1)));
}

double _alfa_(double a1, double a2, double b1, double b2, std::int32_t& status) {
    status = 0;
    const double d1 = b1 - a1;
    const double d2 = b2 - a2;
    if (std::fabs(d1) < 0.00001) {
        if (std::fabs(d2) < 0.00001) {
            status = 1;
            return 0.0;
        }
        return d2 > 0 ? kHalfPi : kThreeHalfPi;
    }
    double alpha = std::atan(d2 / d1);
    if (d1 < 0)
        alpha += kPi;
    if (alpha < 0)
        alpha += kTwoPi;
    return alpha;
}

double _afstan_(double a1, double a2, double b1, double b2) {
    return std::sqrt((b1 - a1) * (b1 - a1) + (b2 - a2) * (b2 - a2));
}

void _ortogo_(double a1, double a2, double b1, double b2, double station, double& offset,
              double& p1, double& p2) {
    std::int32_t status = 0;
    const double a = _alfa_(a1, a2, b1, b2, status);
    if (_miss_real_(offset))
        offset = 0.0;
    const double b = offset < 0 ? a - kHalfPi : a + kHalfPi;
    const double across = std::fabs(offset);
    p1 = a1 + station * std::cos(a) + across * std::cos(b);
    p2 = a2 + station * std::sin(a) + across * std::sin(b);
}

void _ombyti_(std::int32_t& first, std::int32_t& second) {
    std::swap(first, second);
}

void _ombytc_(std::string& first, std::string& second, std::string& work) {
    assignText(work, first);
    assignText(first, second);
    assignText(second, work);
}

} // namespace zov::complib
