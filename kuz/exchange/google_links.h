#pragma once
// The Google Earth and Google Maps commands' core: the quad-block list of a network-linked
// KML set, the set itself (a master document with one region-bound network link per block
// and one KML document per block), and the Google Maps address of a map view. The window
// opens the results with QDesktopServices.

#include <string>
#include <string_view>
#include <vector>

namespace zov::kuz {

class Model;
class GeoTransform;
struct KmlOptions;

// The block of `bloknr` at a level: bloknr / 1000, / 100, / 10 (truncated) or bloknr itself
// for levels 1 to 4.
int blockAtLevel(int bloknr, int level);
// Every distinct block of the model's points (deleted ones included) at the level, as texts
// sorted as texts ("10" before "9").
std::vector<std::string> kmlBlockList(const Model& model, int level);

// The network set: "<folder>/<name>_<block>.kml" per block and the master `file` (the
// system's name) linking them ("<webAddress><file name>" when an address is given). Nothing is
// selected afterwards. False when the library is missing or a file cannot be written.
bool writeKmlNetworkSet(Model& model, const std::string& file, std::string_view placeName,
                        const std::string& label, KmlOptions& options, int level,
                        const std::vector<std::string>& blocks, std::string_view webAddress,
                        bool showFolders, GeoTransform& transform);

// trunc(8 - ln(d / 1000 * 1.6446 / sqrt(2 w^2)) / ln 2) for a view whose corners lie d metres
// apart on a map w pixels wide.
int googleMapsZoom(double cornerDistance, int mapWidthPixels);
// host + "/maps?ll=<lat>,<lon>&t=k&z=<zoom>", the angles with the geographic decimals.
std::string googleMapsUrl(std::string_view host, double latitudeDeg, double longitudeDeg, int zoom);
// The address for the view between model corners (x1, y1) and (x2, y2): its centre
// transformed to WGS84. Empty when the library is missing or the transformation fails.
std::string googleMapsViewUrl(std::string_view host, const std::string& label, double x1, double y1,
                              double x2, double y2, int mapWidthPixels, GeoTransform& transform,
                              const std::string& geoidFolder = {});

// The geographic box (degrees) of the model rectangle between (x1, y1) and (x2, y2), its two
// corners transformed like vertices; false when the library is missing or a corner fails.
bool geographicBox(const std::string& label, double x1, double y1, double x2, double y2,
                   double& north, double& south, double& east, double& west,
                   GeoTransform& transform, const std::string& geoidFolder = {});
// Latitude and longitude (degrees) of the rectangle's centre.
bool geographicCentre(const std::string& label, double x1, double y1, double x2, double y2,
                      double& latitudeDeg, double& longitudeDeg, GeoTransform& transform,
                      const std::string& geoidFolder = {});

// The default point icon: the placemark circle of Google's public icon set on `host`.
std::string defaultKmlIcon(std::string_view host);

} // namespace zov::kuz
