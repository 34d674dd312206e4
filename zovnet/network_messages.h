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
std::string tooManyNewPoints(int limit);
// A new point seen by one sight only that this sight cannot place; `what` is the
// missing part: "afst.", "retn." or "udgangsretn.".
std::string sideShotNotDetermined(std::string_view station, std::string_view point,
                                  std::string_view what);
std::string_view mixedDirectionsWithoutOrientation();

} // namespace zov::zovnet::messages
