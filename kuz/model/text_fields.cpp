#include "kuz/model/text_fields.h"

#include "kuz/model/records.h"

#include <charconv>
#include <cmath>

namespace zov::kuz::text {

namespace {
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips separators; pos is 1-based. Returns false at the end of the line.
bool skipSeparators(std::string_view line, int& pos) {
    if (pos < 1)
        pos = 1;
    while (static_cast<std::size_t>(pos) <= line.size() && isSeparator(line[static_cast<std::size_t>(pos) - 1]))
        ++pos;
    return static_cast<std::size_t>(pos) <= line.size();
}

void skipToken(std::string_view line, int& pos) {
    while (static_cast<std::size_t>(pos) <= line.size() && !isSeparator(line[static_cast<std::size_t>(pos) - 1]))
        ++pos;
}
} // namespace

std::string nextToken(std::string_view line, int& pos, int& status) {
    const bool keep = status == keepCase;
    if (!skipSeparators(line, pos)) {
        status = -1;
        pos = static_cast<int>(line.size()) + 1;
        return {};
    }
    std::string out;
    bool quoted = false;
    while (static_cast<std::size_t>(pos) <= line.size()) {
        const char c = line[static_cast<std::size_t>(pos) - 1];
        if (c == '"') {
            quoted = !quoted;
            ++pos;
            continue;
        }
        if (!quoted && isSeparator(c))
            break;
        out += (!keep && c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        ++pos;
    }
    status = 0;
    return out;
}

int nextInteger(std::string_view line, int& pos, int& status) {
    if (!skipSeparators(line, pos)) {
        status = -1;
        return undefinedInteger;
    }
    const auto start = static_cast<std::size_t>(pos) - 1;
    skipToken(line, pos);
    const std::string_view tok = line.substr(start, static_cast<std::size_t>(pos) - 1 - start);
    std::size_t i = 0;
    bool negative = false;
    if (tok[0] == '-' || tok[0] == '+') {
        negative = tok[0] == '-';
        i = 1;
    }
    if (i >= tok.size()) {
        status = 1;
        return undefinedInteger;
    }
    long long value = 0;
    for (; i < tok.size(); ++i) {
        if (!isDigit(tok[i])) {
            status = 1;
            return undefinedInteger;
        }
        value = value * 10 + (tok[i] - '0');
        if (value > 2147483648LL) {
            status = 1;
            return undefinedInteger;
        }
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL) {
        status = 1;
        return undefinedInteger;
    }
    status = 0;
    return static_cast<int>(value);
}

double nextReal(std::string_view line, int& pos, int& status) {
    if (!skipSeparators(line, pos)) {
        status = -1;
        return undefinedReal;
    }
    const auto start = static_cast<std::size_t>(pos) - 1;
    skipToken(line, pos);
    std::string_view tok = line.substr(start, static_cast<std::size_t>(pos) - 1 - start);
    bool negative = false;
    if (tok[0] == '-' || tok[0] == '+') {
        negative = tok[0] == '-';
        tok.remove_prefix(1);
        if (tok.empty() || tok[0] == '-') {
            status = 1;
            return undefinedReal;
        }
    }
    bool dot = false;
    bool digits = false;
    for (const char c : tok) {
        if (c == '.') {
            if (dot) {
                status = 1;
                return undefinedReal;
            }
            dot = true;
        } else if (isDigit(c)) {
            digits = true;
        } else {
            status = 1;
            return undefinedReal;
        }
    }
    double value = 0;
    if (digits) {
        // from_chars does not take a leading "." nor a trailing one; give it digits.
        std::string digitsText(tok);
        if (digitsText.front() == '.')
            digitsText.insert(digitsText.begin(), '0');
        if (digitsText.back() == '.')
            digitsText.pop_back();
        std::from_chars(digitsText.data(), digitsText.data() + digitsText.size(), value);
    }
    value += 1e-13;
    status = 0;
    return negative ? -value : value;
}

std::string padLeft(std::string_view text, std::size_t n) {
    if (text.size() >= n)
        return std::string(text);
    std::string out;
    out.reserve(n);
    out.append(n - text.size(), ' ');
    out.append(text);
    return out;
}

std::string padRight(std::string_view text, std::size_t n) {
    std::string out(text.substr(0, n));
    out.resize(n, ' ');
    return out;
}

std::string_view trimBlanks(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

std::string_view trimTrailingBlanks(std::string_view text) {
    const auto e = text.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view{} : text.substr(0, e + 1);
}

std::string formatFixed(double x, int width, int decimals) {
    char buf[400];
    if (!std::isfinite(x))
        x = 0;
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    return padLeft(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)),
                   static_cast<std::size_t>(width < 0 ? 0 : width));
}

std::string formatReal(double x, int width, int decimals) {
    if (isUndefinedReal(x))
        return std::string(static_cast<std::size_t>(width < 0 ? 0 : width), '-');
    return formatFixed(x, width, decimals);
}

std::string formatInt(long long value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

} // namespace zov::kuz::text
