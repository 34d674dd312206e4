#include "kuz/model/catalogue_loader.h"

#include "base/core/record_lines.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/page_memory.h"

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zov::kuz {

using namespace zov::platform::literals;

CatalogueText::CatalogueText(std::string text) : m_text(std::move(text)) {}

CatalogueText::~CatalogueText() {
    release();
}

CatalogueText::CatalogueText(CatalogueText&& other) noexcept {
    *this = std::move(other);
}

CatalogueText& CatalogueText::operator=(CatalogueText&& other) noexcept {
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_size = std::exchange(other.m_size, 0);
        m_text = std::move(other.m_text);
    }
    return *this;
}

void CatalogueText::release() {
    if (m_data)
        releaseLargePages(m_data, m_capacity);
    m_data = nullptr;
    m_capacity = m_size = 0;
}

// The file's bytes go into large pages and are not cleared first: reading a large
// catalogue then costs one copy from the kernel.
void CatalogueText::reserve(std::size_t bytes) {
    const std::size_t capacity = largePageSpan(bytes);
    void* p = allocateLargePages(capacity);
    release();
    m_data = static_cast<char*>(p);
    m_capacity = capacity;
    m_size = 0;
}

void CatalogueText::append(std::string_view bytes) {
    if (m_data && m_size + bytes.size() <= m_capacity) {
        std::copy(bytes.begin(), bytes.end(), m_data + m_size);
        m_size += bytes.size();
        return;
    }
    if (m_data) {
        m_text.assign(m_data, m_size);
        release();
    }
    m_text.append(bytes);
}

std::string_view CatalogueText::view() const {
    return m_data ? std::string_view(m_data, m_size) : std::string_view(m_text);
}

void catalogueToModel(std::string_view axisOrder, double c1, double c2, double& xp, double& yp) {
    if (axisOrder == "EN") {
        xp = -c1;
        yp = c2;
    } else if (axisOrder == "NE") {
        xp = -c2;
        yp = c1;
    } else {
        xp = c2;
        yp = c1;
    }
}

void modelToCatalogue(std::string_view axisOrder, double xp, double yp, double& c1, double& c2) {
    if (axisOrder == "EN") {
        c1 = -xp;
        c2 = yp;
    } else if (axisOrder == "NE") {
        c1 = yp;
        c2 = -xp;
    } else {
        c1 = yp;
        c2 = xp;
    }
}

namespace {

// One read of up to `count` bytes, again when a signal broke it off; -1 on a failure.
ssize_t readSome(int fd, char* into, std::size_t count) {
    for (;;) {
        const ssize_t n = ::read(fd, into, count);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Reads the whole file; nothing when it cannot be read. The file is read with the
// system's own calls straight into the buffer: a stream hands a large file over in pieces
// of a few kilobytes, a system call each.
std::optional<CatalogueText> readWholeFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    CatalogueText text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        const auto size = static_cast<std::size_t>(st.st_size);
        text.reserve(size);
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = readSome(fd, text.data() + got, size - got);
            if (n < 0)
                return std::nullopt;
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        text.setSize(got);
    }
    // Whatever the size said, read on to the end (the file may have grown).
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = readSome(fd, buffer, sizeof buffer);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        text.append(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    return text;
}

// UTF-16 text (with its byte-order mark) as UTF-8.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        char32_t cp = bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size()) {
            const auto c0 = static_cast<unsigned char>(bytes[i + 2]);
            const auto c1 = static_cast<unsigned char>(bytes[i + 3]);
            const char32_t low = bigEndian ? (c0 << 8 | c1) : (c1 << 8 | c0);
            if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        platform::appendUtf8(out, cp);
    }
    return out;
}

// Where the first byte of 0x80 or above is (the size when none is); a word at a time,
// since a million-point catalogue is mostly ASCII and is scanned whole.
std::size_t firstHighByte(std::string_view bytes) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= bytes.size(); i += 64) {
        const auto* p = reinterpret_cast<const __m128i*>(bytes.data() + i);
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                         _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
#endif
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return i;
    return bytes.size();
}

// What the reading of a whole catalogue asks of its bytes, in one pass over a text that is
// mostly ASCII: where the first high byte is (firstHighByte) and whether a NUL is anywhere.
struct ByteSurvey {
    std::size_t firstHigh = 0;
    bool nul = false;
};
ByteSurvey surveyBytes(std::string_view bytes) {
    ByteSurvey survey;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 64 <= bytes.size(); i += 64) {
        const auto* p = reinterpret_cast<const __m128i*>(bytes.data() + i);
        const __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1);
        const __m128i c = _mm_loadu_si128(p + 2), d = _mm_loadu_si128(p + 3);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0)
            break;
        const __m128i nuls =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, zero), _mm_cmpeq_epi8(b, zero)),
                         _mm_or_si128(_mm_cmpeq_epi8(c, zero), _mm_cmpeq_epi8(d, zero)));
        survey.nul = survey.nul || _mm_movemask_epi8(nuls) != 0;
    }
#endif
    const std::string_view rest = bytes.substr(i);
    survey.firstHigh = i + firstHighByte(rest);
    survey.nul = survey.nul || std::memchr(rest.data(), '\0', rest.size()) != nullptr;
    return survey;
}

// A NUL byte is a damaged line, not a refusal: the file is still a catalogue when some
// line reads as a record. A file with no such line (a picture chosen by mistake) is no
// catalogue at all.
bool holdsCatalogueRecord(std::string_view bytes);

enum class TextEncoding { Cp1252, Utf8, Utf8Lossy };

