#pragma once
// The DSFL export's state, shared by its files: the catalogue table the passes work on,
// the code table's entries, and the exporter whose set-up and run are in
// dsfl_export.cpp and whose object, text and code-list passes are in
// dsfl_export_objects.cpp. Internal to the library.

#include "complib/code_keys.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "zovconv/dsfl_export.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>

namespace zov::zovconv::dsfl::exporter {

using namespace complib;

constexpr int kCatalogueChannel = 30;
constexpr int kDsflChannel = 31;
constexpr int kCodeChannel = 32;
constexpr int kAnswerChannel = 33;
constexpr int kListingChannel = 34;
constexpr std::size_t kBufferValues = 20000;
constexpr int kRunPointLimit = 20000;
constexpr std::size_t kOutputChunk = 1 << 16;

struct Entry {
    std::string code; // 10
    std::string k;    // 2
    std::string u;    // 7
    std::int32_t accuracy = 0;
    std::string cell;      // 6
    std::string remark;    // 40
    std::string classLine; // its %K%U line, 80 columns
    bool used = false;
    bool text = false;
};

// The texts of the object pass are views of the catalogue table, which stays in place
// for the whole run.
constexpr std::string_view kBlankNumber = "            ";
static_assert(kBlankNumber.size() == 12);

struct Point {
    std::string_view number, code;
    double first = kMissingReal, second = kMissingReal, height = kMissingReal;
};

// A fixed-width text kept inside its record, so that a catalogue of many points is a
// few large blocks rather than several small allocations a point.
template <std::size_t N> struct FixedText {
    std::array<char, N> bytes;
    FixedText() { bytes.fill(' '); }
    void set(std::string_view text) {
        bytes.fill(' ');
        std::copy_n(text.begin(), std::min(text.size(), N), bytes.begin());
    }
    std::string_view view() const { return {bytes.data(), N}; }
    operator std::string_view() const { return view(); }
};

// What every pass needs of a point or text record, worked out once, in catalogue
// order (the code system's sub-line state follows the codes in that order).
struct CatalogueRecord {
    FixedText<12> number; // records 6
    FixedText<10> pointCode;
    FixedText<10> key;
    double first = kMissingReal, second = kMissingReal, height = kMissingReal;
    std::int32_t entry = -1;
    std::uint32_t side = 0; // records 10 and 90-92: their row of the side table
    std::uint8_t code = 0;
    std::int8_t digit = 0;
    bool rejected = false; // by the filter
    bool codeMissing = false;
    bool codeError = false; // the code does not fit the code system
};

static_assert(std::is_trivially_destructible_v<CatalogueRecord>);

// The records of a catalogue in blocks that never move: a large catalogue is touched
// once as it is read, not copied over and over as one growing array would be. A
// block is 2 MiB, asked for as one huge page where the system offers them: one page
// fault a block instead of 512, which on a virtual machine costs more than the
// reading of the records that fill it.
class RecordTable {
public:
    CatalogueRecord& emplace_back() {
        if (m_size == m_blocks.size() * kBlock)
            m_blocks.push_back(newBlock());
        return (*this)[m_size++];
    }
    std::size_t size() const { return m_size; }
    CatalogueRecord& operator[](std::size_t i) { return m_blocks[i / kBlock].get()[i % kBlock]; }
    const CatalogueRecord& operator[](std::size_t i) const {
        return m_blocks[i / kBlock].get()[i % kBlock];
    }

private:
    static constexpr std::size_t kBlockBytes = std::size_t{2} << 20;
    static constexpr std::size_t kBlock = kBlockBytes / sizeof(CatalogueRecord);
    struct Free {
        void operator()(CatalogueRecord* block) const { std::free(block); }
    };
    using Block = std::unique_ptr<CatalogueRecord, Free>;
    static Block newBlock() {
        void* memory = std::aligned_alloc(kBlockBytes, kBlockBytes);
        if (!memory)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        ::madvise(memory, kBlockBytes, MADV_HUGEPAGE);
#endif
        auto* records = static_cast<CatalogueRecord*>(memory);
        std::uninitialized_value_construct_n(records, kBlock);
        return Block(records);
    }
    std::vector<Block> m_blocks;
    std::size_t m_size = 0;
};

// The parts of the rarer records that points do not have.
struct SideRecord {
    std::string line;                  // records 90-92, without trailing blanks
    double rotation = 0.0, size = 0.0; // records 10
    std::int32_t justification = 0;
    std::string text;
};

inline std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return " ";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

inline std::string counter8(std::int64_t n) {
    return formatI(n, 8);
}

class Exporter {
public:
    explicit Exporter(const ExportOptions& options) : m_options(options) {}
    std::int64_t run();
    // Hands the collected lines to the DSFL channel; the run's last step.
    void flush() {
        if (m_outLines && !writeLine(kDsflChannel, m_out))
            _skrerr_();
        m_out.clear();
        m_outLines = 0;
    }

private:
    // Output. Lines are collected and handed to the channel many at a time: joined by
    // the line end of our text files, the channel's writer ending the last.
    void emit(std::string_view line, std::size_t width = 0) {
        if (!m_dsflOpen)
            return;
        if (m_outLines)
            m_out.append("\r\n");
        ++m_outLines;
        if (width == 0) {
            m_out.append(line);
        } else {
            m_out.append(line.substr(0, std::min(line.size(), width)));
            if (line.size() < width)
                m_out.append(width - line.size(), ' ');
        }
        if (m_out.size() >= kOutputChunk)
            flush();
    }
    void emit80(std::string_view line) { emit(line, 80); }
    void listing(std::string_view text, int mode = 0) {
        _wrres_(text, mode, listingState().pageLength);
    }
    void echo(std::string_view line) { listing(" " + std::string(line)); }
    void header(std::string_view line) {
        const std::string full = fixedText(line, 80);
        emit(full);
        echo(full);
    }
    void report(const std::string& text, int mode = 0) {
        _wrerr_(text);
        listing(fixedText(text, 80), mode);
    }
    std::string f12(double value) const { return formatF(value, 12, m_d); }
    void appendF12(std::string& out, double value) const {
        char field[12];
        std::fill_n(field, 12, ' ');
        formatFTo(field, 12, value, m_d);
        out.append(field, 12);
    }

