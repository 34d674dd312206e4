// POLDET: the polar detail survey. A field book of polar observations becomes
// coordinates: each station is placed (a known point, a resection, a Helmert
// transformation, a free station or local coordinates) and oriented, its detail
// points are computed and written, and the station is listed.

#include "complib/angles.h"
#include "complib/control_files.h"
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/records.h"
#include "complib/reference_points.h"
#include "complib/reference_table.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/code_sort.h"
#include "zovprog/detail_points.h"
#include "zovprog/observation_lines.h"
#include "zovprog/polar_settings.h"
#include "zovprog/polar_station.h"
#include "zovprog/poldet_listing.h"
#include "zovprog/program_frame.h"
#include "zovprog/station_placement.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::zovprog;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace poldet {
namespace {

constexpr int kObservationUnit = 12;
constexpr int kNewUnit = 13;
constexpr int kFixedUnit = 14;
constexpr int kListingUnit = 15;
constexpr int kControlUnit = 18;
constexpr std::size_t kLineLength = 128;
constexpr std::size_t kMaxStations = 1000;
constexpr std::size_t kMaxDetails = 1000;
constexpr std::size_t kMaxKept = 500;

constexpr std::string_view kFormatError = "Fejl i format af observationsfil !";

struct Record {
    int code = 0;
    std::string line; // as `_rdrec_` left it (the code blanked)
    int number = 0;   // line number in the file
};

bool contains(const std::string& line, std::string_view word) {
    return line.find(word) != std::string::npos;
}

struct Arguments {
    std::int32_t fixedCatalogues = 0, append = 0, listingMode = -1, heightCorrection = 0,
                 unknownStations = 0;
    std::string_view folder, control, listing, newCatalogue, observations, fixedFilter,
        observationFilter, order, local;
};

class PoldetRun {
public:
    explicit PoldetRun(const Arguments& a) : m_args(a) {}

    void run() {
        const ProgramEntry& entry = program("POLDET");
        startProgram(entry, kListingUnit, m_args.folder);
        m_mode = catalogueMode();
        const std::string fixedFilter = fixedText(m_args.fixedFilter, 255);
        const std::string observationFilter = fixedText(m_args.observationFilter, 255);
        m_local = fixedText(m_args.local, 128);
        const std::string order = fixedText(m_args.order, 128);

        // The names of the fixed-point catalogues: a control file that cannot give them
        // all stops the run, or the stations would be placed from fewer known points.
        std::vector<std::string> fixedNames;
        if (m_args.fixedCatalogues > 0)
            readControlFile(kControlUnit, m_args.control, m_args.fixedCatalogues, fixedNames, 255,
                            true);
        else
            openFile(kControlUnit, m_args.control, kModeExisting, kKindNone);
        const bool controlOpen = isChannelOpen(kControlUnit);
        // Each filter starts empty: a "-" keeps no ranges of an earlier run or of the
        // fixed points for the observations.
        std::int32_t filterStatus = 0;
        _setfil_(filterStatus);
        _setfil2_(fixedFilter, filterStatus);
        _inikat_();
        if (!loadFixedPoints(fixedNames)) {
            finish(controlOpen, false);
            return;
        }
        _setfil_(filterStatus);
        _setfil2_(observationFilter, filterStatus);

        const bool observationsOpen = openFile(kObservationUnit, m_args.observations, kModeExisting,
                                               kKindObservations) == kOpened &&
                                      isChannelOpen(kObservationUnit);
        if (!observationsOpen)
            failRun(cannotOpenText(m_args.observations));
        requireContent(kObservationUnit, m_args.observations);
        // The observations are read and checked before any output is opened, so a field
        // book that cannot be read leaves an existing catalogue and listing as they were.
        if (observationsOpen && readObservations() && openOutputs()) {
            copyLeadingLines();
            stationOrder(order);
            stations();
        }
        finish(controlOpen, true);
    }

private:
    // False when the new catalogue cannot be opened: it is named and nothing is computed,
    // so the listing of an earlier run stays as it was.
    bool openOutputs() {
        const bool append = m_args.append == 2000;
        const int newStatus =
            openFile(kNewUnit, m_args.newCatalogue, kModeOpenOrCreate, kKindPoints);
        outputReady(kNewUnit, m_args.newCatalogue, newStatus);
        m_newOpen = newStatus == kOpened && isChannelOpen(kNewUnit);
        m_newFailed = !m_newOpen && asksForFile(m_args.newCatalogue);
        if (m_newFailed)
            return false;
        if (append && m_newOpen) {
            if (m_mode == '1') {
                _appfil_(kNewUnit);
                _wrerr_("Der tilføjes til eksisterende punktkatalog !"_cp);
            } else {
                loadOldCatalogue();
                rewindChannel(kNewUnit);
                m_loaded = true;
                _wrerr_("Der tilføjes til eksisterende punktkatalog (pkt. indlæses) !"_cp);
            }
        }
        const std::string_view listing = trimRight(m_args.listing);
        if (!listing.empty() && listing.front() != '-') {
            // The listing switch only for a listing that opened: a failed open writes nothing.
            const int listingStatus =
                openFile(kListingUnit, m_args.listing, m_args.listingMode, kKindListing);
            if (outputReady(kListingUnit, m_args.listing, listingStatus))
                runState().listingOpen = true;
            if (!m_loaded && m_newOpen)
                _wfilhead_(kNewUnit);
        }
        return true;
    }

