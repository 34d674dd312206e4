// zovdifplot: how the points of a catalogue differ from reference points of the same
// numbers, as a plot catalogue: each point, an arrow along its scaled plane
// difference and a bar with an arrowhead for its scaled height difference.
//
// The point catalogue is read whole before the output is opened, so a faulty one
// leaves an existing plot untouched.

#include "catutil/catalogue_files.h"
#include "catutil/plot_codes.h"
#include "catutil/zovkuz_exports.h"

#include "complib/angles.h"
#include "complib/code_keys.h"
#include "complib/control_files.h"
#include "complib/export_frame.h"
#include "complib/missing_values.h"
#include "complib/records.h"
#include "complib/reference_points.h"
#include "complib/reference_table.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <cmath>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::catutil;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace difference_plot {
namespace {

constexpr int kPoints = 12;
constexpr int kReference = 13;
constexpr int kControl = 14;
constexpr int kOutput = 15;

bool yes(std::string_view answer) {
    return trimRight(answer) == "J";
}

struct Drawing {
    bool arrows = false, byReference = false, bars = false, given = false;
    double planeScale = 0, heightScale = 0;
    std::string arrowName = "DIF";
};

void plotPoint(const PointRecord& p, std::string_view number, std::string_view name, int digit,
               double first, double second, double third) {
    PointRecord out = p;
    out.number = fixedText(number, 12);
    out.code = plotCode(name, digit);
    out.first = first;
    out.second = second;
    out.third = third;
    writePoint(kOutput, out);
}

// The arrow's five records from `from` to `to` of length d: the shaft and the two
// barbs at 0.8 d, 0.1 d to each side.
void arrow(const PointRecord& p, std::string_view name, double x, double y, double z, double ex,
           double ey, double endHeight, double d) {
    std::int32_t status = 0;
    const double a = _alfa_(x, y, ex, ey, status);
    const double u1 = std::cos(a), u2 = std::sin(a);
    const double n1 = u2, n2 = -u1;
    const double b1x = x + 0.8 * d * u1 + 0.1 * d * n1, b1y = y + 0.8 * d * u2 + 0.1 * d * n2;
    const double b2x = x + 0.8 * d * u1 - 0.1 * d * n1, b2y = y + 0.8 * d * u2 - 0.1 * d * n2;
    plotPoint(p, "-", name, 1, x, y, z);
    plotPoint(p, "-", name, 9, ex, ey, endHeight);
    plotPoint(p, "-", name, 1, b1x, b1y, endHeight);
    plotPoint(p, "-", name, 1, ex, ey, endHeight);
    plotPoint(p, "-", name, 9, b2x, b2y, endHeight);
}

void draw(Drawing& drawing, const PointRecord& p, int references) {
    ReferencePoints& table = referencePoints();
    std::int32_t index = 0;
    _findit_(p.number, references, index);
    if (index == 0)
        return;
    const auto r = static_cast<std::size_t>(index - 1);
    const double referenceHeight = table.third[r];
    if (!_miss_real_(table.first[r]) && !_miss_real_(table.second[r])) {
        if (_miss_real_(p.first) || _miss_real_(p.second))
            return;
        if (drawing.given) {
            table.first[r] += p.first;
            table.second[r] += p.second;
        }
        std::int32_t status = 0;
        const double a = _alfa_(p.first, p.second, table.first[r], table.second[r], status);
        const double d =
            drawing.planeScale * _afstan_(p.first, p.second, table.first[r], table.second[r]);
        const double ex = p.first + d * std::cos(a), ey = p.second + d * std::sin(a);
        if (drawing.byReference) {
            std::string code = table.codes[r], key(10, ' ');
            std::int32_t digit = 0, error = 0;
            _findkod_(code, key, digit, error);
            if (error == 0)
                drawing.arrowName = std::string(trimRight(fixedText(key, 10)));
        }
        plotPoint(p, p.number, "NYT", 0, p.first, p.second, p.third);
        if (drawing.arrows)
            arrow(p, drawing.byReference ? drawing.arrowName : "DIF", p.first, p.second, p.third,
                  ex, ey, referenceHeight, d);
    }
    if (drawing.bars && !_miss_real_(p.third) && !_miss_real_(referenceHeight)) {
        if (drawing.given)
            table.third[r] = p.third - table.third[r];
        const double dh = (table.third[r] - p.third) * drawing.heightScale;
        arrow(p, "DIZ", p.first, p.second, p.third, p.first, p.second - dh, referenceHeight,
              std::fabs(dh));
    }
}

// A scale text that is no number turns its part of the drawing off, with a message.
bool scaleOf(std::string_view text, double& value, std::string_view what) {
    int cursor = 1, status = 0;
    _rdrtas_(text, value, cursor, status);
    if (status == 0 && !_miss_real_(value))
        return true;
    _wrerr_("Fejl: " + std::string(what) + " er ikke et tal - tegnes ikke");
    return false;
}

void runDifferencePlot(int referenceCount, const std::string_view answers[4],
                       std::string_view planeText, std::string_view heightText,
                       std::string_view folder, std::string_view pointName,
                       std::string_view controlName, std::string_view outputName) {
    setProgramTitle("Plot Differenskatalog");
    _getpar_(folder);
    std::vector<std::string> names;
    if (!readControlFile(kControl, controlName, referenceCount, names))
        return;
    if (!openInput(kPoints, pointName, kModeExisting, kKindPoints))
        return;
    std::int32_t references = 0;
    for (const std::string& name : names) {
        if (!openInput(kReference, name, kModeExisting, kKindFixedPoints))
            continue;
        _lref_(kReference, references);
        closeChannel(kReference);
    }

    Drawing drawing;
    drawing.arrows = yes(answers[0]);
    drawing.byReference = yes(answers[1]);
    drawing.bars = yes(answers[2]);
    drawing.given = yes(answers[3]);
    if (drawing.arrows)
        drawing.arrows = scaleOf(planeText, drawing.planeScale, "Planskala");
    if (drawing.bars)
        drawing.bars = scaleOf(heightText, drawing.heightScale, "Højdeskala"_cp);

    std::vector<PointRecord> points;
    for (;;) {
        std::string line;
        int code = 0, lineStatus = 0;
        _rdrec_(kPoints, line, code, lineStatus, 80);
        if (lineStatus == kLineError) {
            _wrerr_("Fejl i format af input fil !");
            return;
        }
        if (lineStatus != 0)
            break;
        if (code == 6)
            points.push_back(readPoint(line));
    }
    closeChannel(kPoints);

    if (!openOutput(kOutput, outputName, kModeOpenOrCreate, kKindNone))
        return;
    for (const PointRecord& p : points)
        draw(drawing, p, references);
    endFile(kOutput);
}

} // namespace
} // namespace difference_plot

ZOV_EXPORT void zovdifplot(std::int32_t* referenceCount, const char* planeArrows,
                           const char* codesByReference, const char* heightBars,
                           const char* differencesGiven, const char* planeScale,
                           const char* heightScale, const char* folder, const char* points,
                           const char* control, const char* output, int planeArrowsLength,
                           int codesByReferenceLength, int heightBarsLength,
                           int differencesGivenLength, int planeScaleLength, int heightScaleLength,
                           int folderLength, int pointsLength, int controlLength,
                           int outputLength) {
    using namespace difference_plot;
    runExport([&] {
        const std::string_view answers[4] = {
            textArgument(planeArrows, planeArrowsLength),
            textArgument(codesByReference, codesByReferenceLength),
            textArgument(heightBars, heightBarsLength),
            textArgument(differencesGiven, differencesGivenLength)};
        runDifferencePlot(referenceCount ? *referenceCount : 0, answers,
                          textArgument(planeScale, planeScaleLength),
                          textArgument(heightScale, heightScaleLength),
                          textArgument(folder, folderLength), textArgument(points, pointsLength),
                          textArgument(control, controlLength), textArgument(output, outputLength));
    });
}
