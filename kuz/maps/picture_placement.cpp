#include "kuz/maps/picture_placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::kuz {

SimilarityPlacement placeBySimilarity(const view_type& rect, double a, double b, double tx,
                                      double ty) {
    const double s = std::hypot(a, b);
    const double cx = (rect.xmin + rect.xmax) / 2, cy = (rect.ymin + rect.ymax) / 2;
    // The mean of the four transformed corners is the image of the centre.
    const double hx = a * cx - b * cy + tx, hy = b * cx + a * cy + ty;
    const double halfWidth = s * (rect.xmax - rect.xmin) / 2;
    const double halfHeight = s * (rect.ymax - rect.ymin) / 2;
    SimilarityPlacement out;
    out.box = view_type{hx - halfWidth, hy - halfHeight, hx + halfWidth, hy + halfHeight, rect.rot};
    out.degrees = std::atan2(b, a) * 180 / std::numbers::pi;
    return out;
}

long gridPointEstimate(const view_type& rect, double spacing) {
    if (!(spacing > 0))
        return 0;
    return std::lrint((rect.ymax - rect.ymin) * ((rect.xmax - rect.xmin) / spacing) / spacing);
}

void gridHeightPoints(const view_type& rect, const GreyPicture& grey, double spacing, double minZ,
                      double maxZ, const std::function<void(const GridHeightPoint&)>& add) {
    const double w = rect.xmax - rect.xmin, h = rect.ymax - rect.ymin;
    if (!(spacing > 0) || !(w > 0) || !(h > 0) || grey.width <= 0 || grey.height <= 0 ||
        grey.values.size() < static_cast<std::size_t>(grey.width) * grey.height)
        return;
    int lightest = 0, darkest = 256;
    for (const std::uint8_t g : grey.values) {
        lightest = std::max<int>(lightest, g);
        darkest = std::min<int>(darkest, g);
    }
    const double range = lightest - darkest;
    // By index, so that a long row of steps does not drift past its last point.
    const long columns = static_cast<long>(std::ceil(w / spacing));
    const long rows = static_cast<long>(std::ceil(h / spacing));
    for (long i = 0; i < columns; ++i) {
        const double x = rect.xmin + i * spacing;
        if (!(x < rect.xmax))
            break;
        const long column =
            std::clamp(std::lrint(grey.width * (rect.xmax - x) / w), 0L, grey.width - 1L);
        for (long k = 0; k < rows; ++k) {
            const double y = rect.ymin + k * spacing;
            if (!(y < rect.ymax))
                break;
            const long row =
                std::clamp(std::lrint(grey.height * (rect.ymax - y) / h), 0L, grey.height - 1L);
            const int g = grey.values[static_cast<std::size_t>(row * grey.width + column)];
            const double z = range > 0 ? minZ + (g - darkest) * (maxZ - minZ) / range : minZ;
            add({x, y, z});
        }
    }
}

} // namespace zov::kuz