    // The comment and marker lines before the first station go to the new catalogue and
    // set the pair range and the addition constant, unless the catalogue was loaded.
    void copyLeadingLines() {
        if (m_loaded)
            return;
        for (const std::size_t i : m_leading) {
            const Record& r = m_records[i];
            if (m_newOpen)
                writeLine(kNewUnit, withRecordCode(r.line, r.code));
            interpretMarker(r);
        }
    }

    // False after a fixed-point catalogue with a line that cannot be read (reported).
    bool loadFixedPoints(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            if (isBlank(name) || name.front() == '-')
                continue;
            if (!loadCheckedCatalogue(kFixedUnit, name, kKindFixedPoints, m_table.count))
                return false;
        }
        m_table.fixedCount = m_table.count;
        m_table.reindex();
        return true;
    }

    // The old new-point catalogue, with the extra values of its points.
    void loadOldCatalogue() {
        for (;;) {
            std::string line;
            int code = 0, status = 0;
            _rdrec_(kNewUnit, line, code, status, kLineLength);
            if (status == kLineEnd)
                break;
            if (status != kLineRead) {
                _wrerr_("Fejl i format af katalog !");
                break;
            }
            if (code != 6)
                continue;
            int cursor = 1;
            std::string number, pointCode, origin;
            double first = kNoValue, second = kNoValue, height = kNoValue;
            _rpkt_(line, cursor, number, pointCode, first, second, height, origin);
            std::int32_t reject = 0;
            _filter_(number, pointCode, reject);
            if (reject != 0)
                continue;
            PointExtras e;
            e.reals = runState().extraReals;
            e.integers = runState().extraIntegers;
            if (!m_table.add(number, pointCode, first, second, height, origin, e))
                break;
        }
    }

    // Reads the observation catalogue once; false after a line that cannot be read.
    bool readObservations() {
        int lineNumber = 0;
        for (;;) {
            Record r;
            int status = 0;
            _rdrec_(kObservationUnit, r.line, r.code, status, kLineLength);
            ++lineNumber;
            if (status == kLineEnd)
                break;
            r.number = lineNumber;
            if (status != kLineRead) {
                reportBadLine(kFormatError, lineNumber, {});
                return false;
            }
            const bool valid = r.code == 2                    ? numericFieldsValid(r.line, 2, 1)
                               : (r.code == 3 || r.code == 4) ? numericFieldsValid(r.line, 2, 6)
                                                              : true;
            if (!valid) {
                reportBadLine(kFormatError, lineNumber, withRecordCode(r.line, r.code));
                return false;
            }
            if (r.code == 2) {
                if (m_stationAt.size() == kMaxStations) {
                    _wrerr_("For mange opstillinger i observationskatalog !");
                    return false;
                }
                m_stationAt.push_back(m_records.size());
            } else if (m_stationAt.empty() && isCopied(r.code)) {
                m_leading.push_back(m_records.size());
            }
            m_records.push_back(std::move(r));
        }
        return true;
    }

