// SUB9B: setting-out data for the points of a point catalogue from a pair of known
// points P1 and P2: polar and orthogonal data from both (the two-point method), or from
// P1 alone the zenith angles and slope distances for given instrument and target
// heights, or the offsets and the height difference. One pair named in the control
// file, or every two consecutive known points in turn.

#include "complib/angles.h"
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/listing_lines.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/projection_corrections.h"
#include "complib/records.h"
#include "complib/reference_points.h"
#include "complib/reference_table.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/observation_lines.h"
#include "zovprog/program_frame.h"
#include "zovprog/setting_out_input.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::zovprog;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace sub9b {
namespace {

constexpr int kPointUnit = 12;
constexpr int kFixedUnit = 13;
constexpr int kObservationUnit = 14;
constexpr int kListingUnit = 15;
constexpr int kNameListUnit = 16;
constexpr int kControlUnit = 17;
constexpr int kControlLines = 9;

// A height within 0.01 of the missing value counts as missing here.
bool heightMissing(double h) {
    return std::fabs(h - kMissingReal) <= 0.01;
}
struct FixedPoint {
    std::string number;
    double Y = 0, X = 0, H = 0;
};

enum class Method { TwoPoint, PolarWithHeights, Orthogonal };

class Sub9bRun {
public:
    Sub9bRun(const std::vector<std::string>& control, const CataloguePoints& points,
             std::int32_t fixedCount)
        : m_points(points), m_fixedCount(fixedCount) {
        m_maxDistance = realAtStart(control[0]);
        m_onePoint = optionText(control[1]);
        m_orthogonal = optionText(control[2]);
        m_records = optionText(control[3]);
        m_instrument = realAtStart(control[4]);
        m_target = realAtStart(control[5]);
        m_pairMode = control[6][0];
        m_first = control[7];
        m_second = control[8];
        RunState& state = runState();
        state.settingOutWords = {m_onePoint, m_orthogonal, m_records};
        if (m_onePoint != "1  ")
            m_method = Method::TwoPoint;
        else
            m_method = m_orthogonal == "1  " ? Method::Orthogonal : Method::PolarWithHeights;
        const std::string width(trimRight(state.parameters.text(9)));
        m_wide = width == "132";
        m_headings = width != "72";
    }

    bool writesRecords() const { return m_records != "0  "; }
    void recordsOpened(bool opened) { m_recordsOpen = opened; }
    void countNothingWritten(bool listingFailed) { m_listingFailed = listingFailed; }
    // The points set out from every pair of the run.
    int count() const { return m_total; }
    void sendHeldBack() {
        for (const std::string& message : m_heldBack)
            _wrmsg_(message);
        m_heldBack.clear();
    }

    // The pair named in the control file is looked up before anything is written, so an
    // unknown point leaves the earlier results as they were. False (reported) when one
    // of them is not a known point.
    bool namedPairKnown() {
        return m_pairMode != '1' || (lookUp(m_first, m_named1) && lookUp(m_second, m_named2));
    }

    void run() {
        listLine(" Max. afstand fra 1. eller 2. punkt: " + formatF(m_maxDistance, 9, 3), 1);
        if (m_pairMode == '1') {
            pair(m_named1, m_named2);
            return;
        }
        if (m_pairMode != '2')
            return; // refused with the control file
        const ReferencePoints& table = referencePoints();
        for (int i = 1; i < m_fixedCount; ++i) {
            const auto point = [&table](int k) {
                const std::size_t e = static_cast<std::size_t>(k - 1);
                return FixedPoint{table.pointNumbers[e], table.first[e], table.second[e],
                                  table.third[e]};
            };
            pair(point(i), point(i + 1));
        }
    }

private:
    bool writesDetails() const { return m_recordsOpen && m_records == "JA "; }

    bool lookUp(const std::string& line, FixedPoint& point) {
        std::int32_t status = 0;
        point.number = fixedText(line, 12);
        _fpunkt_(point.number, m_fixedCount, "INGEN", point.Y, point.X, point.H, status);
        if (status == 0)
            return true;
        _wrerr_(" Kan ikke finde pkt.: " + std::string(trimRight(line)));
        return false;
    }

