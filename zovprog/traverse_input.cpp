#include "zovprog/traverse_input.h"

#include "complib/angles.h"
#include "complib/control_files.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/listing_lines.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/records.h"
#include "complib/reference_table.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/observation_lines.h"
#include "zovprog/program_frame.h"
#include "zovprog/setting_out_input.h"

#include <array>

namespace zov::zovprog {

using namespace zov::complib;
using namespace zov::platform::literals;

namespace {

constexpr std::size_t kNameLength = 255;
constexpr std::string_view kFormatError = "Fejl i format af observationsfil !";

std::string tooMany(std::string_view what) {
    return std::string(what) + " (max. antal = " + formatI(kTraverseTableSize, 5) + ")";
}

// The fixed-point catalogues named by the first lines of the control file.
void loadFixedPoints(const TraverseArguments& arguments, Traverse& traverse) {
    traverse.fixedCount = 0;
    if (arguments.fixedCatalogues <= 0)
        return;
    std::vector<std::string> names;
    if (!readControlFile(kTraverseControlUnit, arguments.control, arguments.fixedCatalogues, names,
                         kNameLength))
        return;
    for (const std::string& line : names) {
        const std::string name = fixedText(line, kNameLength);
        if (isBlank(name) || name.front() == '-')
            continue;
        // A named catalogue that does not open, or holds nothing, stops the run: without
        // its known points the traverse would be computed in local coordinates over a
        // georeferenced result.
        if (!openRequiredInput(kTraverseFixedUnit, name, kKindFixedPoints))
            return;
        _lref_(kTraverseFixedUnit, traverse.fixedCount);
        closeChannel(kTraverseFixedUnit);
    }
}

double toRadians(double angle) {
    return _miss_real_(angle) ? kMissingReal : _torad_(angle);
}

// Reads the catalogue into the station list and the raw sights; false after an
// unreadable line or an overflow (reported).
bool readObservations(Traverse& traverse) {
    std::string station(12, ' '), stationCode(10, ' ');
    double instrumentHeight = kMissingReal;
    int lineNumber = 0;
    for (;;) {
        std::string line;
        int code = 0, status = 0;
        _rdrec_(kTraverseObservationUnit, line, code, status, 80);
        ++lineNumber;
        if (status == kLineEnd)
            return true;
        if (status == kLineError) {
            reportBadLine(kFormatError, lineNumber, {});
            return false;
        }
        if (code == 2) {
            if (!numericFieldsValid(line, 2, 1)) {
                reportBadLine(kFormatError, lineNumber, withRecordCode(line, code));
                return false;
            }
            int cursor = 1;
            std::array<std::int32_t, 4> integers{};
            _rsta_(line, cursor, station, stationCode, instrumentHeight, integers);
            station = fixedText(station, 12);
            stationCode = fixedText(stationCode, 10);
            std::string filterCode = stationCode;
            std::int32_t reject = 0;
            _filter_(station, filterCode, reject);
            if (reject != 0)
                continue;
            if (traverse.size() >= kTraverseTableSize) {
                _wrerr_(tooMany("Der er for mange opstillinger !"));
                return false;
            }
            traverse.stations.push_back(station);
        } else if (code == 3 || code == 4) {
            if (!numericFieldsValid(line, 2, 4)) {
                reportBadLine(kFormatError, lineNumber, withRecordCode(line, code));
                return false;
            }
            int cursor = 1;
            TraverseSight sight;
            std::array<double, 4> values{};
            _rken_(line, cursor, sight.target, sight.targetCode, values);
            sight.target = fixedText(sight.target, 12);
            sight.targetCode = fixedText(sight.targetCode, 10);
            std::string filterCode = sight.targetCode;
            std::int32_t reject = 0;
            _filter_(sight.target, filterCode, reject);
            if (reject != 0)
                continue;
            if (static_cast<int>(traverse.sights.size()) >= kTraverseTableSize) {
                _wrerr_(tooMany("Der er for mange sigter !"));
                return false;
            }
            sight.station = station;
            sight.stationCode = stationCode;
            sight.instrumentHeight = instrumentHeight;
            sight.direction = toRadians(values[0]);
            sight.zenith = toRadians(values[1]);
            sight.targetHeight = values[2];
            sight.distance = values[3];
            traverse.sights.push_back(std::move(sight));
        }
    }
}

// Appends the raw sights of one group to the ordered list, in reading order.
template <class Match> void appendGroup(Traverse& traverse, int j, Match match) {
    const std::string& e = traverse.station(j);
    for (const TraverseSight& sight : traverse.sights) {
        if (sight.station != e || !match(sight.target))
            continue;
        traverse.ordered.push_back(sight);
        traverse.stationCodes[static_cast<std::size_t>(j - 1)] = sight.stationCode;
        traverse.instrumentHeights[static_cast<std::size_t>(j - 1)] = sight.instrumentHeight;
    }
}

// Builds the ordered list; false when it would outgrow its table (reported).
bool orderSights(Traverse& traverse) {
    const int n = traverse.size();
    traverse.ordered.clear();
    traverse.stationCodes.assign(static_cast<std::size_t>(n), std::string(10, ' '));
    traverse.instrumentHeights.assign(static_cast<std::size_t>(n), kMissingReal);
    const auto is = [](const std::string& number) {
        return [&number](const std::string& t) { return t == number; };
    };
    const auto isNot = [](const std::string& number) {
        return [&number](const std::string& t) { return t != number; };
    };
    appendGroup(traverse, 1, isNot(traverse.station(2)));
    appendGroup(traverse, 1, is(traverse.station(2)));
    traverse.startCount = static_cast<int>(traverse.ordered.size());
    for (int j = 2; j <= n - 1; ++j) {
        appendGroup(traverse, j, is(traverse.station(j - 1)));
        appendGroup(traverse, j, is(traverse.station(j + 1)));
    }
    const std::size_t beforeEnd = traverse.ordered.size();
    appendGroup(traverse, n, is(traverse.station(n - 1)));
    appendGroup(traverse, n, isNot(traverse.station(n - 1)));
    traverse.endCount = static_cast<int>(traverse.ordered.size() - beforeEnd);
    // A station list that repeats a station takes its sights more than once.
    if (static_cast<int>(traverse.ordered.size()) > kTraverseTableSize) {
        _wrerr_(tooMany("Der er for mange sigter !"));
        return false;
    }
    return true;
}

bool hasStation(const Traverse& traverse, int j) {
    for (const TraverseSight& sight : traverse.ordered)
        if (sight.station == traverse.station(j))
            return true;
    return false;
}

// The checks in their order; the first failure is reported.
bool checkTraverse(const Traverse& traverse) {
    const int n = traverse.size();
    const auto notFound = [&](int j) {
        return "Opstilling: " + traverse.station(j) + " ikke fundet";
    };
    const auto sightNotFound = [&](int j, std::string_view kind, int k) {
        return "Opstilling: " + traverse.station(j) + " " + std::string(kind) + ": " +
               traverse.station(k) + " ikke fundet";
    };
    std::string failure;
    if (!hasStation(traverse, 1))
        failure = notFound(1);
    else if (traverse.firstSight(1, 2) == 0)
        failure = sightNotFound(1, "Fremsigte", 2);
    for (int j = 2; failure.empty() && j <= n - 1; ++j) {
        if (!hasStation(traverse, j))
            failure = notFound(j);
        else if (traverse.firstSight(j, j + 1) == 0)
            failure = sightNotFound(j, "Fremsigte", j + 1);
        else if (traverse.firstSight(j, j - 1) == 0)
            failure = sightNotFound(j, "Tilbagesigte", j - 1);
    }
    if (failure.empty()) {
        if (!hasStation(traverse, n))
            failure = notFound(n);
        else if (traverse.firstSight(n, n - 1) == 0)
            failure = sightNotFound(n, "Tilbagesigte", n - 1);
    }
    if (failure.empty())
        return true;
    _wrerr_(failure);
    return false;
}

} // namespace

int Traverse::firstSight(int j, int k, int from) const {
    const std::string& e = station(j);
    const std::string& t = station(k);
    for (int p = from < 1 ? 1 : from; p <= static_cast<int>(ordered.size()); ++p) {
        const TraverseSight& sight = ordered[static_cast<std::size_t>(p - 1)];
        if (sight.station == e && sight.target == t)
            return p;
    }
    return 0;
}

FrontEnd readTraverse(const TraverseArguments& arguments, Traverse& traverse) {
    traverse = Traverse{};
    std::int32_t filterStatus = 0;
    _setfil_(filterStatus);
    const bool observationsOpen = openFile(kTraverseObservationUnit, arguments.observations,
                                           kModeExisting, kKindObservations) == kOpened &&
                                  isChannelOpen(kTraverseObservationUnit);
    if (!observationsOpen) {
        failRun(cannotOpenText(arguments.observations));
        return FrontEnd::Fatal;
    }
    loadFixedPoints(arguments, traverse);
    requireContent(kTraverseObservationUnit, arguments.observations);
    // The outputs are opened only once the catalogue has been read, so a fatal error
    // leaves an earlier point catalogue and listing as they were.
    if (!readObservations(traverse))
        return FrontEnd::Fatal;
    FrontEnd result = FrontEnd::Ready;
    if (traverse.size() < 2) {
        // Ends as a failed check does, but not without a word.
        _wrerr_(std::string(" Der skal være mindst 2 opstillinger i polygonen (der er "_cp) +
                std::to_string(traverse.size()) + ") !");
        result = FrontEnd::NoTraverse;
    } else if (!orderSights(traverse))
        return FrontEnd::Fatal;
    else if (!checkTraverse(traverse))
        result = FrontEnd::NoTraverse;
    if (result == FrontEnd::NoTraverse)
        openTraverseOutputs(arguments, traverse);
    return result;
}

void openTraverseOutputs(const TraverseArguments& arguments, Traverse& traverse) {
    const int status =
        openFile(kTraversePointUnit, arguments.points, kModeOpenOrCreate, kKindPoints);
    traverse.pointsOpened = status == kOpened && isChannelOpen(kTraversePointUnit);
    // A catalogue that was asked for and cannot be opened is named; the listing follows.
    outputReady(kTraversePointUnit, arguments.points, status);
    if (traverse.pointsOpened)
        _wfilhead_(kTraversePointUnit);
    openListing(kTraverseListingUnit, arguments.listing);
}

void runTraverseProgram(std::string_view exportName, const TraverseArguments& arguments,
                        const std::function<bool(Traverse&)>& compute) {
    const ProgramEntry& entry = program(exportName);
    startProgram(entry, kTraverseListingUnit, arguments.folder);
    Traverse traverse;
    const FrontEnd front = readTraverse(arguments, traverse);
    if (front == FrontEnd::Fatal)
        return;
    if (front == FrontEnd::NoTraverse) {
        // A traverse that fails its check computes no point: the run ends as usual, but
        // as failed, so an earlier catalogue and listing stay as they were.
        sendEndMessage(entry);
        failRun();
        return;
    }
    if (!compute(traverse))
        return;
    sendEndMessage(entry);
}

void writeTraverseListingHead() {
    const Parameters& p = runState().parameters;
    listingState().lineCount = 2;
    listLine(" ", 0, 1);
    listLine(" Koordinatsystem : " + fixedText(p.text(2), 20));
    listLine(" Gradsystem      : " + fixedText(p.text(1), 10));
    listLine(" Mål og koordinater i meter"_cp);
    listLine(" " + std::string(29, '-'), 1);
    _wrkata_();
}

std::string traversePointHeading(bool withHeight) {
    const Parameters& p = runState().parameters;
    std::string line(132, ' ');
    putAt(line, 4, fixedText(p.text(37), 12));
    putAt(line, 17, fixedText(p.text(38), 10));
    putAt(line, 28, fixedText(p.text(39), 12));
    putAt(line, 42, fixedText(p.text(40), 12));
    if (withHeight)
        putAt(line, 56, fixedText(p.text(41), 12));
    return line;
}

std::string traverseObservationHeading() {
    const Parameters& p = runState().parameters;
    std::string line(132, ' ');
    putAt(line, 2, fixedText(p.text(37), 12));
    putAt(line, 14, fixedText(p.text(38), 10));
    putAt(line, 25, "   Hor. ");
    putAt(line, 35, "   Zen. ");
    putAt(line, 45, "Prhd.");
    putAt(line, 52, "   Afst.");
    return line;
}

std::string traverseObservationLine(const TraverseSight& sight) {
    const auto unit = [](double radians) {
        return _miss_real_(radians) ? kMissingReal : _frrad_(radians);
    };
    std::string line(132, ' ');
    _rwpobs_(line, sight.target, sight.targetCode, unit(sight.direction), unit(sight.zenith),
             sight.targetHeight, sight.distance);
    return line;
}

std::string traverseStationLine(std::string_view number, std::string_view code) {
    std::string line(132, ' ');
    _rwpobs_(line, number, code, kMissingReal, kMissingReal, kMissingReal, kMissingReal);
    return line;
}

void writeTraversePoint(std::string number, std::string code, double first, double second,
                        double height) {
    RunState& state = runState();
    // New points carry no extra values: those of the last fixed point read are not theirs.
    state.extraReals = {kMissingReal, kMissingReal, kMissingReal};
    state.extraIntegers = {kMissingInteger, kMissingInteger};
    _wpkt_(kTraversePointUnit, number, code, first, second, height, state.originText);
}

} // namespace zov::zovprog
