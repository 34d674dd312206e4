// HORUD: the direction sets measured at each station of an observation catalogue,
// reduced to one station record and one reduced mean observation per target.

#include "complib/angles.h"
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/records.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovprog/horud_listing.h"
#include "zovprog/observation_lines.h"
#include "zovprog/program_frame.h"
#include "zovprog/station_adjustment.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace zov::complib;
using namespace zov::zovprog;
using namespace zov::platform::literals;

// The program's own names, kept apart from the other programs' of the library.
namespace horud {
namespace {

constexpr int kOutputUnit = 12;
constexpr int kInputUnit = 13;
constexpr int kListingUnit = 14;
constexpr std::size_t kLineLength = 132;
constexpr std::size_t kMaxObservations = 2500;
constexpr std::size_t kMaxKeptLines = 25;

constexpr std::string_view kFormatError = "Fejl i format af observationsfil !";

struct InputLine {
    std::string text;
    int code = 0;
    int number = 0;
};

class HorudRun {
public:
    HorudRun(bool setTables, bool repetitionsFixed, bool doubleSights)
        : m_setTables(setTables), m_repetitionsFixed(repetitionsFixed),
          m_doubleSights(doubleSights) {}

    // False after a fatal read error.
    bool run() {
        // Lines before the first station go to the output as they stand.
        std::optional<InputLine> station;
        for (;;) {
            std::optional<InputLine> line;
            if (!next(line))
                return false;
            if (!line) {
                // Nothing to reduce: the run has no result, and an earlier one stays.
                failRun(" Der er ingen opstillinger i observationsfilen !");
                return false;
            }
            if (line->code == 2) {
                station = std::move(line);
                break;
            }
            writeLine(kOutputUnit, withRecordCode(line->text, line->code));
        }
        while (station) {
            std::optional<InputLine> following;
            if (!computeStation(*station, following))
                return false;
            station = std::move(following);
        }
        for (const std::string& kept : m_kept)
            writeLine(kOutputUnit, kept);
        return true;
    }

private:
    // The next line of the input; nothing at the end of the file; false on a bad line.
    bool next(std::optional<InputLine>& line) {
        InputLine read;
        int status = 0;
        _rdrec_(kInputUnit, read.text, read.code, status, kLineLength);
        ++m_lineNumber;
        if (status == kLineEnd) {
            line.reset();
            return true;
        }
        read.number = m_lineNumber;
        if (status == kLineError) {
            reportBadLine(kFormatError, m_lineNumber, {});
            return false;
        }
        const bool checked = read.code == 2 ? numericFieldsValid(read.text, 2, 1)
                             : (read.code == 3 || read.code == 4)
                                 ? numericFieldsValid(read.text, 2, 4)
                                 : true;
        if (!checked) {
            reportBadLine(kFormatError, m_lineNumber, withRecordCode(read.text, read.code));
            return false;
        }
        line = std::move(read);
        return true;
    }

    static double toRadians(double angle) {
        return _miss_real_(angle) ? kMissingReal : _torad_(angle);
    }

    static double toUnits(double radians) {
        return _miss_real_(radians) ? kMissingReal : _frrad_(radians);
    }