// The catalogue as Windows-1252 text: a byte-order mark is honoured, and UTF-8 without
// one is recognised by its letters (bytes above 0x7F that are all well-formed UTF-8;
// Windows-1252 letters between ASCII never are). Nothing when the bytes are no text.
std::optional<CatalogueText> catalogueText(CatalogueText raw, TextEncoding& encoding) {
    const std::string_view bytes = raw.view();
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    encoding = TextEncoding::Cp1252;
    bool lossy = false;
    if (starts("\xEF\xBB\xBF"))
        return CatalogueText(platform::utf8ToCp1252(bytes.substr(3)));
    if (starts("\xFF\xFE"))
        return CatalogueText(platform::utf8ToCp1252(utf16ToUtf8(bytes.substr(2), false)));
    if (starts("\xFE\xFF"))
        return CatalogueText(platform::utf8ToCp1252(utf16ToUtf8(bytes.substr(2), true)));
    const ByteSurvey survey = surveyBytes(bytes);
    if (survey.nul && !holdsCatalogueRecord(bytes))
        return std::nullopt;
    // Before the first high byte the text is ASCII, valid in either reading.
    const std::size_t high = survey.firstHigh;
    if (high < bytes.size() && platform::isValidUtf8(bytes.substr(high))) {
        CatalogueText text(platform::utf8ToCp1252(bytes, &lossy));
        encoding = lossy ? TextEncoding::Utf8Lossy : TextEncoding::Utf8;
        return text;
    }
    return raw;
}

// A line that holds nothing but blanks, tabs and commas: no record, and nothing lost.
bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t,\f\v\x1a") == std::string_view::npos;
}

// Walks the lines of a text; CRLF, LF and CR all end a line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    bool next(std::string_view& line) {
        if (m_pos >= m_text.size())
            return false;
        const char* const begin = m_text.data() + m_pos;
        // A lone CR also ends a line.
        m_nul = false;
        const std::size_t length = lineLength(begin, m_text.size() - m_pos, m_nul);
        line = std::string_view(begin, length);
        const std::size_t end = m_pos + length;
        if (end < m_text.size() && m_text[end] == '\r' && end + 1 < m_text.size() &&
            m_text[end + 1] == '\n')
            m_pos = end + 2;
        else
            m_pos = end + 1;
        ++m_lineIndex;
        return true;
    }
    std::size_t lineIndex() const { return m_lineIndex; }
    // Whether the line last given holds a NUL byte.
    bool lineHasNul() const { return m_nul; }
    // Where the line that follows begins.
    std::size_t offset() const { return m_pos; }

private:
    // Bytes before the first CR or LF of the `n` from `p` (n when there is none), and in
    // `nul` whether a NUL byte is among them: one pass for all three, 16 bytes a step where
    // SSE2 is there.
    static std::size_t lineLength(const char* p, std::size_t n, bool& nul) {
        std::size_t i = 0;
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i zero = _mm_setzero_si128();
        unsigned nuls = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const unsigned ends = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
            const unsigned zeros =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
            if (ends != 0) {
                const unsigned at = static_cast<unsigned>(std::countr_zero(ends));
                nul = nuls != 0 || (zeros & ((1u << at) - 1)) != 0;
                return i + at;
            }
            nuls |= zeros;
        }
        nul = nuls != 0;
#endif
        for (; i < n; ++i) {
            if (p[i] == '\n' || p[i] == '\r')
                return i;
            nul = nul || p[i] == '\0';
        }
        return n;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_lineIndex = 0;
    bool m_nul = false;
};

bool holdsCatalogueRecord(std::string_view bytes) {
    LineReader lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
        if (lines.lineHasNul())
            continue;
        int pos = 1;
        int status = 0;
        base::nextInteger(line, pos, status);
        if (status == base::tokenFound)
            return true;
    }
    return false;
}

// The fields of a catalogue line without quotes, split once: a point line is read
// field by field with the token rules of the base library (separators blank, tab and
// comma; numbers an optional sign, digits and at most one "."), which a million-point
// catalogue would otherwise pay for in repeated scans. Lines with quotes take the
// general readers.
class Fields {
public:
    static constexpr std::size_t maxFields = 12;

    // False when the line holds a quote. `room` bytes from the line's start may be read
    // (at least its size): where the text goes on past the line, a block is classified
    // where it lies instead of being copied out first.
    bool split(std::string_view line, std::size_t room) {
        m_count = 0;
        m_begin = line.data();
        m_textEnd = m_begin + room;
        const std::size_t size = line.size();
        std::size_t edges = 0;
        std::uint64_t carry = 0; // 1 when the byte before the block belongs to a field
        for (std::size_t at = 0; at < size; at += 64) {
            std::uint64_t quotes = 0;
            const std::uint64_t fieldBytes = fieldMask(m_begin + at, size - at, room - at, quotes);
            if (quotes)
                return false;
            // A field starts where a field byte follows a separator and ends at the
            // separator after it: the edges alternate, start, end, start ... Past the
            // fields kept, the count stays in the spare slots (a block has at most 64
            // edges) and keeps its parity.
            const std::uint64_t before = (fieldBytes << 1) | carry;
            carry = fieldBytes >> 63;
            if (edges > 2 * maxFields)
                edges = 2 * maxFields + (edges & 1);
            for (std::uint64_t b = fieldBytes ^ before; b; b &= b - 1)
                m_edge[edges++] = at + static_cast<std::size_t>(std::countr_zero(b));
        }
        if (edges & 1)
            m_edge[edges++] = size;
        m_count = std::min(edges / 2, maxFields);
        return true;
    }
    std::size_t count() const { return m_count; }
    std::string_view operator[](std::size_t i) const {
        return i < m_count
                   ? std::string_view(m_begin + m_edge[2 * i], m_edge[2 * i + 1] - m_edge[2 * i])
                   : std::string_view();
    }

