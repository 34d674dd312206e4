#include "base/core/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace zov::base {

namespace {

constexpr bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

constexpr char upperAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Lines longer than an int can count are not project lines; reading stops at that length.
int lineLength(std::string_view line) {
    return static_cast<int>(
        std::min<std::size_t>(line.size(), std::numeric_limits<int>::max() - 1));
}

// 0-based index of the first non-separator at or after pos.
inline int skipSeparators(std::string_view line, int pos, int n) {
    int i = std::max(pos, 1) - 1;
    while (i < n && isSeparator(line[static_cast<std::size_t>(i)]))
        ++i;
    return i;
}

inline int tokenEnd(std::string_view line, int i, int n) {
    while (i < n && !isSeparator(line[static_cast<std::size_t>(i)]))
        ++i;
    return i;
}

constexpr unsigned char kLowerAe = 0xE6, kLowerOe = 0xF8, kLowerAa = 0xE5;
constexpr unsigned char kUpperAe = 0xC6, kUpperOe = 0xD8, kUpperAa = 0xC5;

// Replaces, in one pass, each two-byte pattern by its letter. The patterns share no
// byte with the replacements, so this equals replacing them one after the other.
std::string replacePairs(std::string_view text, char lead,
                         const std::array<std::pair<char, char>, 6>& pairs) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == lead && i + 1 < text.size()) {
            const auto it = std::find_if(pairs.begin(), pairs.end(),
                                         [&](const auto& p) { return p.first == text[i + 1]; });
            if (it != pairs.end()) {
                out.push_back(it->second);
                ++i;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string twoDigits(int value, char fill) {
    std::string out;
    if (value >= 0 && value < 10)
        out.push_back(fill);
    std::array<char, 12> buffer;
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), r.ptr);
    return out;
}

} // namespace

void nextTokenInto(std::string_view line, int& pos, int& status, std::string& token) {
    const bool keepCase = status == tokenKeepCase;
    token.clear();
    const int n = lineLength(line);
    int i = skipSeparators(line, pos, n);
    if (i >= n) {
        pos = n + 1;
        status = tokenEndOfLine;
        return;
    }
    // Most tokens hold no quote: copy them in one piece.
    int end = i;
    while (end < n && !isSeparator(line[static_cast<std::size_t>(end)]) &&
           line[static_cast<std::size_t>(end)] != '"')
        ++end;
    token.assign(line.data() + i, static_cast<std::size_t>(end - i));
    if (!keepCase)
        for (char& c : token)
            c = upperAsciiLetter(c);
    i = end;
    bool quoted = false;
    for (; i < n; ++i) {
        const char c = line[static_cast<std::size_t>(i)];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && isSeparator(c))
            break;
        token.push_back(keepCase ? c : upperAsciiLetter(c));
    }
    pos = i + 1;
    status = tokenFound;
}

std::string tokenText(std::string_view value) {
    std::string text(value);
    for (char& c : text)
        if (c == '"')
            c = '\'';
    const bool bare = !text.empty() &&
                      std::none_of(text.begin(), text.end(), [](char c) { return isSeparator(c); });
    return bare ? text : '"' + text + '"';
}

std::string nextToken(std::string_view line, int& pos, int& status) {
    std::string token;
    nextTokenInto(line, pos, status, token);
    return token;
}

std::string nextSemicolonField(std::string_view line, int& pos, int& status) {
    const bool keepCase = status == tokenKeepCase;
    const int n = lineLength(line);
    int i = std::max(pos, 1) - 1;
    while (i < n && line[static_cast<std::size_t>(i)] == ';')
        ++i;
    if (i >= n) {
        pos = n + 1;
        status = tokenEndOfLine;
        return {};
    }
    std::string field;
    for (; i < n && line[static_cast<std::size_t>(i)] != ';'; ++i) {
        const char c = line[static_cast<std::size_t>(i)];
        field.push_back(keepCase ? c : upperAsciiLetter(c));
    }
    pos = i + 1;
    status = tokenFound;
    return field;
}

int nextInteger(std::string_view line, int& pos, int& status) {
    const int n = lineLength(line);
    const int start = skipSeparators(line, pos, n);
    if (start >= n) {
        pos = n + 1;
        status = tokenEndOfLine;
        return undefinedInteger;
    }
    const int end = tokenEnd(line, start, n);
    pos = end + 1;
    const char* first = line.data() + start;
    const char* const last = line.data() + end;
    const char* digits = (*first == '+' || *first == '-') ? first + 1 : first;
    if (digits == last || !std::all_of(digits, last, isDecimalDigit)) {
        status = tokenMalformed;
        return undefinedInteger;
    }
    // from_chars reads a "-" itself but not a "+", and refuses a value beyond 32 bits.
    int value = 0;
    const auto r = std::from_chars(*first == '+' ? digits : first, last, value);
    if (r.ec != std::errc() || r.ptr != last) {
        status = tokenMalformed;
        return undefinedInteger;
    }
    status = tokenFound;
    return value;
}

