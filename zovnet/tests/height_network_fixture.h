#pragma once
// The points, sights and levellings of the height network tests, and the run of the
// adjustment that collects its messages.
#include "zovnet/height_network.h"

#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace zov::zovnet::height_fixture {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kRadius = 6378388.0;
inline constexpr double kRefraction = 0.15;

struct TruePoint {
    std::string number;
    double x, y, z;
    bool fixed;
};

inline NetworkPoint networkPoint(const TruePoint& t, bool withHeight, bool withPlane = true) {
    NetworkPoint p;
    p.pktnr = padded(t.number, kPointNumberLength);
    p.pktkode = padded("K", kPointCodeLength);
    if (withPlane) {
        p.x = t.x;
        p.y = t.y;
    }
    p.z = withHeight ? t.z : kMissing;
    return p;
}

inline Sight zenithSight(const std::string& target, double zenith, double targetHeight,
                         double distance) {
    Sight s;
    s.sigtnr = padded(target, kPointNumberLength);
    s.zenit = zenith;
    s.prhd = targetHeight;
    s.afst = distance;
    return s;
}

inline Levelling levelling(const std::string& target, double dh, double distance) {
    Levelling l;
    l.nivnr = padded(target, kPointNumberLength);
    l.dh = dh;
    l.distance = distance;
    return l;
}

struct HeightRun {
    NetworkRecords net;
    HeightNetwork h;
    std::vector<std::string> messages;
};

inline HeightRun adjustHeights(NetworkRecords net) {
    HeightRun run;
    run.net = std::move(net);
    run.net.wrerr = [&run](std::string_view line) { run.messages.emplace_back(line); };
    _hojber_(run.net, run.h, true);
    run.net.wrerr = nullptr;
    return run;
}

inline const HeightPoint& heightPoint(const HeightNetwork& h, const std::string& number) {
    const int i = findHeightPoint(h, number);
    if (i < 0)
        throw std::invalid_argument(number);
    return h.points[i];
}

} // namespace zov::zovnet::height_fixture
