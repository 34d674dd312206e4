// shp2zov: shapefile and dBase reading through shapelib, the catalogue lines written in
// the program's fixed C formats. shapelib reports its read errors through a hook; they are
// kept here and the run stops with a message of its own, because a shape or record that
// did not read must never be skipped or paired with the wrong attributes silently.
#include "companions/core/shape_catalogue.h"

#include "platform/atomic_file.h"
#include "platform/code_page_text.h"
#include "platform/cp1252.h"

#include <shapefil.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace zov::companions {

namespace {

// ---- Numbers in the C formats of the lines -----------------------------------------

void pad(std::string& out, std::size_t length, int width) {
    if (width > 0 && length < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - length, ' ');
}

// "%<width>.<decimals>f"
void appendFixed(std::string& out, double value, int width, int decimals) {
    std::array<char, 1100> buffer; // not cleared: to_chars writes what is used
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, decimals);
    const std::size_t length =
        r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - buffer.data()) : 0;
    pad(out, length, width);
    out.append(buffer.data(), length);
}

// "%lg"
void appendGeneral(std::string& out, double value) {
    std::array<char, 64> buffer;
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::general, 6);
    if (r.ec == std::errc())
        out.append(buffer.data(), r.ptr);
}

// "%<width>d", or "%-<width>d" with `left`.
void appendInteger(std::string& out, long long value, int width, bool left = false) {
    std::array<char, 24> buffer;
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    const auto length = static_cast<std::size_t>(r.ptr - buffer.data());
    if (!left)
        pad(out, length, width);
    out.append(buffer.data(), length);
    if (left)
        pad(out, length, width);
}

// "%-<width>s"
void appendLeft(std::string& out, std::string_view text, int width) {
    out.append(text);
    pad(out, text.size(), width);
}

// One vertex line assembled in place: its fields are written straight into a buffer of
// the line's greatest length, so the million-vertex files go at the speed of the disk.
class VertexLine {
public:
    void text(std::string_view t) {
        std::memcpy(m_end, t.data(), t.size());
        m_end += t.size();
    }
    void character(char c) { *m_end++ = c; }
    // "%<width>.<decimals>f"; a value too long for the line writes nothing.
    void fixed(double value, int width, int decimals) {
        char number[360];
        const auto r = std::to_chars(number, number + sizeof number, value,
                                     std::chars_format::fixed, decimals);
        if (r.ec == std::errc())
            padded(number, r.ptr, width, false);
    }
    // "%<width>d", or "%-<width>d" with `left`.
    void integer(long long value, int width, bool left = false) {
        char number[24];
        const auto r = std::to_chars(number, number + sizeof number, value);
        padded(number, r.ptr, width, left);
    }
    // "%lg"
    void general(double value) {
        const auto r = std::to_chars(m_end, m_end + 32, value, std::chars_format::general, 6);
        if (r.ec == std::errc())
            m_end = r.ptr;
    }
    std::string_view view() const { return {m_buffer, static_cast<std::size_t>(m_end - m_buffer)}; }
    void clear() { m_end = m_buffer; }

private:
    void padded(const char* first, const char* last, int width, bool left) {
        const auto length = static_cast<int>(last - first);
        const int fill = width > length ? width - length : 0;
        if (!left) {
            std::memset(m_end, ' ', static_cast<std::size_t>(fill));
            m_end += fill;
        }
        std::memcpy(m_end, first, static_cast<std::size_t>(length));
        m_end += length;
        if (left) {
            std::memset(m_end, ' ', static_cast<std::size_t>(fill));
            m_end += fill;
        }
    }

    // Four fixed numbers of at most 360 characters, two integers, a measure and the text.
    char m_buffer[4 * 360 + 2 * 24 + 64 + 32];
    char* m_end = m_buffer;
};

// The leading decimal integer of a text, as atoi reads it (0 when there is none).
long long leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    long long value = 0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range)
        return text[i] == '-' ? INT32_MIN : INT32_MAX;
    return r.ec == std::errc() ? value : 0;
}

