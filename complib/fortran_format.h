#pragma once
// Fortran-style edit descriptors for fixed columns: Fw.d, Iw and Aw. Every record
// writer and listing formatter of the computation side uses these, never printf, so
// that numbers do not depend on the locale.
//
// Rounding rule: a real is rounded in decimal, half away from zero, on the shortest
// decimal text that reads back as the same double (std::to_chars). So 2.675, which a
// user typed and the catalogue stores as "2.675", gives 2.68 with F5.2, although the
// nearest double lies just below 2.675; binary noise never decides a rounding.
//
// Layout: right-justified; a minus sign for a negative value that does not round to
// zero (a value that rounds to zero prints without sign); a zero before the decimal
// point when the field has room for it, else the point stands first (".500" in F4.3);
// always a decimal point (F6.0 of 1234.4 gives " 1234."). A value that does not fit,
// an infinity or a NaN fills the field with asterisks.

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::complib {

// Fw.d of `value`: exactly `width` characters. `decimals` below 0 counts as 0.
std::string formatF(double value, int width, int decimals);
// Iw of `value`: exactly `width` characters.
std::string formatI(std::int64_t value, int width);
// The same two straight into `out`, which holds at least `width` characters.
void formatFTo(char* out, int width, double value, int decimals);
void formatITo(char* out, int width, std::int64_t value);
// Fw.d of `value` written into `out` (room for `width` characters) without the blanks
// before it, as a view into `out`: what formatFTo writes, its leading blanks left out.
std::string_view formatFTrimmedTo(char* out, int width, double value, int decimals);
// A count for a message: right-aligned in `width` like Iw, but never asterisks: a count
// that needs more columns takes them, so "1000000 poster konverteret" is printed whole.
std::string formatCount(std::int64_t count, int width);
// Aw of `text`: the first `width` characters, or the text right-justified in `width`.
std::string formatA(std::string_view text, int width);
// `value` rounded to `decimals` decimals by the rule above.
double roundDecimal(double value, int decimals);

} // namespace zov::complib
