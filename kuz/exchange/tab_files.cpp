#include "kuz/exchange/tab_files.h"

#include "base/core/text.h"
#include "kuz/exchange/exchange_text.h"
#include "kuz/exchange/imported_points.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/classic_numbers.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <gdal.h>
#include <ogr_api.h>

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

int featureClass(OGRGeometryH g, const char* style) {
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
    default:
        return 0;
    }
}

// The parts of a line or region feature, each a list of its vertices.
void collectParts(OGRGeometryH g, std::vector<std::vector<std::pair<double, double>>>& parts) {
    const auto type = wkbFlatten(OGR_G_GetGeometryType(g));
    if (type == wkbLineString || type == wkbLinearRing) {
        std::vector<std::pair<double, double>> v;
        const int n = OGR_G_GetPointCount(g);
        for (int i = 0; i < n; ++i)
            v.emplace_back(OGR_G_GetX(g, i), OGR_G_GetY(g, i));
        parts.push_back(std::move(v));
        return;
    }
    const int n = OGR_G_GetGeometryCount(g);
    for (int i = 0; i < n; ++i)
        collectParts(OGR_G_GetGeometryRef(g, i), parts);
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

bool readTabFile(Model& model, const std::string& file, std::string_view baseCodeIn,
                 const TabImportOptions& o) {
    Dataset ds = openTab(file);
    if (!ds)
        return false;
    OGRLayerH layer = GDALDatasetGetLayer(ds.get(), 0);
    OGRFeatureDefnH defn = OGR_L_GetLayerDefn(layer);
    const long long count = OGR_L_GetFeatureCount(layer, TRUE);
    model.addInfoLine(80, "Elements: " + std::to_string(count));
    std::string baseCode = base::trimBlanks(baseCodeIn);
    std::optional<std::string> origin;
    std::optional<double> height;
    const std::string originField = upperTrimmed(o.originField);
    const std::string heightField = upperTrimmed(o.heightField);
    OGR_L_ResetReading(layer);
    long long id = 0;
    for (Feature f(OGR_L_GetNextFeature(layer)); f; f.reset(OGR_L_GetNextFeature(layer))) {
        ++id;
        OGRFeatureH feature = static_cast<OGRFeatureH>(f.get());
        OGRGeometryH g = OGR_F_GetGeometryRef(feature);
        const char* style = OGR_F_GetStyleString(feature);
        const int cls = featureClass(g, style);
        model.addInfoLine(80, "Type " + std::to_string(cls));
        if (o.loadAttributes) {
            for (int j = 0; j < OGR_FD_GetFieldCount(defn); ++j) {
                const std::string name =
                    platform::utf8ToCp1252(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(defn, j)));
                const std::string value =
                    platform::utf8ToCp1252(OGR_F_GetFieldAsString(feature, j));
                model.addInfoLine(80, (o.includeFieldNames ? name + ": " : std::string()) + value);
                if (o.originFromAttribute && upperTrimmed(name) == originField)
                    origin = value.substr(0, 10);
                if (o.heightFromAttribute && upperTrimmed(name) == heightField) {
                    int pos = 1, status = 0;
                    height = base::nextReal(value, pos, status);
                }
                if (base::trimBlanks(name) == baseCode)
                    baseCode = base::trimBlanks(value);
            }
        }
        const auto place = [&](double x, double y, double& xp, double& yp) {
            double w = y, v = x;
            if (o.swap) {
                w = x;
                v = y;
            }
            if (o.negateSecond)
                w = -w;
            xp = -w;
            yp = o.negateFirst ? -v : v;
        };
        const std::string featureOrigin = origin ? *origin : std::to_string(id);
        const double z = height ? *height : base::undefinedReal;
        if (cls == 1) {
            double xp = 0, yp = 0;
            place(OGR_G_GetX(g, 0), OGR_G_GetY(g, 0), xp, yp);
            appendImportedPoint(model, {}, makePointCode(model.codes(), baseCode, '0', '0'),
                                featureOrigin, xp, yp, z);
        } else if (cls == 4) {
            txt_type& t = model.textTemplate;
            place(OGR_G_GetX(g, 0), OGR_G_GetY(g, 0), t.xp, t.yp);
            t.pkode = makePointCode(model.codes(), baseCode, '0', '0');
            t.txt = platform::utf8ToCp1252(styleValue(style, "t"));
            t.rot = leadingNumber(styleValue(style, "a")) + 180;
            t.size = static_cast<int>(std::lround(leadingNumber(styleValue(style, "s")) * 100));
            const int anchor = static_cast<int>(leadingNumber(styleValue(style, "p")));
            if (anchor >= 1 && anchor <= 12)
                t.just = (anchor - 1) % 3 == 0 ? 2 : (anchor - 1) % 3 == 1 ? 7 : 12;
            model.addText();
        } else if (cls == 5 || cls == 7) {
            std::vector<std::vector<std::pair<double, double>>> parts;
            collectParts(g, parts);
            for (std::size_t part = 0; part < parts.size(); ++part) {
                for (std::size_t i = 0; i < parts[part].size(); ++i) {
                    char digit = '1';
                    if (i + 1 == parts[part].size())
                        digit = part + 1 == parts.size() ? (cls == 7 ? '8' : '9') : '6';
                    double xp = 0, yp = 0;
                    place(parts[part][i].first, parts[part][i].second, xp, yp);
                    appendImportedPoint(model, {},
                                        makePointCode(model.codes(), baseCode, digit, '0'),
                                        featureOrigin, xp, yp, z);
                }
            }
        }
    }
    model.dataChanged = true;
    return true;
}

} // namespace zov::kuz
