#include "zovprog/polar_station.h"

#include "complib/angles.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/reference_points.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/program_frame.h"

namespace zov::zovprog {

using namespace zov::complib;
using namespace zov::platform::literals;

bool PointTable::add(const std::string& number, const std::string& code, double first,
                     double second, double height, const std::string& origin,
                     const PointExtras& extra) {
    if (count >= kReferenceCapacity) {
        if (!fullReported)
            _wrerr_("Der er indlæst for mange punkter !"_cp);
        fullReported = true;
        return false;
    }
    ReferencePoints& ref = referencePoints();
    const std::size_t i = static_cast<std::size_t>(count);
    ref.pointNumbers[i] = fixedText(number, 12);
    ref.codes[i] = fixedText(code, 10);
    ref.origins[i] = fixedText(origin, 12);
    ref.first[i] = first;
    ref.second[i] = second;
    ref.third[i] = height;
    if (extras.size() <= i)
        extras.resize(i + 1);
    extras[i] = extra;
    ++count;
    index.emplace(ref.pointNumbers[i], count); // the first entry of a number wins
    return true;
}

void PointTable::reindex() {
    index.clear();
    const ReferencePoints& ref = referencePoints();
    for (std::int32_t i = 0; i < count; ++i)
        index.emplace(fixedText(ref.pointNumbers[static_cast<std::size_t>(i)], 12), i + 1);
    if (extras.size() < static_cast<std::size_t>(count))
        extras.resize(static_cast<std::size_t>(count));
}

std::int32_t PointTable::find(const std::string& number, std::int32_t n) const {
    const auto it = index.find(fixedText(number, 12));
    return it != index.end() && it->second <= n ? it->second : 0;
}

double radiansOrNoValue(double angle) {
    return present(angle) ? _torad_(angle) : kNoValue;
}

} // namespace zov::zovprog