    static bool isCopied(int code) {
        return code == 1 || code == 8 || code == 20 || code == 21 || code == 22 || code == 23;
    }

    void interpretMarker(const Record& r) {
        const bool start = r.code == 22 || contains(r.line, "STARTDP");
        const bool end = r.code == 23 || contains(r.line, "SLUTDP");
        if (start)
            m_range = true;
        if (end)
            m_range = false;
        int cursor = 3, status = 0;
        if (r.code == 22 || r.code == 23) {
            double value = kNoValue;
            _rdrtas_(r.line, value, cursor, status);
            m_addition = status == 0 ? value : kNoValue;
        } else if (r.code == 25) {
            double value = kNoValue;
            _rdrtas_(r.line, value, cursor, status);
            m_thirdExtra = status == 0 ? value : kNoValue;
        } else if (r.code == 26) {
            std::int32_t value = kNoInteger;
            _rditas_(r.line, value, cursor, status);
            m_origin = status == 0 ? value : kNoInteger;
        }
    }

    void stationOrder(const std::string& order) {
        if (isBlank(order)) {
            for (std::size_t k = 1; k <= m_stationAt.size(); ++k)
                m_order.push_back(static_cast<std::int32_t>(k));
            return;
        }
        int cursor = 1;
        while (m_order.size() < m_stationAt.size()) {
            std::int32_t value = kNoInteger;
            int status = 0;
            _rditas_(order, value, cursor, status);
            if (status == -1)
                break;
            m_order.push_back(value);
        }
        if (m_order.size() < m_stationAt.size())
            _wrerr_(std::string(" Opstillingslisten nævner "_cp) + std::to_string(m_order.size()) +
                    " af " + std::to_string(m_stationAt.size()) +
                    std::string(" opstillinger, de øvrige beregnes ikke !"_cp));
    }

    void stations() {
        PlacementOptions options;
        options.unknownStations = m_args.unknownStations;
        options.correctInstrumentHeight = m_args.heightCorrection == 1;
        options.localValues = m_local;
        for (const std::int32_t ordinal : m_order) {
            // An ordinal that is no station's ends the run.
            if (ordinal < 1 || static_cast<std::size_t>(ordinal) > m_stationAt.size()) {
                _wrerr_(" Opstilling nr. " + std::to_string(ordinal) + " findes ikke (der er " +
                        std::to_string(m_stationAt.size()) + "), beregningen stopper !");
                return;
            }
            PolarStation station;
            if (!readStation(static_cast<std::size_t>(ordinal - 1), station))
                return;
            options.searchCount = m_mode == '3' ? m_table.fixedCount : m_table.count;
            const std::int32_t entriesBefore = m_table.count;
            const PlacementResult placed = placeStation(station, m_table, options);
            if (placed == PlacementResult::EndRun)
                return;
            const std::string number(trimRight(station.number));
            if (placed == PlacementResult::Dropped) {
                _wrerr_(" Opstilling " + number +
                        ": kan ikke beregnes, der udregnes ingen punkter !");
                continue;
            }
            if (!present(station.first) || !present(station.second))
                _wrerr_(" Opstilling " + number +
                        std::string(": for få kendte punkter, der udregnes ingen punkter !"_cp));
            // In the modes that collect the points, a placed station is a new point of the
            // catalogue; in mode "1" it is only listed.
            if (present(station.first) && present(station.second))
                m_stationPlaced = true;
            if (m_mode != '1' && m_table.count > entriesBefore && present(station.first) &&
                present(station.second))
                ++m_newPoints;
            const DetailResult details = computeDetailPoints(station, m_table, m_mode, kNewUnit);
            m_newPoints += details.computed;
            _udskriv_(station, m_table.count);
            if (details.tableFull)
                return;
        }
    }

