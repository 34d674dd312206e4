// zovkms's file run: a catalogue read a piece at a time, each line transformed into a buffer
// that goes to the atomic writer, so a million points need neither the file nor its lines
// in memory, and a failure or a stop leaves an earlier output as it was.
#include "transform/core/kms_run.h"

#include "base/core/admin_lines.h"
#include "base/core/number_format.h"
#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "transform/core/kms_angles.h"
#include "transform/core/kms_plain_point.h"
#include "transform/core/kms_systems.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zov::transform {

using namespace zov::base;
using namespace zov::platform::literals;

namespace {

// A blank name field is written as dashes of its width (as every catalogue writer of the
// suite does), so the next field is not read in its place.
// `upper` upper-cases a-z as the readers do, for a field taken from the line as written.
void appendNameField(std::string& out, std::string_view text, int width, bool upper = false) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::string_view t = first == std::string_view::npos
                                   ? std::string_view()
                                   : text.substr(first, text.find_last_not_of(' ') + 1 - first);
    if (t.empty()) {
        out.append(static_cast<std::size_t>(width), '-');
        return;
    }
    if (upper)
        for (const char c : t)
            out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    else
        out.append(t);
    if (t.size() < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - t.size(), ' ');
}

// What every line of a run asks of its sides and settings, worked out once for the run: a
// million points asked them a million times.
struct FileRunRules {
    FileRunRules(const KmsFileRun& r, const PointTransform& t)
        : run(r), transform(t), fromGeographic(isGeographicSystem(r.sides.fromSystem)),
          toGeographic(isGeographicSystem(r.sides.toSystem)),
          fromDktm(isDktmSystem(r.sides.fromSystem)), toDktm(isDktmSystem(r.sides.toSystem)),
          decimals(formatDecimals()) {
        // The library's own entry point, as the programs bind it, is called without the
        // wrapper's indirection.
        using Entry = std::int32_t (*)(const char*, const char*, double, double, double, double*,
                                       double*, double*);
        if (const Entry* entry = t.target<Entry>())
            direct = *entry;
    }
    std::int32_t call(const char* from, const char* to, double x, double y, double z, double* xo,
                      double* yo, double* zo) const {
        return direct ? direct(from, to, x, y, z, xo, yo, zo)
                      : transform(from, to, x, y, z, xo, yo, zo);
    }
    const KmsFileRun& run;
    const PointTransform& transform;
    std::int32_t (*direct)(const char*, const char*, double, double, double, double*, double*,
                           double*) = nullptr;
    bool fromGeographic, toGeographic, fromDktm, toDktm;
    FormatDecimals decimals;
};

void appendCoordinate(std::string& out, const FileRunRules& rules, double value) {
    if (!rules.toGeographic || kmsIsUndefinedReal(value))
        kmsAppendReal(out, value, 12, rules.decimals.coordinate);
    else
        kmsAppendReal(out, radiansToAngle(value, rules.run.sides.angleFormat), 12,
                      rules.decimals.geographic);
}

void appendLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n");
}

void appendErrorLine(std::string& out, std::int32_t status) {
    out.append(" 8  Transformationsfejl: ");
    out.append(std::to_string(status));
    out.append("\r\n");
}

void addProblem(KmsFileResult& result, std::size_t line, std::string text) {
    ++result.problemCount;
    if (result.problems.size() < kmsProblemsKept)
        result.problems.push_back({line, std::move(text)});
}

struct Transformed {
    std::int32_t status = 0;
    double first = undefinedReal, second = undefinedReal, height = undefinedReal;
};

