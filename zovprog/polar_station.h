#pragma once
// The records of one station of the polar detail survey, filled by the driver as it
// reads the station, completed by the placing and the detail points, and printed by
// the listing; and the run's table of known and new points.

#include "zovprog/code_sort.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zov::zovprog {

inline constexpr double kNoValue = -999.999;
inline constexpr std::int32_t kNoInteger = -999;

// A sight to a known point. Angles as read (the run's unit); the slope distance with
// the eccentricity along the line applied, the direction with the one across.
struct KnownSight {
    std::string number, code;                                      // 12 and 10 characters
    double first = kNoValue, second = kNoValue, height = kNoValue; // the known point (Y, X, H)
    double direction = kNoValue, zenith = kNoValue, slopeDistance = kNoValue,
           targetHeight = kNoValue;
    double addition = kNoValue; // addition constant of the sight
    // The sight reduced from a station at the origin with orientation 0.
    double localSecond = kNoValue, localFirst = kNoValue, localHeight = kNoValue;
    // Deviations: direction (radians), transverse, distance, height (metres).
    double directionDeviation = kNoValue, transverseDeviation = kNoValue;
    double distanceDeviation = kNoValue, heightDeviation = kNoValue;
    // What the Helmert fit left (known minus transformed), first and second coordinate.
    double residualFirst = kNoValue, residualSecond = kNoValue;
};

// A sight to a point to be computed.
struct DetailSight {
    std::string number, code;
    double direction = kNoValue, zenith = kNoValue, targetHeight = kNoValue,
           slopeDistance = kNoValue;
    double along = kNoValue, across = kNoValue; // eccentricities
    bool inRange = false;                       // between STARTDP and SLUTDP
    double addition = kNoValue;                 // addition constant
    double thirdExtra = kNoValue;               // replacement of the third extra value (code 25)
    std::int32_t origin = kNoInteger;           // origin number (code 26)
    PointExtras extras;                         // the record's extra values
    // The computed point (missing for the first sight of a pair, and without data).
    double first = kNoValue, second = kNoValue, height = kNoValue;
    // The point as measured, also for the first sight of a pair.
    double measuredFirst = kNoValue, measuredSecond = kNoValue, measuredHeight = kNoValue;
};

// A comment or marker line of the station, kept to be written among its points.
struct KeptLine {
    std::string text;         // 80 characters, the code in columns 1-2
    std::size_t position = 0; // detail sights read before it
};

struct PolarStation {
    std::string number, code;
    double instrumentHeight = kNoValue;
    std::int32_t directionRepetitions = 1, distanceRepetitions = 1;
    std::vector<KnownSight> known;
    std::vector<DetailSight> details;
    std::vector<KeptLine> kept;

    // Placement: Helmert, free station, two-point and three-point resection.
    bool transformed = false, freeStation = false, resectionTwo = false, resectionThree = false;
    bool local = false;           // given local coordinates
    bool heightCorrected = false; // the instrument height corrected from the known heights
    int computedDetails = 0;      // detail points that got coordinates (the listing's count)
    double first = kNoValue, second = kNoValue, height = kNoValue;
    double helmertError = kNoValue, unitError = kNoValue, firstError = kNoValue,
           secondError = kNoValue;
    double orientation = 0; // mean orientation, radians
    double scaleUsed = kNoValue, scaleComputed = kNoValue;
    double a = kNoValue, b = kNoValue, c = kNoValue, d = kNoValue; // Helmert parameters
    double helmertScale = kNoValue;

    bool placed() const { return transformed || freeStation || resectionTwo || resectionThree; }
};

// An angle as read, in radians; kNoValue when the angle is missing.
double radiansOrNoValue(double angle);

// The reference-point table of the run (complib's table) with the extra values of
// each entry, the number of fixed points and the count in use.
struct PointTable {
    std::int32_t count = 0;
    std::int32_t fixedCount = 0;
    std::vector<PointExtras> extras; // one per entry, 0-based
    bool fullReported = false;
    std::unordered_map<std::string, std::int32_t> index; // number → first entry (1-based)

    // Appends an entry; false (reported once) when the table is full.
    bool add(const std::string& number, const std::string& code, double first, double second,
             double height, const std::string& origin, const PointExtras& extra);
    // Rebuilds the index after entries were loaded into the table directly.
    void reindex();
    // Entry (1-based) of the first point with this number among the first n; 0 when none.
    std::int32_t find(const std::string& number, std::int32_t n) const;
};

} // namespace zov::zovprog
