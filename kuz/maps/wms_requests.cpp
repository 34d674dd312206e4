#include "kuz/maps/wms_requests.h"

#include "kuz/maps/http_download.h"
#include "kuz/maps/request_parts.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zov::kuz {

using namespace platform::literals;

namespace {

using request_parts::bboxText;
using request_parts::blanksToUnderscores;
using request_parts::contains;
using request_parts::integerOf;
using request_parts::roundEven;

std::string upper(std::string_view text) {
    return base::danishUpperCase(text);
}

bool outsideSourceScale(const base::WMS_Type& s, double scale) {
    return request_parts::outsideScale(s.minScale, s.maxScale, scale);
}

// The parts of the address every GetMap of a source shares.
struct Common {
    std::string version, request, srsKey, srs, credentials, servicename, format, transparent,
        separator;
    bool basic = false;
};

Common common(base::WMS_Type& s, const std::string& epsg) {
    Common c;
    c.version = s.Wmtver.empty() ? std::string("VERSION=1.1.0") : s.Wmtver;
    c.request = contains(c.version, "1.0.0") ? "map" : "GetMap";
    c.srsKey = contains(c.version, "1.3.0") ? "&CRS=" : "&SRS=";
    c.srs = request_parts::encodedValue(epsg == "-" ? s.RefSys : epsg);
    c.credentials = request_parts::credentials(s.loginString, s.passwordString);
    c.basic = !s.loginString.empty() && c.credentials.empty();
    c.servicename = request_parts::parameter("servicename", s.ServiceName);
    if (s.imageType.empty())
        s.imageType = "png";
    c.format = request_parts::encodedValue(s.imageType);
    c.transparent = s.Transparent ? "TRUE" : "FALSE";
    c.separator = request_parts::separatorFor(s.URL);
    return c;
}

std::string layersParameter(const std::string& layers) {
    return request_parts::parameter("Layers", layers);
}

std::string stylesParameter(const std::string& layers) {
    if (layers.empty())
        return {};
    return "&Styles=" +
           std::string(static_cast<std::size_t>(std::count(layers.begin(), layers.end(), ',')),
                       ',');
}

} // namespace

std::vector<GetMapRequest> viewGetMapRequests(base::WMS_Type& s, const MapCanvas& canvas,
                                              const std::string& epsg,
                                              const std::string& tempFolder, double extendFactor) {
    std::vector<GetMapRequest> requests;
    if (outsideSourceScale(s, canvas.scale))
        return requests;
    const std::string service = contains(upper(s.URL), "SERVICE=WMS") ? "" : "&service=WMS";
    std::string exceptions;
    if (!contains(upper(s.URL), "EXCEPTIONS"))
        exceptions = contains(s.Wmtver, "1.1.1") || contains(s.Wmtver, "1.1.3")
                         ? "&EXCEPTIONS=application/vnd.ogc.se_xml"
                         : "&EXCEPTIONS=XML";
    const int maxW = integerOf(s.maxWidth), maxH = integerOf(s.maxHeight);
    const Common c = common(s, epsg);

    std::vector<std::string> groups;
    if (s.sepLayers)
        groups = base::splitToList(s.Layers, ",");
    else
        groups.push_back(s.Layers);
    int columns = 1, rows = 1;
    if (s.useTiles && maxW > 0 && maxH > 0) {
        columns = canvas.width / maxW + 1;
        rows = canvas.height / maxH + 1;
    }
    const std::string extension = contains(upper(s.imageType), "JPEG") ? ".jpg" : ".png";
    for (const std::string& group : groups) {
        for (int k = 1; k <= columns; ++k) {
            for (int l = 1; l <= rows; ++l) {
                GetMapRequest r;
                r.file = tempFolder +
                         blanksToUnderscores("wms_" + s.Navn + "_" +
                                             (s.sepLayers ? group + "_" : std::string()) +
                                             std::to_string(k) + std::to_string(l) + extension);
                int W = 0, H = 0;
                if (columns > 1 || rows > 1) {
                    W = maxW;
                    H = maxH;
                } else {
                    W = roundEven(canvas.width * extendFactor);
                    H = roundEven(canvas.height * extendFactor);
                    if (maxW > 0 && maxW < canvas.width) {
                        H = roundEven(static_cast<double>(maxW) * H / canvas.width);
                        W = maxW;
                    } else if (maxH > 0 && maxH < canvas.height) {
                        W = roundEven(static_cast<double>(maxH) * W / canvas.height);
                        H = maxH;
                    }
                }
                r.width = W;
                r.height = H;
                const bool tiled = columns > 1 || rows > 1;
                const auto a = tiled ? canvas.screenToWorld((k - 1.0) * W, (l - 1.0) * H)
                                     : canvas.screenToWorld(0, 0);
                const auto b = tiled ? canvas.screenToWorld(1.0 * k * W, 1.0 * l * H)
                                     : canvas.screenToWorld(canvas.width, canvas.height);
                double x1 = -a.first, y1 = a.second, x2 = -b.first, y2 = b.second;
                const double e = (extendFactor - 1) / 2;
                const double dx = std::fabs(x2 - x1), dy = std::fabs(y2 - y1);
                x1 -= e * dx;
                x2 += e * dx;
                y1 += e * dy;
                y2 -= e * dy;
                r.left = x1;
                r.top = y1;
                r.boxWidth = std::fabs(x2 - x1);
                r.boxHeight = std::fabs(y2 - y1);
                const std::string layers = layersParameter(s.sepLayers ? group : s.Layers);
                r.address = s.URL + c.separator + c.version + c.credentials + c.srsKey + c.srs +
                            service + "&REQUEST=" + c.request +
                            "&BBOX=" + bboxText(x1, y1, x2, y2) + layers +
                            stylesParameter(s.sepLayers ? group : s.Layers) +
                            "&WIDTH=" + std::to_string(W) + "&HEIGHT=" + std::to_string(H) +
                            "&FORMAT=" + c.format + "&TRANSPARENT=" + c.transparent + exceptions +
                            c.servicename;
                r.basicAuthentication = c.basic;
                requests.push_back(std::move(r));
            }
        }
    }
    return requests;
}

