// Provisional coordinates of a plane network.
//
// The four constructions are the classical ones of the field (polar points from an
// oriented station, the three-point resection in the cotangent form of Collins and
// Cassini, side and forward intersection), tried from the strongest to the weakest
// and repeated until nothing more can be found, so that a point found late still
// lets the polar sweep carry on from it. They only have to start the least-squares
// adjustment close enough to converge; their precision is that of the sights used.
//
// Side intersection with both distances known uses the cosine rule: the arcsine of
// the sine rule only gives the acute angle and puts the station on the wrong side
// of the triangle whenever the angle at a known point is obtuse.
#include "zovnet/provisional_coordinates.h"

#include "zovnet/network_messages.h"
#include "zovnet/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::zovnet {

namespace {

constexpr double kPi = std::numbers::pi;

struct DistanceAndZenith {
    double slope = kMissing;
    double zenith = kMissing;
};

class ProvisionalCoordinates {
public:
    explicit ProvisionalCoordinates(NetworkRecords& net) : m_net(net), m_index(net, net.npktber) {}

    void run();

private:
    bool polarSweep(bool fixedOnly);
    bool resectionSweep();
    bool sideIntersectionSweep();
    bool forwardIntersectionSweep();
    void finalCheck();

    NetworkPoint& point(int i) { return m_net.points[i]; }
    bool known(int i) const { return i >= 0 && m_net.points[i].kendt; }
    void place(int i, double x, double y, ProvisionalMethod method);
    DistanceAndZenith distanceOf(const Station& station, const Sight& sight) const;

