#pragma once
// The file run's short road for the line nearly every catalogue is made of: a point record
// of plain numbers (" 6 17 FIKS 6223921.408 575402.112 40.000 GPS"). Each function gives
// exactly what base's general readers and writers give (nextReal, the token readers,
// appendReal) or declines, and the caller then takes the general road: a million points
// spent more time in those than in the transformation itself.

#include "base/core/undefined_values.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zov::transform {

// base::isUndefinedReal, inline for the roads that ask it several times a point.
inline bool kmsIsUndefinedReal(double x) {
    const double d = x - base::undefinedReal;
    return d < 1e-6 && d > -1e-6;
}

// A token of decimal digits with at most one "." between digits, after an optional sign, of
// at most 15 digits: its value as nextReal reads it (1e-13 added to the magnitude). False
// for any other token, which nextReal decides.
bool kmsPlainReal(std::string_view token, double& value);

// appendReal(out, x, width, decimals), without the general conversion where the value is
// ordinary (at least one unit of the last decimal, below 2^52 of them, 0-9 decimals).
void kmsAppendReal(std::string& out, double x, int width, int decimals);

// The fields of a record 6 line up to its height, when every one is plain: blanks and tabs
// between them (no comma, no quote in the line), number and code present, both coordinates
// plain reals, the height a plain real, dashes or missing. `number` and `code` are views into
// the line as written (the readers upper-case them); `rest` is where the fields after the
// height begin, as the general reader leaves it.
struct KmsPlainPoint {
    std::string_view number, code;
    double first = 0, second = 0, height = 0; // height undefinedReal when dashes or missing
    std::size_t rest = 0;
};
bool kmsReadPlainPoint(std::string_view line, KmsPlainPoint& point);
// The same for a line known to hold no comma and no quote: the file run's reader looks for
// them as it looks for the line's end.
bool kmsReadPlainPointWithoutSeparators(std::string_view line, KmsPlainPoint& point);

// A record 6 line as the file run writes it (" 6 ", number and code upper-cased and padded
// to their widths, the coordinates and the height in 12 columns, dashes where undefined, the
// tail, CR LF), for a number and code of a plain line. False, with `out` as it was, when a
// value is not ordinary: the general writer then writes the line.
struct KmsPlainPointOut {
    std::string_view number, code;
    double first = 0, second = 0, height = 0;
    int planeDecimals = 3, heightDecimals = 3;
    std::string_view tail;
    // Where the bytes of number and code may be read up to (the end of their line), so a
    // short name is taken eight bytes at a time; null reads only their own bytes.
    const char* readable = nullptr;
};
bool kmsAppendPlainPointLine(std::string& out, const KmsPlainPointOut& point);

// The same written from `to`, which has kmsPlainPointLineRoom(point) bytes: the end of the
// line, or null (the bytes there then mean nothing).
inline std::size_t kmsPlainPointLineRoom(const KmsPlainPointOut& point) {
    // Each name field is written over 16 blanks, each value in at most 24 columns.
    return 3 + point.number.size() + 16 + 1 + point.code.size() + 16 + 1 + 3 * (24 + 2) +
           point.tail.size() + 2;
}
char* kmsWritePlainPointLine(char* to, const KmsPlainPointOut& point);

} // namespace zov::transform