    // The value of a real field as base::nextReal gives it; false when it is no number.
    static bool real(std::string_view field, double& value) {
        const char* first = field.data();
        const char* const last = first + field.size();
        if (first == last)
            return false;
        bool negative = false;
        if (*first == '-' || *first == '+') {
            negative = *first == '-';
            ++first;
        }
        // The digits before the point, then those after it (the mantissa only counts
        // where there are at most 15 of them, so its overflow past 19 does no harm).
        std::uint64_t mantissa = 0;
        const char* c = digitsInto(first, last, mantissa);
        int digits = static_cast<int>(c - first);
        int decimals = 0;
        if (c != last) {
            if (*c != '.')
                return false;
            const char* const fraction = ++c;
            c = digitsInto(fraction, last, mantissa);
            if (c != last)
                return false;
            decimals = static_cast<int>(c - fraction);
            digits += decimals;
        }
        if (digits == 0)
            return false;
        // Up to 15 digits the mantissa and the power of ten are exact doubles, so one
        // division is the correctly rounded value that std::from_chars gives too.
        if (digits <= 15 && decimals <= 22) {
            static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            value = static_cast<double>(mantissa) / powers[decimals];
        } else {
            const auto r = std::from_chars(first, last, value, std::chars_format::fixed);
            if (r.ec != std::errc() || r.ptr != last || !std::isfinite(value))
                return false;
        }
        value += 1e-13;
        if (negative)
            value = -value;
        return true;
    }
    // The value of an integer field as base::nextInteger gives it.
    static bool integer(std::string_view field, int& value) {
        const char* first = field.data();
        const char* const last = first + field.size();
        if (first == last)
            return false;
        const char* digits = (*first == '+' || *first == '-') ? first + 1 : first;
        if (digits == last)
            return false;
        // Unsigned, so that it wraps harmlessly past nine digits, where std::from_chars
        // says whether the value fits.
        unsigned small = 0;
        for (const char* c = digits; c != last; ++c) {
            const auto d = static_cast<unsigned>(static_cast<unsigned char>(*c) - '0');
            if (d > 9)
                return false;
            small = small * 10 + d;
        }
        if (last - digits <= 9) {
            value = *first == '-' ? -static_cast<int>(small) : static_cast<int>(small);
            return true;
        }
        const auto r = std::from_chars(*first == '+' ? digits : first, last, value);
        return r.ec == std::errc() && r.ptr == last;
    }
    // A token upper-cased as base::nextToken gives it into `out`; false when it is
    // longer than `out` holds.
    template <std::size_t N> bool upper(std::string_view field, FixedText<N>& out) const {
        static_assert(N <= 16);
        if (field.size() > N)
            return false;
        char text[16];
#if defined(__SSE2__)
        // Sixteen bytes at once where the text has them: the field's own are taken.
        if (!field.empty() && m_textEnd - field.data() >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field.data()));
            const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)),
                                                _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(text),
                             _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A'))));
            out.assign(std::string_view(text, field.size()));
            return true;
        }
#endif
        for (std::size_t i = 0; i < field.size(); ++i) {
            const char c = field[i];
            text[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        out.assign(std::string_view(text, field.size()));
        return true;
    }

private:
    static constexpr bool isSeparator(char c) {
        return c == ' ' || c == '\t' || c == ',';
    }

    static unsigned digit(char c) {
        return static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
    }
    // The digits from `c` on into `mantissa`; where they end.
    static const char* digitsInto(const char* c, const char* last, std::uint64_t& mantissa) {
        for (; c != last && digit(*c) <= 9; ++c)
            mantissa = mantissa * 10 + digit(*c);
        return c;
    }
    // One bit for each of up to 64 bytes from `p` that is no separator, and in `quotes`
    // one for each quote: a point line is split from these masks instead of byte by
    // byte (its fields are padded with runs of blanks). Of the `room` bytes from `p` on,
    // the first `n` are the line's; bytes past the line count as separators.
    static std::uint64_t fieldMask(const char* p, std::size_t n, std::size_t room,
                                   std::uint64_t& quotes) {
        char padded[64];
        if (room < 64) {
            std::memset(padded, ' ', sizeof padded);
            std::memcpy(padded, p, std::min<std::size_t>(n, 64));
            p = padded;
        }
        std::uint64_t separators = 0;
        quotes = 0;
#if defined(__SSE2__)
        const __m128i blank = _mm_set1_epi8(' ');
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i quote = _mm_set1_epi8('"');
        // Only the sixteen-byte pieces that hold some of the line.
        const std::size_t pieces = n >= 64 ? 4 : (n + 15) / 16;
        for (std::size_t k = 0; k < pieces; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const __m128i separator =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, tab)),
                             _mm_cmpeq_epi8(v, comma));
            separators |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(separator))}
                          << (16 * k);
            quotes |=
                std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)))}
                << (16 * k);
        }
#else
        for (int i = 0; i < 64; ++i) {
            separators |= std::uint64_t{isSeparator(p[i])} << i;
            quotes |= std::uint64_t{p[i] == '"'} << i;
        }
#endif
        if (n >= 64)
            return ~separators;
        const std::uint64_t line = (std::uint64_t{1} << n) - 1;
        quotes &= line;
        return ~separators & line;
    }

    const char* m_begin = nullptr;
    const char* m_textEnd = nullptr; // of the text the line lies in
    // Field i is [m_edge[2i], m_edge[2i + 1]) of the line; the slots past the kept fields
    // are spare.
    std::array<std::size_t, 2 * maxFields + 2 + 64> m_edge{};
    std::size_t m_count = 0;
};

bool contains(std::string_view line, std::string_view what) {
    return line.find(what) != std::string_view::npos;
}

