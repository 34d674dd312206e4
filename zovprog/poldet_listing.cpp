#include "zovprog/poldet_listing.h"

#include "complib/angles.h"
#include "complib/fortran_format.h"
#include "complib/listing_lines.h"
#include "complib/missing_values.h"
#include "complib/reference_points.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/polar_settings.h"
#include "zovprog/program_frame.h"

#include <cmath>

namespace zov::zovprog {

using namespace zov::complib;
using namespace zov::platform::literals;

namespace {

const Parameters& parameters() {
    return runState().parameters;
}

char letter(int entry) {
    std::string caption = parameters().text(entry);
    _stgbln_(caption);
    return caption.empty() ? ' ' : caption.front();
}

std::string number(double value, int width, int decimals) {
    return present(value) ? formatF(value, width, decimals)
                          : std::string(static_cast<std::size_t>(width), ' ');
}

int coordinateDecimals() {
    return parameters().digit(7);
}
int heightDecimals() {
    return parameters().digit(123);
}
int distanceDecimals() {
    return parameters().digit(6);
}
int angleDecimals() {
    return parameters().digit(5);
}
int instrumentDecimals() {
    return parameters().digit(4);
}

char layoutDigit() {
    const std::string& digit = parameters().text(8);
    return digit.empty() ? '4' : digit.front();
}

std::string caption(int entry, std::size_t width) {
    return fixedText(parameters().text(entry), width);
}

std::string stationColumn(const PolarStation& s, bool firstRow) {
    return "  " + (firstRow ? fixedText(s.number, 12) : std::string(12, ' ')) + " --> ";
}

void listHead() {
    const Parameters& p = parameters();
    listingState().lineCount = 2;
    listLine(" Koordinatsystem : " + fixedText(p.text(2), 8) + std::string(" Højdesystem: "_cp) +
                 fixedText(p.text(114), 10),
             0, 1);
    listLine(" Gradsystem      : " + fixedText(p.text(1), 10));
    listLine(" Mål og koordinater i meter"_cp);
    listLine(" " + std::string(45, '-'), 1);
    _wrkata_();
}

void listTransformation(PolarStation& s) {
    const char Y = letter(39), X = letter(40), H = letter(41);
    listLine(" Beregning af opstillingspkt. (transformation)", 1);
    std::string header(80, ' ');
    putAt(header, 2, "Opst.punkt");
    putAt(header, 18, "faste punkter");
    putAt(header, 41, std::string("d") + Y);
    putAt(header, 54, std::string("d") + X);
    putAt(header, 67, std::string("d") + H);
    listLine(trimRight(header));
    const bool northFirst = runState().northFirst;
    for (std::size_t i = 0; i < s.known.size(); ++i) {
        const KnownSight& k = s.known[i];
        std::string row = stationColumn(s, i == 0) + fixedText(k.number, 12);
        const bool coordinates = present(k.first) && present(k.second);
        const bool height = present(k.heightDeviation);
        if (coordinates) {
            double r1 = k.residualFirst, r2 = k.residualSecond;
            if (northFirst)
                std::swap(r1, r2);
            row += std::string(5, ' ') + number(r1, 7, coordinateDecimals()) + std::string(6, ' ') +
                   number(r2, 7, coordinateDecimals());
            if (height)
                row += std::string(6, ' ') + formatF(k.heightDeviation, 7, heightDecimals());
        } else if (height) {
            row += std::string(31, ' ') + formatF(k.heightDeviation, 7, heightDecimals());
        }
        listLine(row);
    }
    listLine(" ");
    listLine(" Transformations ligninger :");
    s.second = s.c;
    s.first = s.d;
    const auto equations = similarityEquations(Y, X, s.a, s.b, s.c, s.d);
    listLine(equations[0]);
    listLine(equations[1], 1);
    listLine(" ");
    if (s.known.size() > 2) {
        listLine(" Koordinatmiddelfejl : " + number(s.helmertError, 9, 6));
        listLine(" ");
    }
}

void listFreeStation(const PolarStation& s) {
    const Parameters& p = parameters();
    listLine(" Beregning af opstillingspkt. (udjævning)"_cp, 1);
    double c1 = s.first, c2 = s.second;
    if (runState().northFirst)
        std::swap(c1, c2);
    std::string line(45, ' ');
    putAt(line, 13, std::string(1, letter(39)) + "=");
    putAt(line, 15, number(c1, 12, coordinateDecimals()));
    putAt(line, 32, std::string(1, letter(40)) + "=");
    putAt(line, 34, number(c2, 12, coordinateDecimals()));
    listLine(line, 1);
    listLine(" Middelfejl retning       " + formatF(p.real(12), 5, 1) + " cc");
    listLine(" Middelfejl cen. retning " + formatF(p.real(13), 6, 2) + " cm");
    listLine(" Middelfejl afstand      " + formatF(p.real(14), 5, 1) + " ppm");
    listLine(" Middelfejl cen. afstand " + formatF(p.real(15), 6, 2) + " cm");
    listLine(" Repetioner retninger = " + formatI(s.directionRepetitions, 10));
    listLine(" Repetioner afstande  = " + formatI(s.distanceRepetitions, 10), 1);
    listLine(std::string(" Middelfejl på vægtenheden = "_cp) + number(s.unitError, 10, 4));
    listLine(" Middelfejl Y = " + number(s.firstError, 10, 4));
    listLine(" Middelfejl X = " + number(s.secondError, 10, 4), 1);
}

void listDeviations(PolarStation& s) {
    listLine(" Opst. punkt      faste punkter     retn.afv. g/m     afst.afv.    kote afv.    ", 1);
    for (std::size_t i = 0; i < s.known.size(); ++i) {
        const KnownSight& k = s.known[i];
        std::string row = stationColumn(s, i == 0) + fixedText(k.number, 12);
        const bool direction = present(k.directionDeviation);
        const bool distance = present(k.distanceDeviation);
        const bool height = present(k.heightDeviation);
        if (direction) {
            row += "   " + formatF(_frrad_(k.directionDeviation), 8, angleDecimals()) + "/" +
                   number(k.transverseDeviation, 7, distanceDecimals());
            if (distance) {
                row += std::string(5, ' ') + formatF(k.distanceDeviation, 7, distanceDecimals());
                if (height)
                    row += std::string(5, ' ') + formatF(k.heightDeviation, 7, heightDecimals());
            }
        } else if (height) {
            row += std::string(35, ' ') + formatF(k.heightDeviation, 7, heightDecimals());
        }
        listLine(row);
    }
    listLine(" ");
    if (present(s.scaleComputed))
        listLine(std::string(" Beregnet målestoksfaktor : "_cp) + formatF(s.scaleComputed, 9, 6),
                 1);
    const bool throughHelmert = parameters().yes(144) && s.transformed;
    const char mode = scaleMode();
    if (!throughHelmert) {
        if (mode == '1') {
            listLine(" Afstande justeres ikke med målestoksfaktor"_cp, 1);
            s.scaleUsed = kNoValue;
        } else if (mode == '3') {
            listLine(std::string(" Benyttet målestoksfaktor : "_cp) + number(s.scaleUsed, 9, 6), 1);
        } else if (mode == '4') {
            listLine(" Afstande justeres for systemprojektion", 1);
            listLine(std::string(" Benyttet målestoksfaktor : "_cp) + number(s.scaleUsed, 9, 6), 1);
        }
        // An orientation a hair below the full circle is shown as 0, not as 400.0000.
        double orientation = _frrad_(s.orientation);
        const double circle = _frrad_(kTwoPi);
        if (roundDecimal(orientation, 4) >= roundDecimal(circle, 4))
            orientation -= circle;
        listLine(" Middelretning   : " + formatF(orientation, 9, 4) + " " + angleUnitName(), 1);
    }
    if (s.transformed) {
        if (mode == '1')
            listLine(" Afstande justeres ikke med målestoksfaktor"_cp, 1);
        listLine(fixedText(parameters().yes(144) ? " Detailpunkter beregnes gennem transformation"
                                                 : " Detailpunkter beregnes udfra vinkler/afstande",
                           80),
                 1);
    }
}

void listObservations(const PolarStation& s) {
    const char digit = layoutDigit();
    const ReferencePoints& ref = referencePoints();
    (void)ref;
    if (digit >= '5') {
        std::string header(132, ' ');
        putAt(header, 4, caption(37, 12));
        putAt(header, 17, caption(38, 10));
        putAt(header, 28, "   Hor. ");
        putAt(header, 38, "   Zen. ");
        putAt(header, 48, "   Afst.");
        if (digit == '6')
            putAt(header, 58, "Prhd.");
        putAt(header, 65, caption(39, 12));
        putAt(header, 79, caption(40, 12));
        if (digit == '6')
            putAt(header, 93, caption(41, 10));
        listLine(trimRight(header));
        std::string line;
        _rwobs_(line, s.number, s.code, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue,
                s.first, s.second, s.height);
        listLine(trimRight(line));
        for (const KnownSight& k : s.known) {
            _rwobs_(line, k.number, k.code, k.direction, k.zenith, k.slopeDistance, k.targetHeight,
                    kNoValue, kNoValue, k.first, k.second, k.height);
            listLine(trimRight(line));
        }
        if (s.details.empty()) {
            listLine(" ");
            listLine(" Der er ingen observationer til detailpunkter !", 1);
            return;
        }
        for (const DetailSight& d : s.details) {
            _rwobs_(line, d.number, d.code, d.direction, d.zenith, d.slopeDistance, d.targetHeight,
                    kNoValue, kNoValue, d.first, d.second, d.height);
            listLine(trimRight(line));
        }
        return;
    }
    std::string header(80, ' ');
    putAt(header, 4, caption(37, 12));
    putAt(header, 17, caption(38, 10));
    putAt(header, 28, "   Hor. ");
    putAt(header, 38, "   Zen. ");
    putAt(header, 48, "   Afst.");
    if (digit == '3' || digit == '4')
        putAt(header, 58, "Prhd.");
    if (digit == '2' || digit == '4') {
        putAt(header, 65, "   Fl. ");
        putAt(header, 74, "   Ft. ");
    }
    listLine(trimRight(header));
    std::string line;
    for (const KnownSight& k : s.known) {
        _rwobs_(line, k.number, k.code, k.direction, k.zenith, k.slopeDistance, k.targetHeight,
                kNoValue, kNoValue, kNoValue, kNoValue, kNoValue);
        listLine(trimRight(line));
    }
    for (const DetailSight& d : s.details) {
        _rwobs_(line, d.number, d.code, d.direction, d.zenith, d.slopeDistance, d.targetHeight,
                d.along, d.across, kNoValue, kNoValue, kNoValue);
        listLine(trimRight(line));
    }
    if (s.known.size() + s.details.size() > 15) {
        listingState().lineCount = 2;
        listLine(" Koordinatliste:", 1, 1);
    } else {
        listLine(" ", 0, pageLength() - 5);
        listLine(" Koordinatliste:", 1);
    }
    std::string coordinates(80, ' ');
    putAt(coordinates, 4, caption(37, 12));
    putAt(coordinates, 17, caption(38, 10));
    putAt(coordinates, 28, caption(39, 12));
    putAt(coordinates, 42, caption(40, 12));
    if (digit == '3' || digit == '4')
        putAt(coordinates, 56, caption(41, 10));
    listLine(trimRight(coordinates));
    line.clear();
    _rwpktq_(line, s.number, s.code, s.first, s.second, s.height);
    listLine(trimRight(line));
    for (const KnownSight& k : s.known) {
        line.clear();
        _rwpktq_(line, k.number, k.code, k.first, k.second, k.height);
        listLine(trimRight(line));
    }
    if (s.details.empty()) {
        listLine(" ");
        listLine(" Der er ingen observationer til detailpunkter !", 1);
    }
    for (const DetailSight& d : s.details) {
        line.clear();
        _rwpktq_(line, d.number, d.code, d.first, d.second, d.height);
        listLine(trimRight(line));
    }
}

} // namespace

void _udskriv_(PolarStation& s, std::int32_t tableCount) {
    if (!runState().listingOpen)
        return;
    listingState().lineCount = 2;
    const bool resection = s.resectionTwo || s.resectionThree;
    const std::string stationLine = fixedText(resection    ? " Tilbageskæring:"_cp
                                              : s.placed() ? " Fri opstilling:"
                                                           : " Opstilling    :",
                                              80);
    if (listingState().pageCount == 0) {
        listHead();
        listLine(trimRight(stationLine));
    } else {
        listLine(trimRight(stationLine), 0, 1);
    }
    listLine(" ---------------", 1);
    listLine(" Opstillingspunkt : " + fixedText(s.number, 12), 1);
    if (s.known.empty() && s.details.empty()) {
        listLine(" Der er ingen observationer fra opstilling !", 1);
        return;
    }
    const bool local = tableCount == 0 || s.known.empty();
    if (local) {
        listLine(" Der regnes lokale koordinater", 1);
    } else {
        if (s.transformed)
            listTransformation(s);
        if (s.freeStation)
            listFreeStation(s);
        if (!s.local)
            listDeviations(s);
    }
    if (present(s.instrumentHeight)) {
        listLine(std::string(" Instrumenthøjde : "_cp) +
                 formatF(s.instrumentHeight, 8, instrumentDecimals()));
        if (s.heightCorrected)
            listLine(" NB: Målt instrumenthøjde justeret !"_cp);
    } else {
        listLine(" Instrumenthøjde ikke registreret !"_cp);
    }
    listLine(" ");
    listLine(" Der er udregnet " + formatCount(s.computedDetails, 6) + " detailpunkter.");
    listLine(" ");
    listLine(" Observationer:", 1, pageLength() - 5);
    listObservations(s);
}

void listNewPoints(std::int32_t fixedCount, std::int32_t count) {
    if (!runState().listingOpen)
        return;
    const ReferencePoints& ref = referencePoints();
    std::string header(80, ' ');
    putAt(header, 4, caption(37, 10));
    putAt(header, 17, caption(38, 10));
    putAt(header, 28, caption(39, 10));
    putAt(header, 42, caption(40, 10));
    putAt(header, 56, caption(41, 10));
    auto newPage = [&] {
        listingState().lineCount = 2;
        listLine(" ", 0, 1);
    };
    newPage();
    listLine(" Koordinatliste (Nye punkter):");
    listLine(" ");
    listLine(trimRight(header));
    const int perPage = std::max(1, pageLength() - 5);
    int onPage = 0;
    for (std::int32_t i = fixedCount; i < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        std::string line;
        _rwpktq_(line, ref.pointNumbers[k], ref.codes[k], ref.first[k], ref.second[k],
                 ref.third[k]);
        listLine(trimRight(line));
        if (++onPage == perPage && i + 1 < count) {
            onPage = 0;
            newPage();
            listLine(trimRight(header));
        }
    }
}

} // namespace zov::zovprog
