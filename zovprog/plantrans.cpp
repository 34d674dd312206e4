// PLANTRANS: point catalogues moved into the coordinate system of fixed-point
// catalogues by the plane similarity fitted to their common points.

#include "complib/angles.h"
#include "complib/control_files.h"
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/plane_helmert.h"
#include "complib/point_filter.h"
#include "complib/records.h"
#include "complib/reference_points.h"
#include "complib/reference_table.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/observation_lines.h"
#include "zovprog/program_frame.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

using namespace zov::complib;
using namespace zov::zovprog;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace plantrans {
namespace {

constexpr int kFirstPointUnit = 12;
constexpr int kFixedUnit = 16;
constexpr int kNewCatalogueUnit = 15;
constexpr int kListingUnit = 17;
constexpr int kControlUnit = 18;
constexpr int kMaxCatalogues = 3;
constexpr int kMaxCommon = 2500;
constexpr std::size_t kNameLength = 255;

struct Transformation {
    double a = 0, b = 0, c = 0, d = 0;
    double first(double A, double B) const { return a * A + b * B + d; }
    double second(double A, double B) const { return a * B - b * A + c; }
};

std::string coordinate(double value) {
    return present(value) ? formatF(value, 12, runState().parameters.digit(7))
                          : std::string(12, ' ');
}

std::string residual(double value) {
    return present(value) ? formatF(value, 8, 4) : std::string(8, ' ');
}

class PlantransRun {
public:
    PlantransRun(int pointCatalogues, int fixedCatalogues, int fixedMode, bool fixedScale)
        : m_pointCatalogues(pointCatalogues), m_fixedCatalogues(fixedCatalogues),
          m_fixedMode(fixedMode), m_fixedScale(fixedScale) {}

    // The names of the control file; false (the run failed, named) when it cannot give
    // them all.
    bool readControlFile(std::string_view name) {
        const int count = m_pointCatalogues + m_fixedCatalogues + 2;
        std::vector<std::string> names;
        if (!zov::complib::readControlFile(kControlUnit, name, count, names, kNameLength))
            return false;
        m_pointNames.assign(names.begin(), names.begin() + m_pointCatalogues);
        m_fixedNames.assign(names.begin() + m_pointCatalogues,
                            names.begin() + m_pointCatalogues + m_fixedCatalogues);
        m_newName = names[static_cast<std::size_t>(count - 2)];
        m_listingName = names[static_cast<std::size_t>(count - 1)];
        return true;
    }

    void run() {
        std::string first = runState().parameters.text(39), second = runState().parameters.text(40);
        _stgbln_(first);
        _stgbln_(second);
        m_firstLetter = first.empty() ? 'Y' : first[0];
        m_secondLetter = second.empty() ? 'X' : second[0];

        std::int32_t filterStatus = 0;
        _setfil_(filterStatus);
        _inikat_();
        // A coordinate that is not a number ends the run before anything is written, so
        // no point leaves the fit, or the new catalogue, without a word.
        for (int k = 0; k < m_pointCatalogues; ++k) {
            const int unit = kFirstPointUnit + k;
            const std::string& name = m_pointNames[static_cast<std::size_t>(k)];
            const bool opened = openFile(unit, name, kModeExisting, kKindPoints) == kOpened;
            if (!opened && !isBlank(name) && name.front() != '-')
                failRun(cannotOpenText(name));
            if (opened)
                requireContent(unit, name);
        }
        m_fixedCount = 0;
        for (const std::string& name : m_fixedNames) {
            // A blank name or "-" names no catalogue.
            if (isBlank(name) || name.front() == '-')
                continue;
            if (!loadCheckedCatalogue(kFixedUnit, name, kKindFixedPoints, m_fixedCount))
                return;
        }
        // The outputs are opened once the point catalogues have been read through; a
        // point that cannot be read leaves the fit without a word: the run fails.
        if (!findCommonPoints()) {
            failRun();
            return;
        }
        const int newStatus =
            openFile(kNewCatalogueUnit, m_newName, kModeOpenOrCreate, kKindBackup);
        outputReady(kNewCatalogueUnit, m_newName, newStatus);
        m_newOpen = newStatus == kOpened && isChannelOpen(kNewCatalogueUnit);
        openListing(kListingUnit, m_listingName);
        writeListingHead();
        listLine(" ", 1);

        std::int32_t n = m_common;
        std::int32_t mode = 6;
        double spare = 0;
        _planh_(n, m_t.a, m_t.b, m_t.c, m_t.d, spare, m_rotation, m_sigma, m_scale, mode,
                m_fixedScale);
        if (mode != 0) {
            // No transformation: the listing shows what was read, and the run failed.
            _wrerr_("Fejl i transformation !");
            failRun(commonPointsText());
            return;
        }
        listEquations();
        listCommonPoints();
        secondPass();
    }

private:
    // The catalogues a failed fit is about, by name, and how many points they share.
    std::string commonPointsText() const {
        std::string names;
        const auto add = [&](const std::vector<std::string>& list, std::string_view between) {
            std::string part;
            for (const std::string& name : list)
                if (!isBlank(name) && name.front() != '-')
                    part += (part.empty() ? "" : ", ") + std::string(trimBlanks(name));
            if (!part.empty())
                names += (names.empty() ? std::string() : std::string(between)) + part;
        };
        add(m_pointNames, "");
        add(m_fixedNames, " og ");
        return " Katalogerne " + names + " har " + std::to_string(m_common) +
               std::string(m_common == 1 ? " fælles punkt"_cp : " fælles punkter"_cp) +
               std::string(" - intet er ændret"_cp);
    }

    bool findCommonPoints() {
        ReferencePoints& fixed = referencePoints();
        std::unordered_map<std::string, int> fixedIndex;
        for (int i = m_fixedCount - 1; i >= 0; --i)
            fixedIndex[fixed.pointNumbers[static_cast<std::size_t>(i)]] = i; // the first entry wins
        PointWorkTables& w = pointWorkTables();
        std::unordered_map<std::string, int> seen;
        m_common = 0;
        bool limitSent = false;
        for (int k = 0; k < m_pointCatalogues; ++k) {
            const int unit = kFirstPointUnit + k;
            for (int lineNumber = 1;; ++lineNumber) {
                std::string line;
                int code = 0, status = 0;
                _rdrec_(unit, line, code, status, 80);
                if (status == kLineEnd || (status == kLineError && !isChannelOpen(unit)))
                    break;
                if (status == kLineError) {
                    _wrerr_("Fejl i format af input fil !");
                    return false;
                }
                if (code != 6)
                    continue;
                int cursor = 1;
                std::string number, pointCode, origin;
                double A = 0, B = 0, H = 0;
                _rpkt_(line, cursor, number, pointCode, A, B, H, origin);
                std::int32_t reject = 0;
                _filter_(number, pointCode, reject);
                if (reject != 0)
                    continue;
                // A coordinate that is no number ends the run before anything is written:
                // no point leaves the fit, or the new catalogue, without a word.
                const bool missing = !present(A) || !present(B) || !present(H);
                if (missing &&
                    !pointRecordValid(line, lineNumber, m_pointNames[static_cast<std::size_t>(k)]))
                    return false;
                if (limitSent)
                    continue; // read on only to check the rest
                const auto found = fixedIndex.find(fixedText(number, 12));
                const bool source = present(A) && present(B);
                if (found == fixedIndex.end())
                    continue;
                const std::size_t f = static_cast<std::size_t>(found->second);
                // A common point without both coordinates on either side cannot enter the
                // fit; it is named rather than left out in silence.
                if (!source || !present(fixed.first[f]) || !present(fixed.second[f])) {
                    _wrerr_(std::string(" Advarsel: Fællespunkt "_cp) +
                            std::string(trimRight(number)) +
                            std::string(" mangler koordinater og indgår ikke"_cp));
                    continue;
                }
                if (m_common >= kMaxCommon) {
                    if (!limitSent)
                        _wrerr_(fixedText(std::string("Der er for mange fælles punkter: > "_cp) +
                                              formatI(kMaxCommon, 6) + " punkter.",
                                          80));
                    limitSent = true;
                    continue;
                }
                if (++seen[fixedText(number, 12)] == 2)
                    _wrerr_(std::string(" Advarsel: Fællespunkt "_cp) +
                            std::string(trimRight(number)) + " findes flere gange");
                const std::size_t i = static_cast<std::size_t>(m_common);
                w.pointNumbers[i] = fixedText(number, 12);
                w.codes[i] = fixedText(pointCode, 10);
                w.sourceSecond[i] = A;
                w.sourceFirst[i] = B;
                w.second[i] = fixed.first[f];
                w.first[i] = fixed.second[f];
                m_sourceHeights.resize(i + 1);
                m_sourceHeights[i] = H;
                ++m_common;
            }
        }
        return true;
    }

    void listEquations() {
        listLine(" Transformations ligninger :");
        listLine(" ---------------------------", 1);
        const auto equations =
            similarityEquations(m_firstLetter, m_secondLetter, m_t.a, m_t.b, m_t.c, m_t.d);
        listLine(equations[0]);
        listLine(equations[1], 1);
        listLine(std::string(" Målestoksfaktor : "_cp) + formatF(m_scale, 18, 9), 1);
        if (m_fixedScale)
            listLine(" NB: Beregning er foretaget uden målestoksændring"_cp, 1);
        listLine(" Indpasningsmiddelfejl : " + formatF(m_sigma, 10, 4) + " m", 1);
        listLine(" Drejningsvinkel       : " + formatF(_frrad_(m_rotation), 10, 4) + " " +
                     angleUnitName(),
                 1);
        if (m_fixedMode == 1)
            listLine(" Fixpunkter overføres u-transformerede til nyt katalog."_cp, 1);
        else if (m_fixedMode == 2)
            listLine(" Fixpunkter overføres transformerede til nyt katalog."_cp, 1);
        else
            listLine(" Fixpunkter overføres ikke til nyt katalog."_cp, 1);
    }

    std::string captionLine(bool withCorrections) {
        const Parameters& p = runState().parameters;
        std::string line(withCorrections ? 80 : 62, ' ');
        putAt(line, 2, fixedText(p.text(37), 11));
        putAt(line, 13, fixedText(p.text(39), 12));
        putAt(line, 25, fixedText(p.text(40), 12));
        putAt(line, 39, fixedText(p.text(39), 12));
        putAt(line, 51, fixedText(p.text(40), 12));
        if (withCorrections) {
            putAt(line, 67, std::string{'d', m_firstLetter});
            putAt(line, 76, std::string{'d', m_secondLetter});
        }
        return line;
    }

    // One row: number, source pair, target pair and, when asked, the residual pair; the
    // pairs in catalogue column order.
    std::string row(std::string_view number, double A, double B, double TA, double TB,
                    bool withResiduals, double vA, double vB) {
        if (runState().northFirst) {
            std::swap(A, B);
            std::swap(TA, TB);
            std::swap(vA, vB);
        }
        std::string line(withResiduals ? 80 : 62, ' ');
        putAt(line, 2, fixedText(number, 11));
        putAt(line, 13, coordinate(A));
        putAt(line, 25, coordinate(B));
        putAt(line, 39, coordinate(TA));
        putAt(line, 51, coordinate(TB));
        if (withResiduals) {
            putAt(line, 64, residual(vA));
            putAt(line, 73, residual(vB));
        }
        return line;
    }

    void commonHeads() {
        std::string one(80, ' ');
        putAt(one, 12, "         Punktkatalog    ");
        putAt(one, 38, "      Fixpunktkatalog    ");
        putAt(one, 64, "    Korrektioner ");
        listLine(one, 1);
        listLine(captionLine(true));
    }

    void listCommonPoints() {
        listLine(" Fællespunkter"_cp);
        listLine(" -------------", 1);
        commonHeads();
        const PointWorkTables& w = pointWorkTables();
        for (int i = 0; i < m_common; ++i) {
            std::int32_t due = 0;
            _chk_sideskift_(due, pageLength());
            if (due != 0) {
                listLine(" ");
                commonHeads();
            }
            const std::size_t k = static_cast<std::size_t>(i);
            const double A = w.sourceSecond[k], B = w.sourceFirst[k];
            const double FA = w.second[k], FB = w.first[k];
            listLine(row(w.pointNumbers[k], A, B, FA, FB, true, FA - m_t.first(A, B),
                         FB - m_t.second(A, B)));
        }
    }

    void clearExtraValues() {
        RunState& state = runState();
        state.extraReals = {kMissingReal, kMissingReal, kMissingReal};
        state.extraIntegers = {kMissingInteger, kMissingInteger};
    }

    void secondPass() {
        if (m_newOpen)
            _wfilhead_(kNewCatalogueUnit);
        listLine(" ", 0, pageLength() - 10);
        listLine(" Beregnede koordinater");
        listLine(" ---------------------", 1);

        const PointWorkTables& w = pointWorkTables();
        std::unordered_map<std::string, int> common;
        for (int i = 0; i < m_common; ++i)
            common.emplace(w.pointNumbers[static_cast<std::size_t>(i)], i);
        ReferencePoints& fixed = referencePoints();
        if (m_fixedMode == 1 && m_newOpen) {
            for (int i = 0; i < m_common; ++i) {
                std::int32_t index = 0;
                _findit_(w.pointNumbers[static_cast<std::size_t>(i)], m_fixedCount, index);
                if (index < 1)
                    continue;
                const std::size_t f = static_cast<std::size_t>(index - 1);
                // The fixed points carry no extra values of their own.
                clearExtraValues();
                std::string number = fixed.pointNumbers[f], code = fixed.codes[f];
                _wpkt_(kNewCatalogueUnit, number, code, fixed.first[f], fixed.second[f],
                       fixed.third[f], fixed.origins[f]);
            }
        }

        listLine(std::string(80, ' '), 0, pageLength() - 10);
        std::string one(62, ' ');
        putAt(one, 12, "         Punktkatalog    ");
        putAt(one, 38, "   Beregnede koordinater ");
        listLine(one, 1);
        listLine(captionLine(false));

        for (int k = 0; k < m_pointCatalogues; ++k) {
            const int unit = kFirstPointUnit + k;
            if (!isChannelOpen(unit))
                continue;
            rewindChannel(unit);
            for (;;) {
                std::string line;
                int code = 0, status = 0;
                _rdrec_(unit, line, code, status, 132);
                if (status != kLineRead)
                    break;
                if (code == 6) {
                    int cursor = 1;
                    std::string number, pointCode, origin;
                    double A = 0, B = 0, H = 0;
                    _rpkt_(std::string_view(line).substr(0, 80), cursor, number, pointCode, A, B, H,
                           origin);
                    std::int32_t reject = 0;
                    _filter_(number, pointCode, reject);
                    if (reject != 0 || !present(A) || !present(B))
                        continue;
                    const double TA = m_t.first(A, B), TB = m_t.second(A, B);
                    const bool isCommon =
                        m_fixedMode != 2 && common.count(fixedText(number, 12)) != 0;
                    const std::string listedNumber = number;
                    if (!isCommon && m_newOpen)
                        _wpkt_(kNewCatalogueUnit, number, pointCode, TA, TB, H, origin);
                    listLine(row(listedNumber, A, B, TA, TB, false, 0, 0));
                } else if (code == 10 && m_newOpen) {
                    int cursor = 1;
                    std::string textCode, text;
                    double A = 0, B = 0, rotation = 0, size = 0;
                    std::int32_t justification = 0;
                    _rtext_(line, cursor, textCode, A, B, rotation, size, justification, text);
                    if (!present(A) || !present(B))
                        continue;
                    _wtext_(kNewCatalogueUnit, textCode, m_t.first(A, B), m_t.second(A, B),
                            rotation, size, justification, text);
                }
            }
        }
    }

    int m_pointCatalogues, m_fixedCatalogues, m_fixedMode;
    bool m_fixedScale;
    std::vector<std::string> m_pointNames, m_fixedNames;
    std::string m_newName, m_listingName;
    std::int32_t m_fixedCount = 0;
    int m_common = 0;
    std::vector<double> m_sourceHeights;
    bool m_newOpen = false;
    Transformation m_t;
    double m_rotation = 0, m_sigma = 0, m_scale = 0;
    char m_firstLetter = 'Y', m_secondLetter = 'X';
};

} // namespace
} // namespace plantrans

ZOV_EXPORT void PLANTRANS(std::int32_t* pointCatalogues, std::int32_t* fixedCatalogues,
                          std::int32_t* fixedMode, std::int32_t* scaleFixed, const char* folder,
                          const char* control, int folderLength, int controlLength) {
    using namespace plantrans;
    runExport([&] {
        const ProgramEntry& entry = program("PLANTRANS");
        startProgram(entry, kListingUnit, textArgument(folder, folderLength));
        const int points = integerArgument(pointCatalogues);
        const int fixed = integerArgument(fixedCatalogues);
        if (points < 0 || points > kMaxCatalogues || fixed < 0 || fixed > kMaxCatalogues) {
            failRun(" Der kan højst angives 3 punktkataloger og 3 fikspunktkataloger !"_cp);
            return;
        }
        PlantransRun run(points, fixed, integerArgument(fixedMode),
                         integerArgument(scaleFixed) != 0);
        if (run.readControlFile(textArgument(control, controlLength)))
            run.run();
        // The units are closed before the end message.
        closeAllChannels();
        sendEndMessage(entry);
    });
}
