/*
 * Computes where the sun stands for a day, clock time, zone and place, and turns that into a light
 * in the scene and texts for the user. sunPosition takes the day number dayOfYear yields, corrects
 * the clock with equationOfTime, and its result feeds sunLightPosition. The zone functions share
 * one fixed list: an item's text holds its offset, and its index is what nowTimeZone hands back.
 * Nothing here keeps state between calls apart from that constant list.
 */
#include "viewer3d/core/sun_position.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

using namespace zov::platform::literals;

namespace zov::viewer3d {

namespace {
// This factor has fewer digits than radiansToDegrees, so the two are not exact inverses; a round
// trip differs by about 2 parts in 10^13.
constexpr double degreeFactor = 0.01745329251994;
constexpr double radiansToDegrees = 57.29577951308232;

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
} // namespace

double cosDeg(double degrees) {
    return std::cos(degrees * degreeFactor);
}
double sinDeg(double degrees) {
    return std::sin(degrees * degreeFactor);
}

int dayOfYear(int year, int month, int day) {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table.
    if (month < 1 || month > 12 || day < 1)
        return 0;
    const int length = lengths[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
    if (day > length)
        return 0;
    // The whole months before this one are added to the day: 1 March gives 1 + 31 + 29 = 61 in a
    // leap year and 60 otherwise.
    int n = day;
    for (int m = 1; m < month; ++m)
        n += lengths[m - 1] + (m == 2 && isLeap(year) ? 1 : 0);
    return n;
}

double equationOfTime(int n) {
    // The sum below is in minutes and the division by 60 makes it hours. On day 81 b is 0, which
    // leaves -7.53 minutes, or -0.1255 hours.
    const double b = (n - 81) * 360.0 / 364.0;
    return (9.87 * sinDeg(2 * b) - 7.53 * cosDeg(b) - 1.5 * sinDeg(b)) / 60.0;
}

const std::vector<std::string>& timeZoneItems() {
    // The order is part of the contract, since callers get indexes into it. Each text must keep
    // its sign, hours and minutes in the same columns, because timeZoneOfItem reads them by
    // position.
    static const std::vector<std::string> items = {
        "GMT-12:00 Eniwetok, Kwajalein",
        "GMT-11:00 Midway Island, Samoa",
        "GMT-10:00 Hawaii",
        "GMT-09:00 Alaska",
        "GMT-08:00 Pacific Time (US & Canada); Tijuana",
        "GMT-07:00 Mountain Time (US & Canada), Arizona",
        "GMT-06:00 Central Time (US & Canada), Mexico City, Tegucigalpa,Saskatchewan",
        "GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima",
        "GMT-04:00 Atlantic Time (Canada), Caracas, La Paz",
        "GMT-03:30 Newfoundland",
        "GMT-03:00 Brasilia, Buenos Aires, GeorgeTown",
        "GMT-02:00 Mid-Atlantic",
        "GMT-01:00 Azores, Cape Verdes Is.",
        "GMT-00:00 GMT, Dublin, Edinburgh, London, Lisbon, Monrovia, Casablanca",
        "GMT+01:00 Berlin, Stockholm, Rome, Bern, Brussels, Vienna, Paris, Madrid, Amsterdam, "
        "Prague, Warsaw, Budapest",
        "GMT+02:00 Athens, Helsinki, Istanbul, Cairo, Eastern Europe, Harare, Pretoria, Israel",
        "GMT+03:00 Baghdad, Kuwait, Nairobi, Riyadh, Moscow, St. Petersburg, Kazan, Volgograd",
        "GMT+03:30 Tehran",
        "GMT+04:00 Abu Dhabi, Muscat, Tbilisi",
        "GMT+04:30 Kabul",
        "GMT+05:00 Islamabad, Karachi, Ekaterinburg, Tashkent",
        "GMT+05:30 Bombay, Calcutta, Madras, New Delhi, Colombo",
        "GMT+06:00 Almaty, Dahka",
        "GMT+07:00 Bangkok, Jakarta, Hanoi",
        "GMT+08:00 Beijing, Chongquing, Urumqi, Hong Kong, Perth, Singapore, Taipei",
        "GMT+09:00 Tokyo, Osaka, Sapporo, Seoul, Yakutsk",
        "GMT+09:30 Adelaide, Darwin",
        "GMT+10:00 Brisbane, Melbourne, Sydney, Guam, Port Moresby, Vladivostok, Hobart",
        "GMT+11:00 Magadan, Solomon Is., New Caledonia",
        "GMT+12:00 Fiji, Kamchatka, Marshall Is., Wellington, Auckland)",
    };
    return items;
}

double timeZoneOfItem(std::string_view item) {
    // Characters 4 to 6 (1-based): the sign and two digits of the hours.
    if (item.size() < 6)
        return 0;
    const char sign = item[3];
    if ((sign != '+' && sign != '-') || !std::isdigit(static_cast<unsigned char>(item[4])) ||
        !std::isdigit(static_cast<unsigned char>(item[5])))
        return 0;
    double hours = (item[4] - '0') * 10 + (item[5] - '0');
    if (sign == '-')
        hours = -hours;
    // The half hour goes away from zero, so "GMT-03:30" becomes -3 and then -3.5.
    if (item.size() >= 9 && item.substr(7, 2) == "30")
        hours += hours >= 0 ? 0.5 : -0.5;
    return hours;
}

int timeZoneItemOfHours(double hours) {
    const auto& items = timeZoneItems();
    // Comparing doubles exactly works because list offsets are whole or half hours, which a double
    // holds without rounding. An offset such as 5.75 matches no item and gives -1.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (timeZoneOfItem(items[i]) == hours)
            return static_cast<int>(i);
    return -1;
}

SunPosition sunPosition(int n, double t, double tz, double latitude, double longitude,
                        int daylightHours) {
    SunPosition sun;
    const double eot = equationOfTime(n);
    // The sun's declination, between -23.45 and 23.45 degrees; day 172 gives nearly the maximum.
    const double d = 23.45 * sinDeg((n + 284) * 360.0 / 365.25);
    // The hour angle is 0 when the sun is due south or north, positive before that and negative
    // after. With zone 1, longitude 15 and no equation of time, 12:00 gives 15 + 180 - 15 - 180 =
    // 0, and so does 13:00 with one hour of summer time.
    const double h = 15 * tz + 180 - longitude - 15 * (t - daylightHours + eot);
    const double sinA = sinDeg(d) * sinDeg(latitude) + cosDeg(d) * cosDeg(latitude) * cosDeg(h);
    sun.altitude = std::asin(std::clamp(sinA, -1.0, 1.0)) * radiansToDegrees;
    // At the pole or with the sun at the zenith the azimuth is undefined; the clamp keeps
    // arccos from yielding NaN.
    const double denominator = cosDeg(sun.altitude) * cosDeg(latitude);
    // Testing for zero is not enough by itself: with the shortened degree factor cosDeg(90) is
    // about 3e-13, so the quotient can be far outside -1 to 1.
    double cosAz = denominator != 0
                       ? (sinDeg(d) - sinDeg(sun.altitude) * sinDeg(latitude)) / denominator
                       : 1.0;
    double ar = std::acos(std::clamp(cosAz, -1.0, 1.0));
    double a = ar * radiansToDegrees;
    // arccos only covers 0 to 180 degrees, the eastern half. After the noon passage the angle is
    // mirrored to the west, in degrees for azimuth and in radians for the direction below.
    if (sinDeg(h) < 0) {
        a = 360 - a;
        ar = 6.283185307179586 - ar;
    }
    sun.azimuth = a;
    // Shifted by a quarter turn these equal cos(ar) and sin(ar): north gives (1, 0) and east (0,
    // 1).
    sun.directionX = std::sin(ar + 1.5707963267948966);
    sun.directionY = -std::cos(ar + 1.5707963267948966);
    return sun;
}

std::optional<double> parseClockTime(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    while (count < 3) {
        const std::size_t start = i;
        int value = 0;
        // A field takes one or two digits, so "7:5" is accepted. A third digit is left unread and
        // then fails the colon test.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) &&
               i - start < 2)
            value = value * 10 + (text[i++] - '0');
        if (i == start)
            return std::nullopt;
        parts[count++] = value;
        if (i == text.size())
            break;
        if (text[i] != ':')
            return std::nullopt;
        // A colon must be followed by another field, which refuses "12:".
        ++i;
        if (i == text.size())
            return std::nullopt;
    }
    // Text left after a third field, or an hour with no minutes, is refused here. "12:15:36" gives
    // 12 + 0.25 + 0.01 = 12.26.
    if (i != text.size() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
}

std::string badClockTimeMessage(std::string_view text) {
    return std::string("Ugyldigt klokkeslæt: "_cp) + std::string(text) +
           " (tt:mm, 00:00 til 23:59)";
}

std::string sunAngleLabel(double degrees) {
    // "%5.1f", but always with a point: printf follows the user's locale (a comma in Danish).
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed, 1);
    // to_chars writes no terminating zero, so its end pointer sets the length. Padding to five
    // characters turns "7.5" into two blanks and "7.5".
    std::string text(buffer, end.ptr);
    if (text.size() < 5)
        text.insert(0, 5 - text.size(), ' ');
    return text;
}

namespace {
// The result is a view into the caller's text and must not outlive it. The casts matter because
// isspace is undefined for negative char values.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}
} // namespace

std::string sunTransformLabel(std::string_view zone, std::string_view hemisphere) {
    std::string_view z = trimmed(zone);
    std::string_view h = trimmed(hemisphere);
    return "utm" + std::string(z.empty() ? "32" : z) + std::string(h.empty() ? "n" : h) + "Ewgs84";
}

SunLight sunLightPosition(const SunPosition& sun, double targetX, double targetZ) {
    SunLight light;
    const double x = 5000 * sun.directionX;
    const double y = 5000 * sun.directionY;
    light.z = targetZ + y;
    light.x = targetX + x;
    // The direction has length 1, so the root is 5000: an altitude of 30 degrees puts the light at
    // height 2500.
    light.y = sinDeg(sun.altitude) * std::sqrt(x * x + y * y);
    light.shining = light.y > 0;
    return light;
}

NowZone nowTimeZone(ZoneState state, int bias, int daylightBias) {
    NowZone now;
    if (state == ZoneState::Unknown) {
        now.message = "Time zone information not available in this system";
        now.changed = false;
        return now;
    }
    if (state == ZoneState::Daylight) {
        if (daylightBias == -60)
            now.daylightItem = 1;
        else if (daylightBias == -120)
            now.daylightItem = 2;
        else
            now.message =
                "Unexpected Daylight Savings Time bias = " + std::to_string(daylightBias) +
                " minutes.";
    }
    // The sign turns because bias is what is added to local time to get UTC: -60 becomes +1 hour.
    // Dividing by 60.0 keeps half hours, so 210 becomes -3.5. Without a match zoneItem stays
    // empty.
    const int item = timeZoneItemOfHours(-bias / 60.0);
    if (item >= 0)
        now.zoneItem = item;
    return now;
}

} // namespace zov::viewer3d
