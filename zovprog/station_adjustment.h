#pragma once
// The direction-set adjustment of one station (HORUD): face pairing, set means,
// reduction to the first target, averaging over the sets and the standard error of a
// direction; or, for a station measured in one face, the plain mean per target.
// Angles are radians throughout; missing values are −999.999.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zov::zovprog {

struct Sight {
    std::string number; // 12 characters
    std::string code;   // 10 characters
    double direction = 0, zenith = 0, targetHeight = 0, distance = 0;
};

// Pair means and reduced direction of one target in one set.
struct SetCell {
    double mean = 0;     // set mean direction M
    double reduced = 0;  // reduced direction R
    double residual = 0; // v
    double zenith = 0;   // pair mean zenith angle (face I)
    double targetHeight = 0;
    double distance = 0;
    bool faceWarning = false;
};

struct TargetResult {
    std::string number, code;
    double direction = 0, zenith = 0, targetHeight = 0, distance = 0;
    int directions = 0, zeniths = 0, distances = 0;
};

struct StationResult {
    enum class Kind { TwoFace, OneFace, OutOfOrder };
    Kind kind = Kind::OneFace;
    int sets = 0;         // S
    int sightsPerSet = 0; // both faces counted (two-face)
    int targets = 0;      // T
    int setsWithLast = 0; // N
    bool hasStandardError = false;
    double standardError = 0;                // m0, radians
    std::vector<Sight> pairs;                // the pair table (two-face)
    std::vector<std::vector<SetCell>> cells; // [set][target]
    std::vector<TargetResult> results;       // per target, in set order
    bool tooManySights = false, tooManySets = false;
    std::vector<std::string> faceWarnings; // targets whose faces differ by more than a unit
};

// Double sights (option 4): a sight to the same point as the one before it, in the
// same face, is merged into it (mean direction; the earlier sight's other values).
void mergeDoubleSights(std::vector<Sight>& sights);

StationResult adjustStation(const std::vector<Sight>& sights);

} // namespace zov::zovprog
