#include "kuz/exchange/tab_files.h"

#include "base/core/text.h"
#include "kuz/exchange/declared_system.h"
#include "kuz/exchange/exchange_text.h"
#include "kuz/exchange/imported_points.h"
#include "kuz/exchange/tab_object_kinds.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/classic_numbers.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <memory>

namespace zov::kuz {

using namespace platform::literals;

namespace {

struct DatasetCloser {
    void operator()(void* h) const { GDALClose(h); }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;
struct FeatureDestroyer {
    void operator()(void* f) const { OGR_F_Destroy(static_cast<OGRFeatureH>(f)); }
};
using Feature = std::unique_ptr<void, FeatureDestroyer>;

Dataset openTab(const std::string& file) {
    GDALAllRegister();
    const char* drivers[] = {"MapInfo File", nullptr};
    CPLPushErrorHandler(CPLQuietErrorHandler);
    GDALDatasetH h = GDALOpenEx(platform::pathFromText(file).c_str(),
                                GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr);
    CPLPopErrorHandler();
    if (!h || GDALDatasetGetLayerCount(h) < 1) {
        if (h)
            GDALClose(h);
        platform::ui().showError(std::string("Kan ikke åbne: "_cp) + file);
        return nullptr;
    }
    return Dataset(h);
}

using exchange_text::upperTrimmed;

// The value of "key:" in an OGR style string, quotes removed ("t:\"Tekst\"" gives Tekst).
std::string styleValue(std::string_view style, std::string_view key) {
    std::size_t pos = 0;
    const std::string k = std::string(key) + ":";
    while ((pos = style.find(k, pos)) != std::string_view::npos) {
        const char before = pos > 0 ? style[pos - 1] : '(';
        if (before == '(' || before == ',')
            break;
        pos += k.size();
    }
    if (pos == std::string_view::npos)
        return {};
    pos += k.size();
    std::string value;
    if (pos < style.size() && style[pos] == '"') {
        for (++pos; pos < style.size(); ++pos) {
            if (style[pos] == '\\' && pos + 1 < style.size()) {
                value += style[++pos];
                continue;
            }
            if (style[pos] == '"')
                break;
            value += style[pos];
        }
        return value;
    }
    while (pos < style.size() && style[pos] != ',' && style[pos] != ')')
        value += style[pos++];
    return value;
}

double leadingNumber(const std::string& s) {
    const platform::ClassicNumbers numbers; // the file's "." whatever the locale
    return std::strtod(s.c_str(), nullptr);
}

// The MapInfo class a geometry stands for: 1 point, 4 text, 5 polyline, 7 region,
// 10 multipoint, 11 collection; 0 any other.
int geometryClass(OGRGeometryH g, const char* style) {
    if (!g)
        return 0;
    switch (wkbFlatten(OGR_G_GetGeometryType(g))) {
    case wkbPoint:
        return style && std::string_view(style).rfind("LABEL", 0) == 0 ? 4 : 1;
    case wkbLineString:
    case wkbMultiLineString:
        return 5;
    case wkbPolygon:
    case wkbMultiPolygon:
        return 7;
    case wkbMultiPoint:
        return 10;
    case wkbGeometryCollection:
        return 11;
    default:
        return 0;
    }
}

// The feature's class for its "Type" line: the kind of its object in the table's .MAP
// file when that is of the geometry OGR gave, else the geometry's.
int featureClass(TabObjectKinds& kinds, long long fid, OGRGeometryH g, const char* style) {
    return agreedTabClass(kinds.classOf(fid), geometryClass(g, style));
}

// One object a feature gives: a point, or a line or area of its parts (rings).
struct Piece {
    enum class Kind { Point, Line, Area } kind = Kind::Point;
    std::vector<std::vector<std::pair<double, double>>> parts;
};

// The parts of a line or region geometry, each a list of its vertices.
void collectParts(OGRGeometryH g, std::vector<std::vector<std::pair<double, double>>>& parts) {
    const auto type = wkbFlatten(OGR_G_GetGeometryType(g));
    if (type == wkbLineString || type == wkbLinearRing) {
        std::vector<std::pair<double, double>> v;
        const int n = OGR_G_GetPointCount(g);
        for (int i = 0; i < n; ++i)
            v.emplace_back(OGR_G_GetX(g, i), OGR_G_GetY(g, i));
        if (!v.empty())
            parts.push_back(std::move(v));
        return;
    }
    const int n = OGR_G_GetGeometryCount(g);
    for (int i = 0; i < n; ++i)
        collectParts(OGR_G_GetGeometryRef(g, i), parts);
}

// The objects of a geometry: every point of a multipoint a point, each member of a
// collection its own objects; false for a kind no object is made of.
bool collectPieces(OGRGeometryH g, std::vector<Piece>& pieces) {
    switch (wkbFlatten(OGR_G_GetGeometryType(g))) {
    case wkbPoint:
        if (!OGR_G_IsEmpty(g))
            pieces.push_back({Piece::Kind::Point, {{{OGR_G_GetX(g, 0), OGR_G_GetY(g, 0)}}}});
        return true;
    case wkbLineString:
    case wkbMultiLineString:
    case wkbPolygon:
    case wkbMultiPolygon: {
        const auto type = wkbFlatten(OGR_G_GetGeometryType(g));
        Piece p;
        p.kind =
            type == wkbPolygon || type == wkbMultiPolygon ? Piece::Kind::Area : Piece::Kind::Line;
        collectParts(g, p.parts);
        if (!p.parts.empty())
            pieces.push_back(std::move(p));
        return true;
    }
    case wkbMultiPoint:
    case wkbGeometryCollection: {
        bool known = true;
        for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i)
            known = collectPieces(OGR_G_GetGeometryRef(g, i), pieces) && known;
        return known;
    }
    default:
        return false;
    }
}

} // namespace

std::optional<std::vector<std::string>> tabFieldNames(const std::string& file) {
    Dataset ds = openTab(file);
    if (!ds)
        return std::nullopt;
    OGRFeatureDefnH defn = OGR_L_GetLayerDefn(GDALDatasetGetLayer(ds.get(), 0));
    std::vector<std::string> names;
    for (int i = 0; i < OGR_FD_GetFieldCount(defn); ++i)
        names.push_back(platform::utf8ToCp1252(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(defn, i))));
    return names;
}

