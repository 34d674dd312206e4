#pragma once
// How strongly the scene's lights shine together. Each light's own strength is its
// brightness slider's (1 / constant attenuation, at least 1.01) times the brightest channel
// of its colour; lit by several such lights at once, or by one, a white surface would be
// white wherever it faces them. The sum is eased below white: the lights keep their shares,
// and more light, or a brighter slider, still gives a brighter scene.

#include <vector>

namespace zov::viewer3d {

// The most the eased sum of the lights reaches: a white surface facing them stays below
// white beside the scene's ambient light (0.1 of white) and the lights' own (0.05 each).
inline constexpr double lightSumLimit = 0.8;

// The factor every light's strength is multiplied by (its constant attenuation divided by):
// the eased sum limit x S / (S + 0.3) over the sum S, 1 for no light.
double lightBalance(const std::vector<double>& strengths);

// A light's own strength: 1 / its constant attenuation (from 0.01) times the brightest of
// its colour's channels.
double lightStrength(double constantAttenuation, double red, double green, double blue);

} // namespace zov::viewer3d
