#include "zovconv/dsfl_export.h"

#include "complib/angles.h"
#include "complib/code_keys.h"
#include "complib/code_table.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/missing_values.h"
#include "complib/point_filter.h"
#include "complib/record_readers.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "zovconv/converter_frame.h"
#include "zovconv/dsfl_codec.h"
#include "zovconv/dsfl_texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>

namespace zov::zovconv::dsfl {

using namespace complib;

namespace {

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

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return " ";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string counter8(std::int64_t n) {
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

bool Exporter::readCodeTable() {
    if (!isChannelOpen(kCodeChannel)) {
        _wrerr_(texts::kDataError);
        return false;
    }
    _init_code_tab_(kCodeChannel);
    std::string line;
    for (;;) {
        const int status = readLine(kCodeChannel, line);
        if (status == kLineEnd)
            return true;
        if (status != kLineRead) {
            _wrerr_(texts::kDataError);
            return false;
        }
        CodeRow row;
        std::int32_t rowStatus = 0;
        _rcode_(fixedText(line, kCodeRowWidth), row, rowStatus);
        if (rowStatus != 0)
            continue;
        // The table writer marks an empty text field with "-".
        const auto text = [](std::string_view field, std::size_t width) {
            return trimmed(field) == "-" ? std::string(width, ' ') : fixedText(field, width);
        };
        Entry entry;
        entry.code = fixedText(row.code, 10);
        entry.k = text(row.dsflFirst, 2);
        entry.u = text(row.dsflSecond, 7);
        // A table laid out by key lines has no accuracy column.
        entry.accuracy = codeTableLayout().keyLines ? 0 : row.accu;
        entry.cell = text(row.cell, 6);
        entry.remark = text(row.remark, 40);
        std::string line = "%K" + trimmed(entry.k) + "%U" + trimmed(entry.u);
        if (!isBlank(entry.remark))
            line += " %B " + entry.remark;
        entry.classLine = fixedText(line, 80);
        m_entries.push_back(std::move(entry));
    }
}

void Exporter::loadCatalogue() {
    m_system = currentCodeSystem();
    for (;;) {
        int code = 0, status = 0;
        _rdrec_(kCatalogueChannel, m_readLine, code, status, 132);
        if (status == 2)
            return;
        if (status != 0) {
            m_readError = true;
            return;
        }
        // Only points, texts and carried lines take part in the passes.
        if (code != 6 && code != 10 && (code < 90 || code > 92))
            continue;
        CatalogueRecord& record = m_records.emplace_back();
        record.code = static_cast<std::uint8_t>(code);
        SideRecord* side = nullptr;
        if (code != 6) {
            record.side = static_cast<std::uint32_t>(m_sides.size());
            side = &m_sides.emplace_back();
        }
        analyse(record, side);
    }
}

void Exporter::analyse(CatalogueRecord& record, SideRecord* side) {
    if (record.code >= 90) {
        side->line = trimRight(m_readLine);
        return;
    }
    std::string& number = m_readNumber;
    std::string& code = m_readCode;
    std::string& key = m_readKey;
    number.assign(12, ' ');
    code.clear();
    key.assign(10, ' ');
    const auto keep = [&] {
        record.number.set(number);
        record.pointCode.set(code);
        record.key.set(key);
    };
    int cursor = 1;
    std::int32_t reject = 0;
    if (record.code == 6) {
        // The padding behind the last field changes no field; the reader is spared it.
        _rpkt_(trimRight(m_readLine), cursor, number, code, record.first, record.second,
               record.height, m_readOrigin);
        // The reader exchanges the axes of a north-first system; the file keeps the
        // order of the catalogue record.
        if (runState().northFirst)
            _ombytr_(record.first, record.second);
        _filter_(number, code, reject);
        record.rejected = reject != 0;
        record.codeMissing =
            !record.rejected && (isBlank(code) || code[0] == runState().filler().front());
        if (record.rejected || record.codeMissing)
            return keep();
    } else {
        _rtext_(m_readLine, cursor, code, record.first, record.second, side->rotation, side->size,
                side->justification, side->text);
        if (runState().northFirst)
            _ombytr_(record.first, record.second);
        _filter_("IGRTABEL", code, reject);
        record.rejected = reject != 0;
        if (record.rejected)
            return keep();
    }
    std::int32_t digit = 0, error = 0;
    splitCode(code, key, digit, error);
    record.digit = static_cast<std::int8_t>(digit);
    record.codeError = error != 0;
    keep();
    if (record.code == 10 || !record.codeError)
        record.entry = findEntry(record.key);
}

void Exporter::splitCode(std::string& code, std::string& key, std::int32_t& digit,
                         std::int32_t& error) {
    constexpr std::size_t kKeptCodes = 4096;
    if (m_system.type == '2') {
        _findkod_(code, key, digit, error, m_system);
        return;
    }
    if (const auto kept = m_splitCodes.find(code); kept != m_splitCodes.end()) {
        code = kept->second.code;
        key = kept->second.key;
        digit = kept->second.digit;
        error = kept->second.error;
        return;
    }
    std::string read = code;
    _findkod_(code, key, digit, error, m_system);
    if (m_splitCodes.size() < kKeptCodes)
        m_splitCodes.emplace(std::move(read), SplitCode{code, key, digit, error});
}

int Exporter::findEntry(std::string_view key) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (textEquals(m_entries[i].code, key))
            return static_cast<int>(i);
    return -1;
}

bool Exporter::extentsPass() {
    double lo1 = 99999999.0, lo2 = 99999999.0, lo3 = 99999999.0;
    double hi1 = -99999999.0, hi2 = -99999999.0, hi3 = -99999999.0;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const CatalogueRecord& record = m_records[i];
        if (record.code != 6 && record.code != 10)
            continue;
        const double first = record.first, second = record.second, height = record.height;
        if (record.rejected || _miss_real_(first) || _miss_real_(second))
            continue;
        hi1 = std::max(hi1, first);
        lo1 = std::min(lo1, first);
        hi2 = std::max(hi2, second);
        lo2 = std::min(lo2, second);
        if (m_options.heights && record.code == 6 && !_miss_real_(height)) {
            hi3 = std::max(hi3, height);
            lo3 = std::min(lo3, height);
        }
    }
    if (m_readError) {
        _wrerr_(texts::kCatalogueFormat);
        return false;
    }
    const bool three = m_options.heights;
    if (three && hi3 == -99999999.0) {
        _wrerr_(texts::kNoHeights);
        listing(" " + std::string(texts::kNoHeights));
    }
    std::string h4 = "%H4 " + f12(hi1) + f12(hi2);
    std::string h5 = "%H5 " + f12(lo1) + f12(lo2);
    std::string h6 = "%H6 " + f12(m_origin1) + f12(m_origin2);
    if (three) {
        h4 += f12(hi3);
        h5 += f12(lo3);
        h6 += f12(0.0);
    }
    header(h4);
    header(h5);
    header(h6);
    header("%H7 " + f12(kMissingReal));
    header("%H8 " + f12(kMissingReal));
    header("%H9 " + f12(kMissingReal));
    return true;
}

bool Exporter::answerFile() {
    if (!isChannelOpen(kAnswerChannel))
        return true;
    for (;;) {
        std::string line;
        int code = 0, status = 0;
        _rdrec_(kAnswerChannel, line, code, status, 132);
        if (status == 2)
            return true;
        if (status != 0) {
            _wrerr_(texts::kAnswerFormat);
            return false;
        }
        if (code == 2) {
            const std::string written = line.substr(38, 94);
            emit(written);
            echo(written);
        } else if (code == 4) {
            const RunState& state = runState();
            header("%H41    " + fixedText(state.date, 8) + " " + fixedText(state.time, 4));
        }
        // Record 1 asks the user, who has no console here: nothing is written.
    }
}

void Exporter::addko() {
    const std::size_t need = m_options.heights ? 3 : 2;
    if (m_buffer.size() + need > kBufferValues)
        skrst();
    const auto reduce = [](double value, double origin) {
        return _miss_real_(value) ? kMissingReal : value - origin;
    };
    m_buffer.push_back(reduce(m_current.first, m_origin1));
    m_buffer.push_back(reduce(m_current.second, m_origin2));
    if (m_options.heights)
        m_buffer.push_back(m_current.height);
}

void Exporter::skrst() {
    std::string& line = m_lineBuffer;
    for (std::size_t at = 0; at < m_buffer.size(); at += 6) {
        line.assign(m_prefix);
        line.append("  ");
        m_prefix.assign(6, ' ');
        for (std::size_t i = at; i < std::min(at + 6, m_buffer.size()); ++i)
            appendF12(line, _miss_real_(m_buffer[i]) ? kMissingReal : m_buffer[i]);
        emit80(line);
    }
    m_buffer.clear();
}

void Exporter::cellLine(const Entry& entry) {
    if (!m_options.cells)
        return;
    if (entry.cell[0] == 'D') {
        emit("%" + entry.cell + " " + fixedText(m_remembered, 12));
        m_pendingCell = true;
        m_savedCell = entry.cell;
    } else if (m_pendingCell) {
        emit("%" + m_savedCell);
        m_pendingCell = false;
    }
}

void Exporter::dankl() {
    const Entry& entry = m_entries[static_cast<std::size_t>(m_entry)];
    if (textEquals(entry.code, m_lastCode))
        return;
    cellLine(entry);
    if (entry.accuracy != m_lastAccuracy)
        emit80("%N " + formatI(entry.accuracy, 3));
    emit(entry.classLine);
    m_lastCode = entry.code;
    m_lastAccuracy = entry.accuracy;
}

void Exporter::danst() {
    static constexpr std::string_view kLines[] = {"%L1KR ", "%L1KS ", "%L1KC ",
                                                  "%L3KR ", "%L3KS ", "%L3KC "};
    if (m_action <= 0 || m_action > 7) {
        _wrerr_(texts::kWrongOrder);
        return;
    }
    if (m_action == 1) {
        m_prefix = "%P1K  ";
        return;
    }
    m_prefix.assign(kLines[m_action - 2]);
    if (m_area && !m_options.closeAreas)
        m_prefix[1] = 'F';
}

// Whether the object that starts at record `from` ends as an area: it is followed,
// within its own points (same key, line digits), by an end point of digit 8.
bool Exporter::areaAhead(std::size_t from) const {
    for (std::size_t i = from; i < m_records.size(); ++i) {
        const CatalogueRecord& record = m_records[i];
        if (record.code == 10 || (record.code >= 90 && record.code <= 92))
            return false;
        if (record.code != 6)
            continue;
        if (record.rejected || record.codeMissing || record.codeError || record.entry < 0)
            continue;
        const std::string_view key = record.key;
        const std::int32_t digit = record.digit;
        if (i != from && !textEquals(key, m_key))
            return false;
        if (digit == 8)
            return true;
        if (i != from && (digit < 1 || digit > 4))
            return false;
    }
    return false;
}

// Reads ahead of a single point for its direction point. Returns false when the
// catalogue ended.
bool Exporter::readAhead(std::size_t& index, bool& endOfCatalogue) {
    for (std::size_t i = index + 1; i < m_records.size(); ++i) {
        const CatalogueRecord& record = m_records[i];
        if (record.code == 10 || (record.code >= 90 && record.code <= 92)) {
            index = i - 1;
            return true;
        }
        if (record.code != 6)
            continue;
        const CatalogueRecord& p = record;
        m_lastRead = p.number.view();
        if (record.rejected) {
            index = i;
            return true;
        }
        const std::int32_t digit = record.digit;
        if (record.codeError) {
            report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) +
                   std::string(texts::kPointNumber) + fixedText(p.number, 12) +
                   std::string(texts::kCodeWord) + fixedText(p.pointCode, 10) +
                   std::string(texts::kWrongLength));
            index = i;
            return true;
        }
        if (digit == 7) {
            std::int32_t status = 0;
            const double bearing =
                _alfa_(m_current.first, m_current.second, p.first, p.second, status);
            int gon = static_cast<int>(std::trunc(bearing * 200.0 / kPi));
            gon = std::clamp(gon, 0, 399);
            skrst();
            emit("%VV " + formatI(gon, 3));
            index = i;
            return true;
        }
        index = i - 1;
        return true;
    }
    index = m_records.size();
    endOfCatalogue = true;
    return false;
}

