#pragma once
// The sources the map tests ask of a server on the loopback interface: a map, a height
// grid and features in the demo project's system, each the one source of its list.

#include "base/core/web_service_lists.h"

#include <string>

namespace zov::kuz::window::test {

inline base::WMS_Type loopbackWms(const std::string& url, const std::string& layers = "kort") {
    base::WMS_Type s;
    s.Navn = "Kort";
    s.URL = url;
    s.RefSys = "EPSG:25832";
    s.Layers = layers;
    s.Wmtver = "VERSION=1.1.1";
    s.imageType = "image/png";
    s.minScale = s.maxScale = s.maxWidth = s.maxHeight = "0";
    s.Aktiv = true;
    return s;
}

inline base::WCS_Type loopbackWcs(const std::string& url) {
    base::WCS_Type s;
    s.Navn = "Lokal DHM";
    s.URL = url;
    s.RefSys = "EPSG:25832";
    s.Layers = "dhm";
    s.Wmtver = "VERSION=1.0.0";
    s.maxWidth = s.maxHeight = s.minScale = s.maxScale = "0";
    s.imageType = "GeoTiff";
    s.CellSize = "50";
    s.Aktiv = true;
    return s;
}

inline base::WFS_Type loopbackWfs(const std::string& url) {
    base::WFS_Type s;
    s.Navn = "Veje";
    s.URL = url;
    s.RefSys = "EPSG:25832";
    s.Layers = "kort";
    s.GeomFields = "msGeometry";
    s.minScale = s.maxScale = "0";
    s.Aktiv = true;
    return s;
}

// The list holds `source` and nothing else, as if read from its file.
template <typename T> void useOnly(base::WebServiceList<T>& list, const T& source) {
    list = {};
    list.services[0] = source;
    list.lastIndex = 0;
    list.loaded = true;
}

} // namespace zov::kuz::window::test
