#include "base/core/terrain_colours.h"

#include <algorithm>
#include <cmath>

namespace zov::base {

namespace {

int roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

std::uint8_t channel(double c, double f) {
    if (c == 0)
        return 0;
    return static_cast<std::uint8_t>(std::clamp(roundHalfEven(255 * std::pow(c * f, 0.8)), 0, 255));
}

} // namespace

Rgb wavelengthToRGB(double wavelength) {
    if (!std::isfinite(wavelength))
        return {0, 0, 0};
    const double l = wavelength;
    const double w = std::trunc(l);
    double r = 0, g = 0, b = 0;
    if (w >= 380 && w < 440) {
        r = -(l - 440) / 60;
        b = 1;
    } else if (w >= 440 && w < 490) {
        g = (l - 440) / 50;
        b = 1;
    } else if (w >= 490 && w < 510) {
        g = 1;
        b = -(l - 510) / 20;
    } else if (w >= 510 && w < 580) {
        r = (l - 510) / 70;
        g = 1;
    } else if (w >= 580 && w < 645) {
        r = 1;
        g = -(l - 645) / 65;
    } else if (w >= 645 && w <= 780) {
        r = 1;
    }
    double f = 0;
    if (w >= 380 && w < 420)
        f = 0.3 + 0.7 * (l - 380) / 40;
    else if (w >= 420 && w <= 700)
        f = 1;
    else if (w >= 701 && w <= 780)
        f = 0.3 + 0.7 * (780 - l) / 80;
    return {channel(r, f), channel(g, f), channel(b, f)};
}

Rgb fractionToRGB(double fraction, int spectrumMin, int spectrumMax) {
    double wavelength = spectrumMin + double(spectrumMax - spectrumMin) * fraction;
    const double low = std::min(spectrumMin, spectrumMax),
                 high = std::max(spectrumMin, spectrumMax);
    wavelength = std::clamp(std::isfinite(wavelength) ? wavelength : low, low, high);
    return wavelengthToRGB(wavelength);
}

Rgb spectrumScaleColour(int x, int width, int spectrumMin, int spectrumMax) {
    const double fraction = width > 1 ? double(x) / (width - 1) : 0.0;
    return fractionToRGB(fraction, spectrumMin, spectrumMax);
}

Rgb blendScaleColour(int x, int width, const Rgb& start, const Rgb& end) {
    Rgb out{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double step = width > 0 ? double(x) * (int(end[i]) - int(start[i])) / width : 0.0;
        out[i] = static_cast<std::uint8_t>(std::clamp(int(start[i]) + roundHalfEven(step), 0, 255));
    }
    return out;
}

void pickSpectrumLimit(int mode, int x, int width, int& spectrumMin, int& spectrumMax) {
    if (width <= 0)
        return;
    const int part = roundHalfEven(double(x) / width * (spectrumMax - spectrumMin));
    if (mode == 1)
        spectrumMin += part;
    else if (mode == 2)
        spectrumMax = spectrumMin + part;
}

} // namespace zov::base
