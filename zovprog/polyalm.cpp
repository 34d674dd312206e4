// POLYALM: a traverse between known start and end stations, each oriented by a sight
// to a known point; the angular and the linear misclosure are spread in equal shares.
// An end station that is not known leaves the traverse open at its end.

#include "complib/angles.h"
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/listing_lines.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/reference_table.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/program_frame.h"
#include "zovprog/traverse_input.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::zovprog;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace polyalm {
namespace {

// Computes a traverse in radians from a Traverse already read and lists the result. compute()
// places and orients the start, tries the same at the end, turns the sights into legs, chains
// angles into bearings and bearings into coordinates, and spreads the misclosures. The bearings
// are corrected before any coordinate is computed, so the linear misclosure holds only what those
// corrections leave. list() then reads the members compute() filled, with open and endOriented
// deciding which closing blocks appear.
constexpr std::string_view kFatalEnd = "Program slutter p.g.a. fejl !";

// Y, X and Z are indexed by point: 1 is the start's orientation target, 2 the start station, j + 1
// station j, n + 1 the end station and n + 2 its orientation target. length, bearing and rise at k
// belong to the leg from point k to k + 1, and angle at k to the turn at point k. With n = 4 the
// stations are points 2 to 5 and the legs 2 to 4.
class PolyalmRun {
public:
    explicit PolyalmRun(const Traverse& traverse) : t(traverse), n(traverse.size()) {
        // Index 0 stays unused and the highest index is n + 2, hence n + 3 elements.
        const std::size_t size = static_cast<std::size_t>(n + 3);
        Y.assign(size, 0.0);
        X.assign(size, 0.0);
        Z.assign(size, 0.0);
        length.assign(size, 0.0);
        bearing.assign(size, 0.0);
        angle.assign(size, 0.0);
        // Rises start as missing, not 0, so that a leg without a measured rise is not taken as
        // level.
        rise.assign(size, kMissingReal);
    }

    // The computation; false after a fatal error (reported, the end message sent).
    bool compute() {
        if (!placeStart() || !orientStart())
            return fatal();
        // Must come before orientEnd() and legs(), because it settles open and gives the end
        // station the coordinates its orientation starts from. An unknown end is reported but does
        // not stop the run.
        placeEnd();
        if (!open)
            orientEnd();
        if (!legs())
            return fatal();
        bearings();
        if (!open && endOriented)
            spreadAngularMisclosure();
        coordinates();
        if (!open)
            spreadLinearMisclosure();
        return true;
    }

    // Call only after compute() has returned true: startSight is 0 until then, and entry(0) would
    // index outside the sights.
    void list() {
        writeTraverseListingHead();
        listTables();
        listMisclosures();
    }

private:
    std::size_t at(int k) const { return static_cast<std::size_t>(k); }
    // Sights are numbered from 1 here, as firstSight() returns them; its 0 means no sight and must
    // not be passed on.
    const TraverseSight& entry(int p) const { return t.ordered[static_cast<std::size_t>(p - 1)]; }

    bool fatal() {
        _wrmsg_(kFatalEnd);
        return false;
    }

    bool placeStart() {
        std::int32_t status = 0;
        _fpunkt_(t.station(1), t.fixedCount, "Start opstilling ikke fundet", Y[at(2)], X[at(2)],
                 Z[at(2)], status);
        return status == 0;
    }

    // The orientation of a station at point `k` from ordered entry p: false when the
    // target is not known, coincides with the station or has no direction.
    bool orientation(int p, int k, int known, double& zero) {
        const TraverseSight& sight = entry(p);
        if (!present(sight.direction))
            return false;
        std::int32_t status = 0;
        double y = 0, x = 0, h = 0;
        _fpunkt_(sight.target, t.fixedCount, "INGEN", y, x, h, status);
        if (status != 0)
            return false;
        const double toTarget = _alfa_(X[at(k)], Y[at(k)], x, y, status);
        if (status != 0)
            return false;
        // The bearing of the circle's zero direction, raised by a full turn when negative: a
        // bearing of 1.0 and a direction of 5.0 give -4.0, stored as 2.283. Adding it to another
        // direction from the same station gives that sight's bearing.
        zero = toTarget - sight.direction;
        if (sight.direction > toTarget)
            zero += kTwoPi;
        // Stored only after every test has passed, so a rejected sight leaves the slot alone and
        // the listing shows the target really used.
        Y[at(known)] = y;
        X[at(known)] = x;
        Z[at(known)] = h;
        return true;
    }

