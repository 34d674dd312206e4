#pragma once
// Print to picture: the picture size in pixels from the ground size of one pixel and
// back, and the memory cap every picture and print render is held to.

#include "kuz/exchange/print_area.h"

#include <cstdint>
#include <string>

namespace zov::kuz {

// The largest picture a render makes: 32-bit pixels, so 256 million pixels are 1 GiB;
// and no side beyond what a painter addresses.
inline constexpr std::int64_t maxPicturePixels = 256LL * 1024 * 1024;
inline constexpr int maxPictureSide = 32000;

// True when a w x h picture may be made; otherwise `error` holds the Danish refusal
// ("Billedet er for stort: <w> x <h> punkter (højst ...)", or "Billedet har ingen
// størrelse" for a side of 0 or less).
bool pictureSizeAllowed(std::int64_t width, std::int64_t height, std::string* error);

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Pixel size left: scaleDenominator := round(metresPerPixel x 1000), 1000 when that is 0
// or less; the picture size of the area at that pixel size.
PictureSize applyPixelSize(PrintArea& area, double metresPerPixel);

// A size field left: the other side follows the area's ratio, and the pixel size (in
// scaleDenominator, text with two decimals in `pixelSizeText`) follows the width.
// Nothing for an area without extent or a size of 0 or less (no division by zero).
std::optional<PictureSize> applyPictureSide(PrintArea& area, bool widthLeft, std::int64_t width,
                                            std::int64_t height, std::string& pixelSizeText);

// A size field's text ("8 wide, no decimals, trimmed").
std::string pictureSideText(double pixels);

} // namespace zov::kuz
