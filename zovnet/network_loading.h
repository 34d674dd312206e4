#pragma once
// Loading of a network run from its catalogues: the fixed points, the provisional
// points and the observations, each through its own point filter, into the records
// the plane stages work on. A catalogue that cannot be read ends the loading with
// the two lines of its group; nothing else is touched then.
#include "zovnet/network_model.h"

#include <array>
#include <string>
#include <vector>

namespace zov::zovnet {

// The first option of netud.
enum class NetworkMode : int {
    Plane = 0,
    Height = 1,
    Combined = 2,
};

struct LoadRequest {
    int mode = 0; // any value; only 0, 1 and 2 select what is kept
    std::vector<std::string> fixedCatalogues;
    std::vector<std::string> provisionalCatalogues;
    std::vector<std::string> observationCatalogues;
    std::string fixedFilter;
    std::string provisionalFilter;
    std::string observationFilter;
    // The a-priori standard errors 1 to 7 in force before the first a-priori record.
    std::array<double, 7> apriori{10.0, 1.0, 5.0, 1.0, 10.0, 1.0, 5.0};
};

// Channels of the catalogues being read.
inline constexpr int kPointCatalogueChannel = 12;
inline constexpr int kObservationCatalogueChannel = 13;

// Fills the point table (fixed points first, `nfast`, then `nforel` provisional
// points), the stations with their sights and the coordinate observations. Returns
// false after the two error lines of the group that could not be loaded.
bool loadNetwork(const LoadRequest& request, NetworkRecords& net);

} // namespace zov::zovnet
