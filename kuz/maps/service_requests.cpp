#include "kuz/maps/service_requests.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/maps/request_parts.h"

#include <algorithm>
#include <cmath>

namespace zov::kuz {

using namespace request_parts;

namespace {

std::string kilometres(double metres) {
    return base::trimBlanks(base::formatReal(metres / 1000, 12, 0));
}

// The common head of a GetCoverage address and the snapped box; the box is given by its
// top-left corner and its size.
std::optional<CoverageRequest> coverage(base::WCS_Type& s, double left, double top, double width,
                                        double height, double cell, double scale,
                                        const std::string& epsg) {
    if (outsideScale(s.minScale, s.maxScale, scale) || !(cell > 0))
        return std::nullopt;
    const std::string service =
        contains(base::danishUpperCase(s.URL), "SERVICE=WCS") ? "" : "&service=WCS";
    const int maxW = integerOf(s.maxWidth), maxH = integerOf(s.maxHeight);
    const std::string version = s.Wmtver.empty() ? std::string("VERSION=1.0.0") : s.Wmtver;
    const std::string crs = epsg == "-" ? s.RefSys : epsg;
    CoverageRequest r;
    const std::string creds = credentials(s.loginString, s.passwordString);
    r.basicAuthentication = !s.loginString.empty() && creds.empty();
    if (s.imageType.empty())
        s.imageType = "tif";
    if (maxW > 0 && roundEven(width / cell) > maxW)
        cell = width / maxW;
    if (maxH > 0 && roundEven(height / cell) > maxH)
        cell = height / maxH;
    r.cell = cell;
    r.columns = roundEven(width / cell);
    r.rows = roundEven(height / cell);
    r.left = left;
    r.top = top;
    r.right = left + r.columns * cell;
    r.bottom = top - r.rows * cell;
    r.address = s.URL + separatorFor(s.URL) + version + creds + "&CRS=" + encodedValue(crs) +
                service +
                "&REQUEST=GetCoverage&BBOX=" + bboxText(r.left, r.top, r.right, r.bottom) +
                "&Coverage=" + encodedValue(s.Layers) + "&WIDTH=" + std::to_string(r.columns) +
                "&HEIGHT=" + std::to_string(r.rows) + "&FORMAT=" + encodedValue(s.imageType) +
                parameter("servicename", s.ServiceName);
    return r;
}

} // namespace

std::string featureInfoAddress(const base::WMS_Type& s, const MapCanvas& canvas, int x, int y,
                               const std::string& axisOrder, const std::string& epsg) {
    auto [x1, y1] = canvas.screenToWorld(0, 0);
    auto [x2, y2] = canvas.screenToWorld(canvas.width, canvas.height);
    // The first world coordinate is the negated easting in both orders that have an
    // easting; the box must be the one the map of the view was asked for.
    if (axisOrder == "NE" || axisOrder == "EN") {
        x1 = -x1;
        x2 = -x2;
    }
    const std::string version = s.Wmtver.empty() ? std::string("VERSION=1.1.0") : s.Wmtver;
    const bool v130 = contains(version, "1.3.0");
    const std::string request = contains(version, "1.0.0") ? "feature_info" : "GetFeatureInfo";
    const std::string srs = epsg == "-" ? s.RefSys : epsg;
    return s.URL + separatorFor(s.URL) + version + credentials(s.loginString, s.passwordString) +
           (v130 ? "&CRS=" : "&SRS=") + encodedValue(srs) + "&REQUEST=" + request +
           "&BBOX=" + bboxText(x1, y1, x2, y2) + "&WIDTH=" + std::to_string(canvas.width) +
           "&HEIGHT=" + std::to_string(canvas.height) + (v130 ? "&I=" : "&X=") + std::to_string(x) +
           (v130 ? "&J=" : "&Y=") + std::to_string(y) + "&QUERY_LAYERS=" + encodedValue(s.Layers) +
           "&INFO_FORMAT=text/html&FEATURE_COUNT=10" + parameter("servicename", s.ServiceName);
}

std::optional<std::string> featureAddress(const base::WFS_Type& s, std::pair<double, double> a,
                                          std::pair<double, double> b, double scale) {
    if (outsideScale(s.minScale, s.maxScale, scale))
        return std::nullopt;
    const double ax = -a.first, bx = -b.first;
    const double xmin = std::min(ax, bx), xmax = std::max(ax, bx);
    const double ymin = std::min(a.second, b.second), ymax = std::max(a.second, b.second);
    const bool projected = std::fabs(ax) >= 180;
    auto number = [&](double v) {
        return base::trimBlanks(projected ? base::formatCoordinate(v)
                                          : base::formatGeographicCoordinate(v));
    };
    const std::string version = s.Wmtver.empty() ? std::string("VERSION=1.0.0") : s.Wmtver;
    std::string filterKey, filter;
    if (s.simpleFilter) {
        auto coordinate = [](double v) { return base::trimBlanks(base::formatCoordinate(v)); };
        filterKey = "&BBOX=";
        filter = coordinate(xmin) + "," + coordinate(ymin) + "," + coordinate(xmax) + "," +
                 coordinate(ymax);
        if (version != "VERSION=1.0.0")
            filter += "," + s.RefSys;
    } else {
        filterKey = "&Filter=";
        filter = "<Filter xmlns=\"http://www.opengis.net/ogc\"><BBOX><PropertyName>" +
                 s.GeomFields +
                 "</PropertyName><gml:Box xmlns:gml=\"http://www.opengis.net/gml\">"
                 "<gml:coordinates>" +
                 number(xmin) + "," + number(ymin) + " " + number(xmax) + "," + number(ymax) +
                 "</gml:coordinates></gml:Box></BBOX></Filter>";
    }
    return s.URL + separatorFor(s.URL) + version + "&REQUEST=GetFeature" +
           parameter("servicename", s.ServiceName) + "&TYPENAME=" + encodedValue(s.Layers) +
           filterKey + encodedValue(filter) + "&MAXFEATURES=" +
           (s.maxFeatures.empty() ? std::string("1000") : encodedValue(s.maxFeatures));
}

std::string featureFile(const std::string& tempFolder, const base::WFS_Type& s) {
    return tempFolder + "wfs_" + s.Navn + ".gml";
}

std::optional<CoverageRequest> viewCoverageRequest(base::WCS_Type& s, const MapCanvas& canvas,
                                                   const std::string& epsg) {
    int pos = 1, status = 0;
    double cell = base::nextReal(s.CellSize, pos, status);
    if (status != base::tokenFound || !(cell > 0))
        cell = 0.4;
    const auto a = canvas.screenToWorld(0, 0);
    const auto b = canvas.screenToWorld(canvas.width, canvas.height);
    const double x1 = -a.first, y1 = a.second, x2 = -b.first, y2 = b.second;
    return coverage(s, x1, y1, std::fabs(x2 - x1), std::fabs(y2 - y1), cell, canvas.scale, epsg);
}

std::optional<CoverageRequest> areaCoverageRequest(base::WCS_Type& s, double c1x, double c1y,
                                                   double c2x, double c2y, double cell,
                                                   double scale, const std::string& epsg) {
    return coverage(s, -c2x, c2y, c2x - c1x, c2y - c1y, cell, scale, epsg);
}

std::string coverageFileName(const base::WCS_Type& s, double north, double firstWorld,
                             bool forView) {
    return blanksToUnderscores((forView ? "WCS_" : "") + s.Navn + "_" + kilometres(north) + "_" +
                               kilometres(-firstWorld) + ".tif");
}

} // namespace zov::kuz
