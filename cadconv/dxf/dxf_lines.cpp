// The tuned layout of the drawing's lines. A drawing holds some eight lines per point,
// most of them reals, and the export is measured against a bare write of the same bytes
// (bench/bench_dxf.cpp). Four things keep it near that floor; each writes the bytes the
// plain way would (a line through the channel, a real through the Fortran formatter),
// which tests/test_dxf_output.cpp checks.
//
// - The gathered block. A line at a time through the channel costs more than laying it
//   out, so the lines are gathered in one block, larger than the channel's own buffer,
//   and written in one write when it is nearly full or the drawing ends.
// - DxfLines. The lines of an entity are laid out straight into that block: room for an
//   entity of usual size is taken once, so a line costs no check of the block and no
//   string of its own; only lines that run past the room take more.
// - The direct six-decimal layout beside Fw.d. A coordinate through the general
//   formatter costs more than the rest of its line. For the values of a drawing
//   (|value| below 8·10^6, Danish northings included, and |value|·10^6 not within 10^-2
//   of a rounding tie) the product rounded to the nearest integer has the digits the
//   field rounds to, so they are laid out from that integer two at a time. Every other
//   value takes the general formatter; one too wide for its field is written in full
//   (the shortest text that reads back as the same value), never as asterisks.
// - The repeated-real copies. A drawing repeats many values under one group code (text
//   heights, angles, the zero heights of a flat drawing), and the text of a value
//   depends only on its bits and width: the last value under each group code below 100
//   is kept laid out with its group-code line, and a repeat is one copy.
// Copies of a fixed size (the kept lines, the digits) are cheaper than copies of the
// bytes in use; what they write past the bytes in use is overwritten by the next line.
// Copies of a size known only at run time go through memcpy (see `dxfLine`).

#include "cadconv/dxf/dxf_lines.h"

#include "complib/files.h"
#include "complib/fortran_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>

