#include "complib/tokens.h"

#include "complib/files.h"
#include "complib/run_state.h"
#include "complib/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zov::complib {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isTextSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

bool isIntegerSeparator(char c) {
    return isTextSeparator(c) || c == '/';
}

// Byte at 0-based index `i`, or '\0' past the end (the line ends there).
char at(std::string_view line, std::size_t i) {
    return i < line.size() ? line[i] : '\0';
}

// The index of the first byte from `i` on that is not a separator. Catalogue lines are
// blank-padded to their record length, so runs of eight blanks are passed a word at a time.
template <bool (*IsSeparator)(char)> std::size_t skipSeparators(std::string_view line, std::size_t i) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    const std::size_t n = line.size();
    while (i < n) {
        if (n - i >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, line.data() + i, 8);
            if (word == kBlanks) {
                i += 8;
                continue;
            }
        }
        if (!IsSeparator(line[i]))
            break;
        ++i;
    }
    return i;
}

// 0-based start index of a 1-based cursor (a cursor below 1 starts at the first column).
std::size_t startIndex(int cursor) {
    return cursor > 1 ? static_cast<std::size_t>(cursor - 1) : 0;
}

int columnOf(std::size_t index) {
    return static_cast<int>(index + 1);
}

} // namespace

void _rdrec_(int channel, std::string& line, int& code, int& status, std::size_t lineLength) {
    // One buffer per library, reused, so reading a catalogue does not allocate per line.
    static std::string physical;
    const int read = readLine(channel, physical);
    if (read != kLineRead) {
        status = read;
        return;
    }
    status = 0;
    line.assign(physical, 0, std::min(physical.size(), lineLength));
    line.resize(lineLength, ' ');
    // The code is read from the first 80 columns; the blanks that would pad a shorter
    // line change no token, so the line itself is searched.
    const std::string_view work = std::string_view(physical).substr(0, std::min<std::size_t>(physical.size(), 80));
    int cursor = 1;
    int tokenStatus = 0;
    std::int32_t value = 0;
    _rditas_(work, value, cursor, tokenStatus);
    code = value;
    const std::size_t blankTo = std::min<std::size_t>(static_cast<std::size_t>(std::min(cursor, 80)), line.size());
    for (std::size_t i = 0; i < blankTo; ++i)
        line[i] = ' ';
    if (tokenStatus != 0)
        code = 8;
}

void _rdatas_(std::string_view line, std::string& field, int& cursor, int& status,
              std::size_t fieldLength) {
    status = 0;
    const std::size_t n = line.size();
    std::size_t i = skipSeparators<isTextSeparator>(line, startIndex(cursor));
    cursor = columnOf(i);
    if (i >= n) {
        field.assign(fieldLength, ' ');
        status = -1;
        return;
    }
    const std::string_view filler = runState().filler();
    const char next = at(line, i + 1);
    if (!filler.empty() && line[i] == filler.front() && (next == ' ' || next == '\0'))
        status = 1;
    std::size_t end = i;
    while (end < n && !isTextSeparator(line[end]))
        ++end;
    // Into the caller's string, whose capacity is reused: no temporary per field.
    const std::size_t taken = std::min(end - i, fieldLength);
    field.assign(line.data() + i, taken);
    field.resize(fieldLength, ' ');
    for (std::size_t k = 0; k < taken; ++k)
        field[k] = upperDanish(field[k]);
    cursor = columnOf(end);
}

void _rditas_(std::string_view line, std::int32_t& value, int& cursor, int& status) {
    value = 0;
    status = 0;
    const std::size_t n = line.size();
    std::size_t i = skipSeparators<isIntegerSeparator>(line, startIndex(cursor));
    if (i >= n) {
        status = -1;
        value = kMissingInteger;
        return;
    }
    auto notNumber = [&] {
        status = 1;
        value = kMissingInteger;
        while (i < n && !isIntegerSeparator(line[i]))
            ++i;
        cursor = columnOf(i);
    };
    const char first = line[i];
    if (!(first == '+' || first == '-' || first == '.' || isDigit(first)))
        return notNumber();
    cursor = columnOf(i);
    bool negative = false;
    if (line[i] == '-') {
        if (!isDigit(at(line, i + 1)))
            return notNumber();
        negative = true;
        ++i;
    }
    if (line[i] == '+') {
        if (!isDigit(at(line, i + 1)))
            return notNumber();
        ++i;
    }
    std::int64_t digits = 0;
    while (i < n) {
        const char ch = line[i];
        if (ch == ' ' || ch == '.' || ch == ',' || ch == '*' || ch == '\t' || ch == '/')
            break;
        if (!isDigit(ch))
            return notNumber();
        digits = 10 * digits + (ch - '0');
        // A number beyond 32 bits is not a number we can hold.
        if (digits > std::numeric_limits<std::int32_t>::max())
            return notNumber();
        ++i;
    }
    value = static_cast<std::int32_t>(negative ? -digits : digits);
    cursor = columnOf(i);
}

void _rdrtas_(std::string_view line, double& value, int& cursor, int& status) {
    value = 0;
    status = 0;
    const std::size_t n = line.size();
    std::size_t i = skipSeparators<isTextSeparator>(line, startIndex(cursor));
    if (i >= n) {
        status = -1;
        value = kMissingReal;
        return;
    }
    auto notNumber = [&] {
        status = 1;
        value = kMissingReal;
        while (i < n && !isTextSeparator(line[i]))
            ++i;
        cursor = columnOf(i);
    };
    const char first = line[i];
    if (!(first == '+' || first == '-' || first == '.' || isDigit(first)))
        return notNumber();
    cursor = columnOf(i);
    bool negative = false;
    if (line[i] == '-') {
        const char next = at(line, i + 1);
        if (next == '-' || next == ' ' || next == ',' || next == '*' || next == '\t' || next == '\0')
            return notNumber();
        negative = true;
        ++i;
    }
    if (at(line, i) == '+') {
        const char next = at(line, i + 1);
        if (next == '+' || next == ' ' || next == ',' || next == '\t' || next == '\0')
            return notNumber();
        ++i;
    }
    double whole = 0;
    while (i < n) {
        const char ch = line[i];
        if (ch == ' ' || ch == '.' || ch == ',' || ch == '*' || ch == '/' || ch == '\t')
            break;
        if (!isDigit(ch))
            return notNumber();
        whole = 10 * whole + (ch - '0');
        ++i;
    }
    double fraction = 0;
    const char stop = at(line, i);
    if (stop == '.' || stop == '*' || stop == '/') {
        ++i;
        double power = 1;
        while (i < n) {
            const char ch = line[i];
            if (ch == ' ' || ch == ',' || ch == '*' || ch == '\t')
                break;
            if (!isDigit(ch))
                return notNumber();
            power *= 0.1;
            fraction += (ch - '0') * power;
            ++i;
        }
    }
    value = whole + fraction + 1e-13;
    if (negative)
        value = -value;
    cursor = columnOf(i);
}

} // namespace zov::complib
