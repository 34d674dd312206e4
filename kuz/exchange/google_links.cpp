#include "kuz/exchange/google_links.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/exchange/geo_transform.h"
#include "kuz/exchange/kml_writer.h"
#include "kuz/model/model.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace zov::kuz {

int blockAtLevel(int bloknr, int level) {
    switch (level) {
    case 1:
        return bloknr / 1000;
    case 2:
        return bloknr / 100;
    case 3:
        return bloknr / 10;
    default:
        return bloknr;
    }
}

std::vector<std::string> kmlBlockList(const Model& model, int level) {
    std::set<std::string> blocks;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        blocks.insert(std::to_string(blockAtLevel(p->bloknr, level)));
    return {blocks.begin(), blocks.end()};
}

namespace {

void line(std::string& out, std::string_view text) {
    out += text;
    out += "\r\n";
}

void regionLines(std::string& out, const KmlOptions& box, std::string_view minLod) {
    line(out, "  <Region>");
    line(out, "    <LatLonAltBox>");
    line(out, "      <north>" + kmlReal(box.north) + "</north>");
    line(out, "      <south>" + kmlReal(box.south) + "</south>");
    line(out, "      <east>" + kmlReal(box.east) + "</east>");
    line(out, "      <west>" + kmlReal(box.west) + "</west>");
    line(out, "    </LatLonAltBox>");
    line(out, "    <Lod>");
    line(out, "      <minLodPixels>" + kmlText(minLod) + "</minLodPixels>");
    line(out, "      <maxLodPixels>-1</maxLodPixels>");
    line(out, "    </Lod>");
    line(out, "  </Region>");
}

void selectAll(Model& model, bool on) {
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->slettet == 0)
            model.setSelected(p, on);
}

} // namespace

