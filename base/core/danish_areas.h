#pragma once
// Where the Danish polynomial systems are valid. The polynomials of the definitions declare a
// square of 100-250 km around their origin, but they were fitted to the points of Denmark
// and part from each other (and from the datum shift) well inside that square: a point in
// the German Bight or at Gothenburg comes back metres or kilometres off with no error from
// PROJ. Each area is therefore where the definitions themselves hold, as bands of latitude,
// each with the runs of longitude it covers (an island apart from the coast, Christiansø
// beside Bornholm, is a run of its own). The transformation library and the editor's own
// conversion both hold the systems to these areas, through the route of danish_area_route.h.

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace zov::base {

struct LongitudeRange {
    double min = 1, max = 0; // empty when min > max
};

// An area in ETRS89 geographic coordinates, degrees; inactive: everywhere.
struct GeographicArea {
    bool active = false;
    double firstLatitude = 0, bandHeight = 0.02;
    const LongitudeRange* runs = nullptr;    // the runs of every band, band after band
    const std::uint16_t* bandEnds = nullptr; // one past the last run of each band
    std::size_t bandCount = 0;

    bool contains(double lonDegrees, double latDegrees) const {
        if (!active)
            return true;
        const double index = std::floor((latDegrees - firstLatitude) / bandHeight);
        if (!(index >= 0 && index < static_cast<double>(bandCount)))
            return false;
        const auto band = static_cast<std::size_t>(index);
        for (std::size_t r = band == 0 ? 0 : bandEnds[band - 1]; r < bandEnds[band]; ++r)
            if (lonDegrees >= runs[r].min && lonDegrees <= runs[r].max)
                return true;
        return false;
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
    StoreBaelt,   // System Storebælt
    Oresund,      // DKS, the system of the Øresund link
};

const GeographicArea& danishArea(DanishArea area);

} // namespace zov::base
