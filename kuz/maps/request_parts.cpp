#include "kuz/maps/request_parts.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace zov::kuz::request_parts {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string separatorFor(const std::string& url) {
    return contains(url, "?") ? "&" : "?";
}

std::string encodedValue(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    static constexpr std::string_view kept = "-._~,:/@";
    std::string out;
    for (const char ch : platform::cp1252ToUtf8(text)) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) && c < 0x80) {
            out += ch;
        } else if (kept.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string parameter(std::string_view key, std::string_view value) {
    if (value.empty())
        return {};
    std::string p = "&";
    p += key;
    p += '=';
    return p + encodedValue(value);
}

namespace {

// "key=value" with the value encoded; a text without "=" encoded whole.
std::string keyAndValue(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        return encodedValue(text);
    return text.substr(0, eq + 1) + encodedValue(std::string_view(text).substr(eq + 1));
}

} // namespace

std::string credentials(const std::string& login, const std::string& password) {
    if (!contains(login, "="))
        return {};
    std::string c = "&" + keyAndValue(login);
    if (!password.empty())
        c += "&" + keyAndValue(password);
    return c;
}

int integerOf(const std::string& text) {
    const std::string t = base::trimBlanks(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size() ? value : 0;
}

int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

bool outsideScale(const std::string& minScale, const std::string& maxScale, double scale) {
    if (minScale.empty() || maxScale.empty() || base::trimBlanks(maxScale) == "0")
        return false;
    int pos = 1, status = 0;
    const double lo = base::nextReal(minScale, pos, status);
    pos = 1;
    const double hi = base::nextReal(maxScale, pos, status);
    return lo > scale || hi < scale;
}

std::string bboxText(double x1, double y1, double x2, double y2) {
    const bool projected = std::fabs(x1) >= 180;
    auto number = [&](double v) {
        return base::trimBlanks(projected ? base::formatCoordinate(v)
                                          : base::formatGeographicCoordinate(v));
    };
    return number(std::min(x1, x2)) + "," + number(std::min(y1, y2)) + "," +
           number(std::max(x1, x2)) + "," + number(std::max(y1, y2));
}

std::string blanksToUnderscores(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

} // namespace zov::kuz::request_parts
