// netud: the run of a network adjustment from the project's catalogues.
//
// The outputs are opened only when there is something to put in them: after a plane
// run that reached its end, or at once when the mode computes nothing. A run that a
// stage stops (a network that cannot be solved) so leaves the catalogue of new
// points and the listing of an earlier, good run as they were.
#include "zovnet/network_run.h"

#include "complib/angles.h"
#include "complib/control_files.h"
#include "complib/files.h"
#include "complib/messages.h"
#include "complib/projection_corrections.h"
#include "complib/records.h"
#include "complib/result_listing.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "platform/cp1252.h"
#include "zovnet/adjustment.h"
#include "zovnet/data_control.h"
#include "zovnet/envelope_packing.h"
#include "zovnet/height_listing.h"
#include "zovnet/height_network.h"
#include "zovnet/name_fields.h"
#include "zovnet/network_listing.h"
#include "zovnet/network_loading.h"
#include "zovnet/network_messages.h"
#include "zovnet/new_point_order.h"
#include "zovnet/provisional_coordinates.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numbers>

namespace zov::zovnet {

namespace {

using namespace zov::platform::literals;
namespace cl = zov::complib;

// The project's coordinate system seen through the library's projection corrections.
class ProjectProjection final : public ProjectionCorrections {
public:
    ProjectProjection() : m_settings(cl::currentProjectionSettings()) {
        // Which coordinate crosses the projection axis shows in the direction
        // correction: a line along the first axis is bent only when the first
        // coordinate is the cross coordinate.
        cl::ProjectionSettings probe = m_settings;
        probe.directionCorrection = true;
        m_firstAcross = cl::_rmkorr_(0.0, 0.0, 0.0, 1000.0, 0.0, probe) != 0.0;
    }
    double lineScale(double across1, double across2) const override {
        return cl::_mkorr_(across1, across2, m_settings);
    }
    double reduceDirection(double x1, double y1, double x2, double y2,
                           double direction) const override {
        return cl::_rmkorr_(x1, x2, y1, y2, direction, m_settings);
    }
    bool firstCoordinateAcrossAxis() const override { return m_firstAcross; }

private:
    cl::ProjectionSettings m_settings;
    bool m_firstAcross = false;
};

const ProjectProjection& projectProjection() {
    // Built again for each run: every set-up reads the project's system afresh.
    static ProjectProjection storage;
    storage = ProjectProjection();
    return storage;
}

// The names of the three groups of catalogues from the control file; false (the run
// failed, named) when it cannot be read or holds fewer names than asked for.
bool readControlFile(const NetudArguments& a, LoadRequest& request) {
    const int fixed = std::max(a.fixedCatalogues, 0);
    const int provisional = std::max(a.provisionalCatalogues, 0);
    std::vector<std::string> lines;
    if (!cl::readControlFile(kControlFileChannel, a.controlFile,
                             fixed + provisional + std::max(a.observationCatalogues, 0), lines))
        return false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int n = static_cast<int>(k);
        auto& group = n < fixed                 ? request.fixedCatalogues
                      : n < fixed + provisional ? request.provisionalCatalogues
                                                : request.observationCatalogues;
        group.push_back(nameField(lines[k]));
    }
    return true;
}

std::string_view title(int mode) {
    switch (mode) {
    case 1:
        return "Højdeudjævning"_cp;
    case 2:
        return "Kombineret udjævning"_cp;
    default:
        return "Netudjævning"_cp;
    }
}

struct Outputs {
    const NetudArguments* arguments = nullptr;
    bool catalogueTried = false;
    bool listingTried = false;
    bool lnykat = false;

    void openCatalogue() {
        if (catalogueTried)
            return;
        catalogueTried = true;
        int status = cl::kKindPoints;
        cl::_opfile_(kNewPointChannel, nameField(arguments->catalogue),
                     arguments->catalogueOpenMode, status);
        lnykat = status == cl::kOpened && cl::isChannelOpen(kNewPointChannel);
        cl::outputReady(kNewPointChannel, nameField(arguments->catalogue), status);
        if (lnykat)
            cl::_wfilhead_(kNewPointChannel);
    }

