#include "kuz/maps/capabilities.h"

#include "kuz/maps/request_parts.h"

#include "base/core/expression.h"
#include "base/core/text.h"
#include "base/core/undefined_values.h"
#include "platform/cp1252.h"

#include <libxml/xmlreader.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace zov::kuz {

namespace {

constexpr std::size_t kMaxEntries = 999;
constexpr std::size_t kMaxBoxes = 50;

using request_parts::contains;
using request_parts::credentials;
using request_parts::encodedValue;
using request_parts::parameter;
using request_parts::separatorFor;

std::string cut20(std::string text) {
    if (text.size() > 20)
        text.resize(20);
    return text;
}

void addOnce(std::vector<std::string>& list, std::string text) {
    if (list.size() < kMaxEntries && std::find(list.begin(), list.end(), text) == list.end())
        list.push_back(std::move(text));
}

// After the first ":" (the namespace prefix of WFS documents).
std::string withoutPrefix(std::string text) {
    const auto colon = text.find(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

// The document's texts in the catalogue's code page, blanks normalised.
std::string textOf(const xmlChar* value) {
    if (!value)
        return {};
    std::string utf8(reinterpret_cast<const char*>(value));
    std::string out;
    bool blank = false;
    for (char c : utf8) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (space) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return platform::utf8ToCp1252(out);
}

std::string attribute(xmlTextReaderPtr r, const char* name) {
    xmlChar* v = xmlTextReaderGetAttribute(r, reinterpret_cast<const xmlChar*>(name));
    const std::string text = textOf(v);
    if (v)
        xmlFree(v);
    return text;
}

// Walks the document: start tags (empty ones too), end tags and content, with the element
// names upper-cased (WFS: without their prefix).
template <typename Visitor> bool walk(const std::string& body, bool dropPrefix, Visitor& v) {
    // No network, no DTD loading, no entity substitution: a document cannot make the editor
    // fetch anything or grow without bound.
    std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> reader(
        xmlReaderForMemory(body.data(), static_cast<int>(body.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeTextReader);
    if (!reader)
        return false;
    xmlTextReaderPtr r = reader.get();
    std::string current;
    // The text of an element in one piece: a comment or a CDATA section inside it splits it
    // into several nodes of the reader.
    std::string text;
    bool hasText = false;
    auto flush = [&] {
        if (!hasText)
            return true;
        hasText = false;
        std::string content = textOf(reinterpret_cast<const xmlChar*>(text.c_str()));
        return v.content(current, dropPrefix ? withoutPrefix(content) : content);
    };
    int status = 0;
    while ((status = xmlTextReaderRead(r)) == 1) {
        const int type = xmlTextReaderNodeType(r);
        if (type == XML_READER_TYPE_ELEMENT || type == XML_READER_TYPE_END_ELEMENT) {
            if (!flush())
                return true;
            std::string name = textOf(xmlTextReaderConstName(r));
            if (dropPrefix)
                name = withoutPrefix(name);
            name = base::danishUpperCase(name);
            if (type == XML_READER_TYPE_ELEMENT) {
                current = name;
                if (!v.start(name, r))
                    return true;
                if (xmlTextReaderIsEmptyElement(r) && !v.end(name))
                    return true;
            } else if (!v.end(name)) {
                return true;
            }
        } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA) {
            const xmlChar* piece = xmlTextReaderConstValue(r);
            const std::string raw = piece ? reinterpret_cast<const char*>(piece) : "";
            text = hasText ? text + raw : raw;
            hasText = true;
        }
    }
    return status == 0;
}

// A corner of a box: evaluated as an expression; a number with a signed exponent, as
// servers print large coordinates ("6.1e+06"), is read as that number instead of the
// undefined value the expression reader gives it.
double corner(const std::string& text) {
    const double value = base::evaluateExpression(text);
    if (value != base::undefinedReal)
        return value;
    const std::string t = base::trimBlanks(text);
    double number = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), number);
    return error == std::errc() && end == t.data() + t.size() && !t.empty() ? number : value;
}

SourceBox boxOf(xmlTextReaderPtr r, const std::string& name) {
    SourceBox b;
    b.refSys = name;
    b.minx = corner(attribute(r, "minx"));
    b.miny = corner(attribute(r, "miny"));
    b.maxx = corner(attribute(r, "maxx"));
    b.maxy = corner(attribute(r, "maxy"));
    return b;
}

struct WmsReader {
    WmsReader(CapabilityKind k, Capabilities& o) : kind(k), out(o) {}
    CapabilityKind kind;
    Capabilities& out;
    bool insideLayer = false, insideStyle = false, insideGetMap = false;
    int depth = 0;
    std::string queryable;

    bool start(const std::string& name, xmlTextReaderPtr r) {
        if (name == "LAYER") {
            insideLayer = true;
            insideStyle = false;
            ++depth;
            queryable = attribute(r, "queryable");
        } else if (name == "STYLE") {
            insideStyle = true;
        } else if (name == "GETMAP") {
            insideGetMap = true;
        } else if (name == "BOUNDINGBOX" && kind == CapabilityKind::ReferenceSystems) {
            const std::string srs = attribute(r, "SRS"), crs = attribute(r, "CRS");
            const std::string boxName = base::trimBlanks(srs).empty() ? crs : srs;
            const bool listed = std::any_of(out.boxes.begin(), out.boxes.end(), [&](const auto& b) {
                return b.refSys == srs || b.refSys == crs;
            });
            if (!listed && out.boxes.size() < kMaxBoxes)
                out.boxes.push_back(boxOf(r, boxName));
        }
        return true;
    }
    bool end(const std::string& name) {
        if (name == "STYLE")
            insideStyle = false;
        else if (name == "GETMAP")
            insideGetMap = false;
        else if (name == "LAYER" && --depth < 0)
            return false;
        return true;
    }
    bool content(const std::string& element, const std::string& text) {
        if (kind == CapabilityKind::Themes && insideLayer && !insideStyle) {
            if (element == "NAME") {
                out.themes.push_back({text, {}, queryable, depth});
                if (out.themes.size() >= kMaxEntries)
                    return false;
            } else if (element == "TITLE" && !out.themes.empty()) {
                out.themes.back().title = text;
            }
        } else if (kind == CapabilityKind::ReferenceSystems && insideLayer &&
                   (element == "SRS" || element == "CRS")) {
            addOnce(out.referenceSystems, cut20(text));
        } else if (kind == CapabilityKind::Formats && insideGetMap && element == "FORMAT") {
            addOnce(out.formats, cut20(text));
        }
        return true;
    }
};

struct WcsReader {
    WcsReader(CapabilityKind k, Capabilities& o) : kind(k), out(o) {}
    CapabilityKind kind;
    Capabilities& out;
    bool insideLayer = false, insideGetMap = false, nameNext = false;

    bool start(const std::string& name, xmlTextReaderPtr r) {
        nameNext = name == "IDENTIFIER" || name == "NAME";
        if (name == "LAYER")
            insideLayer = true;
        else if (name == "GETMAP")
            insideGetMap = true;
        else if (name == "BOUNDINGBOX" && kind == CapabilityKind::ReferenceSystems &&
                 out.boxes.size() < kMaxBoxes)
            out.boxes.push_back(boxOf(r, attribute(r, "SRS")));
        return true;
    }
    bool end(const std::string& name) {
        if (name == "GETMAP")
            insideGetMap = false;
        return true;
    }
    bool content(const std::string& element, const std::string& text) {
        const bool isName = nameNext;
        nameNext = false;
        if (kind == CapabilityKind::Themes) {
            if (isName) {
                out.themes.push_back({text, {}, {}, 0});
                if (out.themes.size() >= kMaxEntries)
                    return false;
            } else if (element == "LABEL" && !out.themes.empty()) {
                out.themes.back().title = text;
            }
        } else if (kind == CapabilityKind::ReferenceSystems && insideLayer && element == "SRS") {
            addOnce(out.referenceSystems, cut20(text));
        } else if (kind == CapabilityKind::Formats && insideGetMap && element == "FORMAT") {
            addOnce(out.formats, cut20(text));
        }
        return true;
    }
};

struct WfsReader {
    WfsReader(CapabilityKind k, Capabilities& o) : kind(k), out(o) {}
    CapabilityKind kind;
    Capabilities& out;
    bool insideType = false;

    bool start(const std::string& name, xmlTextReaderPtr) {
        if (name == "FEATURETYPE")
            insideType = true;
        return true;
    }
    bool end(const std::string& name) {
        if (name == "FEATURETYPE")
            insideType = false;
        return true;
    }
    bool content(const std::string& element, const std::string& text) {
        if (!insideType)
            return true;
        if (kind == CapabilityKind::Themes) {
            if (element == "NAME") {
                out.themes.push_back({text, {}, {}, 0});
                if (out.themes.size() >= kMaxEntries)
                    return false;
            } else if (element == "TITLE" && !out.themes.empty()) {
                out.themes.back().title = text;
            }
        } else if (kind == CapabilityKind::ReferenceSystems &&
                   (element == "SRS" || element == "DEFAULTSRS" || element == "DEFAULTCRS")) {
            addOnce(out.referenceSystems, cut20(text));
        }
        return true;
    }
};

} // namespace

std::string capabilitiesBrowserAddress(ServiceKind kind, const std::string& url,
                                       const std::string& version, const std::string& serviceName) {
    std::string v = version;
    if (v.empty())
        v = kind == ServiceKind::Wfs ? "VERSION=1.0.0" : "VERSION=1.1.0";
    const std::string request =
        kind == ServiceKind::Wms && contains(v, "1.0.0") ? "capabilities" : "GetCapabilities";
    return url + separatorFor(url) + v + "&REQUEST=" + request +
           parameter("servicename", serviceName);
}

std::string wmsCapabilitiesRequest(const base::WMS_Type& s) {
    const std::string version = s.Wmtver.empty() ? std::string("VERSION=1.1.1") : s.Wmtver;
    const std::string request = contains(version, "1.0.0") ? "capabilities" : "GetCapabilities";
    const std::string service =
        contains(base::danishUpperCase(s.URL), "SERVICE=WMS") ? "" : "&service=WMS";
    return s.URL + separatorFor(s.URL) + version + "&REQUEST=" + request + service +
           parameter("servicename", s.ServiceName) + credentials(s.loginString, s.passwordString);
}

std::string wcsCapabilitiesRequest(const base::WCS_Type& s) {
    const std::string version = s.Wmtver.empty() ? std::string("VERSION=1.0.0") : s.Wmtver;
    const std::string service =
        contains(base::danishUpperCase(s.URL), "SERVICE=WCS") ? "" : "&service=WCS";
    return s.URL + separatorFor(s.URL) + version + "&REQUEST=GetCapabilities" + service +
           parameter("servicename", s.ServiceName) + credentials(s.loginString, s.passwordString);
}

std::string wfsCapabilitiesRequest(const base::WFS_Type& s) {
    const std::string version = s.Wmtver.empty() ? std::string("VERSION=1.1.1") : s.Wmtver;
    return s.URL + separatorFor(s.URL) + version + "&REQUEST=GetCapabilities" +
           parameter("ServiceName", s.ServiceName);
}

std::string wfsDescribeFeatureTypeAddress(const base::WFS_Type& s) {
    const std::string version = s.Wmtver.empty() ? std::string("VERSION=1.0.0") : s.Wmtver;
    return s.URL + separatorFor(s.URL) + version + "&REQUEST=DescribeFeatureType" +
           parameter("ServiceName", s.ServiceName) + "&TYPENAME=" + encodedValue(s.Layers);
}

Capabilities readCapabilities(ServiceKind service, CapabilityKind kind, const std::string& body) {
    Capabilities out;
    if (body.empty())
        return out;
    switch (service) {
    case ServiceKind::Wms: {
        WmsReader v(kind, out);
        out.read = walk(body, false, v);
        break;
    }
    case ServiceKind::Wcs: {
        WcsReader v(kind, out);
        out.read = walk(body, false, v);
        break;
    }
    case ServiceKind::Wfs: {
        WfsReader v(kind, out);
        out.read = walk(body, true, v);
        break;
    }
    }
    if (!out.read)
        out = Capabilities{}; // nothing of a document the reader could not load
    return out;
}

std::vector<ThemeLine> themeLines(ServiceKind service, const std::vector<Theme>& themes,
                                  const std::string& selected) {
    const std::vector<std::string> chosen = base::splitToList(selected, ",");
    std::vector<ThemeLine> lines;
    for (const Theme& t : themes) {
        ThemeLine l;
        if (service == ServiceKind::Wms)
            l.text = std::string(static_cast<std::size_t>(std::max(t.depth - 2, 0)), '-');
        l.text += t.title + "|" + t.name;
        l.checked = service == ServiceKind::Wfs
                        ? !t.name.empty() && contains(selected, t.name)
                        : std::find(chosen.begin(), chosen.end(), t.name) != chosen.end();
        lines.push_back(std::move(l));
    }
    return lines;
}

std::string chosenThemes(ServiceKind service, const std::vector<ThemeLine>& lines) {
    std::string out;
    for (const ThemeLine& l : lines) {
        if (!l.checked)
            continue;
        const auto bar = l.text.find('|');
        const std::string name = bar == std::string::npos ? l.text : l.text.substr(bar + 1);
        if (service == ServiceKind::Wcs)
            out = name;
        else
            out += (out.empty() ? "" : ",") + name;
    }
    return out;
}

} // namespace zov::kuz
