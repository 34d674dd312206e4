#include "zovconv/ski_import.h"

#include "complib/files.h"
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

namespace zov::zovconv::ski {

using namespace complib;

namespace {

constexpr std::size_t kLineLength = 80;
constexpr int kUnknownReported = 20;
constexpr int kCoordinateDecimalsEntry = 49;
constexpr int kGeographicDecimalsEntry = 169;

bool startsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

// The real tokens of `text` in order, up to the first that is not a number; at most
// `values.size()` are read, which is all a point line's class can use. Returns how
// many were read.
template <std::size_t N>
std::size_t realTokens(std::string_view text, std::array<double, N>& values) {
    int cursor = 1;
    std::size_t count = 0;
    while (count < N) {
        double value = kMissingReal;
        int status = 0;
        _rdrtas_(text, value, cursor, status);
        if (status != 0)
            break;
        values[count++] = value;
    }
    return count;
}

// Whether an accuracy or vector line has fewer values than it must hold (seven from column
// 3, three components from column 19): the end of the file cut it. Point lines are checked
// by their class, which stands at their end.
bool lacksValues(std::string_view line) {
    std::array<double, 7> values{};
    const std::string_view key = line.substr(0, std::min<std::size_t>(2, line.size()));
    if (key == "@=" || key == "@&")
        return realTokens(line.substr(std::min<std::size_t>(2, line.size())), values) < 7;
    if (key == "@-")
        return realTokens(line.substr(std::min<std::size_t>(18, line.size())), values) < 3;
    return false;
}

// Degrees, minutes and seconds packed; "S" or "W" after them makes the value negative.
double packedAngle(std::string_view text, bool& readable) {
    readable = true;
    if (isBlank(text))
        return kMissingReal;
    int cursor = 1;
    std::array<double, 3> parts{};
    for (double& part : parts) {
        int status = 0;
        _rdrtas_(text, part, cursor, status);
        if (status != 0) {
            readable = false;
            return kMissingReal;
        }
    }
    std::string letter;
    int status = 0;
    _rdatas_(text, letter, cursor, status, 1);
    const double packed = parts[0] * 10000.0 + parts[1] * 100.0 + parts[2];
    return status == 0 && (letter == "S" || letter == "W") ? -packed : packed;
}

// A grid value: the first token from `first` to `last`; a number that begins left of
// `first` (but not before `leftmost`) is read from its start.
double gridValue(std::string_view line, int leftmost, int first, int last) {
    auto at = [&](int column) {
        return column >= 1 && column <= static_cast<int>(line.size())
                   ? line[static_cast<std::size_t>(column - 1)]
                   : ' ';
    };
    int start = first;
    if (at(first) != ' ')
        while (start > leftmost && at(start - 1) != ' ')
            --start;
    return realField(line, start, last);
}

// The first token of `text` (separators blank, comma, TAB), upper-cased and cut or
// blank-padded to `width`; blanks when there is none.
std::string tokenOf(std::string_view text, std::size_t width) {
    std::string field(width, ' ');
    const std::string_view token = nthToken(text, 0);
    for (std::size_t i = 0; i < std::min(token.size(), width); ++i)
        field[i] = upperDanish(token[i]);
    return field;
}

// 1-based column of the last non-blank character; 1 for a blank line.
int lastNonBlank(std::string_view line) {
    const auto at = line.find_last_not_of(' ');
    return at == std::string_view::npos ? 1 : static_cast<int>(at + 1);
}

} // namespace

void _conv_gms_(double value, std::int32_t& degrees, std::int32_t& minutes, double& seconds) {
    // The small addition guards each cut against a product that rounding leaves just
    // below a whole number.
    degrees = static_cast<std::int32_t>(std::trunc(value * 0.0001 + 1e-10));
    minutes = static_cast<std::int32_t>(std::trunc((value - 10000.0 * degrees) * 0.01 + 1e-10));
    seconds = value - 10000.0 * degrees - 100.0 * minutes;
}

SkiImport::SkiImport(int catalogueChannel, FileKind kind)
    : m_channel(catalogueChannel), m_kind(kind), m_sink(catalogueChannel),
      m_code(fixedText("GPS", 10)), m_projection(10, ' '), m_ellipsoid(10, ' '),
      m_coordinateType(10, ' '),
      m_coordinateDecimals(runState().parameters.text(kCoordinateDecimalsEntry)) {}

void SkiImport::writeHeader() {
    const int channel = m_channel;
    m_sink.add(CatalogueSink::kHeader, [channel] {
        _wfilhead_(channel);
        return true;
    });
}

void SkiImport::convert(int channel) {
    m_input = channel;
    readLines(channel, [this](const std::string& line, int number) {
        // A last line that the end of the file cut would give fewer values.
        if (lastLineUnended(m_input) && lacksValues(line))
            failCutOff(m_input, number);
        convertLine(line, number);
        return !m_sink.writeFailed();
    });
}

void SkiImport::finish() {
    m_sink.flush();
    runState().parameters.setText(kCoordinateDecimalsEntry, m_coordinateDecimals);
}

void SkiImport::note(std::string_view text) {
    _wrerr_(lineMessage(m_lineNumber, text));
}

void SkiImport::convertLine(std::string_view raw, int lineNumber) {
    m_lineNumber = lineNumber;
    // The line is read in its first 80 columns, padded with blanks; the buffer is
    // reused from line to line.
    m_line.assign(raw.substr(0, std::min(raw.size(), kLineLength)));
    m_line.resize(kLineLength, ' ');
    const std::string_view line = m_line;
    if (isBlank(line))
        return;
    const std::string_view key = columns(line, 1, 2);
    m_recognized = m_recognized || key == "@%" || key == "@#" || key == "@1" || key == "@4" ||
                   key == "@&" || key == "@+" || key == "@-" || key == "@=";
    if (key == "@%")
        return headerLine(line);
    const bool coordinates = m_kind == FileKind::Coordinates;
    if (key == "@#" || key == "@1" || key == "@4" || key == "@&") {
        if (!coordinates)
            return;
        if (key == "@#")
            return pointLine(line);
        if (key == "@&")
            return accuracyLine(line);
        return codeLine(line);
    }
    if (key == "@+" || key == "@-" || key == "@=") {
        if (!coordinates)
            vectorLine(line, key[1]);
        return;
    }
    if (++m_unknownLines <= kUnknownReported)
        note(std::string(texts::kSkiUnknownLine) + printable(trimRight(key)) + "\"");
}

void SkiImport::comment(std::string_view text) {
    const int channel = m_channel;
    m_sink.add(8, [channel, line = std::string(text)] {
        _wkom_(channel, line);
        return true;
    });
    m_pointIsLast = false;
}

void SkiImport::headerLine(std::string_view line) {
    auto value = [&](int column) { return strippedField(line, column, 80, 10); };
    if (startsWith(line, "@%Coordinate type:")) {
        m_coordinateType = value(19);
    } else if (startsWith(line, "@%Reference ellipsoid:")) {
        m_ellipsoid = value(23);
    } else if (startsWith(line, "@%Projection set:")) {
        m_projection = value(18);
        comment(fixedText(
            std::string(texts::kCoordinateSystem) + m_projection + "Datum: " + m_ellipsoid, 80));
    }
}

void SkiImport::pointLine(std::string_view line) {
    if (const std::string text = cutNote(nthToken(columns(line, 3, 18), 0), 12, true);
        !text.empty())
        note(text);
    Point& p = m_point;
    p.number = tokenOf(columns(line, 3, 18), 12);
    p.code = m_code;
    p.x = p.y = p.z = kMissingReal;
    p.extras = RecordExtras{};
    const int last = lastNonBlank(line);
    std::int32_t pointClass = -999;
    if (last >= 4)
        pointClass = integerField(line, last - 1, last);
    // A last line that the end of the file cut off has lost its class with its end.
    if (pointClass == kMissingInteger && lastLineUnended(m_input)) {
        failCutOff(m_input, m_lineNumber);
        return;
    }
    if (pointClass == kMissingInteger)
        note(texts::kSkiClassUnreadable);
    const int digit = pointClass % 10;
    const bool height = digit != 3;
    const bool plane = digit != 9;
    const int end = last - 2;
    if (pointClass >= 11 && pointClass <= 19) {
        std::array<double, 4> values{};
        const std::size_t count = realTokens(columns(line, 19, end), values);
        if (count == 3) {
            p.x = values[0];
            p.y = values[1];
            p.z = values[2];
        } else if (!plane && count == 1) {
            p.z = values[0];
        } else if (!height && count == 2) {
            p.x = values[0];
            p.y = values[1];
        } else {
            // Fewer values than the class names: they stand in the fields of the export.
            p.x = realField(line, 19, 33);
            p.y = realField(line, 34, 48);
            p.z = realField(line, 49, std::min(63, end));
        }
    } else if (pointClass >= 21 && pointClass <= 29) {
        bool latitudeRead = true, longitudeRead = true;
        if (plane) {
            p.x = packedAngle(columns(line, 19, 37), latitudeRead);
            p.y = packedAngle(columns(line, 38, 56), longitudeRead);
        }
        if (!latitudeRead || !longitudeRead)
            note(texts::kSkiAngleUnreadable);
        if (height)
            p.z = realField(line, 57, end);
        m_geographicDecimals = true;
    } else if (pointClass >= 31 && pointClass <= 39) {
        if (plane) {
            p.x = gridValue(line, 19, 22, 33);
            p.y = gridValue(line, 34, 37, 48);
        }
        if (height)
            p.z = gridValue(line, 49, 56, end);
    }
    p.geographic = m_geographicDecimals;
    // A last line that the end of the file cut off before its values is no point.
    if (_miss_real_(p.x) && _miss_real_(p.y) && _miss_real_(p.z) && lastLineUnended(m_input)) {
        failCutOff(m_input, m_lineNumber);
        return;
    }
    writePoint();
    m_pointWritten = true;
    ++m_count;
}

void SkiImport::writePoint() {
    const int channel = m_channel;
    m_sink.add(6, m_point.extras,
               [channel, p = m_point, plain = m_coordinateDecimals,
                origin = runState().originText]() mutable {
                   // Entry 49 holds the run's own decimals between records, so only a
                   // geographic point has to change it and put it back.
                   if (!p.geographic) {
                       _wpkt_(channel, p.number, p.code, p.x, p.y, p.z, origin);
                       return;
                   }
                   Parameters& parameters = runState().parameters;
                   parameters.setText(kCoordinateDecimalsEntry,
                                      parameters.text(kGeographicDecimalsEntry));
                   _wpkt_(channel, p.number, p.code, p.x, p.y, p.z, origin);
                   parameters.setText(kCoordinateDecimalsEntry, plain);
               });
    m_pointIsLast = true;
}

void SkiImport::codeLine(std::string_view line) {
    m_code = std::string(columns(line, 3, 12));
    if (!m_pointWritten)
        return;
    if (!m_pointIsLast) {
        note(texts::kSkiNoPointToCorrect);
        return;
    }
    m_sink.giveBack();
    m_point.code = m_code;
    writePoint();
}

bool SkiImport::accuracyValues(std::string_view line, std::array<double, 7>& values) {
    int cursor = 3;
    for (double& value : values) {
        int status = 0;
        _rdrtas_(line, value, cursor, status);
        if (status != 0)
            return false;
    }
    return true;
}

void SkiImport::accuracyLine(std::string_view line) {
    if (!m_pointWritten || !m_pointIsLast) {
        note(texts::kSkiNoPointToCorrect);
        return;
    }
    std::array<double, 7> v{};
    if (!accuracyValues(line, v)) {
        note(texts::kSkiAccuracyUnreadable);
        return;
    }
    bool negative = false;
    auto accuracy = [&](double q) {
        if (q < 0) {
            negative = true;
            return kMissingReal;
        }
        return v[0] * std::sqrt(q);
    };
    m_point.extras.reals = {accuracy(v[1]), accuracy(v[4]), accuracy(v[6])};
    if (negative)
        note(texts::kSkiNegativeVariance);
    m_sink.giveBack();
    writePoint();
}

void SkiImport::vectorLine(std::string_view line, char key) {
    if (key == '+' || key == '-')
        if (const std::string text = cutNote(nthToken(columns(line, 3, 18), 0), 12, true);
            !text.empty())
            note(text);
    if (key == '+') {
        m_from = tokenOf(columns(line, 3, 18), 12);
        return;
    }
    if (key == '-') {
        m_to = tokenOf(columns(line, 3, 18), 12);
        int cursor = 19;
        for (double& component : m_components) {
            int status = 0;
            _rdrtas_(line, component, cursor, status);
        }
        m_haveVector = true;
        return;
    }
    if (!m_haveVector) {
        note(texts::kSkiNoVector);
        return;
    }
    std::array<double, 7> v{};
    if (!accuracyValues(line, v)) {
        note(texts::kSkiAccuracyUnreadable);
        return;
    }
    const std::array<double, 6> values{m_components[0],
                                       m_components[1],
                                       m_components[2],
                                       v[0] * std::sqrt(std::fabs(v[1])),
                                       v[0] * std::sqrt(std::fabs(v[4])),
                                       v[0] * std::sqrt(std::fabs(v[6]))};
    const int channel = m_channel;
    m_sink.add(60, [channel, from = m_from, to = m_to, values] {
        _wvector_(channel, from, to, values);
        return true;
    });
    ++m_count;
}

} // namespace zov::zovconv::ski
