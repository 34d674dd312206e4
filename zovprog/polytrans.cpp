// POLYTRANS: a traverse computed in a local system of its own (the start station at
// the origin, its first foresight direction as the first bearing), fitted by a plane
// similarity onto the local points that are known points, and moved with it. Without
// two known points the local coordinates are written.

#include "complib/angles.h"
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/listing_lines.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/plane_helmert.h"
#include "complib/reference_table.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/program_frame.h"
#include "zovprog/traverse_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::zovprog;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace polytrans {
namespace {

struct LocalPoint {
    std::string number, code;
    double X = 0, Y = 0;
};

struct CommonPoint {
    std::string number;
    double x = 0, y = 0; // local
    double X = 0, Y = 0; // catalogue
};

// X' = a·X − b·Y + c, Y' = b·X + a·Y + d.
struct Similarity {
    double a = 1, b = 0, c = 0, d = 0, scale = 1;
    double second(double X, double Y) const { return a * X - b * Y + c; }
    double first(double X, double Y) const { return b * X + a * Y + d; }
};

class PolytransRun {
public:
    explicit PolytransRun(const Traverse& traverse) : t(traverse), n(traverse.size()) {
        listedDistance.reserve(t.ordered.size());
        for (const TraverseSight& sight : t.ordered)
            listedDistance.push_back(sight.distance);
    }

    // The local traverse; false when a leg lacks what it needs (reported).
    bool compute() {
        std::vector<double> length(static_cast<std::size_t>(n), 0.0),
            angle(static_cast<std::size_t>(n + 1), 0.0);
        for (int j = 1; j <= n - 1; ++j) {
            const int k = t.firstSight(j, j + 1);
            double d = horizontalLength(entry(k));
            if (!present(d)) {
                // Only the first backsight from the far station is looked at.
                const int back = t.firstSight(j + 1, j);
                if (back != 0)
                    d = horizontalLength(entry(back));
            }
            if (!present(d)) {
                _wrerr_("Der mangler en afstand i polygonen");
                return false;
            }
            length[static_cast<std::size_t>(j)] = d;
            const double previous = j == 1 ? 0.0 : entry(k - 1).direction;
            if (!present(entry(k).direction) || !present(previous)) {
                _wrerr_("Der mangler en retning i polygonen");
                return false;
            }
            double a = entry(k).direction - previous;
            if (j >= 2 && a < 0)
                a += kTwoPi;
            angle[static_cast<std::size_t>(j)] = a;
        }
        const int f = static_cast<int>(t.ordered.size()) - t.endCount + 1;
        const double endBack = entry(t.firstSight(n, n - 1, f)).direction;
        if (!present(endBack)) {
            _wrerr_("Der mangler en retning i polygonen");
            return false;
        }

        // Bearings of the legs, not reduced to one turn.
        std::vector<double> bearing(static_cast<std::size_t>(n), 0.0);
        bearing[1] = angle[1];
        for (int j = 2; j <= n - 1; ++j)
            bearing[static_cast<std::size_t>(j)] =
                bearing[static_cast<std::size_t>(j - 1)] + angle[static_cast<std::size_t>(j)] - kPi;

        points.push_back({t.station(1), t.stationCodes[0], 0.0, 0.0});
        for (int j = 2; j <= n; ++j) {
            const LocalPoint& before = points.back();
            const double d = length[static_cast<std::size_t>(j - 1)],
                         b = bearing[static_cast<std::size_t>(j - 1)];
            points.push_back({t.station(j), t.stationCodes[static_cast<std::size_t>(j - 1)],
                              before.X + d * std::cos(b), before.Y + d * std::sin(b)});
        }
        const LocalPoint end = points.back();

        // The end station's sights after its first backsight become local points.
        for (int k = f + 1; k <= f + t.endCount - 1; ++k) {
            const TraverseSight& sight = entry(k);
            double d = horizontalLength(sight);
            if (!present(d))
                d = knownDistance(t.station(n), sight.target);
            if (!present(d) || !present(sight.direction))
                continue;
            double a = sight.direction - endBack;
            if (a < 0)
                a += kTwoPi;
            const double b = bearing[static_cast<std::size_t>(n - 1)] - kPi + a;
            points.push_back(
                {sight.target, sight.targetCode, end.X + d * std::cos(b), end.Y + d * std::sin(b)});
        }
        // The start station's sights but its last, with their horizontal lengths listed.
        for (int k = 1; k <= t.startCount - 1; ++k) {
            const TraverseSight& sight = entry(k);
            double d = horizontalLength(sight);
            if (!present(d))
                d = knownDistance(t.station(1), sight.target);
            listedDistance[static_cast<std::size_t>(k - 1)] = d;
            if (!present(d) || !present(sight.direction))
                continue;
            points.push_back({sight.target, sight.targetCode, d * std::cos(sight.direction),
                              d * std::sin(sight.direction)});
        }
        return true;
    }

