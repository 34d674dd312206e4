#pragma once
// The GSI export (ZOV2LEICA): one block per point of a point catalogue, with the
// point number (word 11), the two plane coordinates (81 and 82, unit 0) and the
// height (83, unit 6), in GSI-8 or GSI-16 words, and a closing end-of-text line.
//
// Word 81 holds the easting and word 82 the northing as the instrument reads them:
// in a north-first project they are the second and first coordinate of the catalogue
// record, so a file written here and read back by the import gives the same points.

#include "zovconv/gsi_words.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zov::zovconv::gsi {

// The block line of one point; a missing value leaves its word blank. `blockNumber`
// counts from 1; past 9999 it starts again at 0, so no point loses its number.
// `tooWide` is set when a GSI-8 value does not fit its eight digits.
std::string pointBlockLine(WordForm form, std::int64_t blockNumber, std::string_view pointNumber,
                           double east, double north, double height, bool* tooWide = nullptr);
// The same into `line`, which keeps its storage from point to point.
void pointBlockLine(std::string& line, WordForm form, std::int64_t blockNumber,
                    std::string_view pointNumber, double east, double north, double height,
                    bool* tooWide = nullptr);

// Converts the point catalogue open on `catalogueChannel` to GSI lines on
// `gsiChannel`; returns the number of points written.
std::int64_t exportPoints(int catalogueChannel, int gsiChannel, WordForm form);

} // namespace zov::zovconv::gsi