// One position through the library with the exchanges of both sides.
[[gnu::always_inline]] inline Transformed transformPosition(const FileRunRules& rules, double first,
                                                            double second, double height) {
    Transformed t;
    if (kmsIsUndefinedReal(first) || kmsIsUndefinedReal(second) || !std::isfinite(first) ||
        !std::isfinite(second)) {
        t.status = kmsUnreadableCoordinates;
        return t;
    }
    const KmsFileRun& run = rules.run;
    const KmsSides& sides = run.sides;
    if (rules.fromGeographic) {
        first = angleToRadians(first, sides.angleFormat);
        second = angleToRadians(second, sides.angleFormat);
    }
    if (rules.fromDktm != run.exchangeInput)
        std::swap(first, second);
    double x = 0, y = 0, z = 0;
    const bool noHeight = kmsIsUndefinedReal(height);
    t.status = rules.call(sides.fromLabel.c_str(), sides.toLabel.c_str(), second, first,
                          noHeight ? 0.0 : height, &x, &y, &z);
    if (t.status != 0)
        return t; // the results stay undefined: nothing is written as if transformed
    t.first = y;
    t.second = x;
    t.height = noHeight ? undefinedReal : z;
    if (run.exchangeOutput != rules.toDktm)
        std::swap(t.first, t.second);
    return t;
}

bool isDashes(std::string_view token) {
    return !token.empty() && token.find_first_not_of('-') == std::string_view::npos;
}

// The first comma between two digits, a decimal comma, which the catalogue reads as a
// separator (6223921,408 would be the two values 6223921 and 408); npos when there is none.
std::size_t decimalComma(std::string_view line) {
    for (std::size_t i = line.find(','); i != std::string_view::npos; i = line.find(',', i + 1))
        if (i > 0 && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i - 1])) &&
            std::isdigit(static_cast<unsigned char>(line[i + 1])))
            return i;
    return std::string_view::npos;
}

// The word of the line around `at` as the file holds it (up to a blank or a tab).
std::string_view wordAround(std::string_view line, std::size_t at) {
    std::size_t begin = at, end = at;
    while (begin > 0 && line[begin - 1] != ' ' && line[begin - 1] != '\t')
        --begin;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t')
        ++end;
    return line.substr(begin, end - begin);
}

// The fields of a point or text line up to its coordinates (and height): the position after
// them (0-based) and, when one does not read, why.
struct FieldWalk {
    std::size_t rest = 0; // where the fields after the coordinates (and height) begin
    double values[3] = {undefinedReal, undefinedReal, undefinedReal};
    std::string problem;
};

// Walks the text fields (the record number first; a null target is skipped, a field written
// as dashes of its width reads as blank), then `numbers` reals. A real written as dashes is an
// undefined value, which is fine for a height (the last of them, which may also be missing,
// when `lastMayBeMissing`).
FieldWalk walkFields(std::string_view line,
                     std::initializer_list<std::pair<std::string*, int>> texts, int numbers,
                     bool lastMayBeMissing) {
    FieldWalk walk;
    int pos = 1, status = tokenFound;
    std::string token;
    // The text fields even of a line with a decimal comma: it is written with its own.
    for (const auto& [target, width] : texts) {
        std::string& field = target ? *target : token;
        nextTokenInto(line, pos, status, field);
        if (static_cast<int>(field.size()) == width && isDashes(field))
            field.clear();
    }
    if (const std::size_t comma = decimalComma(line); comma != std::string_view::npos) {
        walk.problem = "komma som decimaltegn i \"" + std::string(wordAround(line, comma)) +
                       "\" (brug punktum)";
        return walk;
    }
    const std::string_view names[] = {"1. koordinat", "2. koordinat", "højden"_cp};
    for (int i = 0; i < numbers; ++i) {
        const int before = pos;
        const double value = nextReal(line, pos, status);
        const bool last = i == numbers - 1;
        if (status == tokenFound) {
            walk.values[i] = value;
            continue;
        }
        if (status == tokenEndOfLine) {
            if (!(last && lastMayBeMissing))
                walk.problem = std::string(names[i]) + " mangler";
            pos = before;
            break;
        }
        // Named as the file holds it, not as the reader upper-cases it.
        int p = before, keepCase = tokenKeepCase;
        nextTokenInto(line, p, keepCase, token);
        if (!(last && lastMayBeMissing && isDashes(token)))
            walk.problem = std::string(names[i]) + " \"" + token + "\" er ikke et tal";
        break;
    }
    walk.rest = std::min(static_cast<std::size_t>(std::max(pos - 1, 0)), line.size());
    return walk;
}

