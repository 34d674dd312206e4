// The ASCII reader streams the text through a buffer and parses each value in place with
// std::from_chars (no allocation per value, no locale), because grids of 25 million
// cells are common; the zip member is streamed the same way, never unpacked to disk.
#include "base/core/terrain_grid.h"

#include "base/core/gdal_funcs.h"
#include "base/core/number_format.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"
#include "platform/paths.h"

#include <gdal.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace zov::base {

void GridHeights::assign(int rows, int columns, float value) {
    m_rows = std::max(rows, 0);
    m_columns = std::max(columns, 0);
    m_values.assign(std::size_t(m_rows) * std::size_t(m_columns), value);
}

void GridHeights::clear() {
    m_values.clear();
    m_values.shrink_to_fit();
    m_rows = m_columns = 0;
}

TGrd TGrd::CreateBase(int widthI, int heightI, double originXI, double originYI, float cellSizeI,
                      float zValue) {
    TGrd grid;
    grid.width = widthI;
    grid.height = heightI;
    grid.originX = originXI;
    grid.OriginY = originYI;
    grid.cellsize = cellSizeI;
    grid.pts.assign(heightI + 1, widthI + 1, zValue);
    return grid;
}

namespace {

constexpr std::size_t streamBufferSize = 1 << 20;
constexpr std::size_t maxTokenLength = 4096;

GridResult failure(std::string message) {
    return {false, std::move(message)};
}

std::string lineError(const std::string& path, std::size_t line) {
    return fileErrorText(path) + " (" + lineNumbersText({line}) + ")";
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

bool containsIgnoringCase(std::string_view text, std::string_view word) {
    if (word.size() > text.size())
        return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
        if (equalsIgnoringCase(text.substr(i, word.size()), word))
            return true;
    return false;
}

// ---- Byte sources ---------------------------------------------------------------------

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to n bytes; 0 at the end, -1 on a read error.
    virtual long read(char* buffer, std::size_t n) = 0;
};

class FileSource final : public ByteSource {
public:
    explicit FileSource(const std::string& path) : m_file(std::fopen(path.c_str(), "rb")) {}
    ~FileSource() override {
        if (m_file)
            std::fclose(m_file);
    }
    bool isOpen() const { return m_file != nullptr; }
    long read(char* buffer, std::size_t n) override {
        const std::size_t got = std::fread(buffer, 1, n, m_file);
        if (got == 0 && std::ferror(m_file))
            return -1;
        return long(got);
    }

private:
    std::FILE* m_file;
};

// The member "<zip name>.asc" (letter case ignored) of a zip archive.
class ZipMemberSource final : public ByteSource {
public:
    explicit ZipMemberSource(const std::string& path) {
        int error = 0;
        m_archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
        if (!m_archive)
            return;
        std::string base = path.substr(path.find_last_of('/') + 1);
        const std::size_t dot = base.find_last_of('.');
        if (dot != std::string::npos)
            base.resize(dot);
        const zip_int64_t index =
            zip_name_locate(m_archive, (base + ".asc").c_str(), ZIP_FL_NOCASE);
        if (index >= 0)
            m_member = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
        m_memberMissing = index < 0;
    }
    ~ZipMemberSource() override {
        if (m_member)
            zip_fclose(m_member);
        if (m_archive)
            zip_discard(m_archive);
    }
    bool archiveOpen() const { return m_archive != nullptr; }
    bool memberMissing() const { return m_memberMissing; }
    bool isOpen() const { return m_member != nullptr; }
    long read(char* buffer, std::size_t n) override {
        const zip_int64_t got = zip_fread(m_member, buffer, n);
        return got < 0 ? -1 : long(got);
    }

private:
    zip_t* m_archive = nullptr;
    zip_file_t* m_member = nullptr;
    bool m_memberMissing = false;
};

// ---- The text stream ------------------------------------------------------------------

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class GridTextStream {
public:
    explicit GridTextStream(ByteSource& source) : m_source(source), m_buffer(streamBufferSize) {}

    bool failed() const { return m_failed; }
    std::size_t line() const { return m_line; }

    // The next line without its line end (CRLF, LF or CR); false at the end.
    bool readLine(std::string& out) {
        out.clear();
        bool any = false;
        for (;;) {
            if (m_pos == m_end && !fill())
                return any;
            any = true;
            const char c = m_buffer[m_pos++];
            if (c == '\n' || c == '\r') {
                ++m_line;
                if (c == '\r' && (m_pos < m_end || fill()) && m_buffer[m_pos] == '\n')
                    ++m_pos;
                return true;
            }
            if (out.size() >= maxTokenLength) {
                m_failed = true;
                return false;
            }
            out.push_back(c);
        }
    }

    // The next run of characters between separators; false at the end. The view stays
    // valid until the next call.
    bool nextToken(std::string_view& token) {
        for (;;) {
            while (m_pos < m_end && isSeparator(m_buffer[m_pos])) {
                if (m_buffer[m_pos] == '\n')
                    ++m_line;
                ++m_pos;
            }
            if (m_pos < m_end)
                break;
            if (!fill())
                return false;
        }
        std::size_t scan = m_pos;
        for (;;) {
            while (scan < m_end && !isSeparator(m_buffer[scan]))
                ++scan;
            if (scan < m_end || m_atEnd)
                break;
            const std::size_t length = scan - m_pos;
            if (length >= maxTokenLength) {
                m_failed = true;
                return false;
            }
            if (!fill()) { // fill keeps the token and moves it to the front
                scan = m_end;
                break;
            }
            scan = m_pos + length;
        }
        token = std::string_view(m_buffer.data() + m_pos, scan - m_pos);
        m_pos = scan;
        return true;
    }

private:
    // Moves the unread bytes to the front and reads more; false when nothing was added.
    bool fill() {
        if (m_atEnd || m_failed)
            return false;
        if (m_pos > 0) {
            std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_end - m_pos);
            m_end -= m_pos;
            m_pos = 0;
        }
        const long got = m_source.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (got < 0)
            m_failed = true;
        if (got <= 0) {
            m_atEnd = true;
            return false;
        }
        m_end += std::size_t(got);
        return true;
    }

