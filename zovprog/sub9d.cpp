// SUB9D: the points of a point catalogue stationed against an alignment, the polyline
// of the points of the alignment catalogues: every alignment point gets its running
// length from the start station, every point beside a leg (within the offset limit, its
// foot inside the leg) the station of its foot point.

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

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::zovprog;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace sub9d {
namespace {

constexpr int kControlLines = 6;
// The leg window's tolerance at its end point.
constexpr double kWindow = 0.0001;

class Sub9dRun {
public:
    explicit Sub9dRun(const StationingInput& input)
        : m_in(input), m_P(input.points), m_T(referencePoints()) {
        const std::vector<std::string>& c = input.control;
        m_start = realAtStart(c[4]);
        m_limit = realAtStart(c[5]);
        runState().settingOutWords = {optionText(c[1]), optionText(c[2]), optionText(c[3])};
        m_m = input.referenceCount;
    }

    bool feasible() const {
        double value = 0;
        if (!controlNumber(m_in.control, m_in.controlName, 5, "startstation", true, value) ||
            !controlNumber(m_in.control, m_in.controlName, 6, "max. afstand fra linien", true,
                           value))
            return false;
        if (m_m >= 1)
            return true;
        _wrerr_(" Der er ingen tracépunkter at stationere efter !"_cp);
        return false;
    }

    // The list on the open listing: the listing head, the heading, the stationing.
    void list() {
        writeListingHead();
        listStationingHeading(false);
        run();
    }

private:
    void run() {
        std::vector<double> CH(static_cast<std::size_t>(m_m));
        CH[0] = m_start;
        for (int o = 2; o <= m_m; ++o)
            CH[at(o)] = CH[at(o - 1)] + _afstan_(Y(o - 1), X(o - 1), Y(o), X(o));
        std::vector<bool> stationed(m_P.numbers.size(), false);

        listAlignmentPoint(CH[0], 1, 0.0);
        for (int o = 2; o <= m_m; ++o) {
            std::int32_t status = 0;
            const double w = _alfa_(X(o - 1), Y(o - 1), X(o), Y(o), status);
            // Coinciding alignment points have no direction: no point is tested on that leg.
            if (status == 0) {
                for (std::size_t k = 0; k < m_P.numbers.size(); ++k) {
                    if (stationed[k])
                        continue;
                    FourCoordinates first{Y(o - 1), Y(o), m_P.Y[k], 0.0},
                        second{X(o - 1), X(o), m_P.X[k], 0.0};
                    double fY = 0, fX = 0;
                    _projp_(first, second, fY, fX);
                    if (_afstan_(m_P.Y[k], m_P.X[k], fY, fX) > m_limit)
                        continue;
                    if (!(std::min(Y(o) - kWindow, Y(o - 1)) < fY &&
                          fY < std::max(Y(o) + kWindow, Y(o - 1)) &&
                          std::min(X(o) - kWindow, X(o - 1)) < fX &&
                          fX < std::max(X(o) + kWindow, X(o - 1))))
                        continue;
                    stationed[k] = true;
                    const double station = CH[at(o - 1)] + _afstan_(fY, fX, Y(o - 1), X(o - 1));
                    double along = 0, offset = 0;
                    footAndOffset(Y(o - 1), X(o - 1), w, m_P.Y[k], m_P.X[k], along, offset);
                    listStationingLine(station, m_in.types.forPoint(m_P.codes[k]), along, offset,
                                       m_P.Y[k], m_P.X[k], m_P.H[k]);
                }
            }
            listAlignmentPoint(CH[at(o)], o, _afstan_(Y(o - 1), X(o - 1), Y(o), X(o)));
            listEmptyLine();
            if (o < m_m)
                listAlignmentPoint(CH[at(o)], o, 0.0);
        }
    }

    static std::size_t at(int o) { return static_cast<std::size_t>(o - 1); }
    double Y(int o) const { return m_T.first[at(o)]; }
    double X(int o) const { return m_T.second[at(o)]; }

    void listAlignmentPoint(double station, int o, double along) {
        listStationingLine(station,
                           m_in.types.forFixedPoint(m_T.codes[at(o)], m_T.pointNumbers[at(o)]),
                           along, 0.0, Y(o), X(o), m_T.third[at(o)]);
    }

    const StationingInput& m_in;
    const CataloguePoints& m_P;
    const ReferencePoints& m_T;
    double m_start = 0, m_limit = 0;
    int m_m = 0;
};

} // namespace
} // namespace sub9d

ZOV_EXPORT void SUB9D(std::int32_t* /*unused*/, std::int32_t* catalogues, const char* control,
                      const char* nameList, const char* points, const char* codeTable,
                      const char* listing, const char* folder, int controlLength,
                      int nameListLength, int pointsLength, int codeTableLength, int listingLength,
                      int folderLength) {
    using namespace sub9d;
    runStationingExport<Sub9dRun>("SUB9D", kControlLines, kKindPoints, catalogues, control,
                                  nameList, points, codeTable, listing, folder, controlLength,
                                  nameListLength, pointsLength, codeTableLength, listingLength,
                                  folderLength);
}
