// Writing the selection as a shapefile with its dBase table, through shapelib into a
// memory folder that goes to the disk whole.
#include "kuz/exchange/shape_files.h"

#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/text.h"
#include "kuz/exchange/shapelib_files.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "platform/classic_numbers.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <cpl_conv.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

namespace zov::kuz {

using namespace platform::literals;
using namespace shapelib;

namespace {

constexpr int kMaxVertices = 30001;
constexpr int kMaxParts = 1001;

std::string cut(std::string_view s, std::size_t n) {
    return std::string(s.substr(0, std::min(s.size(), n)));
}

} // namespace

int shapeTypeOfKind(int kind) {
    switch (kind) {
    case 1:
        return SHPT_POINT;
    case 2:
        return SHPT_POINTZ;
    case 3:
        return SHPT_POINTM;
    case 4:
        return SHPT_MULTIPOINT;
    case 5:
        return SHPT_MULTIPOINTZ;
    case 6:
        return SHPT_MULTIPOINTM;
    case 7:
        return SHPT_ARC;
    case 8:
        return SHPT_ARCZ;
    case 9:
        return SHPT_ARCM;
    case 10:
        return SHPT_POLYGON;
    case 11:
        return SHPT_POLYGONZ;
    case 12:
        return SHPT_POLYGONM;
    case 13:
        return SHPT_MULTIPATCH;
    case 20:
        return SHPT_POINT;
    default:
        return 0;
    }
}

namespace {

// Removes the files of `stem` with a shapefile companion's extension (in any case) other
// than those just written; false when one cannot be removed.
bool removeStaleCompanions(const std::filesystem::path& folder, const std::string& stem,
                           const std::vector<std::string>& written) {
    namespace fs = std::filesystem;
    static const char* const companions[] = {".shp", ".shx", ".dbf", ".cpg", ".prj",    ".sbn",
                                             ".sbx", ".qix", ".fbn", ".fbx", ".ain",    ".aih",
                                             ".atx", ".ixs", ".mxs", ".cst", ".shp.xml"};
    const auto lower = [](std::string t) {
        for (char& c : t)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    const std::string key = lower(stem);
    std::error_code ec;
    bool ok = true;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (std::find(written.begin(), written.end(), name) != written.end())
            continue;
        const std::string l = lower(name);
        for (const char* ext : companions)
            if (l == key + ext) {
                std::error_code removed;
                ok = fs::remove(e.path(), removed) && ok;
                break;
            }
    }
    return ok && !ec;
}

} // namespace

namespace {

// One value of a table record: a text, or the height field's real (absent: NULL).
struct RecordValue {
    std::string text;
    bool isHeight = false;
    std::optional<double> height = std::nullopt;
};

RecordValue textValue(std::string text) {
    RecordValue v;
    v.text = std::move(text);
    return v;
}

RecordValue heightValue(std::optional<double> height) {
    RecordValue v;
    v.isHeight = true;
    v.height = height;
    return v;
}

class ShapeWriter {
public:
    ShapeWriter(const Model& model, const ShapeExportOptions& o, int type)
        : m_model(model), m_o(o), m_type(type), m_texts(o.kind == 20),
          m_planeSteps(base::trimBlanks(model.settings.coordinateSystemName) == "GEO" ? 1e9 : 1e6) {
    }

    bool create(const std::string& base) {
        m_shp.reset(SHPCreateLL(base.c_str(), m_type, const_cast<SAHooks*>(&memoryHooks())));
        if (!m_shp)
            return false;
        if (!m_o.table)
            return true;
        m_dbf.reset(
            DBFCreateLL((base + ".dbf").c_str(), "1252", const_cast<SAHooks*>(&memoryHooks())));
        if (!m_dbf)
            return false;
        bool ok = DBFAddField(m_dbf.get(), "OBJNO", FTString, 12, 0) >= 0;
        if (m_texts) {
            // Wide enough for "-359.99": three characters cut the decimals off.
            ok = ok && DBFAddField(m_dbf.get(), "ANGLE", FTString, 7, 0) >= 0;
            ok = ok && DBFAddField(m_dbf.get(), "SIZE", FTString, 8, 0) >= 0;
            ok = ok && DBFAddField(m_dbf.get(), "JUSTIFICATION", FTString, 2, 0) >= 0;
            ok = ok && DBFAddField(m_dbf.get(), "TEXT", FTString, 40, 0) >= 0;
        } else {
            ok = ok && DBFAddField(m_dbf.get(), "PNR", FTString, 20, 0) >= 0;
            if (m_o.codeField)
                ok = ok && DBFAddField(m_dbf.get(), name(m_o.codeName, "KODE").c_str(), FTString, 8,
                                       0) >= 0;
            if (m_o.codeTextField)
                ok = ok && DBFAddField(m_dbf.get(), name(m_o.codeTextName, "KTEXT").c_str(),
                                       FTString, 20, 0) >= 0;
            if (m_o.originField)
                ok = ok && DBFAddField(m_dbf.get(), name(m_o.originName, "OPR").c_str(), FTString,
                                       20, 0) >= 0;
            // A real with its three decimals: an integer field would drop them.
            if (m_o.heightField)
                ok = ok && DBFAddField(m_dbf.get(), name(m_o.heightName, "Z").c_str(), FTDouble, 12,
                                       3) >= 0;
            if (m_o.infoField)
                ok = ok && DBFAddField(m_dbf.get(), name(m_o.infoName, "INFO").c_str(), FTString,
                                       80, 0) >= 0;
        }
        return ok;
    }

