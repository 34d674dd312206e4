#include "zovprog/station_adjustment.h"

#include "complib/missing_values.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "zovprog/program_frame.h"

#include <cmath>

namespace zov::zovprog {

using namespace zov::complib;

namespace {

double wrap(double radians) {
    while (radians < 0)
        radians += kTwoPi;
    while (radians >= kTwoPi)
        radians -= kTwoPi;
    return radians;
}

bool nearFull(double radians) {
    return wholeUnits(radians) == lastWholeUnit();
}

bool nearZero(double radians) {
    return wholeUnits(radians) == 0;
}

// Mean of the values present; missing when none.
struct Mean {
    double sum = 0;
    int count = 0;
    void add(double value) {
        if (present(value)) {
            sum += value;
            ++count;
        }
    }
    double value() const { return count > 0 ? sum / count : kMissingReal; }
};

double faceOne(double zenith) {
    return present(zenith) && zenith > kPi ? kTwoPi - zenith : zenith;
}

// Set mean direction of a pair: the partner turned half a circle and the first sight,
// averaged away from the 0/full-circle wrap.
double pairDirection(double first, double partner, bool& warning) {
    warning = false;
    const double nearlyFull = kTwoPi - 1e-7;
    if (present(first) && first > nearlyFull)
        first = 0;
    if (present(partner) && partner > nearlyFull)
        partner = 0;
    if (present(first) && present(partner)) {
        double x = partner - kPi;
        if (x < 0)
            x += kTwoPi;
        double y = first;
        const double zone = 10.0 * oneUnitInRadians();
        const bool shift = x < zone || x > kTwoPi - zone || y < zone || y > kTwoPi - zone;
        if (shift) {
            x = wrap(x + kHalfPi);
            y = wrap(y + kHalfPi);
        }
        if (std::fabs(x - y) > oneUnitInRadians())
            warning = true;
        double mean = 0.5 * (x + y);
        if (shift)
            mean -= kHalfPi;
        return wrap(mean);
    }
    if (present(partner))
        return wrap(partner - kPi);
    if (present(first))
        return first;
    return kMissingReal;
}

void adjustOneFace(const std::vector<Sight>& sights, StationResult& r) {
    r.kind = StationResult::Kind::OneFace;
    std::vector<std::vector<const Sight*>> byTarget;
    for (const Sight& s : sights) {
        bool found = false;
        for (std::size_t t = 0; t < r.results.size(); ++t)
            if (r.results[t].number == s.number) {
                byTarget[t].push_back(&s);
                found = true;
                break;
            }
        if (!found) {
            TargetResult target;
            target.number = s.number;
            target.code = s.code;
            r.results.push_back(target);
            byTarget.push_back({&s});
        }
    }
    for (std::size_t t = 0; t < r.results.size(); ++t) {
        Mean direction, zenith, height, distance;
        bool firstSeen = false, fullFlag = false, zeroFlag = false;
        for (const Sight* s : byTarget[t]) {
            double d = s->direction;
            if (present(d)) {
                if (!firstSeen) {
                    firstSeen = true;
                    fullFlag = nearFull(d);
                    zeroFlag = nearZero(d);
                } else if (nearZero(d) && fullFlag) {
                    d += kTwoPi;
                } else if (nearFull(d) && zeroFlag) {
                    d -= kTwoPi;
                } else if (nearFull(d)) {
                    fullFlag = true;
                } else if (nearZero(d)) {
                    zeroFlag = true;
                }
            }
            direction.add(d);
            zenith.add(faceOne(s->zenith));
            height.add(s->targetHeight);
            distance.add(s->distance);
        }
        TargetResult& target = r.results[t];
        target.direction = direction.count > 0 ? wrap(direction.value()) : kMissingReal;
        target.zenith = zenith.value();
        target.targetHeight = height.value();
        target.distance = distance.value();
        target.directions = direction.count;
        target.zeniths = zenith.count;
        target.distances = distance.count;
    }
    // Reduced to the first target that has a direction.
    double origin = kMissingReal;
    for (const TargetResult& target : r.results)
        if (present(target.direction)) {
            origin = target.direction;
            break;
        }
    for (TargetResult& target : r.results)
        if (present(target.direction))
            target.direction = target.direction == origin ? 0.0 : wrap(target.direction - origin);
    r.targets = static_cast<int>(r.results.size());
    r.sets = 1;
    r.sightsPerSet = r.targets;
    r.setsWithLast = r.results.empty() ? 0 : r.results.back().directions;
}

} // namespace

void mergeDoubleSights(std::vector<Sight>& sights) {
    std::vector<Sight> merged;
    for (const Sight& s : sights) {
        if (!merged.empty()) {
            Sight& before = merged.back();
            const bool sameSide = (before.zenith <= kPi) == (s.zenith <= kPi);
            if (before.number == s.number && sameSide) {
                const double a = before.direction, b = s.direction;
                if (present(a) && present(b)) {
                    double mean = std::fabs(a - b) > kPi ? 0.5 * (a + b + kTwoPi) : 0.5 * (a + b);
                    before.direction = wrap(mean);
                } else if (present(b)) {
                    before.direction = b;
                }
                continue;
            }
        }
        merged.push_back(s);
    }
    sights = std::move(merged);
}

namespace {

// The sights in pairs of the two faces, first face first; empty when the station was
// measured in one face (or pairing stopped at a sight repeated in one face).
std::vector<Sight> facePairs(const std::vector<Sight>& sights) {
    std::vector<Sight> pairs;
    if (present(sights.front().direction)) {
        const bool firstFaceTwo = sights.front().zenith > kPi;
        bool stopped = false;
        for (std::size_t i = 0; i < sights.size() && !stopped; ++i) {
            const double zi = sights[i].zenith;
            const bool inFirstFace = zi == kPi || (firstFaceTwo ? zi > kPi : zi < kPi);
            if (!inFirstFace)
                continue;
            for (std::size_t k = i + 1; k < sights.size(); ++k) {
                if (sights[k].number != sights[i].number)
                    continue;
                const double zk = sights[k].zenith;
                bool pair = false;
                if (!present(zk)) {
                    pair = true;
                } else if (std::fabs(zk - zi) < 0.005 * kPi) {
                    stopped = true;
                } else if ((!firstFaceTwo && zk < zi - 0.25 * kPi) ||
                           (firstFaceTwo && zk > zi + 0.25 * kPi)) {
                    pair = false;
                } else {
                    pair = true;
                }
                if (pair) {
                    pairs.push_back(sights[i]);
                    pairs.push_back(sights[k]);
                }
                break;
            }
        }
        // Pairing that stopped at a repeated sight in one face: the station is read
        // as measured in one face, whatever pairs were found before.
        if (stopped)
            pairs.clear();
    }
    return pairs;
}

// The residuals of the sets and the standard error of one direction.
void residuals(StationResult& r, int S, int T) {
    // [ww] is divided by the number of directions per set: dividing by the number of
    // sets biases m0.
    double vv = 0, ww = 0;
    for (int s = 0; s < S; ++s) {
        double setSum = 0;
        r.cells[s][0].residual = present(r.cells[s][0].reduced) ? 0.0 : kMissingReal;
        for (int t = 1; t < T; ++t) {
            SetCell& cell = r.cells[s][t];
            const double mean = r.results[t].direction;
            if (present(mean) && present(cell.reduced)) {
                cell.residual = mean - cell.reduced;
                vv += cell.residual * cell.residual;
                setSum += cell.residual;
            } else {
                cell.residual = kMissingReal;
            }
        }
        ww += setSum * setSum;
    }
    ww /= T;
    const int N = r.setsWithLast;
    if (N > 1 && T >= 2) {
        r.hasStandardError = true;
        r.standardError = std::sqrt(std::fabs(vv - ww) / ((N - 1) * (T - 1)));
    }
}

} // namespace

StationResult adjustStation(const std::vector<Sight>& sights) {
    StationResult r;
    if (sights.empty())
        return r;

    std::vector<Sight>& pairs = r.pairs;
    pairs = facePairs(sights);
    if (pairs.empty()) {
        adjustOneFace(sights, r);
        return r;
    }

    r.kind = StationResult::Kind::TwoFace;
    const int m = static_cast<int>(pairs.size());
    int firstTargetEntries = 0;
    for (const Sight& s : pairs)
        if (s.number == pairs.front().number)
            ++firstTargetEntries;
    const int S = std::max(1, firstTargetEntries / 2);
    const int perSet = m / S;
    const int T = (perSet + 1) / 2;
    r.sets = S;
    r.sightsPerSet = perSet;
    r.targets = T;
    r.tooManySights = perSet > 100;
    r.tooManySets = S > 10;

    // Every set holds the targets of the first set, pair by pair, in the same order.
    for (int s = 0; s < S; ++s)
        for (int t = 0; t < T; ++t) {
            const std::size_t a = static_cast<std::size_t>(s * perSet + 2 * t);
            if (a + 1 >= pairs.size() || pairs[a].number != pairs[a + 1].number ||
                pairs[a].number != pairs[static_cast<std::size_t>(2 * t)].number) {
                r.kind = StationResult::Kind::OutOfOrder;
                return r;
            }
        }

    r.cells.assign(static_cast<std::size_t>(S), std::vector<SetCell>(static_cast<std::size_t>(T)));
    for (int s = 0; s < S; ++s) {
        for (int t = 0; t < T; ++t) {
            const std::size_t a = static_cast<std::size_t>(s * perSet + 2 * t);
            Sight& first = pairs[a];
            Sight& partner = pairs[a + 1];
            SetCell& cell = r.cells[s][t];
            Mean height, distance, zenith;
            height.add(first.targetHeight);
            height.add(partner.targetHeight);
            distance.add(first.distance);
            distance.add(partner.distance);
            first.zenith = faceOne(first.zenith);
            partner.zenith = faceOne(partner.zenith);
            zenith.add(first.zenith);
            zenith.add(partner.zenith);
            cell.targetHeight = height.value();
            cell.distance = distance.value();
            cell.zenith = zenith.value();
            cell.mean = pairDirection(first.direction, partner.direction, cell.faceWarning);
            if (cell.faceWarning)
                r.faceWarnings.push_back(first.number);
        }
        const double origin = r.cells[s][0].mean;
        for (int t = 0; t < T; ++t) {
            SetCell& cell = r.cells[s][t];
            // A set whose first target has no direction cannot be reduced.
            if (!present(cell.mean) || !present(origin)) {
                cell.reduced = kMissingReal;
                continue;
            }
            cell.reduced = cell.mean - origin;
            if (cell.reduced < 0)
                cell.reduced += kTwoPi;
        }
    }

    // Averages over the sets.
    r.results.resize(static_cast<std::size_t>(T));
    for (int t = 0; t < T; ++t) {
        bool anyFull = false, anyZero = false;
        for (int s = 0; s < S; ++s) {
            const double R = r.cells[s][t].reduced;
            if (!present(R))
                continue;
            anyFull = anyFull || nearFull(R);
            anyZero = anyZero || nearZero(R);
        }
        if (anyFull && anyZero)
            for (int s = 0; s < S; ++s) {
                double& R = r.cells[s][t].reduced;
                if (present(R) && nearZero(R))
                    R += kTwoPi;
            }
        Mean direction, zenith, height, distance;
        for (int s = 0; s < S; ++s) {
            const SetCell& cell = r.cells[s][t];
            direction.add(cell.reduced);
            zenith.add(cell.zenith);
            height.add(cell.targetHeight);
            distance.add(cell.distance);
        }
        TargetResult& target = r.results[t];
        const Sight& named = pairs[static_cast<std::size_t>(2 * t)];
        target.number = named.number;
        target.code = named.code;
        target.direction = direction.value();
        if (t == 0 && direction.count > 0)
            target.direction = 0.0;
        target.zenith = zenith.value();
        target.targetHeight = height.value();
        target.distance = distance.value();
        target.directions = direction.count;
        target.zeniths = zenith.count;
        target.distances = distance.count;
    }
    r.setsWithLast = r.results.back().directions;

    residuals(r, S, T);
    return r;
}

} // namespace zov::zovprog