    ByteSource& m_source;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0, m_end = 0;
    std::size_t m_line = 1;
    bool m_atEnd = false;
    bool m_failed = false;
};

// A height value: a finite decimal number, nothing else ("nan", "inf" and text refused).
std::optional<float> parseHeight(std::string_view token) {
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value))
        return std::nullopt;
    return float(value);
}

// A cell size the grid can keep: positive and finite as the single-precision value it is
// held in (a GeoTIFF's pixel of 1e-100 m would be a cell of 0).
bool holdsCellSize(double size) {
    return float(size) > 0 && std::isfinite(float(size));
}

// ---- The header -----------------------------------------------------------------------

struct AsciiHeader {
    int columns = 0, rows = 0;
    double originX = 0, originY = 0;
    float cellsize = 0, null = 0;
    bool hasNodata = false;
    std::string firstDataToken; // the first value when line 6 is no NODATA line
};

// The value of a header line "<key> <value>"; the key must be one of the two names.
std::optional<std::string> headerValue(const std::string& line, std::string_view key,
                                       std::string_view alternative = {}) {
    const std::string trimmed = trimBlanks(line);
    std::size_t split = 0;
    while (split < trimmed.size() && !isSeparator(trimmed[split]))
        ++split;
    const std::string_view name(trimmed.data(), split);
    if (!equalsIgnoringCase(name, key) &&
        (alternative.empty() || !equalsIgnoringCase(name, alternative)))
        return std::nullopt;
    std::string value = trimmed.substr(split);
    while (!value.empty() && isSeparator(value.front()))
        value.erase(value.begin());
    return value;
}

