#include "kuz/exchange/kml_writer.h"

#include "base/core/colour_tables.h"
#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/exchange/area_rings.h"
#include "kuz/exchange/geo_transform.h"
#include "kuz/model/model.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace zov::kuz {

std::string kmlReal(double value) {
    if (!std::isfinite(value))
        return "0";
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string text(buf, r.ptr);
    if (text.find('e') == std::string::npos)
        return text;
    // Rounded to 15 digits first, so the fixed form shows those digits and no more.
    double rounded = value;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::string kmlText(std::string_view cp1252) {
    const std::string utf8 = platform::cp1252ToUtf8(cp1252);
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // Control characters other than TAB are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                out += ' ';
            else
                out += c;
        }
    }
    return out;
}

std::string kmlColour(int colour) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "FF%6.6X", static_cast<unsigned>(colour) & 0xFFFFFFu);
    return buf;
}

namespace {

// One selected point or vertex.
struct ExportRecord {
    const punkttype* point = nullptr;
    int gkod = 0;
    int codeTableIdx = 0;
    double lat = 0, lon = 0;
    bool placed = false; // transformed
};

class KmlDocument {
public:
    KmlDocument(const Model& model, KmlOptions& o, TransformSession& session)
        : m_model(model), m_o(o), m_session(session) {}

    void collect();
    std::string header(std::string_view placeName) const;
    void overlayRegionCamera(std::string& out);
    void objects(std::string& out, platform::AtomicFileWriter& file);
    void groundOverlays(std::string& out);

private:
    void line(std::string& out, std::string_view text) const {
        out += text;
        out += "\r\n";
    }
    std::string third(const ExportRecord& r, bool vertex, bool polygon) const;
    void altitudeLines(std::string& out, bool withTessellate) const;
    void description(std::string& out, const ExportRecord& r, bool point) const;
    void pointPlacemark(std::string& out, const ExportRecord& r) const;
    void linePlacemark(std::string& out, const std::vector<const ExportRecord*>& run) const;
    void polygonPlacemark(std::string& out, const std::vector<const ExportRecord*>& run) const;
    void vertexLine(std::string& out, const ExportRecord& r, bool polygon) const;

    const Model& m_model;
    KmlOptions& m_o;
    TransformSession& m_session;
    std::vector<ExportRecord> m_records;
};

// The digit that ends the object a vertex belongs to, looking on from `q` in list order.
int objectEndDigit(const punkttype* q) {
    for (; q; q = q->next) {
        if (q->slettet != 0)
            continue;
        if (q->gkod == 8 || q->gkod == 9)
            return q->gkod;
        if (q->gkod == 0)
            return 9;
    }
    return 9;
}

void KmlDocument::collect() {
    for (const punkttype* p = m_model.pointHead; p; p = p->next) {
        if (!p->selected || !p->vis || p->slettet != 0)
            continue;
        ExportRecord r;
        r.point = p;
        r.gkod = p->gkod;
        r.codeTableIdx = p->codeTableIdx;
        m_records.push_back(r);
        // A line or area cut by the selection ends where its selected part ends, with the
        // object's own end digit, instead of running on into the next selected object.
        if (p->gkod >= 1 && p->gkod <= 3) {
            const punkttype* q = p->next;
            while (q && q->slettet != 0)
                q = q->next;
            if (!q || !q->selected || !q->vis)
                m_records.back().gkod = objectEndDigit(q);
        }
    }
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const ExportRecord& a, const ExportRecord& b) {
                         return a.codeTableIdx < b.codeTableIdx;
                     });
    for (ExportRecord& r : m_records) {
        r.placed = m_session.toGeographic(r.point->xp, r.point->yp, r.lon, r.lat);
        if (!r.placed)
            continue;
        m_o.north = std::max(m_o.north, r.lat);
        m_o.south = std::min(m_o.south, r.lat);
        m_o.east = std::max(m_o.east, r.lon);
        m_o.west = std::min(m_o.west, r.lon);
    }
}