Exporter::PassEnd Exporter::pointRecord(std::size_t& index) {
    ++m_pointCounter;
    const CatalogueRecord& record = m_records[index];
    m_current.number = record.number.view();
    m_current.code = record.pointCode.view();
    m_current.first = record.first;
    m_current.second = record.second;
    m_current.height = record.height;
    m_lastRead = m_current.number;
    if (record.rejected)
        return PassEnd::No;
    if (m_pointCounter == 1)
        m_remembered = m_current.number;
    if (record.codeMissing) {
        report(std::string(texts::kRecordError) + counter8(m_pointCounter) +
               std::string(texts::kCodeMissing));
        return PassEnd::No;
    }
    const std::string_view key = record.key;
    const std::int32_t digit = record.digit;
    if (record.codeError) {
        report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) +
               std::string(texts::kPointNumber) + fixedText(m_current.number, 12) +
               std::string(texts::kCodeWord) + fixedText(m_current.code, 10) +
               std::string(texts::kWrongLength));
        return PassEnd::No;
    }
    if (digit != 0 && m_startFlag) {
        m_start = {m_current.first, m_current.second, m_current.height};
        m_startFlag = false;
    }
    m_entry = record.entry;
    if (m_entry < 0) {
        report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) +
               std::string(texts::kPointNumberShort) + fixedText(m_current.number, 12) +
               std::string(texts::kCodeWord) + fixedText(key, 10) + std::string(texts::kNotFound));
        return PassEnd::No;
    }
    m_entries[static_cast<std::size_t>(m_entry)].used = true;
    m_key = key;
    m_digit = digit;
    if (digit == 6 || digit == 7) {
        // No object rule takes these digits; the point is named and left out.
        report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) +
               std::string(texts::kDigitUnknown) + fixedText(key, 10));
        return PassEnd::No;
    }
    int state = digit + 1;
    ++m_handled;
    if (!textEquals(key, m_prevKey))
        m_prevState = 1;
    if (digit == 8 || digit == 9) {
        state = 5;
        m_startFlag = true;
    }
    bool endOfCatalogue = false;
    if (state == 1)
        readAhead(index, endOfCatalogue);

    const auto startRun = [&](int action, bool write) {
        if (write)
            skrst();
        m_area = action > 1 && areaAhead(index);
        dankl();
        m_action = action;
        danst();
        addko();
        m_runPoints = 1;
    };
    const auto objectEndError = [&](std::string_view what, bool write) {
        if (write)
            skrst();
        report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) + std::string(what) +
                   fixedText(key, 10),
               1);
    };
    const int prev = m_prevState;
    switch (state) {
    case 1:
        if (prev == 1) {
            skrst();
            if (!textEquals(key, m_prevKey))
                dankl();
            else if (m_options.cells && m_entries[static_cast<std::size_t>(m_entry)].cell[0] == 'D')
                cellLine(m_entries[static_cast<std::size_t>(m_entry)]);
            m_action = 1;
            danst();
            addko();
        } else {
            startRun(1, prev != 6);
        }
        break;
    case 2:
    case 3:
    case 4:
        if (prev == state) {
            addko();
            if (++m_runPoints >= kRunPointLimit) {
                m_action = state;
                skrst();
                dankl();
                danst();
                addko();
                m_runPoints = 1;
            }
        } else if (prev >= 2 && prev <= 4) {
            addko();
            ++m_runPoints;
            skrst();
            m_action = state + 3;
            danst();
        } else {
            startRun(state, prev != 6);
        }
        break;
    case 5:
        if (prev == 1)
            objectEndError(texts::kWrongEnd, true);
        else if (prev == 5)
            objectEndError(texts::kDoubleEnd, false);
        else if (prev == 6)
            objectEndError(texts::kWrongEnd, false);
        else {
            addko();
            if (m_options.closeAreas && digit == 8 &&
                _afstan_(m_current.first, m_current.second, m_start[0], m_start[1]) > 0.001) {
                m_current.first = m_start[0];
                m_current.second = m_start[1];
                m_current.height = m_start[2];
                addko();
            }
            ++m_runPoints;
        }
        break;
    case 6:
        if (prev == 1 || prev == 5)
            skrst();
        else if (prev >= 2 && prev <= 4) {
            skrst();
            dankl();
            m_action = 0;
            danst();
            addko();
        } else {
            addko();
        }
        break;
    default:
        break;
    }
    m_prevState = state;
    m_prevKey = key;
    m_remembered = m_lastRead;
    if (state == 6) {
        m_buffer.clear();
        return PassEnd::Stop;
    }
    return endOfCatalogue ? PassEnd::EndOfCatalogue : PassEnd::No;
}

