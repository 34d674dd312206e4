// The three loads of a network run. The limits of the tables are tested only when an
// entry would really be stored, so a full catalogue followed by a comment line, a
// rejected point or a duplicate still loads.
//
// A number that cannot be read comes back from the record readers as a missing value,
// which would change the network without a word: a fixed point would become a new
// point, a direction or distance would vanish. Where a value came back missing, its
// field is looked at again, and a field that stands in the line but is neither a
// number nor the missing-value mark is reported with its line; the run goes on with
// the value missing, as before. A levelling's height difference or distance that
// cannot be read, and a number written with a decimal comma anywhere (the readers
// take the comma for a separator, so "5,3600" reads as 5 and 3600), are named too,
// but stop the run after the loading: the network would be another than the one
// measured, and the surveyor cannot see it in the result.
#include "zovnet/network_loading.h"

#include "complib/angles.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/point_filter.h"
#include "complib/records.h"
#include "complib/run_state.h"
#include "complib/tokens.h"
#include "platform/cp1252.h"
#include "zovnet/network_messages.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace zov::zovnet {

namespace {

using namespace zov::platform::literals;
namespace cl = zov::complib;

// Catalogue lines are read at full record width: the eccentricities of a detail
// record may stand beyond column 80.
constexpr std::size_t kLineLength = 255;

constexpr std::string_view kFormatError = "Fejl i format af fil !";
constexpr std::string_view kTooManyPoints = "Der er for mange punkter i katalog !";

struct Group {
    std::string_view failure;
    int kind;
    int limit;
    bool computes; // the mode computes from the points: decimal commas stop the run
    bool optional; // the run may do without the group's points
};

std::string_view fixedFailure() {
    return "Fejl ved indlæsning af fastholdte punkter !"_cp;
}
std::string_view provisionalFailure() {
    return "Fejl ved indlæsning af foreløbige koord. !"_cp;
}
std::string_view observationFailure() {
    return "Fejl ved indlæsning af observationer !"_cp;
}

bool fail(std::string_view first, std::string_view second, int channel) {
    cl::closeChannel(channel);
    cl::_wrerr_(first);
    cl::_wrerr_(second);
    return false;
}

// Opens a catalogue to be read. A named catalogue that cannot be opened fails the run, and
// so does an empty one of fixed points or observations: a run without them would compute
// something else than the surveyor asked for. Provisional points only help: a catalogue
// of none leaves their coordinates to the run.
bool openCatalogue(int channel, const std::string& name, int kind, bool optional) {
    return optional ? cl::openOptionalRecords(channel, name, kind)
                    : cl::openRequiredInput(channel, name, kind);
}

void setFilter(const std::string& name) {
    std::int32_t status = 0;
    cl::_setfil2_(name, status);
}

bool isSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

// The real fields, after `texts` text fields, that stand in the line but are neither a
// number nor the missing-value mark (a field that begins with the filler's first
// character): bit k for the k-th real field. The fields are taken as the record
// readers take them.
unsigned unreadableReals(std::string_view line, int texts, int reals) {
    int cursor = 1;
    int status = 0;
    std::string field;
    for (int k = 0; k < texts; ++k)
        cl::_rdatas_(line, field, cursor, status, kPointNumberLength);
    const std::string_view filler = cl::runState().filler();
    const char missingMark = filler.empty() ? '-' : filler.front();
    unsigned unreadable = 0;
    for (int k = 0; k < reals; ++k) {
        std::size_t start = cursor > 1 ? static_cast<std::size_t>(cursor - 1) : 0;
        while (start < line.size() && isSeparator(line[start]))
            ++start;
        double value = 0.0;
        cl::_rdrtas_(line, value, cursor, status);
        if (status == -1)
            break;
        if (status == 1 && start < line.size() && line[start] != missingMark)
            unreadable |= 1U << k;
    }
    return unreadable;
}

// The fault lines of one catalogue, headed by its name before the first of them.
class FaultReport {
public:
    explicit FaultReport(std::string_view catalogue) : m_catalogue(catalogue) {}
    void send(std::string_view line) {
        if (!m_headed)
            cl::_wrerr_(messages::unreadableNumbersIn(m_catalogue));
        m_headed = true;
        cl::_wrerr_(line);
    }

private:
    std::string_view m_catalogue;
    bool m_headed = false;
};

// Where a fixed point's plane coordinate or height could not be read first: the
// catalogue (its index in the group) and the line (0: nowhere), kept until the loading
// knows what becomes of the point.
struct FaultPlace {
    std::size_t catalogue = 0;
    int line = 0;
};
struct CoordinateFault {
    FaultPlace plane;
    FaultPlace height;
};

// Loads one group of points into net.points from `first` on; returns the count or -1.
// With `faults` given, the coordinates that could not be read are noted per entry of
// the group (index from `first`).
int loadPoints(const std::vector<std::string>& catalogues, const Group& group, NetworkRecords& net,
               std::unordered_map<std::size_t, CoordinateFault>* faults) {
    const std::size_t first = net.points.size();
    std::unordered_map<std::string, std::size_t> seen; // first entry of each number
    std::string line;
    bool stopping = false;
    for (std::size_t c = 0; c < catalogues.size(); ++c) {
        if (!openCatalogue(kPointCatalogueChannel, catalogues[c], group.kind, group.optional))
            return -1;
        FaultReport report(catalogues[c]);
        int lineNumber = 0;
        for (;;) {
            int code = 0;
            int status = 0;
            cl::_rdrec_(kPointCatalogueChannel, line, code, status, kLineLength);
            if (status == cl::kLineError)
                return fail(kFormatError, group.failure, kPointCatalogueChannel) ? 0 : -1;
            if (status != 0)
                break;
            ++lineNumber;
            if (code != 6)
                continue;
            if (group.computes && cl::hasDecimalCommas(line)) {
                report.send(messages::decimalComma(lineNumber));
                stopping = true;
                continue;
            }
            NetworkPoint p;
            std::string origin;
            int cursor = 1;
            cl::_rpkt_(line, cursor, p.pktnr, p.pktkode, p.x, p.y, p.z, origin);
            std::int32_t reject = 0;
            cl::_filter_(p.pktnr, p.pktkode, reject);
            if (reject != 0)
                continue;
            const auto it = seen.find(p.pktnr);
            const std::size_t entry = it != seen.end() ? it->second : net.points.size();
            if (faults && (isMissing(p.x) || isMissing(p.y) || isMissing(p.z))) {
                // Bits 0 and 1 are the plane coordinates in either axis order, 2 the height.
                const unsigned bad = unreadableReals(line, 2, 3);
                if (bad != 0) {
                    CoordinateFault& f = (*faults)[entry - first];
                    if ((bad & 3U) != 0 && f.plane.line == 0)
                        f.plane = {c, lineNumber};
                    if ((bad & 4U) != 0 && f.height.line == 0)
                        f.height = {c, lineNumber};
                }
            }
            if (it != seen.end()) {
                // A later record of the same point only fills the gaps of the first.
                NetworkPoint& earlier = net.points[it->second];
                if (isMissing(earlier.z) && !isMissing(p.z))
                    earlier.z = p.z;
                if (isMissing(earlier.x) && !isMissing(p.x))
                    earlier.x = p.x;
                if (isMissing(earlier.y) && !isMissing(p.y))
                    earlier.y = p.y;
                continue;
            }
            if (net.points.size() - first >= static_cast<std::size_t>(group.limit))
                return fail(kTooManyPoints, group.failure, kPointCatalogueChannel) ? 0 : -1;
            seen.emplace(p.pktnr, net.points.size());
            net.points.push_back(std::move(p));
        }
        cl::closeChannel(kPointCatalogueChannel);
    }
    if (stopping) {
        cl::_wrerr_(group.failure);
        return -1;
    }
    return static_cast<int>(net.points.size() - first);
}

std::string eccentricityWarning(std::string_view what, const std::string& target) {
    std::string line(" Advarsel: Der er målt excentr.("_cp);
    line += what;
    line += ") ifm. pkt: ";
    line += padded(target, kPointNumberLength);
    line += ", obs. justeres.";
    return line;
}

// An eccentricity counts only when it was measured: instruments write 0.000 for none, and
// the number reader leaves that a hair above zero.
bool measuredEccentricity(double e) {
    return !isMissing(e) && std::fabs(e) > 1e-9;
}

// Applies the eccentricities of a sight (across, then along), each only when given.
void applyEccentricities(Sight& s, double across, double along) {
    if (measuredEccentricity(across) && !isMissing(s.retn) && !isMissing(s.afst)) {
        const double horizontal = isMissing(s.zenit) ? s.afst : s.afst * std::sin(s.zenit);
        // A vertical sight has no horizontal length to turn the direction by.
        if (horizontal != 0.0)
            s.retn += std::atan(across / horizontal);
        cl::_wrerr_(eccentricityWarning("tværs"_cp, s.sigtnr));
    }
    if (measuredEccentricity(along) && !isMissing(s.afst)) {
        const double sine = isMissing(s.zenit) ? 1.0 : std::sin(s.zenit);
        if (sine != 0.0)
            s.afst += along / sine;
        cl::_wrerr_(eccentricityWarning("længde"_cp, s.sigtnr));
    }
}

// The modes that compute something: only there can a lost value change a network.
bool computes(int mode) {
    return mode == static_cast<int>(NetworkMode::Plane) ||
           mode == static_cast<int>(NetworkMode::Height) ||
           mode == static_cast<int>(NetworkMode::Combined);
}

// Reports the direction and the distance of a sight that came back missing from a
// field that could not be read.
void reportUnreadableSight(FaultReport& report, int lineNumber, std::string_view line,
                           const Station& station, const Sight& sight,
                           const std::array<double, 6>& values) {
    if (!isMissing(values[0]) && !isMissing(values[3]))
        return;
    const unsigned bad = unreadableReals(line, 2, 4);
    if ((bad & 1U) != 0)
        report.send(
            messages::unreadableObservation(lineNumber, station.opstnr, sight.sigtnr, "retn."));
    if ((bad & 8U) != 0)
        report.send(
            messages::unreadableObservation(lineNumber, station.opstnr, sight.sigtnr, "afst."));
}

// The records whose numbers the mode reads from an observation catalogue.
bool readsValues(int code, int mode) {
    return code == 2 || code == 3 || code == 4 || code == 9 ||
           (code == 6 && mode == static_cast<int>(NetworkMode::Plane)) ||
           (code == 7 && mode == static_cast<int>(NetworkMode::Height));
}

// Reads a levelling record into `lv`; false when it is left out. With `report` given,
// a height difference or a distance that stands in the line but is no number is named
// and sets `stopping`; a distance of 0 or below, which would hold its point exactly or
// weigh nothing, is named and left out.
bool readLevelling(std::string_view line, int lineNumber, const NetworkRecords& net,
                   FaultReport* report, Levelling& lv, bool& stopping) {
    int cursor = 1;
    std::string code10;
    cl::_rniv_(line, cursor, lv.nivnr, code10, lv.dh, lv.distance);
    lv.code = padded(code10, kPointCodeLength);
    const std::string_view station =
        net.stations.empty() ? std::string_view{} : net.stations.back().opstnr;
    if (isMissing(lv.dh) || isMissing(lv.distance)) {
        const unsigned bad = report ? unreadableReals(line, 2, 2) : 0U;
        if ((bad & 1U) != 0)
            report->send(
                messages::unreadableLevelling(lineNumber, station, lv.nivnr, "højdeforskel"_cp));
        if ((bad & 2U) != 0)
            report->send(
                messages::unreadableLevelling(lineNumber, station, lv.nivnr, "afstand"_cp));
        stopping = stopping || bad != 0;
        if (bad != 0 || isMissing(lv.dh))
            return false;
    }
    // The reader adds 1e-13 to every magnitude: a zero comes back a hair above.
    if (!isMissing(lv.distance) && lv.distance < 0.00001) {
        if (report)
            report->send(messages::levellingDistanceNotPositive(lineNumber, station, lv.nivnr,
                                                                lv.distance <= -0.00001));
        return false;
    }
    return true;
}

bool loadObservations(const LoadRequest& request, NetworkRecords& net) {
    std::array<double, 7> apr = request.apriori;
    bool skip = false;
    int nobs = 0; // every stored observation, those before the first station too
    int nniv = 0; // the same for levellings
    std::string line;
    const std::string_view failure = observationFailure();
    const bool reportFaults = computes(request.mode);
    bool stopping = false;
    for (const std::string& name : request.observationCatalogues) {
        if (!openCatalogue(kObservationCatalogueChannel, name, cl::kKindObservations, false))
            return false;
        FaultReport report(name);
        int lineNumber = 0;
        for (;;) {
            int code = 0;
            int status = 0;
            cl::_rdrec_(kObservationCatalogueChannel, line, code, status, kLineLength);
            if (status == cl::kLineError)
                return fail(kFormatError, failure, kObservationCatalogueChannel);
            if (status != 0)
                break;
            ++lineNumber;
            if (skip && code != 2 && code != 9)
                continue;
            if (reportFaults && readsValues(code, request.mode) && cl::hasDecimalCommas(line)) {
                report.send(messages::decimalComma(lineNumber));
                stopping = true;
                continue;
            }
            int cursor = 1;
            if (code == 9) {
                std::array<double, 7> values{};
                cl::_rmidf_(line, cursor, values);
                for (std::size_t i = 0; i < values.size(); ++i)
                    if (!isMissing(values[i]))
                        apr[i] = values[i];
            } else if (code == 2) {
                skip = false;
                Station st;
                std::array<std::int32_t, 4> reps{};
                cl::_rsta_(line, cursor, st.opstnr, st.opstkode, st.ih, reps);
                std::string code10 = st.opstkode;
                std::int32_t reject = 0;
                cl::_filter_(st.opstnr, code10, reject);
                if (reject != 0) {
                    skip = true;
                    continue;
                }
                // The station accepted before is closed: without observations it goes.
                if (!net.stations.empty() && net.stations.back().sights.empty() &&
                    net.stations.back().levellings.empty())
                    net.stations.pop_back();
                if (static_cast<int>(net.stations.size()) >= kMaxStations)
                    return fail("Der er for mange opstillinger i katalog !", failure,
                                kObservationCatalogueChannel);
                if (isMissing(st.ih))
                    st.ih = 0.0;
                // A repetition count that is no number counts as one, and is named.
                if (reportFaults && (unreadableReals(line, 2, 5) & 0x1EU) != 0)
                    report.send(messages::unreadableStation(lineNumber, st.opstnr, "gentagelser"));
                st.nrep1 = std::max(1, reps[0]);
                st.nrep2 = std::max(1, reps[1]);
                st.nrep3 = std::max(1, reps[2]);
                st.nrep4 = std::max(1, reps[3]);
                st.apriori = AprioriErrors{apr[0], apr[1], apr[2], apr[3], apr[4], apr[5], apr[6]};
                net.stations.push_back(std::move(st));
            } else if (code == 3 || code == 4) {
                Sight s;
                std::array<double, 6> v{};
                std::string code10;
                cl::_rdet_(line, cursor, s.sigtnr, code10, v);
                s.sigtkode = padded(code10, kPointNumberLength);
                s.retn = isMissing(v[0]) ? kMissing : cl::_torad_(v[0]);
                s.zenit = isMissing(v[1]) ? kMissing : cl::_torad_(v[1]);
                s.prhd = v[2]; // the height network uses a zenith angle only with it
                s.afst = v[3] < 0.00001 ? kMissing : v[3];
                std::int32_t reject = 0;
                cl::_filter_(s.sigtnr, code10, reject);
                if (reject != 0)
                    continue;
                if (nobs >= kMaxPlaneObservations) {
                    std::string text = "Der er for mange sigter ! (max. antal = ";
                    text += cl::formatI(kMaxPlaneObservations, 5);
                    text += ")";
                    return fail(text, failure, kObservationCatalogueChannel);
                }
                ++nobs;
                // Observations before the first station belong to no station.
                if (reportFaults && !net.stations.empty())
                    reportUnreadableSight(report, lineNumber, line, net.stations.back(), s, v);
                applyEccentricities(s, v[5], v[4]);
                if (!net.stations.empty())
                    net.stations.back().sights.push_back(std::move(s));
            } else if (code == 6 && request.mode == static_cast<int>(NetworkMode::Plane)) {
                if (static_cast<int>(net.coordinateObservations.size()) >=
                    kMaxCoordinateObservations)
                    continue;
                CoordinateObservation k;
                double height = kMissing;
                std::string origin;
                cl::_rpkt_(line, cursor, k.kobsnr, k.code, k.kobsx, k.kobsy, height, origin);
                net.coordinateObservations.push_back(std::move(k));
            } else if (code == 7 && request.mode == static_cast<int>(NetworkMode::Height)) {
                // Levelling passes no filter. Its table grows as needed; the load
                // stops at the same bound as the sights.
                if (nniv >= kMaxLevellings) {
                    std::string text = "Der er for mange sigter ! (max. antal = ";
                    text += cl::formatI(kMaxLevellings, 5);
                    text += ")";
                    return fail(text, failure, kObservationCatalogueChannel);
                }
                ++nniv;
                Levelling lv;
                if (!readLevelling(line, lineNumber, net, reportFaults ? &report : nullptr, lv,
                                   stopping))
                    continue;
                // Levellings before the first station belong to no station.
                if (!net.stations.empty())
                    net.stations.back().levellings.push_back(std::move(lv));
            }
        }
        cl::closeChannel(kObservationCatalogueChannel);
    }
    if (stopping)
        cl::_wrerr_(failure);
    return !stopping;
}

// A fixed point that a coordinate fault took out of the fixed points, or left without
// the coordinate the mode needs.
struct LostFixedPoint {
    std::string pktnr;
    FaultPlace place;
    messages::FixedPointFate fate;
};

// Reports the lost fixed points that an observation names, catalogue by catalogue in
// line order; a point no observation names leaves the computation anyway.
void reportLostFixedPoints(std::vector<LostFixedPoint> lost, const LoadRequest& request,
                           const NetworkRecords& net) {
    if (lost.empty())
        return;
    std::unordered_set<std::string> named;
    for (const Station& st : net.stations) {
        named.insert(st.opstnr);
        for (const Sight& s : st.sights)
            named.insert(s.sigtnr);
        for (const Levelling& lv : st.levellings)
            named.insert(lv.nivnr);
    }
    std::erase_if(lost, [&](const LostFixedPoint& p) { return named.count(p.pktnr) == 0; });
    std::stable_sort(
        lost.begin(), lost.end(), [](const LostFixedPoint& a, const LostFixedPoint& b) {
            return a.place.catalogue != b.place.catalogue ? a.place.catalogue < b.place.catalogue
                                                          : a.place.line < b.place.line;
        });
    for (std::size_t i = 0; i < lost.size();) {
        FaultReport report(request.fixedCatalogues[lost[i].place.catalogue]);
        const std::size_t catalogue = lost[i].place.catalogue;
        for (; i < lost.size() && lost[i].place.catalogue == catalogue; ++i)
            report.send(messages::unreadableFixedCoordinate(lost[i].place.line, lost[i].pktnr,
                                                            lost[i].fate));
    }
}

} // namespace

