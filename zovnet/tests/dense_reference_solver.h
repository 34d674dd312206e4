#pragma once
// An independent reference for the plane adjustment: dense Gauss–Newton with Eigen,
// every station orientation an explicit unknown, and in a free network the three
// datum conditions as constraints of a bordered (KKT) system solved by full-pivot LU.
// It shares nothing with the adjustment under test but the observation model.
#include "zovnet/network_model.h"

#include <map>
#include <string>

namespace zov::zovnet::testing {

struct ReferencePoint {
    double x = 0.0;
    double y = 0.0;
    double mx = 0.0;
    double my = 0.0;
    double qxy = 0.0; // covariance of x and y divided by σ0²
};

struct ReferenceResult {
    std::map<std::string, ReferencePoint> points; // new points by number
    double sigma0 = 0.0;
    int redundancy = 0;
    bool planning = false;
};

// Solves the network as buildNetwork left it (start values in the point table).
ReferenceResult solveDense(const NetworkRecords& net);

} // namespace zov::zovnet::testing