    void openListing() {
        if (listingTried)
            return;
        listingTried = true;
        int status = cl::kKindListing;
        cl::_opfile_(kListingChannel, nameField(arguments->listing), arguments->listingOpenMode,
                     status);
        cl::runState().listingOpen = status == cl::kOpened && cl::isChannelOpen(kListingChannel);
        cl::outputReady(kListingChannel, nameField(arguments->listing), status);
    }

    void open() {
        openCatalogue();
        openListing();
    }

    void close() {
        if (lnykat) {
            cl::endFile(kNewPointChannel);
            cl::closeChannel(kNewPointChannel);
        }
        if (cl::runState().listingOpen) {
            cl::endFile(kListingChannel);
            cl::closeChannel(kListingChannel);
            cl::runState().listingOpen = false;
        }
    }
};

void writeNewPoints(const NetworkRecords& net) {
    const cl::Parameters& p = cl::runState().parameters;
    NewPointRecordOptions options;
    options.standardErrors = p.text(168) == cl::kYesWord;
    options.ellipses = net.settings.fullInversion;
    options.missingFiller = std::string(cl::runState().filler());
    const std::string origin = cl::runState().originText;
    for (NewPointRecord& r : newPointRecords(net, options)) {
        cl::runState().extraReals = r.extra;
        cl::_wpkt_(kNewPointChannel, r.pktnr, r.pktkode, r.x, r.y, r.z, origin);
    }
}

// After a plane pass of the combined mode the fixed points stand first again and the
// new points (with the coordinates just found) after them, as the loading left them.
void backToLoadingOrder(NetworkRecords& net) {
    net.points.resize(static_cast<std::size_t>(net.npktber));
    std::rotate(net.points.begin(), net.points.begin() + net.nny, net.points.end());
    net.nfast = net.npktber - net.nny;
    net.nforel = net.nny;
}

// The heights the height network found for the new points go back to the plane
// records. A fixed point without a height keeps none there: it would hold the next
// height run as a datum.
void takeHeights(NetworkRecords& net, const HeightNetwork& h) {
    const PointIndex index(net, static_cast<int>(net.points.size()));
    for (const HeightPoint& hp : h.points) {
        if (hp.unknown < 1 || hp.planeOnlyFixed)
            continue;
        const int i = index.find(hp.pktnr);
        if (i >= 0)
            net.points[static_cast<std::size_t>(i)].z = hp.z;
    }
}

// The catalogue of new points of the combined mode: every new point of the plane
// network, in its listing order, with its adjusted height, then the fixed points
// without a height that the height network gave one. With parameter 168 the extra
// values are the standard errors of both coordinates and of the height.
void writeCombinedNewPoints(const NetworkRecords& net, const HeightNetwork& h) {
    const cl::Parameters& p = cl::runState().parameters;
    NewPointRecordOptions options;
    options.standardErrors = p.text(168) == cl::kYesWord;
    options.ellipses = net.settings.fullInversion;
    options.missingFiller = std::string(cl::runState().filler());
    const std::string origin = cl::runState().originText;
    // The plane records hold the new points after the fixed ones now.
    NetworkRecords planeOrder;
    planeOrder.points.assign(net.points.begin() + net.nfast,
                             net.points.begin() + net.nfast + net.nforel);
    planeOrder.nny = net.nforel;
    const auto heightError = [&](const std::string& number) {
        const int i = findHeightPoint(h, number);
        return i >= 0 ? h.points[static_cast<std::size_t>(i)].mh : kMissing;
    };
    for (NewPointRecord& r : newPointRecords(planeOrder, options)) {
        if (options.standardErrors)
            r.extra[2] = heightError(r.pktnr);
        cl::runState().extraReals = r.extra;
        cl::_wpkt_(kNewPointChannel, r.pktnr, r.pktkode, r.x, r.y, r.z, origin);
    }
    for (const HeightPoint& hp : h.points) {
        if (!hp.planeOnlyFixed)
            continue;
        std::string number = hp.pktnr;
        std::string code = hp.pktkode;
        cl::runState().extraReals = {kMissing, kMissing, options.standardErrors ? hp.mh : kMissing};
        cl::_wpkt_(kNewPointChannel, number, code, hp.x, hp.y, hp.z, origin);
    }
}

// The a-priori standard errors that weigh the observations of the mode: entries 12 to
// 15 of kelu.par for the plane network, 16 to 18 for the height network, 64 for the
// coordinate observations. A station holds a missing one only when its entry could
// not be read and no a-priori record replaced it; a missing value must never become a
// weight, so each such entry is reported and nothing is computed.
bool aprioriErrorsReadable(const NetworkRecords& net, int mode) {
    const bool plane = mode == static_cast<int>(NetworkMode::Plane) ||
                       mode == static_cast<int>(NetworkMode::Combined);
    const bool height = mode == static_cast<int>(NetworkMode::Height) ||
                        mode == static_cast<int>(NetworkMode::Combined);
    const auto values = [](const AprioriErrors& a) {
        return std::array<double, 7>{a.directionSmallUnits,
                                     a.directionCentringCm,
                                     a.distancePpm,
                                     a.distanceCentringCm,
                                     a.zenithCc,
                                     a.zenithCentringCm,
                                     a.levellingMm};
    };
    std::array<bool, 7> missing{};
    for (const Station& st : net.stations) {
        const auto v = values(st.apriori);
        for (std::size_t i = 0; i < v.size(); ++i)
            missing[i] = missing[i] || isMissing(v[i]);
    }
    bool readable = true;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (missing[i] && (i < 4 ? plane : height)) {
            cl::_wrerr_(messages::aprioriErrorUnreadable(12 + static_cast<int>(i)));
            readable = false;
        }
    }
    if (mode == static_cast<int>(NetworkMode::Plane) && !net.coordinateObservations.empty() &&
        isMissing(net.settings.coordinateSigma)) {
        cl::_wrerr_(messages::aprioriErrorUnreadable(64));
        readable = false;
    }
    return readable;
}

