#pragma once
// The entity pass of the catalogue-to-DXF export: point records (6) and text records
// (10) are read in file order and grouped into entities by the geometry digit of
// their code (0 point, 1 and 2 string vertices, 3 first of three arc points, 8 closing,
// 9 last vertex, 7 not converted, texts 10). Consecutive records of one code key and
// digit form one element; a string is cut into parts of at most 92 vertices, each part
// starting where the one before ended.
//
// Unlike the historical pass, nothing read is dropped: a string still open at the end
// of the catalogue, or interrupted by a point of another digit of the same key, is
// written as an open string; arc points that define no circle are written as a line.

#include "cadconv/dxf/dxf_export_state.h"

#include <string>
#include <vector>

namespace zov::cadconv::dxf {

inline constexpr int kCatalogueChannel = 17;

// A point record that passes the filter, as the number and height texts after the
// entities label it: read from the first 80 columns, coordinates turned like the
// entities'.
struct PointLabel {
    std::string number;
    double x = 0, y = 0, height = 0;
};

class KeptRecords;

// Runs the pass of the run `state` over the records `kept` holds, or without them from
// the current position of the catalogue to its end. With `labels`, every point record
// that passes the filter is also kept there, in file order, so the catalogue is not read
// again for its texts.
void _readone_(ExportState& state, std::vector<PointLabel>* labels = nullptr,
               const KeptRecords* kept = nullptr);

} // namespace zov::cadconv::dxf