    // Set-up.
    bool readCodeTable();
    void loadCatalogue();
    void analyse(CatalogueRecord& record, SideRecord* side);
    void splitCode(std::string& code, std::string& key, std::int32_t& digit, std::int32_t& error);
    bool extentsPass();
    bool answerFile();

    // Object pass.
    bool objectPass();
    // Ends the pass: at a point of digit 5 (nothing more written) or at the end of
    // the catalogue met while reading ahead.
    enum class PassEnd { No, Stop, EndOfCatalogue };
    PassEnd pointRecord(std::size_t& index);
    // The point record's fields become the current point; false (after its message, if
    // any) when the point is left out.
    bool takePoint(const CatalogueRecord& record);
    void textRecord(const CatalogueRecord& record);
    void carriedLine(const CatalogueRecord& record);
    void breakObject() {
        m_prevState = 6;
        m_pointCounter = 0;
    }
    int findEntry(std::string_view key) const;
    void addko();
    void skrst();
    void dankl();
    void danst();
    void cellLine(const Entry& entry);
    bool areaAhead(std::size_t from) const;
    bool readAhead(std::size_t& index, bool& endOfCatalogue);

    // Text passes and the end.
    void textPasses();
    void codeList();

    const ExportOptions& m_options;
    int m_d = 3;
    int m_h = 3;
    double m_origin1 = 0.0, m_origin2 = 0.0;
    std::vector<Entry> m_entries;
    CodeSystem m_system;
    RecordTable m_records;
    std::vector<SideRecord> m_sides;
    // Codes already split, by the code as read. Only for code systems whose split
    // depends on the code alone (type "2" carries a sub-line state from code to code).
    struct SplitCode {
        std::string code, key; // the code as the split leaves it (left-justified)
        std::int32_t digit = 0, error = 0;
    };
    std::unordered_map<std::string, SplitCode> m_splitCodes;
    // Scratch of the catalogue reading, kept so that their buffers serve every record.
    std::string m_readLine, m_readNumber, m_readCode, m_readKey, m_readOrigin;
    std::string m_out;
    std::size_t m_outLines = 0;
    std::string m_lineBuffer;
    bool m_readError = false;
    bool m_dsflOpen = false;
    bool m_stopped = false;

    // Object state.
    int m_prevState = 6;
    std::string_view m_prevKey;
    std::vector<double> m_buffer;
    std::string m_prefix = std::string(6, ' ');
    int m_action = 0;
    int m_runPoints = 0;
    bool m_area = false;
    std::array<double, 3> m_start{kMissingReal, kMissingReal, kMissingReal};
    bool m_startFlag = true;
    std::string m_lastCode;
    std::int32_t m_lastAccuracy = 0;
    bool m_pendingCell = false;
    std::string m_savedCell;
    std::string_view m_remembered = kBlankNumber;
    std::string_view m_lastRead = kBlankNumber;
    std::int64_t m_pointCounter = 0;
    std::int64_t m_handled = 0;
    Point m_current;
    int m_entry = -1;
    std::string_view m_key;
    int m_digit = 0;
};

} // namespace zov::zovconv::dsfl::exporter