// The project's axis order, which a load does not change, compared once.
enum class Axis { EN, NE, Other };

Axis axisOf(const Model& model) {
    return model.settings.axisOrder == "EN"   ? Axis::EN
           : model.settings.axisOrder == "NE" ? Axis::NE
                                              : Axis::Other;
}

// The number, code and plane values of a point line (6 or 5) split into `f`; false
// where they do not read. A field longer than the model holds is not cut: the line is
// kept as it stands.
bool readPointPlace(const Fields& f, punkttype& p, double& c1, double& c2) {
    return f.upper(f[1], p.pktnr) && f.upper(f[2], p.pkode) && Fields::real(f[3], c1) &&
           Fields::real(f[4], c2);
}

// A point line (6) split into `f` as the point it gives, apart from the model (so that
// helpers may read lines ahead); false where the line is no point. parsePoint's rules.
bool readPointFields(const Fields& f, Axis axis, punkttype& p) {
    double c1 = 0, c2 = 0;
    if (!readPointPlace(f, p, c1, c2))
        return false;
    // catalogueToModel's rules.
    switch (axis) {
    case Axis::EN:
        p.xp = -c1;
        p.yp = c2;
        break;
    case Axis::NE:
        p.xp = -c2;
        p.yp = c1;
        break;
    case Axis::Other:
        p.xp = c2;
        p.yp = c1;
        break;
    }
    if (!Fields::real(f[5], p.zp))
        p.zp = undefinedReal;
    std::string_view origin = f[6];
    if (origin.find_first_not_of('-') == std::string_view::npos)
        origin = {}; // the dashes of a blank origin
    if (origin.size() > str10::capacity())
        return false;
    p.oprind = origin;
    int value = 0;
    p.iRot = Fields::integer(f[7], value) ? value : 0;
    p.grp = Fields::integer(f[8], value) ? value : 0;
    p.orto = false;
    return true;
}

// The point lines of a large text read on helper threads, stretch by stretch ahead of
// the main thread, which stores the points in file order: reading a line's fields is
// most of a load's work and needs nothing of the model. The stretches go round a few
// slots whose memory is reused, so reading ahead takes no fresh memory to speak of.
// A line the helpers do not give (another record, a quote, a NUL, a point that does not
// read) is read by the main thread as before.
class PointReadAhead {
public:
    struct Read {
        const char* line = nullptr;
        std::size_t fields = 0;
        punkttype point;
    };

    // Helpers for a text this large (`asked` as LoadOptions::readAheadHelpers): none for
    // a small text, nor by default on one core; one a core up to four, which keep up with
    // the main thread (it mostly waits for them, so they may take its core too).
    static unsigned helpersFor(std::size_t bytes, int asked) {
        if (bytes < 4 * stretchBytes || asked == 0)
            return 0;
        if (asked > 0)
            return static_cast<unsigned>(std::min(asked, 4));
        const unsigned cores = usableCores();
        return cores < 2 ? 0 : std::min(cores, 4u);
    }

    PointReadAhead(std::string_view text, Axis axis, unsigned helpers)
        : m_text(text), m_axis(axis), m_stretches((text.size() + stretchBytes - 1) / stretchBytes) {
        try {
            for (unsigned i = 0; i < helpers; ++i)
                m_threads.emplace_back([this] { work(); });
        } catch (...) {
            // Without every helper some stretches would never come: read it all here.
            stop();
            m_stretches = 0;
        }
    }
    PointReadAhead(const PointReadAhead&) = delete;
    PointReadAhead& operator=(const PointReadAhead&) = delete;
    ~PointReadAhead() { stop(); }

    // The point of the line starting at `line`, or null. The lines are asked for in
    // file order; the read is valid until the next call.
    const Read* pointAt(const char* line) {
        while (!m_have || line >= m_end) {
            if (m_have) {
                m_have = false;
                m_consumed.store(++m_current, std::memory_order_release);
                m_consumed.notify_all();
            }
            if (m_current >= m_stretches)
                return nullptr;
            Slot& slot = m_slots[m_current % slotCount];
            for (std::size_t r = slot.ready.load(std::memory_order_acquire); r != m_current + 1;
                 r = slot.ready.load(std::memory_order_acquire))
                slot.ready.wait(r, std::memory_order_acquire);
            m_have = true;
            m_end = m_text.data() + slot.end;
            m_next = 0;
        }
        const std::vector<Read>& reads = m_slots[m_current % slotCount].reads;
        while (m_next < reads.size() && reads[m_next].line < line)
            ++m_next;
        if (m_next < reads.size() && reads[m_next].line == line)
            return &reads[m_next++];
        return nullptr;
    }

private:
    static constexpr std::size_t stretchBytes = std::size_t{256} << 10;
    static constexpr std::size_t slotCount = 12;
    struct Slot {
        std::atomic<std::size_t> ready{0}; // the stretch held, plus one
        std::size_t end = 0;               // where the stretch ends in the text
        std::vector<Read> reads;
    };

    // Stretch k begins at the first line that starts at or after k stretches' bytes: a
    // line always starts after a LF (a CR before it belongs to the same line end).
    std::size_t stretchBegin(std::size_t k) const {
        if (k == 0)
            return 0;
        if (k >= m_stretches)
            return m_text.size();
        const std::size_t lf = m_text.find('\n', k * stretchBytes - 1);
        return lf == std::string_view::npos ? m_text.size() : lf + 1;
    }