    // The first startCount ordered sights are tried in order and the first usable one decides; the
    // others are not averaged in. Without one there is no bearing to begin from, so the run ends.
    bool orientStart() {
        for (int p = 1; p <= t.startCount; ++p)
            if (orientation(p, 2, 1, startZero)) {
                startSight = p;
                return true;
            }
        _wrerr_("Kendt obs. fra start opstilling ikke fundet");
        return false;
    }

    void placeEnd() {
        std::int32_t status = 0;
        _fpunkt_(t.station(n), t.fixedCount, "Slut opstilling ikke fundet", Y[at(n + 1)],
                 X[at(n + 1)], Z[at(n + 1)], status);
        // On an open traverse, coordinates() later fills slot n + 1 by computation; otherwise that
        // slot keeps the known values the linear misclosure is measured against.
        open = status != 0;
    }

    // Searches the last endCount sights from the back, so the last usable one decides. Failure is
    // not fatal: endOriented stays false, the angular misclosure is skipped and the linear one is
    // still spread.
    void orientEnd() {
        const int last = static_cast<int>(t.ordered.size());
        for (int p = last; p > last - t.endCount; --p)
            if (orientation(p, n + 1, n + 2, endZero)) {
                endSight = p;
                endOriented = true;
                return;
            }
        _wrerr_("Kendt obs. fra slut opstilling ikke fundet");
    }

    bool legs() {
        for (int j = 1; j <= n - 1; ++j) {
            const int k = t.firstSight(j, j + 1);
            const TraverseSight& fore = entry(k);
            double d = horizontalLength(fore);
            if (!present(d)) {
                // The backsight measured from the far end; the last one with a distance decides.
                for (int p = t.firstSight(j + 1, j); p != 0; p = t.firstSight(j + 1, j, p + 1))
                    if (present(horizontalLength(entry(p))))
                        d = horizontalLength(entry(p));
            }
            if (!present(d)) {
                // A leg of no length would put the station on its predecessor.
                _wrerr_("Der mangler en afstand i polygonen");
                return false;
            }
            length[at(j + 1)] = d;
            // The rise needs all four values from the foresight itself; a length borrowed from the
            // backsight gives none. A distance of 100 at zenith 1.5 with heights 1.6 and 1.5 gives
            // 7.074 + 0.1 = 7.174.
            if (present(fore.zenith) && present(fore.instrumentHeight) &&
                present(fore.targetHeight) && present(fore.distance))
                rise[at(j + 1)] = fore.distance * std::cos(fore.zenith) + fore.instrumentHeight -
                                  fore.targetHeight;
            // The sight ordered just before the foresight serves as the backsight, so this relies
            // on the order of the sights. The start station has none: its angle is the plain
            // direction, to which bearings() adds startZero.
            const double back = j == 1 ? 0.0 : entry(k - 1).direction;
            if (!present(fore.direction) || !present(back)) {
                _wrerr_("Der mangler en retning i polygonen");
                return false;
            }
            angle[at(j + 1)] = fore.direction - back;
            if (angle[at(j + 1)] < 0)
                angle[at(j + 1)] += kTwoPi;
        }
        // The direction back to the previous station closes the angles. It may be missing when the
        // end is open or unoriented, since only spreadAngularMisclosure() uses it.
        angle[at(n + 1)] = entry(t.firstSight(n, n - 1)).direction;
        if (!open && endOriented && !present(angle[at(n + 1)])) {
            _wrerr_("Der mangler en retning i polygonen");
            return false;
        }
        return true;
    }

    void bearings() {
        // From the second station on, a turn of exactly kPi means straight ahead and keeps the
        // bearing. The values are not reduced to one turn; sine and cosine do not mind, and the
        // misclosure removes whole turns itself.
        bearing[at(2)] = startZero + angle[at(2)];
        for (int k = 3; k <= n; ++k)
            bearing[at(k)] = bearing[at(k - 1)] + angle[at(k)] - kPi;
    }

