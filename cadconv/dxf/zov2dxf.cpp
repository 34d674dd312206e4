#include "cadconv/dxf/zov2dxf.h"

#include "cadconv/dxf/dxf_catalogue_records.h"
#include "cadconv/dxf/dxf_entities.h"
#include "cadconv/dxf/dxf_entity_pass.h"
#include "cadconv/dxf/dxf_export_state.h"
#include "cadconv/dxf/dxf_output.h"
#include "cadconv/dxf/dxf_texts.h"
#include "complib/code_table.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/records.h"
#include "complib/result_listing.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "complib/text.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zov::cadconv::dxf {

using namespace zov::complib;

namespace {

constexpr int kTableChannel = 52;
constexpr int kHeaderChannel = 53;

struct Ranges {
    double minX = 99999999, minY = 99999999, minZ = 99999999;
    double maxX = -99999999, maxY = -99999999, maxZ = -99999999;
};

bool openFile(int channel, std::string_view name, int mode, int kind) {
    int status = kind;
    _opfile_(channel, name, mode, status);
    return status == kOpened && isChannelOpen(channel);
}

int specialSlot(const std::string& code) {
    if (textEquals(code, "***"))
        return kSlotDefault;
    if (textEquals(code, "PKT"))
        return kSlotNumber;
    if (textEquals(code, "KOT"))
        return kSlotHeight;
    if (textEquals(code, "KOD"))
        return kSlotCode;
    if (textEquals(code, "OPR"))
        return kSlotOperator;
    return 0;
}

// `_read_tab_`: the rows of the open code table into the symbology table.
void readCodeTable(ExportState& s) {
    const Parameters& p = runState().parameters;
    bool tooMany = false;
    std::string line;
    while (readLine(kTableChannel, line) == kLineRead) {
        CodeRow row;
        std::int32_t status = 0;
        _rcode_(line, row, status);
        if (status != 0 || textEquals(row.code, "999"))
            continue;
        int slot = specialSlot(row.code);
        if (slot == 0) {
            std::string code = row.code;
            std::int32_t reject = 0;
            _filter_("IGRTABEL", code, reject);
            if (reject != 0)
                continue;
            if (s.rowCount == kOrdinaryRows) {
                tooMany = true;
                continue;
            }
            slot = ++s.rowCount;
        }
        Symbology& target = s.slots[static_cast<std::size_t>(slot)];
        target.key = fixedText(row.code, 10);
        target.level = row.level;
        target.colour = row.colour;
        if (row.colour < 0 || row.colour > 256) {
            _wrerr_(std::string(texts::kCodeLabel) + std::string(trimRight(row.code)) +
                    std::string(texts::kBadColour));
            target.colour = 256;
        }
        target.style = row.lineStyle;
        target.weight = row.lineWidth;
        target.font = row.font;
        const double factor = row.font == 0 ? p.real(89) : p.real(90);
        target.textHeight = static_cast<std::int32_t>(std::trunc(row.textHeight * factor));
        target.textWidth = static_cast<std::int32_t>(std::trunc(row.textWidth * factor));
    }
    if (tooMany)
        _wrerr_(texts::kTooManyCodes);
    closeChannel(kTableChannel);
}

// A level table that is named must be read: layers named by number instead of by the
// surveyor's names would be a different drawing than the one asked for. False (the run
// failed, named) when it cannot.
bool readLevelTable(ExportState& s, std::string_view name) {
    if (!asksForFile(name))
        return true;
    if (!openRequiredInput(kTableChannel, name, kKindNone))
        return false;
    s.levelTableLoaded = true;
    bool tooMany = false;
    std::string line;
    while (readLine(kTableChannel, line) == kLineRead) {
        const std::string fixed = fixedText(line, 80);
        int cursor = 1, status = 0;
        std::int32_t level = 0;
        _rditas_(fixed, level, cursor, status);
        if (status != 0)
            continue;
        std::string layer;
        _rdatas_(fixed, layer, cursor, status, 10);
        if (status != 0 || isBlank(layer))
            continue;
        if (static_cast<int>(s.levels.size()) == kLevelEntries) {
            tooMany = true;
            continue;
        }
        s.levels.push_back({level, layer});
    }
    if (tooMany)
        _wrerr_(texts::kTooManyLevels);
    closeChannel(kTableChannel);
    if (s.levels.empty())
        failRun(" Filen " + std::string(trimBlanks(name)) + std::string(texts::kNoLevelTable));
    return !s.levels.empty();
}

// The range pass; false after a read error (reported). The records read stay in
// `kept` for the entity pass while it holds them; their labels only when `withLabels`.
bool findRanges(ExportState& s, Ranges& ranges, KeptRecords& kept, bool withLabels) {
    std::string line; // one buffer for the whole pass
    CatalogueRecord record;
    for (;;) {
        int code = 0, status = 0;
        _rdrec_(kCatalogueChannel, line, code, status, 132);
        if (status == kLineEnd)
            return true;
        if (status != 0) {
            failRun(texts::kCatalogueFormat);
            return false;
        }
        if (code != 6 && code != 10)
            continue;
        readCatalogueRecord(line, code, withLabels && kept.holding(), s.turn, record);
        kept.keep(record);
        double x = record.x, y = record.y, height = kMissingReal;
        const bool point = record.point;
        if (point) {
            height = finiteOrMissing(record.third);
            if (!_miss_real_(height))
                s.hasHeights = true;
            if (!record.passes)
                continue;
        }
        x = finiteOrMissing(x);
        y = finiteOrMissing(y);
        if (_miss_real_(x) || _miss_real_(y))
            continue;
        if (s.turn)
            turnLeft(x, y);
        ranges.minX = std::min(ranges.minX, x);
        ranges.maxX = std::max(ranges.maxX, x);
        ranges.minY = std::min(ranges.minY, y);
        ranges.maxY = std::max(ranges.maxY, y);
        if (point) {
            ranges.minZ = std::min(ranges.minZ, height);
            ranges.maxZ = std::max(ranges.maxZ, height);
        }
    }
}

// Whether the file on `channel` begins as a DXF file does, with group 0 "SECTION"; rewound.
bool startsSection(int channel) {
    std::string code, value;
    const bool section = readLine(channel, code) == kLineRead &&
                         readLine(channel, value) == kLineRead && trimBlanks(code) == "0" &&
                         trimBlanks(value) == "SECTION";
    rewindChannel(channel);
    return section;
}

// `_wr_header_`: true when the template was copied (the tables follow).
bool writeHeader(const ExportState& s, std::string_view templateName, const Ranges& ranges) {
    closeChannel(kHeaderChannel);
    // A header that was asked for and cannot be copied would leave the drawing without its
    // header and layers: the run fails instead of writing another drawing.
    if (!openRequiredInput(kHeaderChannel, templateName, kKindNone))
        return false;
    if (!startsSection(kHeaderChannel)) {
        failRun(" Filen " + std::string(trimBlanks(templateName)) +
                std::string(texts::kNoHeaderTemplate));
        return false;
    }
    int dropping = 0;
    std::string line;
    while (readLine(kHeaderChannel, line) == kLineRead) {
        if (dropping > 0) {
            --dropping;
            continue;
        }
        const std::string fixed = fixedText(line, 80);
        _wrdxf_(kDxfChannel, fixed);
        if (fixed.find("$EXTMAX") != std::string::npos) {
            _wr_coord10_(s, ranges.maxX, ranges.maxY, ranges.maxZ);
            dropping = 6;
        } else if (fixed.find("$EXTMIN") != std::string::npos) {
            _wr_coord10_(s, ranges.minX, ranges.minY, ranges.minZ);
            dropping = 6;
        }
    }
    closeChannel(kHeaderChannel);
    return true;
}

// The labelled points of the number and height texts, in catalogue order: from the
// records kept, or as the entity pass gathered them while reading the catalogue.
class Labels {
public:
    Labels(const KeptRecords* kept, const std::vector<PointLabel>& gathered, bool turn)
        : m_kept(kept), m_gathered(gathered), m_turn(turn) {}