    bool run() {
        if (m_texts)
            for (const txt_type* t = m_model.textHead; t; t = t->next)
                if (t->selected && t->slettet == 0 && !writeText(*t))
                    return false;
        const int kind = m_o.kind;
        const bool pointKind = kind >= 1 && kind <= 6;
        const bool lineKind = kind >= 7 && kind <= 13;
        for (const punkttype* p = m_model.pointHead; p; p = p->next) {
            if (p->slettet != 0)
                continue;
            if (!p->selected) {
                // The object ends here in the model: what was gathered of it is written
                // on its own, never joined to the next selected object.
                if (lineKind && Model::endsObject(p->gkod) && !m_x.empty() &&
                    !flush(*m_lastGathered))
                    return false;
                continue;
            }
            if (pointKind) {
                if (p->gkod != 0)
                    m_notePoints = true;
                if (!writeVertexShape(*p))
                    return false;
            } else if (lineKind) {
                if (!gather(*p))
                    return false;
            }
        }
        if (lineKind && !m_x.empty() && !flush(*m_lastGathered))
            return false;
        return true;
    }

    bool close() {
        const bool ok = !m_failed;
        m_shp.reset();
        m_dbf.reset();
        return ok;
    }

    void showNotes() const {
        platform::UiPort& ui = platform::ui();
        if (m_notePoints)
            ui.showInfo("Alle data konverteres til punkter.");
        if (m_noteArcs)
            ui.showInfo("Cirkelbuer kan ikke konverteres.");
        if (m_notePointsInLines)
            ui.showInfo("Punkter kan ikke konverteres til linie-/flade-filer");
        if (m_noteSplines)
            ui.showInfo("Splines konverteres til rette linier.");
        if (m_tooLarge > 0)
            ui.showError(std::to_string(m_tooLarge) +
                         " objekt(er) med mere end 30001 punkter eller 1001 dele er udeladt.");
    }

private:
    static std::string name(const std::string& given, const char* fallback) {
        const std::string n = base::trimBlanks(given);
        return n.empty() ? std::string(fallback) : n;
    }

    // The shape's X and Y of a model position, as the points of every kind have them.
    void position(double xp, double yp, double& x, double& y) const {
        double a = xp, b = yp;
        if (m_o.swap)
            std::swap(a, b);
        if (m_o.negateFirst)
            a = -a;
        if (m_o.negateSecond)
            b = -b;
        // The map's rightward axis is -xp in every axis order (the reader takes X back as
        // -xp), so the file's X is the easting whichever order the catalogue has.
        b = -b;
        x = roundedWhole(b * m_planeSteps) / m_planeSteps;
        y = roundedWhole(a * m_planeSteps) / m_planeSteps;
    }

    // The catalogue reader's mark (a few 1e-13 on every number) is not written out: metres
    // to the micrometre, a geographic project's degrees to 1e-9 (0.1 mm), heights in metres.
    static double micrometres(double v) { return roundedWhole(v * 1e6) / 1e6; }

    // std::round (halves away from zero), without a library call on every coordinate of a
    // million-vertex export. Below 2^52 the fraction v - trunc(v) is exact; above it every
    // double is whole already (and NaN stays NaN).
    static double roundedWhole(double v) {
        if (!(std::fabs(v) < 4503599627370496.0))
            return v;
        const double whole = static_cast<double>(static_cast<std::int64_t>(v));
        const double fraction = v - whole;
        double r = whole;
        if (fraction >= 0.5)
            r = whole + 1;
        else if (fraction <= -0.5)
            r = whole - 1;
        return std::copysign(r, v); // -0.3 gives -0.0, as std::round does
    }

