#pragma once
// The point (6) and text (10) records of the catalogue as the export's passes take
// them apart. The range pass reads the catalogue first and keeps its records in memory,
// so the entity pass walks them instead of reading and splitting every line again.
// The records kept are bounded: past the bound they are dropped and the entity pass
// reads the catalogue again as before, so a catalogue of any size still converts.

#include "cadconv/dxf/dxf_entity_pass.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::cadconv::dxf {

// One record 6 or 10 as read: coordinates as the record readers give them (not turned,
// not checked), texts at the readers' widths.
struct CatalogueRecord {
    bool point = false;
    std::string number; // point number, 12 characters (points)
    std::string code;   // 10 characters, as the point filter left it
    std::string text;   // 80 characters (texts)
    double x = 0, y = 0;
    double third = 0;   // height of a point, rotation of a text
    bool passes = true; // the point passes the filter; texts are not filtered

    // The label a point gets in the number and height texts, which see its first 80
    // columns only. Almost every line ends by column 80: then the label is the record.
    enum class Label : std::uint8_t { AsRecord, Own, None };
    Label label = Label::AsRecord;
    PointLabel ownLabel; // Own: read from the first 80 columns, turned
};

// A record as the entity pass reads it, from a CatalogueRecord or from those kept;
// valid while its source is unchanged.
struct RecordView {
    bool point = false;
    std::string_view number, code, text;
    double x = 0, y = 0, third = 0;
    bool passes = true;
    CatalogueRecord::Label label = CatalogueRecord::Label::AsRecord;
    const PointLabel* ownLabel = nullptr; // for Label::Own
};

RecordView viewOf(const CatalogueRecord& record);

// A point as the number and height texts label it: coordinates turned like the
// entities', the number valid while its record is.
struct LabelView {
    std::string_view number;
    double x = 0, y = 0, height = 0;
};

// The label of `record`, turned when the run's `turn` switch is on; false when it gets
// none (a text, or a point the filter rejects).
bool labelOf(const RecordView& record, bool turn, LabelView& label);

// Takes apart the line `_rdrec_` left (132 columns) of record kind 6 or 10. With
// `withLabel`, a point with fields past column 80 gets its own label, turned when the
// run's `turn` switch is on.
void readCatalogueRecord(std::string_view line, int kind, bool withLabel, bool turn,
                         CatalogueRecord& record);

// The records kept between the range pass and the entity pass, compactly, in blocks
// that are never moved. One run keeps records at a time. The blocks stay, up to a
// bound, for the next run: memory the process has not touched yet costs a page fault
// per page, on some machines more than reading the records again.
class KeptRecords {
public:
    static constexpr std::size_t kDefaultLimit = 64u << 20;
    static constexpr std::size_t kRetainedBytes = 16u << 20;

    // The bound of every later run on the bytes of the records kept; tests set a small
    // one to reach the re-reading of the catalogue.
    static void setLimit(std::size_t bytes);
    static std::size_t limit();

    KeptRecords();
    ~KeptRecords();
    KeptRecords(const KeptRecords&) = delete;
    KeptRecords& operator=(const KeptRecords&) = delete;

    // Keeps the record; false, with everything dropped, once the bound is passed.
    bool keep(const CatalogueRecord& record);
    bool holding() const { return m_holding; }
    std::size_t size() const { return m_size; }
    RecordView at(std::size_t index) const;
    // labelOf(at(index), turn, label), without the rest of the record.
    bool labelAt(std::size_t index, bool turn, LabelView& label) const;

private:
    static constexpr std::size_t kNumberWidth = 12, kCodeWidth = 10;
    struct Entry {
        double x, y, third;
        std::uint32_t extraAt; // the text, or the own label, in texts or labels
        char number[kNumberWidth];
        char code[kCodeWidth];
        std::uint8_t numberSize, codeSize, textSize;
        bool point, passes;
        CatalogueRecord::Label label;
    };
    static constexpr std::size_t kBlockEntries = 1u << 14;
    static constexpr std::size_t kBlockBytes = kBlockEntries * sizeof(Entry);

    struct Storage {
        std::vector<std::vector<Entry>> blocks; // each reserved to kBlockEntries
        std::string texts;
        std::vector<PointLabel> labels;
    };
    static Storage& storage();

    std::size_t bytes() const;
    void release();
    void drop();

    std::size_t m_size = 0;
    std::size_t m_blocksInUse = 0;
    bool m_holding = true;
};

} // namespace zov::cadconv::dxf
