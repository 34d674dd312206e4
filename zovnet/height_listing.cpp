// The height section of the result listing and the catalogue of new points of a
// height run. Every line goes through the run's listing writer, which pages it.
#include "zovnet/height_listing.h"

#include "complib/angles.h"
#include "complib/fortran_format.h"
#include "complib/listing_lines.h"
#include "complib/record_writers.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "platform/cp1252.h"
#include "zovnet/listing_output.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zov::zovnet {

namespace {

using namespace zov::platform::literals;
namespace cl = zov::complib;

using namespace listing;

std::string_view numberText(const std::string& number) {
    const std::size_t end = number.find_last_not_of(' ');
    return end == std::string::npos ? std::string_view(" ")
                                    : std::string_view(number).substr(0, end + 1);
}

bool numberBefore(const HeightPoint& a, const HeightPoint& b) {
    const std::string_view ta = numberText(a.pktnr);
    const std::string_view tb = numberText(b.pktnr);
    if (ta.size() != tb.size())
        return ta.size() < tb.size();
    return std::string_view(a.pktnr) < std::string_view(b.pktnr);
}

void newHeightPointHeading(std::string_view title) {
    const cl::Parameters& p = parameters();
    write(title);
    blank();
    std::string line(57, ' ');
    place(line, 2, 13, p.text(37));
    place(line, 14, 25, p.text(39));
    place(line, 27, 38, p.text(40));
    place(line, 40, 49, p.text(41));
    place(line, 55, 57, "M-Z");
    write(line);
}

void newHeightPoints(const HeightNetwork& h, int from, int to, std::string_view continued) {
    for (int i = from; i < to; ++i) {
        if (cl::listingState().lineCount - 1 == pageLength()) {
            blank();
            newHeightPointHeading(continued);
        }
        const HeightPoint& pt = h.points[i];
        std::string line;
        cl::_whpkt_(line, pt.pktnr, pt.x, pt.y, pt.z, pt.mh);
        write(line);
    }
}

void heightStatistics(const NetworkRecords& net, const HeightNetwork& h, int overdetermined) {
    const cl::Parameters& p = parameters();
    pageGuard(20);
    write(" Statistik:  Højde udjævning"_cp);
    write(" ---------------------------");
    blank();
    write(unitWeightLine(h.m0, h.withoutRedundancy));
    write(" Middel jordradius        = " +
          cl::formatI(static_cast<long long>(std::trunc(p.real(19))), 9) + " m");
    write(" Refraktions koefficient   = " + cl::formatF(p.real(20), 9, 3));
    blank();
    write(" Standard middelfejl:");
    write(" Middelfejl zenitvinkel  " + cl::formatF(p.real(16), 5, 1) + " cc");
    write(" Middelfejl cen. zen.    " + cl::formatF(p.real(17), 5, 2) + " cm");
    write(" Middelfejl geo. nivell. " + cl::formatF(p.real(18), 5, 2) + " mm/km");
    write(" Middelfejl refrak. koef. " + cl::formatF(kRefractionStandardError, 6, 3) + " ");
    blank();
    countLine(" Antal opstillinger         ", static_cast<long long>(net.stations.size()));
    countLine(" Antal zenitvinkler         ", h.nzen);
    countLine(" Antal kotedifferencer      ", h.nhdif);
    countLine(" Antal faste punkter        ", h.nfix);
    countLine(" Antal punkter i udjævning  "_cp, h.npkt());
    countLine(" Antal overbestemte punkter ", overdetermined);
}

void heightObservationHeadings() {
    const cl::Parameters& p = parameters();
    if (wide()) {
        columnHeading({{1, 2, 13, p.text(37)},
                       {1, 14, 23, p.text(38)},
                       {1, 24, 29, " Prhd."},
                       {2, 24, 29, "   m  "},
                       {1, 31, 39, "   Zen.  "},
                       {2, 31, 39, "    gon  "},
                       {1, 41, 50, "  V (zen.)"},
                       {2, 41, 50, "     cc   "},
                       {1, 52, 56, " P*V "},
                       {1, 58, 68, " H.diff.   "},
                       {2, 58, 68, "     m     "},
                       {1, 70, 80, " V (Hdiff) "},
                       {2, 70, 80, "     mm    "},
                       {1, 82, 86, " P*V "},
                       {1, 90, 100, "   Afst.   "},
                       {2, 90, 100, "     m     "},
                       {1, 104, 114, " Bemrk.    "},
                       {1, 116, 126, "Pktnr.     "}});
    } else {
        columnHeading({{1, 2, 13, p.text(37)},
                       {1, 14, 19, " Prhd."},
                       {2, 14, 19, "   m  "},
                       {1, 20, 28, "   Zen.  "},
                       {2, 20, 28, "   gon   "},
                       {1, 30, 39, "  V (zen.)"},
                       {2, 30, 39, "     cc   "},
                       {1, 41, 45, " P*V "},
                       {1, 47, 57, " H.diff.   "},
                       {2, 47, 57, "    m      "},
                       {1, 59, 69, "  V (hdiff)"},
                       {2, 59, 69, "     mm    "},
                       {1, 71, 75, " P*V "}});
    }
}

bool heightAprioriDiffers(const AprioriErrors& a, const AprioriErrors& b) {
    return std::abs(a.zenithCc - b.zenithCc) > 0.001 + 1e-9 ||
           std::abs(a.zenithCentringCm - b.zenithCentringCm) > 0.001 + 1e-9 ||
           std::abs(a.levellingMm - b.levellingMm) > 0.001 + 1e-9;
}

void observationLine(std::string_view number, std::string_view code, const double (&v)[8],
                     std::string_view remark) {
    std::string line;
    if (wide()) {
        cl::_whu132_(line, number, code, v, remark);
    } else {
        const double narrow[7] = {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
        cl::_whu80_(line, number, narrow);
    }
    write(line);
}

void heightObservations(const NetworkRecords& net) {
    const cl::Parameters& p = parameters();
    AprioriErrors previous;
    previous.zenithCc = p.real(16);
    previous.zenithCentringCm = p.real(17);
    previous.levellingMm = p.real(18);
    const double small = net.settings.smallAngleUnitsPerRadian;
    for (std::size_t i = 0; i < net.stations.size(); ++i) {
        const Station& st = net.stations[i];
        if (i == 0 || cl::listingState().lineCount - 1 > pageLength() - 10) {
            observationsTitle();
            heightObservationHeadings();
        }
        blank();
        if (heightAprioriDiffers(st.apriori, previous)) {
            write(" NB: Nye apriori middelfejl:");
            write(" Zenit vinkel  " + cl::formatF(st.apriori.zenithCc, 5, 1) + " cc");
            write(" Cen. zen.    " + cl::formatF(st.apriori.zenithCentringCm, 5, 2) + " cm");
            write(" Geo. nivell. " + cl::formatF(st.apriori.levellingMm, 5, 2) + " mm/km");
            blank();
        }
        previous = st.apriori;
        write(" Opstillingspunkt: " + padded(st.opstnr, kPointNumberLength) +
              " (Instr.hd.:" + cl::formatF(st.ih, 6, 3) + ", rep.zen.:" + cl::formatI(st.nrep3, 3) +
              ", rep.geo.:" + cl::formatI(st.nrep4, 3) + ")");
        blank();
        for (const Sight& s : st.sights) {
            if (isMissing(s.zenit) || isMissing(s.prhd))
                continue;
            std::string remark(11, ' ');
            if (!isMissing(s.zenithStandardisedResidual) && s.zenithStandardisedResidual > 3.0)
                remark.replace(0, 5, "PVz>3");
            const double values[8] = {s.prhd,
                                      inAngleUnit(s.zenit),
                                      scaled(s.zenithResidual, small),
                                      s.zenithStandardisedResidual,
                                      kMissing,
                                      kMissing,
                                      kMissing,
                                      s.afst};
            observationLine(s.sigtnr, padded(s.sigtkode, kPointCodeLength), values, remark);
        }
        for (const Levelling& lv : st.levellings) {
            if (isMissing(lv.distance))
                continue;
            std::string remark(11, ' ');
            if (!isMissing(lv.standardisedResidual) && lv.standardisedResidual > 3.0)
                remark.replace(5, 5, "PVg>3");
            const double values[8] = {kMissing,
                                      kMissing,
                                      kMissing,
                                      kMissing,
                                      lv.dh,
                                      scaled(lv.residual, -1000.0),
                                      lv.standardisedResidual,
                                      lv.distance};
            observationLine(lv.nivnr, lv.code, values, remark);
        }
    }
}

} // namespace

int sortHeightPoints(HeightNetwork& h) {
    // The table becomes new points first, then the fixed points.
    std::rotate(h.points.begin(), h.points.begin() + h.nfix, h.points.end());
    const auto newEnd = h.points.begin() + h.nny;
    std::stable_sort(h.points.begin(), newEnd, numberBefore);
    std::stable_sort(newEnd, h.points.end(), numberBefore);
    const auto once = std::stable_partition(h.points.begin(), newEnd,
                                            [](const HeightPoint& p) { return p.count != 1; });
    const int overdetermined = static_cast<int>(once - h.points.begin());
    for (auto it = once; it != newEnd; ++it)
        it->count = 2;
    return overdetermined;
}

void _hudskr_(const NetworkRecords& net, HeightNetwork& h, int channel) {
    const int overdetermined = sortHeightPoints(h);
    const cl::Parameters& p = parameters();
    if (channel > 0) {
        const bool withError = p.text(168) == cl::kYesWord;
        const std::string origin = cl::runState().originText;
        for (int i = 0; i < h.nny; ++i) {
            const HeightPoint& pt = h.points[i];
            std::string number = pt.pktnr;
            std::string code = pt.pktkode;
            cl::runState().extraReals = {kMissing, kMissing, withError ? pt.mh : kMissing};
            cl::runState().extraIntegers = {cl::kMissingInteger, cl::kMissingInteger};
            cl::_wpkt_(channel, number, code, pt.x, pt.y, pt.z, origin);
        }
    }
    if (!cl::runState().listingOpen)
        return;
    sectionStart(net.settings.planning);
    if (h.free) {
        write(" Frit net");
    } else {
        write(" Fastholdte koordinater");
        blank();
        pointHeading(true);
        for (int i = h.nny; i < h.npkt(); ++i) {
            const HeightPoint& pt = h.points[i];
            pointLine(pt.pktnr, pt.pktkode, pt.x, pt.y, pt.z);
        }
    }
    blank();
    newHeightPointHeading(" Nye punkter");
    newHeightPoints(h, 0, overdetermined, " Nye punkter (fortsat)");
    if (overdetermined < h.nny) {
        pageGuard(10);
        newHeightPointHeading(" Nye punkter (ikke overbestemte)");
        newHeightPoints(h, overdetermined, h.nny, " Nye punkter (ikke overbest., fortsat)");
    }
    heightStatistics(net, h, overdetermined);
    heightObservations(net);
}

} // namespace zov::zovnet