void Exporter::textRecord(const CatalogueRecord& record) {
    skrst();
    const SideRecord& side = m_sides[record.side];
    const double first = record.first, second = record.second;
    const double rotation = side.rotation, size = side.size;
    const std::int32_t justification = side.justification;
    const std::string& text = side.text;
    if (!record.rejected) {
        const std::string_view key = record.key;
        const int found = record.entry;
        if (found < 0) {
            report(std::string(texts::kRecordNumber) + counter8(m_pointCounter) +
                   std::string(texts::kTextWord) + std::string(texts::kCodeWord) +
                   fixedText(key, 10) + std::string(texts::kNotFound));
        } else {
            Entry& entry = m_entries[static_cast<std::size_t>(found)];
            entry.used = entry.text = true;
            m_lastCode = entry.code;
            const bool dx = entry.k == "DX";
            if (!dx)
                emit("%VV " + formatI(rotationValue(rotation), 3));
            std::string line =
                "%D" + trimmed(entry.u) + " \"" + std::string(trimRight(text)) + "\"";
            if (!isBlank(entry.remark))
                line += " %B " + entry.remark;
            emit(line);
            if (m_options.textSizes) {
                const std::string value = formatF(size * 0.01 * m_options.scale * 0.001, 5, 1);
                emit("%TT5 " + value);
                emit("%TT6 " + value);
            }
            if (!dx) {
                std::string position = "%T" + std::to_string(dsflJustification(justification)) +
                                       "     " + f12(first - m_origin1) + f12(second - m_origin2);
                if (m_options.heights)
                    position += f12(kMissingReal);
                emit(position);
            }
            emit("%D");
        }
    }
    breakObject();
}