int iterationLimit(std::string_view word) {
    std::string_view digits = word.substr(0, std::min<std::size_t>(3, word.size()));
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ')
        digits.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 1)
        return 99;
    return value;
}

// The combined mode: plane and height runs in turn, three times, each from the
// points as the run before left them; the third plane run lists, the third height
// run lists and the catalogue of new points gets the results of both. A plane run
// that stops ends the computation; a failed height run leaves the heights as they
// were, and the next plane run goes on from them.
void combined(NetworkRecords& net, Outputs& outputs) {
    for (int pass = 1; pass <= 3; ++pass) {
        const bool last = pass == 3;
        net.lplan = last;
        _netber_(net, [&](NetworkRecords& done) {
            outputs.openListing();
            if (cl::runState().listingOpen)
                _net5_(done);
        });
        if (net.lstop)
            return;
        backToLoadingOrder(net);
        HeightNetwork h;
        _hojber_(net, h, last);
        if (h.failed)
            continue;
        takeHeights(net, h);
        if (last) {
            outputs.openCatalogue();
            if (outputs.lnykat)
                writeCombinedNewPoints(net, h);
            _hudskr_(net, h, 0);
        }
    }
}

} // namespace

NetworkSettings networkSettings(bool keepNotOverdetermined) {
    const cl::Parameters& p = cl::runState().parameters;
    NetworkSettings s;
    // The a-priori direction error is in 10⁻⁴ of the project's unit whatever the unit:
    // ρ·10⁴, ρ the unit per radian. The listings give small differences in the degree
    // units in arc seconds instead.
    const auto unit = cl::angleUnitFromText(p.text(1)).value_or(cl::AngleUnit::Gon);
    switch (unit) {
    case cl::AngleUnit::Gon:
        s.aprioriDirectionUnitsPerRadian = 2.0e6 / std::numbers::pi;
        s.smallAngleUnitsPerRadian = s.aprioriDirectionUnitsPerRadian;
        break;
    case cl::AngleUnit::Radians:
        s.aprioriDirectionUnitsPerRadian = 1.0e4;
        s.smallAngleUnitsPerRadian = s.aprioriDirectionUnitsPerRadian;
        break;
    default:
        s.aprioriDirectionUnitsPerRadian = 1.8e6 / std::numbers::pi;
        s.smallAngleUnitsPerRadian = 648000.0 / std::numbers::pi;
        break;
    }
    s.minimumOrientationDistance = p.real(180);
    s.iterationLimit = iterationLimit(p.text(166));
    s.keepNotOverdetermined = keepNotOverdetermined;
    s.planning = p.yes(23);
    s.fullInversion = p.text(167) == cl::kYesWord;
    s.heightReduction = p.yes(72);
    s.projectionCorrection = p.yes(73);
    s.earthRadius = p.real(19);
    s.refraction = p.real(20);
    s.coordinateSigma = p.real(64);
    s.projection = &projectProjection();
    return s;
}