std::string KmlDocument::header(std::string_view placeName) const {
    std::string out;
    line(out, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    line(
        out,
        R"(<kml xmlns="http://www.opengis.net/kml/2.2" xmlns:gx="http://www.google.com/kml/ext/2.2">)");
    line(out, "<Document>");
    line(out, "  <name>" + kmlText(placeName) + "</name>");
    line(out, "  <open>0</open>");
    line(out, R"(  <Style id="default">)");
    line(out, "    <BalloonStyle><text>$[description]</text></BalloonStyle>");
    line(out, "    <IconStyle>");
    line(out, "      <Icon>");
    line(out, "        <href>" + kmlText(m_o.iconAddress) + "</href>");
    line(out, "      </Icon>");
    line(out, "    </IconStyle>");
    line(out, "  </Style>");
    return out;
}

void KmlDocument::overlayRegionCamera(std::string& out) {
    if (m_o.screenOverlay) {
        line(out, "  <ScreenOverlay>");
        line(out, "  <name>ScreenOverlay</name>");
        line(out, "  <Icon><href>" + kmlText(m_o.overlayImage) + "</href></Icon>");
        line(out, R"(   <overlayXY x="0" y="1" xunits="fraction" yunits="fraction"/>)");
        line(out, R"(   <screenXY x="0" y="1" xunits="fraction" yunits="fraction"/>)");
        line(out, "  </ScreenOverlay>");
    }
    if (m_o.region) {
        line(out, "  <Region>");
        line(out, "  <LatLonAltBox>");
        line(out, "    <north>" + kmlReal(m_o.north) + "</north>");
        line(out, "    <south>" + kmlReal(m_o.south) + "</south>");
        line(out, "    <east>" + kmlReal(m_o.east) + "</east>");
        line(out, "    <west>" + kmlReal(m_o.west) + "</west>");
        line(out, "  </LatLonAltBox>");
        line(out, "    <Lod>");
        line(out, "    <minLodPixels>" + kmlText(m_o.minLodPixels) + "</minLodPixels>");
        line(out, "    <maxLodPixels>-1</maxLodPixels>");
        line(out, "    </Lod>");
        line(out, "  </Region>");
    }
    double lon = 0, lat = 0;
    if (m_o.camera && m_session.toGeographic(m_o.cameraX, m_o.cameraY, lon, lat)) {
        line(out, "  <LookAt>");
        line(out, "    <longitude>" + kmlReal(lon) + "</longitude>");
        line(out, "    <latitude>" + kmlReal(lat) + "</latitude>");
        line(out, "    <altitude>" + kmlReal(m_o.cameraAltitude) + "</altitude>");
        line(out, "    <range>" + kmlReal(m_o.range) + "</range>");
        line(out, "    <tilt>" + std::to_string(m_o.tilt) + "</tilt>");
        line(out, "    <heading>" + std::to_string(m_o.heading) + "</heading>");
        line(out, "    <altitudeMode>absolute</altitudeMode>");
        line(out, "  </LookAt>");
    }
}

std::string KmlDocument::third(const ExportRecord& r, bool vertex, bool polygon) const {
    if (m_o.dataType == 0)
        return polygon ? ",1.0" : ",0.0";
    if (m_o.dataType == 2 && vertex)
        return "," + kmlReal(m_o.objectHeight);
    return "," + base::trimBlanks(base::formatHeightOrZero(r.point->zp));
}

void KmlDocument::altitudeLines(std::string& out, bool withTessellate) const {
    switch (m_o.dataType) {
    case 1:
        line(out, "<extrude>0</extrude>");
        line(out, "<altitudeMode>absolute</altitudeMode>");
        break;
    case 2:
        line(out, "<extrude>1</extrude>");
        line(out, "<altitudeMode>relativeToGround</altitudeMode>");
        break;
    default:
        line(out, "<extrude>0</extrude>");
        line(out, "<altitudeMode>clampToGround</altitudeMode>");
        if (withTessellate)
            line(out, "<tessellate>1</tessellate>");
    }
}

void KmlDocument::description(std::string& out, const ExportRecord& r, bool point) const {
    const punkttype& p = *r.point;
    switch (m_o.description) {
    case 0:
        line(out, "<description>Punktnr.: " + kmlText(p.pktnr.view()) + "</description>");
        return;
    case 1:
        line(out, "<description>Punktkode: " + kmlText(p.pkode.view()) + "</description>");
        return;
    case 2:
    case 3: {
        if (m_o.description == 3 && !point)
            return;
        line(out, "<description>");
        for (const infotype* i = p.info; i; i = i->next) {
            if (i != p.info && i->seqStart)
                break;
            const std::string text = i->info.size() > 2 ? i->info.substr(2) : std::string();
            if (m_o.description == 2)
                line(out, kmlText(text));
            else
                line(out, "<![CDATA[<img src=\"" + kmlText(base::trimBlanks(text)) + "\">]]>");
        }
        line(out, "</description>");
        return;
    }
    default:
        return;
    }
}

void KmlDocument::pointPlacemark(std::string& out, const ExportRecord& r) const {
    const punkttype& p = *r.point;
    line(out, "  <Placemark>");
    switch (m_o.tooltip) {
    case 1:
        line(out, "<name>" + kmlText(p.pktnr.view()) + "</name>");
        break;
    case 2:
        line(out, "<name>" + kmlText(p.pkode.view()) + "</name>");
        break;
    case 3:
        line(out, "<name>" + kmlText(p.oprind.view()) + "</name>");
        break;
    case 4:
        line(out, "<name>" + kmlText(base::formatHeight(p.zp)) + "</name>");
        break;
    default:
        break;
    }
    line(out, "  <styleUrl>#default</styleUrl>");
    description(out, r, true);
    line(out, "  <Point>");
    altitudeLines(out, false);
    line(out, "    <coordinates>" + kmlReal(r.lon) + "," + kmlReal(r.lat) + third(r, false, false) +
                  "</coordinates>");
    line(out, "  </Point>");
    line(out, "  </Placemark>");
}

void KmlDocument::vertexLine(std::string& out, const ExportRecord& r, bool polygon) const {
    out += kmlReal(r.lon);
    out += ',';
    out += kmlReal(r.lat);
    out += third(r, true, polygon);
    out += " \r\n";
}

void KmlDocument::linePlacemark(std::string& out,
                                const std::vector<const ExportRecord*>& run) const {
    const ExportRecord& last = *run.back();
    const CodeEntry e = m_model.codes().entry(last.codeTableIdx);
    const int width = e.lineWidth1 < 0 ? 1 : e.lineWidth1;
    line(out, "<Placemark>");
    line(out, "<name></name>");
    line(out, "<styleUrl>#default</styleUrl>");
    line(out, "<Style>");
    line(out, "<LineStyle>");
    line(out, "<width>" + std::to_string(width) + "</width>");
    line(out, "<color>" + kmlColour(base::indexToDrawColor(e.lineColor1)) + "</color></LineStyle>");
    line(out, "</Style>");
    description(out, last, false);
    line(out, "<LineString>");
    altitudeLines(out, true);
    line(out, "<coordinates>");
    for (const ExportRecord* r : run)
        vertexLine(out, *r, false);
    line(out, "</coordinates></LineString></Placemark>");
}

void KmlDocument::polygonPlacemark(std::string& out,
                                   const std::vector<const ExportRecord*>& run) const {
    const ExportRecord& last = *run.back();
    const CodeEntry e = m_model.codes().entry(last.codeTableIdx);
    const int lineColour = base::indexToDrawColor(e.shapeLineColor);
    const int fillColour = base::indexToDrawColor(e.shapeFillColor);
    const int width = e.shapeLineWidth < 0 ? 1 : e.shapeLineWidth;
    line(out, "<Placemark>");
    line(out, "<name></name>");
    line(out, "<styleUrl>#default</styleUrl>");
    line(out, "<Style>");
    line(out, "<LineStyle><width>" + std::to_string(width) + "</width>");
    line(out, "<color>" + kmlColour(lineColour) + "</color></LineStyle>");
    line(out, "<PolyStyle>");
    if (e.shapeFillStyle == 9) {
        line(out, "<fill>0</fill>");
    } else {
        line(out, "<fill>1</fill>");
        line(out, "<color>" + kmlColour(fillColour) + "</color>");
    }
    line(out, fillColour == lineColour ? "<outline>0</outline>" : "<outline>1</outline>");
    line(out, "</PolyStyle>");
    line(out, "</Style>");
    description(out, last, false);
    // The rings, each once closed, nested by the geometry: one outer ring per polygon,
    // islands as polygons of one MultiGeometry.
    std::vector<std::vector<const ExportRecord*>> rings(1);
    std::vector<Ring> shapes(1);
    for (const ExportRecord* r : run) {
        if (rings.back().empty() || !(shapes.back().back() == RingPoint{r->lon, r->lat})) {
            rings.back().push_back(r);
            shapes.back().push_back({r->lon, r->lat});
        }
        if (r->gkod == 6 && r != run.back()) {
            rings.emplace_back();
            shapes.emplace_back();
        }
    }
    for (std::size_t i = 0; i < rings.size(); ++i)
        while (rings[i].size() > 1 && shapes[i].front() == shapes[i].back()) {
            rings[i].pop_back();
            shapes[i].pop_back();
        }
    const std::vector<AreaPolygon> polygons = nestRings(shapes);
    const auto ring = [&](const char* kind, std::size_t i) {
        line(out, std::string("<") + kind + "><LinearRing><coordinates>");
        for (const ExportRecord* r : rings[i])
            vertexLine(out, *r, true);
        vertexLine(out, *rings[i].front(), true);
        line(out, std::string("</coordinates></LinearRing></") + kind + ">");
    };
    if (polygons.size() > 1)
        line(out, "<MultiGeometry>");
    for (const AreaPolygon& polygon : polygons) {
        line(out, "<Polygon>");
        altitudeLines(out, true);
        ring("outerBoundaryIs", polygon.outer);
        for (std::size_t hole : polygon.holes)
            ring("innerBoundaryIs", hole);
        line(out, "</Polygon>");
    }
    if (polygons.size() > 1)
        line(out, "</MultiGeometry>");
    line(out, "</Placemark>");
}

void KmlDocument::objects(std::string& out, platform::AtomicFileWriter& file) {
    int folderEntry = 0;
    bool folderOpen = false;
    std::vector<const ExportRecord*> run;
    const std::size_t n = m_records.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ExportRecord& r = m_records[i];
        if (m_o.codeFolders && r.codeTableIdx != folderEntry) {
            if (folderOpen)
                line(out, "  </Folder>");
            line(out, "  <Folder><name>" + kmlText(m_model.codes().entry(r.codeTableIdx).beskriv) +
                          "</name>");
            folderOpen = true;
            folderEntry = r.codeTableIdx;
        }
        if (r.gkod == 0) {
            if (r.placed)
                pointPlacemark(out, r);
        } else if (r.gkod >= 1 && r.gkod <= 3) {
            run.clear();
            std::size_t k = i;
            for (; k < n; ++k) {
                const ExportRecord& v = m_records[k];
                if (v.placed || v.gkod == 0 || v.gkod == 8 || v.gkod == 9)
                    run.push_back(&v);
                if (v.gkod == 8 || v.gkod == 9 || v.gkod == 0)
                    break;
            }
            i = std::min(k, n - 1);
            const int end = run.empty() ? 0 : run.back()->gkod;
            // Vertices whose transformation failed are left out of their object.
            if (!run.empty() && !run.back()->placed)
                run.pop_back();
            if (run.size() >= 2 && end == 9)
                linePlacemark(out, run);
            else if (run.size() >= 3 && end == 8)
                polygonPlacemark(out, run);
        }
        if (out.size() > (1u << 20)) {
            file.append(out);
            out.clear();
        }
    }
    if (folderOpen)
        line(out, "  </Folder>");
}

void KmlDocument::groundOverlays(std::string& out) {
    for (int i = 1; i <= pictureSlots; ++i) {
        const Picture_type& pic = m_model.pictures[i];
        if (!pic.Used || !pic.Vis)
            continue;
        const view_type& r = pic.Rect;
        const double corners[4][2] = {
            {r.xmax, r.ymin}, {r.xmin, r.ymin}, {r.xmin, r.ymax}, {r.xmax, r.ymax}};
        std::string quad;
        bool ok = true;
        for (const auto& c : corners) {
            double lon = 0, lat = 0;
            ok = m_session.toGeographic(c[0], c[1], lon, lat) && ok;
            if (!quad.empty())
                quad += ' ';
            quad += kmlReal(lon) + "," + kmlReal(lat);
        }
        if (!ok)
            continue;
        const std::string name = kmlText(pic.FileName);
        line(out, "<GroundOverlay>");
        line(out, "<name>" + name + "</name>");
        line(out, "<color>ffffffff</color>");
        line(out, "<drawOrder>1</drawOrder>");
        line(out, "<Icon>");
        line(out, "<href>" + name + "</href>");
        line(out, "<refreshMode>onInterval</refreshMode>");
        line(out, "<refreshInterval>86400</refreshInterval>");
        line(out, "<viewBoundScale>0.75</viewBoundScale>");
        line(out, "</Icon>");
        line(out, "<gx:LatLonQuad>");
        line(out, "<coordinates>");
        line(out, quad);
        line(out, "</coordinates>");
        line(out, "</gx:LatLonQuad>");
        line(out, "</GroundOverlay>");
    }
}

} // namespace

bool writeKmlFile(const Model& model, const std::string& file, std::string_view placeName,
                  const std::string& label, KmlOptions& options, GeoTransform& transform) {
    options.north = -90;
    options.south = 90;
    options.east = -180;
    options.west = 180;
    TransformSession session(transform, label, options.geoidFolder);
    if (!session.ok())
        return false;
    platform::AtomicFileWriter writer(file);
    KmlDocument doc(model, options, session);
    if (model.selectedCount > 0)
        doc.collect();
    std::string out = doc.header(placeName);
    if (!writer.open()) {
        platform::ui().showError(writer.error());
        return false;
    }
    doc.overlayRegionCamera(out);
    if (model.selectedCount > 0)
        doc.objects(out, writer);
    if (options.pictures)
        doc.groundOverlays(out);
    out += "</Document>\r\n</kml>\r\n";
    if (!writer.append(out) || !writer.commit()) {
        platform::ui().showError(writer.error());
        return false;
    }
    return true;
}

} // namespace zov::kuz