    template <class Visit> void forEach(Visit visit) const {
        if (!m_kept) {
            for (const PointLabel& p : m_gathered)
                visit(LabelView{p.number, p.x, p.y, p.height});
            return;
        }
        LabelView label;
        for (std::size_t i = 0; i < m_kept->size(); ++i)
            if (m_kept->labelAt(i, m_turn, label))
                visit(label);
    }

private:
    const KeptRecords* m_kept;
    const std::vector<PointLabel>& m_gathered;
    bool m_turn; // the records kept are not turned yet; those gathered are
};

void writePointText(ExportState& s, const LabelView& p, std::string_view text) {
    // A point without a plane coordinate is not drawn, and neither are its texts.
    if (_miss_real_(finiteOrMissing(p.x)) || _miss_real_(finiteOrMissing(p.y)))
        return;
    s.text = text;
    s.textRotationDegrees = 0;
    _wdxf_text_(s, p.x, p.y, p.height);
}

void numberTexts(ExportState& s, const Labels& labels) {
    s.current = s.slots[kSlotNumber];
    std::string text;
    labels.forEach([&](const LabelView& p) {
        if (textEquals(p.number, "-"))
            return;
        text.assign(1, ' ').append(trimRight(p.number));
        writePointText(s, p, text);
    });
}

void heightTexts(ExportState& s, const Labels& labels) {
    s.current = s.slots[kSlotHeight];
    const int decimals = runState().parameters.digit(123);
    labels.forEach([&](const LabelView& p) {
        const float missing = -999.999F;
        if (std::fabs(static_cast<float>(p.height) - missing) <= 0.01F)
            return;
        const std::string value = formatF(p.height, 12, decimals);
        const auto first = value.find_first_not_of(' ');
        writePointText(s, p, " " + value.substr(first == std::string::npos ? value.size() : first));
    });
}

} // namespace

