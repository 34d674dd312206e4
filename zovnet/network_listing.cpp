// The result listing of a plane network run. Every line goes through the run's
// listing writer, which pages it; the tables' rows come from the library's line
// formatters, so their columns agree with the other programs' listings.
#include "zovnet/network_listing.h"

#include "complib/angles.h"
#include "complib/fortran_format.h"
#include "complib/listing_lines.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovnet/distance_reduction.h"
#include "zovnet/listing_output.h"

#include <cmath>
#include <string>

namespace zov::zovnet {

namespace {

using namespace zov::platform::literals;
namespace cl = zov::complib;

using namespace listing;

bool projectedSystem() {
    const std::string_view name = cl::trimRight(parameters().text(2));
    return name != "LOK" && name != "SITE";
}

void fixedPoints(const NetworkRecords& net) {
    if (net.lfrit) {
        write(" Frit net");
        return;
    }
    write(" Fastholdte koordinater");
    blank();
    pointHeading(true);
    for (int i = net.nny; i < net.npktber; ++i) {
        const NetworkPoint& pt = net.points[static_cast<std::size_t>(i)];
        pointLine(pt.pktnr, pt.pktkode, pt.x, pt.y, pt.z);
    }
}

void newPointHeading(std::string_view title) {
    write(title);
    blank();
    std::string line;
    cl::_wnyhed_(line);
    write(line);
}

void newPoints(const NetworkRecords& net, int from, int to, std::string_view title,
               std::string_view continued) {
    pageGuard(10);
    newPointHeading(title);
    for (int i = from; i < to; ++i) {
        std::int32_t due = 0;
        cl::_chk_sideskift_(due, pageLength());
        if (due != 0 && i > from) {
            blank();
            newPointHeading(continued);
        }
        const NetworkPoint& pt = net.points[static_cast<std::size_t>(i)];
        const double mp =
            isMissing(pt.mx) || isMissing(pt.my) ? kMissing : std::hypot(pt.mx, pt.my);
        std::string line;
        cl::_wnpkt_(line, pt.pktnr, pt.x, pt.y, pt.mx, pt.my, mp);
        write(line);
    }
}

std::string yesLine(bool yes, std::string_view what, std::string_view done) {
    return std::string(" ") + std::string(what) + (yes ? " er " : " er IKKE ") + std::string(done);
}

void statistics(const NetworkRecords& net) {
    const cl::Parameters& p = parameters();
    const AdjustmentCounters& c = net.counters;
    pageGuard(23);
    write(" Statistik:  Plan udjævning"_cp);
    write(" --------------------------");
    blank();
    write(unitWeightLine(net.sigma0, net.withoutRedundancy));
    blank();
    write(" Standard middelfejl:");
    write(" Middelfejl retning       " + cl::formatF(p.real(12), 5, 1) + " cc");
    write(" Middelfejl cen. retning " + cl::formatF(p.real(13), 6, 2) + " cm");
    write(" Middelfejl afstand      " + cl::formatF(p.real(14), 5, 1) + " ppm");
    write(" Middelfejl cen. afstand " + cl::formatF(p.real(15), 6, 2) + " cm");
    write(" Middelfejl koordinatobs." + cl::formatF(p.real(64), 7, 4) + " m ");
    blank();
    countLine(" Antal opstillinger         ", static_cast<long long>(net.stations.size()));
    countLine(" Antal retninger            ", c.nretn);
    countLine(" Antal afstande             ", c.nafst);
    countLine(" Antal målte retninger      "_cp, c.nmretn);
    countLine(" Antal målte afstande       "_cp, c.nmafst);
    countLine(" Antal koordinatobs.        ",
              static_cast<long long>(net.coordinateObservations.size()));
    countLine(" Antal faste punkter        ", net.npktber - net.nny);
    countLine(" Antal punkter i udjævning  "_cp, net.nny);
    countLine(" Antal overbestemte punkter ", net.npkt);
    countLine(" Antal polære punkter       "_cp, net.nny - net.npkt);
    // Without an over-determined point the ratio has no value: its field stays blank.
    std::string ratio(7, ' ');
    if (net.npkt > 0)
        ratio = cl::formatF(
            static_cast<double>(c.nmafst + c.nmretn - net.nny + net.npkt) / net.npkt, 7, 2);
    write(" Antal obs./overbestemt pkt." + ratio);
    write(" Middel afstandskorrektion  " + cl::formatF(net.kmiddel, 12, 10));
    write(" Middel kote                " + cl::formatF(net.hmiddel, 9, 3) + " m");
    write(" Middel jordradius          " + cl::formatI(static_cast<long long>(p.real(19)), 9) +
          " m");
    write(yesLine(std::abs(net.hmiddel) > 0.01 && p.yes(72), "Afstande",
                  "reduceret for højde over geoide"_cp));
    write(yesLine(p.yes(73) && projectedSystem(), "Afstande", "korrigeret for systemprojektion"));
    write(yesLine(p.yes(74) && projectedSystem(), "Retninger", "korrigeret for systemprojektion"));
}

void coordinateObservations(const NetworkRecords& net) {
    if (net.coordinateObservations.empty())
        return;
    newPage(" Koordinatobservationer ");
    write(" ---------------------- ");
    blank();
    pointHeading(false);
    for (const CoordinateObservation& k : net.coordinateObservations)
        pointLine(k.kobsnr, k.code, k.kobsx, k.kobsy, kMissing);
}

void observationHeadings() {
    const cl::Parameters& p = parameters();
    if (wide()) {
        columnHeading({{1, 2, 13, p.text(37)},
                       {1, 14, 23, p.text(38)},
                       {1, 28, 31, "Hor."},
                       {1, 37, 44, "V (hor.)"},
                       {1, 47, 49, "P*V"},
                       {1, 55, 58, "Zen."},
                       {1, 63, 71, "Skr.afst."},
                       {1, 75, 83, "Kor.afst."},
                       {1, 88, 96, "V (afst.)"},
                       {1, 99, 101, "P*V"},
                       {1, 105, 110, "Bemrk."},
                       {1, 116, 121, "Pktnr."},
                       {2, 28, 30, "gon"},
                       {2, 39, 40, "cc"},
                       {2, 55, 57, "gon"},
                       {2, 66, 66, "m"},
                       {2, 78, 78, "m"},
                       {2, 91, 92, "mm"}});
    } else {
        columnHeading({{1, 2, 13, p.text(37)},
                       {1, 17, 20, "Hor."},
                       {1, 26, 33, "V (hor.)"},
                       {1, 36, 38, "P*V"},
                       {1, 44, 47, "Zen."},
                       {1, 52, 60, "Skr.afst."},
                       {1, 65, 73, "V (afst.)"},
                       {1, 76, 78, "P*V"},
                       {2, 17, 19, "gon"},
                       {2, 29, 30, "cc"},
                       {2, 44, 46, "gon"},
                       {2, 55, 55, "m"},
                       {2, 68, 69, "mm"}});
    }
}

bool differs(const AprioriErrors& a, const AprioriErrors& b) {
    return std::abs(a.directionSmallUnits - b.directionSmallUnits) > 0.001 ||
           std::abs(a.directionCentringCm - b.directionCentringCm) > 0.001 ||
           std::abs(a.distancePpm - b.distancePpm) > 0.001 ||
           std::abs(a.distanceCentringCm - b.distanceCentringCm) > 0.001;
}

void observations(const NetworkRecords& net) {
    const cl::Parameters& p = parameters();
    const PointIndex index(net, net.npktber);
    const bool wideTable = wide();
    AprioriErrors previous{p.real(12), p.real(13), p.real(14), p.real(15)};
    for (std::size_t i = 0; i < net.stations.size(); ++i) {
        const Station& st = net.stations[i];
        if (i == 0 || cl::listingState().lineCount - 1 > pageLength() - 10) {
            observationsTitle();
            observationHeadings();
        }
        blank();
        if (differs(st.apriori, previous)) {
            write(" NB: Nye apriori middelfejl:");
            write(" Retning       " + cl::formatF(st.apriori.directionSmallUnits, 5, 1) + " cc");
            write(" Cen. retning " + cl::formatF(st.apriori.directionCentringCm, 6, 2) + " cm");
            write(" Afstand      " + cl::formatF(st.apriori.distancePpm, 5, 1) + " ppm");
            write(" Cen. afstand " + cl::formatF(st.apriori.distanceCentringCm, 6, 2) + " cm");
            blank();
        }
        previous = st.apriori;
        write(" Opstillingspunkt: " + padded(st.opstnr, kPointNumberLength) + " (rep.hor.:" +
              cl::formatI(st.nrep1, 3) + ", rep.afs.:" + cl::formatI(st.nrep2, 3) + ")");
        blank();
        const int stationIndex = index.find(st.opstnr);
        for (const Sight& s : st.sights) {
            double corrected = kMissing;
            double distanceResidual = kMissing;
            double distanceStandardised = kMissing;
            if (!isMissing(s.afst)) {
                corrected = s.afst;
                const int target = index.find(s.sigtnr);
                if (!isMissing(s.zenit) && stationIndex >= 0 && target >= 0) {
                    double zenith = s.zenit;
                    corrected = _getafs_(net, s.afst, zenith, stationIndex, target).distance;
                }
                distanceResidual = scaled(s.distanceResidual, 1000.0);
                distanceStandardised = s.distanceStandardisedResidual;
            }
            const double direction = inAngleUnit(s.retn);
            const double directionResidual =
                scaled(s.directionResidual, net.settings.smallAngleUnitsPerRadian);
            const double zenith = inAngleUnit(s.zenit);
            std::string line;
            if (wideTable) {
                std::string remark(11, ' ');
                if (!isMissing(s.directionStandardisedResidual) &&
                    s.directionStandardisedResidual > 3.0)
                    remark.replace(0, 5, "PVh>3");
                if (!isMissing(distanceStandardised) && distanceStandardised > 3.0)
                    remark.replace(5, 5, "PVa>3");
                const double values[8] = {direction,
                                          directionResidual,
                                          s.directionStandardisedResidual,
                                          zenith,
                                          s.afst,
                                          corrected,
                                          distanceResidual,
                                          distanceStandardised};
                cl::_wnu132_(line, s.sigtnr, s.sigtkode, values, remark);
            } else {
                const double values[7] = {direction,
                                          directionResidual,
                                          s.directionStandardisedResidual,
                                          zenith,
                                          s.afst,
                                          distanceResidual,
                                          distanceStandardised};
                cl::_wnu80_(line, s.sigtnr, values);
            }
            write(line);
        }
    }
}

} // namespace

void _net5_(const NetworkRecords& net) {
    sectionStart(net.settings.planning);
    fixedPoints(net);
    newPoints(net, 0, net.npkt, " Nye punkter", " Nye punkter (fortsat)");
    if (net.npkt != net.nny)
        newPoints(net, net.npkt, net.nny, " Nye punkter (ikke overbestemte)",
                  " Nye punkter (ikke overbest., fortsat)");
    statistics(net);
    coordinateObservations(net);
    observations(net);
}

} // namespace zov::zovnet
