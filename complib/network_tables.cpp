#include "complib/network_tables.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace zov::complib {

NetworkTables& networkTables() {
    static NetworkTables tables;
    return tables;
}

namespace {

// One point across all fourteen tables.
struct Entry {
    std::string pointNumber, code, origin;
    double coordinate[3];
    double ph1[3];
    double work[3];
    std::int32_t marker;
    std::int32_t nameLength;
};

struct Tables {
    ReferencePoints& ref = referencePoints();
    PointWorkTables& ph = pointWorkTables();
    NetworkTables& net = networkTables();

    Entry load(int i) const {
        const int k = i - 1;
        return Entry{ref.pointNumbers[k],
                     ref.codes[k],
                     ref.origins[k],
                     {ref.first[k], ref.second[k], ref.third[k]},
                     {ph.first[k], ph.second[k], ph.third[k]},
                     {net.work[0][k], net.work[1][k], net.work[2][k]},
                     net.marker[k],
                     net.nameLength[k]};
    }

    // Stores the entry; `whole` false leaves the origin text and the name length.
    void store(int i, const Entry& e, bool whole = true) {
        const int k = i - 1;
        ref.pointNumbers[k] = e.pointNumber;
        ref.codes[k] = e.code;
        ref.first[k] = e.coordinate[0];
        ref.second[k] = e.coordinate[1];
        ref.third[k] = e.coordinate[2];
        ph.first[k] = e.ph1[0];
        ph.second[k] = e.ph1[1];
        ph.third[k] = e.ph1[2];
        for (int t = 0; t < 3; ++t)
            net.work[t][k] = e.work[t];
        net.marker[k] = e.marker;
        if (whole) {
            ref.origins[k] = e.origin;
            net.nameLength[k] = e.nameLength;
        }
    }

    void exchange(int i, int j) {
        const int a = i - 1, b = j - 1;
        std::swap(ref.pointNumbers[a], ref.pointNumbers[b]);
        std::swap(ref.codes[a], ref.codes[b]);
        std::swap(ref.origins[a], ref.origins[b]);
        std::swap(ref.first[a], ref.first[b]);
        std::swap(ref.second[a], ref.second[b]);
        std::swap(ref.third[a], ref.third[b]);
        std::swap(ph.first[a], ph.first[b]);
        std::swap(ph.second[a], ph.second[b]);
        std::swap(ph.third[a], ph.third[b]);
        for (int t = 0; t < 3; ++t)
            std::swap(net.work[t][a], net.work[t][b]);
        std::swap(net.marker[a], net.marker[b]);
        std::swap(net.nameLength[a], net.nameLength[b]);
    }

    // Point number i compared over its 12 characters (shorter texts blank-padded).
    bool greater(int i, int j) const {
        const std::string& x = ref.pointNumbers[i - 1];
        const std::string& y = ref.pointNumbers[j - 1];
        // std::string compares as unsigned char: ASCII order.
        if (x.size() == 12 && y.size() == 12)
            return std::memcmp(x.data(), y.data(), 12) > 0;
        std::string px = x, py = y;
        px.resize(12, ' ');
        py.resize(12, ' ');
        return px > py;
    }

    // Exchange sort in ASCII order, then a stable insertion by name length.
    void sortRange(int from, int to) {
        for (int i = from; i <= to; ++i)
            for (int j = i + 1; j <= to; ++j)
                if (greater(i, j))
                    exchange(i, j);
        for (int k = from + 1; k <= to; ++k) {
            const Entry held = load(k);
            int place = k;
            while (place > from && net.nameLength[place - 2] > held.nameLength) {
                store(place, load(place - 1));
                --place;
            }
            if (place != k)
                store(place, held);
        }
    }
};

int lastNonBlank(const std::string& text) {
    const auto end = std::min<std::size_t>(text.size(), 12);
    for (std::size_t i = end; i > 0; --i)
        if (text[i - 1] != ' ')
            return static_cast<int>(i);
    return 1;
}

bool validNetworkEntry(std::int32_t i) {
    return i >= 1 && i <= kNetworkCapacity;
}

} // namespace

void _movpkt_(std::int32_t to, std::int32_t from) {
    if (!validNetworkEntry(to) || !validNetworkEntry(from) || to == from)
        return;
    Tables t;
    t.store(to, t.load(from));
}

void _sortp_(std::int32_t) {
    Tables t;
    const int n = std::clamp<int>(t.net.pointCount(), 0, kNetworkCapacity);
    const int f = std::clamp<int>(t.net.firstGroupSize(), 0, n);
    for (int i = 1; i <= n; ++i)
        t.net.nameLength[i - 1] = lastNonBlank(t.ref.pointNumbers[i - 1]);

    t.sortRange(1, f);
    // Marked points go to the end of the first group, in the order they are met.
    int position = 1;
    int moved = 0;
    for (int examined = 0; examined < f; ++examined) {
        if (t.net.marker[position - 1] != 1) {
            ++position;
            continue;
        }
        Entry held = t.load(position);
        held.marker = 2;
        for (int k = position; k < f; ++k)
            t.store(k, t.load(k + 1));
        t.store(f, held);
        ++moved;
    }
    t.net.unmarkedCount() = f - moved;
    t.sortRange(f + 1, n);
}

void _ofasny_(std::int32_t n, std::int32_t m) {
    if (n < 0 || m < 0 || n + m > kNetworkCapacity)
        return;
    Tables t;
    // The first group is taken aside first: with m < n its place is overwritten
    // before it would have been read.
    std::vector<Entry> firstGroup;
    firstGroup.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        firstGroup.push_back(t.load(i));
    for (int i = 1; i <= n; ++i)
        t.store(m + i, firstGroup[static_cast<std::size_t>(i - 1)], false);
    for (int k = 1; k <= m; ++k)
        t.store(k, t.load(n + k), false);
}

} // namespace zov::complib