// The leading real of a text, as atof reads it in the C locale (0 when there is none).
double leadingReal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return r.ec == std::errc() ? value : 0.0;
}

std::string_view trimmed(std::string_view text, std::string_view trailing = " \t\r\n") {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    text.remove_prefix(first);
    const auto last = text.find_last_not_of(trailing);
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// ---- shapelib's error hook ---------------------------------------------------------

thread_local std::string lastLibraryError;

void keepLibraryError(const char* message) {
    lastLibraryError = message ? message : "";
}

SAHooks quietHooks() {
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.Error = keepLibraryError;
    return hooks;
}

struct ShapeCloser {
    void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct TableCloser {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};
struct ObjectDestroyer {
    void operator()(SHPObject* o) const { SHPDestroyObject(o); }
};

// ---- Writing ---------------------------------------------------------------------------

constexpr std::size_t flushSize = 1 << 20;

// The catalogue's old content and the new lines, written through the atomic writer.
class CatalogueAppender {
public:
    explicit CatalogueAppender(const std::string& path) : m_writer(path) {}

    // Opens the temporary file and copies the old content into it; false when the
    // catalogue cannot be read or its folder not written.
    bool open(std::string& reason) {
        struct stat st {};
        const bool exists = ::stat(m_writer.path().c_str(), &st) == 0;
        if (exists && !S_ISREG(st.st_mode)) {
            reason = "Filen " + m_writer.path() + " er ikke en almindelig fil";
            return false;
        }
        std::string old;
        if (exists) {
            std::ifstream in(m_writer.path(), std::ios::binary);
            if (!in) {
                reason = "Filen " + m_writer.path() + " kan ikke læses";
                return false;
            }
            old.assign(std::istreambuf_iterator<char>(in), {});
            if (in.bad()) {
                reason = "Filen " + m_writer.path() + " kan ikke læses";
                return false;
            }
        }
        if (!m_writer.open() || !m_writer.append(old)) {
            reason = platform::cp1252ToUtf8(m_writer.error());
            return false;
        }
        // An old catalogue without a final line end gets one, so the new header starts
        // a line of its own.
        if (!old.empty() && old.back() != '\n')
            m_buffer += "\r\n";
        return true;
    }

    std::string& buffer() { return m_buffer; }
    // Ends the line in the buffer and passes a full buffer on.
    bool endLine() {
        m_buffer += "\r\n";
        if (m_buffer.size() >= flushSize)
            return flush();
        return true;
    }
    bool flush() {
        const bool ok = m_writer.append(m_buffer);
        m_buffer.clear();
        return ok;
    }
    bool commit() { return flush() && m_writer.commit(); }
    // The writer's message, for the console.
    std::string error() const { return platform::cp1252ToUtf8(m_writer.error()); }

private:
    platform::AtomicFileWriter m_writer;
    std::string m_buffer;
};

std::string twoDigits(int value) {
    std::string s = std::to_string(value);
    return s.size() < 2 ? "0" + s : s;
}

struct TableField {
    std::string name; // as converted into the catalogue's code page
    std::string trimmedName;
    DBFFieldType type = FTInvalid;
    int width = 0;
    int decimals = 0;
};

// The value text of a field, formatted by its type and trimmed as the line wants it.
std::string fieldValue(const TableField& field, std::string_view raw,
                       platform::CodePageText& texts) {
    std::string value;
    switch (field.type) {
    case FTString:
        appendLeft(value, texts.convert(raw), field.width);
        break;
    case FTInteger:
        appendInteger(value, leadingInteger(raw), field.width);
        break;
    case FTDouble:
        appendFixed(value, leadingReal(raw), field.width, field.decimals);
        break;
    default:
        // Logical, date and other fields: the stored text as it stands.
        value = texts.convert(raw);
        break;
    }
    return std::string(trimmed(value));
}

} // namespace

bool kodeIsNumber(const std::string& kode, int& number) {
    const std::string_view text = trimmed(kode);
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string_view::npos)
        return false;
    number = static_cast<int>(leadingInteger(text));
    return true;
}

