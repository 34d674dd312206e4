#include "zovnet/new_point_order.h"

#include <algorithm>
#include <cmath>

namespace zov::zovnet {

namespace {

std::string_view trimmed(const std::string& number) {
    const std::size_t end = number.find_last_not_of(' ');
    return end == std::string::npos ? std::string_view()
                                    : std::string_view(number).substr(0, end + 1);
}

bool numberBefore(const NetworkPoint& a, const NetworkPoint& b) {
    const std::string_view ta = trimmed(a.pktnr);
    const std::string_view tb = trimmed(b.pktnr);
    if (ta.size() != tb.size())
        return ta.size() < tb.size();
    return ta < tb;
}

double finiteOrMissing(double value) {
    return std::isfinite(value) ? value : kMissing;
}

} // namespace

void sortNewPoints(NetworkRecords& net) {
    const auto begin = net.points.begin();
    const auto end = begin + net.nny;
    std::stable_sort(begin, end, numberBefore);
    const auto sideShots =
        std::stable_partition(begin, end, [](const NetworkPoint& p) { return p.nbrug != 1; });
    net.npkt = static_cast<int>(sideShots - begin);
    for (auto it = sideShots; it != end; ++it)
        it->nbrug = 2;
}

std::vector<NewPointRecord> newPointRecords(const NetworkRecords& net,
                                            const NewPointRecordOptions& options) {
    std::vector<NewPointRecord> records;
    records.reserve(net.nny);
    const std::string filler = padded(options.missingFiller, kPointCodeLength);
    for (int i = 0; i < net.nny; ++i) {
        const NetworkPoint& p = net.points[i];
        NewPointRecord r;
        r.pktnr = p.pktnr;
        r.pktkode = p.pktkode.find_first_not_of(' ') == std::string::npos ? filler : p.pktkode;
        r.x = finiteOrMissing(p.x);
        r.y = finiteOrMissing(p.y);
        r.z = finiteOrMissing(p.z);
        if (options.standardErrors)
            r.extra = {finiteOrMissing(p.mx), finiteOrMissing(p.my), kMissing};
        else if (options.ellipses)
            r.extra = {finiteOrMissing(p.pr1), finiteOrMissing(p.pr2), finiteOrMissing(p.pr3)};
        records.push_back(r);
    }
    return records;
}

} // namespace zov::zovnet
