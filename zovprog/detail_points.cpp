#include "zovprog/detail_points.h"

#include "complib/angles.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/polar_reduction.h"
#include "complib/records.h"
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

PointExtras extrasOf(const DetailSight& d) {
    PointExtras e = d.extras;
    if (present(d.thirdExtra))
        e.reals[2] = d.thirdExtra;
    return e;
}

void writePoint(int unit, const DetailSight& d, double first, double second, double height) {
    const PointExtras e = extrasOf(d);
    RunState& state = runState();
    state.extraReals = e.reals;
    state.extraIntegers = e.integers;
    std::string number = fixedText(d.number, 12), code = fixedText(d.code, 10);
    _wpkt_(unit, number, code, first, second, height, originText(d.origin));
}

} // namespace

std::string originText(std::int32_t originNumber) {
    if (originNumber != kNoInteger)
        return formatI(originNumber, 10) + "  ";
    return fixedText(runState().originText, 12);
}

DetailResult computeDetailPoints(PolarStation& s, PointTable& table, char mode, int unit) {
    DetailResult result;
    const bool modeOne = mode == '1';
    const bool throughHelmert = s.transformed && runState().parameters.yes(144);
    const char scale = scaleMode();
    std::vector<const KeptLine*> pending; // kept lines waiting for the end of a pair
    auto writeKept = [&](std::size_t position) {
        for (const KeptLine& k : s.kept)
            if (k.position == position)
                pending.push_back(&k);
    };
    auto flushKept = [&] {
        for (const KeptLine* k : pending)
            writeLine(unit, trimRight(k->text));
        pending.clear();
    };
    if (modeOne) {
        writeKept(0);
        flushKept();
    }
    double stationFirst = s.first, stationSecond = s.second, orientation = s.orientation;
    if (throughHelmert)
        stationFirst = stationSecond = orientation = 0.0;
    const bool stationPlaced = present(stationFirst) && present(stationSecond);

    int t = 0;
    double prevFirst = kNoValue, prevSecond = kNoValue, prevHeight = kNoValue;
    for (std::size_t j = 0; j < s.details.size(); ++j) {
        DetailSight& d = s.details[j];
        double slope = d.slopeDistance;
        if (scale != '1' && present(slope) && present(s.scaleUsed))
            slope *= s.scaleUsed;
        double zenith = radiansOrNoValue(d.zenith);
        const double direction = radiansOrNoValue(d.direction);
        double targetHeight = d.targetHeight;
        bool firstOfPair = false;
        if (d.inRange) {
            targetHeight = 0.0;
            t = 1 - t;
            firstOfPair = t == 1;
        }
        if (j > 0) {
            prevFirst = s.details[j - 1].measuredFirst;
            prevSecond = s.details[j - 1].measuredSecond;
            prevHeight = s.details[j - 1].measuredHeight;
        }
        if (present(slope) && present(d.addition))
            slope += d.addition;
        if (throughHelmert) {
            slope = d.slopeDistance;
            if (present(slope) && present(d.addition))
                slope += d.addition;
            if (scale == '1' && present(slope) && present(s.scaleUsed) && s.scaleUsed != 0.0)
                slope /= s.scaleUsed;
        }
        double second = kNoValue, first = kNoValue, height = kNoValue;
        _polret_(stationSecond, stationFirst, s.height, slope, zenith, direction, d.along, d.across,
                 s.instrumentHeight, targetHeight, orientation, second, first, height);
        // An unplaced station gives no plan position, only what the height allows.
        if (!stationPlaced)
            first = second = kNoValue;
        if (throughHelmert && present(first) && present(second)) {
            const double X = s.a * second - s.b * first + s.c;
            const double Y = s.b * second + s.a * first + s.d;
            first = Y;
            second = X;
        }
        d.measuredFirst = first;
        d.measuredSecond = second;
        d.measuredHeight = height;
        const bool computed = present(first) && present(second);

        if (modeOne) {
            if (d.inRange && firstOfPair) {
                d.first = d.second = d.height = kNoValue;
                writeKept(j + 1); // written after the pair's point
                continue;
            }
            double wFirst = first, wSecond = second, wHeight = height;
            bool write = computed;
            if (d.inRange) {
                // The point on the line through the two measured points, beyond the first.
                write = false;
                if (computed && present(prevFirst) && present(prevSecond)) {
                    const bool heights = present(height) && present(prevHeight);
                    const double dY = prevFirst - first, dX = prevSecond - second;
                    const double dH = heights ? prevHeight - height : 0.0;
                    const double L = std::sqrt(dY * dY + dX * dX + dH * dH);
                    const double extension = present(d.targetHeight) ? d.targetHeight : 0.0;
                    if (L > 1e-6) {
                        wFirst = prevFirst + extension / L * dY;
                        wSecond = prevSecond + extension / L * dX;
                        wHeight = heights ? prevHeight + extension / L * dH : kNoValue;
                        write = true;
                    } else {
                        _wrerr_(" Punkterne i parret " +
                                std::string(trimRight(s.details[j - 1].number)) + " og " +
                                std::string(trimRight(d.number)) +
                                " falder sammen, punktet udregnes ikke !");
                    }
                }
            }
            if (write) {
                writePoint(unit, d, wFirst, wSecond, wHeight);
                ++result.computed;
            }
            d.first = first;
            d.second = second;
            d.height = height;
            writeKept(j + 1);
            flushKept();
        } else {
            if (!table.add(d.number, d.code, first, second, height, originText(d.origin),
                           extrasOf(d)))
                result.tableFull = true;
            else if (computed)
                ++result.computed;
            d.first = firstOfPair ? kNoValue : first;
            d.second = firstOfPair ? kNoValue : second;
            d.height = firstOfPair ? kNoValue : height;
            if (result.tableFull)
                break;
        }
    }
    if (modeOne)
        flushKept();
    s.computedDetails = result.computed;
    return result;
}

} // namespace zov::zovprog
