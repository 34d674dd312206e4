#pragma once
// What ZOV2MST and MST2ZOV share of a run: the file units, the run's parameters and the
// listing.

#include "complib/result_listing.h"
#include "complib/run_state.h"

#include <string_view>

namespace zov::cadconv::mst_run {

inline constexpr int kCatalogue = 51;
inline constexpr int kCodeTable = 52;
inline constexpr int kListing = 55;

inline const complib::Parameters& par() {
    return complib::runState().parameters;
}

inline void listing(std::string_view line) {
    complib::_wrres_(line, 0, complib::listingState().pageLength);
}

} // namespace zov::cadconv::mst_run
