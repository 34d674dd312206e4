#pragma once
// The run state of the catalogue-to-DXF export: switches of the run, scale, the
// symbology table loaded from the code table, the level table, the current
// symbology and text that every entity writer reads. Each run holds its own and hands
// it to the passes and writers that read it.

#include "complib/missing_values.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zov::cadconv::dxf {

// One slot of the symbology table.
struct Symbology {
    std::string key = std::string(10, ' '); // code key, 10 characters; blank for an empty slot
    std::int32_t level = 0, colour = 0, style = 0, weight = 0, font = 0;
    std::int32_t textHeight = 0, textWidth = 0; // hundredths, after the text factor
};

struct LevelName {
    std::int32_t level = 0;
    std::string name; // upper case, at most 10 characters
};

inline constexpr int kOrdinaryRows = 994;
inline constexpr int kSlotOperator = 995; // "OPR"
inline constexpr int kSlotCode = 996;     // "KOD"
inline constexpr int kSlotHeight = 997;   // "KOT"
inline constexpr int kSlotNumber = 998;   // "PKT"
inline constexpr int kSlotDefault = 999;  // "***"
inline constexpr int kLevelEntries = 63;

struct ExportState {
    double scale = 1.0;
    bool turn = false;
    bool noCodeTable = false;
    bool levelTableLoaded = false;
    bool hasHeights = false;
    std::array<Symbology, kSlotDefault + 1> slots; // 1-999; element 0 unused
    int rowCount = 0;
    std::vector<LevelName> levels;

    Symbology current; // level, colour, style, weight, font, text height and width
    std::string text;  // current text, 80 characters at most
    double textRotationDegrees = 0;
    std::int32_t recordCount = 0;
    std::int32_t withoutCoordinate = 0; // records passed over for a missing X or Y

    // The lines after the entity name in the common start of an entity, for the
    // symbology they were laid out for (level, style, colour).
    struct EntityStart {
        bool valid = false;
        std::int32_t level = 0, style = 0, colour = 0;
        std::string lines;
    } entityStart;
};

// A coordinate as the export takes it: an infinity or NaN read from the catalogue is missing.
inline double finiteOrMissing(double value) {
    return std::isfinite(value) ? value : complib::kMissingReal;
}

// A point's x and y turned a quarter left, as the run's turn switch asks for.
inline void turnLeft(double& x, double& y) {
    const double oldX = x;
    x = -y;
    y = oldX;
}

} // namespace zov::cadconv::dxf
