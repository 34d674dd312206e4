#pragma once
// Small helpers for tests that build or inspect design-file words.
#include "cadconv/dgn_codec.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zov::cadconv::test {

inline std::vector<std::uint8_t> toBytes(const std::vector<Word>& words) {
    std::vector<std::uint8_t> b;
    for (Word w : words) {
        b.push_back(static_cast<std::uint8_t>(w & 0xFF));
        b.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return b;
}

// GDAL's seed files, as Debian's gdal-data installs them.
inline const char* kSeed2d = "/usr/share/gdal/seed_2d.dgn";
inline const char* kSeed3d = "/usr/share/gdal/seed_3d.dgn";

inline bool haveSeeds() {
    return std::filesystem::exists(kSeed2d) && std::filesystem::exists(kSeed3d);
}

} // namespace zov::cadconv::test
