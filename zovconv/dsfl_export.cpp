#include "zovconv/dsfl_export.h"
#include "zovconv/dsfl_exporter.h"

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
#include <unordered_map>
#include <vector>

namespace zov::zovconv::dsfl::exporter {

bool Exporter::readCodeTable() {
    if (!isChannelOpen(kCodeChannel)) {
        _wrerr_(texts::kDataError);
        return false;
    }
    // Its layout was found as it was opened.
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
    if (!inputOpened(status, m_options.catalogue) ||
        !requireContent(kCatalogueChannel, m_options.catalogue))
        return 0;
    status = kKindCodeTable;
    _opfile_(kCodeChannel, m_options.codeTable, kModeExisting, status);
    // A code table that is named and cannot be read (missing, a folder) is named.
    if (asksForFile(m_options.codeTable) &&
        (!inputOpened(status, m_options.codeTable) ||
         !initCheckedCodeTable(kCodeChannel, m_options.codeTable)))
        return 0;
    status = kKindCodeTable;
    _opfile_(kAnswerChannel, m_options.answerFile, kModeExisting, status);
    // Named answers that cannot be read would leave their header lines out unsaid.
    if (asksForFile(m_options.answerFile) &&
        (!inputOpened(status, m_options.answerFile) ||
         !requireContent(kAnswerChannel, m_options.answerFile)))
        return 0;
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
        failRun(texts::kCatalogueFormat);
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
    const std::string end =
        fixedText(" " + formatCount(m_handled, 5) + std::string(texts::kPointsRead) +
                      std::string(m_options.catalogue),
                  80);
    listing(end);
    _wrmsg_(end);
    return m_handled;
}

} // namespace zov::zovconv::dsfl::exporter

namespace zov::zovconv::dsfl {

std::int64_t exportDsfl(const ExportOptions& options) {
    exporter::Exporter exporter(options);
    const std::int64_t handled = exporter.run();
    exporter.flush();
    return handled;
}

} // namespace zov::zovconv::dsfl
