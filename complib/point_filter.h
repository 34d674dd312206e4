#pragma once
// The point filter: a run may work on the points whose number lies in one of up to
// 20 point-number ranges and whose code key lies in one of up to 20 code ranges.
// The ranges come from a filter catalogue (records 47 and 48) and stay in the
// library from one run to the next; whether filtering is on (entry 79) and how the
// two tests combine (entry 145, "OG" or "ELLER") come from the run's parameters.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zov::complib {

inline constexpr int kFilterRanges = 20;
inline constexpr int kFilterChannel = 14;

struct FilterRange {
    std::string from, to; // as written in the filter catalogue, blank-padded
};

// _filt1_ and _filt2_.
struct FilterRanges {
    std::array<FilterRange, kFilterRanges> numbers; // 12 characters
    std::array<FilterRange, kFilterRanges> codes;   // 10 characters
    int numberCount = 0;
    int codeCount = 0;
};

FilterRanges& filterRanges();

// Whether `value` lies in the range: equal lengths compare character by character,
// a shorter text is smaller, so numbers without leading zeros order as numbers.
bool inFilterRange(std::string_view value, const FilterRange& range);

// Whether the project's point filter is on (`_filter_` rejects nothing while it is off).
bool pointFilterOn();

// Reject flag −1 when the point is filtered out, else 0. The code is left-justified
// in place when its key is derived.
void _filter_(std::string_view pointNumber, std::string& code, std::int32_t& reject);

// Loads the ranges from a filter catalogue. Status 0 loaded (or the name "-", which
// changes nothing); 1 the file could not be opened (filtering off, no ranges); 2 the
// file was faulty or held too many ranges (filtering on, the ranges read so far).
// A missing file is created empty.
void _setfil2_(std::string_view fileName, std::int32_t& status);

// Empties both range lists when filtering is on; status 0.
void _setfil_(std::int32_t& status);

// Writes the ranges as records 47 and 48; status 1 after a failed write.
void _wr_filter_(int channel, std::int32_t& status);

} // namespace zov::complib
