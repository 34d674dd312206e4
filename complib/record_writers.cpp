#include "complib/record_writers.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace zov::complib {

using namespace platform::literals;

namespace {

// Catalogue decimals (parameter entries).
constexpr int kHeightDecimalsOfInstrument = 46;
constexpr int kAngleDecimals = 47;
constexpr int kDistanceDecimals = 48;
constexpr int kCoordinateDecimals = 49;
constexpr int kHeightDecimals = 124;

constexpr std::string_view kCoordinateWarning =
    " NB: Koordinatudskrift for bred. Benyt evt. færre decimaler!"_cp;
constexpr std::string_view kFewerDecimalsWarning =
    " NB: Koordinater for brede til de valgte decimaler - skrevet med færre"_cp;
constexpr std::string_view kInstrumentWarning =
    " NB: Instr.hd. udskrift for bred. Benyt evt. færre decimaler!"_cp;
constexpr std::string_view kObservationWarning =
    " NB: Obs.udskrift for bred. Benyt evt. færre decimaler!"_cp;

// A record being laid out; columns are 1-based as in the layouts. The characters live
// on the stack; `m_end` marks the last column written, beyond which all is blank.
class Record {
public:
    static constexpr std::size_t kMaxWidth = 132;

    Record(int code, std::size_t width) : m_size(std::min(width, kMaxWidth)) {
        std::memset(m_chars.data(), ' ', m_size);
        formatITo(m_chars.data(), 2, code);
        m_end = 2;
    }

    void put(int column, std::string_view text) {
        const auto start = static_cast<std::size_t>(column - 1);
        if (start >= m_size)
            return;
        const std::size_t count = std::min(text.size(), m_size - start);
        std::memcpy(m_chars.data() + start, text.data(), count);
        reach(start + count);
    }
    // The value cut or padded to exactly `width` characters. A control byte (text taken
    // from a raw file) becomes "?", as in comments, so no field carries a line end or a
    // terminal control into a catalogue.
    void text(int column, int width, std::string_view value) {
        const auto w = static_cast<std::size_t>(width);
        const std::size_t from = m_size;
        if (value.size() >= w) {
            put(column, value.substr(0, w));
        } else {
            put(column, value);
            blank(column + static_cast<int>(value.size()), width - static_cast<int>(value.size()));
        }
        const auto start = static_cast<std::size_t>(column - 1);
        const std::size_t stop = std::min(from, start + w);
        for (std::size_t i = start; i < stop; ++i) {
            const auto b = static_cast<unsigned char>(m_chars[i]);
            if (b < 0x20 || b == 0x7F)
                m_chars[i] = '?';
        }
    }
    void filler(int column, int width) { text(column, width, runState().filler()); }
    // Fw.d, or the filler when the value is missing by `missing`.
    void real(int column, int width, double value, int decimals, bool missing) {
        if (missing) {
            filler(column, width);
        } else if (char* field = span(column, width)) {
            formatFTo(field, width, value, decimals);
            reach(static_cast<std::size_t>(column - 1 + width));
        } else {
            put(column, formatF(value, width, decimals));
        }
    }
    void real(int column, int width, double value, int decimals) {
        real(column, width, value, decimals, _miss_real_(value));
    }
    // A coordinate (formatCoordinate); the common case is written in place.
    void coordinate(int column, int width, double value, int decimals) {
        real(column, width, value, decimals);
        if (_miss_real_(value) || decimals <= 0)
            return;
        const auto start = static_cast<std::size_t>(column - 1);
        if (start >= m_size)
            return;
        const std::string_view field =
            view().substr(start, std::min(static_cast<std::size_t>(width), m_size - start));
        if (field.find('*') != std::string_view::npos)
            put(column, formatCoordinate(value, width, decimals));
    }
    void integer(int column, int width, std::int64_t value) {
        if (value == kMissingInteger) {
            filler(column, width);
        } else if (char* field = span(column, width)) {
            formatITo(field, width, value);
            reach(static_cast<std::size_t>(column - 1 + width));
        } else {
            put(column, formatI(value, width));
        }
    }
    // Width check: three asterisks in a row within columns first..last.
    void checkWidth(int first, int last, std::string_view warning) const {
        const std::string_view span = view().substr(static_cast<std::size_t>(first - 1),
                                                    static_cast<std::size_t>(last - first + 1));
        RunState& state = runState();
        if (span.find("***") != std::string_view::npos && !state.widthWarningSent) {
            state.widthWarningSent = true;
            _wrerr_(warning);
        }
    }
    // Keeps columns 1..last only (the record ends there).
    void endAfter(int last) {
        m_size = std::min(m_size, static_cast<std::size_t>(last));
        m_end = std::min(m_end, m_size);
    }