bool loadNetwork(const LoadRequest& request, NetworkRecords& net) {
    net.points.clear();
    net.stations.clear();
    net.coordinateObservations.clear();

    setFilter(request.fixedFilter);
    std::unordered_map<std::size_t, CoordinateFault> faults;
    const int nfast = loadPoints(
        request.fixedCatalogues,
        Group{fixedFailure(), cl::kKindFixedPoints, kMaxFixedPoints, computes(request.mode), false},
        net, &faults);
    if (nfast < 0)
        return false;
    // Fixed points that cannot serve the computation of the mode are taken out.
    using messages::FixedPointFate;
    std::vector<LostFixedPoint> lost;
    std::vector<NetworkPoint> fixed;
    fixed.reserve(net.points.size());
    for (std::size_t i = 0; i < net.points.size(); ++i) {
        NetworkPoint& p = net.points[i];
        const bool plane = !isMissing(p.x) && !isMissing(p.y);
        const bool height = !isMissing(p.z);
        const auto fault = faults.find(i);
        if (fault != faults.end() && computes(request.mode)) {
            const CoordinateFault& f = fault->second;
            const bool planeLost = !plane && f.plane.line != 0;
            const bool heightLost = !height && f.height.line != 0;
            switch (request.mode) {
            case static_cast<int>(NetworkMode::Plane):
                if (planeLost)
                    lost.push_back({p.pktnr, f.plane, FixedPointFate::AdjustedAsNew});
                break;
            case static_cast<int>(NetworkMode::Height):
                if (heightLost)
                    lost.push_back({p.pktnr, f.height, FixedPointFate::HeightAdjustedAsNew});
                break;
            default:
                // The combined mode keeps every fixed point.
                if (planeLost)
                    lost.push_back({p.pktnr, f.plane, FixedPointFate::WithoutPlaneCoordinates});
                if (heightLost)
                    lost.push_back({p.pktnr, f.height, FixedPointFate::HeightAdjustedAsNew});
                break;
            }
        }
        if ((request.mode == 0 && !plane) || (request.mode == 1 && !height))
            continue;
        fixed.push_back(std::move(p));
    }
    net.points = std::move(fixed);
    net.nfast = static_cast<int>(net.points.size());

    setFilter(request.provisionalFilter);
    const int nforel = loadPoints(request.provisionalCatalogues,
                                  Group{provisionalFailure(), cl::kKindPoints,
                                        kMaxProvisionalPoints, computes(request.mode), true},
                                  net, nullptr);
    if (nforel < 0)
        return false;
    net.nforel = nforel;

    setFilter(request.observationFilter);
    if (!loadObservations(request, net))
        return false;
    reportLostFixedPoints(std::move(lost), request, net);
    return true;
}

} // namespace zov::zovnet
