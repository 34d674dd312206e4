#pragma once
// Number text that never depends on the locale. Qt calls setlocale(LC_ALL, "") at
// start-up, after which printf("%f") and strtod write and expect a comma under a Danish
// locale; project files always use "." and no grouping. Everything here goes through
// std::to_chars / std::from_chars, which ignore the locale.

#include <optional>
#include <string>
#include <string_view>

namespace zov::platform {

// Appends what printf("%<width>.<decimals>f", value) writes in the C locale: the
// correctly rounded decimal of the binary value, right-justified in width (a wider
// number is never cut). decimals is clamped to 0..100, a negative width counts as 0.
void appendFixedText(std::string& out, double value, int width, int decimals);
std::string fixedText(double value, int width, int decimals);

// Appends what printf("%<width>d", value) writes.
void appendIntegerText(std::string& out, long long value, int width);
std::string integerText(long long value, int width);

// The whole text as a decimal number: optional sign ("+" too), digits, optional "."
// and digits, optional exponent. Nothing else is accepted, not even blanks.
std::optional<double> parseRealText(std::string_view text);

// The whole text as a 32-bit decimal integer with an optional sign; out of range is
// no number.
std::optional<int> parseIntegerText(std::string_view text);

} // namespace zov::platform
