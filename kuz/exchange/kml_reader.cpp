#include "kuz/exchange/kml_reader.h"

#include "base/core/program_services.h"
#include "base/core/text.h"
#include "base/core/undefined_values.h"
#include "kuz/exchange/declared_system.h"
#include "kuz/exchange/geo_transform.h"
#include "kuz/exchange/imported_points.h"
#include "kuz/exchange/xml_scanner.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <optional>

namespace zov::kuz {

using namespace platform::literals;

namespace {

std::unique_ptr<XmlScanner> openXml(const std::string& file) {
    auto scanner = XmlScanner::openFile(platform::pathFromText(file));
    if (!scanner)
        platform::ui().showError(std::string("Kan ikke åbne: "_cp) + file);
    return scanner;
}

// Degrees have no place in a local project (the library would fail on every point).
bool refusedByProject(const std::string& label, const std::string& file) {
    const std::string why = wgsFileRefusal(label, file);
    if (!why.empty())
        platform::ui().showError(why);
    return !why.empty();
}

// One transformed point; false when the transformation failed (the session counts it).
bool place(TransformSession& session, const CoordinateTuple& t, double elevation, double& xp,
           double& yp, double& zp) {
    const bool hasHeight = !base::isUndefinedReal(elevation);
    if (!session.fromGeographic(t.v[0], t.v[1], hasHeight ? elevation : 0.0, xp, yp, zp))
        return false;
    if (!hasHeight)
        zp = base::undefinedReal;
    return true;
}

// A track's position (gx:coord, KML 2.3's coord): longitude, latitude and height separated
// by blanks, not commas. Nothing when it does not read.
std::optional<CoordinateTuple> trackPosition(std::string_view text) {
    bool complete = false;
    const std::vector<double> numbers = spacedNumbers(text, complete);
    if (!complete || numbers.size() < 2 || numbers.size() > 3)
        return std::nullopt;
    CoordinateTuple t;
    t.count = static_cast<int>(numbers.size());
    std::copy(numbers.begin(), numbers.end(), t.v);
    return t;
}

} // namespace

int readKmlFile(Model& model, const std::string& file, const std::string& label,
                GeoTransform& transform, const std::string& geoidFolder) {
    if (refusedByProject(label, file))
        return -1;
    TransformSession session(transform, label, geoidFolder);
    if (!session.ok())
        return -1;
    auto xml = openXml(file);
    if (!xml)
        return -1;
    const std::string origin =
        defaultOrigin(model, model.settings.originMode, model.settings.specialOriginText);
    bool inPoint = false, inLine = false, inPolygon = false, inCoordinates = false;
    bool inTrack = false, inTrackPosition = false;
    int made = 0, multiDepth = 0, trackVertices = 0;
    punkttype* areaEnd = nullptr; // the last vertex of the area being read
    for (;;) {
        const XmlScanner::Part part = xml->next();
        if (part == XmlScanner::Part::End)
            break;
        if (part == XmlScanner::Part::Error) {
            platform::ui().showError(xmlBrokenText(file, xml->error(), made));
            break;
        }
        if (part == XmlScanner::Part::Text) {
            if (inTrack && inTrackPosition) {
                // A track is the line of its positions (their times are not kept).
                const auto t = trackPosition(xml->text());
                double x = 0, y = 0, z = 0;
                if (t &&
                    place(session, *t, t->count > 2 ? t->v[2] : base::undefinedReal, x, y, z)) {
                    appendImportedPoint(model, {},
                                        makePointCode(model.codes(), model.activeCode, '1', '0'),
                                        origin, x, y, z);
                    ++trackVertices;
                    ++made;
                }
                continue;
            }
            if (!inCoordinates || !(inPoint || inLine || inPolygon))
                continue;
            const auto tuples = coordinateTuples(xml->text());
            if (inPoint) {
                if (tuples.empty() || tuples[0].count < 2)
                    continue;
                double x = 0, y = 0, z = 0;
                const CoordinateTuple& t = tuples[0];
                if (!place(session, t, t.count > 2 ? t.v[2] : base::undefinedReal, x, y, z))
                    continue;
                appendImportedPoint(model, {},
                                    makePointCode(model.codes(), model.activeCode, '0', '0'),
                                    origin, x, y, z);
                ++made;
                continue;
            }
            int vertices = 0;
            std::size_t count = 0;
            while (count < tuples.size() && tuples[count].count >= 2)
                ++count;
            // A ring's closing tuple repeats its first: the area closes itself.
            if (inPolygon && count > 1 && tuples[0].v[0] == tuples[count - 1].v[0] &&
                tuples[0].v[1] == tuples[count - 1].v[1])
                --count;
            for (std::size_t k = 0; k < count; ++k) {
                const CoordinateTuple& t = tuples[k];
                double x = 0, y = 0, z = 0;
                if (!place(session, t, t.count > 2 ? t.v[2] : base::undefinedReal, x, y, z))
                    continue;
                appendImportedPoint(model, {},
                                    makePointCode(model.codes(), model.activeCode, '1', '0'),
                                    origin, x, y, z);
                ++vertices;
            }
            // Every ring of a polygon (outer ring and holes), and the polygons of one
            // MultiGeometry, are rings of one area: 6 after each, 8 after the last.
            if (vertices > 0) {
                setPointGeometry(model.codes(), *model.pointTail, inLine ? 9 : 6);
                if (inPolygon)
                    areaEnd = model.pointTail;
            }
            made += vertices;
            continue;
        }
        const bool start = part != XmlScanner::Part::EndTag;
        const std::string name = base::danishUpperCase(xml->name());
        const auto endArea = [&] {
            if (areaEnd && areaEnd == model.pointTail)
                setPointGeometry(model.codes(), *areaEnd, 8);
            areaEnd = nullptr;
        };
        if (name == "POINT")
            inPoint = start;
        else if (name == "LINESTRING")
            inLine = start;
        else if (name == "MULTIGEOMETRY" && start)
            ++multiDepth;
        else if (name == "MULTIGEOMETRY") {
            multiDepth = std::max(multiDepth - 1, 0);
            endArea();
        } else if (name == "POLYGON" && start)
            inPolygon = true;
        else if (name == "POLYGON") {
            inPolygon = false;
            if (multiDepth == 0)
                endArea();
        } else if (name == "COORDINATES") {
            inCoordinates = start;
        } else if (xml->localUpperName() == "TRACK") {
            if (!start && trackVertices > 0)
                setPointGeometry(model.codes(), *model.pointTail, 9);
            inTrack = start;
            trackVertices = 0;
        } else if (xml->localUpperName() == "COORD") {
            inTrackPosition = start;
        }
    }
    if (areaEnd && areaEnd == model.pointTail)
        setPointGeometry(model.codes(), *areaEnd, 8); // a file that broke off inside an area
    if (made > 0)
        model.dataChanged = true;
    return made;
}

int readGpxFile(Model& model, const std::string& file, const std::string& label,
                GeoTransform& transform, const std::string& geoidFolder) {
    if (refusedByProject(label, file))
        return -1;
    TransformSession session(transform, label, geoidFolder);
    if (!session.ok())
        return -1;
    auto xml = openXml(file);
    if (!xml)
        return -1;
    double lat = 0, lon = 0;
    bool positionOk = false;
    double elevation = base::undefinedReal;
    std::string name;
    std::string codeBase = model.activeCode;
    bool inName = false, inSymbol = false, inElevation = false, inPoint = false;
    int made = 0, sinceEnd = 0, unplaced = 0;
    const auto makePoint = [&](const std::string& element) {
        if (!positionOk) {
            ++unplaced;
        } else {
            double x = 0, y = 0, z = 0;
            CoordinateTuple t;
            t.v[0] = lon;
            t.v[1] = lat;
            t.count = 2;
            if (place(session, t, elevation, x, y, z)) {
                const bool waypoint = element == "WPT";
                appendImportedPoint(
                    model, name, makePointCode(model.codes(), codeBase, waypoint ? '0' : '1', '0'),
                    element, x, y, z);
                ++made;
                if (!waypoint)
                    ++sinceEnd;
            }
        }
        // A point without its own name or elevation never takes the previous point's.
        name.clear();
        elevation = base::undefinedReal;
    };
    for (;;) {
        const XmlScanner::Part part = xml->next();
        if (part == XmlScanner::Part::End)
            break;
        if (part == XmlScanner::Part::Error) {
            platform::ui().showError(xmlBrokenText(file, xml->error(), made));
            break;
        }
        if (part == XmlScanner::Part::Text) {
            const std::string text = platform::utf8ToCp1252(xml->text());
            if (inElevation) {
                const auto v = platform::parseRealText(base::trimBlanks(text));
                elevation = v ? *v : base::undefinedReal;
            } else if (inName && inPoint) {
                // Only a point's own name numbers it; a track's or route's names none.
                name = text.substr(0, 13);
            } else if (inSymbol) {
                codeBase = text;
            }
            continue;
        }
        const std::string element = xml->localUpperName();
        base::writeDebugLog(element);
        if (part == XmlScanner::Part::StartTag || part == XmlScanner::Part::EmptyTag) {
            if (element == "WPT" || element == "TRKPT" || element == "RTEPT") {
                bool haveLat = false, haveLon = false;
                for (const auto& [attrName, value] : xml->attributes()) {
                    const std::string n = base::danishUpperCase(attrName);
                    const auto v = platform::parseRealText(base::trimBlanks(value));
                    if (n.find("LAT") != std::string::npos) {
                        haveLat = v.has_value();
                        lat = v.value_or(0);
                    } else if (n.find("LON") != std::string::npos) {
                        haveLon = v.has_value();
                        lon = v.value_or(0);
                    }
                }
                positionOk = haveLat && haveLon;
                inPoint = true;
            } else if (element == "NAME") {
                inName = true;
            } else if (element == "SYM") {
                inSymbol = true;
            } else if (element == "ELE") {
                inElevation = true;
            }
            continue;
        }
        // End tags (an empty tag is followed by its end).
        if (element == "WPT" || element == "TRKPT" || element == "RTEPT") {
            makePoint(element);
            inPoint = false;
        } else if (element == "TRKSEG" || element == "RTE") {
            if (sinceEnd > 0)
                setPointGeometry(model.codes(), *model.pointTail, 9);
            sinceEnd = 0;
        } else if (element == "NAME") {
            inName = false;
        } else if (element == "SYM") {
            inSymbol = false;
        } else if (element == "ELE") {
            inElevation = false;
        }
    }
    if (unplaced > 0)
        platform::ui().showError(std::to_string(unplaced) +
                                 std::string(" punkter uden gyldig lat/lon er sprunget over."_cp));
    if (made > 0)
        model.dataChanged = true;
    return made;
}

} // namespace zov::kuz