bool integerValue(const std::string& line, std::string_view key, long long& out) {
    const std::optional<std::string> text = headerValue(line, key);
    if (!text)
        return false;
    const std::optional<int> value = platform::parseIntegerText(*text);
    if (!value)
        return false;
    out = *value;
    return true;
}

bool realValue(const std::string& line, std::string_view key, std::string_view alternative,
               double& out) {
    const std::optional<std::string> text = headerValue(line, key, alternative);
    if (!text)
        return false;
    const std::optional<double> value = platform::parseRealText(*text);
    if (!value || !std::isfinite(*value))
        return false;
    out = *value;
    return true;
}

std::optional<AsciiHeader> readHeader(GridTextStream& stream, std::size_t& badLine) {
    AsciiHeader header;
    std::string lines[5];
    for (int i = 0; i < 5; ++i) {
        if (!stream.readLine(lines[i])) {
            badLine = std::size_t(i) + 1;
            return std::nullopt;
        }
    }
    auto fail = [&](int lineNumber) -> std::optional<AsciiHeader> {
        badLine = std::size_t(lineNumber);
        return std::nullopt;
    };
    long long c = 0, r = 0;
    double ox = 0, oy = 0, cs = 0;
    if (!integerValue(lines[0], "ncols", c) || c <= 0)
        return fail(1);
    if (!integerValue(lines[1], "nrows", r) || r <= 0 || (c + 1) * (r + 1) > maxGridCells)
        return fail(2);
    if (!realValue(lines[2], "xllcorner", "xllcenter", ox))
        return fail(3);
    if (!realValue(lines[3], "yllcorner", "yllcenter", oy))
        return fail(4);
    if (!realValue(lines[4], "cellsize", {}, cs) || !holdsCellSize(cs))
        return fail(5);
    // Both origins are corners or both are centres; a mix would place the grid half a
    // cell off in one direction.
    const bool xCentre = containsIgnoringCase(lines[2], "XLLCENTER");
    const bool yCentre = containsIgnoringCase(lines[3], "YLLCENTER");
    if (xCentre != yCentre)
        return fail(3);
    header.columns = int(c);
    header.rows = int(r);
    header.cellsize = float(cs);
    header.originX = ox;
    header.originY = oy;
    if (yCentre) {
        header.originX -= header.cellsize / 2.0;
        header.originY -= header.cellsize / 2.0;
    }
    // Line 6 is the NODATA line when it has one, else the first line of values (which
    // may be long: it is read as values, not as a line).
    std::string_view token;
    if (!stream.nextToken(token)) {
        if (stream.failed())
            return fail(6);
        return header; // no values: every cell stays no-data
    }
    if (containsIgnoringCase(token, "NODATA")) {
        const std::size_t line = stream.line();
        std::string_view value;
        const std::optional<float> null =
            stream.nextToken(value) && stream.line() == line ? parseHeight(value) : std::nullopt;
        if (!null)
            return fail(6);
        header.null = *null;
        header.hasNodata = true;
    } else {
        header.firstDataToken = std::string(token);
    }
    return header;
}

// ---- Filling the cells ----------------------------------------------------------------

// The part of the file's rows and columns that is kept, and where it goes in `pts`.
struct CellWindow {
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
};

class CellFiller {
public:
    CellFiller(TGrd& grid, int fileRows, int fileColumns, const CellWindow& window)
        : m_grid(grid), m_columns(fileColumns), m_window(window), m_row(fileRows - 1) {}