// A point line out: its number and code, the transformed position (dashes when it failed,
// behind the error line) and `tail`, the fields after the height as they stood.
void appendPointLine(std::string& out, std::string_view number, std::string_view code, bool upper,
                     const FileRunRules& rules, const Transformed& t, std::string_view tail) {
    if (t.status != 0)
        appendErrorLine(out, t.status);
    if (upper) {
        KmsPlainPointOut plain{number,
                               code,
                               t.first,
                               t.second,
                               t.height,
                               rules.decimals.coordinate,
                               rules.decimals.height,
                               tail};
        if (rules.toGeographic && !kmsIsUndefinedReal(t.first) && !kmsIsUndefinedReal(t.second)) {
            plain.first = radiansToAngle(t.first, rules.run.sides.angleFormat);
            plain.second = radiansToAngle(t.second, rules.run.sides.angleFormat);
            plain.planeDecimals = rules.decimals.geographic;
        }
        if (kmsAppendPlainPointLine(out, plain))
            return;
    }
    out.append(" 6 ");
    appendNameField(out, number, pointNumberColumns, upper);
    out.push_back(' ');
    appendNameField(out, code, codeColumns, upper);
    out.push_back(' ');
    appendCoordinate(out, rules, t.first);
    out.append("  ");
    appendCoordinate(out, rules, t.second);
    out.append("  ");
    kmsAppendReal(out, t.height, 12, rules.decimals.height);
    out.append(tail);
    out.append("\r\n");
}

// The run's output, written in place: a point line goes straight into it, and the lines built
// as text are copied in.
class OutputBuffer {
public:
    explicit OutputBuffer(std::size_t size) : m_bytes(size, '\0') {}
    // `n` bytes to write from the end of what is kept.
    char* room(std::size_t n) {
        if (m_used + n > m_bytes.size())
            m_bytes.resize(m_used + n + (1 << 16));
        return m_bytes.data() + m_used;
    }
    // What was written into the room, up to `end`, is kept.
    void keepTo(const char* end) { m_used = static_cast<std::size_t>(end - m_bytes.data()); }
    void append(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        m_used += text.size();
    }
    std::string_view text() const { return {m_bytes.data(), m_used}; }
    std::size_t size() const { return m_used; }
    void clear() { m_used = 0; }

private:
    std::string m_bytes;
    std::size_t m_used = 0;
};

// A point line of plain fields, the short road: read, transformed and written without the
// general readers and writers. False, with nothing counted or written, for any other line.
// `withoutSeparators`: the line is known to hold no comma and no quote.
bool transformPlainPointLine(std::string_view line, const FileRunRules& rules,
                             KmsFileResult& result, OutputBuffer& out, std::string& scratch,
                             bool withoutSeparators) {
    KmsPlainPoint plain;
    if (!(withoutSeparators ? kmsReadPlainPointWithoutSeparators(line, plain)
                            : kmsReadPlainPoint(line, plain)))
        return false;
    ++result.points;
    const Transformed t = transformPosition(rules, plain.first, plain.second, plain.height);
    const std::string_view tail = line.substr(plain.rest);
    if (t.status == 0) {
        KmsPlainPointOut point{plain.number,
                               plain.code,
                               t.first,
                               t.second,
                               t.height,
                               rules.decimals.coordinate,
                               rules.decimals.height,
                               tail,
                               line.data() + line.size()};
        if (rules.toGeographic && !kmsIsUndefinedReal(t.first) && !kmsIsUndefinedReal(t.second)) {
            point.first = radiansToAngle(t.first, rules.run.sides.angleFormat);
            point.second = radiansToAngle(t.second, rules.run.sides.angleFormat);
            point.planeDecimals = rules.decimals.geographic;
        }
        if (const char* end =
                kmsWritePlainPointLine(out.room(kmsPlainPointLineRoom(point)), point)) {
            out.keepTo(end);
            return true;
        }
    } else {
        ++result.failed;
    }
    scratch.clear();
    appendPointLine(scratch, plain.number, plain.code, true, rules, t, tail);
    out.append(scratch);
    return true;
}