    void write(int channel, bool trimmed) const {
        std::size_t length = m_size;
        if (trimmed) {
            // Only the written columns can hold anything but blanks.
            length = std::min(m_end, m_size);
            while (length > 0 && m_chars[length - 1] == ' ')
                --length;
        }
        if (!writeLine(channel, std::string_view(m_chars.data(), length)))
            _skrerr_();
    }

private:
    std::string_view view() const { return std::string_view(m_chars.data(), m_size); }
    void reach(std::size_t end) { m_end = std::max(m_end, end); }
    // The field's characters when it lies wholly inside the record.
    char* span(int column, int width) {
        const auto start = static_cast<std::size_t>(column - 1);
        return width > 0 && start + static_cast<std::size_t>(width) <= m_size
                   ? m_chars.data() + start
                   : nullptr;
    }
    void blank(int column, int width) {
        const auto start = static_cast<std::size_t>(column - 1);
        if (width <= 0 || start >= m_size)
            return;
        std::memset(m_chars.data() + start, ' ',
                    std::min(static_cast<std::size_t>(width), m_size - start));
    }

    std::array<char, kMaxWidth> m_chars;
    std::size_t m_size;
    std::size_t m_end;
};

int entryDecimals(int entry) {
    return runState().parameters.digit(entry);
}

bool formatWordIs(int entry, std::string_view word) {
    // The entry against the word as a 10-character field, without building the field.
    const std::string& value = runState().parameters.text(entry);
    word = word.substr(0, std::min<std::size_t>(word.size(), 10));
    if (value.size() != 10 || value.compare(0, word.size(), word) != 0)
        return false;
    return value.find_first_not_of(' ', word.size()) == std::string::npos;
}

// A blank text in the caller's variable becomes the filler, as many characters as it
// holds, and never fewer than its field in the record.
void fillIfBlank(std::string& value, std::size_t fieldWidth) {
    if (!isBlank(value))
        return;
    value = runState().fillerField(std::max(value.size(), fieldWidth));
}

// How much of records 6 and 4 is written (parameters 121 and 122).
enum class PointForm { Plane, Spatial, WithOrigin, WithReals, Full };
enum class DetailForm { Observation, Eccentricities, WithReals, Full };

// The parameters the writers read on every record, derived again only when the
// parameters change.
struct WriterSettings {
    std::uint64_t stamp = 0;
    int coordinateDecimals = 0;
    int heightDecimals = 0;
    int angleDecimals = 0;
    int distanceDecimals = 0;
    int instrumentHeightDecimals = 0;
    bool rightJustify = false;
    PointForm pointForm = PointForm::Full;
    DetailForm detailForm = DetailForm::Full;
};

const WriterSettings& settings() {
    static WriterSettings s;
    const Parameters& p = runState().parameters;
    if (s.stamp == p.stamp())
        return s;
    s.coordinateDecimals = p.digit(kCoordinateDecimals);
    s.heightDecimals = p.digit(kHeightDecimals);
    s.angleDecimals = p.digit(kAngleDecimals);
    s.distanceDecimals = p.digit(kDistanceDecimals);
    s.instrumentHeightDecimals = p.digit(kHeightDecimalsOfInstrument);
    s.rightJustify = p.yes(42);
    s.pointForm = formatWordIs(121, "2D")     ? PointForm::Plane
                  : formatWordIs(121, "3D")   ? PointForm::Spatial
                  : formatWordIs(121, "OPR")  ? PointForm::WithOrigin
                  : formatWordIs(121, "RVAL") ? PointForm::WithReals
                                              : PointForm::Full;
    s.detailForm = formatWordIs(122, "AFS")    ? DetailForm::Observation
                   : formatWordIs(122, "FT")   ? DetailForm::Eccentricities
                   : formatWordIs(122, "RVAL") ? DetailForm::WithReals
                                               : DetailForm::Full;
    s.stamp = p.stamp();
    return s;
}

// A text field, right-justified when parameter 42 asks for it.
void putJustifiedIfAsked(Record& r, int column, std::string_view value, std::size_t width) {
    if (!settings().rightJustify) {
        r.text(column, static_cast<int>(width), value);
        return;
    }
    std::string field = fixedText(value, width);
    _hjuster_(field);
    r.put(column, field);
}

void writeComment(int channel, int code, std::string_view text) {
    Record record(code, 80);
    record.put(5, fixedText(text, 80).substr(0, 76));
    record.write(channel, false);
}

} // namespace