namespace {

// The system the table's CoordSys names, as OGR reads it; none for a non-earth table.
std::string layerSystem(OGRLayerH layer) {
    OGRSpatialReferenceH srs = OGR_L_GetSpatialRef(layer);
    if (!srs)
        return {};
    char* wkt = nullptr;
    std::string text;
    if (OSRExportToWkt(srs, &wkt) == OGRERR_NONE && wkt)
        text = platform::utf8ToCp1252(wkt);
    CPLFree(wkt);
    return text;
}

// One run of readTabFile.
class TabReader {
public:
    TabReader(Model& model, const std::string& file, std::string_view baseCode,
              const TabImportOptions& o, OGRLayerH layer)
        : m_model(model), m_file(file), m_o(o), m_layer(layer), m_defn(OGR_L_GetLayerDefn(layer)),
          m_baseCode(base::trimBlanks(baseCode)),
          m_system(model.settings, layerSystem(layer), DeclaredSystem::Form::Text),
          m_originField(upperTrimmed(o.originField)), m_heightField(upperTrimmed(o.heightField)) {}

    bool read(ImportTally* tally);

private:
    void attributes(OGRFeatureH feature);
    // Positions of the file in the model's axes, the swap and sign options applied.
    bool place(double x, double y, double& xp, double& yp);
    bool placePieces(std::vector<Piece>& pieces);
    void text(std::pair<double, double> at, const char* style);
    void emit(const Piece& piece, const std::string& origin, double z);
    void report() const;

    Model& m_model;
    const std::string& m_file;
    const TabImportOptions& m_o;
    OGRLayerH m_layer;
    OGRFeatureDefnH m_defn;
    std::string m_baseCode;
    DeclaredSystem m_system;
    const std::string m_originField, m_heightField;
    std::optional<std::string> m_origin;
    std::optional<double> m_height;
    int m_untransformed = 0, m_withoutGeometry = 0;
    std::vector<std::string> m_leftOut; // kinds of geometry no object is made of
    TabObjectKinds m_kinds{m_file};
};

void TabReader::attributes(OGRFeatureH feature) {
    for (int j = 0; j < OGR_FD_GetFieldCount(m_defn); ++j) {
        const std::string name =
            platform::utf8ToCp1252(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(m_defn, j)));
        const std::string value = platform::utf8ToCp1252(OGR_F_GetFieldAsString(feature, j));
        m_model.addInfoLine(80, (m_o.includeFieldNames ? name + ": " : std::string()) + value);
        if (m_o.originFromAttribute && upperTrimmed(name) == m_originField)
            m_origin = value.substr(0, 10);
        if (m_o.heightFromAttribute && upperTrimmed(name) == m_heightField) {
            int pos = 1, status = 0;
            m_height = base::nextReal(value, pos, status);
        }
        if (base::trimBlanks(name) == m_baseCode)
            m_baseCode = base::trimBlanks(value);
    }
}

bool TabReader::place(double x, double y, double& xp, double& yp) {
    if (!m_system.place(x, y))
        return false;
    double w = y, v = x;
    if (m_o.swap) {
        w = x;
        v = y;
    }
    if (m_o.negateSecond)
        w = -w;
    xp = -w;
    yp = m_o.negateFirst ? -v : v;
    return true;
}