    void work() {
        Fields fields;
        for (;;) {
            const std::size_t k = m_taken.fetch_add(1, std::memory_order_relaxed);
            if (k >= m_stretches)
                return;
            // The slot is free once the main thread has left the stretch before it.
            for (std::size_t c = m_consumed.load(std::memory_order_acquire); c + slotCount <= k;
                 c = m_consumed.load(std::memory_order_acquire))
                m_consumed.wait(c, std::memory_order_acquire);
            if (m_stop.load(std::memory_order_relaxed))
                return;
            Slot& slot = m_slots[k % slotCount];
            const std::size_t begin = stretchBegin(k);
            slot.end = std::max(begin, stretchBegin(k + 1));
            slot.reads.clear();
            try {
                read(fields, begin, slot.end, slot.reads);
            } catch (...) {
                slot.reads.clear(); // out of memory: the main thread reads the stretch
            }
            slot.ready.store(k + 1, std::memory_order_release);
            slot.ready.notify_all();
        }
    }

    void read(Fields& fields, std::size_t begin, std::size_t end, std::vector<Read>& reads) const {
        LineReader lines(m_text.substr(begin, end - begin));
        const char* const textEnd = m_text.data() + m_text.size();
        std::string_view line;
        Read r;
        while (lines.next(line)) {
            int record = 0;
            if (lines.lineHasNul() ||
                !fields.split(line, static_cast<std::size_t>(textEnd - line.data())) ||
                fields.count() == 0 || !Fields::integer(fields[0], record) ||
                record != base::recordPoint)
                continue;
            r.point = punkttype();
            if (!readPointFields(fields, m_axis, r.point))
                continue;
            r.line = line.data();
            r.fields = fields.count();
            reads.push_back(r);
        }
    }

    void stop() noexcept {
        m_stop.store(true, std::memory_order_relaxed);
        // Frees every slot, so that a waiting helper wakes and sees the stop.
        m_consumed.store(static_cast<std::size_t>(-1) / 2, std::memory_order_release);
        m_consumed.notify_all();
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
    }

    const std::string_view m_text;
    const Axis m_axis;
    std::size_t m_stretches;
    std::array<Slot, slotCount> m_slots;
    std::atomic<std::size_t> m_taken{0};    // the next stretch a helper takes
    std::atomic<std::size_t> m_consumed{0}; // the stretches the main thread is done with
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
    // The main thread's place: the stretch it reads from and the next read in it.
    std::size_t m_current = 0;
    bool m_have = false;
    const char* m_end = nullptr;
    std::size_t m_next = 0;
};

class Parser {
public:
    // `textEnd` ends the text the parsed lines lie in; `ahead`, where given, has the
    // point lines of the text read already.
    Parser(Model& model, bool append, const char* textEnd, PointReadAhead* ahead = nullptr)
        : m_model(model), m_append(append), m_textEnd(textEnd), m_axis(axisOf(model)),
          m_ahead(ahead) {}

    // `number` counts the file's lines from 1; `last` says that the line is the file's
    // last and has no line end; `hasNul` that it holds a NUL byte.
    void parse(std::string_view line, std::size_t number, bool last, bool hasNul);
    bool viewsLoaded = false;
    // Point and text lines that could not become objects and are kept as they stand.
    std::vector<std::size_t> keptLines;
    // Lines that are not catalogue records: not read, and not written back.
    std::vector<std::size_t> notRecordLines;
    // Lines with a NUL byte: damaged, not read, not written back.
    std::vector<std::size_t> binaryLines;
    // The last point line, when the file ends inside it; kept as it stands.
    std::size_t cutLine = 0;

private:
    void parseRecord(std::string_view line, std::size_t number);
    bool parsePoint(std::string_view line, int record, int pos);
    bool parsePointFields(int record);
    void orthoPoint(punkttype& p, double station, double offset);
    void storePoint(punkttype& p, int record);
    bool parseText(std::string_view line);
    void parseComment(std::string_view line);
    void keep(int record, std::string_view line) { m_model.addInfoLineVerbatim(record, line); }
    bool split(std::string_view line) {
        return m_fields.split(line, static_cast<std::size_t>(m_textEnd - line.data()));
    }
    void keepUnread(int record, std::string_view line, std::size_t number) {
        keep(record, line);
        keptLines.push_back(number);
    }
    // An info block belongs to the record read right after it. Later records of the same
    // kind share it (the writer writes a block once, before the first of a run of records
    // that carry it); records of the other kind keep the block their own kind had last,
    // so no block is written before a point and a text alike (it would grow by one copy
    // at every save).
    infotype* pendingInfo(infotype*& lastOfKind) {
        if (m_model.infoCount > 0 && m_model.infoBlockStart != m_claimedInfo)
            lastOfKind = m_claimedInfo = m_model.infoBlockStart;
        return lastOfKind;
    }

    Model& m_model;
    infotype* m_pointInfo = nullptr;   // the info block points read now carry
    infotype* m_textInfo = nullptr;    // and the one texts carry
    infotype* m_claimedInfo = nullptr; // the last block a record has taken
    bool m_append;
    const char* m_textEnd;
    Axis m_axis;
    PointReadAhead* m_ahead;
    // Fields of the last point line read: a last line with fewer was cut off.
    std::size_t m_pointFields = 0;
    std::string m_base1, m_base2;
    std::string m_token;
    Fields m_fields;
};

void Parser::parse(std::string_view line, std::size_t number, bool last, bool hasNul) {
    if (hasNul) {
        binaryLines.push_back(number);
        return;
    }
    // A file that ends inside a point line (a copy broken off) would give a point at a
    // cut coordinate, far from the rest; it is kept as it stands instead.
    if (last && m_pointFields > 0 && split(line) && m_fields.count() < m_pointFields) {
        int record = 0;
        if (Fields::integer(m_fields[0], record) && record == base::recordPoint) {
            // Kept as the file's unread end, so a save writes it last and without a line
            // end, and the next load does not read it as a point either.
            std::string& tail = m_model.unreadTail;
            if (!tail.empty() && tail.back() != '\n' && tail.back() != '\r')
                tail.append("\r\n");
            tail.append(line);
            cutLine = number;
            return;
        }
    }
    if (m_ahead) {
        if (const PointReadAhead::Read* read = m_ahead->pointAt(line.data())) {
            m_pointFields = read->fields;
            punkttype p = read->point;
            storePoint(p, base::recordPoint);
            return;
        }
    }
    parseRecord(line, number);
}

