#include "cadconv/dxf/dxf_catalogue_records.h"

#include "cadconv/dxf/dxf_export_state.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/record_readers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace zov::cadconv::dxf {

using namespace zov::complib;

namespace {

std::size_t& limitBytes() {
    static std::size_t bytes = KeptRecords::kDefaultLimit;
    return bytes;
}

// Whether the line holds only blanks from index `from` on: eight columns at a time, as
// every line comes padded to 132.
bool blankFrom(std::string_view line, std::size_t from) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    std::size_t i = from;
    for (; i + 8 <= line.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, line.data() + i, sizeof word);
        if (word != kBlanks)
            return false;
    }
    for (; i < line.size(); ++i)
        if (line[i] != ' ')
            return false;
    return true;
}

// The label from the first 80 columns when the line goes on past them; the filter
// judges it again, as its number or code may be cut.
CatalogueRecord::Label labelOf(std::string_view line, bool turn, PointLabel& label) {
    if (line.size() <= 80 || blankFrom(line, 80))
        return CatalogueRecord::Label::AsRecord;
    std::string pointCode, origin;
    double x = 0, y = 0, height = 0;
    int cursor = 1;
    _rpkt_(line.substr(0, 80), cursor, label.number, pointCode, x, y, height, origin);
    std::int32_t reject = 0;
    _filter_(label.number, pointCode, reject);
    if (reject != 0)
        return CatalogueRecord::Label::None;
    label.x = finiteOrMissing(x);
    label.y = finiteOrMissing(y);
    label.height = finiteOrMissing(height);
    if (turn)
        turnLeft(label.x, label.y);
    return CatalogueRecord::Label::Own;
}

} // namespace

RecordView viewOf(const CatalogueRecord& record) {
    RecordView view;
    view.point = record.point;
    view.number = record.number;
    view.code = record.code;
    view.text = record.text;
    view.x = record.x;
    view.y = record.y;
    view.third = record.third;
    view.passes = record.passes;
    view.label = record.label;
    view.ownLabel = &record.ownLabel;
    return view;
}

bool labelOf(const RecordView& record, bool turn, LabelView& label) {
    if (!record.point)
        return false;
    if (record.label == CatalogueRecord::Label::Own) {
        const PointLabel& own = *record.ownLabel;
        label = {own.number, own.x, own.y, own.height};
        return true;
    }
    if (record.label == CatalogueRecord::Label::None || !record.passes)
        return false;
    double x = finiteOrMissing(record.x), y = finiteOrMissing(record.y);
    if (turn)
        turnLeft(x, y);
    label = {record.number, x, y, finiteOrMissing(record.third)};
    return true;
}

void readCatalogueRecord(std::string_view line, int kind, bool withLabel, bool turn,
                         CatalogueRecord& record) {
    int cursor = 1;
    record.point = kind == 6;
    record.label = CatalogueRecord::Label::AsRecord;
    if (record.point) {
        std::string origin;
        _rpkt_(line, cursor, record.number, record.code, record.x, record.y, record.third, origin);
        std::int32_t reject = 0;
        _filter_(record.number, record.code, reject);
        record.passes = reject == 0;
        if (withLabel)
            record.label = labelOf(line, turn, record.ownLabel);
        return;
    }
    double size = 0;
    std::int32_t justification = 0;
    _rtext_(line, cursor, record.code, record.x, record.y, record.third, size, justification,
            record.text);
    record.passes = true;
}

void KeptRecords::setLimit(std::size_t bytes) {
    // Offsets into the kept texts are 32 bits wide.
    limitBytes() = std::min<std::size_t>(bytes, std::numeric_limits<std::uint32_t>::max() / 2);
}

std::size_t KeptRecords::limit() {
    return limitBytes();
}

KeptRecords::Storage& KeptRecords::storage() {
    static Storage kept;
    return kept;
}

KeptRecords::KeptRecords() {
    Storage& kept = storage();
    for (std::vector<Entry>& block : kept.blocks)
        block.clear();
    kept.texts.clear();
    kept.labels.clear();
}

KeptRecords::~KeptRecords() {
    release();
}

std::size_t KeptRecords::bytes() const {
    const Storage& kept = storage();
    // The records kept; the block being filled may hold up to kBlockBytes more.
    return m_size * sizeof(Entry) + kept.texts.size() + kept.labels.size() * sizeof(PointLabel);
}

