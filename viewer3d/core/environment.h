#pragma once
// The sky dome by day and night, the reference grid net at a height and the picture
// output's sizes and cell picture. No Qt and no 3D kit.

#include "viewer3d/core/scene_geometry.h"
#include "viewer3d/core/scene_objects.h"
#include "viewer3d/core/terrain_analysis.h"

#include <array>
#include <optional>

#include <cstdint>
#include <string>
#include <vector>

namespace zov::viewer3d {

// The sky dome: two bands of elevation angles (degrees above the horizon), each running
// from its start colour at its lower edge to its stop colour at its upper edge, and stars
// on the upper dome. Below the horizon the dome draws nothing (the background shows).
struct SkyBand {
    double startAngle = 0, stopAngle = 0;
    Colour startColour, stopColour;
    int stacks = 4;
};
struct SkyStar {
    double azimuth = 0, elevation = 0; // degrees
    Colour colour;
};
struct SkyDome {
    std::array<SkyBand, 2> bands;
    std::vector<SkyStar> stars;
};
// The dome as the viewer starts: the day colours on bands of 0 to 20 and 20 to 90 degrees.
SkyDome initialSky();
// "Nat" unticked: white to blue up to 15 degrees, blue to deep blue above; no stars.
SkyDome daySky();
// "Nat" ticked: grey to dark blue up to 5 degrees, on to night blue above, and 1000 stars
// (700 white, 100 each of pale red, pale blue and pale yellow), placed by `seed`.
SkyDome nightSky(unsigned seed = 1);
// The dome's colour at an elevation, none below the horizon or above the zenith.
std::optional<Colour> skyColourAt(const SkyDome& sky, double elevation);

struct GridNet {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // world corners, one step beyond the box
    Vec3 p0, p2;                           // scene corners
    double d = 0;                          // the step in scene units
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool on = false;
    std::string message; // "Grid er for tæt: <n> trin (max. 100)" when switched off
};
// The grid net around the box of centre (cx, cy) and half width r, step s metres, placed at
// the world height maxHeight. A step of 0 or less gives no net.
GridNet gridNet(const SceneGeometry& geometry, double cx, double cy, double r, double s,
                double maxHeight);

// Pictures: the view picture is the view scaled by 1.5625 (Round, halves to even).
inline constexpr double viewPictureScale = 1.5625;
inline constexpr long long maxPicturePixels = 100'000'000;
struct PictureSize {
    int width = 0, height = 0;
    int dotsPerInch = 0;
    std::string message; // empty when the picture can be made
};
PictureSize scaledPictureSize(int viewWidth, int viewHeight, double scale = viewPictureScale);

// The cell picture: W x H pixels of 0xAARRGGBB, black where a cell is coloured, white
// elsewhere, row 0 of the grid at the bottom line.
std::vector<std::uint32_t> cellPicture(const CellColours& colours, int width, int height);

// The default extension for the save dialog's filter index (1 to 4), empty otherwise.
std::string pictureExtensionOfFilter(int index);

} // namespace zov::viewer3d
