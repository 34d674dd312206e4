// ZOV2MST: a point catalogue to one MicroStation V7 design file, or to one
// design file per theme of the code table. Every design file starts as a copy
// of the seed file; the element pass turns the point and text records into
// elements, a second pass writes point-number, height, code and origin texts
// beside every point, and the listing ends with the catalogue overview and the
// element summary. Design files are written whole at the end (through a
// temporary file and a rename), so a failed run leaves no half file behind.

#include "cadconv/dgn_cell_library.h"
#include "cadconv/dgn_code_table.h"
#include "cadconv/dgn_letters.h"
#include "cadconv/dgn_messages.h"
#include "cadconv/dgn_reader.h"
#include "cadconv/dgn_seed.h"
#include "cadconv/large_pages.h"
#include "cadconv/mst_code_table_file.h"
#include "cadconv/mst_run.h"
#include "cadconv/zov2mst_element_pass.h"
#include "cadconv/zov2mst_point_texts.h"

#include "complib/code_keys.h"
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/point_line_fields.h"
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
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <unordered_map>

using namespace zov::complib;
using namespace zov::cadconv;
using namespace zov::platform::literals;
using namespace zov::cadconv::mst_run;

namespace {

constexpr double kPi = std::numbers::pi;

// The offset in an argument text; missing when the text holds no number.
double offsetOf(std::string_view text) {
    double value = kMissingReal;
    int cursor = 1, status = 0;
    _rdrtas_(text, value, cursor, status);
    return value;
}

// A file of a design-file kind: the completed, resolved path.
std::string designPath(std::string_view name, bool creating) {
    return projectFilePath(name, kKindDesignFile, creating);
}

struct Run {
    std::string catalogueName, designName, codeTableName, listingName, cellName, seedName;
    double offsetX = kMissingReal, offsetY = kMissingReal;
    bool is3d = false;
    double uor = 1000;
    // The seed's global origin (UOR): the file's coordinates are counted from it.
    double origin[3] = {0, 0, 0};
    int orientation = 2;
    MstCodeTable table{{}};
    std::vector<DgnWordStream> streams;
    std::vector<std::string> names;
    std::vector<bool> used;
    DgnElementCounts counts;
    int unwritable = 0; // records left out for a missing or unrepresentable coordinate
    // The point-text pass, fed as the element pass reads the catalogue (which is then
    // read once): every point that passed the filter and has both coordinates.
    std::unique_ptr<PointTexts> texts;
};

void orient(int orientation, double& x, double& y) {
    if (orientation == 1) {
        const double t = x;
        x = -y;
        y = t;
    } else if (orientation == 4) {
        std::swap(x, y);
    }
}

// Metres (offsets added, axes oriented) to the file's units, counted from the seed's
// origin. In 3D a point without a height, and a text, stands at 0 m: every reader
// takes the stored z as a height.
void toDesignUnits(const Run& run, Point3& p, bool isText) {
    p.x = p.x * run.uor + run.origin[0];
    p.y = p.y * run.uor + run.origin[1];
    if (!run.is3d)
        p.z = 0.0;
    else
        p.z = (isText || _miss_real_(p.z) ? 0.0 : p.z) * run.uor + run.origin[2];
}

// How the records of one catalogue code are keyed: the code split once, with the key
// of "***" that takes its place when the code is wrong.
struct CodeSplit {
    std::string code;      // as read
    std::string justified; // as the split left it, for the listing line
    std::int32_t digit = 0, error = 0;
    int key = -1, row = -1;
    std::int32_t fallbackDigit = 0;
    int fallbackKey = -1, fallbackRow = -1;
};

// The distinct codes of a catalogue and the keys they split into; records carry the
// index of their key, so no record holds a string of its own.
class CodeSplits {
public:
    explicit CodeSplits(const MstCodeTable& table) : m_table(table) {}