std::string formatCoordinate(double value, int width, int decimals) {
    std::string text = formatF(value, width, decimals);
    if (decimals <= 0 || text.find('*') == std::string::npos)
        return text;
    int fitting = decimals;
    std::string fewer;
    do
        fewer = formatF(value, width, --fitting);
    while (fitting > 0 && fewer.find('*') != std::string::npos);
    if (fewer.find('*') != std::string::npos)
        return text;
    RunState& state = runState();
    if (!state.decimalsReducedWarningSent) {
        state.decimalsReducedWarningSent = true;
        _wrerr_(kFewerDecimalsWarning);
    }
    return fewer;
}

void _wpkt_(int channel, std::string& number, std::string& code, double first, double second,
            double third, std::string_view origin) {
    fillIfBlank(number, 12);
    fillIfBlank(code, 10);
    if (runState().northFirst)
        std::swap(first, second);
    const WriterSettings& set = settings();
    Record r(6, 128);
    putJustifiedIfAsked(r, 4, number, 12);
    putJustifiedIfAsked(r, 17, code, 10);
    const int xy = set.coordinateDecimals;
    r.coordinate(28, 12, first, xy);
    r.coordinate(42, 12, second, xy);
    if (set.pointForm == PointForm::Plane) {
        r.endAfter(53);
        r.write(channel, true);
        return;
    }
    // A height too wide for its field loses decimals as the plane coordinates do.
    r.coordinate(56, 12, third, set.heightDecimals);
    r.checkWidth(28, 67, kCoordinateWarning);
    if (set.pointForm != PointForm::Spatial) {
        r.text(69, 12, origin);
        if (set.pointForm != PointForm::WithOrigin) {
            const RunState& s = runState();
            r.real(82, 10, s.extraReals[0], xy);
            r.real(93, 10, s.extraReals[1], xy);
            r.real(104, 10, s.extraReals[2], xy);
            if (set.pointForm != PointForm::WithReals) {
                r.integer(115, 6, s.extraIntegers[0]);
                r.integer(122, 6, s.extraIntegers[1]);
            }
        }
    }
    r.write(channel, true);
}

void _wtext_(int channel, std::string& code, double first, double second, double rotation,
             double size, std::int32_t justification, std::string_view text) {
    fillIfBlank(code, 10);
    if (runState().northFirst)
        std::swap(first, second);
    Record r(10, 132);
    r.text(4, 10, code);
    const int xy = entryDecimals(kCoordinateDecimals);
    r.coordinate(15, 12, first, xy);
    r.coordinate(28, 12, second, xy);
    r.checkWidth(15, 39, kCoordinateWarning);
    auto rounded = [](double v) -> std::int64_t {
        const double r = roundDecimal(v, 0);
        return std::fabs(r) < 1e15 ? static_cast<std::int64_t>(r) : 9999999999LL;
    };
    if (_miss_real_(rotation))
        r.filler(41, 3);
    else
        r.put(41, formatI(rounded(rotation), 3));
    if (_miss_real_(size))
        r.filler(45, 7);
    else
        r.put(45, formatI(rounded(size), 7));
    r.integer(53, 2, justification);
    r.text(56, 77, text);
    r.write(channel, true);
}

