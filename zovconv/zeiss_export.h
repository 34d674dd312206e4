#pragma once
// The Zeiss REC 500 export (ZOV2ZEISS): one fixed 80-column line per point of a point
// catalogue, with a running number, point number, code and the labelled coordinates
// "Y ", "X " and "Z ". These are the lines that the REC 500 import reads back as
// points (content 1).

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::zovconv::zeiss {

// The line of one point; a missing height leaves "Z " and a blank field.
std::string pointLine(std::int64_t runningNumber, std::string_view pointNumber,
                      std::string_view code, double first, double second, double height);

// Converts the point catalogue open on `catalogueChannel` to REC 500 lines on
// `zeissChannel`; returns the number of points read. A point without both plane
// coordinates is not written but uses up its running number.
std::int64_t exportPoints(int catalogueChannel, int zeissChannel);

} // namespace zov::zovconv::zeiss
