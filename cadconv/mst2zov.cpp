// MST2ZOV: a MicroStation V7 design file to a point catalogue. Every element
// becomes point records (vertices, cell origins, symbols) or text records; the
// codes come from the element's symbology through the code table, or a new code
// table is built from the design file. The listing holds the problems met and
// the element summary.

#include "cadconv/dgn_code_deriver.h"
#include "cadconv/dgn_element_counts.h"
#include "cadconv/dgn_element_decoder.h"
#include "cadconv/dgn_letters.h"
#include "cadconv/dgn_messages.h"
#include "cadconv/dgn_reader.h"
#include "cadconv/dgn_seed.h"
#include "cadconv/mst_code_table_file.h"
#include "cadconv/mst_run.h"

#include "complib/code_table.h"
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/records.h"
#include "complib/result_listing.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

using namespace zov::complib;
using namespace zov::cadconv;
using namespace zov::platform::literals;
using namespace zov::cadconv::mst_run;

namespace {

struct Options {
    std::int32_t firstNumber = 1;
    bool buildTable = false;
    std::string prefix; // trimmed; blank for none
    double offsetX = kMissingReal, offsetY = kMissingReal;
    bool is3d = false;
    double uor = 1000;
    int orientation = 2;
    int letterMode = 1;
    bool writeMissing = false; // entry 102
    // The file's global origin (UOR): stored values are counted from it, as every
    // reader of the format counts them.
    double origin[3] = {0, 0, 0};
};

// Point and text records from the decoded elements (the record writers of the
// design-file-to-catalogue conversion).
class CatalogueSink : public DgnElementSink {
public:
    CatalogueSink(const Options& o, DgnCodeDeriver& codes) : m_o(o), m_codes(codes) {}

    int records() const { return m_count; }

    void point(const DgnElement& e, const DgnPointOut& p) override {
        double x = (p.x - m_o.origin[0]) / m_o.uor, y = (p.y - m_o.origin[1]) / m_o.uor;
        const double z = m_o.is3d ? heightOf(p.z) : kMissingReal;
        orient(x, y);
        int kind = p.kind;
        std::string code = m_codes.code(keyOf(e, p.font, p.cellName), kind, m_count);
        if (!accepted(code))
            return;
        ++m_count;
        std::string number = pointNumber();
        std::string origin = fixedText(runState().originText, 12);
        if (e.linkage[0] != 0)
            runState().extraIntegers = {e.linkage[0], e.linkage[1]};
        else
            runState().extraIntegers = {kMissingInteger, kMissingInteger};
        runState().extraReals = {kMissingReal, kMissingReal, kMissingReal};
        if (!_miss_real_(m_o.offsetX))
            x -= m_o.offsetX;
        if (!_miss_real_(m_o.offsetY))
            y -= m_o.offsetY;
        std::string fixedCode = fixedText(code, 10);
        _wpkt_(kCatalogue, number, fixedCode, x, y, z, origin);
    }

    void text(const DgnElement& e, const DgnTextOut& t) override {
        m_textHeight = t.heightCm;
        m_textWidth = t.widthCm;
        double X = (t.x - m_o.origin[0]) / m_o.uor, Y = (t.y - m_o.origin[1]) / m_o.uor;
        const auto last = t.text.find_last_not_of(' ');
        const double L = last == std::string::npos ? 1.0 : static_cast<double>(last + 1);
        const double box = ((L - 1) * static_cast<double>(0.992f) + static_cast<double>(0.661f)) *
                           static_cast<double>(0.01f) * t.widthCm;
        double dx = 0, dy = 0;
        const int j = t.justification;
        if (j >= 0 && j <= 14 && j % 6 <= 2) {
            const int row = j % 6, column = j / 6;
            dy = row == 0   ? static_cast<double>(0.01f) * t.heightCm
                 : row == 1 ? static_cast<double>(0.005f) * t.heightCm
                            : 0.0;
            dx = column == 0 ? 0.0 : column == 1 ? 0.5 * box : box;
        }
        const double R = t.rotation;
        X = X - dx * std::sin(R) - dy * std::cos(R);
        Y = Y + dx * std::cos(R) - dy * std::sin(R);
        int kind = 0;
        std::string code = m_codes.code(keyOf(e, t.font, {}), kind, m_count);
        if (!accepted(code))
            return;
        ++m_count;
        std::string text = designLettersToCatalogue(t.text, m_o.letterMode);
        orient(X, Y);
        if (!_miss_real_(m_o.offsetX))
            X -= m_o.offsetX;
        if (!_miss_real_(m_o.offsetY))
            Y -= m_o.offsetY;
        std::string fixedCode = fixedText(code, 10);
        _wtext_(kCatalogue, fixedCode, X, Y, R * 180 / std::numbers::pi, t.heightCm,
                t.justification, text);
    }