    // Stores the next value in stream order; false once no later value can be kept.
    bool add(float value) {
        if (m_row >= m_window.firstRow && m_row <= m_window.lastRow &&
            m_column >= m_window.firstColumn && m_column <= m_window.lastColumn) {
            m_grid.pts[m_row - m_window.firstRow][m_column - m_window.firstColumn] = value;
            if (std::fabs(value - m_grid.null) >= 1e-6f) {
                m_minz = std::min(m_minz, value);
                m_maxz = std::max(m_maxz, value);
            }
        }
        if (++m_column == m_columns) {
            m_column = 0;
            --m_row;
        }
        return m_row >= std::max(m_window.firstRow, 0);
    }
    // minz and maxz of the kept cells; the no-data height when none is defined.
    void finish() {
        const bool any = m_minz <= m_maxz;
        m_grid.minz = any ? m_minz : m_grid.null;
        m_grid.maxz = any ? m_maxz : m_grid.null;
    }

private:
    TGrd& m_grid;
    int m_columns;
    CellWindow m_window;
    int m_row;
    int m_column = 0;
    float m_minz = std::numeric_limits<float>::infinity();
    float m_maxz = -std::numeric_limits<float>::infinity();
};

// Feeds the values of the text to the filler; nothing on success, else the bad line.
std::optional<std::size_t> streamValues(GridTextStream& stream, const std::string& firstToken,
                                        CellFiller& filler) {
    if (!firstToken.empty()) {
        const std::optional<float> value = parseHeight(firstToken);
        if (!value)
            return stream.line();
        if (!filler.add(*value))
            return std::nullopt;
    }
    std::string_view token;
    while (stream.nextToken(token)) {
        const std::optional<float> value = parseHeight(token);
        if (!value)
            return stream.line();
        if (!filler.add(*value))
            return std::nullopt;
    }
    if (stream.failed())
        return stream.line();
    return std::nullopt;
}

// The rounding of the box bounds: to the nearest integer, halves to even.
long long roundHalfEven(double value) {
    return static_cast<long long>(std::nearbyint(value));
}

// The box of TGrd's out* fields over a grid of the given placement.
struct BoxCut {
    CellWindow window;
    int outHeight = 0, outWidth = 0;
    double outOriginX = 0, outOriginY = 0;
};

std::optional<BoxCut> boxCut(const TGrd& grid, double originX, double originY, float cellsize) {
    const double h = std::fabs(grid.outXMax - grid.outXMin) / cellsize;
    const double w = std::fabs(grid.outYMax - grid.outYMin) / cellsize;
    const double firstColumn = (-grid.outYMax - originX) / cellsize;
    const double lastColumn = (-grid.outYMin - originX) / cellsize;
    const double firstRow = (grid.outXMin - originY) / cellsize;
    const double lastRow = (grid.outXMax - originY) / cellsize;
    for (double v : {h, w, firstColumn, lastColumn, firstRow, lastRow})
        if (!std::isfinite(v) || std::fabs(v) > 1e9)
            return std::nullopt;
    BoxCut cut;
    cut.outHeight = int(roundHalfEven(h));
    cut.outWidth = int(roundHalfEven(w));
    cut.window = {int(roundHalfEven(firstRow)), int(roundHalfEven(lastRow)),
                  int(roundHalfEven(firstColumn)), int(roundHalfEven(lastColumn))};
    if (cut.outHeight <= 0 || cut.outWidth <= 0 || cut.window.lastRow < cut.window.firstRow ||
        cut.window.lastColumn < cut.window.firstColumn)
        return std::nullopt;
    const long long rows =
        std::max<long long>(cut.outHeight, cut.window.lastRow - cut.window.firstRow + 1) + 1;
    const long long columns =
        std::max<long long>(cut.outWidth, cut.window.lastColumn - cut.window.firstColumn + 1) + 1;
    if (rows * columns > maxGridCells)
        return std::nullopt;
    cut.outOriginX = cut.window.firstColumn * double(cellsize) + originX;
    cut.outOriginY = cut.window.firstRow * double(cellsize) + originY;
    return cut;
}

// Rows and columns `pts` needs for a cut: every kept cell plus a spare row and column.
void sizeForCut(TGrd& grid, const BoxCut& cut) {
    const int rows = std::max(cut.outHeight, cut.window.lastRow - cut.window.firstRow + 1) + 1;
    const int columns =
        std::max(cut.outWidth, cut.window.lastColumn - cut.window.firstColumn + 1) + 1;
    grid.pts.assign(rows, columns, grid.null);
}