    bool readStation(std::size_t index, PolarStation& s) {
        std::size_t at = m_stationAt[index];
        {
            const Record& r = m_records[at];
            int cursor = 1;
            std::array<std::int32_t, 4> counts{};
            _rsta_(r.line, cursor, s.number, s.code, s.instrumentHeight, counts);
            s.number = fixedText(s.number, 12);
            s.code = fixedText(s.code, 10);
            if (s.instrumentHeight < -99.0)
                s.instrumentHeight = kNoValue;
            // A count that is missing (or no count) means one repetition.
            s.directionRepetitions = counts[0] >= 1 ? counts[0] : 1;
            s.distanceRepetitions = counts[1] >= 1 ? counts[1] : 1;
        }
        const std::int32_t n = m_mode == '3' ? m_table.fixedCount : m_table.count;
        const ReferencePoints& ref = referencePoints();
        bool tooMany = false;
        for (++at; at < m_records.size() && m_records[at].code != 2 && !tooMany; ++at) {
            const Record& r = m_records[at];
            switch (r.code) {
            case 1:
            case 8:
            case 20:
            case 21:
            case 22:
            case 23:
            case 25:
            case 26:
                if (m_mode == '1' && s.kept.size() < kMaxKept) {
                    KeptLine k;
                    k.text = fixedText(withRecordCode(r.line, r.code), 80);
                    k.position = s.details.size();
                    s.kept.push_back(std::move(k));
                    interpretMarker(r);
                }
                break;
            case 3:
            case 4: {
                int cursor = 1;
                std::string number, code;
                std::array<double, 6> v{};
                _rdet_(r.line, cursor, number, code, v);
                number = fixedText(number, 12);
                code = fixedText(code, 10);
                std::int32_t reject = 0;
                _filter_(number, code, reject);
                if (reject != 0)
                    break;
                if (v[2] < -99.0)
                    v[2] = kNoValue;
                const std::int32_t found = m_table.find(number, n);
                if (found == 0) {
                    if (s.details.size() == kMaxDetails) {
                        _wrerr_("Der er for mange sigter ! (max. antal = " +
                                formatI(kMaxDetails, 5) + ")");
                        tooMany = true;
                        break;
                    }
                    DetailSight d;
                    d.number = number;
                    d.code = code;
                    d.direction = v[0];
                    d.zenith = v[1];
                    d.targetHeight = v[2];
                    d.slopeDistance = v[3];
                    d.along = v[4];
                    d.across = v[5];
                    d.inRange = m_range;
                    d.addition = m_addition;
                    d.thirdExtra = m_thirdExtra;
                    d.origin = m_origin;
                    d.extras.reals = runState().extraReals;
                    d.extras.integers = runState().extraIntegers;
                    s.details.push_back(std::move(d));
                } else {
                    const std::size_t i = static_cast<std::size_t>(found - 1);
                    KnownSight k;
                    k.number = number;
                    k.code = code;
                    k.first = ref.first[i];
                    k.second = ref.second[i];
                    k.height = ref.third[i];
                    k.direction = v[0];
                    k.zenith = v[1];
                    k.targetHeight = v[2];
                    k.slopeDistance = v[3];
                    k.addition = m_addition;
                    applyEccentricities(k, v[4], v[5]);
                    s.known.push_back(std::move(k));
                }
                break;
            }
            default:
                break;
            }
        }
        return true;
    }

    // The eccentricities of a sight to a known point go into its direction and distance.
    static void applyEccentricities(KnownSight& k, double along, double across) {
        const bool zenith = present(k.zenith);
        // The number reader leaves 0.000 a hair above zero: that is no eccentricity.
        const auto measured = [](double e) { return present(e) && std::fabs(e) > 1e-9; };
        if (present(k.direction) && present(k.slopeDistance) && measured(across)) {
            // Either face: the horizontal distance from |sin z|.
            const double hd =
                zenith ? k.slopeDistance * std::fabs(std::sin(_torad_(k.zenith))) : k.slopeDistance;
            if (hd > 0.0) {
                const double shift = std::atan(std::fabs(across) / hd);
                double direction = _torad_(k.direction) + (across > 0 ? shift : -shift);
                direction = std::fmod(direction + 2 * kTwoPi, kTwoPi);
                k.direction = _frrad_(direction);
                _wrerr_(std::string(" Advarsel: Der er målt excentr.(tværs) i pkt: "_cp) +
                        fixedText(k.number, 12) + ", obs. justeres.");
            }
        }
        if (present(k.slopeDistance) && measured(along)) {
            const double s = zenith ? std::fabs(std::sin(_torad_(k.zenith))) : 1.0;
            if (s != 0.0) {
                k.slopeDistance += along / s;
                _wrerr_(std::string(" Advarsel: Der er målt excentr.(længde) i pkt: "_cp) +
                        fixedText(k.number, 12) + ", obs. justeres.");
            }
        }
    }