    void spreadAngularMisclosure() {
        const double W = endZero + angle[at(n + 1)] - bearing[at(n)] + kPi;
        // Reduced by the nearest whole multiple of a half-turn: a mixed face at the end
        // station shows as no misclosure, so a reduction by an odd multiple is told.
        const double m = std::round(W / kPi);
        // The remainder lies within a quarter turn either way. W = 6.2842 gives m = 2 and a
        // misclosure of 0.0010; W = 3.1426 gives m = 1, the same misclosure and the warning.
        misclosure = W - m * kPi;
        if (std::fmod(std::fabs(m), 2.0) == 1.0)
            _wrerr_(" Advarsel: Vinkelgabet er reduceret med en halv omgang !");
        // Each of the n station angles takes one share, and a bearing collects the shares of all
        // angles before it. With n = 4 the three legs get 1/4, 2/4 and 3/4; the last quarter
        // belongs to the closing angle at the end station.
        for (int k = 2; k <= n; ++k)
            bearing[at(k)] += (k - 1) * misclosure / n;
    }

    void coordinates() {
        // With a known end the chain stops one point short, so that its catalogue coordinates are
        // not overwritten.
        const int last = open ? n + 1 : n;
        for (int k = 3; k <= last; ++k) {
            Y[at(k)] = Y[at(k - 1)] + length[at(k - 1)] * std::sin(bearing[at(k - 1)]);
            X[at(k)] = X[at(k - 1)] + length[at(k - 1)] * std::cos(bearing[at(k - 1)]);
            // A height follows only from a known height and a measured rise.
            Z[at(k)] = present(Z[at(k - 1)]) && present(rise[at(k - 1)])
                           ? Z[at(k - 1)] + rise[at(k - 1)]
                           : kMissingReal;
        }
    }

    void spreadLinearMisclosure() {
        // Known minus computed end position, so the shares are added. The last leg is worked out
        // here because coordinates() stopped before it.
        fY = Y[at(n + 1)] - (Y[at(n)] + length[at(n)] * std::sin(bearing[at(n)]));
        fX = X[at(n + 1)] - (X[at(n)] + length[at(n)] * std::cos(bearing[at(n)]));
        // One missing rise makes every later height missing, so a height gap exists only when the
        // whole chain is measured.
        fZ = present(Z[at(n + 1)]) && present(Z[at(n)]) && present(rise[at(n)])
                 ? Z[at(n + 1)] - (Z[at(n)] + rise[at(n)])
                 : kMissingReal;
        const double legsCount = n - 1;
        // Shares go by the number of legs, not their lengths: with n = 4, points 3 and 4 get 1/3
        // and 2/3 of the gap. Start and end stay fixed.
        for (int k = 3; k <= n; ++k) {
            Y[at(k)] += (k - 2) * fY / legsCount;
            X[at(k)] += (k - 2) * fX / legsCount;
            if (present(fZ) && present(Z[at(k)]))
                Z[at(k)] += (k - 2) * fZ / legsCount;
        }
    }

    std::string pointLine(std::string_view number, std::string_view code, int k) const {
        std::string line(80, ' ');
        _rwpktq_(line, number, code, Y[at(k)], X[at(k)], Z[at(k)]);
        return line;
    }

    void listTables() {
        listLine(" Koordinater til fixpunkter");
        listLine(" " + std::string(26, '-'), 1);
        listLine(traversePointHeading(true));
        listLine(pointLine(t.station(1), t.stationCodes[0], 2));
        listLine(pointLine(entry(startSight).target, entry(startSight).targetCode, 1));
        if (!open) {
            listLine(
                pointLine(t.station(n), t.stationCodes[static_cast<std::size_t>(n - 1)], n + 1));
            // Without an end orientation there is no end orientation point to show.
            if (endOriented)
                listLine(pointLine(entry(endSight).target, entry(endSight).targetCode, n + 2));
        }
        listLine(" ");
        listLine(" Koordinater til polygon punkter");
        listLine(" " + std::string(31, '-'), 1);
        listLine(traversePointHeading(true));
        // An unknown end station counts as a computed point and is listed and written here; a
        // known one already stands among the fixed points.
        const int last = open ? n : n - 1;
        for (int j = 2; j <= last; ++j) {
            const std::string& code = t.stationCodes[static_cast<std::size_t>(j - 1)];
            if (t.pointsOpened)
                writeTraversePoint(t.station(j), code, Y[at(j + 1)], X[at(j + 1)], Z[at(j + 1)]);
            listLine(pointLine(t.station(j), code, j + 1));
        }
        listLine(" ");
        listLine(" Observationer");
        listLine(" " + std::string(13, '-'), 1);
        listLine(traverseObservationHeading(), 1);
        for (int j = 1; j <= n; ++j) {
            if (j >= 2)
                listLine(" ");
            // A missing instrument height prints as 0.000. This touches the listing only; legs()
            // tests the heights held by the sights.
            double ih = t.instrumentHeights[static_cast<std::size_t>(j - 1)];
            if (!present(ih))
                ih = 0.0;
            const std::string number = j == 1 ? " 1" : " " + formatI(j, 2);
            listLine(number + ". opstilling, Instr.hd.: " + formatF(ih, 5, 3));
            listLine(
                traverseStationLine(t.station(j), t.stationCodes[static_cast<std::size_t>(j - 1)]));
            for (const TraverseSight& sight : t.ordered)
                if (sight.station == t.station(j))
                    listLine(traverseObservationLine(sight));
        }
    }

