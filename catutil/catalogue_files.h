#pragma once
// What the catalogue utilities share beyond the record library: opening a file the run
// needs (the run fails, named, when it does not open), deleting a control file the run
// itself opened, a point record held whole, and placing fields at fixed columns of a
// listing line.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::catutil {

// Opens `name` on `channel`; when it does not open, the run fails with "Filen <name> kan
// ikke åbnes (<cause>) !"; a catalogue (kinds 7-9) of 0 bytes fails it as empty. A name
// beginning with "-" counts as not given (false, no message).
bool openInput(int channel, std::string_view name, int mode, int kind);
// Opens a file to be written; the same when it cannot be opened.
bool openOutput(int channel, std::string_view name, int mode, int kind);
// Opens the result listing and notes in the run state whether it opened. A listing that
// is not given ("-" or blank) is no listing; one that is given and cannot be opened gets
// the message above. False in both cases.
bool openListing(int channel, std::string_view name, int mode);

// Deletes the file that `name` of `kind` resolves to; only call it for a file the run
// opened.
void deleteFile(std::string_view name, int kind);

// A point record with the five extra values the point reader leaves for it.
struct PointRecord {
    std::string number = std::string(12, ' ');
    std::string code = std::string(10, ' ');
    std::string origin = std::string(12, ' ');
    double first = 0, second = 0, third = 0;
    std::array<double, 3> extraReals{};
    std::array<std::int32_t, 2> extraIntegers{};
    // The number as it stood in the file, without blanks: longer than `number` when the
    // 12 columns cut it.
    std::string wholeNumber;
};

// Reads the point record of a line as `_rpkt_` reads it, with its extra values.
PointRecord readPoint(std::string_view line);
// Writes the point with its own extra values.
void writePoint(int channel, PointRecord point);

// Copies `text` into `line` from 1-based `column` on, lengthening the line when
// needed; nothing for a column below 1.
void put(std::string& line, int column, std::string_view text);

// The 1-based position of the last non-blank character (`_chrnbl_`), 1 when blank.
int lastNonBlank(std::string_view text);

// Text without its leading and trailing blanks.
std::string trimmed(std::string_view text);

// The listing decimals: coordinates, heights, distances.
int coordinateDecimals();
int heightDecimals();
int distanceDecimals();

// A real of a listing as Fw.d, or blanks over the width when the value is missing.
std::string listingReal(double value, int width, int decimals);
// A coordinate of a listing: fewer decimals rather than asterisks (formatCoordinate), or
// blanks over the width when the value is missing.
std::string listingCoordinate(double value, int width, int decimals);

} // namespace zov::catutil