    // The decoder's problems: each goes to the listing, the first to the host as well,
    // so a run whose elements are damaged does not end on its count alone.
    void listing(const std::string& line) override {
        ::listing(line);
        if (m_problems++ == 0)
            sendErrorLines(line);
    }
    int problems() const { return m_problems; }

private:
    int m_problems = 0;
    ElementSymbologyKey keyOf(const DgnElement& e, int font, const std::string& cellName) const {
        ElementSymbologyKey k;
        k.level = e.level;
        k.colour = e.colour;
        k.style = e.style;
        k.weight = e.weight;
        k.font = font;
        k.cellName = cellName;
        k.textHeight = m_textHeight;
        k.textWidth = m_textWidth;
        return k;
    }

    // The top of the design cube is where earlier exports put a point without a
    // height (and where GDAL's writer clamps one too high); it comes back without one.
    double heightOf(double stored) const {
        if (stored >= kNoHeightUnits - 0.5)
            return kMissingReal;
        return (stored - m_o.origin[2]) / m_o.uor;
    }

    void orient(double& x, double& y) const {
        if (m_o.orientation == 1) {
            const double t = x;
            x = y;
            y = -t;
        } else if (m_o.orientation == 4) {
            std::swap(x, y);
        }
    }

    bool accepted(const std::string& code) const {
        std::string c = fixedText(code, 10);
        std::int32_t reject = 0;
        _filter_("IGRTABEL", c, reject);
        if (reject != 0)
            return false;
        return !m_codes.isMissing(code) || m_o.writeMissing;
    }

    std::string pointNumber() const {
        const std::string digits =
            formatI(static_cast<std::int64_t>(m_o.firstNumber) - 1 + m_count, 7);
        std::string n =
            (m_o.prefix.empty() ? std::string(" ") : m_o.prefix) + std::string(trimmed(digits));
        return fixedText(n, 12);
    }

