#pragma once
// The markers of a missing value, everywhere in memory and in every file reader.

namespace zov::base {

// The missing real (coordinate, height, angle, distance); a real within 1e-6 of it is
// undefined (isUndefinedReal in text.h).
inline constexpr double undefinedReal = -999.999;
// The missing integer (repetition counts, rotation, group, code-table integers).
inline constexpr int undefinedInteger = -999;

} // namespace zov::base
