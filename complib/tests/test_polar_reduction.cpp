// Polar reduction computes every output its inputs allow and leaves the others
// undefined; the write-backs of arguments 4 and 5 are part of the contract.
#include <gtest/gtest.h>

#include <cmath>

#include "complib/angles.h"
#include "complib/polar_reduction.h"

using namespace zov::complib;

namespace polar_reduction_test {

constexpr double U = kMissingReal;

struct Sight {
    double station[3] = {0, 0, 0};
    double slope = 100, zenith = kPi / 2, direction = 0, along = 0, across = 0, instrument = 1.5,
           target = 1.2, orientation = 0;
    double out[3] = {0, 0, 0};
    void run(const PolarSettings& s) {
        _polret_(station[0], station[1], station[2], slope, zenith, direction, along, across,
                 instrument, target, orientation, out[0], out[1], out[2], s);
    }
};

const PolarSettings kFlat{6378388.0, false, true};
const PolarSettings kCurved{6378388.0, true, true};

TEST(PolarReduction, FlatAndCurvedEarth) {
    Sight s;
    s.run(kFlat);
    EXPECT_NEAR(s.out[0], 100, 1e-9);
    EXPECT_NEAR(s.out[1], 0, 1e-9);
    EXPECT_NEAR(s.out[2], 0.3, 1e-9);
    Sight c;
    c.run(kCurved);
    const double d = 100 * (1 - 0.15 / 6378388);
    EXPECT_NEAR(c.out[0], d, 1e-9);
    EXPECT_NEAR(c.out[2], 0.3 + d * d * 0.5 / 6378388, 1e-9);
    EXPECT_NEAR(c.out[2], 0.300784, 1e-6);
    EXPECT_NEAR(c.slope, 100, 1e-9); // horizontal before the sea-level reduction
}

TEST(PolarReduction, SecondFaceIsWrittenBack) {
    Sight s;
    s.zenith = 3 * kPi / 2;
    s.run(kFlat);
    EXPECT_NEAR(s.zenith, kPi / 2, 1e-12);
    EXPECT_NEAR(s.out[0], 100, 1e-9);
}

TEST(PolarReduction, UndefinedInputs) {
    Sight noSlope;
    noSlope.slope = U;
    noSlope.run(kCurved);
    for (double v : noSlope.out)
        EXPECT_TRUE(_miss_real_(v));
    EXPECT_TRUE(_miss_real_(noSlope.slope));
    EXPECT_EQ(noSlope.zenith, kPi / 2);

    Sight noZenith;
    noZenith.zenith = U;
    noZenith.run(kCurved);
    EXPECT_TRUE(_miss_real_(noZenith.out[2]));
    EXPECT_NEAR(noZenith.out[0], 100, 1e-12);
    EXPECT_EQ(noZenith.slope, 100);

    Sight noInstrument;
    noInstrument.instrument = U;
    noInstrument.run(kFlat);
    EXPECT_TRUE(_miss_real_(noInstrument.out[2]));
    EXPECT_NEAR(noInstrument.out[0], 100, 1e-9);
    Sight lenient;
    lenient.instrument = U;
    lenient.run(PolarSettings{6378388.0, false, false});
    EXPECT_NEAR(lenient.out[2], -1.2, 1e-9);

    Sight noDirection;
    noDirection.direction = U;
    noDirection.run(kFlat);
    EXPECT_TRUE(_miss_real_(noDirection.out[0]));
    EXPECT_TRUE(_miss_real_(noDirection.out[1]));
    EXPECT_NEAR(noDirection.out[2], 0.3, 1e-9);

    Sight noOrientation;
    noOrientation.orientation = U;
    noOrientation.run(kFlat);
    EXPECT_TRUE(_miss_real_(noOrientation.out[0]));
    EXPECT_NEAR(noOrientation.out[2], 0.3, 1e-9);
}

TEST(PolarReduction, Eccentricities) {
    Sight s;
    s.along = 0.5;
    s.across = 0.2;
    s.run(kFlat);
    EXPECT_NEAR(s.out[0], 100.5, 1e-9);
    EXPECT_NEAR(s.out[1], 0.2, 1e-9);
    Sight u;
    u.along = U;
    u.across = U;
    u.run(kFlat);
    EXPECT_NEAR(u.out[0], 100, 1e-9);
    EXPECT_EQ(u.along, U);
}

} // namespace polar_reduction_test