bool writeKmlNetworkSet(Model& model, const std::string& file, std::string_view placeName,
                        const std::string& label, KmlOptions& options, int level,
                        const std::vector<std::string>& blocks, std::string_view webAddress,
                        bool showFolders, GeoTransform& transform) {
    // The master box: the rectangle of all objects.
    KmlOptions master = options;
    master.north = -90;
    master.south = 90;
    master.east = -180;
    master.west = 180;
    {
        TransformSession session(transform, label, options.geoidFolder);
        if (!session.ok())
            return false;
        double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
        for (const punkttype* p = model.pointHead; p; p = p->next) {
            if (p->slettet != 0)
                continue;
            xmin = std::min(xmin, p->xp);
            xmax = std::max(xmax, p->xp);
            ymin = std::min(ymin, p->yp);
            ymax = std::max(ymax, p->yp);
        }
        if (xmin <= xmax) {
            for (const double x : {xmin, xmax})
                for (const double y : {ymin, ymax}) {
                    double lon = 0, lat = 0;
                    if (!session.toGeographic(x, y, lon, lat))
                        continue;
                    master.north = std::max(master.north, lat);
                    master.south = std::min(master.south, lat);
                    master.east = std::max(master.east, lon);
                    master.west = std::min(master.west, lon);
                }
        }
    }
    std::string out;
    line(out, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    line(out, R"(<kml xmlns="http://www.opengis.net/kml/2.2">)");
    line(out, "<Document>");
    line(out, "  <name>" + kmlText(placeName) + "</name>");
    if (showFolders) {
        line(out, R"(  <Style id="checkHideChildren1">)");
        line(out, "  <ListStyle>");
        line(out, "    <listItemType>checkHideChildren</listItemType>");
        line(out, "  </ListStyle>");
        line(out, "  </Style>");
        line(out, "  <styleUrl>#checkHideChildren1</styleUrl>");
    }
    KmlOptions blockOptions = options;
    if (options.screenOverlay) {
        line(out, "  <ScreenOverlay>");
        line(out, "  <name>ScreenOverlay</name>");
        line(out, "  <Icon><href>" + kmlText(options.overlayImage) + "</href></Icon>");
        line(out, R"(   <overlayXY x="0" y="1" xunits="fraction" yunits="fraction"/>)");
        line(out, R"(   <screenXY x="0" y="1" xunits="fraction" yunits="fraction"/>)");
        line(out, "  </ScreenOverlay>");
        blockOptions.screenOverlay = false;
    }
    line(out, "  <open>0</open>");
    regionLines(out, master, options.minLodPixels);

    const std::filesystem::path masterPath(file);
    bool ok = true;
    for (const std::string& b : blocks) {
        selectAll(model, false);
        const auto block = platform::parseIntegerText(b);
        for (punkttype* p = model.pointHead; p; p = p->next)
            if (p->slettet == 0 && block && blockAtLevel(p->bloknr, level) == *block)
                model.setSelected(p, true);
        std::filesystem::path blockPath =
            masterPath.parent_path() / (masterPath.stem().string() + "_" + b + ".kml");
        // The link is a name inside the file: Windows-1252 text like every other.
        const std::string link =
            base::trimBlanks(webAddress).empty()
                ? platform::pathToText(blockPath.string())
                : std::string(webAddress) + platform::pathToText(blockPath.filename().string());
        KmlOptions o = blockOptions;
        if (!writeKmlFile(model, blockPath.string(), b, label, o, transform)) {
            ok = false;
            break;
        }
        line(out, "  <NetworkLink>");
        line(out, "  <name>" + kmlText(b) + "</name>");
        regionLines(out, o, options.minLodPixels);
        line(out, "  <Link>");
        line(out, "    <href>" + kmlText(link) + "</href>");
        line(out, "    <viewRefreshMode>onRegion</viewRefreshMode>");
        line(out, "  </Link>");
        line(out, "  </NetworkLink>");
    }
    selectAll(model, false);
    if (!ok)
        return false;
    line(out, "</Document>");
    line(out, "</kml>");
    std::string error;
    if (!platform::writeFileAtomically(masterPath.string(), out, &error)) {
        platform::ui().showError(error);
        return false;
    }
    options.north = master.north;
    options.south = master.south;
    options.east = master.east;
    options.west = master.west;
    return true;
}

int googleMapsZoom(double cornerDistance, int mapWidthPixels) {
    const double w = std::max(mapWidthPixels, 1);
    const double d = std::max(cornerDistance, 1e-9);
    return static_cast<int>(
        std::trunc(8 - std::log(d / 1000 * 1.6446 / std::sqrt(2 * w * w)) / std::log(2.0)));
}

std::string googleMapsUrl(std::string_view host, double latitudeDeg, double longitudeDeg,
                          int zoom) {
    return std::string(host) +
           "/maps?ll=" + base::trimBlanks(base::formatGeographicCoordinate(latitudeDeg)) + "," +
           base::trimBlanks(base::formatGeographicCoordinate(longitudeDeg)) + "&t=k" +
           "&z=" + std::to_string(zoom);
}

std::string googleMapsViewUrl(std::string_view host, const std::string& label, double x1, double y1,
                              double x2, double y2, int mapWidthPixels, GeoTransform& transform,
                              const std::string& geoidFolder) {
    double lon = 0, lat = 0;
    if (!geographicCentre(label, x1, y1, x2, y2, lat, lon, transform, geoidFolder))
        return {};
    const double d = std::hypot(x2 - x1, y2 - y1);
    return googleMapsUrl(host, lat, lon, googleMapsZoom(d, mapWidthPixels));
}

bool geographicBox(const std::string& label, double x1, double y1, double x2, double y2,
                   double& north, double& south, double& east, double& west,
                   GeoTransform& transform, const std::string& geoidFolder) {
    TransformSession session(transform, label, geoidFolder);
    double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
    if (!session.ok() || !session.toGeographic(x1, y1, lon1, lat1) ||
        !session.toGeographic(x2, y2, lon2, lat2))
        return false;
    north = std::max(lat1, lat2);
    south = std::min(lat1, lat2);
    east = std::max(lon1, lon2);
    west = std::min(lon1, lon2);
    return true;
}

bool geographicCentre(const std::string& label, double x1, double y1, double x2, double y2,
                      double& latitudeDeg, double& longitudeDeg, GeoTransform& transform,
                      const std::string& geoidFolder) {
    TransformSession session(transform, label, geoidFolder);
    return session.ok() &&
           session.toGeographic((x1 + x2) / 2, (y1 + y2) / 2, longitudeDeg, latitudeDeg);
}

std::string defaultKmlIcon(std::string_view host) {
    return std::string(host) + "/mapfiles/kml/shapes/placemark_circle.png";
}

} // namespace zov::kuz