void _wkom_(int channel, std::string_view text) {
    writeComment(channel, 8, text);
}

void _wdfelt_(int channel, std::string_view text) {
    writeComment(channel, 90, text);
}

void _wnfelt_(int channel, std::string_view text) {
    writeComment(channel, 91, text);
}

void _wadm_(int channel, std::string_view jobNumber, std::string_view operatorName,
            std::string_view date, std::string_view time, std::int32_t temperature,
            std::int32_t pressure, std::string_view instrument) {
    Record r(1, 80);
    r.text(5, 10, jobNumber);
    r.text(17, 10, operatorName);
    r.text(29, 9, date);
    r.text(39, 8, time);
    r.integer(49, 3, temperature);
    r.integer(54, 4, pressure);
    r.text(60, 12, instrument);
    r.write(channel, false);
}

void _wakom_(int channel) {
    Record r(8, 76);
    r.put(5, "Jobnr.");
    r.put(17, "Operatør"_cp);
    r.put(29, "Dato");
    r.put(39, "Tid");
    r.put(48, "Temp");
    r.put(54, "Tryk");
    r.put(60, "Instrument");
    r.write(channel, false);
}

void _wfilhead_(int channel) {
    RunState& s = runState();
    const std::string first = "1==> " + fixedText(s.title, 30) + ", " +
                              "Katalog oprettet: " + fixedText(s.date, 8) + "," +
                              fixedText(s.time, 8);
    const std::string second = "2==> Opgave: " + fixedText(s.administrationLines[5], 20) +
                               ", Jnr.: " + fixedText(s.administrationLines[6], 8) +
                               ", Init.: " + fixedText(s.administrationLines[7], 8);
    _wkom_(channel, first);
    _wkom_(channel, second);
    s.widthWarningSent = false;
    s.decimalsReducedWarningSent = false;
}

void _wsta_(int channel, std::string_view number, std::string_view code, double instrumentHeight,
            const std::array<std::int32_t, 4>& integers) {
    Record r(2, 80);
    r.text(4, 12, number);
    if (isBlank(code))
        r.filler(17, 10);
    else
        r.text(17, 10, code);
    r.real(28, 6, instrumentHeight, entryDecimals(kHeightDecimalsOfInstrument));
    r.checkWidth(28, 33, kInstrumentWarning);
    r.integer(35, 2, integers[0]);
    r.integer(39, 2, integers[1]);
    r.integer(43, 2, integers[2]);
    r.integer(47, 2, integers[3]);
    r.write(channel, false);
}

namespace {

// Fields 1-4 shared by records 3 and 4.
void layObservation(Record& r, std::string_view number, std::string_view code, const double* v) {
    const WriterSettings& set = settings();
    r.text(4, 12, number);
    r.text(17, 9, code);
    r.real(27, 9, v[0], set.angleDecimals);
    r.real(37, 9, v[1], set.angleDecimals);
    r.real(47, 6, v[2], set.instrumentHeightDecimals);
    if (_miss_real_(v[3])) {
        r.text(54, 8, runState().filler());
        r.put(62, " ");
    } else {
        r.real(54, 9, v[3], set.distanceDecimals, false);
    }
    r.checkWidth(28, 62, kObservationWarning);
}

} // namespace

void _wken_(int channel, std::string_view number, std::string_view code,
            const std::array<double, 4>& values) {
    Record r(3, 80);
    layObservation(r, number, code, values.data());
    r.write(channel, false);
}

