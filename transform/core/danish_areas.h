#pragma once
// Where the Danish polynomial systems are valid. The polynomials of the definitions declare a
// square of 100-250 km around their origin, but they were fitted to the points of Denmark
// and part from each other (and from the datum shift) well inside that square: a point in
// the German Bight or at Gothenburg comes back metres or kilometres off with no error from
// PROJ. Each area is therefore where the definitions themselves hold, as bands of latitude,
// each with the longitudes it covers.

#include <cmath>
#include <cstddef>

namespace zov::transform {

struct LongitudeRange {
    double min = 1, max = 0; // empty when min > max
};

// An area in ETRS89 geographic coordinates, degrees; inactive: everywhere.
struct GeographicArea {
    bool active = false;
    double firstLatitude = 0, bandHeight = 0.02;
    const LongitudeRange* bands = nullptr;
    std::size_t bandCount = 0;

    bool contains(double lonDegrees, double latDegrees) const {
        if (!active)
            return true;
        const double index = std::floor((latDegrees - firstLatitude) / bandHeight);
        if (!(index >= 0 && index < static_cast<double>(bandCount)))
            return false;
        const LongitudeRange& band = bands[static_cast<std::size_t>(index)];
        return lonDegrees >= band.min && lonDegrees <= band.max;
    }
};

enum class DanishArea {
    DenmarkWest,  // ED50 and UTM on ED50 without Bornholm (and what is built on them)
    BornholmEd50, // ED50 of Bornholm
    S45B,         // System 45 Bornholm
    Gsb,          // Generalstabens system, Bornholm
    Jutland,      // System 34 Jylland
    Zealand,      // System 34 Sjælland
    Copenhagen,   // Københavns Kommunes system
    GeneralStaff, // Generalstabens system
};

const GeographicArea& danishArea(DanishArea area);

} // namespace zov::transform