    // A shapefile's Z has no "no height": a point without one gets the catalogue's own
    // undefined height, which our reader takes back as none (0 would be a height).
    double heightOf(const punkttype& p) const {
        if (m_type != SHPT_POINTZ && m_type != SHPT_MULTIPOINTZ && m_type != SHPT_ARCZ &&
            m_type != SHPT_POLYGONZ)
            return 0.0;
        return base::isUndefinedReal(p.zp) ? base::undefinedReal : micrometres(p.zp);
    }

    bool writeObject(SHPObject* object) {
        if (!object)
            return fail();
        ShapeObject owned(object);
        if (SHPWriteObject(m_shp.get(), -1, owned.get()) < 0)
            return fail();
        return true;
    }

    bool writeText(const txt_type& t) {
        // Texts lie where the points around them lie: the same axes as every other kind.
        double x = 0, y = 0, z = 0, m = 0;
        position(t.xp, t.yp, x, y);
        if (!writeObject(SHPCreateObject(SHPT_POINT, -1, 0, nullptr, nullptr, 1, &x, &y, &z, &m)))
            return false;
        if (!m_dbf)
            return true;
        const int record = DBFGetRecordCount(m_dbf.get());
        const std::string angle = base::trimBlanks(base::formatReal(t.rot, 0, 2));
        return writeStrings(record, {std::to_string(m_objectNo++), angle, std::to_string(t.size),
                                     std::to_string(t.just), cut(t.txt, 40)});
    }

    // The record of a point, in the order of the table's fields.
    // `first` is the object's first vertex, whose info block is the object's.
    std::vector<RecordValue> pointRecord(const punkttype& p, const punkttype& first) {
        std::vector<RecordValue> r;
        r.push_back(textValue(std::to_string(m_objectNo++)));
        r.push_back(textValue(cut(base::trimBlanks(p.pktnr), 20)));
        const CodeLookup& codes = m_model.codes();
        const std::string key = codes.codeTableKey(p.pkode);
        if (m_o.codeField)
            r.push_back(textValue(cut(base::trimBlanks(key), 8)));
        if (m_o.codeTextField) {
            const int index = codes.findCode(key);
            r.push_back(textValue(index > 0 ? cut(base::trimBlanks(codes.entry(index).beskriv), 20)
                                            : std::string("Ukendt")));
        }
        if (m_o.originField)
            r.push_back(textValue(cut(base::trimBlanks(p.oprind), 20)));
        if (m_o.heightField)
            r.push_back(heightValue(base::isUndefinedReal(p.zp) ? std::nullopt
                                                                : std::optional<double>(p.zp)));
        if (m_o.infoField) {
            const infotype* info = ownInfo(first);
            r.push_back(textValue(info ? cut(info->info, 80) : std::string("-")));
        }
        return r;
    }

    bool writeStrings(int record, const std::vector<std::string>& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!DBFWriteStringAttribute(m_dbf.get(), record, static_cast<int>(i),
                                         values[i].c_str()))
                return fail();
        return true;
    }

    // Info lines stand before the point that opens their block; later points share the
    // block's pointer without owning it.
    static const infotype* ownInfo(const punkttype& p) {
        return p.info && (!p.prev || p.prev->info != p.info) ? p.info : nullptr;
    }

    bool writeRecord(const punkttype& p, const punkttype& first) {
        if (!m_dbf) {
            ++m_objectNo;
            return true;
        }
        base::writeDebugLog("Dbf1.Append");
        const std::vector<RecordValue> values = pointRecord(p, first);
        const int record = DBFGetRecordCount(m_dbf.get());
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int field = static_cast<int>(i);
            const RecordValue& v = values[i];
            const bool written =
                !v.isHeight ? DBFWriteStringAttribute(m_dbf.get(), record, field, v.text.c_str())
                : v.height  ? DBFWriteDoubleAttribute(m_dbf.get(), record, field, *v.height)
                            : DBFWriteNULLAttribute(m_dbf.get(), record, field);
            if (!written)
                return fail();
        }
        base::writeDebugLog("Dbf1.Post");
        return true;
    }

    bool writeVertexShape(const punkttype& p) {
        double x = 0, y = 0;
        position(p.xp, p.yp, x, y);
        double z = heightOf(p), m = 0;
        if (!writeObject(SHPCreateObject(m_type, -1, 0, nullptr, nullptr, 1, &x, &y, &z, &m)))
            return false;
        return writeRecord(p, p);
    }