void Exporter::carriedLine(const CatalogueRecord& record) {
    skrst();
    if (m_options.carriedLines) {
        const std::string_view line = m_sides[record.side].line;
        const auto first = line.find_first_not_of(' ');
        emit(first == std::string_view::npos ? std::string_view() : line.substr(first));
    }
    breakObject();
}

bool Exporter::objectPass() {
    for (std::size_t index = 0; index < m_records.size(); ++index) {
        const CatalogueRecord& record = m_records[index];
        if (record.code == 6) {
            const PassEnd end = pointRecord(index);
            if (end == PassEnd::Stop)
                return true;
            if (end == PassEnd::EndOfCatalogue)
                break;
        } else if (record.code == 10) {
            textRecord(record);
        } else if (record.code >= 90 && record.code <= 92) {
            carriedLine(record);
        }
    }
    skrst();
    return true;
}

void Exporter::textPasses() {
    const auto pass = [&](std::string_view code, bool heights) {
        emit("%VV 200");
        const int found = findEntry(code);
        if (found < 0)
            return;
        const Entry& entry = m_entries[static_cast<std::size_t>(found)];
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            const CatalogueRecord& record = m_records[i];
            if (record.code != 6)
                continue;
            const CatalogueRecord& p = record;
            // The run's filter holds here too, and a point without a position (or
            // without a height, for a height text) gives no text.
            if (record.rejected || _miss_real_(p.first) || _miss_real_(p.second) ||
                (heights && _miss_real_(p.height)))
                continue;
            const std::string value =
                heights ? trimmed(formatF(p.height, 12, m_h)) : fixedText(p.number, 12);
            emit("%D" + trimmed(entry.u) + " " + value + "   %B   " + entry.remark);
            std::string position =
                "%T7     " + f12(p.first - m_origin1) + f12(p.second - m_origin2);
            if (m_options.heights)
                position += f12(kMissingReal);
            emit(position);
        }
    };
    if (m_options.pointNumberTexts && !m_options.cells)
        pass("PKT", false);
    if (m_options.heightTexts) {
        emit("%D");
        pass("KOT", true);
    }
}

