#pragma once
// Small helpers for tests that build or inspect design-file words.
#include "cadconv/dgn_codec.h"

#include <cstdint>
#include <filesystem>
#include <string>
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

// What a design file's header says of its dimension and UOR per master unit, read
// from its bytes: sub-units per master unit and UOR per sub-unit as 32-bit values
// (high word first) at words 557 and 559, the 3D bit in word 608.
struct HeaderUnits {
    bool is3d = false;
    double uor = 0;
};

inline std::uint32_t headerWordAt(const std::string& bytes, std::size_t word) {
    const std::size_t at = 2 * (word - 1);
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

inline HeaderUnits headerUnits(const std::string& bytes) {
    auto value = [&](std::size_t w) {
        return headerWordAt(bytes, w) << 16 | headerWordAt(bytes, w + 1);
    };
    return {(headerWordAt(bytes, 608) & 0x40) != 0,
            static_cast<double>(value(557)) * static_cast<double>(value(559))};
}

// A copy of a seed with other units: `sub` sub-units per master unit, `uorPerSub` UOR
// per sub-unit.
inline std::string withUnits(std::string bytes, std::uint32_t sub, std::uint32_t uorPerSub) {
    auto put = [&](std::size_t w, std::uint32_t v) {
        const std::uint32_t words[2] = {v >> 16, v & 0xFFFF};
        for (std::size_t k = 0; k < 2; ++k) {
            bytes[2 * (w - 1 + k)] = static_cast<char>(words[k] & 0xFF);
            bytes[2 * (w - 1 + k) + 1] = static_cast<char>(words[k] >> 8);
        }
    };
    put(557, sub);
    put(559, uorPerSub);
    return bytes;
}

} // namespace zov::cadconv::test