    const CodeSplit& of(std::string_view code) {
        // Records in a row mostly share their code.
        if (m_last >= 0 && sameCode(m_splits[static_cast<std::size_t>(m_last)].code, code))
            return m_splits[static_cast<std::size_t>(m_last)];
        auto [at, added] =
            m_byCode.try_emplace(std::string(code), static_cast<int>(m_splits.size()));
        m_last = at->second;
        if (added)
            m_splits.push_back(split(code));
        return m_splits[static_cast<std::size_t>(m_last)];
    }

private:
    // A code as read is ten bytes: compared as two words instead of through memcmp.
    static bool sameCode(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        if (a.size() != 10)
            return a == b;
        std::uint64_t a8 = 0, b8 = 0;
        std::uint16_t a2 = 0, b2 = 0;
        std::memcpy(&a8, a.data(), 8);
        std::memcpy(&b8, b.data(), 8);
        std::memcpy(&a2, a.data() + 8, 2);
        std::memcpy(&b2, b.data() + 8, 2);
        return a8 == b8 && a2 == b2;
    }

    CodeSplit split(std::string_view code) {
        CodeSplit s;
        s.code = std::string(code);
        std::string c(code), key(10, ' ');
        _findkod_(c, key, s.digit, s.error);
        s.justified = c;
        s.key = keyIndex(key);
        s.row = m_rows[static_cast<std::size_t>(s.key)];
        if (s.error != 0) {
            std::string wrong = "***";
            std::int32_t error = 0;
            _findkod_(wrong, key, s.fallbackDigit, error);
            s.fallbackKey = keyIndex(key);
            s.fallbackRow = m_rows[static_cast<std::size_t>(s.fallbackKey)];
        }
        return s;
    }
    int keyIndex(std::string_view key) {
        const std::string trimmedKey(trimRight(key));
        auto [at, added] = m_keys.try_emplace(trimmedKey, static_cast<int>(m_rows.size()));
        if (added)
            m_rows.push_back(m_table.rowFor(trimmedKey));
        return at->second;
    }

