#include "kuz/model/magic_wand.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace zov::kuz {

namespace {

struct Reference {
    int red, green, blue;
    int limit;
};

bool matches(const Bitmap24& b, int x, int y, const Reference& r) {
    const std::uint8_t* p = b.bits + static_cast<std::ptrdiff_t>(y) * b.stride + 3 * x;
    return std::abs(p[2] - r.red) <= r.limit && std::abs(p[1] - r.green) <= r.limit &&
           std::abs(p[0] - r.blue) <= r.limit;
}

} // namespace

void magicWand(const Bitmap24& bitmap, int seedX, int seedY, RegionMask& mask, double tolerance,
               std::uint32_t referenceColour) {
    const int width = std::min(bitmap.width, mask.width);
    const int height = std::min(bitmap.height, mask.height);
    if (!bitmap.bits || seedX < 0 || seedY < 0 || seedX >= width || seedY >= height)
        return;
    // The channel limit as the original computes it: tolerance times 80, compared with
    // whole channel differences.
    const Reference ref{static_cast<int>(referenceColour & 0xff),
                        static_cast<int>((referenceColour >> 8) & 0xff),
                        static_cast<int>((referenceColour >> 16) & 0xff),
                        static_cast<int>(std::floor(tolerance * 80 + 1e-9))};
    std::vector<std::pair<int, int>> pending{{seedX, seedY}};
    static constexpr int dx[] = {1, -1, 0, 0};
    static constexpr int dy[] = {0, 0, 1, -1};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                continue;
            std::uint8_t& flag = mask.marked[static_cast<std::size_t>(ny) * mask.width + nx];
            if (flag || !matches(bitmap, nx, ny, ref))
                continue;
            flag = 1;
            pending.emplace_back(nx, ny);
        }
    }
}

} // namespace zov::kuz