void Parser::parseRecord(std::string_view line, std::size_t number) {
    // Point lines, most of a catalogue, are read from their fields split once.
    if (split(line) && m_fields.count() > 0) {
        int record = 0;
        if (!Fields::integer(m_fields[0], record)) {
            notRecordLines.push_back(number);
            return;
        }
        if (record == base::recordPoint || record == base::recordOrthogonalPoint) {
            if (record == base::recordPoint)
                m_pointFields = m_fields.count();
            if (!parsePointFields(record))
                keepUnread(record, line, number);
            return;
        }
    }
    int pos = 1;
    int status = 0;
    const int record = base::nextInteger(line, pos, status);
    if (status != base::tokenFound) {
        if (!isBlankLine(line))
            notRecordLines.push_back(number);
        return;
    }
    switch (record) {
    case base::recordPoint:
    case base::recordOrthogonalPoint:
        if (!parsePoint(line, record, pos))
            keepUnread(record, line, number);
        break;
    case base::recordText:
    case base::recordTextWithHeight:
        if (!parseText(line))
            keepUnread(record, line, number);
        break;
    case 51:
    case 52: {
        status = 0;
        std::string nr = base::nextToken(line, pos, status);
        if (nr.size() > str13::capacity())
            nr.resize(str13::capacity());
        (record == 51 ? m_base1 : m_base2) = std::move(nr);
        m_model.closeInfoBlock();
        break;
    }
    case base::recordComment:
        parseComment(line);
        break;
    default:
        keep(record, line);
        break;
    }
}

// A point (6) or an orthogonal point (5). A line whose coordinates cannot be read is no
// point; it is kept as it stands, so that saving writes it back.
// An orthogonal point carries its station and offset as they stand, on the current base.
void Parser::orthoPoint(punkttype& p, double station, double offset) {
    p.yp = station;
    p.xp = offset;
    p.zp = undefinedReal;
    p.oprind = " ";
    p.orto = true;
    m_model.addOrthoBase(p.pktnr, m_base1, m_base2);
}

void Parser::storePoint(punkttype& p, int record) {
    p.selected = m_append;
    p.info = pendingInfo(m_pointInfo);
    m_model.closeInfoBlock();
    if (record == base::recordPoint && !m_append)
        m_model.dataExtents.extend(p.xp, p.yp, p.zp);
    m_model.appendLoadedPoint(p);
}

bool Parser::parsePoint(std::string_view line, int record, int pos) {
    int status = 0;
    punkttype p;
    // A field longer than the model holds is not cut: the line is kept as it stands.
    status = 0;
    base::nextTokenInto(line, pos, status, m_token);
    if (m_token.size() > str13::capacity())
        return false;
    p.pktnr = m_token;
    status = 0;
    base::nextTokenInto(line, pos, status, m_token);
    if (m_token.size() > str10::capacity())
        return false;
    p.pkode = m_token;
    const double c1 = base::nextReal(line, pos, status);
    const int s1 = status;
    const double c2 = base::nextReal(line, pos, status);
    const int s2 = status;
    // Both plane values are needed: a point with one of them missing cannot be placed,
    // and written back it would no longer read as a point.
    if (s1 != base::tokenFound || s2 != base::tokenFound)
        return false;
    if (record == base::recordPoint) {
        catalogueToModel(m_model.settings.axisOrder, c1, c2, p.xp, p.yp);
        p.zp = base::nextReal(line, pos, status);
        if (status != base::tokenFound)
            p.zp = undefinedReal;
        status = base::tokenKeepCase;
        base::nextTokenInto(line, pos, status, m_token);
        if (!m_token.empty() && m_token.find_first_not_of('-') == std::string::npos)
            m_token.clear(); // the dashes of a blank origin
        if (m_token.size() > str10::capacity())
            return false;
        p.oprind = m_token;
        const int rotation = base::nextInteger(line, pos, status);
        p.iRot = status == base::tokenFound ? rotation : 0;
        const int group = base::nextInteger(line, pos, status);
        p.grp = status == base::tokenFound ? group : 0;
        p.orto = false;
    } else {
        orthoPoint(p, c1, c2);
    }
    storePoint(p, record);
    return true;
}

// parsePoint over the fields of a line without quotes: the same rules, field by field.
bool Parser::parsePointFields(int record) {
    punkttype p;
    if (record == base::recordPoint) {
        if (!readPointFields(m_fields, m_axis, p))
            return false;
    } else {
        double c1 = 0, c2 = 0;
        if (!readPointPlace(m_fields, p, c1, c2))
            return false;
        orthoPoint(p, c1, c2);
    }
    storePoint(p, record);
    return true;
}

bool Parser::parseText(std::string_view line) {
    base::TextRecord r;
    if (!base::parseTextRecord(line, r) || r.code.size() > str10::capacity())
        return false;
    txt_type t;
    t.pkode = r.code;
    catalogueToModel(m_model.settings.axisOrder, r.first, r.second, t.xp, t.yp);
    t.zp = r.height;
    t.rot = r.rotation;
    t.size = static_cast<std::int32_t>(std::lround(r.size));
    t.just = r.justification;
    t.txt = std::move(r.text);
    t.selected = m_append;
    t.info = pendingInfo(m_textInfo);
    m_model.closeInfoBlock();
    if (!m_append)
        m_model.dataExtents.extend(t.xp, t.yp, undefinedReal);
    m_model.appendLoadedText(t);
    return true;
}

