#include "zovconv/sdr_import.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/record_writers.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/converter_frame.h"
#include "zovconv/converter_texts.h"
#include "zovconv/instrument_texts.h"
#include "zovconv/raw_fields.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zov::zovconv::sdr {

using namespace complib;

namespace {

// The reader's line length: an SDR33 line holds fields up to column 109.
constexpr std::size_t kLineLength = 160;
// Lines without a known record code named one by one; the rest in the closing warning.
constexpr int kUnidentifiedReported = 20;
constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';

// Catalogue decimals of coordinates and of geographic coordinates.
constexpr int kCoordinateDecimalsEntry = 49;
constexpr int kGeographicDecimalsEntry = 169;

// Field columns of one layout.
struct Columns {
    int first, last;
};
struct LayoutColumns {
    Columns stationNumber, instrumentHeight, stationCode;
    Columns targetHeight;
    Columns pressure, temperature;
    Columns pointNumber, x, y, z, pointCode;
    Columns targetNumber, slopeDistance, zenith, direction, targetCode;
};

constexpr LayoutColumns kSdr2{{5, 8},   {39, 48}, {49, 58}, {5, 14},  {5, 14},  {15, 24},
                              {5, 8},   {9, 18},  {19, 28}, {29, 38}, {39, 48}, {9, 12},
                              {13, 22}, {23, 32}, {33, 42}, {43, 52}};
constexpr LayoutColumns kSdr33{{5, 20},  {69, 84}, {85, 100}, {5, 20},  {5, 20},  {21, 36},
                               {5, 20},  {21, 36}, {37, 52},  {53, 68}, {69, 84}, {21, 36},
                               {37, 52}, {53, 68}, {69, 84},  {85, 100}};

double real(std::string_view line, Columns c) {
    return realField(line, c.first, c.last);
}

std::string stripped(std::string_view line, Columns c, std::size_t width) {
    return strippedField(line, c.first, c.last, width);
}

// An integer of the file that the catalogue keeps as an integer; a value written with
// decimals ("1013.0") is rounded rather than lost.
std::int32_t wholeNumber(std::string_view line, Columns c) {
    const double value = real(line, c);
    if (_miss_real_(value) || std::fabs(value) > 1e6)
        return kMissingInteger;
    return static_cast<std::int32_t>(std::lround(value));
}

} // namespace

SdrImport::SdrImport(int catalogueChannel, bool keepUnconverted)
    : m_channel(catalogueChannel), m_keepUnconverted(keepUnconverted), m_sink(catalogueChannel),
      m_filler(fixedText(runState().filler(), 20)) {
    m_pointNumber = std::string(12, ' ');
    m_code = fixedText(m_filler, 10);
    m_instrumentHeight = m_targetHeight = kMissingReal;
    m_direction = m_zenith = m_slopeDistance = kMissingReal;
    m_job = m_operator = fixedText(m_filler, 10);
    m_date = m_time = fixedText(m_filler, 8);
    m_instrument = fixedText(m_filler, 12);
}

void SdrImport::writeHeader(std::string_view rawFileName) {
    const int channel = m_channel;
    const std::string text =
        std::string(texts::kSdrRawFileComment) + fixedText(trimRight(rawFileName), 56);
    m_sink.add(CatalogueSink::kHeader, [channel, text] {
        _wfilhead_(channel);
        _wkom_(channel, text);
        return true;
    });
}

void SdrImport::convert(int channel) {
    m_input = channel;
    readLines(channel, [this](const std::string& line, int number) {
        // A last line the end of the file cut inside a value would give a shorter one.
        if (lastLineUnended(m_input) && endsInsideValue(line))
            failCutOff(m_input, number);
        return convertLine(line, number) && !m_sink.writeFailed();
    });
}

