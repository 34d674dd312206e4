#pragma once
// The sun of the "Solen" group: the day number, the time zone items, the sun's altitude and
// azimuth from a day, a clock time and a position, and where its light stands around the
// target point. No Qt and no 3D kit: the window turns its pickers into these numbers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zov::viewer3d {

// Cosine and sine of degrees with the program's own factor (0.01745329251994), so that the
// results match the stored worked values to the last digit shown.
double cosDeg(double degrees);
double sinDeg(double degrees);

// Day of the year of a civil date: 1 January gives 1, 31 December of a leap year 366.
// 0 for a date that does not exist.
int dayOfYear(int year, int month, int day);

// Equation of time in hours for day number n.
double equationOfTime(int n);

// The 30 items of the time zone list, from GMT-12:00 to GMT+12:00, in the list's order.
const std::vector<std::string>& timeZoneItems();
// Hours east of Greenwich of an item: characters 4 to 6 (sign and two digits), half an hour
// more (or less west of Greenwich) when characters 8 and 9 read "30". 0 for a text too short
// to hold a zone.
double timeZoneOfItem(std::string_view item);
// The first item whose offset equals hours exactly, or -1.
int timeZoneItemOfHours(double hours);

struct SunPosition {
    double azimuth = 0;                    // degrees, 0 north, 90 east
    double altitude = 0;                   // degrees above the horizon
    double directionX = 0, directionY = 0; // the sun's direction on the ground (cos Ar, sin Ar)
};

// The sun at day n, clock time t (hours), zone tz (hours east), latitude and longitude in
// degrees (longitude positive east). daylightHours is the summer time in force (0, 1 or 2):
// the clock then runs that much ahead of the zone's standard time, so it is taken off.
SunPosition sunPosition(int n, double t, double tz, double latitude, double longitude,
                        int daylightHours = 0);

// A clock time "HH:MM" or "HH:MM:SS" in hours; nullopt for anything else or out of range
// (25:00, 12:60).
std::optional<double> parseClockTime(std::string_view text);
// The message for a clock time that parseClockTime refused.
std::string badClockTimeMessage(std::string_view text);

// The labels of the group: Format("%5.1f").
std::string sunAngleLabel(double degrees);

// The source label of the transformation from the UTM zone (kelu.par entry 240, "32" when
// empty) and hemisphere (entry 241, "n" when empty): "utm32nEwgs84".
std::string sunTransformLabel(std::string_view zone, std::string_view hemisphere);

// The sun light's scene position around the target, 5000 units out along the ground
// direction; its height is 5000 sin(altitude) itself, not added to the target's, as the
// light's placement has always been. It shines only above the horizon.
struct SunLight {
    double x = 0, y = 0, z = 0;
    bool shining = false;
};
SunLight sunLightPosition(const SunPosition& sun, double targetX, double targetZ);

// What "Nu" takes from the system's time zone information.
enum class ZoneState { Unknown, Standard, Daylight };
struct NowZone {
    std::optional<int> daylightItem; // summer-time item to select (1 or 2); none in standard time
    std::optional<int> zoneItem;     // time zone item to select, when one matches
    std::string message;             // shown to the user, empty for none
    bool changed = true;             // false: nothing changes (no zone information)
};
// bias and daylightBias in minutes as the system gives them (UTC = local + bias).
NowZone nowTimeZone(ZoneState state, int bias, int daylightBias);

} // namespace zov::viewer3d
