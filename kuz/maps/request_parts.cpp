#include "kuz/maps/request_parts.h"

#include "base/core/number_format.h"
#include "base/core/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zov::kuz::request_parts {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string separatorFor(const std::string& url) {
    return contains(url, "?") ? "&" : "?";
}

std::string credentials(const std::string& login, const std::string& password) {
    if (!contains(login, "="))
        return {};
    std::string c = "&" + login;
    if (!password.empty())
        c += "&" + password;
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
