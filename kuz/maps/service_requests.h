#pragma once
// The other requests made of web service sources: WMS GetFeatureInfo at a clicked pixel,
// WFS GetFeature for the view or an area, WCS GetCoverage for the view or an area, and the
// file names their answers get. Pure functions; the caller downloads and loads.

#include "base/core/web_service_lists.h"
#include "kuz/maps/wms_requests.h"

#include <optional>
#include <string>

namespace zov::kuz {

// The GetFeatureInfo address of one source for the view at canvas pixel (x, y). With the
// axis order "NE" the box's eastings are the negated first world coordinates.
std::string featureInfoAddress(const base::WMS_Type& s, const MapCanvas& canvas, int x, int y,
                               const std::string& axisOrder, const std::string& epsg);

// The GetFeature address of a WFS source for the box between two world corners (the first
// coordinate the negated easting); nothing when the scale is outside the source's range.
std::optional<std::string> featureAddress(const base::WFS_Type& s, std::pair<double, double> a,
                                          std::pair<double, double> b, double scale);
// tempFolder + "wfs_" + Navn + ".gml".
std::string featureFile(const std::string& tempFolder, const base::WFS_Type& s);

struct CoverageRequest {
    std::string address;
    int columns = 0, rows = 0;
    double cell = 0;                                 // metres, after the server's limits
    double left = 0, top = 0, right = 0, bottom = 0; // the box snapped to whole cells
    bool basicAuthentication = false;
};

// GetCoverage for the view (the cell from the source's CellSize, 0.4 when it is no
// number); an empty image type becomes "tif" in the source.
std::optional<CoverageRequest> viewCoverageRequest(base::WCS_Type& s, const MapCanvas& canvas,
                                                   const std::string& epsg);
// GetCoverage for an area (c1 the smaller, c2 the larger corner) at `cell` metres.
std::optional<CoverageRequest> areaCoverageRequest(base::WCS_Type& s, double c1x, double c1y,
                                                   double c2x, double c2y, double cell,
                                                   double scale, const std::string& epsg);
// "WCS_<Navn>_<north km>_<east km>.tif" for the view (blanks as "_"); the area's name has
// no "WCS_" in front.
std::string coverageFileName(const base::WCS_Type& s, double north, double firstWorld,
                             bool forView);

} // namespace zov::kuz
