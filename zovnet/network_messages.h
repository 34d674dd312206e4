#pragma once
// The Danish lines the plane network sends to the host, in one place. Every text is
// Windows-1252 bytes; point numbers are passed blank-padded to 12 characters.
#include <string>
#include <string_view>

namespace zov::zovnet::messages {

// A station and a sight target at the same place.
std::string sameCoordinates(std::string_view station, std::string_view target);
// A new point that no construction of the provisional coordinates reached.
std::string provisionalNotComputed(std::string_view point);
// The packed normal matrix does not fit the matrix space.
std::string matrixSpaceExceeded(long long limit);
// Every tenth iteration: the user may cancel.
std::string iterationsComputed(int iteration);
// The iteration limit was reached without convergence; the run stops.
std::string notConverged(int iterations);
// An unknown of the point could not be determined (singular normal equations).
std::string pointUndetermined(std::string_view point);
std::string_view tooManyNewPointsFreeNetwork();
std::string_view noObservations();
std::string_view planningNetworkWithoutCoordinates();
std::string_view noNewPoints();
// A free network of directions only: shifted, turned and scaled alike it fits the
// same, so it has no solution to give.
std::string_view freeNetworkWithoutScale();
// A network with fixed points that these, its coordinate observations and its
// distances leave free to move (`place`), to turn (`orientation`) or to grow (`scale`).
std::string networkLacks(bool place, bool orientation, bool scale);
std::string tooManyNewPoints(int limit);
// A new point seen by one sight only that this sight cannot place; `what` is the
// missing part: "afst.", "retn." or "udgangsretn.".
std::string sideShotNotDetermined(std::string_view station, std::string_view point,
                                  std::string_view what);
std::string_view mixedDirectionsWithoutOrientation();
// The observations just determine the new points: no standard errors are given.
std::string_view withoutRedundancy();

// Input faults found while loading: a field that stands in a record but reads neither
// as a number nor as the missing-value mark. The heading names the catalogue once,
// before its first fault; each fault line names its line of that catalogue.
std::string unreadableNumbersIn(std::string_view catalogue);
// What became of a fixed point whose coordinate could not be read.
enum class FixedPointFate {
    AdjustedAsNew,          // the plane network adjusts it as a new point
    HeightAdjustedAsNew,    // the height network adjusts its height as a new one
    WithoutPlaneCoordinates // kept as a fixed point that has no plane coordinates
};
std::string unreadableFixedCoordinate(int line, std::string_view point, FixedPointFate fate);
// A station record's field that is no number (the repetition counts): counted as 1.
std::string unreadableStation(int line, std::string_view station, std::string_view what);
// A levelling with the distance 0 (which would hold its point exactly) or a negative
// one: left out.
std::string levellingDistanceNotPositive(int line, std::string_view station,
                                         std::string_view target, bool negative);
// A levelling's height difference or distance that is no number; `what` is
// "højdeforskel" or "afstand". The run stops after the loading.
std::string unreadableLevelling(int line, std::string_view station, std::string_view target,
                                std::string_view what);
// A line with a number written with a decimal comma. The run stops after the loading.
std::string decimalComma(int line);
// A direction or distance of a sight that is left out; `what` is "retn." or "afst.".
std::string unreadableObservation(int line, std::string_view station, std::string_view target,
                                  std::string_view what);
// A station uses an a-priori standard error that kelu.par entry `entry` gave and that
// could not be read: the run is not computed.
std::string aprioriErrorUnreadable(int entry);

} // namespace zov::zovnet::messages