// A line that does not read: named by its number and the field as the file holds it,
// counted, and written back exactly as it stood behind the error line, so nothing of it is
// lost and its input coordinates are marked as not transformed.
void keepUnreadLine(std::string_view line, std::size_t lineNumber, std::string problem,
                    KmsFileResult& result, std::string& out) {
    addProblem(result, lineNumber, std::move(problem));
    ++result.failed;
    appendErrorLine(out, kmsUnreadableCoordinates);
    appendLine(out, line);
}

void transformPointLine(std::string_view line, std::size_t lineNumber, const FileRunRules& rules,
                        KmsFileResult& result, std::string& out) {
    ++result.points;
    thread_local std::string number, code;
    // Record, number and code, then the two coordinates and the height.
    const FieldWalk walk = walkFields(
        line, {{nullptr, 0}, {&number, pointNumberColumns}, {&code, codeColumns}}, 3, true);
    if (!walk.problem.empty()) {
        keepUnreadLine(line, lineNumber, walk.problem, result, out);
        return;
    }
    const Transformed t = transformPosition(rules, walk.values[0], walk.values[1], walk.values[2]);
    if (t.status != 0)
        ++result.failed;
    // Origin, rotation, group and whatever else the record holds, as they stand.
    appendPointLine(out, number, code, false, rules, t, line.substr(walk.rest));
}

void transformTextLine(std::string_view line, std::size_t lineNumber, int type,
                       const FileRunRules& rules, KmsFileResult& result, std::string& out) {
    TextRecord text;
    const bool readable = parseTextRecord(line, text);
    const bool withHeight = type == recordTextWithHeight;
    // Record and code, then the coordinates (and the height of a record 12).
    std::string code;
    const FieldWalk walk =
        walkFields(line, {{nullptr, 0}, {&code, codeColumns}}, withHeight ? 3 : 2, false);
    ++result.texts;
    if (!walk.problem.empty() || !readable) {
        keepUnreadLine(line, lineNumber,
                       walk.problem.empty() ? std::string("teksten kan ikke læses"_cp)
                                            : walk.problem,
                       result, out);
        return;
    }
    const Transformed t =
        transformPosition(rules, text.first, text.second, withHeight ? text.height : undefinedReal);
    if (t.status != 0) {
        ++result.failed;
        appendErrorLine(out, t.status);
    }
    out.append(withHeight ? "12 " : "10 ");
    appendNameField(out, text.code, 10);
    out.push_back(' ');
    appendCoordinate(out, rules, t.first);
    out.push_back(' ');
    appendCoordinate(out, rules, t.second);
    if (withHeight) {
        out.push_back(' ');
        // A text whose height cannot be transformed keeps a number there, so it stays a 12.
        out.append(formatHeight(t.status == 0 ? t.height : undefinedReal));
    }
    // Rotation, size, justification and the text, as they stand.
    out.append(line.substr(walk.rest));
    out.append("\r\n");
}

// " 8 V1==>" to " 8 V4==>": the view boxes, two corners in catalogue order.
bool isViewLine(std::string_view line) {
    return line.size() > 9 && line.substr(0, 4) == " 8 V" && line[4] >= '1' && line[4] <= '4' &&
           line.substr(5, 3) == "==>";
}