    bool gather(const punkttype& p) {
        switch (p.gkod) {
        case 3:
            m_noteArcs = true;
            return true;
        case 0:
            m_notePointsInLines = true;
            return true;
        case 2:
            m_noteSplines = true;
            break;
        default:
            break;
        }
        double x = 0, y = 0;
        position(p.xp, p.yp, x, y);
        m_x.push_back(x);
        m_y.push_back(y);
        m_z.push_back(heightOf(p));
        if (!m_firstGathered)
            m_firstGathered = &p;
        m_lastGathered = &p;
        if (p.gkod == 6) {
            m_partStarts.push_back(static_cast<int>(m_x.size()));
            return true;
        }
        if (p.gkod == 8 || p.gkod == 9)
            return flush(p);
        return true;
    }

    // Writes the gathered vertices as one object with the table record of `last`.
    bool flush(const punkttype& last) {
        const punkttype* first = m_firstGathered ? m_firstGathered : &last;
        m_firstGathered = nullptr;
        const int gathered = static_cast<int>(m_x.size());
        m_starts.assign(1, 0);
        for (int s : m_partStarts)
            if (s < gathered)
                m_starts.push_back(s);
        m_partStarts.clear();
        const bool area =
            m_type == SHPT_POLYGON || m_type == SHPT_POLYGONZ || m_type == SHPT_POLYGONM;
        // A line goes out as gathered; only an area's rings may need their closing vertex.
        const std::vector<double>* x = &m_x;
        const std::vector<double>* y = &m_y;
        const std::vector<double>* z = &m_z;
        if (area) {
            closeRings();
            x = &m_ringX;
            y = &m_ringY;
            z = &m_ringZ;
        }
        const int vertices = static_cast<int>(x->size());
        const int parts = static_cast<int>(m_starts.size());
        const bool line = m_type == SHPT_ARC || m_type == SHPT_ARCZ || m_type == SHPT_ARCM;
        if (line && vertices <= kMaxVertices && parts <= kMaxParts) {
            const bool written = writeLine(parts, vertices);
            m_x.clear();
            m_y.clear();
            m_z.clear();
            return written && writeRecord(last, *first);
        }
        SHPObject* object = nullptr;
        if (vertices <= kMaxVertices && parts <= kMaxParts) {
            m_m.assign(x->size(), 0.0);
            object = SHPCreateObject(m_type, -1, parts, m_starts.data(), nullptr, vertices,
                                     x->data(), y->data(), z->data(), m_m.data());
        }
        m_x.clear();
        m_y.clear();
        m_z.clear();
        if (vertices > kMaxVertices || parts > kMaxParts) {
            ++m_tooLarge;
            return true;
        }
        if (object && area)
            SHPRewindObject(m_shp.get(), object); // outer rings clockwise, holes the other way
        if (!writeObject(object))
            return false;
        return writeRecord(last, *first);
    }

    // The gathered line as shapelib's object would hold it, without its copy of every
    // vertex: the heights are 0 where the type has none (m_z holds 0 then), the measures
    // 0 and marked used where the type has them, the extents computed by shapelib.
    bool writeLine(int parts, int vertices) {
        m_m.assign(m_x.size(), 0.0);
        m_partTypes.assign(m_starts.size(), SHPP_RING);
        SHPObject object{};
        object.nSHPType = m_type;
        object.nShapeId = -1;
        object.nParts = parts;
        object.panPartStart = m_starts.data();
        object.panPartType = m_partTypes.data();
        object.nVertices = vertices;
        object.padfX = m_x.data();
        object.padfY = m_y.data();
        object.padfZ = m_z.data();
        object.padfM = m_m.data();
        object.bMeasureIsUsed = m_type != SHPT_ARC;
        SHPComputeExtents(&object);
        if (SHPWriteObject(m_shp.get(), -1, &object) < 0)
            return fail();
        return true;
    }

    // The gathered rings into m_ringX ..., each ending where it began; m_starts becomes
    // where each ring starts there.
    void closeRings() {
        m_ringX.clear();
        m_ringY.clear();
        m_ringZ.clear();
        const std::size_t n = m_x.size();
        for (std::size_t k = 0; k < m_starts.size(); ++k) {
            const std::size_t from = static_cast<std::size_t>(m_starts[k]);
            const std::size_t to =
                k + 1 < m_starts.size() ? static_cast<std::size_t>(m_starts[k + 1]) : n;
            m_starts[k] = static_cast<int>(m_ringX.size());
            m_ringX.insert(m_ringX.end(), m_x.begin() + from, m_x.begin() + to);
            m_ringY.insert(m_ringY.end(), m_y.begin() + from, m_y.begin() + to);
            m_ringZ.insert(m_ringZ.end(), m_z.begin() + from, m_z.begin() + to);
            // A ring of a shapefile ends where it began.
            if (to > from && (m_x[to - 1] != m_x[from] || m_y[to - 1] != m_y[from])) {
                m_ringX.push_back(m_x[from]);
                m_ringY.push_back(m_y[from]);
                m_ringZ.push_back(m_z[from]);
            }
        }
    }

