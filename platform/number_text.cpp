#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace zov::platform {

namespace {

void appendPadded(std::string& out, const char* first, const char* last, int width) {
    const auto length = static_cast<int>(last - first);
    if (width > length)
        out.append(static_cast<std::size_t>(width - length), ' ');
    out.append(first, last);
}

} // namespace

void appendFixedText(std::string& out, double value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, 100);
    // The widest fixed text of a double: sign, 309 integer digits, point, decimals.
    std::array<char, 1 + 309 + 1 + 100 + 8> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    // The buffer holds every double at every allowed precision, so this cannot fail.
    appendPadded(out, buffer.data(), result.ptr, width);
}

std::string fixedText(double value, int width, int decimals) {
    std::string out;
    appendFixedText(out, value, width, decimals);
    return out;
}

void appendIntegerText(std::string& out, long long value, int width) {
    std::array<char, 24> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    appendPadded(out, buffer.data(), result.ptr, width);
}

std::string integerText(long long value, int width) {
    std::string out;
    appendIntegerText(out, value, width);
    return out;
}

std::optional<double> parseRealText(std::string_view text) {
    // from_chars takes "-" but not "+"; "+-1" must stay no number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> parseIntegerText(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace zov::platform
