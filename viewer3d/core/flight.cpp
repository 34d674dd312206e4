#include "viewer3d/core/flight.h"

#include "platform/cp1252.h"

using namespace zov::platform::literals;

namespace zov::viewer3d {

namespace {

// Selects the next entry; false when the selection was on the last (it is then cleared).
bool advance(int& selected, int count) {
    if (selected < count - 1) {
        ++selected;
        return true;
    }
    selected = -1;
    return false;
}

} // namespace

std::string startFlight(FlightLists& lists) {
    if (lists.followEyePoints) {
        if (lists.eyeCount < 2)
            return std::string("Der skal være mindst 2 punkter i listen med øjepunkter"_cp);
        if (lists.eyeSelected < 0)
            lists.eyeSelected = 0;
    } else {
        if (lists.targetCount < 2)
            return std::string("Der skal være mindst 2 punkter i listen med sigtepunkter"_cp);
        if (lists.targetSelected < 0)
            lists.targetSelected = 0;
    }
    return {};
}

FlightTick flightTick(FlightLists& lists) {
    FlightTick tick;
    if (lists.followEyePoints) {
        if (lists.eyeCount > 1) {
            if (advance(lists.eyeSelected, lists.eyeCount)) {
                tick.applyEye = true;
            } else if (!lists.repeat && !lists.synchronise) {
                tick.stop = true;
                return tick;
            }
        }
        if (lists.synchronise && lists.targetCount > 1) {
            if (advance(lists.targetSelected, lists.targetCount)) {
                tick.applyTarget = true;
            } else if (!lists.repeat) {
                tick.stop = true;
                return tick;
            }
        }
        return tick;
    }
    if (lists.targetCount > 1) {
        if (!advance(lists.targetSelected, lists.targetCount) && !lists.repeat) {
            tick.stop = true;
            return tick;
        }
    }
    tick.applyTarget = lists.targetSelected >= 0;
    return tick;
}

std::string addedPointNumber(const char* prefix, int listSize) {
    return std::string(prefix) + std::to_string(listSize + 1);
}

} // namespace zov::viewer3d
