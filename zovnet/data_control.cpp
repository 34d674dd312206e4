// Data control of a plane network: a single pass over the stations links every
// observation to the point table (a hash index keeps "first entry wins" while points
// are added), then the table is filtered and rotated so that the unknowns stand first,
// which is the order every later stage expects.
#include "zovnet/data_control.h"

#include "zovnet/network_messages.h"
#include "zovnet/point_number_index.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace zov::zovnet {

namespace {

struct DatumLack {
    bool place = false, orientation = false, scale = false;
};

NetworkPoint addedPoint(const std::string& number, const std::string& code, int usage) {
    NetworkPoint p;
    p.pktnr = number;
    p.pktkode = padded(code, kPointCodeLength);
    p.nbrug = usage;
    return p;
}

bool link(NetworkRecords& net) {
    // Data control adds points while it links: the index keeps up with them.
    PointNumberIndex index(net.points, static_cast<int>(net.points.size()));
    auto use = [&](const std::string& number, const std::string& code, int usage) {
        const int i = index.find(number);
        if (i >= 0) {
            net.points[i].nbrug += usage;
            return true;
        }
        if (net.settings.planning) {
            net.stop(messages::planningNetworkWithoutCoordinates());
            return false;
        }
        net.points.push_back(addedPoint(number, code, usage));
        index.add(number, static_cast<int>(net.points.size()) - 1);
        return true;
    };
    for (const Station& st : net.stations) {
        if (!use(st.opstnr, st.opstkode, 2))
            return false;
        for (const Sight& s : st.sights)
            if (!use(s.sigtnr, s.sigtkode, 1))
                return false;
    }
    return true;
}

// Loaded points that no station and no sight uses leave the table.
int dropUnused(NetworkRecords& net) {
    int fixedLeft = net.nfast;
    std::vector<NetworkPoint> kept;
    kept.reserve(net.points.size());
    const int loaded = net.nfast + net.nforel;
    for (int i = 0; i < static_cast<int>(net.points.size()); ++i) {
        if (i < loaded && net.points[i].nbrug == 0) {
            if (i < net.nfast)
                --fixedLeft;
            else
                --net.nforel;
            continue;
        }
        kept.push_back(std::move(net.points[i]));
    }
    net.points = std::move(kept);
    return fixedLeft;
}

// New points seen from exactly one station and set up on by none.
bool sideShots(NetworkRecords& net, int fixedCount) {
    std::unordered_map<std::string, int> sideShot;
    for (int i = fixedCount; i < static_cast<int>(net.points.size()); ++i)
        if (net.points[i].nbrug == 1)
            sideShot.emplace(net.points[i].pktnr, i);
    if (sideShot.empty())
        return true;
    if (!net.settings.keepNotOverdetermined) {
        for (Station& st : net.stations)
            std::erase_if(st.sights, [&](const Sight& s) { return sideShot.count(s.sigtnr) > 0; });
        std::vector<NetworkPoint> kept;
        for (int i = 0; i < static_cast<int>(net.points.size()); ++i)
            if (i < fixedCount || net.points[i].nbrug != 1)
                kept.push_back(std::move(net.points[i]));
        net.points = std::move(kept);
        return true;
    }
    for (const Station& st : net.stations) {
        for (const Sight& s : st.sights) {
            if (!sideShot.count(s.sigtnr))
                continue;
            const char* missing = nullptr;
            if (isMissing(s.afst))
                missing = "afst.";
            else if (isMissing(s.retn))
                missing = "retn.";
            else if (st.sights.size() == 1)
                missing = "udgangsretn.";
            if (missing) {
                net.stop(messages::sideShotNotDetermined(st.opstnr, s.sigtnr, missing));
                return false;
            }
        }
    }
    return true;
}

bool hasDistance(const NetworkRecords& net) {
    for (const Station& st : net.stations)
        for (const Sight& s : st.sights)
            if (!isMissing(s.afst) && s.afst > 0)
                return true;
    return false;
}

// Whether a free network has a scale: a distance, or two coordinate observations.
// Its datum fixes a shift and a turn only, so with directions alone the scale stays
// free and the standard errors mean nothing.
bool hasScale(const NetworkRecords& net) {
    return net.coordinateObservations.size() >= 2 || hasDistance(net);
}

// What the fixed points, the coordinate observations and the distances of a network
// with fixed points leave undetermined: its place, its orientation, its scale. Each
// point that a fixed coordinate or a coordinate observation holds counts once; two of
// them give all three, one gives the place only, and a distance gives the scale. The
// table stands with the new points first.
DatumLack datumLack(const NetworkRecords& net) {
    std::unordered_set<std::string> observed;
    for (const CoordinateObservation& o : net.coordinateObservations)
        observed.insert(o.kobsnr);
    int held = 0;
    for (int i = 0; i < static_cast<int>(net.points.size()); ++i) {
        const NetworkPoint& p = net.points[i];
        const bool plane = !isMissing(p.x) && !isMissing(p.y);
        if (net.isFixed(i) ? plane : observed.count(p.pktnr) > 0)
            ++held;
    }
    DatumLack lack;
    lack.place = held == 0;
    lack.orientation = held < 2;
    lack.scale = held < 2 && !hasDistance(net);
    return lack;
}

} // namespace