    const MstCodeTable& m_table;
    std::vector<CodeSplit> m_splits;
    std::unordered_map<std::string, int> m_byCode;
    std::unordered_map<std::string, int> m_keys;
    std::vector<int> m_rows; // the code-table row of each key
    int m_last = -1;
};

// A point line of another shape than the plain one, read by the general readers into the
// same fields.
void readPointGenerally(std::string_view line, int codeCursor, bool withOrigin,
                        PointLineFields& fields) {
    std::string number, code, origin;
    if (withOrigin)
        readPointOfLine(line, codeCursor, number, code, fields.first, fields.second, fields.third,
                        origin);
    else
        readPointPositionOfLine(line, codeCursor, number, code, fields.first, fields.second,
                                fields.third);
    std::memcpy(fields.number.data(), number.data(), 12);
    std::memcpy(fields.pointCode.data(), code.data(), 10);
    if (withOrigin)
        std::memcpy(fields.origin.data(), origin.data(), 12);
}

// The convertible records of the catalogue in design-file space.
using PassRecords = std::vector<PassRecord, LargePageAllocator<PassRecord>>;

PassRecords readRecords(Run& run, std::vector<PassText>& passTexts) {
    PassRecords records;
    const bool texts = par().yes(94);
    const bool directions = par().yes(95);
    const int letterMode = par().digit(115);
    const std::string filler(runState().filler());
    // Off, the filter rejects nothing: the points need not be put to it one by one.
    const bool filtering = pointFilterOn();
    int count = 0;
    CodeSplits splits(run.table);
    // Reused from line to line: the catalogue is read without an allocation per record.
    std::string textLine, textCode, filterCode;
    std::string_view number, origin;
    PointLineFields fields;
    const bool northFirst = runState().northFirst;
    // A point line holds some 40 bytes or more: room for that many records is reserved
    // (up to a bound), so the records are not moved again and again as the vector grows.
    // Room beyond the records read is address space that is never touched.
    constexpr std::uint64_t kBytesPerRecord = 40, kReservedAtMost = std::uint64_t{1} << 22;
    records.reserve(static_cast<std::size_t>(std::clamp<std::uint64_t>(
        channelFileSize(kCatalogue) / kBytesPerRecord, 4096, kReservedAtMost)));
    const bool labelled = run.texts && run.texts->any();
    if (labelled)
        run.texts->reserve(records.capacity());
    // The origin text is read only for the texts made of it.
    const bool withOrigin = labelled && run.texts->writes(kOriginText);
    LineBlockReader lines(kCatalogue);
    for (;;) {
        std::string_view physical;
        const int status = lines.next(physical);
        if (status == kLineEnd)
            break;
        if (status != kLineRead) {
            listing("Fejl i linie: " + formatCount(count, 6));
            break;
        }
        PassRecord r;
        PassText text;
        std::string_view pointCode;
        int codeCursor = 1;
        const bool plain = readPlainPointLine(physical, withOrigin, northFirst, fields);
        const int code = plain ? fields.code : readRecordCode(physical, codeCursor);
        if (code != 6 && !(code == 10 && texts))
            continue;
        if (plain)
            codeCursor = fields.codeCursor;
        if (code == 6) {
            if (!plain)
                readPointGenerally(physical, codeCursor, withOrigin, fields);
            r.p = {fields.first, fields.second, fields.third};
            number = std::string_view(fields.number.data(), 12);
            pointCode = std::string_view(fields.pointCode.data(), 10);
            origin = std::string_view(fields.origin.data(), 12);
            std::int32_t reject = 0;
            if (filtering) {
                filterCode = pointCode;
                _filter_(number, filterCode, reject);
            }
            if (reject != 0)
                continue;
        } else {
            // A text record is read from the line as `_rdrec_` gives it.
            textLine.assign(physical.substr(0, std::min<std::size_t>(physical.size(), 132)));
            textLine.resize(132, ' ');
            std::fill_n(textLine.begin(), std::clamp(codeCursor, 0, 80), ' ');
            int cursor = 1;
            double rotation = 0, size = 0;
            std::int32_t justification = 0;
            _rtext_(textLine, cursor, textCode, r.p.x, r.p.y, rotation, size, justification,
                    text.characters);
            pointCode = textCode;
            std::int32_t reject = 0;
            filterCode = pointCode;
            _filter_("IGRTABEL", filterCode, reject);
            if (reject != 0)
                continue;
            r.isText = true;
            text.characters = catalogueLettersToDesign(text.characters, letterMode);
            double t = rotation * kPi / 180 + kPi / 2;
            if (run.orientation == 1 || run.orientation == 3)
                t += kPi / 2;
            text.rotation = normalizeAngle(t);
            text.size = _miss_real_(size) ? 0 : size;
            text.justification = justification < 0 ? 2 : justification;
        }
        const double rawX = r.p.x, rawY = r.p.y;
        if (!_miss_real_(run.offsetX))
            r.p.x += run.offsetX;
        if (!_miss_real_(run.offsetY))
            r.p.y += run.offsetY;
        orient(run.orientation, r.p.x, r.p.y);
        if (!filler.empty() && !pointCode.empty() && pointCode[0] == filler[0]) {
            listing("Linie " + formatCount(count, 6) + ": Ingen kode !");
            pointCode = "***";
        }
        const CodeSplit& split = splits.of(pointCode);
        std::int32_t digit = split.digit;
        int key = split.key, row = split.row;
        if (split.error != 0) {
            listing("Linie " + formatCount(count, 6) +
                    ": Forkert antal tegn i kode= " + fixedText(split.justified, 10));
            digit = split.fallbackDigit;
            key = split.fallbackKey;
            row = split.fallbackRow;
        }
        r.digit = r.isText ? 10 : digit;
        const double height = r.p.z;
        toDesignUnits(run, r.p, r.isText);
        if (r.digit != 7)
            ++count;
        // A missing plane coordinate (an unreadable number such as nan reads as
        // missing) or one beyond the 32-bit range is never drawn at a made-up place,
        // nor are the point's texts.
        const bool missing = _miss_real_(rawX) || _miss_real_(rawY);
        if (labelled && !r.isText && !missing)
            run.texts->add(r.p, height, count, number, pointCode, origin);
        if (r.digit == 7 && !directions)
            continue;
        if (missing || !roundsToLong(r.p.x) || !roundsToLong(r.p.y) || !roundsToLong(r.p.z)) {
            listing(missing ? msg::missingCoordinate(count) : msg::cannotWrite(count));
            ++run.unwritable;
            continue;
        }
        r.key = key;
        r.row = row;
        r.line = count;
        if (r.isText) {
            r.text = static_cast<int>(passTexts.size());
            passTexts.push_back(std::move(text));
        }
        records.push_back(r);
    }
    run.counts.records = count;
    return records;
}

// How the point-text pass writes each kind of text, from the parameters and the code
// table's PKT, KOT, KOD and OPR rows.
std::array<PointTextKind, 4> pointTextKinds(const Run& run) {
    struct Entries {
        int row;
        int switchEntry, blanksEntry, justificationEntry;
    };
    const Entries entries[] = {{run.table.pktRow(), 96, 110, 106},
                               {run.table.kotRow(), 98, 112, 108},
                               {run.table.kodRow(), 97, 111, 107},
                               {run.table.oprRow(), 99, 113, 109}};
    double rotation = par().text(116).starts_with("2") ? 3 * kPi / 2 : 0;
    if (par().text(209).starts_with("2"))
        rotation = 0;
    std::array<PointTextKind, 4> kinds{};
    for (std::size_t k = 0; k < 4; ++k) {
        const Entries& e = entries[k];
        PointTextKind& kind = kinds[k];
        kind.on = e.row >= 0 && par().yes(e.switchEntry);
        if (!kind.on)
            continue;
        kind.blanks = static_cast<std::size_t>(std::clamp(par().integer(e.blanksEntry), 0, 79));
        const MstCodeRow& row = run.table.row(e.row);
        kind.file = run.table.themeIndex(row.theme);
        if (kind.file >= run.streams.size())
            kind.file = 0;
        kind.symbology = {row.level, row.colour, row.weight, row.style};
        kind.label.font = row.font;
        kind.label.justification = par().integer(e.justificationEntry);
        kind.label.heightSize = row.size1;
        kind.label.widthSize = row.size2;
        kind.label.rotation = rotation;
    }
    return kinds;
}

bool openInput(int channel, std::string_view name, int kind, int mode) {
    int status = kind;
    _opfile_(channel, name, mode, status);
    if (status != kOpened || !isChannelOpen(channel)) {
        failRun(cannotOpenText(name));
        return false;
    }
    return kind == kKindCodeTable || requireContent(channel, name);
}

// The seed's header gives the new file its dimension, units and origin: the header is
// copied unchanged, so the coordinates are written in the seed's units and dimension.
void takeSeedHeader(DgnReader& seed, DgnWordStream& seedCopy, Run& run) {
    DgnElement first;
    seed.seek(1);
    if (seed.next(first) == ReadStatus::Element)
        if (const auto header = readFileHeader(first)) {
            for (const std::string& w : takeFileUnits(*header, "seed-filen", run.is3d, run.uor)) {
                _wrerr_(w);
                listing(w);
            }
            for (int i = 0; i < 3; ++i)
                run.origin[i] = i < 2 || run.is3d ? header->origin[i] : 0.0;
            // A z origin that leaves no room for heights below 0 m (or above) is moved
            // to the middle of the design cube, in the new file's header too.
            if (run.is3d) {
                run.origin[2] = heightOrigin(header->origin[2], run.uor);
                if (run.origin[2] != header->origin[2])
                    setHeightOrigin(seedCopy, run.origin[2]);
            }
        }
    seed.seek(1);
}

// The point-text pass's texts behind the element pass's; a text switched on without its
// row in the code table is named.
void writePointTexts(Run& run) {
    listing("");
    struct Missing {
        int row, entry;
        std::string_view name;
    };
    const Missing special[] = {{run.table.pktRow(), 96, "Punkt"},
                               {run.table.kotRow(), 98, "Kote"},
                               {run.table.kodRow(), 97, "Kode"},
                               {run.table.oprRow(), 99, "Opr"}};
    const std::string_view rowName[] = {"PKT", "KOT", "KOD", "OPR"};
    for (std::size_t k = 0; k < 4; ++k)
        if (special[k].row < 0 && par().yes(special[k].entry))
            listing(std::string(special[k].name) + "-tekster konverteres ikke, da " +
                    std::string(rowName[k]) + std::string(" ikke er anført i kodetabel!"_cp));
    run.texts->finish(run.streams, run.used, run.counts, [](const std::string& l) { listing(l); });
}

void listOverview(const Run& run) {
    const auto& themes = run.table.themes();
    listing("");
    listing(" Katalog oversigt");
    listing("");
    listing(" Punktkatalog          : " + run.catalogueName);
    listing(" Seed-fil              : " + run.seedName);
    listing(" Kode tabel            : " + run.codeTableName);
    listing(" Celle-bibliotek       : " + run.cellName);
    for (std::size_t k = 0; k < run.names.size(); ++k)
        if (run.used[k])
            listing(" Microstation fil      : " +
                    (k == 0 ? run.designName : themeFileName(runState().projectText, themes[k])));
    listing("");
    for (const std::string& l : run.counts.summaryLines())
        listing(l);
}

// Every design file that got elements, whole; a theme file that got none is removed.
void saveDesignFiles(Run& run) {
    for (std::size_t k = 0; k < run.streams.size(); ++k) {
        if (!run.used[k]) {
            std::error_code ec;
            if (k > 0)
                std::filesystem::remove(run.names[k], ec);
            continue;
        }
        run.streams[k].endDesign();
        // A design file that cannot be saved whole keeps what it held, and no count
        // follows; one saved before a later failure gets its content back at the end.
        std::vector<std::uint8_t> scratch;
        const std::string cause = saveWholeFile(run.names[k], run.streams[k].fileBytes(scratch));
        if (!cause.empty())
            failRun("Filen " +
                    (k == 0 ? std::string(trimBlanks(run.designName))
                            : zov::platform::utf8ToCp1252(run.names[k])) +
                    " kan ikke skrives (" + cause + ")" + std::string(" - intet er ændret"_cp));
    }
}

void convert(std::int32_t filterSwitch, std::string_view folder, Run& run, std::string_view offset1,
             std::string_view offset2, std::string_view filterCatalogue) {
    setProgramTitle("ZOV --> Microstation");
    listingState().channel = kListing;
    listingState().pageCount = 0;
    _getpar_(folder);
    run.offsetX = offsetOf(offset1);
    run.offsetY = offsetOf(offset2);
    _dattid_();
    runState().parameters.setText(79, filterSwitch == 1 ? kYesWord : kNoWord);
    run.is3d = !par().text(91).starts_with("2D");
    run.uor = par().real(93) > 0 ? par().real(93) : 1000.0;
    run.orientation = par().text(116).empty() ? 2 : par().text(116)[0] - '0';
    std::int32_t filterStatus = 0;
    _setfil2_(filterCatalogue, filterStatus);

    // Inputs: a missing catalogue, seed or code table ends the run.
    if (!openInput(kCatalogue, run.catalogueName, kKindPoints, kModeExisting))
        return;
    const std::string seedPath = designPath(run.seedName, false);
    const auto seedBytes = DgnReader::loadFile(seedPath);
    if (isBlank(run.seedName) || trimmed(run.seedName) == "-" || !seedBytes) {
        failRun(cannotReadText(run.seedName, asksForFile(run.seedName) ? seedPath : std::string()));
        return;
    }
    if (seedBytes->empty()) {
        failRun(msg::emptyFile(trimmed(run.seedName)));
        return;
    }
    DgnReader seed(*seedBytes);
    DgnWordStream seedCopy;
    switch (copySeed(seed, seedCopy)) {
    case SeedStatus::Copied:
        break;
    case SeedStatus::Corrupt:
        failRun(msg::elementCutOff(trimmed(run.seedName)));
        return;
    case SeedStatus::NotDesignFile:
        failRun(msg::notDesignFile(trimmed(run.seedName)));
        return;
    }
    if (!openInput(kCodeTable, run.codeTableName, kKindCodeTable, kModeExisting))
        return;
    int listingStatus = kKindListing;
    _opfile_(kListing, run.listingName, kModeOpenOrCreate, listingStatus);
    // A listing that cannot be opened is named; the design files are written all the same.
    // "-" asks for no listing: nothing is written to a channel that is not open.
    runState().listingOpen = outputReady(kListing, run.listingName, listingStatus) &&
                             listingStatus == kOpened && isChannelOpen(kListing);
    takeSeedHeader(seed, seedCopy, run);

    MstCodeTable::Options options;
    options.cellSizeFactor = par().real(89) > 0 ? par().real(89) : 1.0;
    options.textSizeFactor = par().real(90) > 0 ? par().real(90) : 1.0;
    options.themeFiles = par().yes(101);
    run.table = MstCodeTable(options);
    if (!loadCodeTable(kCodeTable, run.codeTableName, run.table, true))
        return;
    for (const std::string& w : run.table.warnings())
        listing(w);

    DgnCellLibrary cells;
    if (!isBlank(run.cellName) && trimmed(run.cellName) != "-") {
        const std::string cellPath = designPath(run.cellName, false);
        if (auto bytes = DgnReader::loadFile(cellPath)) {
            cells = DgnCellLibrary(std::move(*bytes));
            if (cells.is3d() && !run.is3d)
                _wrerr_(" Advarsel: 3D celle-bibliotek i 2D fil !");
        } else {
            listing(cannotReadText(run.cellName, cellPath) + " Der placeres ingen celler.");
        }
    }

    // One design file per theme, each a copy of the seed.
    const auto& themes = run.table.themes();
    run.names.push_back(designPath(run.designName, true));
    for (std::size_t k = 1; k < themes.size(); ++k)
        run.names.push_back(designPath(themeFileName(runState().projectText, themes[k]), true));
    run.streams.resize(run.names.size());
    for (auto& s : run.streams)
        s.append(seedCopy.words());
    run.used.assign(run.names.size(), false);
    if (!options.themeFiles)
        run.used[0] = true;

    PassSettings settings;
    settings.writer = {run.is3d, run.uor, par().text(209).starts_with("2")};
    settings.closingDistance = par().real(120) * run.uor;
    settings.closingTest = trimmed(par().text(119)) == "JA";
    settings.axisOrientation = run.orientation;
    settings.symbolKind = par().text(206).empty() ? '1' : par().text(206)[0];
    settings.vertexSymbols = trimmed(par().text(216)) == "JA";
    settings.symbolCentred = par().text(125).starts_with("2");

    run.texts = std::make_unique<PointTexts>(pointTextKinds(run), par().digit(123), settings.writer,
                                             run.streams.size());
    std::vector<PassText> texts;
    const PassRecords records = readRecords(run, texts);
    // Not one record can be drawn: a design file of the seed alone is no result.
    if (records.empty() && run.unwritable > 0)
        failRun(
            " Ingen af de " + std::to_string(run.unwritable) + " poster i " + run.catalogueName +
            std::string(" kan skrives (koordinat mangler eller for stor) - intet er ændret"_cp));
    // The point texts are written on helper threads while the element pass runs.
    run.texts->start();
    // The files get some words per record and the words of their point texts beforehand,
    // so that they are not copied again and again as they grow.
    for (std::size_t k = 0; k < run.streams.size(); ++k)
        run.streams[k].reserve(run.streams[k].words().size() + (k == 0 ? 8 * records.size() : 0) +
                               run.texts->words(k));
    std::vector<DgnWordStream*> outputs;
    for (auto& s : run.streams)
        outputs.push_back(&s);
    Zov2MstElementPass pass(settings, run.table, cells, outputs, run.used, run.counts,
                            [](const std::string& l) { listing(l); });
    pass.run(records, texts);

    writePointTexts(run);

    listOverview(run);
    saveDesignFiles(run);
    if (run.unwritable > 0)
        _wrerr_(formatCount(run.unwritable, 8) +
                std::string(" poster er ikke skrevet (koordinat mangler eller for stor)"_cp));
    _wrmsg_(std::string("Der er læst "_cp) + formatCount(run.counts.records, 8) + " ZOV Poster");
}

} // namespace

