#include "zovprog/horud_listing.h"

#include "complib/angles.h"
#include "complib/fortran_format.h"
#include "complib/listing_lines.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/program_frame.h"

#include <cmath>

namespace zov::zovprog {

using namespace zov::complib;
using namespace zov::platform::literals;

namespace {

// An angle in the current unit, or the missing value as it stands.
double units(double radians) {
    return present(radians) ? _frrad_(radians) : kMissingReal;
}

// An Fw.d field, blank for a missing value.
std::string field(double value, int width, int decimals) {
    return present(value) ? formatF(value, width, decimals)
                          : std::string(static_cast<std::size_t>(width), ' ');
}

std::string caption(int entry) {
    std::string text = runState().parameters.text(entry);
    _stgbln_(text);
    return fixedText(text, 6);
}

std::string shortUnit() {
    return fixedText(fixedText(runState().parameters.text(1), 10).substr(4), 4);
}

// `text` in a field of `width`, placed as "  cc  " and "   cc    " are.
std::string centred(const std::string& text, std::size_t width) {
    const std::size_t left = text.size() >= width ? 0 : (width - text.size()) / 2;
    return fixedText(std::string(left, ' ') + text, width);
}

std::string longUnit() {
    return fixedText(fixedText(runState().parameters.text(1), 10).substr(3), 6);
}

void blank() {
    listLine(" ");
}

void stationStart() {
    listingState().lineCount = 2;
    if (listingState().pageCount <= 1)
        blank();
    else
        listLine(" ", 0, 1);
}

void observationHeads(bool twoFace) {
    std::string heads(1, ' ');
    putAt(heads, 4, caption(37));
    putAt(heads, 17, caption(38));
    putAt(heads, 31, "Hor.");
    putAt(heads, 41, "Zen.");
    if (twoFace)
        putAt(heads, 48, "Prhd.");
    putAt(heads, 57, "Afst.");
    listLine(heads);
    std::string unitLine(1, ' ');
    putAt(unitLine, 31, shortUnit());
    putAt(unitLine, 41, shortUnit());
    if (twoFace)
        putAt(unitLine, 50, "m");
    putAt(unitLine, 59, "m");
    listLine(unitLine);
}

void resultRows(const StationResult& r) {
    for (const TargetResult& t : r.results) {
        std::string line;
        _rwken_(line, t.number, t.code, units(t.direction), units(t.zenith), t.targetHeight,
                t.distance);
        listLine(line);
    }
}

// Difference of two directions brought to the same side of the wrap.
double directionDifference(double a, double b) {
    double d = a - b;
    if (d > kPi)
        d -= kTwoPi;
    if (d < -kPi)
        d += kTwoPi;
    return d;
}

void setTable(const ListedStation& station, const StationResult& r, int s) {
    const int T = r.targets;
    listLine(std::string(129, '-'), 1, pageLength() - 10);
    listLine(" Opstilling: " + fixedText(station.number, 12) + "   -  " + formatI(s + 1, 2) +
             ". sats");
    listLine(" " + std::string(40, '-'));
    blank();
    std::string groups(1, ' ');
    putAt(groups, 14, "----------------Horisontalvinkler----------------- ");
    putAt(groups, 70, "------Vertikalvinkler------ ");
    putAt(groups, 101, "-----Afstande------");
    listLine(groups);
    blank();
    const std::string point = caption(37);
    std::string heads(1, ' ');
    putAt(heads, 2, point);
    putAt(heads, 16, "Hor(1)");
    putAt(heads, 27, "Hor(Mid)");
    putAt(heads, 39, "Hor(Red)");
    putAt(heads, 51, "d(Hor)");
    putAt(heads, 60, "v(Hor)");
    putAt(heads, 72, "Zen(1)");
    putAt(heads, 82, "Zen(Mid)");
    putAt(heads, 92, "d(Zen)");
    putAt(heads, 105, "Afst");
    putAt(heads, 114, "d(Afst)");
    putAt(heads, 123, point);
    listLine(heads);
    const std::string unit = longUnit();
    std::string unitLine(1, ' ');
    putAt(unitLine, 16, unit);
    putAt(unitLine, 27, fixedText(unit, 8));
    putAt(unitLine, 39, fixedText(unit, 8));
    // The difference columns in the unit they are given in (arc seconds for "360 GMS").
    const std::string small = centred(smallDifferenceUnitName(), 6);
    putAt(unitLine, 51, small);
    putAt(unitLine, 60, small);
    putAt(unitLine, 72, unit);
    putAt(unitLine, 82, fixedText(unit, 8));
    putAt(unitLine, 92, small);
    putAt(unitLine, 105, "  m ");
    putAt(unitLine, 114, "   mm ");
    listLine(unitLine);
    blank();

    // The set's orientation term: the mean of its d(Hor) over its directions.
    std::vector<double> dHor(static_cast<std::size_t>(T), kMissingReal);
    double sum = 0;
    for (int t = 0; t < T; ++t) {
        const double R = r.cells[s][t].reduced, mean = r.results[t].direction;
        if (present(R) && present(mean)) {
            dHor[t] = smallDifferenceUnits(R - mean);
            sum += dHor[t];
        }
    }
    const double c = sum / T;
    for (int t = 0; t < T; ++t) {
        const SetCell& cell = r.cells[s][t];
        const TargetResult& target = r.results[t];
        const Sight& first = r.pairs[static_cast<std::size_t>(s * r.sightsPerSet + 2 * t)];
        std::string line(132, ' ');
        putAt(line, 2, fixedText(first.number, 12));
        putAt(line, 14, field(units(first.direction), 9, 4));
        putAt(line, 23, field(units(cell.mean), 12, 4));
        putAt(line, 35, field(units(cell.reduced), 12, 4));
        putAt(line, 48, field(dHor[t], 9, 0));
        putAt(line, 57, field(present(dHor[t]) ? dHor[t] - c : kMissingReal, 9, 0));
        putAt(line, 66, field(units(first.zenith), 13, 4));
        putAt(line, 79, field(units(cell.zenith), 11, 4));
        const bool zenithBoth = present(cell.zenith) && present(target.zenith);
        putAt(line, 92,
              field(zenithBoth ? smallDifferenceUnits(cell.zenith - target.zenith) : kMissingReal,
                    6, 0));
        putAt(line, 98, field(cell.distance, 13, 4));
        const bool distanceBoth = present(cell.distance) && present(target.distance);
        putAt(
            line, 111,
            field(distanceBoth ? 1000.0 * (cell.distance - target.distance) : kMissingReal, 9, 0));
        putAt(line, 123, fixedText(first.number, 9));
        listLine(line);
    }
    listLine(" ", 1, pageLength() - 8);

    std::string heads2(1, ' ');
    putAt(heads2, 2, point);
    putAt(heads2, 16, "Hor(2)");
    putAt(heads2, 27, "dHor(1-2)");
    putAt(heads2, 72, "Zen(2)");
    putAt(heads2, 82, "dZen(1-2)");
    putAt(heads2, 123, point);
    listLine(heads2);
    std::string units2(1, ' ');
    putAt(units2, 16, unit);
    const std::string small2 = centred(smallDifferenceUnitName(), 9);
    putAt(units2, 27, small2);
    putAt(units2, 72, unit);
    putAt(units2, 82, small2);
    listLine(units2);
    blank();
    for (int t = 0; t < T; ++t) {
        const SetCell& cell = r.cells[s][t];
        const std::size_t a = static_cast<std::size_t>(s * r.sightsPerSet + 2 * t);
        const Sight& first = r.pairs[a];
        const Sight& partner = r.pairs[a + 1];
        std::string line(132, ' ');
        putAt(line, 2, fixedText(partner.number, 12));
        putAt(line, 14, field(units(partner.direction), 10, 4));
        const bool both = present(first.direction) && present(cell.mean);
        putAt(
            line, 24,
            field(both ? 2.0 * smallDifferenceUnits(directionDifference(first.direction, cell.mean))
                       : kMissingReal,
                  12, 0));
        if (present(partner.direction))
            putAt(line, 66, field(units(partner.zenith), 13, 4));
        const bool zenithBoth = present(first.zenith) && present(cell.zenith);
        putAt(line, 79,
              field(zenithBoth ? 2.0 * smallDifferenceUnits(first.zenith - cell.zenith)
                               : kMissingReal,
                    9, 0));
        putAt(line, 123, fixedText(partner.number, 9));
        listLine(line);
    }
}

} // namespace

void listHorudOptions(bool repetitionsFixed, bool doubleSights) {
    if (repetitionsFixed) {
        blank();
        listLine(" Antal repetioner fastholdes til 1");
    }
    if (doubleSights) {
        blank();
        listLine(" NB: Dobbelt sigter midlet inden udjævning"_cp);
    }
}

void listHorudStation(const ListedStation& station, bool setTables) {
    const StationResult& r = *station.result;
    stationStart();
    if (r.kind == StationResult::Kind::OneFace) {
        listLine(" Opstilling: " + fixedText(station.number, 12) + "  -  Een kikkertstilling");
        listLine(" " + std::string(50, '*'));
        blank();
        blank();
        observationHeads(false);
        for (const Sight& s : *station.sights) {
            std::string line;
            _rwken_(line, s.number, s.code, units(s.direction), units(s.zenith), s.targetHeight,
                    s.distance);
            listLine(line);
        }
        blank();
        listLine("Reduceret middel");
        blank();
        resultRows(r);
        return;
    }

    listLine(" Opstilling: " + fixedText(station.number, 12) + "   -  Middelsats");
    listLine(" " + std::string(40, '*'));
    blank();
    if (r.hasStandardError)
        listLine(" Retningsmiddelfejl: " + formatF(smallDifferenceUnits(r.standardError), 6, 1) +
                 " " + smallDifferenceUnitName());
    if (r.sightsPerSet == 2) {
        listLine(" Advarsel: Kun sigte til 1 punkt !");
        _wrerr_(" Advarsel: Kun sigte til 1 punkt !");
    }
    listLine(" Antal satser      : " + formatI(r.sets, 6));
    listLine(" " + std::string(29, '-'));
    blank();
    observationHeads(true);
    resultRows(r);
    if (setTables)
        for (int s = 0; s < r.sets; ++s)
            setTable(station, r, s);
}

} // namespace zov::zovprog
