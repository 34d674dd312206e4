// The sun of the "Solen" group: the stored worked values, the day number, the time zone
// items and "Nu", and the position checked against an independent formula (NOAA's general
// solar position) at several dates, zones and with summer time.

#include "viewer3d/core/sun_position.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <clocale>

#include <cmath>

using namespace zov::viewer3d;
using namespace zov::platform::literals;

namespace {

// NOAA's general solar position (fractional year series), written out here apart from the
// program's formula. Longitude positive east, tz hours east, t the standard (not summer) time.
struct Reference {
    double altitude, azimuth;
};
Reference noaaSun(int n, double t, double tz, double latitude, double longitude) {
    const double pi = std::acos(-1.0);
    const double rad = pi / 180;
    const double g = 2 * pi / 365 * (n - 1 + (t - tz - 12) / 24);
    const double eqtime = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                                    0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
    const double decl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
                        0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) -
                        0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
    const double trueSolar = t * 60 + eqtime + 4 * longitude - 60 * tz;
    const double ha = (trueSolar / 4 - 180) * rad;
    const double lat = latitude * rad;
    const double cosZenith =
        std::sin(lat) * std::sin(decl) + std::cos(lat) * std::cos(decl) * std::cos(ha);
    const double zenith = std::acos(cosZenith);
    double az = std::acos((std::sin(lat) * std::cos(zenith) - std::sin(decl)) /
                          (std::cos(lat) * std::sin(zenith))) /
                rad;
    az = ha > 0 ? std::fmod(az + 180, 360) : std::fmod(540 - az, 360);
    return {90 - zenith / rad, az};
}

} // namespace

