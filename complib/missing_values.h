#pragma once
// Undefined values: −999.999 for a real, −999 for an integer.

#include "complib/run_state.h"

#include <cmath>
#include <utility>

namespace zov::complib {

// True when `value` lies within 0.0001 of −999.999.
inline bool _miss_real_(double value) {
    return std::fabs(value - kMissingReal) < 0.0001;
}

// Exchanges two reals.
inline void _ombytr_(double& a, double& b) {
    std::swap(a, b);
}

} // namespace zov::complib