void transformViewLine(std::string_view line, std::size_t lineNumber, const FileRunRules& rules,
                       KmsFileResult& result, std::string& out) {
    double v[4];
    int pos = 9, status = tokenFound;
    for (double& value : v) {
        const int before = pos;
        value = nextReal(line, pos, status);
        if (status != tokenFound) {
            ++result.views;
            std::string token;
            int p = before, keepCase = tokenKeepCase;
            nextTokenInto(line, p, keepCase, token);
            keepUnreadLine(line, lineNumber,
                           token.empty() ? std::string("visningen mangler en koordinat"_cp)
                                         : "visningen \"" + token + "\" er ikke et tal",
                           result, out);
            return;
        }
    }
    // The box of the four transformed corners, each axis in the order the line had it.
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const double first : {v[0], v[2]})
        for (const double second : {v[1], v[3]}) {
            const Transformed t = transformPosition(rules, first, second, undefinedReal);
            if (t.status != 0) {
                // A view in the old system would mix the two: it is left out.
                ++result.failed;
                ++result.views;
                appendErrorLine(out, t.status);
                return;
            }
            lo[0] = std::min(lo[0], t.first), hi[0] = std::max(hi[0], t.first);
            lo[1] = std::min(lo[1], t.second), hi[1] = std::max(hi[1], t.second);
        }
    ++result.views;
    out.append(line.substr(0, 9));
    const double corners[4] = {v[0] <= v[2] ? lo[0] : hi[0], v[1] <= v[3] ? lo[1] : hi[1],
                               v[0] <= v[2] ? hi[0] : lo[0], v[1] <= v[3] ? hi[1] : lo[1]};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            out.push_back(' ');
        appendCoordinate(out, rules, corners[i]);
    }
    out.append("\r\n");
}

// Bytes no catalogue holds: NUL and the control characters but TAB, form feed and the
// end-of-file mark of old DOS files.
bool isNotText(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\f' && c != 0x1a && c != '\r' && c != '\n';
}

bool systemsChosen(const KmsSides& sides) {
    return !trimBlanks(sides.fromSystem).empty() && !trimBlanks(sides.toSystem).empty() &&
           !trimBlanks(sides.fromLabel).empty() && !trimBlanks(sides.toLabel).empty();
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error))
        return true;
    const auto normal = [](const std::string& p) {
        std::error_code e;
        return std::filesystem::weakly_canonical(p, e).lexically_normal();
    };
    return normal(a) == normal(b);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads the input in pieces and hands each line (without its line end) to `line`.
class LineReader {
public:
    explicit LineReader(std::FILE* file) : m_file(file) {}
    // False at the end of the input; `notText` is set on a byte no catalogue holds,
    // `withoutSeparators` when the line is known to hold no comma and no quote.
    bool next(std::string_view& line, bool& notText, bool& withoutSeparators, bool& readError) {
        for (;;) {
            const std::size_t end = findLineEnd();
            if (end != std::string::npos) {
                line = std::string_view(m_storage.data() + m_start, end - m_start);
                m_start = end + 1;
                if (m_storage[end] == '\r' && m_start < m_size && m_storage[m_start] == '\n')
                    ++m_start;
                else if (m_storage[end] == '\r' && m_start == m_size && !m_eof) {
                    m_pendingCr = true;
                }
                return taken(notText, withoutSeparators);
            }
            if (m_eof) {
                if (m_start >= m_size)
                    return false;
                line = std::string_view(m_storage.data() + m_start, m_size - m_start);
                m_start = m_size;
                return taken(notText, withoutSeparators);
            }
            if (!fill(readError))
                return false;
        }
    }
    std::uint64_t bytesRead() const { return m_read; }

private:
    bool taken(bool& notText, bool& withoutSeparators) {
        notText = m_notText;
        withoutSeparators = kFindsSeparators && !m_separators;
        m_notText = m_separators = false;
        return true;
    }
    // The first CR or LF from where the last search stopped (CR LF, LF and CR all end a
    // line), noting on the way a byte no catalogue holds and, where SSE2 is there, a comma or
    // a quote (which send a point line to the general reader). 32 bytes are looked at a time,
    // eight without SSE2: most lines hold none of these but their end, which the look then
    // points at.
    std::size_t findLineEnd() {
        const char* const data = m_storage.data();
        const std::size_t size = m_size;
        std::size_t i = m_scan > m_start ? m_scan : m_start;
#if defined(__SSE2__)
        const __m128i controls = _mm_set1_epi8(0x1f);
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i quote = _mm_set1_epi8('"');
        // The bytes up to 0x1f (unsigned: 0x80 and above are not), commas and quotes.
        const auto marksOf = [&](const char* p) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i marked =
                _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, controls), v),
                             _mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, quote)));
            return static_cast<unsigned>(_mm_movemask_epi8(marked));
        };
        for (; i + 32 <= size; i += 32)
            for (unsigned marks = marksOf(data + i) | marksOf(data + i + 16) << 16; marks != 0;
                 marks &= marks - 1) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(marks));
                if (noteByte(static_cast<unsigned char>(data[at])))
                    return at;
            }