void Exporter::codeList() {
    listing("");
    listing(texts::kCodeList);
    listing(texts::kCodeListUnderline);
    listing("");
    listing(texts::kCodeListColumns);
    listing("");
    for (const Entry& entry : m_entries) {
        if (!entry.used)
            continue;
        if (entry.text)
            listing(fixedText(" %D" + entry.u + "      " + entry.remark, 80));
        else
            listing(fixedText(" %K" + entry.k + "  %U" + entry.u + entry.remark, 80));
    }
    listing("");
}

std::int64_t Exporter::run() {
    const Parameters& parameters = runState().parameters;
    m_d = parameters.digit(7);
    m_h = parameters.digit(123);
    runState().parameters.setText(79, m_options.filter ? kYesWord : kNoWord);
    const auto originValue = [](std::string_view text) {
        double value = kMissingReal;
        int cursor = 1, status = 0;
        _rdrtas_(text, value, cursor, status);
        return status == 0 ? value : kMissingReal;
    };
    m_origin1 = originValue(m_options.originFirst);
    m_origin2 = originValue(m_options.originSecond);
    if (!isBlank(m_options.filterCatalogue)) {
        std::int32_t status = 0;
        _setfil2_(m_options.filterCatalogue, status);
    }

    // The catalogue and the code table are read before the DSFL file is opened, so a
    // run that cannot start leaves an older DSFL file as it was.
    int status = kKindPoints;
    _opfile_(kCatalogueChannel, m_options.catalogue, kModeExisting, status);
    if (!inputOpened(status, m_options.catalogue))
        return 0;
    status = kKindCodeTable;
    _opfile_(kCodeChannel, m_options.codeTable, kModeExisting, status);
    status = kKindCodeTable;
    _opfile_(kAnswerChannel, m_options.answerFile, kModeExisting, status);
    ListingState& ls = listingState();
    ls.channel = kListingChannel;
    ls.pageCount = 0;
    ls.lineCount = 1;
    status = kKindListing;
    _opfile_(kListingChannel, m_options.listing, kModeOpenOrCreate, status);
    runState().listingOpen = status == kOpened && isChannelOpen(kListingChannel);
    if (!isBlank(m_options.listing)) // named when it cannot be opened; the run goes on
        outputOpened(status, m_options.listing);

    const std::string heading = fixedText(
        std::string(texts::kOverview) + std::string(fixedText(m_options.dsflFile, 56)), 80);
    _wrres_(std::string(trimRight(heading)), 0, 1);
    std::string stars = heading;
    int first = 1, last = 1;
    _chrnbl_(stars, first, last);
    for (int i = first; i <= last; ++i)
        stars[static_cast<std::size_t>(i - 1)] = '*';
    listing(stars);
    listing("");
    listing(texts::kMainHeading);
    listing(texts::kMainUnderline);
    listing("");

    if (!readCodeTable())
        return 0;
    loadCatalogue();
    if (m_readError) {
        _wrerr_(texts::kCatalogueFormat);
        return 0;
    }
    status = kKindDsfl;
    _opfile_(kDsflChannel, m_options.dsflFile, kModeOpenOrCreate, status);
    m_dsflOpen = status == kOpened && isChannelOpen(kDsflChannel);
    if (!outputOpened(status, m_options.dsflFile))
        return 0;

    // %H1 holds at most 76 characters of its text.
    header("%H1 " +
           std::string(m_options.h1.substr(0, std::min<std::size_t>(m_options.h1.size(), 76))));
    if (m_options.heights)
        header("%H2 " +
               std::string(m_options.h2.substr(0, std::min<std::size_t>(m_options.h2.size(), 76))));
    header("%H3 " +
           std::string(m_options.h3.substr(0, std::min<std::size_t>(m_options.h3.size(), 76))));
    if (!extentsPass() || !answerFile())
        return m_handled;
    objectPass();
    textPasses();
    emit("%D");
    emit("%S");
    codeList();
    // A count of more than five digits widens its field instead of becoming asterisks.
    const int countWidth = std::max(5, static_cast<int>(std::to_string(m_handled).size()));
    const std::string end =
        fixedText(" " + formatI(m_handled, countWidth) + std::string(texts::kPointsRead) +
                      std::string(m_options.catalogue),
                  80);
    listing(end);
    _wrmsg_(end);
    return m_handled;
}

} // namespace

std::int64_t exportDsfl(const ExportOptions& options) {
    Exporter exporter(options);
    const std::int64_t handled = exporter.run();
    exporter.flush();
    return handled;
}

} // namespace zov::zovconv::dsfl