// Leaves at most kRetainedBytes for the next run, empty.
void KeptRecords::release() {
    Storage& kept = storage();
    const std::size_t blocks = kRetainedBytes / 2 / kBlockBytes;
    if (kept.blocks.size() > blocks)
        kept.blocks.resize(blocks);
    for (std::vector<Entry>& block : kept.blocks)
        block.clear();
    if (kept.texts.capacity() > kRetainedBytes / 4)
        std::string().swap(kept.texts);
    kept.texts.clear();
    if (kept.labels.capacity() * sizeof(PointLabel) > kRetainedBytes / 4)
        std::vector<PointLabel>().swap(kept.labels);
    kept.labels.clear();
}

void KeptRecords::drop() {
    m_holding = false;
    m_size = 0;
    m_blocksInUse = 0;
    release();
}

bool KeptRecords::keep(const CatalogueRecord& record) {
    if (!m_holding)
        return false;
    const std::string_view text = record.point ? std::string_view{} : std::string_view(record.text);
    if (record.number.size() > kNumberWidth || record.code.size() > kCodeWidth ||
        text.size() > std::numeric_limits<std::uint8_t>::max()) {
        drop();
        return false;
    }
    Storage& kept = storage();
    if (m_size == m_blocksInUse * kBlockEntries) {
        if (m_blocksInUse == kept.blocks.size())
            kept.blocks.emplace_back().reserve(kBlockEntries);
        ++m_blocksInUse;
    }
    Entry entry;
    entry.x = record.x;
    entry.y = record.y;
    entry.third = record.third;
    entry.extraAt = 0;
    // The readers give both at their full width: then one fixed-size copy each.
    if (record.number.size() == kNumberWidth)
        std::memcpy(entry.number, record.number.data(), kNumberWidth);
    else
        std::memcpy(entry.number, record.number.data(), record.number.size());
    if (record.code.size() == kCodeWidth)
        std::memcpy(entry.code, record.code.data(), kCodeWidth);
    else
        std::memcpy(entry.code, record.code.data(), record.code.size());
    entry.numberSize = static_cast<std::uint8_t>(record.number.size());
    entry.codeSize = static_cast<std::uint8_t>(record.code.size());
    entry.textSize = static_cast<std::uint8_t>(text.size());
    entry.point = record.point;
    entry.passes = record.passes;
    entry.label = record.label;
    if (!text.empty()) {
        entry.extraAt = static_cast<std::uint32_t>(kept.texts.size());
        kept.texts.append(text);
    } else if (record.point && record.label == CatalogueRecord::Label::Own) {
        entry.extraAt = static_cast<std::uint32_t>(kept.labels.size());
        kept.labels.push_back(record.ownLabel);
    }
    kept.blocks[m_blocksInUse - 1].push_back(entry);
    ++m_size;
    if (bytes() > limit()) {
        drop();
        return false;
    }
    return true;
}

bool KeptRecords::labelAt(std::size_t index, bool turn, LabelView& label) const {
    const Storage& kept = storage();
    const Entry& entry = kept.blocks[index / kBlockEntries][index % kBlockEntries];
    if (!entry.point)
        return false;
    RecordView view;
    view.point = true;
    view.number = std::string_view(entry.number, entry.numberSize);
    view.x = entry.x;
    view.y = entry.y;
    view.third = entry.third;
    view.passes = entry.passes;
    view.label = entry.label;
    if (entry.label == CatalogueRecord::Label::Own)
        view.ownLabel = &kept.labels[entry.extraAt];
    return labelOf(view, turn, label);
}

RecordView KeptRecords::at(std::size_t index) const {
    const Storage& kept = storage();
    const Entry& entry = kept.blocks[index / kBlockEntries][index % kBlockEntries];
    RecordView view;
    view.point = entry.point;
    view.number = std::string_view(entry.number, entry.numberSize);
    view.code = std::string_view(entry.code, entry.codeSize);
    if (entry.textSize != 0)
        view.text = std::string_view(kept.texts).substr(entry.extraAt, entry.textSize);
    view.x = entry.x;
    view.y = entry.y;
    view.third = entry.third;
    view.passes = entry.passes;
    view.label = entry.label;
    if (entry.point && entry.label == CatalogueRecord::Label::Own)
        view.ownLabel = &kept.labels[entry.extraAt];
    return view;
}

} // namespace zov::cadconv::dxf