void runZov2dxf(const Zov2DxfArguments& a) {
    setProgramTitle(texts::kExportTitle);
    // The run's own state, some 60 KB with its symbology table: on the heap rather than
    // on the caller's stack.
    const auto state = std::make_unique<ExportState>();
    ExportState& s = *state;
    discardDxf();
    _dattid_();
    _getpar_(a.projectFolder);
    _inikat_();
    s.scale = static_cast<double>(a.scale);
    runState().parameters.setText(79, a.filter == 1 ? kYesWord : kNoWord);
    s.turn = a.turn != 0;
    runState().parameters.setText(219, s.turn ? kYesWord : kNoWord);
    const bool header = a.header != 0;

    std::int32_t filterStatus = 0;
    _setfil2_(a.filterCatalogue, filterStatus);

    if (!openFile(kCatalogueChannel, a.catalogue, kModeExisting, kKindPoints)) {
        failRun(cannotOpenText(a.catalogue));
        return;
    }
    requireContent(kCatalogueChannel, a.catalogue);
    if (isBlank(a.codeTable) || trimRight(a.codeTable) == "-") {
        s.noCodeTable = true;
        s.slots[kSlotNumber] = Symbology{.key = fixedText("PKT", 10),
                                         .level = 2,
                                         .colour = 7,
                                         .style = 0,
                                         .font = 1,
                                         .textHeight = 100,
                                         .textWidth = 100};
    } else {
        if (!openFile(kTableChannel, a.codeTable, kModeExisting, kKindCodeTable)) {
            failRun(cannotOpenText(a.codeTable));
            return;
        }
        if (!initCheckedCodeTable(kTableChannel, a.codeTable))
            return;
        readCodeTable(s);
        if (!readLevelTable(s, a.levelTable))
            return;
    }

    // The number and height texts follow the entities; their points come from the
    // records kept, or from the entity pass, instead of reading the catalogue again.
    const bool numbers = s.noCodeTable || !isBlank(s.slots[kSlotNumber].key);
    const bool heights = !s.noCodeTable && !isBlank(s.slots[kSlotHeight].key);

    // The ranges are found before the drawing is opened, so a catalogue that cannot be
    // read leaves an existing drawing as it was.
    Ranges ranges;
    KeptRecords kept;
    if (!findRanges(s, ranges, kept, numbers || heights))
        return;
    if (!openFile(kDxfChannel, a.dxfFile, kModeOpenOrCreate, kKindNone)) {
        failRun(cannotOpenText(a.dxfFile));
        return;
    }
    if (header && writeHeader(s, a.headerTemplate, ranges)) {
        _wr_levtab_(s);
        _wr_sec_end_();
        _wr_blotab_();
    }
    _wr_sec_hdr_("ENTITIES");
    rewindChannel(kCatalogueChannel);
    // Without the records kept, the entity pass gathers the labels as it reads.
    std::vector<PointLabel> gathered;
    const KeptRecords* records = kept.holding() ? &kept : nullptr;
    _readone_(s, (numbers || heights) && !records ? &gathered : nullptr, records);
    const Labels labels(records, gathered, s.turn);
    if (numbers)
        numberTexts(s, labels);
    if (heights)
        heightTexts(s, labels);
    _wr_sec_end_();
    _wr_dxf_chr_(0, "EOF");
    flushDxf();
    endFile(kDxfChannel);
    if (s.withoutCoordinate > 0)
        _wrerr_(formatCount(s.withoutCoordinate, 6) + std::string(texts::kWithoutCoordinate));
    _wrmsg_(formatCount(s.recordCount, 6) + std::string(texts::kConverted));
    closeChannel(kCatalogueChannel);
    closeChannel(kDxfChannel);
}

} // namespace zov::cadconv::dxf
