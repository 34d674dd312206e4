#pragma once
// Synthetic plane networks for the tests: true coordinates, stations with their
// sights, and observations computed from the truth (optionally with normal noise of
// the a-priori standard errors), loaded into NetworkRecords the way data control
// leaves them (new points first, fixed points after).
#include "zovnet/network_model.h"

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zov::zovnet::testing {

struct TruePoint {
    std::string number;
    double x = 0.0;
    double y = 0.0;
    bool fixed = false;
};

struct SightPlan {
    std::string target;
    bool direction = true;
    bool distance = true;
};

struct StationPlan {
    std::string station;
    std::vector<SightPlan> sights;
};

struct Simulation {
    std::vector<TruePoint> points;
    std::vector<StationPlan> stations;
    AprioriErrors apriori;
    bool noise = false;
    unsigned seed = 1;
    // New points start this far (metres, random direction) from the truth; negative:
    // they start without coordinates (`kendt` 0).
    double startOffset = 0.0;
};

// The records of the simulated network, and the true coordinates by table entry.
NetworkRecords buildNetwork(const Simulation& simulation);

// The true coordinates of a point by number.
const TruePoint& truePoint(const Simulation& simulation, const std::string& number);

// A random network: `newPoints` and `fixedPoints` in a square of `size` metres, every
// point a station that sights its `neighbours` nearest points with direction and
// distance.
Simulation randomNetwork(int newPoints, int fixedPoints, int neighbours, unsigned seed,
                         double size = 1000.0);

// A grid of side × side new points, `spacing` metres apart, every point a station
// sighting its eight neighbours, and four fixed points beyond the corners.
Simulation gridNetwork(int side, double spacing, unsigned seed);

// The point of `net` with this number (padded to the full width); throws when there is none.
inline const NetworkPoint& pointNamed(const NetworkRecords& net, const std::string& number) {
    const int i = findPoint(net, padded(number, kPointNumberLength), net.npktber);
    if (i < 0)
        throw std::invalid_argument(number);
    return net.points[i];
}

} // namespace zov::zovnet::testing