void Parser::parseComment(std::string_view line) {
    static constexpr std::string_view tags[] = {"V1==>", "V2==>", "V3==>", "V4==>"};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!contains(line, tags[i]))
            continue;
        int pos = 9;
        int status = 0;
        double v[4];
        for (double& value : v) {
            value = base::nextReal(line, pos, status);
            if (status != base::tokenFound) {
                // A view line without its four numbers is kept as a comment.
                keep(base::recordComment, line);
                return;
            }
        }
        view_type& view = m_model.view.views[i + 1];
        const std::string_view axis = m_model.settings.axisOrder;
        if (axis == "EN") {
            view.xmin = -v[0];
            view.ymin = v[1];
            view.xmax = -v[2];
            view.ymax = v[3];
        } else if (axis == "NE") {
            view.xmin = -v[1];
            view.ymin = v[0];
            view.xmax = -v[3];
            view.ymax = v[2];
        } else {
            view.xmin = v[1];
            view.ymin = v[0];
            view.xmax = v[3];
            view.ymax = v[2];
        }
        m_model.viewsAsRead[i + 1] = view;
        m_model.viewRead[i + 1] = true;
        viewsLoaded = true;
        return;
    }
    if (contains(line, "==>"))
        return; // the header lines a save writes anew
    keep(base::recordComment, line);
}

void askCodeSystem(Model& model) {
    if (!model.pointHead)
        return;
    CodeLookup& codes = model.codes();
    const bool dotted = model.pointHead->pkode.view().find('.') != std::string_view::npos;
    const int type = codes.codeSystemType();
    if ((type == 1 && dotted) || (type == 3 && !dotted)) {
        if (platform::ui().confirm(" Kodesystemtype er evt. forkert. Ændres J/N ?"_cp) ==
            platform::ConfirmAnswer::Yes)
            codes.setCodeSystemType(type == 1 ? 3 : 1);
    }
}

std::string withExtension(const std::string& path, std::string_view extension) {
    std::filesystem::path p(path);
    p.replace_extension(extension);
    return p.string();
}

} // namespace

bool loadCatalogueText(Model& model, std::string_view bytes, const platform::SystemPath& name,
                       const LoadOptions& options) {
    platform::UiPort& ui = platform::ui();
    model.activeGroup = 0;
    if (!options.append) {
        setAllCodesVisible(model, true);
        model.clear();
        model.dataExtents.reset();
        model.viewRead = {};
        model.unreadTail.clear();
        model.linesLeftOut = 0;
    }
    if (!model.pointHead && !model.textHead)
        model.dataExtents.reset();
    for (txt_type* t = model.textHead; t; t = t->next)
        model.setSelected(t, false);
    for (punkttype* p = model.pointHead; p; p = p->next)
        model.setSelected(p, false);
    // Appended objects take only the info lines of their own file.
    model.closeInfoBlock();
    model.infoBlockStart = nullptr;

    if (options.showWait)
        ui.beginWait("Indlæser data..."_cp);

    std::optional<PointReadAhead> ahead;
    if (const unsigned helpers = PointReadAhead::helpersFor(bytes.size(), options.readAheadHelpers))
        ahead.emplace(bytes, axisOf(model), helpers);
    Parser parser(model, options.append, bytes.data() + bytes.size(), ahead ? &*ahead : nullptr);
    LineReader lines(bytes);
    std::string_view line;
    bool capped = false;
    const bool endsInsideLine = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
    while (lines.next(line)) {
        parser.parse(line, lines.lineIndex(), endsInsideLine && lines.offset() >= bytes.size(),
                     lines.lineHasNul());
        if (lines.lineIndex() % 10000 == 0) {
            ui.setStatus(0, std::to_string(lines.lineIndex()) + std::string(" læst ..."_cp));
            ui.processEvents();
        }
        if (model.pointCount >= options.pointLimit && lines.offset() < bytes.size()) {
            capped = true;
            model.unreadTail.append(bytes.substr(lines.offset()));
            break;
        }
    }
    ahead.reset();
    model.dataChanged = true;
    model.releaseSpareRecords();

    if (!model.pointHead && !model.textHead)
        setDefaultExtents(model.dataExtents, model.settings.axisOrder);
    if (options.takeViews && !parser.viewsLoaded) {
        for (std::size_t i = 1; i <= 7; ++i)
            model.view.views[i] = {model.dataExtents.xmin, model.dataExtents.ymin,
                                   model.dataExtents.xmax, model.dataExtents.ymax,
                                   model.view.views[i].rot};
    }
    model.dataBox = DataBox::fromExtents(model.dataExtents);
    if (options.takeViews)
        model.view.squareCurrentView();
    if (!options.append) {
        if (!parser.viewsLoaded)
            model.view.viewFromExtents(model.dataExtents);
        model.view.squareCurrentView();
        model.catalogueFile = name;
        model.dataChanged = false;
        askCodeSystem(model);
    }
    for (std::size_t i = 1; i <= 4; ++i)
        model.viewsAfterLoad[i] = model.view.views[i];
    if (model.pointCount > 5000)
        model.blocksStale = true;
    applyCodeTable(model);
    if (!options.append) {
        std::error_code ec;
        const std::string dbf = withExtension(name.native(), ".dbf");
        model.dbfLinked = std::filesystem::exists(dbf, ec);
        model.linkedDbfFile = model.dbfLinked ? dbf : std::string();
    }
    if (options.showWait)
        ui.endWait();

    const std::string file = "Filen " + name.text() + ": ";
    // One line is "den", several are "de".
    const auto they = [](const std::vector<std::size_t>& lines) {
        return std::string(lines.size() == 1 ? "den" : "de");
    };
    if (!parser.keptLines.empty())
        ui.showError(file + base::lineNumbersText(parser.keptLines) +
                     std::string(parser.keptLines.size() == 1
                                     ? " kan ikke læses som punkt eller tekst; "_cp
                                     : " kan ikke læses som punkter eller tekster; "_cp) +
                     they(parser.keptLines) + std::string(" gemmes uændret."_cp));
    if (parser.cutLine != 0)
        ui.showError(file + std::string("filen slutter midt i sidste linie (linie "_cp) +
                     std::to_string(parser.cutLine) +
                     std::string("); den læses ikke som punkt og gemmes uændret."_cp));
    if (!parser.notRecordLines.empty())
        ui.showError(file + base::lineNumbersText(parser.notRecordLines) +
                     (parser.notRecordLines.size() == 1 ? " er ikke en katalogpost; "
                                                        : " er ikke katalogposter; ") +
                     they(parser.notRecordLines) +
                     std::string(" er ikke indlæst og kommer ikke med, når der gemmes."_cp));
    if (!parser.binaryLines.empty())
        ui.showError(file + base::lineNumbersText(parser.binaryLines) +
                     std::string(" indeholder binære tegn (NUL); "_cp) + they(parser.binaryLines) +
                     std::string(" er ikke indlæst og kommer ikke med, når der gemmes."_cp));
    if (!options.append)
        model.linesLeftOut = parser.notRecordLines.size() + parser.binaryLines.size();
    if (capped)
        ui.showError(
            std::string("Kataloget har mere end "_cp) + std::to_string(options.pointLimit) +
            std::string(" punkter. Kun de første "_cp) + std::to_string(options.pointLimit) +
            std::string(" er indlæst; resten af filen gemmes uændret."_cp));
    if (model.pointHead && model.settings.axisOrder != "NE" && model.pointHead->yp > 6000000)
        ui.showError(
            "Koordinatsystem er tilsyneladende forkert - Ret evt. til UTM i Indstillinger");
    return true;
}