// Every vertex of the feature into the model's axes before anything of it is made.
bool TabReader::placePieces(std::vector<Piece>& pieces) {
    for (Piece& piece : pieces)
        for (auto& part : piece.parts)
            for (auto& [x, y] : part)
                if (!place(x, y, x, y))
                    return false;
    return true;
}

void TabReader::text(std::pair<double, double> at, const char* style) {
    txt_type& t = m_model.textTemplate;
    t.xp = at.first;
    t.yp = at.second;
    t.pkode = makePointCode(m_model.codes(), m_baseCode, '0', '0');
    t.txt = platform::utf8ToCp1252(styleValue(style, "t"));
    t.rot = leadingNumber(styleValue(style, "a")) + 180;
    t.size = static_cast<int>(std::lround(leadingNumber(styleValue(style, "s")) * 100));
    const int anchor = static_cast<int>(leadingNumber(styleValue(style, "p")));
    if (anchor >= 1 && anchor <= 12)
        t.just = (anchor - 1) % 3 == 0 ? 2 : (anchor - 1) % 3 == 1 ? 7 : 12;
    m_model.addText();
}

void TabReader::emit(const Piece& piece, const std::string& origin, double z) {
    const CodeLookup& codes = m_model.codes();
    if (piece.kind == Piece::Kind::Point) {
        const auto [xp, yp] = piece.parts[0][0];
        appendImportedPoint(m_model, {}, makePointCode(codes, m_baseCode, '0', '0'), origin, xp, yp,
                            z);
        return;
    }
    const char end = piece.kind == Piece::Kind::Area ? '8' : '9';
    for (std::size_t part = 0; part < piece.parts.size(); ++part)
        for (std::size_t i = 0; i < piece.parts[part].size(); ++i) {
            char digit = '1';
            if (i + 1 == piece.parts[part].size())
                digit = part + 1 == piece.parts.size() ? end : '6';
            const auto [xp, yp] = piece.parts[part][i];
            appendImportedPoint(m_model, {}, makePointCode(codes, m_baseCode, digit, '0'), origin,
                                xp, yp, z);
        }
}

bool TabReader::read(ImportTally* tally) {
    if (m_system.refused()) {
        platform::ui().showError(m_system.refusalText(m_file));
        return false;
    }
    const long long count = OGR_L_GetFeatureCount(m_layer, TRUE);
    m_model.addInfoLine(80, "Elements: " + std::to_string(count));
    OGR_L_ResetReading(m_layer);
    long long id = 0;
    for (Feature f(OGR_L_GetNextFeature(m_layer)); f; f.reset(OGR_L_GetNextFeature(m_layer))) {
        ++id;
        OGRFeatureH feature = static_cast<OGRFeatureH>(f.get());
        OGRGeometryH g = OGR_F_GetGeometryRef(feature);
        // A feature without geometry makes no object: its lines stay with it instead of
        // landing on the next object.
        if (!g || OGR_G_IsEmpty(g)) {
            ++m_withoutGeometry;
            continue;
        }
        const char* style = OGR_F_GetStyleString(feature);
        const int cls = featureClass(m_kinds, OGR_F_GetFID(feature), g, style);
        std::vector<Piece> pieces;
        if (!collectPieces(g, pieces))
            m_leftOut.push_back(OGR_G_GetGeometryName(g));
        if (pieces.empty())
            continue;
        if (!placePieces(pieces)) {
            ++m_untransformed;
            continue;
        }
        m_model.addInfoLine(80, "Type " + std::to_string(cls));
        if (m_o.loadAttributes)
            attributes(feature);
        if (cls == 4) {
            text(pieces[0].parts[0][0], style);
            continue;
        }
        const std::string origin = m_origin ? *m_origin : std::to_string(id);
        const double z = m_height ? *m_height : base::undefinedReal;
        for (const Piece& piece : pieces)
            emit(piece, origin, z);
    }
    report();
    if (tally)
        tally->withoutGeometry += m_withoutGeometry;
    m_model.dataChanged = true;
    return m_untransformed == 0 && m_leftOut.empty();
}

void TabReader::report() const {
    if (!m_leftOut.empty()) {
        std::string kinds;
        for (const std::string& k : m_leftOut)
            if (kinds.find(k) == std::string::npos)
                kinds += (kinds.empty() ? "" : ", ") + k;
        platform::ui().showError(std::to_string(m_leftOut.size()) + " objekt(er) af anden art (" +
                                 kinds + ") i " + m_file + std::string(" er ikke indlæst."_cp));
    }
    if (m_untransformed > 0)
        platform::ui().showError(untransformedText(m_file, m_untransformed));
}

} // namespace

bool readTabFile(Model& model, const std::string& file, std::string_view baseCode,
                 const TabImportOptions& o, ImportTally* tally) {
    Dataset ds = openTab(file);
    if (!ds)
        return false;
    TabReader reader(model, file, baseCode, o, GDALDatasetGetLayer(ds.get(), 0));
    return reader.read(tally);
}

} // namespace zov::kuz
