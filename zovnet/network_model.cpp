#include "zovnet/network_model.h"

#include <algorithm>

namespace zov::zovnet {

std::string padded(std::string_view text, std::size_t length) {
    std::string out(text.substr(0, std::min(text.size(), length)));
    out.resize(length, ' ');
    return out;
}

double ProjectionCorrections::lineScale(double, double) const {
    return 1.0;
}

double ProjectionCorrections::reduceDirection(double, double, double, double,
                                              double direction) const {
    return direction;
}

bool ProjectionCorrections::firstCoordinateAcrossAxis() const {
    return false;
}

int findPoint(const NetworkRecords& net, std::string_view number, int count) {
    const int n = std::min<int>(count, static_cast<int>(net.points.size()));
    for (int i = 0; i < n; ++i)
        if (net.points[i].pktnr == number)
            return i;
    return -1;
}

PointIndex::PointIndex(const NetworkRecords& net, int count) {
    const int n = std::min<int>(count, static_cast<int>(net.points.size()));
    m_sorted.reserve(n);
    for (int i = 0; i < n; ++i)
        m_sorted.emplace_back(net.points[i].pktnr, i);
    // Stable, so that among equal numbers the first entry stays first.
    std::stable_sort(m_sorted.begin(), m_sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

int PointIndex::find(std::string_view number) const {
    auto it =
        std::lower_bound(m_sorted.begin(), m_sorted.end(), number,
                         [](const auto& entry, std::string_view key) { return entry.first < key; });
    if (it == m_sorted.end() || it->first != number)
        return -1;
    return it->second;
}

} // namespace zov::zovnet
