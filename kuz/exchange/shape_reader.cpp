// Reading shapefiles with their dBase tables into the model, through shapelib.
#include "kuz/exchange/shape_files.h"

#include "base/core/number_format.h"
#include "base/core/program_services.h"
#include "base/core/text.h"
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

bool readShapeFile(Model& model, const std::string& file, std::string_view baseCode,
                   const ShapeImportOptions& options) {
    const platform::ClassicNumbers numbers; // shapelib reads the dBase reals with atof
    platform::UiPort& ui = platform::ui();
    ShpFile shp(openShape(platform::pathFromText(file)));
    if (!shp) {
        ui.showError(std::string("Kan ikke åbne: "_cp) + file);
        return false;
    }
    int count = 0, type = 0;
    double minBound[4] = {}, maxBound[4] = {};
    SHPGetInfo(shp.get(), &count, &type, minBound, maxBound);
    const Digits digits = digitsOfType(type);
    const bool typeHasZ = hasZ(type);

    bool ok = true;
    DbfFile dbf;
    std::vector<TableField> fields;
    std::unique_ptr<platform::CodePageText> texts;
    if (options.loadAttributes || options.originFromAttribute || options.heightFromAttribute) {
        const std::string table = besideShapeFile(file, ".dbf");
        dbf.reset(openTable(table));
        if (!dbf) {
            ui.showError(std::string("Kan ikke åbne: "_cp) + platform::pathToText(table) +
                         std::string(" - egenskaberne indlæses ikke."_cp));
            ok = false;
        } else if (tableIsTruncated(dbf.get(), table)) {
            // Records past the end would read as empty attributes without a word.
            ui.showError("Tabellen " + platform::pathToText(table) +
                         std::string(" er afkortet (kun "_cp) +
                         std::to_string(wholeRecords(dbf.get(), table)) + " af " +
                         std::to_string(DBFGetRecordCount(dbf.get())) +
                         std::string(" poster er hele) - egenskaberne indlæses ikke."_cp));
            dbf.reset();
            ok = false;
        } else if (DBFGetRecordCount(dbf.get()) != count) {
            // Paired by position, a table of another length would give every shape
            // after the first gap another shape's attributes.
            ui.showError("Tabellen " + platform::pathToText(table) + " har " +
                         std::to_string(DBFGetRecordCount(dbf.get())) + " poster, men " + file +
                         " har " + std::to_string(count) +
                         std::string(" figurer - egenskaberne indlæses ikke."_cp));
            dbf.reset();
            ok = false;
        } else {
            const char* page = DBFGetCodePage(dbf.get());
            texts = std::make_unique<platform::CodePageText>(page ? page : "");
            const int n = DBFGetFieldCount(dbf.get());
            for (int i = 0; i < n; ++i) {
                char name[XBASE_FLDNAME_LEN_READ + 1] = {};
                TableField f;
                f.type = DBFGetFieldInfo(dbf.get(), i, name, &f.width, &f.decimals);
                f.name = name;
                fields.push_back(std::move(f));
            }
        }
    }

    const std::string base = base::trimBlanks(baseCode);
    const std::string originField = upperTrimmed(options.originField);
    const std::string heightField = upperTrimmed(options.heightField);
    punkttype* after = model.pointTail;
    std::vector<int> damaged; // record numbers from 1
    for (int n = 0; n < count; ++n) {
        ShapeObject shape(SHPReadObject(shp.get(), n));
        if (!shape) {
            ui.showError("Filen " + file + ": figur " + std::to_string(n + 1) + " af " +
                         std::to_string(count) + std::string(" kan ikke læses - de "_cp) +
                         std::to_string(n) + std::string(" foregående er indlæst."_cp));
            ok = false;
            break;
        }
        if (options.areaFilter && (shape->dfXMin > options.maxX || shape->dfXMax < options.minX ||
                                   shape->dfYMin > options.maxY || shape->dfYMax < options.minY))
            continue; // its table record is the shape's index: pairing is kept
        if (!drawable(shape.get(), type)) {
            // Never drawn: a NaN or a vertex at -9e61 would wreck the view and the data box.
            damaged.push_back(n + 1);
            continue; // its table record stays its own: pairing is kept
        }
        std::string shapeBase = base;
        std::optional<std::string> origin;
        std::optional<double> height;
        if (dbf) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const TableField& f = fields[i];
                const std::string value =
                    formattedValue(dbf.get(), n, static_cast<int>(i), f, *texts);
                base::writeDebugLog(f.name + ": " + fieldTypeName(f.type));
                if (options.loadAttributes) {
                    std::string line = "80 ";
                    if (options.includeFieldNames)
                        line += f.name + ": ";
                    line += base::trimBlanks(value);
                    if (line.size() < 40)
                        line.resize(40, ' ');
                    model.addInfoLine(80, line);
                }
                if (options.originFromAttribute && upperTrimmed(f.name) == originField)
                    origin = catalogueToken(value, originLimit);
                if (options.heightFromAttribute && upperTrimmed(f.name) == heightField) {
                    int pos = 1, status = 0;
                    height = base::nextReal(value, pos, status);
                }
                if (base::trimBlanks(f.name) == base)
                    shapeBase = attributeCode(model.codes(), value);
            }
        }
        const int vertices = shape->nVertices;
        for (int i = 0; i < vertices; ++i) {
            char digit = digits.vertex;
            if (i == vertices - 1)
                digit = digits.shapeEnd;
            else
                for (int part = 1; part < shape->nParts; ++part)
                    if (shape->panPartStart[part] == i + 1)
                        digit = digits.partEnd;
            double x = shape->padfX[i], y = shape->padfY[i];
            if (options.swap)
                std::swap(x, y);
            if (options.negateFirst)
                x = -x;
            if (options.negateSecond)
                y = -y;
            model.newXp = -y;
            model.newYp = x;
            model.newPointCode = makePointCode(model.codes(), shapeBase, digit, '0');
            model.newPointNr =
                model.pointTail ? nextPointNumber(model, base::trimBlanks(model.pointTail->pktnr))
                                : std::string("1");
            model.newPointOrigin = origin ? *origin : std::to_string(n);
            // A shape type without heights gives points without heights, not heights 0.
            model.newZp = height ? *height : typeHasZ ? shape->padfZ[i] : base::undefinedReal;
            model.insertPoint(after);
        }
    }
    if (!damaged.empty()) {
        std::string list;
        for (std::size_t k = 0; k < damaged.size() && k < 10; ++k)
            list += (k ? ", " : "") + std::to_string(damaged[k]);
        if (damaged.size() > 10)
            list += " ...";
        ui.showError("Filen " + file + ": " + std::to_string(damaged.size()) +
                     std::string(" figur(er) med ugyldige koordinater er ikke indlæst (nr. "_cp) +
                     list + ").");
        ok = false;
    }
    return ok;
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
