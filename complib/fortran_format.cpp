#include "complib/fortran_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace zov::complib {

namespace {

// Magnitude of `value` rounded to `decimals` decimals, as whole-part and fraction digits.
struct DecimalDigits {
    std::string whole;    // without leading zeros; empty for zero
    std::string fraction; // exactly `decimals` digits
};

DecimalDigits roundedDigits(double magnitude, int decimals) {
    // Shortest round-trip text in fixed notation: at most 309 whole digits and 17
    // significant ones, so the buffer always suffices.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed);
    std::string_view text(buffer.data(), result.ec == std::errc{} ? static_cast<std::size_t>(result.ptr - buffer.data()) : 0);
    const auto point = text.find('.');
    std::string whole(text.substr(0, point));
    std::string fraction = point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));

    const auto d = static_cast<std::size_t>(decimals);
    bool carry = false;
    if (fraction.size() > d) {
        carry = fraction[d] >= '5';
        fraction.resize(d);
    }
    fraction.resize(d, '0');
    for (auto i = fraction.size(); carry && i-- > 0;) {
        if (fraction[i] == '9') {
            fraction[i] = '0';
        } else {
            ++fraction[i];
            carry = false;
        }
    }
    for (auto i = whole.size(); carry && i-- > 0;) {
        if (whole[i] == '9') {
            whole[i] = '0';
        } else {
            ++whole[i];
            carry = false;
        }
    }
    if (carry)
        whole.insert(whole.begin(), '1');
    const auto nonZero = whole.find_first_not_of('0');
    whole.erase(0, nonZero == std::string::npos ? whole.size() : nonZero);
    return {whole, fraction};
}

std::string asterisks(int width) {
    return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '*');
}

std::string rightJustified(const std::string& text, int width) {
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

} // namespace

std::string formatF(double value, int width, int decimals) {
    if (width <= 0)
        return {};
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        return asterisks(width);
    const DecimalDigits digits = roundedDigits(std::fabs(value), decimals);
    const bool zero = digits.whole.empty() && digits.fraction.find_first_not_of('0') == std::string::npos;
    const std::string sign = (value < 0 && !zero) ? "-" : "";
    std::string text = sign + (digits.whole.empty() ? "0" : digits.whole) + "." + digits.fraction;
    if (static_cast<int>(text.size()) > width && digits.whole.empty())
        text = sign + "." + digits.fraction;
    if (static_cast<int>(text.size()) > width)
        return asterisks(width);
    return rightJustified(text, width);
}

std::string formatI(std::int64_t value, int width) {
    if (width <= 0)
        return {};
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    const std::string text(buffer.data(), result.ptr);
    if (static_cast<int>(text.size()) > width)
        return asterisks(width);
    return rightJustified(text, width);
}

std::string formatA(std::string_view text, int width) {
    if (width <= 0)
        return {};
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w)
        return std::string(text.substr(0, w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

double roundDecimal(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    if (decimals < 0)
        decimals = 0;
    const DecimalDigits digits = roundedDigits(std::fabs(value), decimals);
    const std::string text = (digits.whole.empty() ? "0" : digits.whole) + "." + digits.fraction;
    double magnitude = 0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
    return value < 0 ? -magnitude : magnitude;
}

} // namespace zov::complib