bool SdrImport::endsInsideValue(std::string_view line) const {
    if (!line.empty() && line.front() == kStx)
        line.remove_prefix(1);
    const LayoutColumns& c = m_layout == Layout::Sdr2 ? kSdr2 : kSdr33;
    std::vector<Columns> fields;
    std::int32_t code = 0;
    int cursor = 1, status = 0;
    const std::string start = paddedLine(line, 2);
    _rditas_(columns(start, 1, 2), code, cursor, status);
    switch (status == 0 ? code : -1) {
    case 2:
        fields = {c.instrumentHeight};
        break;
    case 3:
        fields = {c.targetHeight};
        break;
    case 5:
        fields = {c.pressure, c.temperature};
        break;
    case 8:
    case 52:
    case 53:
    case 54:
        fields = {c.x, c.y, c.z};
        break;
    case 9:
        fields = {c.slopeDistance, c.zenith, c.direction};
        break;
    case 57:
        fields = {{5, 20}};
        break;
    case 61:
        fields = {{78, 93}, {94, 109}};
        break;
    default:
        return false;
    }
    const int end = static_cast<int>(trimRight(line).size());
    return std::any_of(fields.begin(), fields.end(),
                       [end](Columns f) { return end >= f.first && end < f.last; });
}

void SdrImport::finish() {
    m_sink.flush();
}

void SdrImport::note(std::string_view text) {
    m_notes.emplace_back(text);
}

bool SdrImport::convertLine(std::string_view raw, int lineNumber) {
    m_lineNumber = lineNumber;
    m_notes.clear();
    // The start mark may stand alone or in front of the first record.
    if (!raw.empty() && raw.front() == kStx) {
        raw.remove_prefix(1);
        if (raw.empty())
            return true;
    }
    if (!raw.empty() && raw.front() == kEtx)
        return false;
    const std::string line = paddedLine(raw, kLineLength);

    const std::string_view pair = columns(line, 1, 2);
    int code = 0;
    bool coded = true;
    if (!isBlank(pair)) {
        std::int32_t value = 0;
        int cursor = 1;
        int status = 0;
        _rditas_(pair, value, cursor, status);
        coded = status == 0;
        code = value;
    }
    const std::string_view derivation = columns(line, 3, 4);
    const auto alphanumeric = [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z');
    };
    if (coded && !isBlank(pair) && alphanumeric(derivation[0]) && alphanumeric(derivation[1]) &&
        std::any_of(derivation.begin(), derivation.end(), [](char ch) { return ch >= 'A'; }))
        m_recognized = true;

    if (!coded) {
        unknown(line, texts::kNoRecordCode);
    } else {
        switch (code) {
        case 0:
            headerRecord(line);
            break;
        case 1:
            m_instrument = std::string(columns(line, 5, 16));
            ++m_count;
            break;
        case 2:
            stationRecord(line);
            break;
        case 3:
            m_targetHeight =
                real(line, m_layout == Layout::Sdr2 ? kSdr2.targetHeight : kSdr33.targetHeight);
            break;
        case 4:
        case 6:
            lineComment(line);
            ++m_count;
            break;
        case 5:
            administrationRecord(line);
            break;
        case 7:
            unconverted(line, texts::kSdrUnidentifiedQjx);
            break;
        case 8:
            pointRecord(line);
            break;
        case 9:
            if (derivation != "MC")
                observationRecord(line);
            break;
        case 10:
            m_job = std::string(columns(line, 5, 14));
            break;
        case 11:
        case 12:
        case 14:
            break;
        case 13:
            if (derivation == "NM")
                noteRecord(line);
            else
                unconverted(line, {});
            break;
        case 52:
        case 53:
            geographicPoint(line, false);
            break;
        case 54:
            geographicPoint(line, true);
            break;
        case 57: {
            const double height = realField(line, 5, 20);
            if (_miss_real_(height))
                note(texts::kValueUnreadable);
            else
                m_antennaHeight = height;
            antennaComments();
            ++m_count;
            break;
        }
        case 61: {
            const double radius = realField(line, 78, 93);
            const double offset = realField(line, 94, 109);
            if (_miss_real_(radius) || _miss_real_(offset))
                note(texts::kValueUnreadable);
            if (!_miss_real_(radius))
                m_antennaRadius = radius;
            if (!_miss_real_(offset))
                m_antennaOffset = offset;
            ++m_count;
            break;
        }
        default:
            unknown(line, std::string(texts::kUnknownRecordCode) + std::to_string(code));
            break;
        }
    }

    for (const std::string& text : m_notes)
        _wrerr_(lineMessage(lineNumber, text));
    return true;
}

