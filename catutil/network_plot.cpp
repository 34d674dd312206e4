// zovnetplot: a survey network as a plot catalogue: fixed and new points, an error
// ellipse ring around each new point, every observed line as a base line with
// orthogonal points whose codes tell what was observed, and the ends of each vector.

#include "catutil/catalogue_files.h"
#include "catutil/plot_codes.h"
#include "catutil/zovkuz_exports.h"

#include "complib/angles.h"
#include "complib/control_files.h"
#include "complib/export_frame.h"
#include "complib/fortran_format.h"
#include "complib/missing_values.h"
#include "complib/records.h"
#include "complib/reference_points.h"
#include "complib/reference_table.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::catutil;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace network_plot {
namespace {

constexpr int kCatalogue = 12;
constexpr int kObservations = 13;
constexpr int kControl = 15;
constexpr int kOutput = 17;
// Tables of stations, observations and vectors hold this many; one more ends the run.
constexpr int kTableLimit = 4999;

struct StationEntry {
    std::string number;
    int before = 0; // observations read before it
    int count = 0;
};

struct ObservationEntry {
    std::string target;
    double direction = kMissingReal, distance = kMissingReal;
};

struct LineEntry {
    int a = 0, b = 0; // 1-based indexes into the point table
    int direction = 0, distance = 1;
};

struct Plot {
    int fixedCount = 0, newCount = 0;
    std::vector<std::array<double, 3>> ellipses; // per new point: a, b, θ
    std::vector<StationEntry> stations;
    std::vector<ObservationEntry> observations;
    std::vector<std::array<std::string, 2>> vectors;
    std::string origin = std::string(12, ' ');
    double scale = 100.0, tick = 1.0;
    int lineCounter = 0;
};

void writePlotPoint(Plot& plot, std::string_view number, std::string_view name, int digit,
                    double first, double second, double third) {
    std::string n = fixedText(number, 12), code = plotCode(name, digit);
    _wpkt_(kOutput, n, code, first, second, third, plot.origin);
}

// Reads the points of one catalogue into the table; false after a failure (reported).
bool loadPoints(Plot& plot, const std::string& name, int kind, bool fresh) {
    if (!openInput(kCatalogue, name, kModeExisting, kind))
        return false;
    ReferencePoints& table = referencePoints();
    const std::size_t lineLength = fresh ? 128 : 80;
    for (;;) {
        std::string line;
        int code = 0, status = 0;
        _rdrec_(kCatalogue, line, code, status, lineLength);
        if (status == kLineError) {
            _wrerr_("Fejl i format af fil !");
            return false;
        }
        if (status != 0)
            break;
        const int used = plot.fixedCount + plot.newCount;
        if (used >= kReferenceCapacity) {
            _wrerr_("Der er for mange punkter i katalog !");
            return false;
        }
        if (code != 6)
            continue;
        const PointRecord p = readPoint(line);
        plot.origin = p.origin;
        if (_miss_real_(p.first) || _miss_real_(p.second))
            continue;
        const auto i = static_cast<std::size_t>(used);
        table.pointNumbers[i] = p.number;
        table.codes[i] = p.code;
        table.origins[i] = p.origin;
        table.first[i] = p.first;
        table.second[i] = p.second;
        table.third[i] = _miss_real_(p.third) ? 0.0 : p.third;
        if (fresh) {
            ++plot.newCount;
            plot.ellipses.push_back(p.extraReals);
        } else {
            ++plot.fixedCount;
        }
    }
    closeChannel(kCatalogue);
    return true;
}

bool loadObservations(Plot& plot, const std::string& name) {
    if (!openInput(kObservations, name, kModeExisting, kKindObservations))
        return false;
    for (;;) {
        std::string line;
        int code = 0, status = 0;
        _rdrec_(kObservations, line, code, status, 128);
        if (status == kLineError) {
            _wrerr_("Fejl i format af fil !");
            return false;
        }
        if (status != 0)
            break;
        int cursor = 1;
        if (code == 2) {
            if (static_cast<int>(plot.stations.size()) == kTableLimit) {
                _wrerr_("Der er for mange opstillinger, > " + formatI(kTableLimit + 1, 4));
                return false;
            }
            if (!plot.stations.empty())
                plot.stations.back().count =
                    static_cast<int>(plot.observations.size()) - plot.stations.back().before;
            StationEntry s;
            std::string code10;
            double height = 0;
            std::array<std::int32_t, 4> integers{};
            _rsta_(line, cursor, s.number, code10, height, integers);
            s.number = fixedText(s.number, 12);
            s.before = static_cast<int>(plot.observations.size());
            plot.stations.push_back(s);
        } else if (code == 3 || code == 4) {
            if (static_cast<int>(plot.observations.size()) == kTableLimit) {
                _wrerr_("Der er for mange observationer, > " + formatI(kTableLimit + 1, 4));
                return false;
            }
            ObservationEntry o;
            std::string code10;
            std::array<double, 4> v{};
            _rken_(line, cursor, o.target, code10, v);
            o.target = fixedText(o.target, 12);
            o.direction = _miss_real_(v[0]) ? kMissingReal : _torad_(v[0]);
            o.distance = v[3] < 0.00001 ? kMissingReal : v[3];
            plot.observations.push_back(o);
        } else if (code == 60) {
            if (static_cast<int>(plot.vectors.size()) == kTableLimit) {
                _wrerr_("Der er for mange vektorobs., > " + formatI(kTableLimit + 1, 4));
                return false;
            }
            std::array<std::string, 2> ends;
            std::array<double, 6> v{};
            _rvector_(line, cursor, ends[0], ends[1], v);
            plot.vectors.push_back({fixedText(ends[0], 12), fixedText(ends[1], 12)});
        }
    }
    closeChannel(kObservations);
    return true;
}

// The ellipse values are netud's: the minor and the major semi-axis and the bearing
// of the major axis in gon (0-200, whatever the project's angle unit), counted from
// the second coordinate axis towards the first. The ring starts at the end of the
// major semi-axis, at that bearing.
void ellipse(Plot& plot, double c1, double c2, const std::array<double, 3>& e,
             std::string_view number) {
    const double a = std::max(e[0], e[1]), b = std::min(e[0], e[1]);
    if (_miss_real_(a) || _miss_real_(b) || _miss_real_(e[2]))
        return;
    // The reader adds 1e-13 to every magnitude, so a zero comes back a hair above it.
    if (!(a > 1e-9) || !(b > 1e-9)) {
        // A semi-axis of zero has no ring; the point itself is drawn.
        _wrerr_("Fejlellipse med halvakse 0 udeladt, punktnr : " + std::string(trimRight(number)));
        return;
    }
    // The major axis along (sin β, cos β): θ from the first axis towards the second.
    const double theta = kPi / 2 - e[2] * kPi / 200.0;
    for (int k = 0; k <= 36; ++k) {
        const double phi = k * 10.0 * kPi / 180.0;
        const double sn = std::sin(phi), cs = std::cos(phi);
        const double r = plot.scale * a * b / std::sqrt(a * a * sn * sn + b * b * cs * cs);
        const double u = r * cs, v = r * sn;
        writePlotPoint(plot, "-", "ELL", k == 36 ? 9 : 1,
                       c1 + u * std::cos(theta) - v * std::sin(theta),
                       c2 + u * std::sin(theta) + v * std::cos(theta), 0.0);
    }
}

void drawLine(Plot& plot, const LineEntry& line) {
    const ReferencePoints& table = referencePoints();
    const auto a = static_cast<std::size_t>(line.a - 1), b = static_cast<std::size_t>(line.b - 1);
    if (!writeLine(kOutput, "51 " + std::string(trimRight(table.pointNumbers[a]))) ||
        !writeLine(kOutput, "52 " + std::string(trimRight(table.pointNumbers[b])))) {
        _skrerr_();
        return;
    }
    ++plot.lineCounter;
    const std::string number = fixedText(std::to_string(plot.lineCounter), 12);
    const bool measured = line.distance == 2 || line.distance == 3;
    const std::string_view ret = measured ? "AFS" : "RET";
    const std::string_view rex = measured ? "AFX" : "REX";
    auto ortho = [&](std::string_view name, int digit, double station, double offset) {
        _wort_(kOutput, number, plotCode(name, digit), {station, offset, 0.0});
    };
    switch (line.direction) {
    case 0:
        ortho("AFX", 1, -1000, 0.0);
        ortho("AFX", 9, -1100, 0.0);
        break;
    case 1:
        ortho(ret, 1, -1000, 0.0);
        ortho(ret, 9, -1100, 0.0);
        break;
    case 2:
        ortho(ret, 1, -1000, 0.0);
        ortho(ret, 9, -1050, 0.0);
        ortho(rex, 1, -1050, 0.0);
        ortho(rex, 9, -1100, 0.0);
        break;
    default:
        ortho(rex, 1, -1000, 0.0);
        ortho(rex, 9, -1050, 0.0);
        ortho(ret, 1, -1050, 0.0);
        ortho(ret, 9, -1100, 0.0);
        break;
    }
    if (measured) {
        ortho("AFS", 1, -1050, -5.0 * plot.tick);
        ortho("AFS", 9, -1050, 5.0 * plot.tick);
    }
}

bool drawNetwork(Plot& plot) {
    if (plot.stations.empty() && plot.vectors.empty()) {
        _wrerr_("Der er ikke opgivet observationer. Beregning kan ikke gennemføres !"_cp);
        return false;
    }
    const int points = plot.fixedCount + plot.newCount;
    ReferencePoints& table = referencePoints();
    auto find = [&](const std::string& number) {
        std::int32_t index = 0;
        _findit_(number, points, index);
        return index;
    };
    for (const StationEntry& s : plot.stations) {
        bool missing = find(s.number) == 0;
        for (int k = s.before; k < s.before + s.count && !missing; ++k)
            missing = find(plot.observations[static_cast<std::size_t>(k)].target) == 0;
        if (missing) {
            _wrerr_("Der er ikke opgivet koordinater til alle punkter i nettet !");
            return false;
        }
    }
    std::vector<LineEntry> lines;
    for (const StationEntry& s : plot.stations) {
        const int si = find(s.number);
        for (int k = s.before; k < s.before + s.count; ++k) {
            const ObservationEntry& o = plot.observations[static_cast<std::size_t>(k)];
            const int ti = find(o.target);
            const bool direction = !_miss_real_(o.direction), distance = !_miss_real_(o.distance);
            auto same = [&](int x, int y) {
                return table.pointNumbers[static_cast<std::size_t>(x - 1)] ==
                       table.pointNumbers[static_cast<std::size_t>(y - 1)];
            };
            LineEntry* forward = nullptr;
            LineEntry* backward = nullptr;
            for (LineEntry& l : lines) {
                if (!forward && same(l.a, si) && same(l.b, ti))
                    forward = &l;
                if (!backward && same(l.a, ti) && same(l.b, si))
                    backward = &l;
            }
            auto countDistance = [&](LineEntry& l) {
                if (distance)
                    l.distance = l.distance == 1 ? 3 : 2;
            };
            if (forward) {
                if (direction)
                    forward->direction = forward->direction == 3   ? 1
                                         : forward->direction == 0 ? 2
                                                                   : forward->direction;
                countDistance(*forward);
            } else if (backward) {
                if (direction)
                    backward->direction =
                        backward->direction == 2 || backward->direction == 1 ? 1 : 3;
                countDistance(*backward);
            } else {
                lines.push_back({si, ti, direction ? 2 : 0, distance ? 3 : 1});
            }
        }
    }
    for (int i = 0; i < plot.fixedCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        writePlotPoint(plot, table.pointNumbers[k], "FIX", 0, table.first[k], table.second[k],
                       table.third[k]);
    }
    for (int i = 0; i < plot.newCount; ++i) {
        const auto k = static_cast<std::size_t>(plot.fixedCount + i);
        writePlotPoint(plot, table.pointNumbers[k], "NYT", 0, table.first[k], table.second[k],
                       table.third[k]);
        ellipse(plot, table.first[k], table.second[k], plot.ellipses[static_cast<std::size_t>(i)],
                table.pointNumbers[k]);
    }
    for (const LineEntry& l : lines)
        drawLine(plot, l);
    return true;
}

// The scale of a text argument; an empty or non-numeric text keeps the default, with a warning.
double scaleOf(std::string_view text, double fallback, std::string_view what) {
    double value = 0;
    int cursor = 1, status = 0;
    _rdrtas_(text, value, cursor, status);
    if (status != 0 || _miss_real_(value)) {
        _wrerr_("Advarsel: " + std::string(what) + " er ikke et tal - " +
                trimmed(formatF(fallback, 12, 1)) + " benyttes");
        return fallback;
    }
    return value;
}

void runNetworkPlot(int fixedCount, int newCount, int observationCount,
                    std::string_view ellipseText, std::string_view tickText,
                    std::string_view folder, std::string_view controlName,
                    std::string_view outputName) {
    setProgramTitle("Plot Observationskatalog");
    _getpar_(folder);
    Plot plot;

    fixedCount = std::max(fixedCount, 0);
    newCount = std::max(newCount, 0);
    std::vector<std::string> names;
    if (!readControlFile(kControl, controlName,
                         fixedCount + newCount + std::max(observationCount, 0), names))
        return;
    const auto newStart = names.begin() + fixedCount, observationStart = newStart + newCount;
    const std::vector<std::string> fixedNames(names.begin(), newStart);
    const std::vector<std::string> newNames(newStart, observationStart);
    const std::vector<std::string> observationNames(observationStart, names.end());

    for (const std::string& name : fixedNames)
        if (!loadPoints(plot, name, kKindFixedPoints, false)) {
            closeChannel(kCatalogue);
            failRun("Fejl ved indlæsning af fastholdte punkter !"_cp);
            return;
        }
    for (const std::string& name : newNames)
        if (!loadPoints(plot, name, kKindPoints, true)) {
            closeChannel(kCatalogue);
            failRun("Fejl ved indlæsning af nye koord. !"_cp);
            return;
        }
    for (const std::string& name : observationNames)
        if (!loadObservations(plot, name)) {
            closeChannel(kObservations);
            failRun("Fejl ved indlæsning af observationer !"_cp);
            return;
        }
    if (!plot.stations.empty())
        plot.stations.back().count =
            static_cast<int>(plot.observations.size()) - plot.stations.back().before;
    deleteFile(controlName, kKindNone);

    plot.scale = scaleOf(ellipseText, 100.0, "Ellipseskala");
    plot.tick = scaleOf(tickText, 1.0, "Tværstregsfaktor"_cp);

    if (!openOutput(kOutput, outputName, kModeOpenOrCreate, kKindNone))
        return;
    // A network that cannot be drawn gives no plot: an earlier one stays as it was.
    if (!drawNetwork(plot))
        failRun();
    {
        const int points = plot.fixedCount + plot.newCount;
        const ReferencePoints& table = referencePoints();
        for (const auto& v : plot.vectors) {
            std::int32_t from = 0, to = 0;
            _findit_(v[0], points, from);
            _findit_(v[1], points, to);
            if (from == 0 || to == 0)
                continue;
            const auto f = static_cast<std::size_t>(from - 1), t = static_cast<std::size_t>(to - 1);
            writePlotPoint(plot, table.pointNumbers[f], "VEC", 1, table.first[f], table.second[f],
                           table.third[f]);
            writePlotPoint(plot, table.pointNumbers[t], "VEC", 9, table.first[t], table.second[t],
                           table.third[t]);
        }
    }
    endFile(kOutput);
}

} // namespace
} // namespace network_plot

ZOV_EXPORT void zovnetplot(std::int32_t* fixedCount, std::int32_t* newCount,
                           std::int32_t* observationCount, const char* ellipseScale,
                           const char* tickFactor, const char* folder, const char* control,
                           const char* output, int ellipseScaleLength, int tickFactorLength,
                           int folderLength, int controlLength, int outputLength) {
    using namespace network_plot;
    runExport([&] {
        runNetworkPlot(fixedCount ? *fixedCount : 0, newCount ? *newCount : 0,
                       observationCount ? *observationCount : 0,
                       textArgument(ellipseScale, ellipseScaleLength),
                       textArgument(tickFactor, tickFactorLength),
                       textArgument(folder, folderLength), textArgument(control, controlLength),
                       textArgument(output, outputLength));
    });
}
