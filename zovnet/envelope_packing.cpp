// Packing of the normal equations into envelope storage.
//
// The new points are numbered by Cuthill and McKee's breadth-first scheme (1969):
// each component starts at a point of smallest degree and every processed point
// numbers its unnumbered neighbours, the one of smallest remaining degree first.
// Neighbours then stand close together, so the envelope of the normal matrix of a
// survey network (whose connections are local) stays narrow, and the envelope
// Cholesky factorisation produces no fill outside it. The scheme is simple, needs
// no work space beyond the connection lists, and its envelope is within a small
// factor of the best known orderings for the mesh-like graphs of control networks.
//
// The connection pattern is kept as sorted neighbour lists rather than a byte
// matrix: the same marks, but proportional to the connections instead of nny².
#include "zovnet/envelope_packing.h"

#include "zovnet/network_messages.h"

#include <algorithm>
#include <numeric>

namespace zov::zovnet {

namespace {

struct ConnectionPattern {
    std::vector<std::vector<int>> neighbours; // without the point itself
    std::vector<char> selfMark;               // a point named twice at one station
};

// Two new points are connected when one station sees both, or one is the station
// and the other its target.
ConnectionPattern connectionPattern(const NetworkRecords& net) {
    ConnectionPattern pattern;
    pattern.neighbours.resize(net.nny);
    pattern.selfMark.assign(net.nny, 0);
    const PointIndex index(net, net.nny);
    std::vector<int> found;
    for (const Station& station : net.stations) {
        found.clear();
        for (const Sight& sight : station.sights) {
            const int i = index.find(sight.sigtnr);
            if (i >= 0)
                found.push_back(i);
        }
        const int s = index.find(station.opstnr);
        if (s >= 0)
            found.push_back(s);
        for (std::size_t a = 0; a < found.size(); ++a) {
            for (std::size_t b = 0; b < a; ++b) {
                if (found[a] == found[b]) {
                    pattern.selfMark[found[a]] = 1;
                } else {
                    pattern.neighbours[found[a]].push_back(found[b]);
                    pattern.neighbours[found[b]].push_back(found[a]);
                }
            }
        }
    }
    for (auto& list : pattern.neighbours) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return pattern;
}

// Position (from 0) of every point in the Cuthill–McKee order.
std::vector<int> cuthillMcKeeOrder(const ConnectionPattern& pattern) {
    const int n = static_cast<int>(pattern.neighbours.size());
    std::vector<int> degree(n);
    for (int i = 0; i < n; ++i)
        degree[i] = static_cast<int>(pattern.neighbours[i].size()) + pattern.selfMark[i];
    std::vector<int> position(n, -1);
    std::vector<int> order;
    order.reserve(n);
    auto number = [&](int w) {
        position[w] = static_cast<int>(order.size());
        order.push_back(w);
        for (int v : pattern.neighbours[w])
            --degree[v];
        if (pattern.selfMark[w])
            --degree[w];
    };
    std::size_t processed = 0;
    while (static_cast<int>(order.size()) < n) {
        if (processed == order.size()) {
            int start = -1;
            for (int i = 0; i < n; ++i)
                if (position[i] < 0 && (start < 0 || degree[i] < degree[start]))
                    start = i;
            number(start);
        }
        const int z = order[processed++];
        for (;;) {
            int best = -1;
            for (int v : pattern.neighbours[z])
                if (position[v] < 0 && (best < 0 || degree[v] < degree[best]))
                    best = v;
            if (best < 0)
                break;
            number(best);
        }
    }
    return position;
}

// Moves entry k of the new points to entry position[k], all members together.
void rearrange(NetworkRecords& net, const std::vector<int>& position) {
    std::vector<NetworkPoint> reordered(net.nny);
    for (int k = 0; k < net.nny; ++k)
        reordered[position[k]] = std::move(net.points[k]);
    std::move(reordered.begin(), reordered.end(), net.points.begin());
}

} // namespace

void _net3_(NetworkRecords& net, EnvelopeMatrix& matrix, const PackingOptions& options) {
    matrix = EnvelopeMatrix{};
    const int nny = net.nny;
    const ConnectionPattern pattern = connectionPattern(net);
    std::vector<int> position(nny);
    if (options.ordering == PointOrdering::CuthillMcKee)
        position = cuthillMcKeeOrder(pattern);
    else
        std::iota(position.begin(), position.end(), 0);

    // Raw width of each position: the first row of the point reaches back to the
    // first unknown of its earliest neighbour in the new order.
    std::vector<int> bredde(nny + 1, 0);
    for (int k = 0; k < nny; ++k) {
        const int p = position[k] + 1;
        int q = p;
        for (int v : pattern.neighbours[k])
            q = std::min(q, position[v] + 1);
        bredde[p] = 2 * (2 * (p - q) + 1) + 1;
    }

    const bool free = net.lfrit;
    const int unknowns = 2 * nny + (free ? 3 : 0);
    const int q0 = unknowns + 1;
    std::int64_t size = 2 * static_cast<std::int64_t>(q0);
    for (int p = 1; p <= nny; ++p)
        size += bredde[p];
    if (free)
        size += 6 * static_cast<std::int64_t>(nny) + 6;
    if (size > options.capacity) {
        net.stop(messages::matrixSpaceExceeded(options.capacity));
        return;
    }

    rearrange(net, position);

    matrix.unknowns = unknowns;
    matrix.q0 = q0;
    matrix.size = size;
    matrix.ifra.assign(q0 + 2, 0);
    matrix.itil.assign(q0 + 2, 0);
    matrix.ifra[q0] = 1;
    matrix.itil[q0] = q0;
    matrix.ifra[q0 + 1] = q0 + 1;
    matrix.itil[q0 + 1] = 2 * q0;
    int next = 2 * q0 + 1;
    // Pairs of rows in the order of decreasing size, the lower position first.
    std::vector<int> byWidth(nny);
    std::iota(byWidth.begin(), byWidth.end(), 1);
    std::stable_sort(byWidth.begin(), byWidth.end(),
                     [&](int a, int b) { return bredde[a] > bredde[b]; });
    for (int p : byWidth) {
        const int first = (bredde[p] - 1) / 2;
        const int second = (bredde[p] + 1) / 2;
        matrix.ifra[2 * p - 1] = next;
        matrix.itil[2 * p - 1] = next + first - 1;
        next += first;
        matrix.ifra[2 * p] = next;
        matrix.itil[2 * p] = next + second - 1;
        next += second;
    }
    if (free) {
        for (int r = 2 * nny + 1; r <= 2 * nny + 3; ++r) {
            matrix.ifra[r] = next;
            matrix.itil[r] = next + r - 1;
            next += r;
        }
    }
    matrix.mrum.assign(static_cast<std::size_t>(size) + 1, 0.0);
}

} // namespace zov::zovnet