std::string areaPictureName(const base::WMS_Type& s, double c1y, double c2x) {
    std::string name = s.Navn + "_" + base::trimBlanks(base::formatReal(c1y / 1000, 12, 0)) + "_" +
                       base::trimBlanks(base::formatReal(-c2x / 1000, 12, 0));
    const std::string type = upper(s.imageType);
    if (contains(type, "PNG"))
        name += ".png";
    else if (contains(type, "GIF"))
        name += ".gif";
    else if (contains(type, "JPEG"))
        name += ".jpg";
    return name;
}

AreaGetMap areaGetMapRequest(base::WMS_Type& s, double c1x, double c1y, double c2x, double c2y,
                             double pixelSize, double scale, const std::string& epsg,
                             const std::string& file) {
    AreaGetMap result;
    if (outsideSourceScale(s, scale) || !(pixelSize > 0))
        return result;
    std::string exceptions;
    if (!contains(s.URL, "EXCEPTIONS"))
        exceptions = contains(s.Wmtver, "1.1.1") || contains(s.Wmtver, "1.1.3")
                         ? "&EXCEPTIONS=application/vnd.ogc.se_xml"
                         : "&EXCEPTIONS=XML";
    const int W = roundEven((c2x - c1x) / pixelSize), H = roundEven((c2y - c1y) / pixelSize);
    const std::string maxW = base::trimBlanks(s.maxWidth), maxH = base::trimBlanks(s.maxHeight);
    if (!maxW.empty() && maxW != "0" && integerOf(maxW) < W) {
        result.error = "Kortvinduets bredde er for stor.\n\rMax. er: " + maxW;
        return result;
    }
    if (!maxH.empty() && maxH != "0" && integerOf(maxH) < H) {
        result.error = std::string("Kortvinduets højde er for stor.\n\rMax. er: "_cp) + maxH;
        return result;
    }
    const Common c = common(s, epsg);
    GetMapRequest r;
    r.file = file;
    r.width = W;
    r.height = H;
    // The box fits the rounded pixels: square pixels of the size asked from the top-left
    // corner, so the world file (one pixel size) lays the picture where the server drew it.
    const double left = -c2x, top = c2y;
    const double right = left + W * pixelSize, bottom = top - H * pixelSize;
    r.left = left;
    r.top = top;
    r.boxWidth = right - left;
    r.boxHeight = top - bottom;
    r.address = s.URL + c.separator + c.version + c.credentials + c.srsKey + c.srs +
                "&REQUEST=" + c.request + "&BBOX=" + bboxText(left, top, right, bottom) +
                layersParameter(s.Layers) + stylesParameter(s.Layers) +
                "&WIDTH=" + std::to_string(W) + "&HEIGHT=" + std::to_string(H) +
                "&FORMAT=" + c.format + "&TRANSPARENT=" + c.transparent + exceptions +
                c.servicename;
    r.basicAuthentication = c.basic;
    result.request = std::move(r);
    return result;
}

std::string maskedAddress(const std::string& address, const base::WMS_Type& s) {
    return maskPassword(address, s.passwordString);
}

} // namespace zov::kuz
