#pragma once
// Loading and looking up the reference-point table (reference_points.h): the points
// of a catalogue that pass the point filter, found again by point number.

#include <cstdint>
#include <functional>
#include <string_view>

namespace zov::complib {

// Appends the point records of the catalogue on `channel` that pass the filter
// after the first `count` entries; count becomes the new number of entries. A read
// error and a record met with 5000 points loaded are reported and end the loading.
void _lref_(int channel, std::int32_t& count);

// `_lref_` with a look at each point record that passes the filter and has a coordinate
// or height missing (an empty field, the filler, or a field that is no number): its line
// as `_rdrec_` leaves it and its line number go to `accept` before it is stored. When
// `accept` refuses one, the loading stops there and false is returned; `accept` reports
// why.
using PointRecordCheck = std::function<bool(std::string_view line, int lineNumber)>;
bool loadReferencePoints(int channel, std::int32_t& count, const PointRecordCheck& accept);

// The coordinates of the first of entries 1..n whose 12-character number equals
// `pointNumber`: status 0, or 2 when absent. An absent point is reported with
// `message` (up to 40 characters), ", punktnr : " and the number, unless the
// message begins with "INGEN".
void _fpunkt_(std::string_view pointNumber, std::int32_t n, std::string_view message, double& first,
              double& second, double& third, std::int32_t& status);

// Index 1..n of the first entry equal to the number, 0 when absent; a blank number
// is never found.
void _findit_(std::string_view pointNumber, std::int32_t n, std::int32_t& index);

// Positions the catalogue on `channel` after its last record, so that the next
// write appends; a last line without its line end gets one first.
void _appfil_(int channel);

} // namespace zov::complib
