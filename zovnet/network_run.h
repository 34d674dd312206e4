#pragma once
// A whole netud run: set-up from the project, the control file, the three loads, the
// stage driver of the plane network and its outputs (the catalogue of new points and
// the result listing), and the end message.
#include "zovnet/network_model.h"

#include <functional>
#include <string>

namespace zov::zovnet {

struct NetudArguments {
    int mode = 0;            // 0 plane, 1 height, 2 combined, any other: load only
    int fixedCatalogues = 0; // names in the control file, group by group
    int provisionalCatalogues = 0;
    int observationCatalogues = 0;
    int catalogueOpenMode = 0;     // open mode of the catalogue of new points
    int listingOpenMode = 0;       // open mode of the result listing
    int keepNotOverdetermined = 0; // 1: new points seen once stay in the computation
    std::string folder;
    std::string controlFile;
    std::string listing; // cut at 255 characters
    std::string catalogue;
    std::string fixedFilter;
    std::string provisionalFilter;
    std::string observationFilter;
};

// Channels of the run's own files.
inline constexpr int kControlFileChannel = 25;
inline constexpr int kNewPointChannel = 17;
inline constexpr int kListingChannel = 18;

void netud(const NetudArguments& arguments);

// The plane network's settings from the run's parameters (and option 7).
NetworkSettings networkSettings(bool keepNotOverdetermined);

// The stage driver of one plane run: data control, provisional coordinates (not in
// a planning run), packing and adjustment, each only while no stage has stopped the
// run; then, with `lplan` set, `finished` (which opens the outputs, writes the new
// points and the listing). Stops leave the outputs unopened.
void _netber_(NetworkRecords& net, const std::function<void(NetworkRecords&)>& finished);

} // namespace zov::zovnet