std::optional<CatalogueText> readCatalogueFile(const std::string& asked) {
    const std::string path = platform::existingSpelling(asked);
    std::optional<CatalogueText> text;
    TextEncoding encoding = TextEncoding::Cp1252;
    if (auto bytes = readWholeFile(path))
        text = catalogueText(std::move(*bytes), encoding);
    if (!text)
        platform::ui().showError(base::cannotOpenText(asked));
    else if (encoding == TextEncoding::Utf8)
        platform::ui().showInfo("Filen " + platform::pathToText(path) +
                                std::string(" er skrevet i UTF-8 og er læst som UTF-8."_cp));
    else if (encoding == TextEncoding::Utf8Lossy)
        platform::ui().showInfo(
            "Filen " + platform::pathToText(path) +
            std::string(" er skrevet i UTF-8 og er læst som UTF-8; tegn, som Windows-1252 "
                        "ikke har, er blevet til ?."_cp));
    return text;
}

// Bytes of a point line as the editor writes it: sizes the point storage from the file.
constexpr std::uintmax_t pointLineBytes = 85;

void preparePointStorageForFile(Model& model, std::uintmax_t fileBytes,
                                const LoadOptions& options) {
    if (fileBytes / pointLineBytes > 0 && options.pointLimit > 0)
        model.preparePointStorage(static_cast<std::size_t>(std::min<std::uintmax_t>(
                                      fileBytes / pointLineBytes, options.pointLimit)),
                                  !options.append);
}

bool loadCatalogue(Model& model, const std::string& asked, const LoadOptions& options) {
    // DEMO.PKT is found when demo.pkt is asked for, and becomes the catalogue file, so
    // that a save writes over the file that was read.
    const std::string openFileName = platform::existingSpelling(asked);
    // The point storage is made ready while the file is read; a catalogue mostly of
    // other lines only gets it back a little later.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(openFileName, ec);
    if (!ec)
        preparePointStorageForFile(model, size, options);
    const auto text = readCatalogueFile(asked);
    if (!text) {
        model.releaseSpareRecords();
        return false;
    }
    return loadCatalogueText(model, text->view(), platform::SystemPath(openFileName), options);
}

bool computeOrthoPoint(const Model& model, const punkttype& point, double& x, double& y) {
    const orthoBaseNode* base = model.findOrthoBase(point.pktnr);
    if (!base)
        return false;
    const punkttype* p1 = nullptr;
    const punkttype* p2 = nullptr;
    for (const punkttype* p = model.pointHead; p && !(p1 && p2); p = p->next) {
        if (p->slettet != 0)
            continue;
        if (!p1 && p->pktnr == base->base1Nr)
            p1 = p;
        if (!p2 && p->pktnr == base->base2Nr)
            p2 = p;
    }
    if (!p1 || !p2)
        return false;
    placeOnBaseLine(*p1, *p2, point, x, y);
    return true;
}

void placeOnBaseLine(const punkttype& p1, const punkttype& p2, const punkttype& point, double& x,
                     double& y) {
    const double dx = p2.xp - p1.xp;
    const double dy = p2.yp - p1.yp;
    double s = point.yp;
    const double o = point.xp;
    if (s <= -1000)
        s = -std::hypot(dx, dy) * (s + 1000) / 100;
    const double t = std::atan2(dy, dx);
    const double u = o < 0 ? t - M_PI / 2 : t + M_PI / 2;
    x = p1.xp + s * std::cos(t) + std::abs(o) * std::cos(u);
    y = p1.yp + s * std::sin(t) + std::abs(o) * std::sin(u);
}

} // namespace zov::kuz
