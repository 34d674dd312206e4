#include "kuz/model/map_furniture.h"

#include <cmath>

namespace zov::kuz {

double netSpacingPixels(const ViewState& view, double spacing) {
    const view_type& v = view.current();
    const PixelPoint a = view.worldToScreen(v.xmin, v.ymin);
    const PixelPoint b = view.worldToScreen(v.xmin + spacing, v.ymin);
    return std::abs(static_cast<double>(b.x - a.x));
}

double scaleBarUnit(double scale) {
    static constexpr double limits[] = {15,     30,     75,     150,     300,     750,
                                        1500,   3000,   7500,   15000,   30000,   75000,
                                        150000, 300000, 750000, 1500000, 3000000, 7500000};
    static constexpr double units[] = {0.25, 0.5, 1,    2.5,  5,    10,    25,    50,    100,
                                       250,  500, 1000, 2500, 5000, 10000, 25000, 50000, 100000};
    for (std::size_t i = 0; i < std::size(limits); ++i)
        if (scale < limits[i])
            return units[i];
    // Beyond the table its steps go on: with S = m 10^n (1.5 <= m < 15) the unit is
    // 0.05, 0.1 or 0.25 times 10^n for m below 3, 7.5 and 15.
    const double n = std::floor(std::log10(scale / 1.5));
    const double m = scale / std::pow(10.0, n);
    const double factor = m < 3 ? 0.05 : m < 7.5 ? 0.1 : 0.25;
    return factor * std::pow(10.0, n);
}

std::vector<std::string> scaleBarLabels(double scale) {
    const double u = scaleBarUnit(scale);
    const bool km = scale > 149000;
    std::vector<std::string> labels;
    for (int j = 0; j <= 4; ++j) {
        const double value = km ? j * u * 0.001 : j * u;
        std::string text = std::to_string(static_cast<long long>(std::llround(value)));
        if (j == 4)
            text += km ? " km" : " m";
        labels.push_back(std::move(text));
    }
    return labels;
}

} // namespace zov::kuz
