#include "kuz/construct/field_values.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/records.h"

#include <charconv>
#include <cmath>

namespace zov::kuz::construct {

namespace {
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A value that rounds to zero is shown without its sign: the east of a point at the
// origin is -0 in the model of an "NE" project, and "-0.000" reads as a fault.
std::string unsignedZero(std::string text) {
    if (text.size() > 1 && text.front() == '-' &&
        text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

// One whole number, locale-independent; a comma stands for the decimal point.
std::optional<double> wholeNumber(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    std::string text(s);
    for (char& c : text)
        if (c == ',')
            c = '.';
    const char* begin = text.data();
    if (*begin == '+')
        ++begin;
    double v = 0;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}
} // namespace

FieldValue readField(std::string_view text) {
    const std::string_view s = trimmed(text);
    if (auto v = wholeNumber(s))
        return {FieldKind::Number, *v};
    const bool dashes =
        !s.empty() && (s.front() == '-' || (s.size() > 1 && (s[1] == '-' || s[1] == ' ')));
    if (dashes)
        return {FieldKind::Placeholder, undefinedReal};
    return {FieldKind::Invalid, 0};
}

std::optional<double> fieldNumber(std::string_view text) {
    const FieldValue v = readField(text);
    if (v.kind != FieldKind::Number)
        return std::nullopt;
    return v.value;
}

std::array<double, 2> planeFromListed(std::string_view axisOrder, double first, double second) {
    double xp = 0, yp = 0;
    catalogueToModel(axisOrder, first, second, xp, yp);
    return {xp, yp};
}

std::string coordinateField(double value) {
    return unsignedZero(base::trimBlanks(base::formatCoordinate(value)));
}
std::string heightField(double value) {
    return unsignedZero(base::trimBlanks(base::formatHeight(value)));
}

} // namespace zov::kuz::construct