#else
        constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            // The lowest byte marked is the first below 0x20 (a borrow only reaches the
            // bytes after it); bytes of 0x80 and above are never marked.
            const std::uint64_t below = (word - 0x20 * ones) & ~word & highs;
            if (!below) {
                i += 8;
                continue;
            }
            i += static_cast<std::size_t>(std::countr_zero(below)) / 8;
            if (noteByte(static_cast<unsigned char>(data[i])))
                return i;
            ++i;
        }
#endif
        for (; i < size; ++i)
            if (noteByte(static_cast<unsigned char>(data[i])))
                return i;
        m_scan = size;
        return std::string::npos;
    }
    // Whether `c` ends the line; a byte no catalogue holds, a comma or a quote is noted.
    bool noteByte(unsigned char c) {
        if (c == '\n' || c == '\r')
            return true;
        if (c == ',' || c == '"')
            m_separators = true;
        else if (isNotText(c))
            m_notText = true;
        return false;
    }
    bool fill(bool& readError) {
        // What is left of the last piece to the front, the next piece after it; the storage is
        // cleared only when it grows.
        const std::size_t rest = m_size - m_start;
        if (rest > 0 && m_start > 0)
            std::memmove(m_storage.data(), m_storage.data() + m_start, rest);
        m_scan = m_scan > m_start ? m_scan - m_start : 0;
        m_start = 0;
        if (m_storage.size() < rest + kPiece)
            m_storage.resize(rest + kPiece);
        const std::size_t got = std::fread(m_storage.data() + rest, 1, kPiece, m_file);
        m_size = rest + got;
        m_read += got;
        if (got < kPiece) {
            m_eof = true;
            readError = std::ferror(m_file) != 0;
        }
        if (m_pendingCr && m_size > 0 && m_storage[0] == '\n' && rest == 0)
            m_start = 1; // the LF of a CRLF split between two pieces
        m_pendingCr = false;
        return !readError;
    }

    static constexpr std::size_t kPiece = 1 << 20;
    std::FILE* m_file;
    std::string m_storage; // the bytes read and not yet taken, from the front, m_size of them
    std::size_t m_size = 0, m_start = 0, m_scan = 0;
    std::uint64_t m_read = 0;
    bool m_eof = false, m_pendingCr = false, m_notText = false, m_separators = false;
#if defined(__SSE2__)
    static constexpr bool kFindsSeparators = true;
#else
    static constexpr bool kFindsSeparators = false; // the eight-byte look sees only controls
#endif
};

} // namespace

std::vector<std::string> kmsFileHeader(const KmsSides& sides, const std::string& geoidFolder) {
    const auto& admin = projectAdminLines().lines;
    return {
        " 8 1==> Kmstrans 2014                 , Katalog oprettet: " + currentDateText() + "," +
            currentTimeText(),
        " 8 2==> Opgave: " + admin[6] + ", Jnr.: " + trimBlanks(admin[7]) +
            ", Init.: " + trimBlanks(admin[8]),
        " 8 3==> Fra koordinatsystem: " + sides.fromLabel,
        " 8 3==> Til koordinatsystem: " + sides.toLabel,
        " 8 4==> Geoide: " + geoidFolder,
    };
}

