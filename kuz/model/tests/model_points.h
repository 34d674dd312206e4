#pragma once
// A point placed into a test's model the way the commands place one: the next point's
// fields are set and the point goes in after the last one.

#include "kuz/model/model.h"

#include <string_view>

namespace zov::kuz::testing {

inline punkttype* appendPoint(Model& m, std::string_view nr, std::string_view code, double x,
                              double y, double z, std::string_view origin = {}) {
    m.newPointNr = nr;
    m.newPointCode = code;
    m.newPointOrigin = origin;
    m.newXp = x;
    m.newYp = y;
    m.newZp = z;
    punkttype* at = m.pointTail;
    m.insertPoint(at);
    return at;
}

} // namespace zov::kuz::testing