bool parseShapeConversionArguments(const std::vector<std::string>& arguments,
                                   ShapeConversionOptions& options) {
    if (arguments.size() < 3)
        return false;
    options = ShapeConversionOptions{};
    options.shapeBase = arguments[0];
    options.catalogue = arguments[1];
    options.kode = arguments[2];
    const auto flag = [&](std::size_t i, bool fallback) {
        return i < arguments.size() ? leadingInteger(arguments[i]) != 0 : fallback;
    };
    options.swapXY = flag(3, false);
    options.readTable = flag(4, true);
    options.negateX = flag(5, false);
    options.negateY = flag(6, false);
    return true;
}

SubCodes subCodesOf(const std::string& typeName) {
    // shapelib names the line types "Arc", "ArcZ" and "ArcM".
    if (typeName == "PolyLine" || typeName == "Arc" || typeName == "PolyLineZ" ||
        typeName == "PolyLineM" || typeName == "ArcZ" || typeName == "ArcM")
        return {1, 9};
    if (typeName == "Polygon" || typeName == "PolygonZ" || typeName == "PolygonM" ||
        typeName == "MultiPatch")
        return {1, 8};
    return {0, 0};
}

namespace {

// The table's fields and its code page; the message that stops the run, if any.
std::optional<std::string> readTableFields(DBFInfo* table, int shapeCount,
                                           const std::string& shapeBase,
                                           std::vector<TableField>& fields,
                                           std::unique_ptr<platform::CodePageText>& texts,
                                           std::vector<std::string>& messages) {
    const int fieldCount = DBFGetFieldCount(table);
    if (fieldCount <= 0)
        return "There are no fields in dbf-table!";
    const int records = DBFGetRecordCount(table);
    if (records != shapeCount)
        return "Dbf-tabellen " + shapeBase + ".dbf har " + std::to_string(records) +
               " poster, men shapefilen har " + std::to_string(shapeCount) +
               " figurer: attributterne kan ikke parres med figurerne. Kataloget er "
               "ikke ændret (dbf 0 konverterer uden attributter)";
    const char* codePage = DBFGetCodePage(table);
    texts = std::make_unique<platform::CodePageText>(codePage ? codePage : "");
    if (texts->unknown())
        messages.push_back("Advarsel: tegnsættet \"" + texts->codePage() + "\" i " + shapeBase +
                           ".dbf kendes ikke; teksterne skrives uændret");
    for (int i = 0; i < fieldCount; ++i) {
        std::array<char, XBASE_FLDNAME_LEN_READ + 1> name{};
        TableField field;
        field.type = DBFGetFieldInfo(table, i, name.data(), &field.width, &field.decimals);
        field.name = texts->convert(name.data());
        field.trimmedName = std::string(trimmed(field.name, " "));
        fields.push_back(std::move(field));
    }
    return std::nullopt;
}

// Header: the date and time line, then the file's type, count and bounds.
void appendShapeHeader(CatalogueAppender& out, std::tm now, const std::string& fileTypeName,
                       int shapeCount, const std::array<double, 4>& minBound,
                       const std::array<double, 4>& maxBound) {
    std::string& line = out.buffer();
    line += " 8 ";
    appendInteger(line, now.tm_year + 1900, 4);
    line += twoDigits(now.tm_mon + 1) + twoDigits(now.tm_mday) + "-" + twoDigits(now.tm_hour) +
            twoDigits(now.tm_min) + twoDigits(now.tm_sec);
    out.endLine();
    line += " 8 Shapefile Type: " + fileTypeName + "   # of Shapes: " + std::to_string(shapeCount);
    out.endLine();
    line += " 8 File Bounds: (";
    appendFixed(line, minBound[0], 12, 3);
    line += ',';
    appendFixed(line, minBound[1], 12, 3);
    line += ',';
    appendGeneral(line, minBound[2]);
    line += ',';
    appendGeneral(line, minBound[3]);
    line += ")";
    out.endLine();
    line += " 8          to  (";
    appendFixed(line, maxBound[0], 12, 3);
    line += ',';
    appendFixed(line, maxBound[1], 12, 3);
    line += ',';
    appendGeneral(line, maxBound[2]);
    line += ',';
    appendGeneral(line, maxBound[3]);
    line += ")";
    out.endLine();
}

// True when the .prj beside the shapefile declares degrees (ESRI's GEOGCS, WKT2's GEOGCRS):
// six decimals of a degree would round by up to 6 cm, eight keep 1 mm.
bool declaresDegrees(const std::string& shapeBase) {
    for (const char* extension : {".prj", ".PRJ"}) {
        std::ifstream in(shapeBase + extension, std::ios::binary);
        if (!in)
            continue;
        std::string head(64, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        const std::string_view text = trimmed(head, "");
        const auto starts = [&](std::string_view word) {
            return text.size() >= word.size() &&
                   std::equal(word.begin(), word.end(), text.begin(),
                              [](char w, char t) { return w == (t & ~0x20); });
        };
        return starts("GEOGCS") || starts("GEOGCRS");
    }
    return false;
}

// The point records of one shape's vertices, x and y with `planeDecimals`; false when the
// catalogue cannot be written.
bool appendShapeVertices(CatalogueAppender& out, const SHPObject& shape, int s,
                         const SubCodes& codes, const ShapeConversionOptions& options,
                         int kodeNumber, int planeDecimals, long long& runningNumber,
                         VertexLine& vertex) {
    const int vertices = std::max(shape.nVertices, 0);
    const int parts = std::max(shape.nParts, 0);
    std::string& line = out.buffer();
    int partCounter = 1;
    for (int j = 0; j < vertices; ++j) {
        const bool partUnderCounter = partCounter < parts;
        int subCode = codes.inside;
        if (partUnderCounter && shape.panPartStart[partCounter] == j + 1)
            subCode = 6;
        else if (j == vertices - 1)
            subCode = codes.last;
        if (partUnderCounter && shape.panPartStart[partCounter] == j)
            ++partCounter;
        ++runningNumber;
        double x = shape.padfX[j];
        double y = shape.padfY[j];
        if (options.swapXY)
            std::swap(x, y);
        if (options.negateX)
            x = -x;
        if (options.negateY)
            y = -y;
        vertex.clear();
        vertex.text(" 6 ");
        vertex.integer(runningNumber, 12, true);
        vertex.character(' ');
        vertex.integer(kodeNumber, 8);
        vertex.character('.');
        vertex.integer(subCode, 1);
        vertex.character(' ');
        vertex.fixed(x, 15, planeDecimals);
        vertex.text("  ");
        vertex.fixed(y, 15, planeDecimals);
        vertex.text("  ");
        vertex.fixed(shape.padfZ[j], 12, 3);
        vertex.character(' ');
        vertex.integer(s, 8);
        vertex.character(' ');
        vertex.general(shape.padfM[j]);
        line += vertex.view();
        if (!out.endLine())
            return false;
    }
    return true;
}

} // namespace

ShapeConversionResult convertShapefile(const ShapeConversionOptions& options, std::tm now) {
    ShapeConversionResult result;
    const auto fail = [&](std::string message) {
        result.messages.push_back(std::move(message));
        result.exitCode = 1;
        return result;
    };
    SAHooks hooks = quietHooks();
    lastLibraryError.clear();

    std::unique_ptr<SHPInfo, ShapeCloser> shapes(
        SHPOpenLL(options.shapeBase.c_str(), "rb", &hooks));
    if (!shapes)
        return fail("Unable to open:" + options.shapeBase);

    CatalogueAppender out(options.catalogue);
    std::string reason;
    if (!out.open(reason)) {
        result.messages.push_back("Unable to open:" + options.catalogue);
        return fail(reason);
    }

    int kodeNumber = 0;
    const bool kodeFromArgument = kodeIsNumber(options.kode, kodeNumber);
    // The field names are compared in the catalogue's code page.
    const std::string kodeName = platform::utf8ToCp1252(trimmed(options.kode, " "));

    std::unique_ptr<DBFInfo, TableCloser> table;
    if (options.readTable) {
        table.reset(DBFOpenLL(options.shapeBase.c_str(), "rb", &hooks));
        // No table is no fault (the run goes on without attributes), but it is said: that
        // the table is missing, or that it is there and does not open.
        struct stat st {};
        if (!table)
            result.messages.push_back(
                "Advarsel: " + options.shapeBase +
                (::stat((options.shapeBase + ".dbf").c_str(), &st) == 0 ||
                         ::stat((options.shapeBase + ".DBF").c_str(), &st) == 0
                     ? ".dbf kan ikke åbnes; attributterne udelades"
                     : ".dbf findes ikke; attributterne udelades"));
    }

    int shapeCount = 0;
    int fileType = 0;
    std::array<double, 4> minBound{}, maxBound{};
    SHPGetInfo(shapes.get(), &shapeCount, &fileType, minBound.data(), maxBound.data());

    std::vector<TableField> fields;
    std::unique_ptr<platform::CodePageText> texts;
    if (table) {
        if (auto stop = readTableFields(table.get(), shapeCount, options.shapeBase, fields, texts,
                                        result.messages))
            return fail(std::move(*stop));
    }

    const std::string fileTypeName = SHPTypeName(fileType);
    appendShapeHeader(out, now, fileTypeName, shapeCount, minBound, maxBound);

    std::string& line = out.buffer();
    const SubCodes codes = subCodesOf(fileTypeName);
    long long runningNumber = 0;
    const int planeDecimals = declaresDegrees(options.shapeBase) ? 8 : 6;
    VertexLine vertex;
    for (int s = 0; s < shapeCount; ++s) {
        lastLibraryError.clear();
        std::unique_ptr<SHPObject, ObjectDestroyer> shape(SHPReadObject(shapes.get(), s));
        if (!shape)
            return fail("Figur " + std::to_string(s) + " i " + options.shapeBase +
                        ".shp kan ikke læses (filen er afkortet eller beskadiget). Kataloget er "
                        "ikke ændret");
        const int vertices = std::max(shape->nVertices, 0);
        const int parts = std::max(shape->nParts, 0);
        line += " 8 Shape:" + std::to_string(s) + " (" + SHPTypeName(shape->nSHPType) +
                ")  nVertices=" + std::to_string(vertices) + ", nParts=" + std::to_string(parts);
        out.endLine();

        if (table) {
            line += " 8 Record: " + std::to_string(s);
            out.endLine();
            for (int f = 0; f < static_cast<int>(fields.size()); ++f) {
                lastLibraryError.clear();
                const char* raw = DBFReadStringAttribute(table.get(), s, f);
                if (!raw)
                    return fail("Post " + std::to_string(s) + " i " + options.shapeBase +
                                ".dbf kan ikke læses (filen er afkortet eller beskadiget). "
                                "Kataloget er ikke ændret");
                const std::string value = fieldValue(fields[f], raw, *texts);
                line += " 8 ";
                appendLeft(line, fields[f].name, 20);
                line += ": ";
                appendLeft(line, value, 40);
                out.endLine();
                if (!kodeFromArgument && fields[f].trimmedName == kodeName)
                    kodeNumber = static_cast<int>(leadingInteger(value));
            }
        }

        if (!appendShapeVertices(out, *shape, s, codes, options, kodeNumber, planeDecimals,
                                 runningNumber, vertex))
            return fail(out.error());
        result.vertices += vertices;
        ++result.shapes;
    }
    if (texts && texts->lossy())
        result.messages.push_back("Advarsel: tegn i " + options.shapeBase +
                                  ".dbf som Windows-1252 ikke har, er skrevet som \"?\"");
    if (!out.commit())
        return fail(out.error());
    return result;
}

} // namespace zov::companions