    NetworkRecords& m_net;
    PointIndex m_index;
};

void ProvisionalCoordinates::place(int i, double x, double y, ProvisionalMethod method) {
    NetworkPoint& p = point(i);
    p.x = x;
    p.y = y;
    p.kendt = true;
    p.metode = static_cast<int>(method);
}

// The sight's own distance and zenith angle, or, when it has no distance, those of
// the first station that measured the same line: another setup on this station's
// point sighting the target, or a setup on the target sighting back.
DistanceAndZenith ProvisionalCoordinates::distanceOf(const Station& station,
                                                     const Sight& sight) const {
    if (!isMissing(sight.afst))
        return {sight.afst, sight.zenit};
    for (const Station& other : m_net.stations) {
        const std::string* wanted = nullptr;
        if (other.opstnr == station.opstnr)
            wanted = &sight.sigtnr;
        else if (other.opstnr == sight.sigtnr)
            wanted = &station.opstnr;
        else
            continue;
        for (const Sight& s : other.sights)
            if (s.sigtnr == *wanted && !isMissing(s.afst))
                return {s.afst, s.zenit};
    }
    return {};
}

double horizontalDistance(const DistanceAndZenith& d) {
    const double zenith = isMissing(d.zenith) ? kPi / 2.0 : d.zenith;
    return std::abs(std::sin(zenith)) * d.slope;
}

bool ProvisionalCoordinates::polarSweep(bool fixedOnly) {
    bool found = false;
    for (std::size_t si = 0; si < m_net.stations.size(); ++si) {
        const Station& station = m_net.stations[si];
        const int sp = m_index.find(station.opstnr);
        if (!known(sp) || (fixedOnly && !m_net.isFixed(sp)))
            continue;
        double orientation = 0.0;
        bool oriented = false;
        // One fixed point and nothing else given, or a local system: the first
        // station takes its directions as bearings.
        if (si == 0 && ((m_net.nfast == 1 && m_net.nforel == 0) || m_net.localSystem)) {
            oriented = true;
        } else {
            for (const Sight& sight : station.sights) {
                const int t = m_index.find(sight.sigtnr);
                if (!known(t) || (fixedOnly && !m_net.isFixed(t)))
                    continue;
                const NetworkPoint& a = point(sp);
                const NetworkPoint& b = point(t);
                if (samePlace(a.x, a.y, b.x, b.y)) {
                    m_net.stop(messages::sameCoordinates(a.pktnr, b.pktnr));
                    return false;
                }
                if (isMissing(sight.retn))
                    continue;
                if (planeDistance(a.x, a.y, b.x, b.y) < m_net.settings.minimumOrientationDistance)
                    continue;
                orientation = normalisedAngle(bearing(a.x, a.y, b.x, b.y) - sight.retn);
                oriented = true;
                break;
            }
        }
        if (!oriented)
            continue;
        for (const Sight& sight : station.sights) {
            if (isMissing(sight.retn))
                continue;
            const int t = m_index.find(sight.sigtnr);
            if (t < 0 || point(t).kendt)
                continue;
            const DistanceAndZenith dz = distanceOf(station, sight);
            if (isMissing(dz.slope))
                continue;
            const double d = horizontalDistance(dz);
            const double phi = orientation + sight.retn;
            const NetworkPoint& s = point(sp);
            place(t, s.x + d * std::sin(phi), s.y + d * std::cos(phi), ProvisionalMethod::Polar);
            found = true;
        }
    }
    return found;
}

// Resection from three known points in the cotangent form. Two rays in one line, or
// the station on the circle through the three points, leave the station undetermined
// here (another construction or a provisional coordinate has to serve).
bool ProvisionalCoordinates::resectionSweep() {
    bool found = false;
    for (const Station& station : m_net.stations) {
        const int sp = m_index.find(station.opstnr);
        if (sp < 0 || point(sp).kendt)
            continue;
        int targets[3];
        double rho[3];
        int n = 0;
        for (const Sight& sight : station.sights) {
            if (n == 3)
                break;
            if (isMissing(sight.retn))
                continue;
            const int t = m_index.find(sight.sigtnr);
            if (!known(t))
                continue;
            targets[n] = t;
            rho[n] = sight.retn;
            ++n;
        }
        if (n < 3)
            continue;
        double a = normalisedAngle(rho[1] - rho[0]);
        double c = normalisedAngle(rho[2] - rho[0]);
        if (c < a) {
            std::swap(targets[1], targets[2]);
            std::swap(a, c);
        }
        const double b = c - a;
        if (std::abs(std::sin(a)) < 1e-9 || std::abs(std::sin(b)) < 1e-9)
            continue;
        const NetworkPoint& p1 = point(targets[0]);
        const NetworkPoint& p2 = point(targets[1]);
        const NetworkPoint& p3 = point(targets[2]);
        const double cotA = std::cos(a) / std::sin(a);
        const double cotB = std::cos(b) / std::sin(b);
        const double A = (p2.y - p1.y) + (p2.x - p1.x) * cotA;
        const double D = (p2.x - p1.x) - (p2.y - p1.y) * cotA;
        const double B = (p2.x - p3.x) + (p2.y - p3.y) * cotB;
        const double C = (p2.y - p3.y) - (p2.x - p3.x) * cotB;
        const double denominator = (D - B) * (D - B) + (A - C) * (A - C);
        const double scale = std::max({std::abs(A), std::abs(B), std::abs(C), std::abs(D), 1.0});
        if (denominator <= 1e-18 * scale * scale)
            continue;
        const double t = (D * (A - C) - A * (D - B)) / denominator;
        const double x = p2.x - (A - C) * t;
        const double y = p2.y + (D - B) * t;
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        place(sp, x, y, ProvisionalMethod::Resection);
        found = true;
    }
    return found;
}

bool ProvisionalCoordinates::sideIntersectionSweep() {
    bool found = false;
    for (const Station& station : m_net.stations) {
        const int sp = m_index.find(station.opstnr);
        if (sp < 0 || point(sp).kendt)
            continue;
        struct Counting {
            int target;
            double rho;
            DistanceAndZenith dz;
        };
        Counting chosen[2]{}; // read only once both are chosen; GCC at -O3 cannot see that
        int n = 0;
        for (const Sight& sight : station.sights) {
            if (isMissing(sight.retn))
                continue;
            const int t = m_index.find(sight.sigtnr);
            if (!known(t))
                continue;
            const Counting c{t, sight.retn, distanceOf(station, sight)};
            if (n == 1 && isMissing(c.dz.slope) && isMissing(chosen[0].dz.slope))
                continue;
            chosen[n++] = c;
            if (n == 2)
                break;
        }
        if (n < 2)
            continue;
        const NetworkPoint& p1 = point(chosen[0].target);
        const NetworkPoint& p2 = point(chosen[1].target);
        const double s = planeDistance(p1.x, p1.y, p2.x, p2.y);
        if (s < kSamePlace)
            continue;
        const double t12 = bearing(p1.x, p1.y, p2.x, p2.y);
        const double t21 = bearing(p2.x, p2.y, p1.x, p1.y);
        auto horizontal = [](const DistanceAndZenith& dz) {
            if (isMissing(dz.slope) || isMissing(dz.zenith))
                return dz.slope;
            return std::abs(std::sin(dz.zenith)) * dz.slope;
        };
        const double h1 = horizontal(chosen[0].dz);
        const double h2 = horizontal(chosen[1].dz);
        const double turn = normalisedAngle(chosen[1].rho - chosen[0].rho);
        const double sign = turn < kPi ? 1.0 : -1.0;
        double gamma = std::abs(chosen[1].rho - chosen[0].rho);
        if (gamma > kPi)
            gamma = kTwoPi - gamma;

        double alpha1 = kMissing;
        double alpha2 = kMissing;
        if (!isMissing(h1) && !isMissing(h2)) {
            // Three sides known: the cosine rule gives both angles unambiguously.
            auto angle = [s](double near, double far) {
                const double c = (s * s + near * near - far * far) / (2.0 * s * near);
                return std::acos(std::clamp(c, -1.0, 1.0));
            };
            if (h1 <= 0.0 || h2 <= 0.0)
                continue;
            alpha1 = angle(h1, h2);
            alpha2 = angle(h2, h1);
        } else {
            auto arcsine = [&](double h) {
                if (isMissing(h))
                    return kMissing;
                const double q = h * std::sin(gamma) / s;
                return (q > -1.0 && q < 1.0) ? std::asin(q) : kMissing;
            };
            alpha1 = arcsine(h2);
            alpha2 = arcsine(h1);
            if (isMissing(alpha1) && isMissing(alpha2))
                continue;
            if (isMissing(alpha1))
                alpha1 = kPi - alpha2 - gamma;
            else if (isMissing(alpha2))
                alpha2 = kPi - alpha1 - gamma;
        }
        const double theta1 = t12 + sign * alpha1;
        const double theta2 = t21 - sign * alpha2;
        if (!isMissing(h2))
            place(sp, p2.x + h2 * std::sin(theta2), p2.y + h2 * std::cos(theta2),
                  ProvisionalMethod::SideIntersection);
        else
            place(sp, p1.x + h1 * std::sin(theta1), p1.y + h1 * std::cos(theta1),
                  ProvisionalMethod::SideIntersection);
        found = true;
    }
    return found;
}

bool ProvisionalCoordinates::forwardIntersectionSweep() {
    bool found = false;
    const int count = m_net.npktber;
    for (int q = 0; q < count; ++q) {
        if (point(q).kendt)
            continue;
        const std::string_view qNumber = std::string_view(point(q).pktnr).substr(0, 11);
        std::string taken(kPointNumberLength, ' ');
        int stationPoints[2];
        double rays[2];
        int n = 0;
        for (const Station& station : m_net.stations) {
            const int sp = m_index.find(station.opstnr);
            if (!known(sp))
                continue;
            if (std::string_view(station.opstnr).substr(0, 11) ==
                std::string_view(taken).substr(0, 11))
                continue;
            const Sight* toQ = nullptr;
            const Sight* toR = nullptr;
            int r = -1;
            for (const Sight& sight : station.sights) {
                if (isMissing(sight.retn))
                    continue;
                if (!toQ && std::string_view(sight.sigtnr).substr(0, 11) == qNumber)
                    toQ = &sight;
                if (!toR) {
                    const int t = m_index.find(sight.sigtnr);
                    if (known(t)) {
                        toR = &sight;
                        r = t;
                    }
                }
            }
            if (!toQ || !toR)
                continue;
            const double omega = normalisedAngle(toQ->retn - toR->retn);
            const NetworkPoint& s = point(sp);
            const NetworkPoint& rp = point(r);
            stationPoints[n] = sp;
            rays[n] = bearing(s.x, s.y, rp.x, rp.y) + omega;
            taken = station.opstnr;
            if (++n == 2)
                break;
        }
        if (n < 2)
            continue;
        const NetworkPoint& a = point(stationPoints[0]);
        const NetworkPoint& b = point(stationPoints[1]);
        if (samePlace(a.x, a.y, b.x, b.y))
            continue;
        const double crossing = std::sin(rays[0] - rays[1]);
        if (std::abs(crossing) < 1e-9)
            continue; // parallel rays meet nowhere
        const double s = planeDistance(a.x, a.y, b.x, b.y);
        const double tAB = bearing(a.x, a.y, b.x, b.y);
        const double dA = s * std::sin(tAB - rays[1]) / crossing;
        place(q, a.x + dA * std::sin(rays[0]), a.y + dA * std::cos(rays[0]),
              ProvisionalMethod::ForwardIntersection);
        found = true;
    }
    return found;
}

void ProvisionalCoordinates::finalCheck() {
    for (int i = 0; i < m_net.nny; ++i) {
        if (!point(i).kendt) {
            m_net.stop(messages::provisionalNotComputed(point(i).pktnr));
            return;
        }
    }
}

void ProvisionalCoordinates::run() {
    bool fixedOnly = true;
    for (;;) {
        const bool foundPolar = polarSweep(fixedOnly);
        if (m_net.lstop)
            return;
        if (foundPolar) {
            fixedOnly = true;
            continue;
        }
        if (fixedOnly) {
            fixedOnly = false;
            continue;
        }
        if (resectionSweep() || sideIntersectionSweep() || forwardIntersectionSweep()) {
            fixedOnly = true;
            continue;
        }
        break;
    }
    finalCheck();
}

} // namespace

void _net2_(NetworkRecords& net) {
    ProvisionalCoordinates(net).run();
}

} // namespace zov::zovnet