// Records.

void SdrImport::comment(std::string_view text) {
    const int channel = m_channel;
    m_sink.add(8, [channel, line = std::string(text)] {
        _wkom_(channel, line);
        return true;
    });
    m_correctable = 0;
}

void SdrImport::lineComment(std::string_view line) {
    comment(printable(line));
}

void SdrImport::station() {
    const int channel = m_channel;
    m_sink.add(2, [channel, number = m_pointNumber, code = m_code, height = m_instrumentHeight] {
        _wsta_(channel, number, code, height,
               {kMissingInteger, kMissingInteger, kMissingInteger, kMissingInteger});
        return true;
    });
    m_correctable = 2;
    m_stationWritten = true;
}

void SdrImport::observation() {
    const int channel = m_channel;
    const std::array<double, 6> values{m_direction,     m_zenith,     m_targetHeight,
                                       m_slopeDistance, kMissingReal, kMissingReal};
    m_sink.add(4, RecordExtras{}, [channel, number = m_pointNumber, code = m_code, values] {
        _wdet_(channel, number, code, values);
    });
    m_correctable = 4;
    m_observationWritten = true;
}

void SdrImport::point(double x, double y, double z, bool geographic) {
    const int channel = m_channel;
    m_sink.add(6, RecordExtras{},
               [channel, number = m_pointNumber, code = m_code, x, y, z, geographic,
                origin = runState().originText]() mutable {
                   Parameters& parameters = runState().parameters;
                   const std::string coordinateDecimals = parameters.text(kCoordinateDecimalsEntry);
                   if (geographic)
                       parameters.setText(kCoordinateDecimalsEntry,
                                          parameters.text(kGeographicDecimalsEntry));
                   _wpkt_(channel, number, code, x, y, z, origin);
                   parameters.setText(kCoordinateDecimalsEntry, coordinateDecimals);
               });
    m_correctable = 0;
}

void SdrImport::rewrite(int recordCode) {
    if (m_correctable == recordCode) {
        m_sink.giveBack();
        if (recordCode == 2)
            station();
        else
            observation();
        return;
    }
    // Nothing of that kind written yet: the note only sets the value for what follows.
    if ((recordCode == 2 && m_stationWritten) || (recordCode == 4 && m_observationWritten))
        note(texts::kNoteNotApplied);
}

// Record handlers.

void SdrImport::headerRecord(std::string_view line) {
    const std::string_view name = columns(line, 5, 14);
    if (name.find("SDR2") != std::string_view::npos)
        m_layout = Layout::Sdr2;
    else if (name.find("SDR3") != std::string_view::npos)
        m_layout = Layout::Sdr33;
    // The SDR33 header ends with its unit settings in columns 41-46; column 45 is the
    // coordinate order, 1 north-east and 2 east-north (the order of the catalogue, and
    // what our own export writes). Any other value keeps the order as it stands.
    if (m_layout == Layout::Sdr33) {
        const std::string_view order = columns(line, 45, 45);
        if (order == "1")
            m_northFirst = true;
        else if (order == "2")
            m_northFirst = false;
    }
    lineComment(line);
    ++m_count;
}

std::string SdrImport::sdr2Number(std::string_view line, int first, int last) const {
    const std::int32_t value = integerField(line, first, last);
    if (value != kMissingInteger)
        return fixedText(std::to_string(value), 12);
    // Not a whole number ("00A5", as the export writes "A5"): the text without its
    // leading zeros and blanks.
    std::string_view field = columns(line, first, last);
    const auto start = field.find_first_not_of(" 0");
    field = start == std::string_view::npos ? std::string_view() : field.substr(start);
    return fixedText(trimRight(field), 12);
}

void SdrImport::checkCut(std::string_view line, int first, int last, std::size_t width,
                         bool pointNumber) {
    const std::string text = cutNote(columns(line, first, last), width, pointNumber);
    if (!text.empty())
        note(text);
}

std::string SdrImport::codeOrFiller(std::string code) const {
    return isBlank(code) ? fixedText(m_filler, 10) : code;
}

