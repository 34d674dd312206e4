// The three loads of a network run. The limits of the tables are tested only when an
// entry would really be stored, so a full catalogue followed by a comment line, a
// rejected point or a duplicate still loads.
#include "zovnet/network_loading.h"

#include "complib/angles.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/point_filter.h"
#include "complib/records.h"
#include "complib/run_state.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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

// Opens a catalogue to be read. A named catalogue that cannot be opened ends the
// loading: a run without its fixed points or observations would compute something
// else than the surveyor asked for.
bool openCatalogue(int channel, const std::string& name, int kind, std::string_view failure) {
    int status = kind;
    cl::_opfile_(channel, name, cl::kModeExisting, status);
    if (status == cl::kOpened)
        return true;
    std::string line("Filen kan ikke åbnes: "_cp);
    line += name;
    return fail(line, failure, channel);
}

void setFilter(const std::string& name) {
    std::int32_t status = 0;
    cl::_setfil2_(name, status);
}

// Loads one group of points into net.points from `first` on; returns the count or -1.
int loadPoints(const std::vector<std::string>& catalogues, const Group& group,
               NetworkRecords& net) {
    const std::size_t first = net.points.size();
    std::unordered_map<std::string, std::size_t> seen; // first entry of each number
    std::string line;
    for (const std::string& name : catalogues) {
        if (!openCatalogue(kPointCatalogueChannel, name, group.kind, group.failure))
            return -1;
        for (;;) {
            int code = 0;
            int status = 0;
            cl::_rdrec_(kPointCatalogueChannel, line, code, status, kLineLength);
            if (status == cl::kLineError)
                return fail(kFormatError, group.failure, kPointCatalogueChannel) ? 0 : -1;
            if (status != 0)
                break;
            if (code != 6)
                continue;
            NetworkPoint p;
            std::string origin;
            int cursor = 1;
            cl::_rpkt_(line, cursor, p.pktnr, p.pktkode, p.x, p.y, p.z, origin);
            std::int32_t reject = 0;
            cl::_filter_(p.pktnr, p.pktkode, reject);
            if (reject != 0)
                continue;
            const auto it = seen.find(p.pktnr);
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

// Applies the eccentricities of a sight (across, then along), each only when given.
void applyEccentricities(Sight& s, double across, double along) {
    if (!isMissing(across) && !isMissing(s.retn) && !isMissing(s.afst)) {
        const double horizontal = isMissing(s.zenit) ? s.afst : s.afst * std::sin(s.zenit);
        // A vertical sight has no horizontal length to turn the direction by.
        if (horizontal != 0.0)
            s.retn += std::atan(across / horizontal);
        cl::_wrerr_(eccentricityWarning("tværs"_cp, s.sigtnr));
    }
    if (!isMissing(along) && !isMissing(s.afst)) {
        const double sine = isMissing(s.zenit) ? 1.0 : std::sin(s.zenit);
        if (sine != 0.0)
            s.afst += along / sine;
        cl::_wrerr_(eccentricityWarning("længde"_cp, s.sigtnr));
    }
}

bool loadObservations(const LoadRequest& request, NetworkRecords& net) {
    std::array<double, 7> apr = request.apriori;
    bool skip = false;
    int nobs = 0; // every stored observation, those before the first station too
    int nniv = 0; // the same for levellings
    std::string line;
    const std::string_view failure = observationFailure();
    for (const std::string& name : request.observationCatalogues) {
        if (!openCatalogue(kObservationCatalogueChannel, name, cl::kKindObservations, failure))
            return false;
        for (;;) {
            int code = 0;
            int status = 0;
            cl::_rdrec_(kObservationCatalogueChannel, line, code, status, kLineLength);
            if (status == cl::kLineError)
                return fail(kFormatError, failure, kObservationCatalogueChannel);
            if (status != 0)
                break;
            if (skip && code != 2 && code != 9)
                continue;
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
                applyEccentricities(s, v[5], v[4]);
                // Observations before the first station belong to no station.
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
                std::string code10;
                cl::_rniv_(line, cursor, lv.nivnr, code10, lv.dh, lv.distance);
                lv.code = padded(code10, kPointCodeLength);
                // Levellings before the first station belong to no station.
                if (!net.stations.empty())
                    net.stations.back().levellings.push_back(std::move(lv));
            }
        }
        cl::closeChannel(kObservationCatalogueChannel);
    }
    return true;
}

} // namespace

bool loadNetwork(const LoadRequest& request, NetworkRecords& net) {
    net.points.clear();
    net.stations.clear();
    net.coordinateObservations.clear();

    setFilter(request.fixedFilter);
    const int nfast = loadPoints(request.fixedCatalogues,
                                 Group{fixedFailure(), cl::kKindFixedPoints, kMaxFixedPoints}, net);
    if (nfast < 0)
        return false;
    // Fixed points that cannot serve the computation of the mode are taken out.
    std::vector<NetworkPoint> fixed;
    fixed.reserve(net.points.size());
    for (NetworkPoint& p : net.points) {
        const bool plane = !isMissing(p.x) && !isMissing(p.y);
        const bool height = !isMissing(p.z);
        if ((request.mode == 0 && !plane) || (request.mode == 1 && !height))
            continue;
        fixed.push_back(std::move(p));
    }
    net.points = std::move(fixed);
    net.nfast = static_cast<int>(net.points.size());

    setFilter(request.provisionalFilter);
    const int nforel =
        loadPoints(request.provisionalCatalogues,
                   Group{provisionalFailure(), cl::kKindPoints, kMaxProvisionalPoints}, net);
    if (nforel < 0)
        return false;
    net.nforel = nforel;

    setFilter(request.observationFilter);
    return loadObservations(request, net);
}

} // namespace zov::zovnet