    double bearing(const FixedPoint& from, double Y, double X, std::int32_t& status) const {
        return _alfa_(from.X, from.Y, X, Y, status);
    }

    std::string coordinate(double v) const {
        return formatF(v, 12, runState().parameters.digit(7));
    }

    void pair(const FixedPoint& p1, const FixedPoint& p2) {
        std::int32_t status = 0;
        m_b12 = bearing(p1, p2.Y, p2.X, status);
        if (status != 0) {
            _wrerr_("Fixpunkter er sammenfaldende, beregning udgår !"_cp);
            return;
        }
        m_b21 = bearing(p2, p1.Y, p1.X, status);
        m_p1 = p1;
        m_p2 = p2;
        const double d12 = _afstan_(p1.Y, p1.X, p2.Y, p2.X);

        const Parameters& p = runState().parameters;
        listingState().lineCount = 2;
        listLine(" Fixpunkter:", 1);
        std::string caption(80, ' ');
        putAt(caption, 9, fixedText(p.text(37), 12));
        putAt(caption, 21, fixedText(p.text(38), 10));
        putAt(caption, 31, fixedText(p.text(39), 12));
        putAt(caption, 43, fixedText(p.text(40), 12));
        putAt(caption, 55, fixedText(p.text(41), 10));
        listLine(caption);
        const auto pointLine = [&](std::string_view head, const FixedPoint& f) {
            // In the order of the captions above them: the catalogue's column order.
            const bool northFirst = runState().northFirst;
            std::string line = std::string(head) + fixedText(f.number, 12) + std::string(10, ' ') +
                               coordinate(northFirst ? f.X : f.Y) +
                               coordinate(northFirst ? f.Y : f.X);
            if (!heightMissing(f.H))
                line += formatF(f.H, 10, p.digit(123));
            return line;
        };
        listLine(pointLine(" 1. pkt: ", p1));
        listLine(pointLine(" 2. pkt: ", p2), 1);
        listLine(" Afstand: " + formatF(d12, 12, p.digit(6)), 1);

        if (m_recordsOpen && m_records == "1  " && (m_orthogonal == "0  " || m_onePoint == "0  ")) {
            const std::array<std::int32_t, 4> integers{kMissingInteger, kMissingInteger,
                                                       kMissingInteger, kMissingInteger};
            _wsta_(kObservationUnit, p1.number, fillerCode(), m_instrument, integers);
            _wdet_(kObservationUnit, p2.number, fillerCode(),
                   {0.0, _frrad_(kHalfPi), m_target, kMissingReal, kMissingReal, kMissingReal});
        }
        m_count = 0;
        switch (m_method) {
        case Method::TwoPoint:
            twoPoint();
            break;
        case Method::PolarWithHeights:
            polarWithHeights();
            break;
        case Method::Orthogonal:
            orthogonal();
            break;
        }
        listLine(" ", 1);
        m_total += m_count;
        const std::string message = std::string(" Der er udregnet afsætningsdata for "_cp) +
                                    formatCount(m_count, 4) + " punkter";
        // A listing that could not be written, and no records: no count of what it
        // would have held. A pair that set out nothing is told once another has: a run
        // that sets out nothing fails, with no count.
        if (!m_listingFailed || m_recordsOpen) {
            m_heldBack.push_back(message);
            if (m_total > 0)
                sendHeldBack();
        }
        listLine(message, 1);
    }

    // The angle at a known point from the other known point to the point, in [0, 2π).
    static double angleFrom(double toPoint, double toOther) {
        return toPoint >= toOther ? toPoint - toOther : toPoint - toOther + kTwoPi;
    }

    struct Polar {
        double b1 = 0, b2 = 0, d1 = 0, d2 = 0;
    };