ZOV_EXPORT void ZOV2MST(std::int32_t* /*unused*/, std::int32_t* filter, const char* folder,
                        const char* catalogue, const char* design, const char* codeTable,
                        const char* listingFile, const char* cellLibrary, const char* seed,
                        const char* offset1, const char* offset2, const char* filterCatalogue,
                        int folderLength, int catalogueLength, int designLength,
                        int codeTableLength, int listingLength, int cellLibraryLength,
                        int seedLength, int offset1Length, int offset2Length,
                        int filterCatalogueLength) {
    runExport([&] {
        Run run;
        run.catalogueName = std::string(trimRight(textArgument(catalogue, catalogueLength)));
        std::string designName(trimRight(textArgument(design, designLength)));
        if (designName.size() > 255)
            designName.resize(255);
        run.designName = designName;
        run.codeTableName = std::string(trimRight(textArgument(codeTable, codeTableLength)));
        run.listingName = std::string(trimRight(textArgument(listingFile, listingLength)));
        run.cellName = std::string(trimRight(textArgument(cellLibrary, cellLibraryLength)));
        run.seedName = std::string(trimRight(textArgument(seed, seedLength)));
        convert(filter ? *filter : 0, textArgument(folder, folderLength), run,
                textArgument(offset1, offset1Length), textArgument(offset2, offset2Length),
                textArgument(filterCatalogue, filterCatalogueLength));
    });
}
