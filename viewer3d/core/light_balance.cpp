#include "viewer3d/core/light_balance.h"

#include <algorithm>

namespace zov::viewer3d {

namespace {
// Where the eased sum reaches half its limit.
constexpr double lightSumHalf = 0.3;
} // namespace

double lightBalance(const std::vector<double>& strengths) {
    double sum = 0;
    for (double s : strengths)
        sum += std::max(s, 0.0);
    if (sum <= 0)
        return 1;
    return lightSumLimit / (sum + lightSumHalf);
}

double lightStrength(double constantAttenuation, double red, double green, double blue) {
    return std::max({red, green, blue, 0.0}) / std::max(constantAttenuation, 0.01);
}

} // namespace zov::viewer3d