    // Bearings and distances from both known points; false when the point lies on one
    // of them or farther than the maximum distance from both.
    bool polar(int k, Polar& out) const {
        const std::size_t e = static_cast<std::size_t>(k);
        std::int32_t status = 0;
        out.b1 = bearing(m_p1, m_points.Y[e], m_points.X[e], status);
        if (status != 0)
            return false;
        out.b2 = bearing(m_p2, m_points.Y[e], m_points.X[e], status);
        if (status != 0)
            return false;
        out.d1 = _afstan_(m_p1.Y, m_p1.X, m_points.Y[e], m_points.X[e]);
        out.d2 = _afstan_(m_p2.Y, m_p2.X, m_points.Y[e], m_points.X[e]);
        return !(out.d1 > m_maxDistance && out.d2 > m_maxDistance);
    }

    bool located(int k) const {
        const std::size_t e = static_cast<std::size_t>(k);
        // A point without both coordinates cannot be set out.
        return present(m_points.Y[e]) && present(m_points.X[e]);
    }

    void heading(std::string_view line1, int column1,
                 const std::vector<std::pair<int, std::string>>& line2) {
        if (!m_headings)
            return;
        std::string one(m_wide ? 132 : 80, ' ');
        putAt(one, column1, line1);
        listLine(one);
        std::string two(m_wide ? 132 : 80, ' ');
        for (const auto& [column, text] : line2)
            putAt(two, column, text);
        listLine(two);
    }

    std::string label(int entry, std::size_t width) const {
        return fixedText(runState().parameters.text(entry), width);
    }

    void twoPointHeadingLine() {
        if (!m_headings)
            return;
        if (m_wide) {
            std::string one(132, ' ');
            putAt(one, 56, "-------- Polære data -------"_cp);
            putAt(one, 93, "-- Ortogonale data --");
            listLine(one);
        } else {
            listLine(
                "                  -------- Polære data -------        -- Ortogonale data --"_cp);
        }
    }

    void twoPoint() {
        listLine(" Afsætningsdata:"_cp, 1);
        twoPointHeadingLine();
        twoPointHeadingsSecond();
        for (int k = 0; k < m_points.size(); ++k) {
            if (k > 0 && listingState().lineCount > pageLength() - 12) {
                listingState().lineCount = 2;
                listLine(" Fixpunkter:  (" + fixedText(m_p1.number, 12) + ", " +
                             fixedText(m_p2.number, 12) + ")",
                         1, 1);
                twoPointHeadingLine();
                twoPointHeadingsSecond();
            }
            Polar p;
            if (!located(k) || !polar(k, p))
                continue;
            ++m_count;
            const double v1 = angleFrom(p.b1, m_b12), v2 = angleFrom(p.b2, m_b21);
            const double f1 = p.d1 * std::cos(p.b1 - m_b12), f2 = p.d2 * std::cos(p.b2 - m_b21);
            const double perp = p.d1 * std::sin(p.b1 - m_b12);
            const std::size_t e = static_cast<std::size_t>(k);
            std::string line;
            if (m_wide)
                _wa132_(line, m_points.numbers[e], m_points.codes[e], m_points.Y[e], m_points.X[e],
                        _frrad_(v1), p.d1, _frrad_(v2), p.d2, f1, f2, perp);
            else
                _wa80_(line, m_points.numbers[e], _frrad_(v1), p.d1, _frrad_(v2), p.d2, f1, f2,
                       perp);
            listLine(line);
            if (writesDetails())
                _wdet_(kObservationUnit, m_points.numbers[e], m_points.codes[e],
                       {_frrad_(v1), _frrad_(kHalfPi), m_target, p.d1, kMissingReal, kMissingReal});
        }
    }