void _wdet_(int channel, std::string_view number, std::string_view code,
            const std::array<double, 6>& values) {
    Record r(4, 128);
    std::string filled;
    if (isBlank(code)) {
        filled = runState().fillerField(9);
        code = filled;
    }
    layObservation(r, number, code, values.data());
    const WriterSettings& set = settings();
    if (set.detailForm != DetailForm::Observation) {
        const int distance = set.distanceDecimals;
        r.real(65, 7, values[4], distance);
        r.real(73, 7, values[5], distance);
        if (set.detailForm != DetailForm::Eccentricities) {
            const RunState& s = runState();
            const int xy = set.coordinateDecimals;
            r.real(81, 10, s.extraReals[0], xy);
            r.real(92, 10, s.extraReals[1], xy);
            r.real(103, 10, s.extraReals[2], xy);
            if (set.detailForm != DetailForm::WithReals) {
                r.integer(114, 6, s.extraIntegers[0]);
                r.integer(121, 6, s.extraIntegers[1]);
            }
        }
    }
    r.write(channel, true);
}

void _wort_(int channel, std::string_view number, std::string_view code,
            const std::array<double, 3>& values) {
    Record r(5, 80);
    r.text(4, 12, number);
    r.text(17, 10, code);
    const int distance = entryDecimals(kDistanceDecimals);
    r.real(28, 12, values[0], distance);
    r.real(41, 12, values[1], distance);
    r.real(54, 12, values[2], distance);
    r.write(channel, false);
}

void _wniv_(int channel, std::string_view number, std::string_view code, double height,
            double distance) {
    Record r(7, 80);
    r.text(4, 12, number);
    r.text(17, 10, code);
    r.real(28, 8, height, entryDecimals(kHeightDecimals));
    r.real(37, 9, distance, entryDecimals(kDistanceDecimals));
    r.write(channel, false);
}

void _wmidf_(int channel, const std::array<double, 7>& values) {
    static constexpr std::array<int, 7> columns = {5, 12, 19, 26, 33, 40, 47};
    static constexpr std::array<int, 7> places = {1, 2, 1, 2, 1, 2, 2};
    Record r(9, 80);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A wider tolerance than elsewhere: within 0.01 of −999.999 counts as missing.
        const bool missing = std::fabs(values[i] - kMissingReal) <= 0.01;
        r.real(columns[i], 5, values[i], places[i], missing);
    }
    r.write(channel, false);
}

void _wna2000_(int channel, std::string_view number, const std::array<double, 5>& values,
               std::string_view text, double sixth, double seventh) {
    Record r(11, 128);
    r.text(4, 12, number);
    const int height = entryDecimals(kHeightDecimals);
    r.real(18, 8, values[0], height);
    r.real(28, 8, values[1], height);
    r.real(38, 8, values[2], height);
    r.real(48, 8, values[3], entryDecimals(kDistanceDecimals));
    r.real(58, 9, values[4], height);
    r.text(68, 10, text);
    if (!_miss_real_(sixth))
        r.put(79, formatF(sixth, 8, height));
    if (!_miss_real_(seventh))
        r.put(88, formatF(seventh, 8, height));
    r.write(channel, false);
}

void _wvector_(int channel, std::string_view fromNumber, std::string_view toNumber,
               const std::array<double, 6>& values) {
    auto missing = [](double v) { return std::fabs(v - kMissingReal) <= 0.0001; };
    Record r(60, 128);
    r.text(4, 12, fromNumber);
    r.text(17, 12, toNumber);
    const int xy = entryDecimals(kCoordinateDecimals);
    const int height = entryDecimals(kHeightDecimals);
    r.real(30, 10, values[0], xy, missing(values[0]));
    r.real(41, 10, values[1], xy, missing(values[1]));
    r.real(52, 10, values[2], height, missing(values[2]));
    r.real(63, 8, values[3], xy, missing(values[3]));
    r.real(72, 8, values[4], xy, missing(values[4]));
    r.real(81, 8, values[5], height, missing(values[5]));
    r.write(channel, true);
}

} // namespace zov::complib