void applyCut(TGrd& grid, const BoxCut& cut) {
    grid.outHeight = cut.outHeight;
    grid.outWidth = cut.outWidth;
    grid.outOriginX = cut.outOriginX;
    grid.outOriginY = cut.outOriginY;
    grid.height = cut.outHeight;
    grid.width = cut.outWidth;
    grid.originX = cut.outOriginX;
    grid.OriginY = cut.outOriginY;
}

// ---- ASCII and zip --------------------------------------------------------------------

GridResult loadAscii(TGrd& grid, const std::string& path, bool boxed) {
    std::unique_ptr<ByteSource> source;
    if (gridFileKind(path) == GridFileKind::zipArchive) {
        auto zip = std::make_unique<ZipMemberSource>(path);
        if (!zip->archiveOpen())
            return failure(cannotOpenText(path));
        if (!zip->isOpen())
            return failure(fileErrorText(path) +
                           (zip->memberMissing() ? " (ingen grid-fil i arkivet)" : ""));
        source = std::move(zip);
    } else {
        auto file = std::make_unique<FileSource>(path);
        if (!file->isOpen())
            return failure(cannotOpenText(path));
        source = std::move(file);
    }
    GridTextStream stream(*source);
    std::size_t badLine = 0;
    const std::optional<AsciiHeader> header = readHeader(stream, badLine);
    if (!header)
        return failure(lineError(path, badLine));

    grid.null = header->null;
    grid.cellsize = header->cellsize;
    grid.Proj.clear();
    CellWindow window{0, header->rows - 1, 0, header->columns - 1};
    std::optional<BoxCut> cut;
    if (boxed) {
        cut = boxCut(grid, header->originX, header->originY, header->cellsize);
        if (!cut)
            return failure(fileErrorText(path) + " (udsnittet ligger uden for grid-filen)");
        window = cut->window;
        sizeForCut(grid, *cut);
    } else {
        grid.pts.assign(header->rows + 1, header->columns + 1, header->null);
    }
    CellFiller filler(grid, header->rows, header->columns, window);
    if (const auto bad = streamValues(stream, header->firstDataToken, filler))
        return failure(lineError(path, *bad));
    filler.finish();
    grid.originX = header->originX;
    grid.OriginY = header->originY;
    grid.width = header->columns;
    grid.height = header->rows;
    if (cut)
        applyCut(grid, *cut);
    return {true, {}};
}

// ---- GeoTIFF --------------------------------------------------------------------------