    void twoPointHeadingsSecond() {
        if (!m_headings)
            return;
        std::string two(m_wide ? 132 : 80, ' ');
        if (m_wide) {
            putAt(two, 2, label(37, 12));
            putAt(two, 15, label(38, 10));
            putAt(two, 25, label(39, 12));
            putAt(two, 37, label(40, 12));
            putAt(two, 54, "  V1        A1      V2        A2        F1        F2        Perp ");
            putAt(two, 120, label(37, 12));
        } else {
            putAt(two, 2, label(37, 12));
            putAt(two, 14, "   V1       A1       V2       A2        F1         F2       Perp   ");
        }
        listLine(two);
    }

    // A point without a height is told, to the host and in the listing.
    bool hasHeight(int k) {
        const std::size_t e = static_cast<std::size_t>(k);
        if (!heightMissing(m_points.H[e]))
            return true;
        std::string line(80, ' ');
        putAt(line, 1, " Der er ikke opgivet kote til punkt: ");
        putAt(line, 38, trimRight(m_points.numbers[e]));
        _wrerr_(line);
        listLine(line);
        return false;
    }

    bool firstHasHeight() {
        if (!heightMissing(m_p1.H))
            return true;
        _wrerr_(" Der er ikke opgivet kote til 1. punkt !");
        return false;
    }

    // Scale factor of the projection along the line from the known point to the point.
    double scaleFactor(const FixedPoint& from, std::size_t e) const {
        static const char* const eastingSystems[] = {
            "UTM",   "SBF",   "KP2000J", "F\xC6R\xD8", "F54",      "F89",     "DKTM1",  "DKTM2",
            "DKTM3", "DKTM4", "SBBKP",   "NTM",        "SWEREF99", "KP2000S", "KP2000B"};
        const std::string system = fixedText(runState().parameters.text(2), 20);
        for (const char* name : eastingSystems)
            if (system == fixedText(name, 20))
                return _mkorr_(from.Y, m_points.Y[e]);
        return _mkorr_(from.X, m_points.X[e]);
    }

    // Zenith angle and corrected slope distance from a known point with a height.
    void zenithAndSlope(const FixedPoint& from, double horizontal, std::size_t e, double& zenith,
                        double& slope) const {
        if (heightMissing(from.H)) {
            zenith = slope = kMissingReal;
            return;
        }
        const double H = m_points.H[e];
        const double rise = (H + heightOrZero(m_target)) - (from.H + heightOrZero(m_instrument));
        const double radius = runState().parameters.real(19);
        const double ground =
            horizontal / ((1.0 - ((from.H + H) / 2.0) / radius) * scaleFactor(from, e));
        zenith = kHalfPi - std::atan((rise + 1e-10) / ground);
        slope = ground / std::fabs(std::sin(zenith) + 1e-10);
    }

    // An instrument or target height the control file does not give counts as 0.
    static double heightOrZero(double h) { return present(h) ? h : 0.0; }