    std::string gapLine(std::string_view label, double value) const {
        std::string line = std::string(13, ' ') + std::string(label) + " = " +
                           (present(value) ? formatF(value, 6, 3) : std::string(6, ' ')) + " M.";
        return fixedText(line, 80);
    }

    // The traverse's length: its legs from the start station to the end station.
    double traverseLength() const {
        double total = 0;
        for (int k = 2; k <= n; ++k)
            total += length[at(k)];
        return total;
    }

    void listMisclosures() {
        listLine(std::string(80, ' '), 1, pageLength() - 19);
        listLine(std::string(" Polygonlængde : "_cp) + formatF(traverseLength(), 10, 3) + " M.", 1);
        const bool angular = !open && endOriented;
        if (angular) {
            const std::string unit = fixedText(runState().parameters.text(1), 10);
            listLine(fixedText(" Vinkelgab : " + formatF(_frrad_(misclosure), 8, 4) + " " +
                                   unit.substr(4, 6),
                               80));
        }
        if (open)
            return;
        listLine(angular ? " " + std::string(30, '-') : std::string(" "), 1);
        listLine(" ", 1);
        listLine(" Koordinatgab", 1);
        const Parameters& p = runState().parameters;
        // Only the order of the two gaps follows the chosen axis order; the labels come from the
        // parameters.
        double first = fY, second = fX;
        if (runState().northFirst)
            std::swap(first, second);
        std::string heightLabel = fixedText(p.text(41), 10);
        _hjuster_(heightLabel);
        listLine(gapLine(fixedText(p.text(39), 12), first));
        listLine(gapLine(fixedText(p.text(40), 12), second));
        listLine(gapLine(formatA(trimRight(heightLabel), 12), fZ));
        // Example of the ratio below: a gap of 0.050 over a length of 1000 gives 1:20000.
        const double linear = std::hypot(fY, fX);
        listLine(gapLine("Lineært gab"_cp, linear));
        listLine(" " + std::string(38, '-'), 1);
        // The linear misclosure against the length, as 1:N; a gap that rounds to 0.000 m
        // has no meaningful ratio.
        if (linear >= 0.0005)
            listLine(
                std::string(" Relativ nøjagtighed : 1:"_cp) +
                    formatI(static_cast<std::int64_t>(std::round(traverseLength() / linear)), 8),
                1);
        else
            listLine(std::string(" Relativ nøjagtighed : lineært gab under 0.5 mm"_cp), 1);
    }

    // Held by reference, so the Traverse must outlive the run object.
    const Traverse& t;
    int n;
    std::vector<double> Y, X, Z, length, bearing, angle, rise;
    double startZero = 0, endZero = 0, misclosure = 0;
    double fY = 0, fX = 0, fZ = kMissingReal;
    int startSight = 0, endSight = 0;
    bool open = false, endOriented = false;
};

} // namespace
} // namespace polyalm

// The string lengths follow after all the pointers, in the same order as the strings. PolyalmRun
// goes in as a template argument, so its public members are what the shared frame can build on.
ZOV_EXPORT void POLYALM(std::int32_t* fixedCatalogues, const char* folder, const char* control,
                        const char* observations, const char* points, const char* listing,
                        int folderLength, int controlLength, int observationsLength,
                        int pointsLength, int listingLength) {
    using namespace polyalm;
    runTraverseExport<PolyalmRun>("POLYALM", fixedCatalogues, folder, control, observations, points,
                                  listing, folderLength, controlLength, observationsLength,
                                  pointsLength, listingLength);
}
