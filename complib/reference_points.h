#pragma once
// The reference-point table: up to 5000 points with number, code, origin text and
// three coordinates, shared by the loader, the look-ups and the network tables.

#include <array>
#include <string>

namespace zov::complib {

inline constexpr int kReferenceCapacity = 5000;

// _ref1_ and _ref2_. Entries are numbered from 1 by the routines; entry i is
// element i − 1. Texts are kept at their widths: point numbers 12 characters,
// codes 10, origin texts 12, blank-padded.
struct ReferencePoints {
    std::array<double, kReferenceCapacity> first{}, second{}, third{};
    std::array<std::string, kReferenceCapacity> pointNumbers, codes, origins;

    ReferencePoints();
};

// The library's one table. The caller keeps the count of entries in use.
ReferencePoints& referencePoints();

} // namespace zov::complib