void SdrImport::stationRecord(std::string_view line) {
    const LayoutColumns& c = m_layout == Layout::Sdr2 ? kSdr2 : kSdr33;
    m_pointNumber = m_layout == Layout::Sdr2
                        ? sdr2Number(line, c.stationNumber.first, c.stationNumber.last)
                        : stripped(line, c.stationNumber, 12);
    m_instrumentHeight = real(line, c.instrumentHeight);
    m_code = codeOrFiller(stripped(line, c.stationCode, 10));
    checkCut(line, c.stationNumber.first, c.stationNumber.last, 12, true);
    checkCut(line, c.stationCode.first, c.stationCode.last, 10, false);
    if (m_instrumentHeight < kMissingInteger)
        m_instrumentHeight = m_targetHeight;
    station();
    m_lastWritten = Written::Station;
    ++m_count;
}

void SdrImport::administrationRecord(std::string_view line) {
    const LayoutColumns& c = m_layout == Layout::Sdr2 ? kSdr2 : kSdr33;
    m_pressure = wholeNumber(line, c.pressure);
    m_temperature = wholeNumber(line, c.temperature);
    const int channel = m_channel;
    m_sink.add(8, [channel] {
        _wakom_(channel);
        return true;
    });
    m_sink.add(1, [channel, job = m_job, op = m_operator, date = m_date, time = m_time,
                   t = m_temperature, p = m_pressure, instrument = m_instrument] {
        _wadm_(channel, job, op, date, time, t, p, instrument);
        return true;
    });
    m_correctable = 0;
    ++m_count;
}

void SdrImport::pointRecord(std::string_view line) {
    const LayoutColumns& c = m_layout == Layout::Sdr2 ? kSdr2 : kSdr33;
    m_pointNumber = m_layout == Layout::Sdr2
                        ? sdr2Number(line, c.pointNumber.first, c.pointNumber.last)
                        : stripped(line, c.pointNumber, 12);
    m_code = codeOrFiller(stripped(line, c.pointCode, 10));
    checkCut(line, c.pointNumber.first, c.pointNumber.last, 12, true);
    checkCut(line, c.pointCode.first, c.pointCode.last, 10, false);
    double first = real(line, c.x), second = real(line, c.y);
    // A last line that the end of the file cut off before its coordinates is no point.
    if (_miss_real_(first) && _miss_real_(second) && lastLineUnended(m_input)) {
        failCutOff(m_input, m_lineNumber);
        return;
    }
    if (m_layout == Layout::Sdr33 && m_northFirst)
        std::swap(first, second);
    point(first, second, real(line, c.z), false);
    ++m_count;
}

void SdrImport::geographicPoint(std::string_view line, bool antenna) {
    m_pointNumber = strippedField(line, 5, 20, 12);
    m_code = codeOrFiller(strippedField(line, 69, 84, 10));
    checkCut(line, 5, 20, 12, true);
    checkCut(line, 69, 84, 10, false);
    const double v1 = realField(line, 21, 36);
    const double v2 = realField(line, 37, 52);
    double z = realField(line, 53, 68);
    if (antenna && !_miss_real_(z))
        z = z - m_antennaHeight - m_antennaOffset;
    point(_miss_real_(v1) ? kMissingReal : v1 * 10000.0,
          _miss_real_(v2) ? kMissingReal : v2 * 10000.0, z, true);
    ++m_count;
}

void SdrImport::observationRecord(std::string_view line) {
    const LayoutColumns& c = m_layout == Layout::Sdr2 ? kSdr2 : kSdr33;
    m_pointNumber = m_layout == Layout::Sdr2
                        ? sdr2Number(line, c.targetNumber.first, c.targetNumber.last)
                        : stripped(line, c.targetNumber, 12);
    m_slopeDistance = real(line, c.slopeDistance);
    m_zenith = real(line, c.zenith);
    m_direction = real(line, c.direction);
    m_code = codeOrFiller(stripped(line, c.targetCode, 10));
    checkCut(line, c.targetNumber.first, c.targetNumber.last, 12, true);
    checkCut(line, c.targetCode.first, c.targetCode.last, 10, false);
    observation();
    m_lastWritten = Written::Observation;
    m_extraPoints = 0;
    ++m_count;
}

