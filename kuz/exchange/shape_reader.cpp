// Reading shapefiles with their dBase tables into the model, through shapelib.
#include "kuz/exchange/shape_files.h"

#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/text.h"
#include "kuz/exchange/declared_system.h"
#include "kuz/exchange/exchange_text.h"
#include "kuz/exchange/imported_points.h"
#include "kuz/exchange/shapelib_files.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/classic_numbers.h"
#include "platform/code_page_text.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

namespace zov::kuz {

using namespace platform::literals;
using namespace shapelib;

namespace {

struct Digits {
    char vertex, partEnd, shapeEnd;
};

Digits digitsOfType(int type) {
    switch (type) {
    case SHPT_POINT:
    case SHPT_POINTZ:
    case SHPT_POINTM:
    case SHPT_MULTIPOINT:
    case SHPT_MULTIPOINTZ:
    case SHPT_MULTIPOINTM:
        return {'0', '6', '0'};
    case SHPT_ARC:
    case SHPT_ARCZ:
    case SHPT_ARCM:
        return {'1', '6', '9'};
    case SHPT_POLYGON:
    case SHPT_POLYGONZ:
    case SHPT_POLYGONM:
    case SHPT_MULTIPATCH:
        return {'1', '6', '8'};
    default:
        return {'0', '6', '0'};
    }
}

const char* fieldTypeName(DBFFieldType type) {
    switch (type) {
    case FTString:
        return "FTString";
    case FTInteger:
        return "FTInteger";
    case FTDouble:
        return "FTFloat";
    default:
        return "Andet";
    }
}

struct TableField {
    std::string name;
    DBFFieldType type = FTInvalid;
    int width = 0;
    int decimals = 0;
};

// Whether a shape can be drawn: every coordinate a finite number within 1e10 m (far
// beyond any survey system), and a line or area with its parts.
bool drawable(const SHPObject* shape, int type) {
    constexpr double limit = 1e10;
    const auto fine = [&](const double* v, int n) {
        if (!v)
            return n == 0;
        for (int i = 0; i < n; ++i)
            if (!std::isfinite(v[i]) || std::abs(v[i]) > limit)
                return false;
        return true;
    };
    const int n = shape->nVertices;
    if (!fine(shape->padfX, n) || !fine(shape->padfY, n))
        return false;
    if (hasZ(type) && !fine(shape->padfZ, n))
        return false;
    const bool partsNeeded = digitsOfType(type).shapeEnd != '0';
    return !(partsNeeded && n > 0 && shape->nParts <= 0);
}

// Records the table's file holds whole.
long long wholeRecords(DBFHandle dbf, const std::string& table) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(platform::pathFromText(table), ec);
    if (ec || dbf->nRecordLength <= 0)
        return DBFGetRecordCount(dbf);
    const long long body = static_cast<long long>(size) - dbf->nHeaderLength;
    return body < 0 ? 0 : body / dbf->nRecordLength;
}

bool tableIsTruncated(DBFHandle dbf, const std::string& table) {
    return wholeRecords(dbf, table) < DBFGetRecordCount(dbf);
}

// The record's value as the attribute listing formats it, in Windows-1252.
std::string formattedValue(DBFHandle dbf, int record, int field, const TableField& f,
                           platform::CodePageText& texts) {
    if (DBFIsAttributeNULL(dbf, record, field))
        return base::padRight("", f.width);
    std::string value;
    switch (f.type) {
    case FTString: {
        const char* raw = DBFReadStringAttribute(dbf, record, field);
        std::string text = raw ? raw : "";
        // Decoded by the code page the table names (its .cpg or header byte); a table that
        // names none gets the Danish-letter repair.
        text = texts.none() || texts.unknown() ? base::repairUtf8Danish(text) : texts.convert(text);
        value = base::padRight(text, std::max<int>(f.width, static_cast<int>(text.size())));
        break;
    }
    case FTInteger:
        value = base::padLeft(std::to_string(DBFReadIntegerAttribute(dbf, record, field)), f.width);
        break;
    case FTDouble:
        value = base::formatReal(DBFReadDoubleAttribute(dbf, record, field), f.width, f.decimals);
        break;
    default: {
        const char* raw = DBFReadStringAttribute(dbf, record, field);
        std::string text = base::repairUtf8Danish(raw ? raw : "");
        value = base::padRight(text, std::max<int>(f.width, static_cast<int>(text.size())));
        break;
    }
    }
    return value;
}

using exchange_text::upperTrimmed;

} // namespace

