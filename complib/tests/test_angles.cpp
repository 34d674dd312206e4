// Angle conversions, bearings and the undefined-value test must reproduce the
// values stored catalogues were computed with (the library's 15-digit π).
#include <gtest/gtest.h>

#include "complib/angles.h"
#include "complib/fortran_format.h"

using namespace zov::complib;

namespace {

struct ToRadCase {
    const char* name;
    AngleUnit unit;
    double value;
    double radians;
};

class ToRadians : public ::testing::TestWithParam<ToRadCase> {};

TEST_P(ToRadians, MatchesTheUnitTable) {
    const auto& c = GetParam();
    EXPECT_NEAR(_torad_(c.value, c.unit), c.radians, 1e-12) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Units, ToRadians,
    ::testing::Values(
        ToRadCase{"gon_quarter", AngleUnit::Gon, 100.0, kPi / 2},
        ToRadCase{"gon_negative_gets_full_circle", AngleUnit::Gon, -100.0, 3 * kPi / 2},
        ToRadCase{"gon_small_negative", AngleUnit::Gon, -0.0010, kTwoPi - kPi * 0.001 / 200},
        ToRadCase{"gon_full_circle_not_reduced", AngleUnit::Gon, 400.0, 2 * kPi},
        ToRadCase{"degrees", AngleUnit::Degrees, 90.0, kPi / 2},
        ToRadCase{"radians_unchanged", AngleUnit::Radians, 1.25, 1.25},
        ToRadCase{"gms_half_minutes", AngleUnit::DegreesMinutesSeconds, 10.3000, 10.5 * kPi / 180},
        ToRadCase{"gms_sixty_seconds", AngleUnit::DegreesMinutesSeconds, 10.5960, 11.0 * kPi / 180},
        ToRadCase{"gms_seconds", AngleUnit::DegreesMinutesSeconds, 10.301550,
                  (10 + 30 / 60.0 + 15.5 / 3600) * kPi / 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FromRadians, PacksDegreesMinutesSeconds) {
    EXPECT_NEAR(_frrad_(kPi / 2, AngleUnit::DegreesMinutesSeconds), 90.0, 1e-9);
    EXPECT_NEAR(_frrad_(0.5 * kPi / 180, AngleUnit::DegreesMinutesSeconds), 0.3000, 1e-9);
    EXPECT_NEAR(
        _frrad_((10 + 30 / 60.0 + 15.5 / 3600) * kPi / 180, AngleUnit::DegreesMinutesSeconds),
        10.301550, 1e-9);
    // Never rounded up into the next degree.
    const double almost = (10 + 3599.99999 / 3600) * kPi / 180;
    EXPECT_NEAR(_frrad_(almost, AngleUnit::DegreesMinutesSeconds), 10.5959999999, 1e-8);
    EXPECT_NEAR(_frrad_(kPi, AngleUnit::Gon), 200.0, 1e-12);
    EXPECT_NEAR(_frrad_(kPi, AngleUnit::Degrees), 180.0, 1e-12);
}

// A packed angle taken to radians and back prints as it was: never a 60 in the
// seconds or minutes place for an angle a rounding error short of the next minute.
TEST(FromRadians, PackedAnglesComeBackToTheirOwnDigits) {
    for (int degrees : {0, 7, 89, 181, 359})
        for (int minutes = 0; minutes < 60; ++minutes)
            for (int seconds : {0, 1, 29, 30, 59}) {
                const double packed = degrees + minutes / 100.0 + seconds / 10000.0;
                const double back = _frrad_(_torad_(packed, AngleUnit::DegreesMinutesSeconds),
                                            AngleUnit::DegreesMinutesSeconds);
                ASSERT_EQ(formatF(back, 12, 5), formatF(packed, 12, 5))
                    << degrees << " " << minutes << " " << seconds;
            }
    // A negative angle keeps its digits with its sign.
    EXPECT_NEAR(_frrad_(-0.5 * kPi / 180, AngleUnit::DegreesMinutesSeconds), -0.3000, 1e-12);
}

TEST(FromRadians, RoundTripsEveryUnit) {
    for (AngleUnit unit :
         {AngleUnit::Gon, AngleUnit::Degrees, AngleUnit::DegreesMinutesSeconds, AngleUnit::Radians})
        for (double r : {0.1, 1.0, 2.5, 6.0})
            EXPECT_NEAR(_torad_(_frrad_(r, unit), unit), r, 1e-10);
}

TEST(UnitText, NamesTheFourUnitsAndKeepsThePreviousOtherwise) {
    EXPECT_EQ(angleUnitFromText("400 GON"), AngleUnit::Gon);
    EXPECT_EQ(angleUnitFromText("360 GRAD  "), AngleUnit::Degrees);
    EXPECT_EQ(angleUnitFromText("360 GMS"), AngleUnit::DegreesMinutesSeconds);
    EXPECT_EQ(angleUnitFromText("RAD"), AngleUnit::Radians);
    EXPECT_FALSE(angleUnitFromText("400 GONX"));
    EXPECT_NEAR(_torad_(90.0, "360 GRAD"), kPi / 2, 1e-12);
    EXPECT_NEAR(_torad_(90.0, "400 GONX"), kPi / 2, 1e-12); // still degrees
    EXPECT_NEAR(_frrad_(kPi / 2, "400 GON"), 100.0, 1e-12);
}

struct BearingCase {
    double b1, b2, bearing;
    int status;
};

TEST(Bearing, FromTheFirstAxisTowardTheSecond) {
    const BearingCase cases[] = {{10, 0, 0, 0},
                                 {-10, 0, kPi, 0},
                                 {0, 10, kPi / 2, 0},
                                 {0, -10, 3 * kPi / 2, 0},
                                 {0.000001, 0.000001, 0, 1},
                                 {-1, -1, 5 * kPi / 4, 0},
                                 {1, -1, 7 * kPi / 4, 0}};
    for (const auto& c : cases) {
        std::int32_t status = -1;
        EXPECT_NEAR(_alfa_(0, 0, c.b1, c.b2, status), c.bearing, 1e-12) << c.b1 << "," << c.b2;
        EXPECT_EQ(status, c.status);
    }
    EXPECT_DOUBLE_EQ(_afstan_(1, 2, 4, 6), 5.0);
}

TEST(Orthogonal, OffsetSideAndUndefinedOffset) {
    double offset = -2, p1 = 0, p2 = 0;
    _ortogo_(0, 0, 10, 0, 4, offset, p1, p2);
    EXPECT_NEAR(p1, 4, 1e-12);
    EXPECT_NEAR(p2, -2, 1e-12);
    offset = 2;
    _ortogo_(0, 0, 10, 0, 4, offset, p1, p2);
    EXPECT_NEAR(p2, 2, 1e-12);
    offset = kMissingReal;
    _ortogo_(0, 0, 10, 0, 4, offset, p1, p2);
    EXPECT_NEAR(p1, 4, 1e-12);
    EXPECT_NEAR(p2, 0, 1e-12);
    EXPECT_EQ(offset, 0.0);
}

TEST(Undefined, BoundsOfTheTest) {
    EXPECT_TRUE(_miss_real_(-999.999));
    EXPECT_TRUE(_miss_real_(-999.99905));
    EXPECT_FALSE(_miss_real_(-999.9985));
    EXPECT_FALSE(_miss_real_(-999));
    EXPECT_FALSE(_miss_real_(0));
}

TEST(Swaps, TextsAreCutOrPaddedToTheReceiver) {
    std::string a = "ABCDEFGH", b = "XY  ", work(16, ' ');
    _ombytc_(a, b, work);
    EXPECT_EQ(a, "XY      ");
    EXPECT_EQ(b, "ABCD");
    double x = 1, y = 2;
    _ombytr_(x, y);
    EXPECT_EQ(x, 2);
    std::int32_t i = 1, j = 2;
    _ombyti_(i, j);
    EXPECT_EQ(j, 1);
}

} // namespace

#include "run_fixture.h"

namespace {

class AnglesRun : public zov::complib::testing::RunFixture {};

TEST_F(AnglesRun, TheRunsAngleUnit) {
    EXPECT_NEAR(_torad_(100.0), kPi / 2, 1e-12); // the set-up's "400 GON"
    runState().parameters.setText(1, "360 GMS");
    EXPECT_NEAR(_frrad_(kPi / 2), 90.0, 1e-9);
    EXPECT_NEAR(_torad_(10.3), 10.5 * kPi / 180, 1e-12);
}

} // namespace