    const Options& m_o;
    DgnCodeDeriver& m_codes;
    int m_count = 0;
    int m_textHeight = 0;
    int m_textWidth = 0;
};

// The design file `name` read whole and checked: empty, with the run failed and named,
// when it cannot be read, is a version 8 file, no design file, or holds nothing to
// convert. The file's dimension, units and origin go into `o`; a note for each that
// overrules the project's into `warnings`.
std::optional<DgnReader> openDesign(const std::string& name, Options& o,
                                    std::vector<std::string>& warnings) {
    const std::string path =
        isBlank(name) || name == "-" ? std::string() : projectFilePath(name, kKindDesignFile);
    auto bytes = path.empty() ? std::nullopt : DgnReader::loadFile(path);
    if (!bytes) {
        failRun(cannotReadText(name, path));
        return std::nullopt;
    }
    if (bytes->empty()) {
        failRun(msg::emptyFile(name));
        return std::nullopt;
    }
    // A version 8 file is a compound document: its signature, not its first word.
    static constexpr std::uint8_t kCompoundDocument[] = {0xD0, 0xCF, 0x11, 0xE0,
                                                         0xA1, 0xB1, 0x1A, 0xE1};
    if (bytes->size() >= 8 &&
        std::equal(std::begin(kCompoundDocument), std::end(kCompoundDocument), bytes->begin())) {
        failRun(msg::version8File(name));
        return std::nullopt;
    }
    DgnReader reader(std::move(*bytes));
    DgnElement first;
    if (reader.next(first) == ReadStatus::NotDesignFile) {
        failRun(msg::notDesignFile(name));
        return std::nullopt;
    }
    // Elements are read by the file's own dimension, units and origin.
    if (const auto header = readFileHeader(first)) {
        warnings = takeFileUnits(*header, "design-filen", o.is3d, o.uor);
        for (int i = 0; i < 3; ++i)
            o.origin[i] = header->origin[i];
        if (!o.is3d)
            o.origin[2] = 0;
    }
    // A file the end cut inside an element was not written whole: nothing of it is
    // converted, so an earlier catalogue is not replaced by a part of this one.
    {
        DgnElement e;
        for (ReadStatus r = reader.next(e); r != ReadStatus::End && r != ReadStatus::NotDesignFile;
             r = reader.next(e))
            if (r == ReadStatus::Truncated) {
                failRun(msg::namedFileCutOff(name, e.position));
                return std::nullopt;
            }
        reader.seek(1);
        reader.next(e);
    }
    // A file of only its header (and other non-graphic elements) has nothing to
    // convert; the catalogue is left as it was.
    bool content = false;
    DgnElement e;
    for (ReadStatus r;
         !content && (r = reader.next(e)) != ReadStatus::End && r != ReadStatus::NotDesignFile;)
        content = r != ReadStatus::Element ||
                  (e.type != 5 && e.type != 8 && e.type != 9 && e.type != 10 && e.type != 66);
    if (!content) {
        failRun(msg::nothingToConvert(name));
        return std::nullopt;
    }
    reader.seek(1);
    return reader;
}

// Every element of the file through the decoder, counted; a file cut off inside an
// element keeps what came before it, and the run is marked failed.
void decodeElements(DgnReader& reader, DgnElementDecoder& decoder, DgnElementCounts& counts) {
    DgnElement e;
    for (;;) {
        const ReadStatus r = reader.next(e);
        if (r == ReadStatus::TooLong) {
            listing(msg::elementTooLong(e.type, e.position));
            continue;
        }
        if (r == ReadStatus::Truncated) {
            listing(msg::fileCutOff(e.position));
            _wrerr_(msg::fileCutOff(e.position));
            _wrerr_(msg::readBeforeCutOff());
            // What came before is kept, but the file was not read whole.
            markRunFailed();
            break;
        }
        if (r != ReadStatus::Element)
            break;
        if (!e.complex)
            counts.add(e.type);
        decoder.decode(e);
    }
}

void convertDesignFile(Options o, std::string_view folder, std::string_view prefix,
                       std::string_view designName, std::string_view catalogueName,
                       std::string_view codeTableName, std::string_view listingName,
                       std::string_view offset1, std::string_view offset2,
                       std::string_view cellSwitch) {
    setProgramTitle("Microstation --> ZOV");
    listingState().channel = kListing;
    listingState().pageCount = 0;
    _getpar_(folder);
    o.prefix = std::string(trimmed(prefix.substr(0, std::min<std::size_t>(prefix.size(), 12))));
    if (o.prefix == "-")
        o.prefix.clear();
    int cursor = 1, status = 0;
    _rdrtas_(offset1, o.offsetX, cursor, status);
    cursor = 1;
    _rdrtas_(offset2, o.offsetY, cursor, status);
    std::int32_t cells = 0;
    cursor = 1;
    _rditas_(cellSwitch, cells, cursor, status);
    _dattid_();
    _inikat_();
    o.is3d = par().text(91).starts_with("3D");
    o.uor = par().real(93) > 0 ? par().real(93) : 1000.0;
    o.orientation = par().text(116).empty() ? 2 : par().text(116)[0] - '0';
    o.letterMode = par().digit(115);
    o.writeMissing = par().yes(102);

    // The design file first: nothing is written unless it is one.
    const std::string name(
        trimmed(designName.substr(0, std::min<std::size_t>(designName.size(), 255))));
    std::vector<std::string> headerWarnings;
    std::optional<DgnReader> design = openDesign(name, o, headerWarnings);
    if (!design)
        return;
    DgnReader& reader = *design;
    // Read whole rather than through a channel, it still heads the overview.
    runState().openedFiles.push_back({kKindDesignFile, name});

    int s = kKindPoints;
    _opfile_(kCatalogue, catalogueName, kModeOpenOrCreate, s);
    if (s != kOpened || !isChannelOpen(kCatalogue)) {
        failRun(cannotOpenText(catalogueName));
        return;
    }
    // The table the run reads must be there; only a new one is made.
    s = kKindCodeTable;
    _opfile_(kCodeTable, codeTableName, o.buildTable ? kModeOpenOrCreate : kModeExisting, s);
    if (s != kOpened || !isChannelOpen(kCodeTable)) {
        failRun(cannotOpenText(codeTableName));
        return;
    }
    if (trimmed(par().text(100)) == "JA") {
        s = kKindListing;
        _opfile_(kListing, listingName, kModeOpenOrCreate, s);
        // A listing that cannot be opened is named; the catalogue is written all the same.
        // "-" asks for no listing: nothing is written to a channel that is not open.
        runState().listingOpen =
            outputReady(kListing, listingName, s) && s == kOpened && isChannelOpen(kListing);
    }
    _wfilhead_(kCatalogue);
    listing("");
    _wrkata_();
    for (const std::string& w : headerWarnings) {
        _wrerr_(w);
        listing(w);
    }

    MstCodeTable table({});
    if (!o.buildTable)
        if (!loadCodeTable(kCodeTable, codeTableName, table, false))
            return;
    CodeSystemSettings codeSystem;
    codeSystem.type = par().digit(70);
    codeSystem.codeLength = par().digit(11);
    codeSystem.missingFiller = std::string(runState().filler());
    codeSystem.filterOn = par().yes(79);
    DgnCodeDeriver codes(
        table, codeSystem, o.buildTable,
        [](const MstCodeRow& r) {
            CodeRow row;
            row.code = fixedText(r.code, 10);
            row.level = r.level;
            row.colour = r.colour;
            row.lineStyle = r.style;
            row.lineWidth = r.weight;
            row.font = r.font;
            row.cell = fixedText(r.cellName, 6);
            row.textHeight = r.size1;
            row.textWidth = r.size2;
            row.remark = std::string(40, ' ');
            row.theme = std::string(3, ' ');
            _wcode_(kCodeTable, row);
        },
        [](const std::string& l) { listing(l); });
    CatalogueSink sink(o, codes);

    DgnDecoderSettings settings;
    settings.is3d = o.is3d;
    settings.uorPerMetre = o.uor;
    settings.convertTexts = par().yes(94);
    settings.directionPoints = par().yes(95);
    settings.symbolAtCentre = par().text(125).starts_with("1");
    settings.axisOrientation = o.orientation;
    settings.cellsAsOrigins = cells == 0;
    DgnElementDecoder decoder(settings, sink, [&table](int font, char c) {
        for (const MstCodeRow& r : table.rows())
            if (r.font == font && r.cellName.size() == 1 && r.cellName[0] == c)
                return true;
        return false;
    });

    DgnElementCounts counts;
    decodeElements(reader, decoder, counts);
    decoder.finish();
    counts.records = sink.records();
    for (const std::string& l : counts.summaryLines())
        listing(l);
    if (sink.problems() > 1)
        _wrerr_(" " + std::to_string(sink.problems()) +
                std::string(" elementer er sprunget over - se resultatkataloget"_cp));
    // Nothing converted: the catalogue of an earlier run stays as it was.
    if (sink.records() == 0)
        failRun(" Filen " + name + std::string(" gav intet at konvertere - intet er ændret"_cp));
    endFile(kCatalogue);
    closeChannel(kCatalogue);
    closeChannel(kCodeTable);
    _wrmsg_("Der er skrevet " + formatCount(sink.records(), 8) + " ZOV Poster");
}

} // namespace

ZOV_EXPORT void MST2ZOV(std::int32_t* firstNumber, std::int32_t* tableMode, const char* prefix,
                        const char* folder, const char* design, const char* catalogue,
                        const char* codeTable, const char* listingFile, const char* offset1,
                        const char* offset2, const char* cellSwitch, int prefixLength,
                        int folderLength, int designLength, int catalogueLength,
                        int codeTableLength, int listingLength, int offset1Length,
                        int offset2Length, int cellSwitchLength) {
    runExport([&] {
        Options o;
        o.firstNumber = firstNumber ? *firstNumber : 1;
        o.buildTable = tableMode && *tableMode == 1;
        convertDesignFile(
            o, textArgument(folder, folderLength), textArgument(prefix, prefixLength),
            textArgument(design, designLength), textArgument(catalogue, catalogueLength),
            textArgument(codeTable, codeTableLength), textArgument(listingFile, listingLength),
            textArgument(offset1, offset1Length), textArgument(offset2, offset2Length),
            textArgument(cellSwitch, cellSwitchLength));
    });
}
