#include "kuz/exchange/picture_size.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "platform/cp1252.h"

#include <cmath>

namespace zov::kuz {

using namespace zov::platform::literals;

bool pictureSizeAllowed(std::int64_t width, std::int64_t height, std::string* error) {
    if (width < 1 || height < 1) {
        if (error)
            *error = std::string("Billedet har ingen størrelse"_cp);
        return false;
    }
    if (width > maxPictureSide || height > maxPictureSide || width * height > maxPicturePixels) {
        if (error)
            *error = "Billedet er for stort: " + std::to_string(width) + " x " +
                     std::to_string(height) + std::string(" punkter (højst "_cp) +
                     std::to_string(maxPictureSide) + " punkter pr. side og " +
                     std::to_string(maxPicturePixels / (1024 * 1024)) + " mio. punkter i alt)";
        return false;
    }
    return true;
}

std::string pictureSideText(double pixels) {
    return base::trimBlanks(base::formatReal(pixels, 8, 0));
}

PictureSize applyPixelSize(PrintArea& area, double metresPerPixel) {
    const double scaled =
        base::isUndefinedReal(metresPerPixel) ? 0 : std::nearbyint(metresPerPixel * 1000);
    area.scaleDenominator = scaled <= 0 || scaled > 2e9 ? 1000 : static_cast<std::int32_t>(scaled);
    return {std::llround(std::fabs(2 * area.halfWidth) * 1000 / area.scaleDenominator),
            std::llround(std::fabs(2 * area.halfHeight) * 1000 / area.scaleDenominator)};
}

std::optional<PictureSize> applyPictureSide(PrintArea& area, bool widthLeft, std::int64_t width,
                                            std::int64_t height, std::string& pixelSizeText) {
    const double areaWidth = std::fabs(2 * area.halfWidth);
    const double areaHeight = std::fabs(2 * area.halfHeight);
    if (areaWidth <= 0 || areaHeight <= 0 || (widthLeft ? width : height) <= 0)
        return std::nullopt;
    const double ratio = areaWidth / areaHeight;
    PictureSize size{width, height};
    if (widthLeft)
        size.height = std::llround(static_cast<double>(width) / ratio);
    else
        size.width = std::llround(static_cast<double>(height) * ratio);
    if (size.width <= 0 || size.height <= 0)
        return std::nullopt;
    const double scaled = std::nearbyint(areaWidth / static_cast<double>(size.width) * 1000);
    area.scaleDenominator = scaled < 1 ? 1 : static_cast<std::int32_t>(std::min(scaled, 2e9));
    pixelSizeText = base::trimBlanks(base::formatReal(area.scaleDenominator * 0.001, 8, 2));
    return size;
}

} // namespace zov::kuz
