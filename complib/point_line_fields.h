#pragma once
// A catalogue line tokenised once, for the passes that read whole catalogues of point
// records (ZOV2MST): the bounds of every field are found in one pass over the line's
// bytes, and the record code, the point number, the code, the three coordinates and the
// origin text are taken from them, the numbers straight from the bytes. Only a line of
// the plain shape is read here (a record code of digits first, numbers of an optional
// '-', digits and an optional '.' and decimals, at most 126 bytes); any other line is
// left to the general readers, so every line reads exactly as `readRecordCode` and then
// `readPointOfLine` read it.

#include <array>
#include <cstdint>
#include <string_view>

namespace zov::complib {

struct PointLineFields {
    int code = 8;       // the record code, as `readRecordCode` gives it
    int codeCursor = 1; // the cursor `readRecordCode` leaves behind it
    // Record 6 only (`code` 6): the fields exactly as `readPointOfLine` gives them, the
    // texts upper-cased and blank-padded to 12, 10 and 12 characters (in arrays of 16).
    std::array<char, 16> number{}, pointCode{}, origin{};
    double first = 0, second = 0, third = 0;
    // The separators of the line read before and its field bounds (each field's first
    // byte and the separator behind it), which serve a line whose separators stand where
    // its did.
    std::uint64_t layout[2] = {0, 0};
    std::array<std::uint8_t, 16> bounds{};
    std::uint8_t fieldCount = 0;
};

// Reads the record code of `line` (a line as read, neither cut nor padded) and, for a
// point record, its fields behind it; the first two coordinates exchanged when
// `northFirst` (as `readPointOfLine` does for a north-first coordinate system). The origin
// is read when `withOrigin`. False when the line is not of the plain shape: then nothing
// is told, and the general readers read it.
bool readPlainPointLine(std::string_view line, bool withOrigin, bool northFirst,
                        PointLineFields& fields);

} // namespace zov::complib
