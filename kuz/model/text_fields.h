#pragma once
// The token readers and number formatters the catalogue reader and writer use, with
// the suite's rules: 1-based positions, blank/TAB/comma separators, status 0 found,
// -1 end of line, 1 malformed; "." is always the decimal mark, whatever the locale.
// (These follow the base library's record-line rules exactly, so that a line written
// here reads the same everywhere.)

#include <string>
#include <string_view>

namespace zov::kuz::text {

inline constexpr int keepCase = 99;

// The next token; a-z upper-cased unless status is keepCase on entry.
std::string nextToken(std::string_view line, int& pos, int& status);
int nextInteger(std::string_view line, int& pos, int& status);
double nextReal(std::string_view line, int& pos, int& status);

std::string padLeft(std::string_view text, std::size_t n);
std::string padRight(std::string_view text, std::size_t n);
std::string_view trimBlanks(std::string_view text);
std::string_view trimTrailingBlanks(std::string_view text);

// "%<width>.<decimals>f" with "."; never cut; an undefined value gives width dashes.
std::string formatReal(double x, int width, int decimals);
// The same without the undefined rule.
std::string formatFixed(double x, int width, int decimals);
std::string formatInt(long long value);

} // namespace zov::kuz::text