    void polarWithHeights() {
        if (!firstHasHeight())
            return;
        listLine(" Afsætningsdata:"_cp);
        listLine(" --------------- ", 1);
        listLine(std::string(" Instrumenthøjde: "_cp) + formatF(heightOrZero(m_instrument), 6, 3));
        listLine(std::string(" Signalhøjde: "_cp) + formatF(heightOrZero(m_target), 6, 3), 1);
        listLine(" V1  = Horisontalvinkel fra 1. punkt");
        listLine(" Z1  = Zenitdistance fra 1. punkt");
        listLine(" SA1 = Korrigeret skrå afstand fra 1. punkt"_cp);
        listLine(" V2  = Horisontalvinkel fra 2. punkt");
        listLine(" Z2  = Zenitdistance fra 2. punkt");
        listLine(" SA2 = Korrigeret skrå afstand fra 2. punkt"_cp, 1);
        if (m_headings) {
            if (m_wide)
                heading("----------------- Polære data -------------------"_cp, 69,
                        {{2, label(37, 12)},
                         {15, label(38, 10)},
                         {25, label(39, 12)},
                         {37, label(40, 12)},
                         {51, label(41, 10) + "  "},
                         {69, "V1       Z1        SA1"},
                         {96, "V2       Z2        SA2"}});
            else
                heading("----------------- Polære data -------------------"_cp, 29,
                        {{2, label(37, 12)},
                         {15, label(38, 10)},
                         {29, "V1       Z1        SA"},
                         {56, "V2       Z2        SA2"}});
        }
        for (int k = 0; k < m_points.size(); ++k) {
            if (!located(k) || !hasHeight(k))
                continue;
            Polar p;
            if (!polar(k, p))
                continue;
            ++m_count;
            const std::size_t e = static_cast<std::size_t>(k);
            const double v1 = angleFrom(p.b1, m_b12), v2 = angleFrom(p.b2, m_b21);
            double z1 = 0, sa1 = 0, z2 = 0, sa2 = 0;
            zenithAndSlope(m_p1, p.d1, e, z1, sa1);
            // A second known point without a height gives no zenith angle or slope distance.
            zenithAndSlope(m_p2, p.d2, e, z2, sa2);
            const auto unit = [](double r) { return present(r) ? _frrad_(r) : kMissingReal; };
            std::string line;
            if (m_wide)
                _wa132z_(line, m_points.numbers[e], m_points.codes[e], m_points.Y[e], m_points.X[e],
                         m_points.H[e], unit(v1), unit(z1), sa1, unit(v2), unit(z2), sa2);
            else
                _wa80z_(line, m_points.numbers[e], m_points.codes[e], unit(v1), unit(z1), sa1,
                        unit(v2), unit(z2), sa2);
            listLine(line);
            if (writesDetails())
                _wdet_(kObservationUnit, m_points.numbers[e], m_points.codes[e],
                       {unit(v1), unit(z1), m_target, sa1, kMissingReal, kMissingReal});
        }
    }

    void orthogonal() {
        if (!firstHasHeight())
            return;
        listLine(" Afsætningsdata:"_cp);
        listLine(" --------------- ", 1);
        if (m_wide)
            heading("---------------- Ortogonale data ----------------", 69,
                    {{2, label(37, 12)},
                     {15, label(38, 10)},
                     {26, label(39, 12)},
                     {39, label(40, 12)},
                     {52, label(41, 10) + "  "},
                     {65, "  Fodp    "},
                     {76, "  Perp    "},
                     {87, "  Nedstk  "}});
        else
            heading("---------------- Ortogonale data ----------------", 29,
                    {{2, label(37, 12)},
                     {15, label(38, 10)},
                     {26, "  Fodp    "},
                     {37, "  Perp    "},
                     {48, "  Nedstk  "}});
        for (int k = 0; k < m_points.size(); ++k) {
            if (!located(k) || !hasHeight(k))
                continue;
            const std::size_t e = static_cast<std::size_t>(k);
            const double d1 = _afstan_(m_p1.Y, m_p1.X, m_points.Y[e], m_points.X[e]);
            if (d1 > m_maxDistance)
                continue;
            std::int32_t status = 0;
            const double b1 = bearing(m_p1, m_points.Y[e], m_points.X[e], status);
            if (status != 0)
                continue;
            ++m_count;
            const double foot = d1 * std::cos(b1 - m_b12), perp = d1 * std::sin(b1 - m_b12);
            const double down = m_points.H[e] - m_p1.H;
            std::string line;
            if (m_wide)
                _wa132oz_(line, m_points.numbers[e], m_points.codes[e], m_points.Y[e],
                          m_points.X[e], m_points.H[e], foot, perp, down);
            else
                _wa80oz_(line, m_points.numbers[e], m_points.codes[e], foot, perp, down);
            listLine(line);
        }
    }

    const CataloguePoints& m_points;
    std::int32_t m_fixedCount;
    double m_maxDistance = 0, m_instrument = 0, m_target = 0;
    std::string m_onePoint, m_orthogonal, m_records, m_first, m_second;
    char m_pairMode = '1';
    Method m_method = Method::TwoPoint;
    bool m_wide = false, m_headings = true, m_recordsOpen = false, m_listingFailed = false;
    FixedPoint m_p1, m_p2, m_named1, m_named2;
    double m_b12 = 0, m_b21 = 0;
    int m_count = 0, m_total = 0;
    std::vector<std::string> m_heldBack; // counts of pairs that set out nothing
};

} // namespace
} // namespace sub9b

