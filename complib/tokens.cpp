#include "complib/tokens.h"

#include "complib/files.h"
#include "complib/run_state.h"
#include "complib/text.h"

#include <algorithm>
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

// Character at 1-based column `column`, or '\0' past the end (the line ends there).
char at(std::string_view line, int column) {
    return column >= 1 && static_cast<std::size_t>(column) <= line.size() ? line[static_cast<std::size_t>(column - 1)] : '\0';
}

bool pastEnd(std::string_view line, int column) {
    return column > static_cast<int>(line.size());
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
    field.assign(fieldLength, ' ');
    status = 0;
    int c = std::max(cursor, 1);
    while (!pastEnd(line, c) && isTextSeparator(at(line, c)))
        ++c;
    cursor = c;
    if (pastEnd(line, c)) {
        status = -1;
        return;
    }
    const std::string_view filler = runState().filler();
    const char next = at(line, c + 1);
    if (!filler.empty() && at(line, c) == filler.front() && (next == ' ' || next == '\0'))
        status = 1;
    int end = c;
    while (!pastEnd(line, end) && !isTextSeparator(at(line, end)))
        ++end;
    const std::string_view token = line.substr(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(end - c));
    field = fixedText(token, fieldLength);
    cursor = end;
    _low2up_(field);
}

void _rditas_(std::string_view line, std::int32_t& value, int& cursor, int& status) {
    value = 0;
    status = 0;
    int c = std::max(cursor, 1);
    while (!pastEnd(line, c) && isIntegerSeparator(at(line, c)))
        ++c;
    if (pastEnd(line, c)) {
        status = -1;
        value = kMissingInteger;
        return;
    }
    auto notNumber = [&] {
        status = 1;
        value = kMissingInteger;
        while (!pastEnd(line, c) && !isIntegerSeparator(at(line, c)))
            ++c;
        cursor = c;
    };
    const char first = at(line, c);
    if (!(first == '+' || first == '-' || first == '.' || isDigit(first)))
        return notNumber();
    cursor = c;
    bool negative = false;
    if (at(line, c) == '-') {
        if (!isDigit(at(line, c + 1)))
            return notNumber();
        negative = true;
        ++c;
    }
    if (at(line, c) == '+') {
        if (!isDigit(at(line, c + 1)))
            return notNumber();
        ++c;
    }
    std::int64_t digits = 0;
    while (!pastEnd(line, c)) {
        const char ch = at(line, c);
        if (ch == ' ' || ch == '.' || ch == ',' || ch == '*' || ch == '\t' || ch == '/')
            break;
        if (!isDigit(ch))
            return notNumber();
        digits = 10 * digits + (ch - '0');
        // A number beyond 32 bits is not a number we can hold.
        if (digits > std::numeric_limits<std::int32_t>::max())
            return notNumber();
        ++c;
    }
    value = static_cast<std::int32_t>(negative ? -digits : digits);
    cursor = c;
}

void _rdrtas_(std::string_view line, double& value, int& cursor, int& status) {
    value = 0;
    status = 0;
    int c = std::max(cursor, 1);
    while (!pastEnd(line, c) && isTextSeparator(at(line, c)))
        ++c;
    if (pastEnd(line, c)) {
        status = -1;
        value = kMissingReal;
        return;
    }
    auto notNumber = [&] {
        status = 1;
        value = kMissingReal;
        while (!pastEnd(line, c) && !isTextSeparator(at(line, c)))
            ++c;
        cursor = c;
    };
    const char first = at(line, c);
    if (!(first == '+' || first == '-' || first == '.' || isDigit(first)))
        return notNumber();
    cursor = c;
    bool negative = false;
    if (at(line, c) == '-') {
        const char next = at(line, c + 1);
        if (next == '-' || next == ' ' || next == ',' || next == '*' || next == '\t' || next == '\0')
            return notNumber();
        negative = true;
        ++c;
    }
    if (at(line, c) == '+') {
        const char next = at(line, c + 1);
        if (next == '+' || next == ' ' || next == ',' || next == '\t' || next == '\0')
            return notNumber();
        ++c;
    }
    double whole = 0;
    while (!pastEnd(line, c)) {
        const char ch = at(line, c);
        if (ch == ' ' || ch == '.' || ch == ',' || ch == '*' || ch == '/' || ch == '\t')
            break;
        if (!isDigit(ch))
            return notNumber();
        whole = 10 * whole + (ch - '0');
        ++c;
    }
    double fraction = 0;
    const char stop = at(line, c);
    if (stop == '.' || stop == '*' || stop == '/') {
        ++c;
        double power = 1;
        while (!pastEnd(line, c)) {
            const char ch = at(line, c);
            if (ch == ' ' || ch == ',' || ch == '*' || ch == '\t')
                break;
            if (!isDigit(ch))
                return notNumber();
            power *= 0.1;
            fraction += (ch - '0') * power;
            ++c;
        }
    }
    value = whole + fraction + 1e-13;
    if (negative)
        value = -value;
    cursor = c;
}

} // namespace zov::complib