GridResult loadGeoTiff(TGrd& grid, const std::string& path, bool boxed) {
    RasterGeoreference georeference;
    const RasterReadResult placed = readRasterGeoreference(path, georeference);
    if (!placed.ok)
        return failure(placed.message);
    // A cell is square; a raster with other pixels (or none georeferenced) would be placed
    // wrongly in the north.
    const double size = georeference.pixelSize;
    if (!holdsCellSize(size) || !(std::fabs(georeference.pixelHeight - size) <= 1e-9 * size) ||
        georeference.columns <= 0 || georeference.rows <= 0 ||
        (long long)(georeference.columns + 1) * (georeference.rows + 1) > maxGridCells)
        return failure(fileErrorText(path));

    GDALAllRegister();
    CPLPushErrorHandler(CPLQuietErrorHandler);
    const std::unique_ptr<void, void (*)(void*)> dataset(
        GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr),
        [](void* handle) {
            if (handle)
                GDALClose(handle);
        });
    CPLPopErrorHandler();
    if (!dataset || GDALGetRasterCount(dataset.get()) < 1)
        return failure(cannotOpenText(path));
    GDALRasterBandH band = GDALGetRasterBand(dataset.get(), 1);
    int hasNodata = 0;
    const double fileNodata = GDALGetRasterNoDataValue(band, &hasNodata);

    const int rows = georeference.rows, columns = georeference.columns;
    // GDAL reads whole blocks, and a block of a pixel-interleaved file holds every band: a
    // damaged file of a few hundred bytes that claims thousands of bands made the read of
    // the first line ask for gigabytes. Its reading may not need much more than the grid.
    int blockColumns = 0, blockRows = 0;
    GDALGetBlockSize(band, &blockColumns, &blockRows);
    const double blockBytes = double(blockColumns) * blockRows * GDALGetRasterCount(dataset.get()) *
                              GDALGetDataTypeSizeBytes(GDALGetRasterDataType(band));
    if (!(blockBytes <= 8.0 * (rows + 1.0) * (columns + 1.0) + 64e6))
        return failure(fileErrorText(path));
    // One raster line at a time through a buffer of the raster's width, whatever the box.
    // The first is read before the grid is made: a damaged file of a few hundred bytes
    // claims a raster of hundreds of millions of cells whose data is not there, and the
    // grid of that size took a second and a gigabyte before the first read failed.
    std::vector<float> line(static_cast<std::size_t>(columns));
    const auto readLine = [&](int row) {
        return GDALRasterIO(band, GF_Read, 0, row, columns, 1, line.data(), columns, 1, GDT_Float32,
                            0, 0) == CE_None;
    };
    if (!readLine(0))
        return failure(fileErrorText(path));
    grid.null = grid.geoTiffNull;
    grid.cellsize = float(size);
    grid.Proj = georeference.projection;
    CellWindow window{0, rows - 1, 0, columns - 1};
    std::optional<BoxCut> cut;
    if (boxed) {
        cut = boxCut(grid, georeference.left, georeference.bottom, grid.cellsize);
        if (!cut)
            return failure(fileErrorText(path) + " (udsnittet ligger uden for grid-filen)");
        window = cut->window;
        sizeForCut(grid, *cut);
    } else {
        grid.pts.assign(rows + 1, columns + 1, grid.null);
    }
    CellFiller filler(grid, rows, columns, window);
    const float fileNull = float(fileNodata);
    for (int i = 0; i < rows; ++i) {
        if (i > 0 && !readLine(i))
            return failure(fileErrorText(path));
        bool more = true;
        for (float value : line) {
            // The file's own no-data cells (and NaN) become the grid's no-data height, so
            // they never pass for heights.
            if (std::isnan(value) || (hasNodata && value == fileNull))
                value = grid.null;
            more = filler.add(value);
            if (!more)
                break;
        }
        if (!more)
            break;
    }
    filler.finish();
    grid.originX = georeference.left;
    grid.OriginY = georeference.bottom;
    grid.width = columns;
    grid.height = rows;
    if (cut)
        applyCut(grid, *cut);
    return {true, {}};
}

GridResult load(TGrd& target, const std::string& filename, bool boxed) {
    const std::string path = platform::existingSpelling(filename);
    TGrd grid;
    grid.geoTiffNull = target.geoTiffNull;
    grid.outXMin = target.outXMin;
    grid.outXMax = target.outXMax;
    grid.outYMin = target.outYMin;
    grid.outYMax = target.outYMax;
    grid.box = target.box;
    // By content: a GeoTIFF comes as ".tiff" from many servers, or with no extension.
    const GridResult result = gridFileKind(path) == GridFileKind::geoTiff
                                  ? loadGeoTiff(grid, path, boxed)
                                  : loadAscii(grid, path, boxed);
    if (!result.ok)
        return result;
    grid.fname = filename;
    target = std::move(grid);
    return result;
}

} // namespace

GridResult TGrd::Loadfromfile(const std::string& filename) {
    return load(*this, filename, false);
}

GridResult TGrd::LoadfromfileBox(const std::string& filename) {
    return load(*this, filename, true);
}