    bool computeStation(const InputLine& stationLine, std::optional<InputLine>& following) {
        int cursor = 1;
        std::string number, code;
        double instrumentHeight = 0;
        std::array<std::int32_t, 4> counts{};
        _rsta_(stationLine.text, cursor, number, code, instrumentHeight, counts);

        std::vector<Sight> sights;
        // Lines kept from a station that could not be computed come after this one's.
        std::vector<std::string> kept = std::move(m_kept);
        m_kept.clear();
        std::size_t keptHere = 0;
        following.reset();
        for (;;) {
            std::optional<InputLine> line;
            if (!next(line))
                return false;
            if (!line)
                break;
            if (line->code == 2) {
                following = std::move(line);
                break;
            }
            if (line->code == 3 || line->code == 4) {
                Sight s;
                std::array<double, 4> values{};
                int c = 1;
                _rken_(line->text, c, s.number, s.code, values);
                std::int32_t reject = 0;
                _filter_(s.number, s.code, reject);
                if (reject != 0)
                    continue;
                // A reduction of only the first sights would pass for the whole file's.
                if (sights.size() >= kMaxObservations)
                    failRun("Der er for mange obs. i input fil " + channelName(kInputUnit) +
                            std::string(" ! - intet er ændret"_cp));
                s.direction = toRadians(values[0]);
                s.zenith = toRadians(values[1]);
                s.targetHeight = values[2];
                s.distance = values[3];
                sights.push_back(std::move(s));
            } else if (keptHere < kMaxKeptLines) {
                kept.push_back(withRecordCode(line->text, line->code));
                ++keptHere;
            }
        }
        if (m_doubleSights)
            mergeDoubleSights(sights);

        if (sights.empty()) {
            // Nothing measured: the station record goes on as it was read, and is told.
            _wrerr_(std::string("Advarsel: Opstilling uden observationer: "_cp) +
                    std::string(trimRight(number)) + std::string(" - overført uændret"_cp));
            writeLine(kOutputUnit, withRecordCode(stationLine.text, stationLine.code));
            for (const std::string& k : kept)
                writeLine(kOutputUnit, k);
            return true;
        }

        const StationResult result = adjustStation(sights);
        const std::string station12 = fixedText(number, 12);
        if (result.kind == StationResult::Kind::OutOfOrder) {
            _wrerr_(std::string("Der er fejl i rækkefølge af observationer, opstilling: "_cp) +
                    station12);
            m_kept = std::move(kept);
            return true;
        }
        if (result.tooManySights)
            _wrerr_("Der er for mange sigter i opstilling: " + station12);
        if (result.tooManySets)
            _wrerr_("Der er for mange satser i opstilling: " + station12);
        for (std::size_t k = 0; k < result.faceWarnings.size(); ++k)
            _wrerr_("Advarsel: Forskel mellem de 2 hovedstillinger er > 1 gon, opst.: " +
                    station12);

        const TargetResult& last = result.results.back();
        std::array<std::int32_t, 4> written = {last.directions, last.distances, last.zeniths,
                                               counts[3]};
        if (m_repetitionsFixed)
            written = {1, 1, 1, 1};
        _wsta_(kOutputUnit, number, code, instrumentHeight, written);
        for (const TargetResult& t : result.results)
            _wken_(kOutputUnit, t.number, t.code,
                   {toUnits(t.direction), toUnits(t.zenith), t.targetHeight, t.distance});
        listHorudStation({station12, &sights, &result}, m_setTables);
        for (const std::string& k : kept)
            writeLine(kOutputUnit, k);
        return true;
    }

    bool m_setTables, m_repetitionsFixed, m_doubleSights;
    int m_lineNumber = 0;
    std::vector<std::string> m_kept;
};

} // namespace
} // namespace horud

ZOV_EXPORT void HORUD(std::int32_t* /*unused*/, std::int32_t* setListing,
                      std::int32_t* repetitionsFixed, std::int32_t* doubleSights,
                      const char* folder, const char* input, const char* output,
                      const char* listing, int folderLength, int inputLength, int outputLength,
                      int listingLength) {
    using namespace horud;
    runExport([&] {
        const ProgramEntry& entry = program("HORUD");
        startProgram(entry, kListingUnit, textArgument(folder, folderLength));
        const bool setTables = yesNo(integerArgument(setListing)) == kYesWord;
        const bool fixed = yesNo(integerArgument(repetitionsFixed)) == kYesWord;
        const bool doubles = yesNo(integerArgument(doubleSights)) == kYesWord;
        std::int32_t filterStatus = 0;
        _setfil_(filterStatus);
        _inikat_();

        if (!openReductionFiles(kInputUnit, textArgument(input, inputLength), kOutputUnit,
                                textArgument(output, outputLength), kListingUnit,
                                textArgument(listing, listingLength))
                 .inputOpen)
            return;
        writeListingHead();
        listHorudOptions(fixed, doubles);

        HorudRun run(setTables, fixed, doubles);
        if (!run.run())
            return; // fatal read error: no end message; the frame closes the units
        sendEndMessage(entry);
    });
}
