#include "base/core/number_format.h"

#include "base/core/text.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>

namespace zov::base {

namespace {

FormatDecimals g_decimals;

int entryDecimals(std::string_view entry, int fallback) {
    const std::string text = trimBlanks(entry);
    const auto value = platform::parseIntegerText(text);
    return std::clamp(value.value_or(fallback), 0, maxFormatDecimals);
}

} // namespace

void setFormatDecimals(const FormatDecimals& decimals) {
    g_decimals.coordinate = std::clamp(decimals.coordinate, 0, maxFormatDecimals);
    g_decimals.geographic = std::clamp(decimals.geographic, 0, maxFormatDecimals);
    g_decimals.height = std::clamp(decimals.height, 0, maxFormatDecimals);
    g_decimals.angle = std::clamp(decimals.angle, 0, maxFormatDecimals);
    g_decimals.instrumentHeight = std::clamp(decimals.instrumentHeight, 0, maxFormatDecimals);
    g_decimals.distance = std::clamp(decimals.distance, 0, maxFormatDecimals);
}

const FormatDecimals& formatDecimals() {
    return g_decimals;
}

FormatDecimals decimalsFromEntries(std::string_view e49, std::string_view e169,
                                   std::string_view e124, std::string_view e47,
                                   std::string_view e46, std::string_view e48) {
    const FormatDecimals defaults;
    FormatDecimals d;
    d.coordinate = entryDecimals(e49, defaults.coordinate);
    d.geographic = entryDecimals(e169, defaults.geographic);
    d.height = entryDecimals(e124, defaults.height);
    d.angle = entryDecimals(e47, defaults.angle);
    d.instrumentHeight = entryDecimals(e46, defaults.instrumentHeight);
    d.distance = entryDecimals(e48, defaults.distance);
    return d;
}

int coordinateDecimalsOf(std::string_view systemName, int decimals) {
    return trimBlanks(systemName) == "GEO" ? std::max(decimals, geographicCoordinateDecimals)
                                           : decimals;
}

void appendReal(std::string& out, double x, int width, int decimals) {
    width = std::max(width, 0);
    if (isUndefinedReal(x) || !std::isfinite(x)) {
        out.append(static_cast<std::size_t>(width), '-');
        return;
    }
    platform::appendFixedText(out, x, width, decimals);
}

void appendInteger(std::string& out, int i, int width) {
    width = std::max(width, 0);
    if (i == undefinedInteger) {
        out.append(static_cast<std::size_t>(width), '-');
        return;
    }
    platform::appendIntegerText(out, i, width);
}

std::string formatReal(double x, int width, int decimals) {
    std::string out;
    appendReal(out, x, width, decimals);
    return out;
}

std::string formatInteger(int i, int width) {
    std::string out;
    appendInteger(out, i, width);
    return out;
}

std::string formatCoordinate(double x) {
    return formatReal(x, 12, g_decimals.coordinate);
}
std::string formatGeographicCoordinate(double x) {
    return formatReal(x, 12, g_decimals.geographic);
}
std::string formatHeight(double x) {
    return formatReal(x, 12, g_decimals.height);
}
std::string formatHeightOrZero(double x) {
    return isUndefinedReal(x) ? std::string("0.0") : formatHeight(x);
}
std::string formatAngle(double x) {
    return formatReal(x, 8, g_decimals.angle);
}
std::string formatInstrumentHeight(double x) {
    return formatReal(x, 6, g_decimals.instrumentHeight);
}
std::string formatDistance(double x) {
    return formatReal(x, 9, g_decimals.distance);
}

} // namespace zov::base
