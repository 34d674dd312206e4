#include "viewer3d/core/environment.h"
#include "platform/cp1252.h"

#include <cmath>
#include <random>

using namespace zov::platform::literals;

namespace zov::viewer3d {

namespace {

constexpr Colour rgb255(int r, int g, int b) {
    return Colour{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1};
}

constexpr Colour white{1, 1, 1, 1};
constexpr Colour blue{0, 0, 1, 1};
constexpr Colour deepBlue = rgb255(35, 35, 142);

SkyDome dayBands(double border) {
    SkyDome sky;
    sky.bands[0] = {0, border, white, blue, 4};
    sky.bands[1] = {border, 90, blue, deepBlue, 4};
    return sky;
}

} // namespace

SkyDome initialSky() {
    return dayBands(20);
}

SkyDome daySky() {
    return dayBands(15);
}

SkyDome nightSky(unsigned seed) {
    SkyDome sky;
    sky.bands[0] = {0, 5, rgb255(192, 192, 192), deepBlue, 4};
    sky.bands[1] = {5, 90, deepBlue, Colour{0, 0, 0.61f, 1}, 4};
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const std::pair<int, Colour> groups[] = {{700, white},
                                             {100, rgb255(255, 200, 200)},
                                             {100, rgb255(200, 200, 255)},
                                             {100, rgb255(255, 255, 200)}};
    for (const auto& [count, colour] : groups)
        for (int i = 0; i < count; ++i) {
            // Evenly over the upper half of the sphere: the sine of the elevation is uniform.
            const double elevation = std::asin(unit(random)) * 180 / M_PI;
            sky.stars.push_back({unit(random) * 360, elevation, colour});
        }
    return sky;
}

std::optional<Colour> skyColourAt(const SkyDome& sky, double elevation) {
    for (const SkyBand& band : sky.bands) {
        if (elevation < band.startAngle || elevation > band.stopAngle)
            continue;
        const double span = band.stopAngle - band.startAngle;
        const float t = span > 0 ? float((elevation - band.startAngle) / span) : 0.0f;
        const Colour& a = band.startColour;
        const Colour& b = band.stopColour;
        return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
    }
    return std::nullopt;
}

GridNet gridNet(const SceneGeometry& geometry, double cx, double cy, double r, double s,
                double maxHeight) {
    GridNet net;
    if (!(s > 0))
        return net;
    net.x0 = std::trunc((cx - r) / s) * s - s;
    net.y0 = std::trunc((cy - r) / s) * s - s;
    net.x1 = std::trunc((cx + r) / s) * s + s;
    net.y1 = std::trunc((cy + r) / s) * s + s;
    net.p0 = geometry.WorldToScreen(net.x0, net.y0, maxHeight);
    const Vec3 p1 = geometry.WorldToScreen(net.x0, net.y0 + s, maxHeight);
    net.p2 = geometry.WorldToScreen(net.x1, net.y1, maxHeight);
    net.d = std::hypot(p1.x - net.p0.x, p1.z - net.p0.z);
    net.minX = std::min(net.p0.x, net.p2.x);
    net.maxX = std::max(net.p0.x, net.p2.x);
    net.minZ = std::min(net.p0.z, net.p2.z);
    net.maxZ = std::max(net.p0.z, net.p2.z);
    const double n = net.d > 0 ? std::fabs(net.maxX - net.minX) / net.d : 0;
    if (n > 100) {
        net.message = std::string("Grid er for tæt: "_cp) + std::to_string(std::lround(n)) +
                      " trin (max. 100)";
        return net;
    }
    net.on = net.d > 0;
    return net;
}

PictureSize scaledPictureSize(int viewWidth, int viewHeight, double scale) {
    PictureSize size;
    size.width = static_cast<int>(std::nearbyint(viewWidth * scale));
    size.height = static_cast<int>(std::nearbyint(viewHeight * scale));
    size.dotsPerInch = static_cast<int>(std::nearbyint(96 * scale));
    if (size.width < 1 || size.height < 1)
        size.message = std::string("Billedet har ingen størrelse ("_cp) +
                       std::to_string(size.width) + " x " + std::to_string(size.height) +
                       " punkter)";
    else if (static_cast<long long>(size.width) * size.height > maxPicturePixels)
        size.message = "Billedet bliver " + std::to_string(size.width) + " x " +
                       std::to_string(size.height) + " punkter; det er for stort (max. " +
                       std::to_string(maxPicturePixels) + " punkter)";
    return size;
}

std::vector<std::uint32_t> cellPicture(const CellColours& colours, int width, int height) {
    std::vector<std::uint32_t> pixels;
    if (width < 1 || height < 1)
        return pixels;
    pixels.assign(std::size_t(width) * height, 0xFFFFFFFF);
    for (int r = 0; r < height && r < colours.rows; ++r)
        for (int c = 0; c < width && c < colours.columns; ++c)
            if (colours.at(r, c) >= 1)
                pixels[std::size_t(height - 1 - r) * width + c] = 0xFF000000;
    return pixels;
}

std::string pictureExtensionOfFilter(int index) {
    static const char* extensions[4] = {".bmp", ".gif", ".png", ".jpg"};
    return index >= 1 && index <= 4 ? extensions[index - 1] : "";
}

} // namespace zov::viewer3d
