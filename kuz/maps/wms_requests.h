#pragma once
// The GetMap requests of a WMS source: for the current view (tiles, layer groups and the
// widening of "Udvid WMS") and for an area picked on the map. Pure functions: the caller
// downloads, writes the world files and opens the pictures.

#include "base/core/web_service_lists.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zov::kuz {

// What the requests read of the map: world coordinates of a canvas pixel (the first is the
// negated easting), the canvas size and the scale denominator.
struct MapCanvas {
    std::function<std::pair<double, double>(double column, double row)> screenToWorld;
    int width = 0;
    int height = 0;
    double scale = 1000;
};

struct GetMapRequest {
    std::string file; // where the picture goes
    int width = 0;    // pixels
    int height = 0;
    double left = 0;     // easting of the left edge
    double top = 0;      // northing of the top edge
    double boxWidth = 0; // metres, for the world file
    double boxHeight = 0;
    std::string address;
    bool basicAuthentication = false; // the login is a plain user name
};

// The GetMap requests of one source for the view; none when the scale is outside the
// source's range. `epsg` is the EPSG code of the project's system ("-" for none: the
// source's own RefSys is sent). An empty image type becomes "png" in the source.
std::vector<GetMapRequest> viewGetMapRequests(base::WMS_Type& source, const MapCanvas& canvas,
                                              const std::string& epsg,
                                              const std::string& tempFolder, double extendFactor);

struct AreaGetMap {
    std::optional<GetMapRequest> request; // nothing when refused or outside the scale range
    std::string error;                    // the refusal's message
};

// The request of one source for the area (c1 the smaller, c2 the larger corner in world
// coordinates) at `pixelSize` metres a pixel: the box asked keeps the area's top-left
// corner and spans the rounded pixels, so its pixels are square and of the size asked. `file` is
// the name the caller chose (or the proposal of `areaPictureName`, qualified).
AreaGetMap areaGetMapRequest(base::WMS_Type& source, double c1x, double c1y, double c2x, double c2y,
                             double pixelSize, double scale, const std::string& epsg,
                             const std::string& file);

// The picture name an area request proposes: "<Navn>_<north km>_<east km>.png" (".gif",
// ".jpg" by the image type; no extension for another type).
std::string areaPictureName(const base::WMS_Type& source, double c1y, double c2x);

// The address as it may be traced or shown: a password sent in it becomes asterisks.
std::string maskedAddress(const std::string& address, const base::WMS_Type& source);

} // namespace zov::kuz