    // On the open outputs: the fit onto the known points, the traverse moved with it,
    // the points listed and written.
    void list() {
        fitAndList();
        move();
        output(t);
    }

private:
    void fitAndList() {
        for (const LocalPoint& p : points) {
            std::int32_t status = 0;
            double Y = 0, X = 0, H = 0;
            _fpunkt_(p.number, t.fixedCount, "INGEN", Y, X, H, status);
            if (status == 0)
                common.push_back({p.number, p.X, p.Y, X, Y});
        }
        if (common.empty()) {
            _wrerr_("Ingen kendte punkter !, der beregnes lokale koord.");
            // No listing head here, but the listing still begins with its page header.
            listingState().lineCount = 2;
            listLine(" ", 0, 1);
            return;
        }
        writeTraverseListingHead();
        PointWorkTables& w = pointWorkTables();
        const std::size_t count = std::min<std::size_t>(common.size(), kSourceTableSize);
        for (std::size_t i = 0; i < count; ++i) {
            w.first[i] = common[i].X;
            w.second[i] = common[i].Y;
            w.sourceFirst[i] = common[i].x;
            w.sourceSecond[i] = common[i].y;
            w.pointNumbers[i] = fixedText(common[i].number, 12);
        }
        std::int32_t used = static_cast<std::int32_t>(common.size());
        std::int32_t mode = 0;
        double a = 0, b = 0, c = 0, d = 0, spare = 0, rotation = 0, meanError = 0, scale = 0;
        // The scale is always estimated here.
        _planh_(used, a, b, c, d, spare, rotation, meanError, scale, mode, false);
        if (mode != 0)
            return; // told; the local coordinates are written
        s = {a, b, c, d, scale};
        listTransformation();
    }

    void move() {
        for (LocalPoint& p : points) {
            const double X = s.second(p.X, p.Y), Y = s.first(p.X, p.Y);
            p.X = X;
            p.Y = Y;
        }
    }

    void output(const Traverse& opened) {
        // The heading goes to the next page unless its first point fits below it.
        listLine(" Koordinater til polygon punkter", 0, pageLength() - 4);
        listLine(" " + std::string(31, '-'), 1);
        listLine(traversePointHeading(false));
        int first = 1, last = n;
        if (t.fixedCount > 0) {
            if (known(t.station(1)))
                first = 2;
            if (known(t.station(n)))
                last = n - 1;
        }
        for (int p = first; p <= last; ++p) {
            const LocalPoint& point = points[static_cast<std::size_t>(p - 1)];
            if (opened.pointsOpened)
                writeTraversePoint(point.number, point.code, point.Y, point.X, kMissingReal);
            std::string line(80, ' ');
            _rwpktq_(line, point.number, point.code, point.Y, point.X, kMissingReal);
            listLine(line);
        }
        listLine(" ");
        // The heading block (five lines) and the first station's two go with its first sight.
        const int firstLength = n == 1 ? pageLength() : 48;
        listLine(" Observationer", 0, std::min(pageLength() - 5, firstLength - 7));
        listLine(" " + std::string(13, '-'), 1);
        listLine(traverseObservationHeading(), 1);
        for (int j = 1; j <= n; ++j) {
            if (j >= 2)
                listLine(" ");
            const int length = j == n ? pageLength() : 48;
            // A station's two heading lines go to the next page with its first sight.
            listLine(" " + formatI(j, 2) + ". opstilling", 0, length - 2);
            listLine(
                traverseStationLine(t.station(j), t.stationCodes[static_cast<std::size_t>(j - 1)]),
                0, length - 1);
            for (std::size_t k = 0; k < t.ordered.size(); ++k) {
                if (t.ordered[k].station != t.station(j))
                    continue;
                TraverseSight sight = t.ordered[k];
                sight.distance = listedDistance[k];
                listLine(traverseObservationLine(sight), 0, length);
            }
        }
    }