ZOV_EXPORT void SUB9B(std::int32_t* /*unused*/, std::int32_t* fixedCatalogues, const char* control,
                      const char* nameList, const char* points, const char* /*unusedText*/,
                      const char* listing, const char* observations, const char* folder,
                      int controlLength, int nameListLength, int pointsLength, int /*unusedLength*/,
                      int listingLength, int observationsLength, int folderLength) {
    using namespace sub9b;
    runExport([&] {
        const ProgramEntry& entry = program("SUB9B");
        startProgram(entry, kListingUnit, textArgument(folder, folderLength));
        std::vector<std::string> lines;
        std::vector<std::string> names;
        CataloguePoints table;
        const std::string_view controlName = textArgument(control, controlLength);
        bool readable = readControlLines(kControlUnit, controlName, kControlLines, lines);
        // The maximum distance decides every point: without it none would be set out.
        double value = 0;
        if (readable)
            readable = controlNumber(lines, controlName, 1, "max. afstand", true, value) &&
                       controlNumber(lines, controlName, 5, "instrumenthøjde"_cp, false, value) &&
                       controlNumber(lines, controlName, 6, "prismehøjde"_cp, false, value);
        // Line 7 says which points are set out from: anything else sets out from none.
        if (readable && lines[6][0] != '1' && lines[6][0] != '2') {
            _wrerr_(" Fejl i styrefil " + shownName(controlName) +
                    std::string(": linie 7 skal være 1 eller 2 !"_cp));
            readable = false;
        }
        const int catalogues = integerArgument(fixedCatalogues);
        if (readable)
            readable = readNameList(kNameListUnit, textArgument(nameList, nameListLength),
                                    catalogues, names);
        std::int32_t fixedCount = 0;
        // No filter ranges of an earlier call apply to this one.
        std::int32_t filterStatus = 0;
        _setfil_(filterStatus);
        if (readable && catalogues != 0) {
            _inikat_();
            readable = loadReferenceCatalogues(kFixedUnit, names, kKindFixedPoints, fixedCount);
        }
        const std::string_view pointName = textArgument(points, pointsLength);
        if (readable) {
            if (openFile(kPointUnit, pointName, kModeExisting, kKindPoints) != kOpened ||
                !isChannelOpen(kPointUnit)) {
                failRun(cannotOpenText(pointName));
                readable = false;
            } else {
                requireContent(kPointUnit, pointName);
                readable = readPointTable(kPointUnit, pointName, false, table);
                closeChannel(kPointUnit);
            }
        }
        // A run that cannot read what it sets out from has no result.
        if (!readable) {
            failRun();
            return;
        }
        {
            clearExtraValues();
            Sub9bRun run(lines, table, fixedCount);
            if (!run.namedPairKnown()) {
                failRun();
                return;
            }
            const std::string_view listingName = textArgument(listing, listingLength);
            const bool listingFailed =
                openListing(kListingUnit, listingName) != kOpened && asksForFile(listingName);
            if (run.writesRecords()) {
                const std::string_view name = textArgument(observations, observationsLength);
                const int status =
                    openFile(kObservationUnit, name, kModeOpenOrCreate, kKindObservations);
                outputReady(kObservationUnit, name, status);
                run.recordsOpened(status == kOpened && isChannelOpen(kObservationUnit));
            }
            run.countNothingWritten(listingFailed);
            writeListingHead();
            run.run();
            // No point could be set out (none has coordinates, all lie beyond the largest
            // distance): the run gave nothing, and the files of the last run stay.
            if (run.count() == 0)
                failRun(" Ingen punkter i " + std::string(trimBlanks(pointName)) +
                        std::string(" kan afsættes - intet er ændret"_cp));
            run.sendHeldBack();
        }
        sendEndMessage(entry);
    });
}
