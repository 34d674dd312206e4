#pragma once
// The Geodimeter export (ZOV2GEO): every point of a point catalogue as label lines
// 5= (point number), 4= (code) and, where present, 38= (first coordinate), 37=
// (second coordinate) and 39= (height), then a closing line ">".
//
// The coordinates are those the point reader gives (east first in every axis order),
// and the import writes them back through the point writer, so export then import
// gives the same points in north-first projects too.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::zovconv::geodimeter {

// The label lines of one point; missing values leave out their line.
std::vector<std::string> pointLabelLines(std::string_view number, std::string_view code,
                                         double first, double second, double height);

// Converts the point catalogue open on `catalogueChannel` to label lines on
// `outputChannel`; returns the number of points written.
std::int64_t exportPoints(int catalogueChannel, int outputChannel);

} // namespace zov::zovconv::geodimeter