namespace {

// `scratch` holds a line built as text on its way to `out`; `withoutSeparators`: the line is
// known to hold no comma and no quote.
void transformLineByRules(std::string_view line, std::size_t lineNumber, const FileRunRules& rules,
                          KmsFileResult& result, OutputBuffer& out, std::string& scratch,
                          bool withoutSeparators = false) {
    // " 6 " begins nearly every line: a point, as the record reader would find.
    const int type =
        line.size() > 2 && line[0] == ' ' && line[1] == '6' && (line[2] == ' ' || line[2] == '\t')
            ? recordPoint
            : catalogueRecordType(line);
    if (type == recordPoint &&
        transformPlainPointLine(line, rules, result, out, scratch, withoutSeparators))
        return;
    scratch.clear();
    if (type == recordPoint)
        transformPointLine(line, lineNumber, rules, result, scratch);
    else if (type == recordText || type == recordTextWithHeight)
        transformTextLine(line, lineNumber, type, rules, result, scratch);
    else if (type == recordComment && isViewLine(line))
        transformViewLine(line, lineNumber, rules, result, scratch);
    else
        appendLine(scratch, line);
    out.append(scratch);
}

} // namespace

void kmsTransformLine(std::string_view line, std::size_t lineNumber, const KmsFileRun& run,
                      const PointTransform& transform, KmsFileResult& result, std::string& out) {
    OutputBuffer buffer(256);
    std::string scratch;
    transformLineByRules(line, lineNumber, FileRunRules(run, transform), result, buffer, scratch);
    out.append(buffer.text());
}

std::vector<std::string> kmsTransformLines(const std::vector<std::string>& input,
                                           const KmsFileRun& run, const PointTransform& transform,
                                           KmsFileResult& result) {
    OutputBuffer out(4096);
    std::string scratch;
    const FileRunRules rules(run, transform);
    for (std::size_t i = 0; i < input.size(); ++i)
        transformLineByRules(input[i], i + 1, rules, result, out, scratch);
    return splitTextLines(std::string(out.text()));
}

KmsFileResult kmsRunFile(const KmsFileRun& run, const PointTransform& transform,
                         const KmsProgress& progress) {
    KmsFileResult result;
    if (!systemsChosen(run.sides)) {
        result.outcome = KmsFileResult::Outcome::NoSystems;
        return result;
    }
    // A pair the library cannot serve would give every point the same error: it is told
    // once instead, before anything is written.
    double x = 0, y = 0, z = 0;
    if (const std::int32_t status =
            transform(run.sides.fromLabel.c_str(), run.sides.toLabel.c_str(), 0, 0, 0, &x, &y, &z);
        kmsPairNotServed(status)) {
        result.outcome = KmsFileResult::Outcome::PairNotServed;
        result.pairStatus = status;
        return result;
    }
    if (sameFile(run.inputPath, run.outputPath)) {
        result.outcome = KmsFileResult::Outcome::SameFile;
        return result;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(run.inputPath, error)) {
        result.outcome = KmsFileResult::Outcome::InputUnreadable;
        return result;
    }
    std::unique_ptr<std::FILE, FileCloser> input(std::fopen(run.inputPath.c_str(), "rb"));
    if (!input) {
        result.outcome = KmsFileResult::Outcome::InputUnreadable;
        return result;
    }
    const std::uint64_t total = std::filesystem::file_size(run.inputPath, error);
    zov::platform::AtomicFileWriter writer(run.outputPath);
    const auto failWrite = [&] {
        result.outcome = KmsFileResult::Outcome::OutputFailed;
        result.error = writer.error().empty() ? cannotSaveText(run.outputPath) : writer.error();
        writer.discard();
        return result;
    };
    if (!writer.open())
        return failWrite();
    constexpr std::size_t kFlushAt = 1 << 20;
    OutputBuffer out(kFlushAt + (1 << 16));
    std::string scratch;
    for (const std::string& line : kmsFileHeader(run.sides, run.geoidFolder)) {
        out.append(line);
        out.append("\r\n");
    }
    const FileRunRules rules(run, transform);
    LineReader reader(input.get());
    std::string_view line;
    bool notText = false, withoutSeparators = false, readError = false;
    std::size_t number = 0;
    while (reader.next(line, notText, withoutSeparators, readError)) {
        ++number;
        if (notText) {
            result.outcome = KmsFileResult::Outcome::InputNotText;
            result.notTextLine = number;
            writer.discard();
            return result;
        }
        transformLineByRules(line, number, rules, result, out, scratch, withoutSeparators);
        if (out.size() >= kFlushAt) {
            if (!writer.append(out.text()))
                return failWrite();
            out.clear();
        }
        if (progress && number % 4096 == 0 && !progress(reader.bytesRead(), total)) {
            result.outcome = KmsFileResult::Outcome::Stopped;
            writer.discard();
            return result;
        }
    }
    if (readError) {
        result.outcome = KmsFileResult::Outcome::InputUnreadable;
        writer.discard();
        return result;
    }
    if (!writer.append(out.text()) || !writer.commit())
        return failWrite();
    if (progress)
        progress(total, total);
    return result;
}

