#pragma once
// Flights along the eye-point and target-point lists: which entry each tick selects and
// applies, and when the flight stops. A cleared selection (-1) counts as the position
// before the first entry.

#include <string>

namespace zov::viewer3d {

struct FlightLists {
    int eyeCount = 0;
    int targetCount = 0;
    int eyeSelected = -1; // 0-based; -1 none
    int targetSelected = -1;
    bool followEyePoints = false; // "Øjepunkter"
    bool synchronise = false;     // "Synkronisér"
    bool repeat = false;          // "Gentag"
};

struct FlightTick {
    bool applyEye = false;
    bool applyTarget = false;
    bool stop = false;
};

// "start": the message when a list has too few points, else empty (and the first entry
// selected when none was).
std::string startFlight(FlightLists& lists);
// One tick of the flight timer.
FlightTick flightTick(FlightLists& lists);

// The number of an eye point or target point added in the viewer: "VPO<n>" or "TPO<n>"
// with n the list's size + 1.
std::string addedPointNumber(const char* prefix, int listSize);

} // namespace zov::viewer3d