    const TraverseSight& entry(int p) const { return t.ordered[static_cast<std::size_t>(p - 1)]; }

    bool known(const std::string& number) const {
        std::int32_t status = 0;
        double Y = 0, X = 0, H = 0;
        _fpunkt_(number, t.fixedCount, "INGEN", Y, X, H, status);
        return status == 0;
    }

    // The distance between two known points, missing when either is not known.
    double knownDistance(const std::string& from, const std::string& to) const {
        std::int32_t status1 = 0, status2 = 0;
        double Y1 = 0, X1 = 0, H1 = 0, Y2 = 0, X2 = 0, H2 = 0;
        _fpunkt_(from, t.fixedCount, "INGEN", Y1, X1, H1, status1);
        _fpunkt_(to, t.fixedCount, "INGEN", Y2, X2, H2, status2);
        if (status1 != 0 || status2 != 0 || !present(Y1) || !present(X1) || !present(Y2) ||
            !present(X2))
            return kMissingReal;
        return _afstan_(Y1, X1, Y2, X2);
    }

    static std::string sign(double value) { return value >= 0 ? "+" : "-"; }

    void listTransformation() {
        listLine(" Transformation:", 0, pageLength() - 8);
        listLine(" " + std::string(15, '-'), 1);
        // As many decimals as PLANTRANS gives, so that the equations can be used again.
        const auto equations = similarityEquations('Y', 'X', s.a, s.b, s.c, s.d);
        listLine(equations[0]);
        listLine(equations[1], 1);
        listLine(std::string(" Målestoksfaktor : "_cp) + formatF(s.scale, 10, 6), 1);

        const Parameters& p = runState().parameters;
        std::string one(80, ' ');
        putAt(one, 12, "     Lokale koordinater  ");
        putAt(one, 38, "      Fixpunktkatalog    ");
        putAt(one, 64, "    Korrektioner ");
        listLine(one, 1);
        std::string two(80, ' ');
        putAt(two, 2, fixedText(p.text(37), 11));
        putAt(two, 13, fixedText(p.text(39), 12));
        putAt(two, 25, fixedText(p.text(40), 12));
        putAt(two, 39, fixedText(p.text(39), 12));
        putAt(two, 51, fixedText(p.text(40), 12));
        putAt(two, 64, "    dY      dX   ");
        listLine(two);
        const int decimals = p.digit(7);
        const auto coordinate = [decimals](double v) {
            return present(v) ? formatF(v, 12, decimals) : std::string(12, ' ');
        };
        for (const CommonPoint& c : common) {
            std::string row(80, ' ');
            putAt(row, 2, fixedText(c.number, 11));
            putAt(row, 13, coordinate(c.y));
            putAt(row, 25, coordinate(c.x));
            putAt(row, 39, coordinate(c.Y));
            putAt(row, 51, coordinate(c.X));
            // A known point without both coordinates took no part and has no residual.
            if (present(c.X) && present(c.Y)) {
                putAt(row, 64, formatF(c.Y - s.first(c.x, c.y), 8, 4));
                putAt(row, 73, formatF(c.X - s.second(c.x, c.y), 8, 4));
            }
            listLine(row);
        }
        listLine(" ");
    }

    const Traverse& t;
    int n;
    std::vector<double> listedDistance;
    std::vector<LocalPoint> points;
    std::vector<CommonPoint> common;
    Similarity s;
};

} // namespace
} // namespace polytrans

ZOV_EXPORT void POLYTRANS(std::int32_t* fixedCatalogues, const char* folder, const char* control,
                          const char* observations, const char* points, const char* listing,
                          int folderLength, int controlLength, int observationsLength,
                          int pointsLength, int listingLength) {
    using namespace polytrans;
    runTraverseExport<PolytransRun>("POLYTRANS", fixedCatalogues, folder, control, observations,
                                    points, listing, folderLength, controlLength,
                                    observationsLength, pointsLength, listingLength);
}