std::vector<std::string> kmsFileResultText(const KmsFileRun& run, const KmsFileResult& result) {
    using Outcome = KmsFileResult::Outcome;
    const std::string input = messageName(run.inputPath);
    const std::string output = messageName(run.outputPath);
    switch (result.outcome) {
    case Outcome::NoSystems:
        return {std::string("Vælg Fra-system og Til-system før start"_cp)};
    case Outcome::PairNotServed:
        return {"Transformationen " + run.sides.fromLabel + " --> " + run.sides.toLabel +
                    std::string(" kan ikke udføres (Transformationsfejl: "_cp) +
                    std::to_string(result.pairStatus) + ")",
                std::string("Vælg systemer, datum og højder, der kan kombineres."_cp)};
    case Outcome::SameFile:
        return {std::string("Output-kataloget er det samme som input-kataloget: "_cp) + input,
                std::string("Vælg et andet output-katalog."_cp)};
    case Outcome::InputUnreadable:
        return {cannotOpenText(run.inputPath)};
    case Outcome::InputNotText:
        return {"Filen " + input +
                    std::string(" er ikke et punktkatalog (binære data i linie "_cp) +
                    std::to_string(result.notTextLine) + ")",
                "Intet er skrevet i " + output};
    case Outcome::OutputFailed:
        return {result.error, "Intet er skrevet i " + output};
    case Outcome::Stopped:
        return {"Afbrudt. Intet er skrevet i " + output};
    case Outcome::Done:
        break;
    }
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::vector<std::string> text{
        count(static_cast<std::size_t>(result.points), "punkt", "punkter") + " og " +
        count(static_cast<std::size_t>(result.texts), "tekst", "tekster") + " transformeret til " +
        output};
    for (std::string& note :
         kmsPrecisionNotes(run.sides.toSystem, run.sides.angleFormat, formatDecimals()))
        text.push_back(std::move(note));
    if (result.failed > 0)
        text.push_back(std::to_string(result.failed) +
                       " med transformationsfejl (markeret \"Transformationsfejl\" i kataloget)");
    if (result.problemCount > 0) {
        text.push_back(count(result.problemCount, "linie", "linier") +
                       std::string(" kunne ikke læses:"_cp));
        for (const KmsLineProblem& p : result.problems)
            text.push_back("Linie " + std::to_string(p.line) + ": " + p.text);
        if (result.problemCount > result.problems.size())
            text.push_back("... m.fl.");
    }
    text.push_back("Slut...");
    return text;
}

} // namespace zov::transform
