// The lights' sum is eased below white: a white surface facing every light keeps its
// shading, and more light still gives a brighter scene.

#include "viewer3d/core/light_balance.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zov::viewer3d;

namespace {

double easedSum(const std::vector<double>& strengths) {
    double sum = 0;
    for (double s : strengths)
        sum += s;
    return sum * lightBalance(strengths);
}

} // namespace

TEST(LightBalance, TheSumIsEasedBelowWhite) {
    // Eased sum = 0.8 S / (S + 0.3), worked by hand.
    const struct {
        const char* name;
        std::vector<double> strengths;
        double eased;
    } cases[] = {
        {"no light", {}, 0},
        {"camera light at 20", {1.25}, 1 / 1.55},
        {"camera light at 20 and the sun as it starts", {1.25, 2.0}, 0.8 * 3.25 / 3.55},
        {"camera light at 1", {1 / 0.99}, 0.8 * (1 / 0.99) / (1 / 0.99 + 0.3)},
        {"camera light at 99", {100}, 0.8 * 100 / 100.3},
        {"five lights at 99", {100, 100, 100, 100, 100}, 0.8 * 500 / 500.3},
        {"a black light", {0, 1.25}, 1 / 1.55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(easedSum(c.strengths), c.eased, 1e-12);
        EXPECT_LT(easedSum(c.strengths), lightSumLimit);
    }
    EXPECT_EQ(lightBalance({}), 1.0);
}

TEST(LightBalance, MoreLightIsBrighter) {
    // The sun beside the camera light, and a brighter slider.
    EXPECT_GT(easedSum({1.25, 2.0}), easedSum({1.25}));
    double last = 0;
    for (int position = 1; position <= 99; ++position) {
        const double eased = easedSum({lightStrength(1 - position / 100.0, 1, 1, 1)});
        EXPECT_GT(eased, last) << position;
        last = eased;
    }
    // The slider's ends differ clearly on the screen (some 45 of 255 grey levels).
    EXPECT_GT(easedSum({100}) - easedSum({1 / 0.99}), 0.175);
}

TEST(LightBalance, StrengthOfALight) {
    EXPECT_DOUBLE_EQ(lightStrength(0.8, 1, 1, 1), 1.25);
    EXPECT_DOUBLE_EQ(lightStrength(0.5, 1, 0, 0), 2.0);       // red counts by its red
    EXPECT_DOUBLE_EQ(lightStrength(0, 0.5, 0.25, 0.0), 50.0); // attenuation from 0.01
    EXPECT_DOUBLE_EQ(lightStrength(0.5, 0, 0, 0), 0.0);
}