    void finish(bool controlOpen, bool computed) {
        if (computed && m_mode != '1') {
            if (m_newOpen) {
                if (m_loaded)
                    _wfilhead_(kNewUnit);
                if (runState().parameters.yes(165))
                    _sort_codes_(m_table.fixedCount, m_table.count, m_table.extras);
                const ReferencePoints& ref = referencePoints();
                for (std::int32_t i = m_table.fixedCount; i < m_table.count; ++i) {
                    const std::size_t k = static_cast<std::size_t>(i);
                    if (!present(ref.first[k]) || !present(ref.second[k]))
                        continue;
                    if (m_table.extras.size() > k) {
                        runState().extraReals = m_table.extras[k].reals;
                        runState().extraIntegers = m_table.extras[k].integers;
                    }
                    std::string number = ref.pointNumbers[k], code = ref.codes[k];
                    _wpkt_(kNewUnit, number, code, ref.first[k], ref.second[k], ref.third[k],
                           ref.origins[k]);
                }
            }
            listNewPoints(m_table.fixedCount, m_table.count);
        }
        // A field book of which no station could be placed gives nothing: the run failed,
        // and the files of the last run stay.
        if (computed && !m_stationPlaced && !runState().runFailed)
            failRun(" Ingen opstilling i " + std::string(trimBlanks(m_args.observations)) +
                    std::string(" kan beregnes - intet er ændret"_cp));
        // The count is of the new catalogue's points: none when it could not be written.
        if (!m_newFailed)
            _wrmsg_(" Der er udregnet " + formatCount(m_newPoints, 6) + " punkter");
        // The control file is the host's hand-over: removed only when this run opened it.
        if (controlOpen)
            closeChannelDeleting(kControlUnit);
    }

    Arguments m_args;
    char m_mode = '1';
    std::string m_local;
    PointTable m_table;
    bool m_newOpen = false, m_newFailed = false, m_loaded = false, m_stationPlaced = false;
    std::vector<Record> m_records;
    std::vector<std::size_t> m_stationAt;
    std::vector<std::size_t> m_leading; // records before the first station to copy
    std::vector<std::int32_t> m_order;
    bool m_range = false;
    double m_addition = kNoValue, m_thirdExtra = kNoValue;
    std::int32_t m_origin = kNoInteger;
    int m_newPoints = 0;
};

} // namespace
} // namespace poldet

ZOV_EXPORT void POLDET(std::int32_t* fixedCatalogues, std::int32_t* append,
                       std::int32_t* listingMode, std::int32_t* heightCorrection,
                       std::int32_t* /*unused*/, std::int32_t* unknownStations, const char* folder,
                       const char* control, const char* listing, const char* newCatalogue,
                       const char* observations, const char* fixedFilter,
                       const char* observationFilter, const char* order, const char* local,
                       int folderLength, int controlLength, int listingLength, int newLength,
                       int observationsLength, int fixedFilterLength, int observationFilterLength,
                       int orderLength, int localLength) {
    using namespace poldet;
    runExport([&] {
        Arguments a;
        a.fixedCatalogues = integerArgument(fixedCatalogues);
        a.append = integerArgument(append);
        a.listingMode = integerArgument(listingMode);
        a.heightCorrection = integerArgument(heightCorrection);
        a.unknownStations = integerArgument(unknownStations);
        a.folder = textArgument(folder, folderLength);
        a.control = textArgument(control, controlLength);
        a.listing = textArgument(listing, listingLength);
        a.newCatalogue = textArgument(newCatalogue, newLength);
        a.observations = textArgument(observations, observationsLength);
        a.fixedFilter = textArgument(fixedFilter, fixedFilterLength);
        a.observationFilter = textArgument(observationFilter, observationFilterLength);
        a.order = textArgument(order, orderLength);
        a.local = textArgument(local, localLength);
        PoldetRun(a).run();
    });
}
