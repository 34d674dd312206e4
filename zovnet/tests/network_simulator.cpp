#include "network_simulator.h"

#include "zovnet/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zov::zovnet::testing {

const TruePoint& truePoint(const Simulation& simulation, const std::string& number) {
    for (const TruePoint& p : simulation.points)
        if (p.number == number)
            return p;
    throw std::invalid_argument("unknown point " + number);
}

NetworkRecords buildNetwork(const Simulation& sim) {
    NetworkRecords net;
    std::mt19937 random(sim.seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(0.0, kTwoPi);

    for (int pass = 0; pass < 2; ++pass) {
        for (const TruePoint& t : sim.points) {
            if (t.fixed != (pass == 1))
                continue;
            NetworkPoint p;
            p.pktnr = padded(t.number, kPointNumberLength);
            p.x = t.x;
            p.y = t.y;
            p.kendt = true;
            if (!t.fixed) {
                if (sim.startOffset < 0.0) {
                    p.x = p.y = kMissing;
                    p.kendt = false;
                } else if (sim.startOffset > 0.0) {
                    const double a = uniform(random);
                    p.x += sim.startOffset * std::sin(a);
                    p.y += sim.startOffset * std::cos(a);
                }
            }
            net.points.push_back(p);
        }
        if (pass == 0)
            net.nny = static_cast<int>(net.points.size());
    }
    net.npktber = static_cast<int>(net.points.size());
    net.nfast = net.npktber - net.nny;
    net.nforel = 0;
    net.lfrit = net.nfast == 0;

    const double rho = net.settings.aprioriDirectionUnitsPerRadian;
    for (const StationPlan& plan : sim.stations) {
        Station st;
        st.opstnr = padded(plan.station, kPointNumberLength);
        st.apriori = sim.apriori;
        const TruePoint& s = truePoint(sim, plan.station);
        const double orientation = uniform(random);
        for (const SightPlan& sp : plan.sights) {
            const TruePoint& t = truePoint(sim, sp.target);
            Sight sight;
            sight.sigtnr = padded(sp.target, kPointNumberLength);
            const double d = planeDistance(s.x, s.y, t.x, t.y);
            if (sp.direction) {
                double r = bearing(s.x, s.y, t.x, t.y) - orientation;
                if (sim.noise) {
                    const double sr = sim.apriori.directionSmallUnits / rho;
                    const double sc = sim.apriori.directionCentringCm * 0.01 / d;
                    r += std::sqrt(sr * sr + sc * sc) * normal(random);
                }
                sight.retn = normalisedAngle(r);
            }
            if (sp.distance) {
                double measured = d;
                if (sim.noise) {
                    const double sa = sim.apriori.distancePpm * 1e-6;
                    const double sc = sim.apriori.distanceCentringCm * 0.01 / d;
                    measured += d * std::sqrt(sa * sa + sc * sc) * normal(random);
                }
                sight.afst = measured;
                sight.zenit = std::numbers::pi / 2.0;
            }
            st.sights.push_back(sight);
        }
        net.stations.push_back(st);
    }
    return net;
}

Simulation randomNetwork(int newPoints, int fixedPoints, int neighbours, unsigned seed,
                         double size) {
    Simulation sim;
    sim.seed = seed;
    std::mt19937 random(seed * 7919u + 17u);
    std::uniform_real_distribution<double> coordinate(0.0, size);
    const int total = newPoints + fixedPoints;
    for (int i = 0; i < total; ++i) {
        TruePoint p;
        p.number = (i < newPoints ? "N" : "F") + std::to_string(i + 1);
        p.x = 500000.0 + coordinate(random);
        p.y = 6100000.0 + coordinate(random);
        p.fixed = i >= newPoints;
        sim.points.push_back(p);
    }
    for (const TruePoint& s : sim.points) {
        std::vector<std::pair<double, const TruePoint*>> byDistance;
        for (const TruePoint& t : sim.points)
            if (&t != &s)
                byDistance.emplace_back(planeDistance(s.x, s.y, t.x, t.y), &t);
        std::sort(byDistance.begin(), byDistance.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        StationPlan plan;
        plan.station = s.number;
        for (int k = 0; k < neighbours && k < static_cast<int>(byDistance.size()); ++k)
            plan.sights.push_back({byDistance[k].second->number, true, true});
        sim.stations.push_back(plan);
    }
    return sim;
}

Simulation gridNetwork(int side, double spacing, unsigned seed) {
    Simulation sim;
    sim.seed = seed;
    auto name = [](int i, int j) { return "G" + std::to_string(i) + "_" + std::to_string(j); };
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            sim.points.push_back(
                {name(i, j), 600000.0 + i * spacing, 6200000.0 + j * spacing, false});
    const int corners[4][2] = {{-1, -1}, {side, -1}, {-1, side}, {side, side}};
    const int nearest[4][2] = {{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}};
    for (int c = 0; c < 4; ++c)
        sim.points.push_back({"F" + std::to_string(c + 1), 600000.0 + corners[c][0] * spacing,
                              6200000.0 + corners[c][1] * spacing, true});
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            StationPlan plan;
            plan.station = name(i, j);
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj)
                    if ((di || dj) && i + di >= 0 && i + di < side && j + dj >= 0 && j + dj < side)
                        plan.sights.push_back({name(i + di, j + dj), true, true});
            for (int c = 0; c < 4; ++c)
                if (i == nearest[c][0] && j == nearest[c][1])
                    plan.sights.push_back({"F" + std::to_string(c + 1), true, true});
            sim.stations.push_back(plan);
        }
    }
    for (int c = 0; c < 4; ++c) {
        StationPlan plan;
        plan.station = "F" + std::to_string(c + 1);
        plan.sights.push_back({"F" + std::to_string((c + 1) % 4 + 1), true, false});
        plan.sights.push_back({name(nearest[c][0], nearest[c][1]), true, true});
        sim.stations.push_back(plan);
    }
    return sim;
}

} // namespace zov::zovnet::testing