namespace zov::cadconv::dxf {

using namespace zov::complib;

// Out of line on purpose: where the compiler sees the bound of the line, it copies the
// line that follows with `rep movs`, several times slower than a call to memcpy for
// lines this short.
[[gnu::noinline]] std::string_view dxfLine(std::string_view text) {
    if (text.size() > 80)
        text = text.substr(0, 80);
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return n == 0 ? std::string_view(" ") : text.substr(0, n);
}

namespace {

// The drawing's lines gathered for one write. Lines are separated by CR LF; the last
// one gets its end from `writeLine`.
struct Pending {
    // Larger than the channel's own buffer, so that most of a block goes to the file
    // without being copied once more.
    static constexpr std::size_t kSize = 1024 * 1024;
    static constexpr std::size_t kFlushAt = kSize - 84; // room for one more line of 80
    char bytes[kSize];
    std::size_t used = 0;
};

Pending pending;

void flushPending() {
    if (pending.used == 0)
        return;
    // Without the last line end, which `writeLine` adds.
    const bool written = writeLine(kDxfChannel, std::string_view(pending.bytes, pending.used - 2));
    pending.used = 0;
    if (!written)
        _skrerr_();
}

// Room for `size` more bytes, the block written out first when it lacks it; `size` is
// at most a few lines.
char* room(std::size_t size) {
    if (pending.used + size > Pending::kSize)
        flushPending();
    return pending.bytes + pending.used;
}

// Ends the bytes laid out from `room` at `end`.
void commit(const char* end) {
    pending.used = static_cast<std::size_t>(end - pending.bytes);
    if (pending.used >= Pending::kFlushAt)
        flushPending();
}

// Lines already laid out, written whatever their size.
void writeBlock(std::string_view block) {
    if (block.empty())
        return;
    if (block.size() > Pending::kSize) {
        flushPending();
        if (!writeLine(kDxfChannel, block.substr(0, block.size() - 2)))
            _skrerr_();
        return;
    }
    char* out = room(block.size());
    std::memcpy(out, block.data(), block.size());
    commit(out + block.size());
}

char* putLine(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    out += text.size();
    out[0] = '\r';
    out[1] = '\n';
    return out + 2;
}

std::string_view leftJustified(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// A code no drawing of ours uses, as the Fortran field gives it (asterisks past it).
[[gnu::noinline]] void putOtherGroupCode(char* out, int groupCode) {
    formatITo(out, 3, groupCode);
}

// A group-code line, the code right-justified in three characters (I3), with its line
// end: five bytes at `out`. The last column is never blank, so nothing is trimmed; the
// codes of a drawing take the digits directly.
inline char* putGroupCode(char* out, int groupCode) {
    if (groupCode >= 0 && groupCode <= 999) [[likely]] {
        out[0] = groupCode >= 100 ? static_cast<char>('0' + groupCode / 100) : ' ';
        out[1] = groupCode >= 10 ? static_cast<char>('0' + groupCode / 10 % 10) : ' ';
        out[2] = static_cast<char>('0' + groupCode % 10);
    } else {
        putOtherGroupCode(out, groupCode);
    }
    out[3] = '\r';
    out[4] = '\n';
    return out + 5;
}

using RealField = std::array<char, 64>;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A real with six decimals as Fw.6 writes it, left-justified, for the values of a
// drawing: |value| below 8·10^6 and |value|·10^6 not within 10^-2 of a rounding tie.
// Then the product rounded to the nearest integer has the digits of the decimal the
// field rounds: the product's own error and the distance from the double to its
// shortest decimal are each below 5·10^-4 there, too little to cross the tie. False for
// every other value, which the general formatter takes.
bool sixDecimals(RealField& field, double value, int width, std::string_view& text) {
    const double scaled = std::fabs(value) * 1e6;
    if (!(scaled < 8e12))
        return false;
    // Truncation is the floor of a product that is not negative and below 2^63.
    const auto truncated =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled)); // one instruction
    const double part = scaled - static_cast<double>(truncated);
    if (std::fabs(part - 0.5) <= 1e-2)
        return false;
    const std::uint64_t n = truncated + (part > 0.5 ? 1 : 0);
    // Up to seven digits before the point and six after, laid out a pair at a time.
    const auto integer = static_cast<std::uint32_t>(n / 1000000);
    const auto fraction = static_cast<std::uint32_t>(n % 1000000);
    char digits[32] = {}; // 15 in use; the rest lets one fixed-size copy take them
    auto pair = [](char* at, std::uint32_t twoDigits) {
        std::memcpy(at, kDigitPairs + 2 * twoDigits, 2);
    };
    pair(digits, integer / 1000000);
    pair(digits + 2, integer / 10000 % 100);
    pair(digits + 4, integer / 100 % 100);
    pair(digits + 6, integer % 100);
    digits[8] = '.';
    pair(digits + 9, fraction / 10000);
    pair(digits + 11, fraction / 100 % 100);
    pair(digits + 13, fraction % 100);
    const std::size_t shown = integer >= 1000000  ? 7
                              : integer >= 100000 ? 6
                              : integer >= 10000  ? 5
                              : integer >= 1000   ? 4
                              : integer >= 100    ? 3
                              : integer >= 10     ? 2
                                                  : 1;
    const bool negative = value < 0 && n != 0;
    const std::size_t length = (negative ? 1 : 0) + shown + 7;
    if (length > static_cast<std::size_t>(width))
        return false;
    char* p = field.data();
    if (negative)
        *p++ = '-';
    std::memcpy(p, digits + 8 - shown, 16); // what it copies past the digits is never read
    text = std::string_view(field.data(), length);
    return true;
}

// `dxfReal` into `field`, without a string per value: a drawing writes several per point.
std::string_view dxfRealIn(RealField& field, double value, int width) {
    if (std::string_view text; sixDecimals(field, value, width, text))
        return text;
    const std::size_t w = static_cast<std::size_t>(std::clamp(width, 1, 64));
    formatFTo(field.data(), static_cast<int>(w), value, 6);
    const std::string_view fixed(field.data(), w);
    if (fixed.find('*') == std::string_view::npos)
        return leftJustified(fixed);
    // Too wide for the field: the shortest text that reads back as the same value.
    // A reader takes "1e+20" as well as digits; NaN and infinity never reach here.
    const double shown = std::isfinite(value) ? value : 0.0;
    const auto result = std::to_chars(field.data(), field.data() + field.size(), shown);
    return std::string_view(field.data(), static_cast<std::size_t>(result.ptr - field.data()));
}

// The last value written under each group code below 100, laid out with its group-code
// line, so that a repeated value is one copy.
struct LastReal {
    std::uint64_t bits = 0;
    int width = 0; // 0: none yet
    std::uint8_t size = 0;
    char lines[5 + 64 + 2] = {};
};

std::array<LastReal, 100> lastReals;

bool keptGroupCode(int groupCode) {
    return groupCode >= 0 && groupCode < static_cast<int>(lastReals.size());
}

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A value not written under its group code just before: laid out once.
[[gnu::noinline]] void layOutReal(LastReal& last, int groupCode, double value, int width,
                                  std::uint64_t bits) {
    RealField field;
    const std::string_view text = dxfLine(dxfRealIn(field, value, width));
    const char* end = putLine(putGroupCode(last.lines, groupCode), text);
    last.size = static_cast<std::uint8_t>(end - last.lines);
    last.bits = bits;
    last.width = width;
}

// The lines of `value` under a kept group code, laid out anew only when they changed.
const LastReal& realLines(int groupCode, double value, int width) {
    LastReal& last = lastReals[static_cast<std::size_t>(groupCode)];
    const std::uint64_t bits = bitsOf(value);
    if (last.width != width || last.bits != bits)
        layOutReal(last, groupCode, value, width, bits);
    return last;
}

// Room for the lines of an entity of usual size; more is taken as they need it.
constexpr std::size_t kEntityRoom = 1024;

} // namespace

