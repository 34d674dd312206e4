#include "kuz/construct/new_point.h"

#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/construct/construct_helpers.h"
#include "platform/cp1252.h"

#include <cmath>
#include <numbers>

namespace zov::kuz::construct {

using namespace zov::platform::literals;

namespace {
using helpers::finite;
using std::numbers::pi;

std::optional<double> baseDirection(const NewPointBase& b) {
    int null = 0;
    const double t = base::directionAngle(null, b.p2.x - b.p1.x, b.p2.y - b.p1.y);
    if (null)
        return std::nullopt;
    return t;
}
} // namespace

std::optional<PlanePoint> constructNewPoint(NewPointKind kind, const NewPointBase& b, double s1,
                                            double s2, PlanePoint lastPick) {
    if (!finite(s1) || !finite(s2))
        return std::nullopt;
    const auto direction = baseDirection(b);
    if (!direction)
        return std::nullopt;
    double t = *direction;
    const double c = std::cos(t), s = std::sin(t);
    switch (kind) {
    case NewPointKind::CircleIntersection: {
        const double d = std::hypot(b.p2.x - b.p1.x, b.p2.y - b.p1.y);
        if (std::abs(s1 - s2) >= d || s1 + s2 <= d)
            return std::nullopt;
        const double a = (s1 * s1 - s2 * s2) / (2 * d) + d / 2;
        const double h = std::sqrt(std::max(0.0, s1 * s1 - a * a));
        const PlanePoint left{b.p1.x + a * c - h * s, b.p1.y + a * s + h * c};
        const PlanePoint right{b.p1.x + a * c + h * s, b.p1.y + a * s - h * c};
        const double dl = std::hypot(left.x - lastPick.x, left.y - lastPick.y);
        const double dr = std::hypot(right.x - lastPick.x, right.y - lastPick.y);
        return dl < dr ? left : right;
    }
    case NewPointKind::Orthogonal: {
        const double side = s2 < 0 ? t - pi / 2 : t + pi / 2;
        return PlanePoint{b.p1.x + s1 * c + std::abs(s2) * std::cos(side),
                          b.p1.y + s1 * s + std::abs(s2) * std::sin(side)};
    }
    case NewPointKind::Polar: {
        const double alpha = base::angleToRadians(s2);
        if (b.axisOrder == "EN")
            t -= pi / 2;
        if (t < 0)
            t += 2 * pi;
        double x = 0, y = 0;
        x = b.p1.x + s1 * std::cos(t + alpha);
        y = b.p1.y + s1 * std::sin(t + alpha);
        return PlanePoint{x, y};
    }
    }
    return std::nullopt;
}

std::optional<std::array<double, 2>> newPointValuesFrom(NewPointKind kind, const NewPointBase& b,
                                                        PlanePoint pick) {
    const auto direction = baseDirection(b);
    if (!direction)
        return std::nullopt;
    const double t = *direction;
    const double dx = pick.x - b.p1.x, dy = pick.y - b.p1.y;
    switch (kind) {
    case NewPointKind::CircleIntersection:
        return std::array<double, 2>{std::hypot(dx, dy),
                                     std::hypot(pick.x - b.p2.x, pick.y - b.p2.y)};
    case NewPointKind::Orthogonal: {
        const double c = std::cos(t), s = std::sin(t);
        return std::array<double, 2>{dx * c + dy * s, -dx * s + dy * c};
    }
    case NewPointKind::Polar: {
        int null = 0;
        double angle = base::directionAngle(null, dx, dy) - t;
        if (b.axisOrder == "EN")
            angle += pi / 2;
        angle = std::fmod(angle, 2 * pi);
        if (angle < 0)
            angle += 2 * pi;
        return std::array<double, 2>{std::hypot(dx, dy), base::radiansToAngle(angle)};
    }
    }
    return std::nullopt;
}

std::array<std::string, 2> newPointValueTexts(NewPointKind kind,
                                              const std::array<double, 2>& values) {
    const base::ProjectSettings& s = base::settings();
    const auto text = [](double v, int decimals) {
        return base::trimBlanks(base::formatReal(v, 12, decimals));
    };
    const int second = kind == NewPointKind::Polar ? s.angleDecimals : s.coordinateDecimals;
    return {text(values[0], s.coordinateDecimals), text(values[1], second)};
}

std::string newPointName(NewPointKind kind) {
    switch (kind) {
    case NewPointKind::CircleIntersection:
        return std::string("Cirkelskæring"_cp);
    case NewPointKind::Orthogonal:
        return "Ortogonal konstruktion";
    case NewPointKind::Polar:
        return std::string("Polær konstruktion"_cp);
    }
    return {};
}

namespace {
std::string basePointLine(const std::string& number, const std::array<std::string, 3>& f) {
    return "  " + base::padRight(number, 12) + " " + f[0] + " " + f[1] + " " + f[2];
}
} // namespace

punkttype* storeNewPoint(GeometryWork& work, NewPointKind kind, const NewPointFields& f) {
    const std::string number = f.number.substr(0, 13);
    const std::string code = f.code.substr(0, 10);
    punkttype* p = appendPoint(work, number, code, f.x, f.y, f.z);
    writeResultHeader(work, newPointName(kind));
    writeResultLine(work, "1. pkt:");
    writeResultLine(work, basePointLine(f.p1Number, f.p1Fields));
    writeResultLine(work, "2. pkt:");
    writeResultLine(work, basePointLine(f.p2Number, f.p2Fields));
    const punkttype* snap = f.snapped;
    auto snapLine = [&](std::string_view label) {
        if (snap)
            writeResultPoint(work, label, snap->pktnr.view(), snap->xp, snap->yp, snap->zp);
    };
    switch (kind) {
    case NewPointKind::CircleIntersection:
        snapLine("Snap-pkt:");
        writeResultLine(work, "Afstand 1 = " + f.value1);
        writeResultLine(work, "Afstand 2 = " + f.value2);
        break;
    case NewPointKind::Orthogonal:
        if (snap)
            writeResultLine(work, "Projektion på linje:"_cp);
        snapLine("Projektions-pkt:");
        writeResultLine(work, "Fodp. = " + f.value1);
        writeResultLine(work, "Perp. = " + f.value2);
        break;
    case NewPointKind::Polar:
        snapLine("Snap-pkt:");
        writeResultLine(work, "Afstand = " + f.value1);
        writeResultLine(work, "Vinkel  = " + f.value2);
        break;
    }
    const auto listed = listedCoordinates(work.model.settings.axisOrder, f.x, f.y);
    writeResultLine(work, "Nyt pkt.:");
    writeResultLine(work, "  " + base::padRight(number, 12) + base::padRight(code, 10) +
                              base::trimBlanks(base::formatCoordinate(listed[0])) + " " +
                              base::trimBlanks(base::formatCoordinate(listed[1])) + " " +
                              base::trimBlanks(base::formatHeight(f.z)));
    return p;
}

} // namespace zov::kuz::construct
