#pragma once
// The lines the picture window collects from picked areas over the current picture:
// an HTML image-map area (mode 927) and a texture line "MESH" of the 3D code table
// (mode 935). Pixel and texture coordinates come from the picture's world rectangle.

#include "kuz/model/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz::selection {

// The picture the lines refer to: its bitmap size in pixels and its record (world
// rectangle and name; the texture line rewrites blanks of the name as "#").
struct PictureFrame {
    int width = 0;
    int height = 0;
    Picture_type* picture = nullptr;
};

// The vertices from `first` up to and including the first one with digit 8; empty when
// the object ends (digit 0, 7 or 9) or the list runs out before one.
std::vector<const punkttype*> closedRingFrom(const punkttype* first);

// The "<AREA SHAPE=POLY ...>" line for the ring; empty when the object is not closed or
// the picture has no extent.
std::string imageMapAreaLine(const PictureFrame& frame, const punkttype* first,
                             std::string_view address, std::string_view helpText);
// `imageMapArea`: prompts "Indtast web-adresse :" and "Indtast hjælpe-tekst :" and
// appends the line to `lines`. False when cancelled or nothing was added.
bool imageMapArea(const PictureFrame& frame, const punkttype* first,
                  std::vector<std::string>& lines);

// The "    MESH ..." line for the ring; empty as above.
std::string textureMeshLine(PictureFrame& frame, const punkttype* first, std::string_view code);
// `textureMeshLine`: prompts "Indtast kode :" and appends the line to `lines`.
bool textureMeshLine(PictureFrame& frame, const punkttype* first, std::vector<std::string>& lines);

} // namespace zov::kuz::selection
