#pragma once
// The Sokkia SDR export (ZOV2SOKKIA): a start line (STX), the fixed header record of
// the layout, one coordinate record "08KI" per point with zero-filled fixed-width
// numbers, and the end line (ETX "00000"). The records are the 08 records that the
// SDR import reads back.
//
// A negative value keeps its sign in front of the zeros ("-00012.500"), the form an
// SDR reader takes as a number.

#include "zovconv/sdr_import.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::zovconv::sdr {

// The header record of a layout (46 characters).
std::string_view headerRecord(Layout layout);

// `value` in Fw.3 with every blank as "0" and the sign first; asterisks when it does
// not fit.
std::string zeroFilled(double value, int width);

// The coordinate record of one point (54 characters in SDR2, 84 in SDR33). A missing
// height leaves its field blank. `tooWide` is set when a value did not fit its field.
std::string coordinateRecord(Layout layout, std::string_view pointNumber, std::string_view code,
                             double x, double y, double z, bool* tooWide = nullptr);

// Converts the point catalogue open on `catalogueChannel` to SDR lines on
// `sdrChannel`; returns the number of points read (those without both plane
// coordinates are counted but not written).
std::int64_t exportPoints(int catalogueChannel, int sdrChannel, Layout layout);

} // namespace zov::zovconv::sdr
