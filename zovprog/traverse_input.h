#pragma once
// The front end shared by the two traverse programs (POLYALM, POLYTRANS): the control
// file with the fixed-point catalogues, the observation catalogue read into a station
// list and raw sights, the sights ordered along the traverse, and the checks that every
// station has what the computation needs; the export frame of both.

#include "complib/export_frame.h"
#include "complib/missing_values.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::zovprog {

// Units of the traverse programs.
inline constexpr int kTraverseObservationUnit = 12;
inline constexpr int kTraversePointUnit = 13;
inline constexpr int kTraverseFixedUnit = 14;
inline constexpr int kTraverseListingUnit = 15;
inline constexpr int kTraverseControlUnit = 18;
// Table bounds of a traverse.
inline constexpr int kTraverseTableSize = 200;

// One sight: station and target with their codes (12 and 10 characters), the
// direction and zenith angle in radians, target height and slope distance in metres,
// the instrument height of its station; missing values are −999.999.
struct TraverseSight {
    std::string station, stationCode, target, targetCode;
    double direction = 0, zenith = 0, targetHeight = 0, distance = 0, instrumentHeight = 0;
};

// Horizontal length of a sight in metres: its slope distance reduced with the zenith
// angle when there is one; missing without a distance.
inline double horizontalLength(const TraverseSight& sight) {
    if (complib::_miss_real_(sight.distance))
        return complib::kMissingReal;
    return !complib::_miss_real_(sight.zenith) ? sight.distance * std::fabs(std::sin(sight.zenith))
                                               : sight.distance;
}

struct TraverseArguments {
    int fixedCatalogues = 0;
    std::string_view folder, control, observations, points, listing;
};

struct Traverse {
    std::vector<std::string> stations;     // E(1..n)
    std::vector<std::string> stationCodes; // code of E(j): that of its last ordered sight
    std::vector<double> instrumentHeights; // of E(j), likewise
    std::vector<TraverseSight> sights;     // in reading order
    std::vector<TraverseSight> ordered;    // along the traverse
    int startCount = 0;                    // ordered sights of E(1)
    int endCount = 0;                      // ordered sights of E(n)
    std::int32_t fixedCount = 0;           // points in the reference table
    bool pointsOpened = false;

    int size() const { return static_cast<int>(stations.size()); }
    // E(j), j from 1.
    const std::string& station(int j) const { return stations[static_cast<std::size_t>(j - 1)]; }
    // Position (from 1) of the first ordered sight from E(j) to E(k) at or after
    // position `from`, 0 when none.
    int firstSight(int j, int k, int from = 1) const;
};

// How the front end ended.
enum class FrontEnd {
    Ready,      // a traverse of at least two stations that passed the checks
    NoTraverse, // fewer than two stations or a failed check: end the normal way
    Fatal,      // an unreadable catalogue or an overflow: end at once
};

// Runs the front end after the program's start (title, parameters): fixed points,
// reading, ordering and checks. The outputs are opened (with the catalogue header)
// when the run is to end the normal way, never after a fatal error.
FrontEnd readTraverse(const TraverseArguments& arguments, Traverse& traverse);
// Opens the point catalogue (with its header) and the result listing.
void openTraverseOutputs(const TraverseArguments& arguments, Traverse& traverse);
// The run of either traverse export: the program's start, the front end and, for a
// ready traverse, `compute`, which answers false when it ended the run at once. A run
// not ended at once ends with the program's end message.
void runTraverseProgram(std::string_view exportName, const TraverseArguments& arguments,
                        const std::function<bool(Traverse&)>& compute);

// The export frame of POLYALM and POLYTRANS over the host's arguments: the program's
// run, and for a ready traverse a `Run(const Traverse&)` whose compute() answers false
// when it ended the run at once; otherwise the outputs are opened for its list().
template <class Run>
void runTraverseExport(std::string_view exportName, std::int32_t* fixedCatalogues,
                       const char* folder, const char* control, const char* observations,
                       const char* points, const char* listing, int folderLength, int controlLength,
                       int observationsLength, int pointsLength, int listingLength) {
    using complib::textArgument;
    complib::runExport([&] {
        const TraverseArguments arguments{complib::integerArgument(fixedCatalogues),
                                          textArgument(folder, folderLength),
                                          textArgument(control, controlLength),
                                          textArgument(observations, observationsLength),
                                          textArgument(points, pointsLength),
                                          textArgument(listing, listingLength)};
        runTraverseProgram(exportName, arguments, [&](Traverse& traverse) {
            Run run(traverse);
            if (!run.compute())
                return false;
            openTraverseOutputs(arguments, traverse);
            run.list();
            return true;
        });
    });
}

// The head of the traverse listings: a blank line beginning the first page, system,
// angle unit, unit line, 29 hyphens and the catalogue overview.
void writeTraverseListingHead();

// The point heading of the traverse listings (labels at columns 4, 17, 28, 42, 56).
std::string traversePointHeading(bool withHeight);
// The observation heading of the traverse listings.
std::string traverseObservationHeading();
// The observation line of one ordered sight (angles in the angle unit).
std::string traverseObservationLine(const TraverseSight& sight);
// The station line: number and code only.
std::string traverseStationLine(std::string_view number, std::string_view code);

// A new traverse point into the point catalogue, with no extra values of earlier records.
void writeTraversePoint(std::string number, std::string code, double first, double second,
                        double height);

} // namespace zov::zovprog
