// SUB9C: the points of a point catalogue as a chain, each with its running length
// along the chain (its station) and its foot-point distance and offset on the leg of a
// line of fixed points it lies beside; each fixed point is listed with the point where
// it falls on the chain ("Pkt på linie (beregn.)").

#include "complib/angles.h"
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/plane_geometry.h"
#include "complib/reference_points.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/program_frame.h"
#include "zovprog/stationing.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace zov::complib;
using namespace zov::zovprog;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace sub9c {
namespace {

constexpr int kControlLines = 7;

struct Place {
    double Y = 0, X = 0;
};

class Sub9cRun {
public:
    explicit Sub9cRun(StationingInput& input)
        : m_in(input), m_points(input.points), m_T(referencePoints()) {
        const std::vector<std::string>& c = input.control;
        m_start = realAtStart(c[4]);
        m_keepOrder = c[5][0] == '1';
        m_limit = realAtStart(c[6]);
        runState().settingOutWords = {optionText(c[1]), optionText(c[2]), optionText(c[3])};
        m_n = m_points.size();
        m_m = input.referenceCount;
    }

    // False (reported) when the stationing has too little to go on.
    bool feasible() const {
        double value = 0;
        if (!controlNumber(m_in.control, m_in.controlName, 5, "startstation", true, value) ||
            !controlNumber(m_in.control, m_in.controlName, 7, "max. afstand fra linien", true,
                           value))
            return false;
        // Fewer than two fixed points make no leg: the stationing would not end.
        if (m_m < 2) {
            _wrerr_(" Der skal være mindst 2 fixpunkter til stationering !"_cp);
            return false;
        }
        if (m_n < 2) {
            _wrerr_(" Der skal være mindst 2 punkter i punktkataloget !"_cp);
            return false;
        }
        return true;
    }

    // The list on the open listing: the points in chain order, the heading beginning
    // the first page, the stationing.
    void list() {
        chainOrder();
        listStationingHeading(true);
        run();
    }

private:
    void chainOrder() {
        if (m_keepOrder)
            return;
        for (int i = 1; i < m_n; ++i)
            for (int j = i + 1; j < m_n; ++j)
                if (distance(point(i - 1), point(j)) < distance(point(i - 1), point(i)))
                    swapPoints(i, j);
    }

    void run() {
        m_stationed.assign(static_cast<std::size_t>(m_n), false);
        Place A = point(0), B = point(1);
        double s = m_start;
        bool ended = false;
        int i = 0;
        int previous = 0;
        for (;;) {
            if (i >= 1)
                previous = i;
            ++i;
            if (i == m_m)
                break;
            const Place Ti = fixed(i), Tnext = fixed(i + 1);
            const Place F = foot(A, B, Ti);
            std::int32_t status = 0;
            const double w = _alfa_(Ti.X, Ti.Y, Tnext.X, Tnext.Y, status);
            if (status != 0)
                continue; // coinciding fixed points: no leg
            const double l = distance(Ti, Tnext);
            if (ended) {
                s += distance(A, F);
                listFixed(s, i, distance(fixed(previous), Ti));
                listEmptyLine();
                ended = false;
            }
            if (i == 1)
                s -= distance(A, F);
            listFixed(s, i, 0.0);
            double footF = 0, offsetF = 0;
            footAndOffset(Ti.Y, Ti.X, w, F.Y, F.X, footF, offsetF);
            listStationingLine(s, "Pkt på linie (beregn.)"_cp, footF, offsetF, F.Y, F.X,
                               kMissingReal);
            if (i > 1)
                s -= distance(A, F);
            for (int k = 0; k < m_n; ++k) {
                const std::size_t e = static_cast<std::size_t>(k);
                if (m_stationed[e])
                    continue;
                double along = 0, offset = 0;
                footAndOffset(Ti.Y, Ti.X, w, m_points.Y[e], m_points.X[e], along, offset);
                if (along > l || std::fabs(offset) > m_limit) {
                    ended = true;
                    // A first point beyond the first leg keeps the first two points as base.
                    A = point(k == 0 ? 0 : k - 1);
                    B = point(k == 0 ? 1 : k);
                    break;
                }
                m_stationed[e] = true;
                s = k == 0 ? m_start : s + distance(point(k - 1), point(k));
                listStationingLine(s, m_in.types.forPoint(m_points.codes[e]), along, offset,
                                   m_points.Y[e], m_points.X[e], m_points.H[e]);
            }
        }
        const Place Tm = fixed(m_m);
        const Place F = foot(A, B, Tm);
        s += distance(point(m_n - 1), F);
        listFixed(s, m_m, distance(fixed(m_m - 1), Tm));
        listEmptyLine();
    }

    Place point(int k) const {
        return {m_points.Y[static_cast<std::size_t>(k)], m_points.X[static_cast<std::size_t>(k)]};
    }
    // Fixed point i, from 1.
    Place fixed(int i) const {
        return {m_T.first[static_cast<std::size_t>(i - 1)],
                m_T.second[static_cast<std::size_t>(i - 1)]};
    }
    static double distance(const Place& a, const Place& b) { return _afstan_(a.Y, a.X, b.Y, b.X); }

    static Place foot(const Place& A, const Place& B, const Place& Q) {
        FourCoordinates first{A.Y, B.Y, Q.Y, 0.0}, second{A.X, B.X, Q.X, 0.0};
        Place F;
        _projp_(first, second, F.Y, F.X);
        return F;
    }

    void swapPoints(int i, int j) {
        const std::size_t a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
        std::swap(m_points.numbers[a], m_points.numbers[b]);
        std::swap(m_points.codes[a], m_points.codes[b]);
        std::swap(m_points.Y[a], m_points.Y[b]);
        std::swap(m_points.X[a], m_points.X[b]);
        std::swap(m_points.H[a], m_points.H[b]);
    }

    void listFixed(double station, int i, double along) {
        const std::size_t e = static_cast<std::size_t>(i - 1);
        listStationingLine(station, m_in.types.forFixedPoint(m_T.codes[e], m_T.pointNumbers[e]),
                           along, 0.0, m_T.first[e], m_T.second[e], m_T.third[e]);
    }

    StationingInput& m_in;
    CataloguePoints& m_points;
    const ReferencePoints& m_T;
    std::vector<bool> m_stationed;
    double m_start = 0, m_limit = 0;
    bool m_keepOrder = false;
    int m_n = 0, m_m = 0;
};

} // namespace
} // namespace sub9c

ZOV_EXPORT void SUB9C(std::int32_t* /*unused*/, std::int32_t* catalogues, const char* control,
                      const char* nameList, const char* points, const char* codeTable,
                      const char* listing, const char* folder, int controlLength,
                      int nameListLength, int pointsLength, int codeTableLength, int listingLength,
                      int folderLength) {
    using namespace sub9c;
    runStationingExport<Sub9cRun>("SUB9C", kControlLines, kKindFixedPoints, catalogues, control,
                                  nameList, points, codeTable, listing, folder, controlLength,
                                  nameListLength, pointsLength, codeTableLength, listingLength,
                                  folderLength);
}