std::optional<ShapeFileInfo> shapeFileInfo(const std::string& file) {
    ShpFile shp(openShape(platform::pathFromText(file)));
    if (!shp)
        return std::nullopt;
    ShapeFileInfo info;
    int type = 0;
    double minBound[4] = {}, maxBound[4] = {};
    SHPGetInfo(shp.get(), &info.count, &type, minBound, maxBound);
    info.typeName = SHPTypeName(type);
    info.minX = minBound[0];
    info.minY = minBound[1];
    info.minZ = minBound[2];
    info.maxX = maxBound[0];
    info.maxY = maxBound[1];
    info.maxZ = maxBound[2];
    return info;
}

namespace {

// A code taken from an attribute: without blanks, as a typed code; a comma or quote made
// "_", so the saved catalogue reads back; no longer than the code system's key, so the
// geometry digit after it is read as one ("Grund med 2 huller" gives "Gru" in a system of
// three-letter codes, whose last vertex is "Gru8").
std::string attributeCode(const CodeLookup& codes, std::string_view value) {
    std::string code;
    for (const char c : value)
        if (c != ' ' && c != '\t')
            code += c;
    return codes.codeTableKey(catalogueToken(code, codeLimit));
}

} // namespace

namespace {

// The table beside the shapefile when the options ask for it and it pairs with the
// shapes; nothing (after its message) when it is missing, cut short or of another length.
DbfFile pairedTable(const std::string& file, int shapes) {
    platform::UiPort& ui = platform::ui();
    const std::string table = besideShapeFile(file, ".dbf");
    DbfFile dbf(openTable(table));
    if (!dbf) {
        ui.showError(std::string("Kan ikke åbne: "_cp) + platform::pathToText(table) +
                     std::string(" - egenskaberne indlæses ikke."_cp));
        return nullptr;
    }
    if (tableIsTruncated(dbf.get(), table)) {
        // Records past the end would read as empty attributes without a word.
        ui.showError("Tabellen " + platform::pathToText(table) +
                     std::string(" er afkortet (kun "_cp) +
                     std::to_string(wholeRecords(dbf.get(), table)) + " af " +
                     std::to_string(DBFGetRecordCount(dbf.get())) +
                     std::string(" poster er hele) - egenskaberne indlæses ikke."_cp));
        return nullptr;
    }
    if (DBFGetRecordCount(dbf.get()) != shapes) {
        // Paired by position, a table of another length would give every shape after the
        // first gap another shape's attributes.
        ui.showError("Tabellen " + platform::pathToText(table) + " har " +
                     std::to_string(DBFGetRecordCount(dbf.get())) + " poster, men " + file +
                     " har " + std::to_string(shapes) +
                     std::string(" figurer - egenskaberne indlæses ikke."_cp));
        return nullptr;
    }
    return dbf;
}

// The system the .prj beside the shapefile declares; none without one.
std::string projection(const std::string& file) {
    const std::string prj = besideShapeFile(file, ".prj");
    std::ifstream in(prj, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// "(nr. 2, 5, 9 ...)": the first ten record numbers of a list.
std::string recordNumbers(const std::vector<int>& numbers) {
    std::string list;
    for (std::size_t k = 0; k < numbers.size() && k < 10; ++k)
        list += (k ? ", " : "") + std::to_string(numbers[k]);
    if (numbers.size() > 10)
        list += " ...";
    return "(nr. " + list + ")";
}

// One run of readShapeFile.
class ShapeReader {
public:
    ShapeReader(Model& model, const std::string& file, std::string_view baseCode,
                const ShapeImportOptions& o)
        : m_model(model), m_file(file), m_base(base::trimBlanks(baseCode)), m_o(o),
          m_system(model.settings, projection(file), DeclaredSystem::Form::Text),
          m_originField(upperTrimmed(o.originField)), m_heightField(upperTrimmed(o.heightField)) {}

    bool read(ImportTally* tally);

private:
    bool openTableAsAsked(int count);
    // The shape's vertices in the project's system, in m_x, m_y; false when one cannot be
    // transformed.
    bool place(const SHPObject& shape);
    bool outsideArea() const;
    void attributes(int n, std::string& shapeBase, std::optional<std::string>& origin,
                    std::optional<double>& height);
    void insert(const SHPObject& shape, int n, const std::string& shapeBase,
                const std::optional<std::string>& origin, const std::optional<double>& height);
    void report();

    Model& m_model;
    const std::string& m_file;
    const std::string m_base;
    const ShapeImportOptions& m_o;
    DeclaredSystem m_system;
    const std::string m_originField, m_heightField;
    int m_type = 0;
    Digits m_digits{};
    DbfFile m_dbf;
    std::vector<TableField> m_fields;
    std::unique_ptr<platform::CodePageText> m_texts;
    std::vector<double> m_x, m_y;
    std::vector<int> m_damaged, m_withoutGeometry; // record numbers from 1
    int m_untransformed = 0;
    bool m_ok = true;
};

bool ShapeReader::openTableAsAsked(int count) {
    if (!m_o.loadAttributes && !m_o.originFromAttribute && !m_o.heightFromAttribute)
        return true;
    m_dbf = pairedTable(m_file, count);
    if (!m_dbf)
        return false;
    const char* page = DBFGetCodePage(m_dbf.get());
    m_texts = std::make_unique<platform::CodePageText>(page ? page : "");
    const int n = DBFGetFieldCount(m_dbf.get());
    for (int i = 0; i < n; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        TableField f;
        f.type = DBFGetFieldInfo(m_dbf.get(), i, name, &f.width, &f.decimals);
        f.name = name;
        m_fields.push_back(std::move(f));
    }
    return true;
}

bool ShapeReader::place(const SHPObject& shape) {
    m_x.assign(shape.padfX, shape.padfX + shape.nVertices);
    m_y.assign(shape.padfY, shape.padfY + shape.nVertices);
    for (std::size_t i = 0; i < m_x.size(); ++i)
        if (!m_system.place(m_x[i], m_y[i]))
            return false;
    return true;
}

// The box test on the shape as placed: the area is the project's own.
bool ShapeReader::outsideArea() const {
    if (!m_o.areaFilter || m_x.empty())
        return false;
    const auto [minX, maxX] = std::minmax_element(m_x.begin(), m_x.end());
    const auto [minY, maxY] = std::minmax_element(m_y.begin(), m_y.end());
    return *minX > m_o.maxX || *maxX < m_o.minX || *minY > m_o.maxY || *maxY < m_o.minY;
}

void ShapeReader::attributes(int n, std::string& shapeBase, std::optional<std::string>& origin,
                             std::optional<double>& height) {
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const TableField& f = m_fields[i];
        const std::string value = formattedValue(m_dbf.get(), n, static_cast<int>(i), f, *m_texts);
        base::writeDebugLog(f.name + ": " + fieldTypeName(f.type));
        if (m_o.loadAttributes) {
            std::string line = "80 ";
            if (m_o.includeFieldNames)
                line += f.name + ": ";
            line += base::trimBlanks(value);
            if (line.size() < 40)
                line.resize(40, ' ');
            m_model.addInfoLine(80, line);
        }
        if (m_o.originFromAttribute && upperTrimmed(f.name) == m_originField)
            origin = catalogueToken(value, originLimit);
        if (m_o.heightFromAttribute && upperTrimmed(f.name) == m_heightField) {
            int pos = 1, status = 0;
            height = base::nextReal(value, pos, status);
        }
        if (base::trimBlanks(f.name) == m_base)
            shapeBase = attributeCode(m_model.codes(), value);
    }
}

void ShapeReader::insert(const SHPObject& shape, int n, const std::string& shapeBase,
                         const std::optional<std::string>& origin,
                         const std::optional<double>& height) {
    const bool typeHasZ = hasZ(m_type);
    punkttype* after = m_model.pointTail;
    const int vertices = shape.nVertices;
    for (int i = 0; i < vertices; ++i) {
        char digit = m_digits.vertex;
        if (i == vertices - 1)
            digit = m_digits.shapeEnd;
        else
            for (int part = 1; part < shape.nParts; ++part)
                if (shape.panPartStart[part] == i + 1)
                    digit = m_digits.partEnd;
        double x = m_x[static_cast<std::size_t>(i)], y = m_y[static_cast<std::size_t>(i)];
        if (m_o.swap)
            std::swap(x, y);
        if (m_o.negateFirst)
            x = -x;
        if (m_o.negateSecond)
            y = -y;
        m_model.newXp = -y;
        m_model.newYp = x;
        m_model.newPointCode = makePointCode(m_model.codes(), shapeBase, digit, '0');
        m_model.newPointNr =
            m_model.pointTail ? nextPointNumber(m_model, base::trimBlanks(m_model.pointTail->pktnr))
                              : std::string("1");
        m_model.newPointOrigin = origin ? *origin : std::to_string(n);
        // A shape type without heights gives points without heights, not heights 0.
        m_model.newZp = height ? *height : typeHasZ ? shape.padfZ[i] : base::undefinedReal;
        m_model.insertPoint(after);
    }
}

bool ShapeReader::read(ImportTally* tally) {
    const platform::ClassicNumbers numbers; // shapelib reads the dBase reals with atof
    platform::UiPort& ui = platform::ui();
    ShpFile shp(openShape(platform::pathFromText(m_file)));
    if (!shp) {
        ui.showError(std::string("Kan ikke åbne: "_cp) + m_file);
        return false;
    }
    if (m_system.refused()) {
        ui.showError(m_system.refusalText(m_file));
        return false;
    }
    int count = 0;
    double minBound[4] = {}, maxBound[4] = {};
    SHPGetInfo(shp.get(), &count, &m_type, minBound, maxBound);
    m_digits = digitsOfType(m_type);
    m_ok = openTableAsAsked(count);
    for (int n = 0; n < count; ++n) {
        ShapeObject shape(SHPReadObject(shp.get(), n));
        if (!shape) {
            ui.showError("Filen " + m_file + ": figur " + std::to_string(n + 1) + " af " +
                         std::to_string(count) + std::string(" kan ikke læses - de "_cp) +
                         std::to_string(n) + std::string(" foregående er indlæst."_cp));
            m_ok = false;
            break;
        }
        // A record without geometry (a NULL shape, a shape of no parts) makes no object:
        // its attributes stay with it instead of landing on the next object.
        if (shape->nSHPType == SHPT_NULL || shape->nVertices <= 0) {
            m_withoutGeometry.push_back(n + 1);
            continue;
        }
        if (!drawable(shape.get(), m_type)) {
            // Never drawn: a NaN or a vertex at -9e61 would wreck the view and the data box.
            m_damaged.push_back(n + 1);
            continue; // its table record stays its own: pairing is kept
        }
        if (!place(*shape)) {
            ++m_untransformed;
            continue;
        }
        if (outsideArea())
            continue; // its table record is the shape's index: pairing is kept
        std::string shapeBase = m_base;
        std::optional<std::string> origin;
        std::optional<double> height;
        if (m_dbf)
            attributes(n, shapeBase, origin, height);
        insert(*shape, n, shapeBase, origin, height);
    }
    report();
    if (tally)
        tally->withoutGeometry += static_cast<int>(m_withoutGeometry.size());
    return m_ok;
}

void ShapeReader::report() {
    platform::UiPort& ui = platform::ui();
    if (!m_damaged.empty()) {
        ui.showError("Filen " + m_file + ": " + std::to_string(m_damaged.size()) +
                     std::string(" figur(er) med ugyldige koordinater er ikke indlæst "_cp) +
                     recordNumbers(m_damaged) + ".");
        m_ok = false;
    }
    if (m_untransformed > 0) {
        ui.showError(untransformedText(m_file, m_untransformed));
        m_ok = false;
    }
}

} // namespace

bool readShapeFile(Model& model, const std::string& file, std::string_view baseCode,
                   const ShapeImportOptions& options, ImportTally* tally) {
    ShapeReader reader(model, file, baseCode, options);
    return reader.read(tally);
}

std::vector<std::string> dbfFieldNames(const std::string& shapeFile) {
    std::vector<std::string> names;
    DbfFile dbf(openTable(besideShapeFile(shapeFile, ".dbf")));
    if (!dbf)
        return names;
    const int n = DBFGetFieldCount(dbf.get());
    for (int i = 0; i < n; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(dbf.get(), i, name, &width, &decimals);
        names.emplace_back(name);
    }
    return names;
}

} // namespace zov::kuz