DxfLines::DxfLines() {
    reserve(kEntityRoom);
}

DxfLines::~DxfLines() {
    // Only where the lines end is recorded: writing them out, which may end the run with
    // an exception, is left to the next writer.
    if (std::uncaught_exceptions() == 0)
        pending.used = static_cast<std::size_t>(m_out - pending.bytes);
}

void DxfLines::reserve(std::size_t size) {
    m_out = room(size);
    m_end = m_out + size;
}

void DxfLines::more(std::size_t size) {
    commit(m_out);
    reserve(std::max(size, kEntityRoom));
}

void DxfLines::prelaidApart(std::string_view lines) {
    commit(m_out);
    writeBlock(lines);
    reserve(kEntityRoom);
}

void DxfLines::line(std::string_view text) {
    text = dxfLine(text);
    const std::size_t size = text.size() + 2;
    if (size > static_cast<std::size_t>(m_end - m_out))
        more(size);
    m_out = putLine(m_out, text);
}

void DxfLines::text(int groupCode, std::string_view value) {
    value = dxfLine(value);
    const std::size_t size = 5 + value.size() + 2;
    if (size > static_cast<std::size_t>(m_end - m_out))
        more(size);
    m_out = putLine(putGroupCode(m_out, groupCode), value);
}

void DxfLines::real(int groupCode, double value, int width) {
    // A value repeated under its group code with room left is a copy and nothing else;
    // all the rest is left to realApart.
    if (!keptGroupCode(groupCode)) [[unlikely]] {
        realApart(groupCode, value, width);
        return;
    }
    const LastReal& last = lastReals[static_cast<std::size_t>(groupCode)];
    if (last.width != width || last.bits != bitsOf(value) ||
        sizeof last.lines > static_cast<std::size_t>(m_end - m_out)) [[unlikely]] {
        realApart(groupCode, value, width);
        return;
    }
    std::memcpy(m_out, last.lines, sizeof last.lines);
    m_out += last.size;
}

void DxfLines::realApart(int groupCode, double value, int width) {
    if (!keptGroupCode(groupCode)) {
        RealField field;
        text(groupCode, dxfRealIn(field, value, width));
        return;
    }
    const LastReal& last = realLines(groupCode, value, width);
    if (sizeof last.lines > static_cast<std::size_t>(m_end - m_out))
        more(sizeof last.lines);
    std::memcpy(m_out, last.lines, sizeof last.lines);
    m_out += last.size;
}

void DxfLines::integer(int groupCode, std::int32_t value) {
    char field[15];
    formatITo(field, sizeof field, value);
    text(groupCode, leftJustified(std::string_view(field, sizeof field)));
}

void appendDxfGroup(std::string& block, int groupCode, std::string_view text) {
    char code[5];
    putGroupCode(code, groupCode);
    block.append(code, sizeof code);
    block.append(dxfLine(text));
    block.append("\r\n");
}

std::string dxfReal(double value, int width) {
    RealField field;
    return std::string(dxfRealIn(field, value, width));
}

void flushDxf() {
    flushPending();
}

void discardDxf() {
    pending.used = 0;
}

} // namespace zov::cadconv::dxf