    bool fail() {
        m_failed = true;
        return false;
    }

    const Model& m_model;
    const ShapeExportOptions& m_o;
    int m_type;
    bool m_texts;
    double m_planeSteps; // the rounding of X and Y: steps per unit
    ShpFile m_shp;
    DbfFile m_dbf;
    int m_objectNo = 0;
    std::vector<double> m_x, m_y, m_z;
    std::vector<int> m_partStarts;
    // Reused from object to object: the parts' starts, closed rings and the zero measures.
    std::vector<int> m_starts, m_partTypes;
    std::vector<double> m_ringX, m_ringY, m_ringZ, m_m;
    const punkttype* m_firstGathered = nullptr;
    const punkttype* m_lastGathered = nullptr;
    bool m_failed = false;
    bool m_notePoints = false, m_noteArcs = false, m_notePointsInLines = false,
         m_noteSplines = false;
    int m_tooLarge = 0;
};

// The .prj of the project's coordinate system, in the ESRI dialect shapefiles use; empty
// when the system has no EPSG code.
std::string projectionText(const Model& model) {
    const std::string epsg = epsgCodeForSystem(
        base::trimBlanks(model.settings.coordinateSystemName), model.settings.zone);
    if (epsg == "-")
        return {};
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    std::string text;
    if (OSRSetFromUserInput(srs, epsg.c_str()) == OGRERR_NONE &&
        OSRMorphToESRI(srs) == OGRERR_NONE) {
        char* wkt = nullptr;
        if (OSRExportToWkt(srs, &wkt) == OGRERR_NONE && wkt)
            text = wkt;
        CPLFree(wkt);
    }
    OSRDestroySpatialReference(srs);
    return text;
}

} // namespace

bool writeShapeFile(const Model& model, const std::string& file,
                    const ShapeExportOptions& options) {
    const platform::ClassicNumbers numbers; // shapelib writes the dBase reals with printf
    platform::UiPort& ui = platform::ui();
    const int type = shapeTypeOfKind(options.kind);
    if (type == 0) {
        ui.showError("Fejl i type: " + std::to_string(options.kind));
        return false;
    }
    namespace fs = std::filesystem;
    const fs::path target(platform::pathFromText(file));
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string stem = target.stem().string();
    // The new files are made in a folder of their own beside the target and moved into
    // place when whole: a failed export leaves an earlier file set as it was.
    std::string pattern = (folder / ".zov-shape-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        ui.showError("Filen " + file + " kan ikke skrives.");
        return false;
    }
    const fs::path work(pattern);
    const std::string base = (work / stem).string();
    MemoryFolder memory;
    // Room for 48 bytes a selected vertex (a point's record is 44 at most, a vertex of a
    // line 32 with its height and measure): pages not written are never taken, and a
    // file of many short lines grows past it.
    memory.expect(base + ".shp", 100 + 48 * static_cast<std::size_t>(std::max(
                                                model.selectedCount + model.textCount, 0)));
    ShapeWriter writer(model, options, type);
    bool ok = writer.create(base) && writer.run();
    ok = writer.close() && ok;
    ok = ok && memory.writeOut();
    if (ok) {
        const std::string prj = projectionText(model);
        if (!prj.empty()) {
            std::ofstream out(work / (stem + ".prj"), std::ios::binary);
            out << prj;
            ok = static_cast<bool>(out.flush());
        }
    }
    std::error_code ec;
    std::vector<std::string> written;
    if (ok) {
        for (const char* ext : {".shp", ".shx", ".dbf", ".cpg", ".prj"}) {
            const fs::path from = work / (stem + ext);
            if (!fs::exists(from, ec))
                continue;
            written.push_back(stem + ext);
            fs::rename(from, folder / (stem + ext), ec);
            if (ec) {
                ok = false;
                break;
            }
        }
    }
    fs::remove_all(work, ec);
    // Every other companion of the name goes: a .dbf, index or projection left from an
    // earlier export would be paired with the new shapes by any reader.
    ok = ok && removeStaleCompanions(folder, stem, written);
    if (!ok) {
        ui.showError("Filen " + file + " kan ikke skrives.");
        return false;
    }
    writer.showNotes();
    return true;
}

} // namespace zov::kuz