double TGrd::getTerrainZ(double xtr, double ytr) const {
    // The values stand at the cell centres.
    if (!(xtr > originX) || !(ytr > OriginY) || !(cellsize > 0))
        return undefinedReal;
    const double size = cellsize;
    const double gx = (xtr - size / 2 - originX) / size;
    const double gy = (ytr - size / 2 - OriginY) / size;
    if (!(gx < width) || !(gy < height))
        return undefinedReal;
    const int col = int(std::trunc(gx));
    const int row = int(std::trunc(gy));
    if (row < 0 || row >= height || col < 0 || col >= width || row + 1 >= pts.rows() ||
        col + 1 >= pts.columns())
        return undefinedReal;
    const double fx = gx - col, fy = gy - row;
    const float* south = pts[row];
    const float* north = pts[row + 1];
    const float z00 = south[col], z01 = south[col + 1], z10 = north[col], z11 = north[col + 1];
    if (z00 == null || z01 == null || z10 == null || z11 == null)
        return undefinedReal;
    return z00 + (z01 - z00) * fx + (z10 - z00) * fy + (double(z00) - z01 - z10 + z11) * fx * fy;
}

namespace {

// `value` at the coordinate decimals or, where those do not hold it, at the fewest more
// decimals that do: the text must read back (as the reader reads it) to what `holds` takes.
template <typename Holds> std::string headerReal(double value, Holds holds) {
    const int least = formatDecimals().coordinate;
    std::string text;
    for (int decimals = least; decimals <= 60; ++decimals) {
        text = trimBlanks(platform::fixedText(value, 0, decimals));
        const std::optional<double> back = platform::parseRealText(text);
        if (back && holds(*back))
            break;
    }
    return text;
}

} // namespace

std::string gridHeaderLines(int columns, int rows, double xllcorner, double yllcorner,
                            double cellsize) {
    // An origin may move by a thousandth of a cell (the coordinate decimals' own rounding);
    // the cell size is kept in single precision by the reader and must come back as that.
    const double tolerance = std::fabs(double(float(cellsize))) / 1000;
    const auto origin = [tolerance](double value) {
        return [value, tolerance](double back) { return std::fabs(back - value) < tolerance; };
    };
    const auto cell = [cellsize](double back) { return float(back) == float(cellsize); };
    std::string out;
    out += "ncols        " + std::to_string(columns) + "\r\n";
    out += "nrows        " + std::to_string(rows) + "\r\n";
    out += "xllcorner    " + headerReal(xllcorner, origin(xllcorner)) + "\r\n";
    out += "yllcorner    " + headerReal(yllcorner, origin(yllcorner)) + "\r\n";
    out += "cellsize     " + headerReal(cellsize, cell) + "\r\n";
    out += "nodata_value  -9999\r\n";
    return out;
}

GridResult TGrd::savefile(const std::string& filename) const {
    platform::AtomicFileWriter writer(filename);
    if (!writer.open())
        return failure(writer.error());
    const int heightDecimals = formatDecimals().height;
    std::string out = gridHeaderLines(width, height, originX, OriginY, cellsize);
    std::string value;
    for (int row = height - 1; row >= 0; --row) {
        const float* cells = row < pts.rows() ? pts[row] : nullptr;
        for (int col = 0; col < width; ++col) {
            float v = cells && col < pts.columns() ? cells[col] : null;
            // The header declares -9999: a no-data cell written with any other value would
            // come back as a height.
            if (v == null || !std::isfinite(v))
                v = -9999.0f;
            value.clear();
            platform::appendFixedText(value, v, 12, heightDecimals);
            out += ' ';
            out.append(value, value.find_first_not_of(' '));
        }
        out += "\r\n";
        if (out.size() > streamBufferSize) {
            if (!writer.append(out))
                return failure(writer.error());
            out.clear();
        }
    }
    if (!writer.append(out) || !writer.commit())
        return failure(writer.error());
    return {true, {}};
}

} // namespace zov::base