double nextReal(std::string_view line, int& pos, int& status) {
    const int n = lineLength(line);
    const int start = skipSeparators(line, pos, n);
    if (start >= n) {
        pos = n + 1;
        status = tokenEndOfLine;
        return undefinedReal;
    }
    // One pass to the end of the token: digits with at most one ".", after one sign.
    const char* const lineEnd = line.data() + n;
    const char* first = line.data() + start;
    bool negative = false;
    if (*first == '-' || *first == '+') {
        negative = *first == '-';
        ++first;
    }
    int digits = 0;
    int points = 0;
    bool other = false;
    const char* last = first;
    for (; last != lineEnd && !isSeparator(*last); ++last) {
        if (isDecimalDigit(*last))
            ++digits;
        else if (*last == '.')
            ++points;
        else
            other = true;
    }
    pos = static_cast<int>(last - line.data()) + 1;
    if (other)
        digits = 0;
    double value = 0;
    if (digits == 0 || points > 1) {
        status = tokenMalformed;
        return undefinedReal;
    }
    const auto r = std::from_chars(first, last, value, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(value)) {
        status = tokenMalformed;
        return undefinedReal;
    }
    value += 1e-13;
    status = tokenFound;
    return negative ? -value : value;
}

std::string firstToken(std::string_view line) {
    int pos = 1;
    int status = tokenFound;
    return nextToken(line, pos, status);
}

bool isUndefinedReal(double x) {
    return std::fabs(x - undefinedReal) < 1e-6;
}

bool isZeroReal(double x) {
    return std::fabs(x) < 1e-6;
}

std::string padLeft(std::string_view text, int n) {
    std::string out;
    if (n > 0 && static_cast<std::size_t>(n) > text.size())
        out.assign(static_cast<std::size_t>(n) - text.size(), ' ');
    out.append(text);
    return out;
}

std::string padRight(std::string_view text, int n) {
    const auto width = static_cast<std::size_t>(std::max(n, 0));
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string trimLeadingBlanks(std::string_view text) {
    const auto i = text.find_first_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(text.substr(i));
}

std::string trimTrailingBlanks(std::string_view text) {
    const auto i = text.find_last_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(text.substr(0, i + 1));
}

std::string trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

NonBlankBounds nonBlankBounds(std::string_view text) {
    if (text.empty())
        return {1, 0};
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {lineLength(text), 1};
    const auto last = text.find_last_not_of(' ');
    return {static_cast<int>(first) + 1, static_cast<int>(last) + 1};
}

bool isYes(std::string_view text) {
    const std::string t = trimBlanks(text);
    return t == "JA" || t == "1" || t == "J";
}

bool isNo(std::string_view text) {
    const std::string t = trimBlanks(text);
    return t == "NEJ" || t == "0" || t == "N";
}

char danishUpperChar(char ch) {
    switch (static_cast<unsigned char>(ch)) {
    case kLowerAe:
        return static_cast<char>(kUpperAe);
    case kLowerOe:
        return static_cast<char>(kUpperOe);
    case kLowerAa:
        return static_cast<char>(kUpperAa);
    default:
        return upperAsciiLetter(ch);
    }
}

char danishLowerChar(char ch) {
    switch (static_cast<unsigned char>(ch)) {
    case kUpperAe:
        return static_cast<char>(kLowerAe);
    case kUpperOe:
        return static_cast<char>(kLowerOe);
    case kUpperAa:
        return static_cast<char>(kLowerAa);
    default:
        return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
}

std::string danishUpperCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), danishUpperChar);
    return out;
}

std::string danishLowerCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), danishLowerChar);
    return out;
}

std::string dateText(int year, int month, int day) {
    std::string out = twoDigits(year, ' ');
    if (out.size() < 4)
        out.insert(0, 4 - out.size(), ' ');
    return out + "." + twoDigits(month, '0') + "." + twoDigits(day, '0');
}

std::string timeText(int hour, int minute) {
    return twoDigits(hour, ' ') + ":" + twoDigits(minute, '0');
}

namespace {
std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}
} // namespace

std::string currentDateText() {
    const std::tm t = localNow();
    return dateText(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::string currentTimeText() {
    const std::tm t = localNow();
    return timeText(t.tm_hour, t.tm_min);
}

void exchangeReals(double& a, double& b) {
    std::swap(a, b);
}
void exchangeIntegers(int& a, int& b) {
    std::swap(a, b);
}
void exchangeStrings(std::string& a, std::string& b) {
    a.swap(b);
}

int countChar(std::string_view text, char c) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

std::vector<std::string> splitToList(std::string_view text, std::string_view sep) {
    std::vector<std::string> parts;
    if (sep.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t start = 0;
    for (auto at = text.find(sep); at != std::string_view::npos; at = text.find(sep, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + sep.size();
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string repairUtf8Danish(std::string_view text) {
    // The second bytes of UTF-8 æ å ø Æ Å Ø; the lead byte 0xC3 reads as "Ã".
    static constexpr std::array<std::pair<char, char>, 6> pairs = {{
        {'\xA6', '\xE6'},
        {'\xA5', '\xE5'},
        {'\xB8', '\xF8'},
        {'\x86', '\xC6'},
        {'\x85', '\xC5'},
        {'\x98', '\xD8'},
    }};
    return replacePairs(text, '\xC3', pairs);
}

std::string repairDbfDanish(std::string_view text) {
    // "v" followed by ¶ • ? Ü Ö ò.
    static constexpr std::array<std::pair<char, char>, 6> pairs = {{
        {'\xB6', '\xE6'},
        {'\x95', '\xE5'},
        {'?', '\xF8'},
        {'\xDC', '\xC6'},
        {'\xD6', '\xC5'},
        {'\xF2', '\xD8'},
    }};
    return replacePairs(text, 'v', pairs);
}

bool matchesWildcard(std::string_view text, std::string_view mask) {
    // Greedy with one back-track point to the last "*": no recursion.
    std::size_t t = 0, m = 0, starMask = std::string_view::npos, starText = 0;
    while (t < text.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starText = t;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || danishUpperChar(mask[m]) == danishUpperChar(text[t]))) {
            ++m;
            ++t;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

} // namespace zov::base