void SdrImport::antennaComments() {
    comment(std::string(texts::kAntennaHeight) + formatF(m_antennaHeight, 12, 4));
    comment(std::string(texts::kAntennaRadius) + formatF(m_antennaRadius, 12, 4) +
            std::string(texts::kAntennaOffset) + formatF(m_antennaOffset, 12, 4));
}

void SdrImport::unconverted(std::string_view line, std::string_view heading) {
    if (m_keepUnconverted) {
        if (!heading.empty())
            comment(heading);
        lineComment(line);
    }
    ++m_count;
}

void SdrImport::unknown(std::string_view line, std::string_view why) {
    unconverted(line, texts::kUnidentified);
    if (++m_unidentifiedLines <= kUnidentifiedReported)
        note(why);
}

// Notes.

bool SdrImport::noteValue(std::string_view noteText, double& value) {
    int cursor = 2;
    int status = 0;
    _rdrtas_(noteText, value, cursor, status);
    if (status != 0) {
        note(texts::kNoteWithoutValue);
        return false;
    }
    return true;
}

std::string SdrImport::noteToken(std::string_view noteText, std::size_t width) {
    std::string token;
    int cursor = 2;
    int status = 0;
    _rdatas_(noteText, token, cursor, status, width);
    return fixedText(token, width);
}

void SdrImport::suffixPointNumber() {
    const char digit = m_extraPoints < 10 ? static_cast<char>('0' + m_extraPoints) : '*';
    std::string number = m_pointNumber;
    _stgbln_(number);
    std::string base(trimRight(number));
    if (base.find('.') == std::string::npos) {
        if (base.size() > 10) {
            base.resize(10);
            note(std::string(texts::kNumberCut) + base + "." + digit);
        }
        base += '.';
        base += digit;
    } else {
        base.back() = digit;
    }
    m_pointNumber = fixedText(base, 12);
}

void SdrImport::noteRecord(std::string_view line) {
    const std::string noteText(columns(line, 5, 64));
    const char command = noteText.empty() ? ' ' : noteText.front();
    double value = 0;
    switch (command) {
    case 'A':
    case 'H': {
        if (!noteValue(noteText, value))
            break;
        double& target = command == 'A' ? m_slopeDistance : m_direction;
        if (_miss_real_(target)) {
            note(texts::kNoteValueUndefined);
            break;
        }
        target += value;
        if (m_lastWritten == Written::Observation)
            rewrite(4);
        break;
    }
    case 'D':
        m_code = noteToken(noteText, 10);
        ++m_extraPoints;
        suffixPointNumber();
        observation();
        ++m_count;
        break;
    case 'I':
        if (!noteValue(noteText, value))
            break;
        m_instrumentHeight = value;
        if (m_lastWritten == Written::Station)
            rewrite(2);
        break;
    case 'P':
        if (const std::string text =
                cutNote(nthToken(std::string_view(noteText).substr(1), 0), 12, true);
            !text.empty())
            note(text);
        m_pointNumber = noteToken(noteText, 12);
        rewrite(m_lastWritten == Written::Station ? 2 : 4);
        break;
    case 'Q':
        // The instrument's delete: it drops the line written last, whatever it is
        // (never the catalogue header).
        if (m_count > 1)
            m_sink.giveBack();
        m_correctable = 0;
        m_count = std::max<std::int64_t>(0, m_count - 1);
        break;
    case 'S':
        if (!noteValue(noteText, value))
            break;
        m_targetHeight = value;
        if (m_lastWritten == Written::Observation)
            rewrite(4);
        break;
    case 'T':
        if (const std::string text =
                cutNote(nthToken(std::string_view(noteText).substr(1), 0), 10, false);
            !text.empty())
            note(text);
        m_code = noteToken(noteText, 10);
        if (m_lastWritten == Written::Observation)
            rewrite(4);
        break;
    case 'X':
    case ' ':
        comment(printable(fixedText(std::string_view(noteText).substr(1), 75)));
        ++m_count;
        break;
    default:
        break;
    }
}

} // namespace zov::zovconv::sdr
