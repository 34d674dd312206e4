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

namespace zov::cadconv::dxf {

inline constexpr int kCatalogueChannel = 17;

// Runs the pass from the current position of the catalogue to its end.
void _readone_();

} // namespace zov::cadconv::dxf