void _netber_(NetworkRecords& net, const std::function<void(NetworkRecords&)>& finished) {
    net.lstop = false;
    net.lfrit = false;
    net.localSystem = false;
    for (NetworkPoint& p : net.points) {
        p.nbrug = 0;
        p.metode = 0;
        p.kendt = false;
        p.mx = p.my = kMissing;
        p.pr1 = p.pr2 = p.pr3 = kMissing;
    }
    _net1_(net);
    if (net.lstop)
        return;
    if (!net.settings.planning) {
        _net2_(net);
        if (net.lstop)
            return;
    }
    EnvelopeMatrix matrix;
    _net3_(net, matrix);
    if (net.lstop)
        return;
    _net4_(net, matrix);
    if (net.lstop || !net.lplan)
        return;
    if (finished)
        finished(net);
}

void netud(const NetudArguments& a) {
    cl::setProgramTitle(title(a.mode));
    cl::_dattid_();
    cl::_getpar_(a.folder);
    cl::listingState().channel = kListingChannel;
    cl::listingState().pageCount = 0;
    cl::runState().listingOpen = false;

    const cl::Parameters& p = cl::runState().parameters;
    LoadRequest request;
    request.mode = a.mode;
    for (int i = 0; i < 7; ++i)
        request.apriori[static_cast<std::size_t>(i)] = p.real(12 + i);
    request.fixedFilter = nameField(a.fixedFilter);
    request.provisionalFilter = nameField(a.provisionalFilter);
    request.observationFilter = nameField(a.observationFilter);
    // A run that ends without its result tells the host it failed.
    if (!readControlFile(a, request)) {
        cl::markRunFailed();
        return;
    }
    cl::_inikat_();

    NetworkRecords net;
    net.settings = networkSettings(a.keepNotOverdetermined == 1);
    net.wrerr = [](std::string_view line) { cl::_wrerr_(line); };
    if (!loadNetwork(request, net)) {
        cl::markRunFailed();
        return;
    }

    Outputs outputs{&a};
    if (!aprioriErrorsReadable(net, a.mode)) {
        // As a stage that stops: the files of an earlier run stay.
        cl::markRunFailed();
        return;
    }
    switch (a.mode) {
    case static_cast<int>(NetworkMode::Plane):
        net.lplan = true;
        _netber_(net, [&](NetworkRecords& done) {
            outputs.open();
            if (outputs.lnykat)
                writeNewPoints(done);
            if (cl::runState().listingOpen)
                _net5_(done);
        });
        break;
    case static_cast<int>(NetworkMode::Height): {
        HeightNetwork h;
        _hojber_(net, h, true);
        if (!h.failed) {
            outputs.open();
            _hudskr_(net, h, outputs.lnykat ? kNewPointChannel : 0);
        } else {
            cl::markRunFailed();
        }
        break;
    }
    case static_cast<int>(NetworkMode::Combined):
        combined(net, outputs);
        break;
    default:
        // Load only: the outputs are opened (the catalogue gets its header lines).
        outputs.open();
        break;
    }
    // A stage that stopped left the run without its result.
    if (net.lstop)
        cl::markRunFailed();
    cl::_wrmsg_("Slut.."); // not sent after a failure
    outputs.close();
}

} // namespace zov::zovnet
