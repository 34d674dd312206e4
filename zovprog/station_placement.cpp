#include "zovprog/station_placement.h"

#include "complib/angles.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/plane_helmert.h"
#include "complib/polar_reduction.h"
#include "complib/projection_corrections.h"
#include "complib/reference_points.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "platform/cp1252.h"
#include "zovprog/free_station.h"
#include "zovprog/polar_settings.h"
#include "zovprog/program_frame.h"
#include "zovprog/resection.h"

#include <cmath>

namespace zov::zovprog {

using namespace zov::complib;
using namespace zov::platform::literals;

namespace {

bool hasPosition(const KnownSight& k) {
    return present(k.first) && present(k.second);
}

// The slope distance of a sight with its addition constant.
double withAddition(double slope, double addition) {
    return present(slope) && present(addition) ? slope + addition : slope;
}

void localReduction(PolarStation& s) {
    for (KnownSight& k : s.known) {
        double slope = withAddition(k.slopeDistance, k.addition);
        double zenith = radiansOrNoValue(k.zenith);
        _polret_(0.0, 0.0, 0.0, slope, zenith, radiansOrNoValue(k.direction), 0.0, 0.0,
                 s.instrumentHeight, k.targetHeight, 0.0, k.localSecond, k.localFirst,
                 k.localHeight);
    }
}

void localCoordinates(PolarStation& s, const PlacementOptions& o) {
    double first = 1000.0, second = 1000.0, height = 100.0;
    if (!isBlank(o.localValues)) {
        int cursor = 1, status = 0;
        double v[3] = {kNoValue, kNoValue, kNoValue};
        int read[3] = {1, 1, 1};
        for (int k = 0; k < 3; ++k) {
            _rdrtas_(o.localValues, v[k], cursor, status);
            read[k] = status;
        }
        // The values are given in catalogue order.
        if (runState().northFirst)
            std::swap(v[0], v[1]);
        if (read[0] == 0 && read[1] == 0 && present(v[0]) && present(v[1])) {
            first = v[0];
            second = v[1];
        }
        height = read[2] == 0 ? v[2] : kNoValue;
    }
    s.first = first;
    s.second = second;
    s.height = height;
    s.local = true;
}

// Fills the library's work tables with the sights to known points for the fit.
void fillWorkTables(const PolarStation& s) {
    PointWorkTables& w = pointWorkTables();
    const std::size_t n = std::min<std::size_t>(s.known.size(), kSourceTableSize);
    for (std::size_t i = 0; i < n; ++i) {
        const KnownSight& k = s.known[i];
        w.first[i] = k.second;
        w.second[i] = k.first;
        w.sourceFirst[i] = k.localSecond;
        w.sourceSecond[i] = k.localFirst;
        w.pointNumbers[i] = fixedText(k.number, 12);
    }
}

bool helmert(PolarStation& s, std::int32_t mode, double& scale) {
    fillWorkTables(s);
    std::int32_t n = static_cast<std::int32_t>(s.known.size());
    double a = 0, b = 0, c = kNoValue, d = kNoValue, spare = s.height, rotation = 0, error = 0;
    scale = kNoValue;
    _planh_(n, a, b, c, d, spare, rotation, error, scale, mode, false);
    if (mode != 0)
        return false;
    s.second = c;
    s.first = d;
    if (s.transformed) {
        s.a = a;
        s.b = b;
        s.c = c;
        s.d = d;
        s.helmertError = error;
        const PointWorkTables& w = pointWorkTables();
        for (std::size_t i = 0; i < s.known.size() && i < kSourceTableSize; ++i) {
            if (!hasPosition(s.known[i]) || !present(s.known[i].localFirst) ||
                !present(s.known[i].localSecond))
                continue;
            s.known[i].residualSecond = w.residualFirst[i];
            s.known[i].residualFirst = w.residualSecond[i];
        }
    }
    return true;
}

char firstLetter(int entry) {
    std::string caption = runState().parameters.text(entry);
    _stgbln_(caption);
    return caption.empty() ? ' ' : caption.front();
}

// A start for the free station from the resections when the fit had none.
bool seedFromResections(const PolarStation& s, double& first, double& second) {
    std::vector<const KnownSight*> directions, complete;
    for (const KnownSight& k : s.known) {
        if (!hasPosition(k) || !present(k.direction))
            continue;
        directions.push_back(&k);
        if (present(k.slopeDistance))
            complete.push_back(&k);
    }
    std::int32_t status = 1;
    if (directions.size() >= 3) {
        std::array<double, 3> Y{}, X{}, w{};
        for (int i = 0; i < 3; ++i) {
            Y[i] = directions[i]->first;
            X[i] = directions[i]->second;
            w[i] = directions[i]->direction;
        }
        _skr_t2_(Y, X, w, first, second, status);
        if (status == 0)
            return true;
    }
    if (directions.size() >= 2 && !complete.empty()) {
        const KnownSight* p1 = complete.front();
        const KnownSight* p2 = directions[0] == p1 ? directions[1] : directions[0];
        std::array<double, 2> d = {kNoValue, kNoValue};
        double z = radiansOrNoValue(p1->zenith);
        d[0] = _getvafs_(withAddition(p1->slopeDistance, p1->addition), z, p1->first, p1->second,
                         p1->height, p1->first, p1->second, p1->height);
        _skr_t1_({p1->first, p2->first}, {p1->second, p2->second}, {p1->direction, p2->direction},
                 d, first, second, status);
        if (status == 0)
            return true;
    }
    return false;
}

enum class Step { Orient, Dropped };

Step place(PolarStation& s, PointTable& table, const PlacementOptions& o) {
    int nDist = 0, nDir = 0, nBoth = 0;
    for (const KnownSight& k : s.known) {
        const bool dist = present(k.slopeDistance), dir = present(k.direction);
        nDist += dist;
        nDir += dir;
        nBoth += dist && dir;
    }
    localReduction(s);
    s.transformed = s.freeStation = s.resectionTwo = s.resectionThree = s.local = false;
    s.first = s.second = s.height = kNoValue;
    if (const std::int32_t at = table.find(s.number, o.searchCount)) {
        const ReferencePoints& ref = referencePoints();
        const std::size_t i = static_cast<std::size_t>(at - 1);
        if (present(ref.first[i]) && present(ref.second[i])) {
            s.first = ref.first[i];
            s.second = ref.second[i];
            s.height = ref.third[i];
            return Step::Orient;
        }
    }

    // The resections take the sights to known points that have a direction.
    std::vector<const KnownSight*> directed;
    for (const KnownSight& k : s.known)
        if (present(k.direction))
            directed.push_back(&k);
    bool placed = false;
    if (nBoth == 1 && nDist == 1 && nDir == 2) {
        s.resectionTwo = true;
        std::array<double, 2> Y{}, X{}, w{}, d{};
        bool known = true;
        for (int i = 0; i < 2; ++i) {
            const KnownSight& k = *directed[static_cast<std::size_t>(i)];
            Y[i] = k.first;
            X[i] = k.second;
            w[i] = k.direction;
            d[i] = kNoValue;
            known = known && hasPosition(k);
            if (present(k.slopeDistance)) {
                double z = radiansOrNoValue(k.zenith);
                d[i] = _getvafs_(withAddition(k.slopeDistance, k.addition), z, k.first, k.second,
                                 k.height, k.first, k.second, k.height);
            }
        }
        std::int32_t status = 1;
        if (known)
            _skr_t1_(Y, X, w, d, s.first, s.second, status);
        placed = status == 0;
        // A resection that fails leaves the station to the treatment of argument 6.
        if (!placed)
            s.resectionTwo = false;
    } else if (nBoth == 0 && nDist == 0 && nDir == 3) {
        s.resectionThree = true;
        std::array<double, 3> Y{}, X{}, w{};
        bool known = true;
        for (int i = 0; i < 3; ++i) {
            const KnownSight& k = *directed[static_cast<std::size_t>(i)];
            Y[i] = k.first;
            X[i] = k.second;
            w[i] = k.direction;
            known = known && hasPosition(k);
        }
        std::int32_t status = 1;
        if (known)
            _skr_t2_(Y, X, w, s.first, s.second, status);
        placed = status == 0;
        if (!placed)
            s.resectionThree = false;
    }
    if (!placed)
        s.first = s.second = kNoValue;

    if (!placed && o.unknownStations == 1) {
        s.transformed = true;
        if (nBoth <= 1) {
            _wrerr_(" Der beregnes lokale koor.");
            localCoordinates(s, o);
        } else {
            double scale = kNoValue;
            if (!helmert(s, 0, scale))
                return Step::Dropped;
            s.helmertScale = scale;
            placed = true;
        }
    } else if (!placed && o.unknownStations == 2) {
        s.freeStation = true;
        if (nDist <= 1 && nDir <= 2) {
            _wrerr_("  Der beregnes lokale koor.");
            localCoordinates(s, o);
        } else {
            if (nBoth >= 2) {
                double scale = kNoValue;
                if (!helmert(s, 5, scale))
                    return Step::Dropped;
            }
            if (!present(s.first) || !present(s.second)) {
                _wrerr_("Fri opstilling kan ikke beregnes");
                // Not from the missing-value marker: a start from the resections.
                double first = kNoValue, second = kNoValue;
                if (seedFromResections(s, first, second)) {
                    s.first = first;
                    s.second = second;
                }
            }
            const int decimals = runState().parameters.digit(7);
            _wrerr_(std::string(" Foreløbig "_cp) + firstLetter(39) + " = " +
                    (present(s.first) ? formatF(s.first, 12, decimals) : std::string(12, ' ')));
            _wrerr_(std::string(" Foreløbig "_cp) + firstLetter(40) + " = " +
                    (present(s.second) ? formatF(s.second, 12, decimals) : std::string(12, ' ')));
            std::vector<FreeStationSight> sights;
            for (const KnownSight& k : s.known)
                sights.push_back({k.first, k.second, k.height, k.direction,
                                  withAddition(k.slopeDistance, k.addition), k.zenith});
            const FreeStationResult r = _friopst_(s.first, s.second, s.height, sights,
                                                  s.directionRepetitions, s.distanceRepetitions);
            if (r.status != 0)
                return Step::Dropped;
            s.unitError = r.meanErrorUnit;
            s.firstError = r.meanErrorFirst;
            s.secondError = r.meanErrorSecond;
            placed = true;
        }
    }

    if (s.local) {
        table.add(s.number, s.code, s.first, s.second, s.height, runState().originText,
                  PointExtras{});
        // Local coordinates count as neither transformed nor adjusted.
        s.transformed = s.freeStation = false;
    } else if (placed) {
        table.add(s.number, s.code, s.first, s.second, s.height, runState().originText,
                  PointExtras{});
    }
    return Step::Orient;
}

} // namespace

PlacementResult placeStation(PolarStation& s, PointTable& table, const PlacementOptions& o) {
    s.orientation = 0.0;
    s.scaleUsed = s.scaleComputed = kNoValue;
    s.heightCorrected = false;
    s.helmertScale = kNoValue;
    const std::int32_t entriesBefore = table.count;
    if (place(s, table, o) == Step::Dropped)
        return PlacementResult::Dropped;
    const std::int32_t stationEntry = table.count > entriesBefore ? table.count : 0;
    const bool stationKnown = present(s.first) && present(s.second);
    const Parameters& p = runState().parameters;

    // F1: which side of the zero direction the orientations fall on.
    const int U = lastWholeUnit();
    bool A = false, B = false;
    auto rawOrientation = [&](const KnownSight& k, bool& coincide) {
        std::int32_t same = 0;
        const double t = _alfa_(s.second, s.first, k.second, k.first, same);
        coincide = same != 0;
        return t - _torad_(k.direction);
    };
    auto usable = [&](const KnownSight& k) {
        return stationKnown && present(k.direction) && hasPosition(k);
    };
    for (const KnownSight& k : s.known) {
        if (!usable(k))
            continue;
        bool coincide = false;
        const double o = rawOrientation(k, coincide);
        if (coincide) {
            _wrerr_("Opstillingspkt (" + fixedText(s.number, 12) + ") og hovedpkt (" +
                    fixedText(k.number, 12) + ") falder sammen");
            return PlacementResult::EndRun;
        }
        const int q = wholeUnits(o);
        A = A || q == 0;
        B = B || q == U || q == -U;
    }

    // F2 and F3.
    double scaleSum = 0, scaleWeights = 0, orientSum = 0, orientWeights = 0;
    bool anyScale = false, anyOrientation = false;
    for (KnownSight& k : s.known) {
        k.distanceDeviation = k.directionDeviation = k.transverseDeviation = k.heightDeviation =
            kNoValue;
        if (stationKnown && present(k.slopeDistance) && present(k.localSecond) &&
            present(k.localFirst) && hasPosition(k)) {
            const double dc = _afstan_(s.first, s.second, k.first, k.second);
            const double dm = std::hypot(k.localSecond, k.localFirst);
            k.distanceDeviation = dc - dm;
            if (dm > 0.0) {
                const double w = p.yes(181) ? dc : 1.0;
                scaleSum += w * dc / dm;
                scaleWeights += w;
                anyScale = true;
            }
        }
        if (usable(k)) {
            bool coincide = false;
            double o = rawOrientation(k, coincide);
            const int q = wholeUnits(o);
            if (q == U && A && B)
                o -= kTwoPi;
            else if (q == -U && A && B)
                o += kTwoPi;
            else if (o < 0.0 && !A)
                o += kTwoPi;
            k.directionDeviation = o;
            const double w = p.yes(164) ? _afstan_(s.first, s.second, k.first, k.second) : 1.0;
            orientSum += w * o;
            orientWeights += w;
            anyOrientation = true;
        }
    }
    s.orientation = anyOrientation && orientWeights > 0.0 ? orientSum / orientWeights : 0.0;
    if (anyScale && scaleWeights > 0.0)
        s.scaleComputed = scaleSum / scaleWeights;

    // F4: the station height from the known heights.
    double estimateSum = 0;
    int estimates = 0;
    for (const KnownSight& k : s.known)
        if (present(k.height) && present(k.localHeight)) {
            estimateSum += k.height - k.localHeight;
            ++estimates;
        }
    double delta = kNoValue;
    if (present(s.height)) {
        for (KnownSight& k : s.known)
            if (present(k.height) && present(k.localHeight))
                k.heightDeviation = s.height - (k.height - k.localHeight);
        if (estimates > 0)
            delta = estimateSum / estimates - s.height;
    } else if (estimates > 0) {
        s.height = estimateSum / estimates;
        for (KnownSight& k : s.known)
            if (present(k.height) && present(k.localHeight))
                k.heightDeviation = (k.height - k.localHeight) - s.height;
    }
    if (s.placed() && present(s.instrumentHeight) && stationEntry > 0)
        referencePoints().third[static_cast<std::size_t>(stationEntry - 1)] = s.height;

    // F5.
    for (KnownSight& k : s.known) {
        if (!present(k.directionDeviation))
            continue;
        k.directionDeviation -= s.orientation;
        if (hasPosition(k))
            k.transverseDeviation =
                std::sin(k.directionDeviation) * _afstan_(s.first, s.second, k.first, k.second);
    }

    // G: the scale used.
    if (!p.yes(144) || !s.transformed) {
        switch (scaleMode()) {
        case '1':
            s.scaleUsed = kNoValue;
            break;
        case '4': {
            const double c = crossIsFirst() ? s.first : s.second;
            s.scaleUsed = present(c) ? _mkorr_(c, c) : kNoValue;
            break;
        }
        default:
            s.scaleUsed = s.scaleComputed;
            break;
        }
    } else {
        s.scaleComputed = s.scaleUsed = s.helmertScale;
    }
    if (s.orientation < 0.0)
        s.orientation += kTwoPi;

    // F7: only a correction that was measured against a known height.
    if (o.correctInstrumentHeight && present(s.instrumentHeight) && present(delta)) {
        s.instrumentHeight += delta;
        s.heightCorrected = true;
    }
    if (s.known.empty()) {
        s.scaleUsed = kNoValue;
        s.orientation = 0.0;
    }
    return PlacementResult::Placed;
}

} // namespace zov::zovprog
