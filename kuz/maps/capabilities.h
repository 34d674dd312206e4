#pragma once
// What the source forms ask of a server: the capabilities (and WFS feature-type) addresses,
// and what a capabilities document lists — themes, reference systems with their bounding
// boxes, image formats — read with a streaming XML reader that never fetches a URL nor
// expands an entity from the document.

#include "base/core/web_service_lists.h"

#include <string>
#include <vector>

namespace zov::kuz {

enum class ServiceKind { Wms, Wcs, Wfs };
// What a "..." button asks for.
enum class CapabilityKind { Themes = 1, ReferenceSystems = 2, Formats = 3 };

struct Theme {
    std::string name;
    std::string title;     // Windows-1252
    std::string queryable; // the layer's attribute as written
    int depth = 0;         // nesting of the layer (the root layer is 1)
};

struct SourceBox {
    std::string refSys;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
};

struct Capabilities {
    bool read = false; // false: the body was no document the reader could load
    std::vector<Theme> themes;
    std::vector<std::string> referenceSystems; // each cut to 20 characters
    std::vector<SourceBox> boxes;
    std::vector<std::string> formats; // each cut to 20 characters
};

// The address "Egenskaber" opens in the browser.
std::string capabilitiesBrowserAddress(ServiceKind kind, const std::string& url,
                                       const std::string& version, const std::string& serviceName);
// The address of a form's capabilities request (service and credential parameters included).
std::string wmsCapabilitiesRequest(const base::WMS_Type& s);
std::string wcsCapabilitiesRequest(const base::WCS_Type& s);
std::string wfsCapabilitiesRequest(const base::WFS_Type& s);
// "Info om WFS-lag".
std::string wfsDescribeFeatureTypeAddress(const base::WFS_Type& s);

Capabilities readCapabilities(ServiceKind service, CapabilityKind kind, const std::string& body);

// The themes dialog: one line per theme, "<dashes><title>|<name>" (WMS: depth - 2 dashes),
// checked when its name is one of `selected` (WMS, WCS: split at ","; WFS: anywhere in it).
struct ThemeLine {
    std::string text;
    bool checked = false;
};
std::vector<ThemeLine> themeLines(ServiceKind service, const std::vector<Theme>& themes,
                                  const std::string& selected);
// The field's new text after "&OK": the names of the checked lines joined by "," (WCS: the
// name of the last checked line).
std::string chosenThemes(ServiceKind service, const std::vector<ThemeLine>& lines);

} // namespace zov::kuz