TEST(SunPosition, WorkedValues) {
    EXPECT_NEAR(equationOfTime(172), -0.0250, 5e-5);
    struct Case {
        int day;
        double hours, altitude, azimuth;
        const char *altitudeLabel, *azimuthLabel;
    } cases[] = {
        {172, 12, 57.35, 174.25, " 57.4", "174.3"},
        {172, 15, 45.51, 240.41, " 45.5", "240.4"},
        {355, 9, 0.86, 137.23, "  0.9", "137.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day * 100 + c.hours);
        const SunPosition sun = sunPosition(c.day, c.hours, 1, 56, 12);
        EXPECT_NEAR(sun.altitude, c.altitude, 0.005);
        EXPECT_NEAR(sun.azimuth, c.azimuth, 0.005);
        EXPECT_EQ(sunAngleLabel(sun.altitude), c.altitudeLabel);
        EXPECT_EQ(sunAngleLabel(sun.azimuth), c.azimuthLabel);
        // The ground direction is (cos Ar, sin Ar) of the azimuth.
        EXPECT_NEAR(sun.directionX, std::cos(sun.azimuth * std::acos(-1.0) / 180), 1e-9);
        EXPECT_NEAR(sun.directionY, std::sin(sun.azimuth * std::acos(-1.0) / 180), 1e-9);
    }
}

TEST(SunPosition, AgreesWithNoaaAcrossDatesZonesAndSummerTime) {
    struct Case {
        const char* place;
        int year, month, day;
        double clock, tz;
        int daylight;
        double latitude, longitude;
    } cases[] = {
        {"Copenhagen winter", 2026, 1, 15, 12.0, 1, 0, 55.68, 12.57},
        {"Copenhagen summer time", 2026, 7, 1, 14.0, 1, 1, 55.68, 12.57},
        {"Aalborg spring", 2026, 3, 20, 10.5, 1, 0, 57.05, 9.92},
        {"St. John's (-3.5)", 2026, 6, 10, 11.0, -3.5, 0, 47.56, -52.71},
        {"New Delhi (5.5)", 2026, 11, 5, 15.0, 5.5, 0, 28.61, 77.21},
        {"London (0)", 2026, 9, 23, 9.0, 0, 0, 51.5, -0.13},
        {"London summer time", 2026, 8, 1, 17.0, 0, 1, 51.5, -0.13},
        {"Sydney (10)", 2024, 12, 31, 9.0, 10, 0, -33.87, 151.21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const int n = dayOfYear(c.year, c.month, c.day);
        const SunPosition sun = sunPosition(n, c.clock, c.tz, c.latitude, c.longitude, c.daylight);
        const Reference ref = noaaSun(n, c.clock - c.daylight, c.tz, c.latitude, c.longitude);
        ASSERT_GT(ref.altitude, 5);
        // The program's formula is a short one (declination by one sine): within a degree.
        EXPECT_NEAR(sun.altitude, ref.altitude, 1.0);
        EXPECT_NEAR(sun.azimuth, ref.azimuth, 1.0);
    }
    // Summer time is taken off the clock: 13:00 in summer time is 12:00 standard time.
    const SunPosition summer = sunPosition(172, 13, 1, 56, 12, 1);
    EXPECT_NEAR(summer.altitude, 57.35, 0.005);
    EXPECT_NEAR(summer.azimuth, 174.25, 0.005);
}

TEST(SunPosition, DayOfYear) {
    struct Case {
        int y, m, d, n;
    } cases[] = {{2026, 1, 1, 1},  {2026, 12, 31, 365}, {2024, 12, 31, 366}, {2024, 3, 1, 61},
                 {2026, 3, 1, 60}, {2026, 6, 21, 172},  {2000, 2, 29, 60},   {1900, 2, 29, 0},
                 {2026, 13, 1, 0}, {2026, 4, 31, 0},    {2026, 0, 5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(dayOfYear(c.y, c.m, c.d), c.n) << c.y << "-" << c.m << "-" << c.d;
}

TEST(SunPosition, TimeZoneItems) {
    const auto& items = timeZoneItems();
    ASSERT_EQ(items.size(), 30u);
    EXPECT_EQ(timeZoneOfItem(items[9]), -3.5);
    EXPECT_EQ(timeZoneOfItem(items[21]), 5.5);
    EXPECT_EQ(timeZoneOfItem(items[13]), 0);
    EXPECT_EQ(timeZoneOfItem(items[0]), -12);
    EXPECT_EQ(timeZoneOfItem(items[29]), 12);
    EXPECT_EQ(timeZoneOfItem(items[19]), 4.5);
    EXPECT_EQ(timeZoneOfItem(""), 0); // no item selected
    EXPECT_EQ(timeZoneItemOfHours(1), 14);
    EXPECT_EQ(items[14].substr(0, 9), "GMT+01:00");
    EXPECT_EQ(timeZoneItemOfHours(9.5), 26);
    EXPECT_EQ(timeZoneItemOfHours(13), -1);
    // The offsets run from west to east without a repeat.
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_LT(timeZoneOfItem(items[i - 1]), timeZoneOfItem(items[i])) << items[i];
}

TEST(SunPosition, NowFromTheSystemZone) {
    // Denmark in summer: bias -60, daylight bias -60.
    NowZone now = nowTimeZone(ZoneState::Daylight, -60, -60);
    EXPECT_EQ(now.daylightItem, 1);
    EXPECT_EQ(now.zoneItem, 14);
    EXPECT_TRUE(now.message.empty());
    now = nowTimeZone(ZoneState::Daylight, -60, -120);
    EXPECT_EQ(now.daylightItem, 2);
    now = nowTimeZone(ZoneState::Daylight, 210, -30); // Newfoundland, odd bias
    EXPECT_FALSE(now.daylightItem);
    EXPECT_EQ(now.message, "Unexpected Daylight Savings Time bias = -30 minutes.");
    EXPECT_EQ(now.zoneItem, 9);
    now = nowTimeZone(ZoneState::Standard, -330, 0);
    EXPECT_FALSE(now.daylightItem); // standard time leaves the group as it is
    EXPECT_EQ(now.zoneItem, 21);
    now = nowTimeZone(ZoneState::Standard, -345, 0); // Nepal: no item, the selection stays
    EXPECT_FALSE(now.zoneItem);
    now = nowTimeZone(ZoneState::Unknown, 0, 0);
    EXPECT_FALSE(now.changed);
    EXPECT_EQ(now.message, "Time zone information not available in this system");
}

TEST(SunPosition, ClockTimesAndLabels) {
    struct Case {
        const char* text;
        double hours; // < 0: refused
    } cases[] = {{"12:00", 12}, {"09:30", 9.5}, {"23:59:59", 23 + 59 / 60.0 + 59 / 3600.0},
                 {"0:00", 0},   {"25:00", -1},  {"24:00", -1},
                 {"12:60", -1}, {"12", -1},     {"12:", -1},
                 {"ab:cd", -1}, {"", -1},       {"12:00:00:00", -1}};
    for (const Case& c : cases) {
        const auto t = parseClockTime(c.text);
        if (c.hours < 0)
            EXPECT_FALSE(t) << c.text;
        else {
            ASSERT_TRUE(t) << c.text;
            EXPECT_NEAR(*t, c.hours, 1e-12) << c.text;
        }
    }
    EXPECT_EQ(badClockTimeMessage("25:00"),
              std::string("Ugyldigt klokkeslæt: 25:00 (tt:mm, 00:00 til 23:59)"_cp));
    EXPECT_EQ(sunTransformLabel("", ""), "utm32nEwgs84");
    EXPECT_EQ(sunTransformLabel(" 33 ", "n "), "utm33nEwgs84");
}

TEST(SunPosition, LightAroundTheTarget) {
    SunPosition sun = sunPosition(172, 12, 1, 56, 12);
    SunLight light = sunLightPosition(sun, 100, 200);
    EXPECT_NEAR(light.x, 100 + 5000 * sun.directionX, 1e-9);
    EXPECT_NEAR(light.z, 200 + 5000 * sun.directionY, 1e-9);
    EXPECT_NEAR(light.y, 5000 * sinDeg(57.35), 1.0);
    EXPECT_TRUE(light.shining);
    // Below the horizon the light is off (its place is still computed).
    sun = sunPosition(355, 3, 1, 56, 12);
    ASSERT_LT(sun.altitude, 0);
    light = sunLightPosition(sun, 0, 0);
    EXPECT_LE(light.y, 0);
    EXPECT_FALSE(light.shining);
}

// The labels read with a point also where the locale writes a comma.
TEST(SunPosition, LabelsIgnoreTheLocale) {
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    if (std::setlocale(LC_NUMERIC, "da_DK.UTF-8") == nullptr)
        GTEST_SKIP() << "da_DK.UTF-8 is not installed";
    EXPECT_EQ(sunAngleLabel(174.25001), "174.3");
    EXPECT_EQ(sunAngleLabel(0.86), "  0.9");
    std::setlocale(LC_NUMERIC, saved.c_str());
}
