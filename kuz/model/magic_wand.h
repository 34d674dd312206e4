#pragma once
// The magic wand: the connected region of similar colour around a pixel of a 24-bit
// copy of the map, for the raster-to-vector command. A flood fill through the four
// neighbours on the raw scanlines.

#include <cstdint>
#include <vector>

namespace zov::kuz {

// A 24-bit bitmap: rows of blue, green, red bytes, `stride` bytes apart.
struct Bitmap24 {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// One flag a pixel, row by row.
struct RegionMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> marked;

    RegionMask(int w, int h) : width(w), height(h), marked(static_cast<std::size_t>(w) * h) {}
    bool at(int x, int y) const { return marked[static_cast<std::size_t>(y) * width + x] != 0; }
};

// Marks in `mask` every pixel reachable from (seedX, seedY) through right, left, lower and
// upper neighbours whose three channels each lie within tolerance × 80 of the reference
// colour (0x00BBGGRR: red in the low byte). The seed itself is marked only when a
// neighbour leads back to it. The work stack grows as needed, so a region of any size
// fills completely. A seed outside the bitmap marks nothing.
void magicWand(const Bitmap24& bitmap, int seedX, int seedY, RegionMask& mask, double tolerance,
               std::uint32_t referenceColour);

} // namespace zov::kuz
