#pragma once
// The colour ramps of terrain pictures: a rainbow spectrum computed from light
// wavelengths and a two-colour blend, shared by the graphic editor's 3D terrain export and
// the 3D viewer. No Qt here.

#include <array>
#include <cstdint>

namespace zov::base {

using Rgb = std::array<std::uint8_t, 3>;

// Red, green, blue of light of `wavelength` nanometres (380 to 780 visible, black
// outside), with the intensity falling off towards both ends.
Rgb wavelengthToRGB(double wavelength);

// The colour of `fraction` (0 to 1) of the spectrum from spectrumMin to spectrumMax nm.
Rgb fractionToRGB(double fraction, int spectrumMin, int spectrumMax);

// Pixel column x of a scale `width` pixels wide: the spectrum at x / (width - 1), or each
// channel blended from `start` to `end` as start + Round(x (end - start) / width).
Rgb spectrumScaleColour(int x, int width, int spectrumMin, int spectrumMax);
Rgb blendScaleColour(int x, int width, const Rgb& start, const Rgb& end);

// A click at pixel column x of the scale: mode 1 moves the lower limit by the part of the
// range left of the click, mode 2 puts the upper limit there.
void pickSpectrumLimit(int mode, int x, int width, int& spectrumMin, int& spectrumMax);

} // namespace zov::base