void _net1_(NetworkRecords& net) {
    net.points.resize(net.nfast + net.nforel);
    for (NetworkPoint& p : net.points) {
        p.nbrug = 0;
        p.metode = 0;
    }
    net.lfrit = false;
    net.localSystem = false;
    if (net.nfast == 0) {
        if (net.nforel == 0 && !net.stations.empty()) {
            // No coordinates at all: the first station's point defines a local system,
            // and the network is adjusted as a free one.
            NetworkPoint origin =
                addedPoint(net.stations.front().opstnr, net.stations.front().opstkode, 0);
            origin.x = origin.y = origin.z = 1000.0;
            net.points.assign(1, origin);
            net.nforel = 1;
            net.localSystem = true;
        }
        net.lfrit = true;
    }
    if (net.stations.empty() && net.coordinateObservations.empty()) {
        net.stop(messages::noObservations());
        return;
    }
    if (!link(net))
        return;
    if (net.lfrit && !hasScale(net)) {
        net.stop(messages::freeNetworkWithoutScale());
        return;
    }
    const int fixedCount = dropUnused(net);
    if (static_cast<int>(net.points.size()) == fixedCount) {
        net.stop(messages::noNewPoints());
        return;
    }

    if (!sideShots(net, fixedCount))
        return;
    net.npktber = static_cast<int>(net.points.size());
    std::rotate(net.points.begin(), net.points.begin() + fixedCount, net.points.end());
    net.nny = net.npktber - fixedCount;
    if (net.nny > kMaxNewPoints) {
        net.stop(messages::tooManyNewPoints(kMaxNewPoints));
        return;
    }
    // A network held by fewer than two points can still turn (and without a distance
    // grow) as a whole: one unknown would be held at its provisional value and the
    // rest adjusted to it, a result that depends on where that value was guessed.
    if (!net.lfrit) {
        const DatumLack lack = datumLack(net);
        if (lack.orientation) {
            net.stop(messages::networkLacks(lack.place, lack.orientation, lack.scale));
            return;
        }
    }
    for (NetworkPoint& p : net.points)
        p.kendt = !isMissing(p.x) && !isMissing(p.y);
    const PointIndex index(net, net.npktber);
    for (const CoordinateObservation& obs : net.coordinateObservations) {
        const int i = index.find(obs.kobsnr);
        if (i < 0 || net.points[i].kendt)
            continue;
        net.points[i].x = obs.kobsx;
        net.points[i].y = obs.kobsy;
        net.points[i].kendt = true;
    }
}

} // namespace zov::zovnet
