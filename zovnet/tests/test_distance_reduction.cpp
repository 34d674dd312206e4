// The distance that the adjustment compares with the coordinates: horizontal,
// scaled by the projection at the line and reduced to the geoid, each correction
// switched by its parameter.
#include "zovnet/distance_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zov::zovnet {
namespace {

class ScaledProjection : public ProjectionCorrections {
public:
    explicit ScaledProjection(bool firstAcross) : m_firstAcross(firstAcross) {}
    double lineScale(double a, double b) const override { return 1.0 + 1e-6 * (a + b) / 2000.0; }
    bool firstCoordinateAcrossAxis() const override { return m_firstAcross; }

private:
    bool m_firstAcross;
};

NetworkRecords twoPoints(double z1, double z2) {
    NetworkRecords net;
    NetworkPoint a, b;
    a.x = 1000.0, a.y = 3000.0, a.z = z1;
    b.x = 2000.0, b.y = 5000.0, b.z = z2;
    net.points = {a, b};
    net.nny = 0;
    net.npktber = 2;
    net.hmfaktor = 50.0 / 6378388.0;
    return net;
}

struct ReductionCase {
    const char* name;
    double zenith;
    double z1, z2;
    bool heightReduction, projectionCorrection, firstAcross;
    double expected; // for a slope distance of 1000 m
};

TEST(DistanceReduction, Table) {
    const double R = 6378388.0;
    const double s100 = std::sin(1.2);
    const ReductionCase cases[] = {
        {"both corrections off: horizontal distance", 1.2, 10.0, 30.0, false, false, false,
         1000.0 * s100},
        {"missing zenith counts as horizontal", kMissing, kMissing, kMissing, false, false, false,
         1000.0},
        {"second face gives the same distance", 2.0 * std::numbers::pi - 1.2, 0, 0, false, false,
         false, 1000.0 * s100},
        {"height reduction from the two end heights", std::numbers::pi / 2, 100.0, 300.0, true,
         false, false, 1000.0 * (1.0 - 200.0 / R)},
        {"an end without height uses the network mean", std::numbers::pi / 2, 100.0, kMissing, true,
         false, false, 1000.0 * (1.0 - 50.0 / R)},
        {"projection scale across the second coordinate", std::numbers::pi / 2, 0, 0, false, true,
         false, 1000.0 * (1.0 + 1e-6 * (3000.0 + 5000.0) / 2000.0)},
        {"projection scale across the first coordinate", std::numbers::pi / 2, 0, 0, false, true,
         true, 1000.0 * (1.0 + 1e-6 * (1000.0 + 2000.0) / 2000.0)},
    };
    for (const ReductionCase& c : cases) {
        NetworkRecords net = twoPoints(c.z1, c.z2);
        const ScaledProjection projection(c.firstAcross);
        net.settings.projection = &projection;
        net.settings.heightReduction = c.heightReduction;
        net.settings.projectionCorrection = c.projectionCorrection;
        double zenith = c.zenith;
        const ReducedDistance r = _getafs_(net, 1000.0, zenith, 0, 1);
        EXPECT_NEAR(r.distance, c.expected, 1e-9) << c.name;
        if (isMissing(c.zenith)) {
            EXPECT_DOUBLE_EQ(zenith, std::numbers::pi / 2) << c.name;
        }
    }
}

} // namespace
} // namespace zov::zovnet
