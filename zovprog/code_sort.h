#pragma once
// Ordering the new points of the polar detail survey by a key made from their codes,
// so that the new catalogue lists the points grouped by code.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::zovprog {

// The extra values of a point record (three reals, two integers) that travel with a
// reference-table entry.
struct PointExtras {
    std::array<double, 3> reals{-999.999, -999.999, -999.999};
    std::array<std::int32_t, 2> integers{-999, -999};
};

// The 20-character sort key of a code under code-system type `type` ('1' to '4') and
// code length `length` (entry 11); `missingMarker` is the first character of the
// missing-value filler. Type "4" and unknown types sort on the whole code.
std::string codeSortKey(std::string_view code, char type, int length, char missingMarker);

// Sorts entries first+1 .. last (1-based) of the reference-point table ascending by
// key, stable, moving every field of an entry together (`extras` holds one element
// per table entry, 0-based); entries 1 .. first stay where they are.
void _sort_codes_(std::int32_t first, std::int32_t last, std::vector<PointExtras>& extras);

} // namespace zov::zovprog
