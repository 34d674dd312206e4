#include "complib/result_listing.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/run_state.h"
#include "complib/text.h"

namespace zov::complib {

namespace {

enum class Width { Narrow72, Normal80, Wide132 };
enum class HeaderStyle { Every, FirstOnly, None };

const Parameters& parameters() {
    return runState().parameters;
}

Width paperWidth() {
    const std::string word = fixedText(parameters().text(9), 3);
    if (word == "72 ")
        return Width::Narrow72;
    if (word == "80 ")
        return Width::Normal80;
    return Width::Wide132;
}

HeaderStyle headerStyle() {
    const std::string word = fixedText(parameters().text(35), 3);
    if (word == kYesWord)
        return HeaderStyle::Every;
    if (word == "S1 ")
        return HeaderStyle::FirstOnly;
    return HeaderStyle::None;
}

// The page-break record, or nothing for a page-break character other than 1 and 2.
const char* pageBreakRecord() {
    const std::string& word = parameters().text(34);
    const char c = word.empty() ? ' ' : word[0];
    return c == '1' ? "\f" : c == '2' ? "1" : nullptr;
}

std::string& headerLine(int number) {
    auto& lines = runState().listingHeader;
    if (lines.size() != kListingHeaderLines)
        lines.assign(kListingHeaderLines, std::string(kListingHeaderWidth, ' '));
    return lines[static_cast<std::size_t>(number - 1)];
}

void put(std::string& line, int column, std::string_view text) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    const std::size_t n = std::min(text.size(), line.size() - at);
    line.replace(at, n, text.substr(0, n));
}

void buildPageLine(int page) {
    std::string& line = headerLine(2);
    line.assign(kListingHeaderWidth, ' ');
    const RunState& state = runState();
    const Width width = paperWidth();
    const int left = width == Width::Narrow72 ? 9 : 2;
    put(line, left, fixedText(state.title, 30));
    put(line, left + 30, "Vers: ");
    put(line, left + 36, fixedText(kListingVersionText, 14));
    const int side = width == Width::Wide132 ? 124 : 72;
    put(line, side, "Side");
    put(line, side + 4, formatI(page, 3));
}

void buildAdministrationLine(int lineNumber) {
    static constexpr std::string_view kLabels[] = {
        "Opgave  : ", "Journal : ", "Dato    : ", "Tid     : ", "Init.   : "};
    const RunState& state = runState();
    const int k = lineNumber - 4; // 0..4: administration lines 1-5 on the left
    std::string value;
    switch (k) {
    case 0:
        value = fixedText(state.administrationLines[5], 20);
        break;
    case 1:
        value = fixedText(state.administrationLines[6], 20);
        break;
    case 2:
        value = fixedText(state.date, 8);
        break;
    case 3:
        value = fixedText(state.time, 8);
        break;
    default:
        value = fixedText(state.administrationLines[7], 20);
        break;
    }
    std::string& line = headerLine(lineNumber);
    line.assign(kListingHeaderWidth, ' ');
    const std::string& admin = state.administrationLines[static_cast<std::size_t>(k)];
    switch (paperWidth()) {
    case Width::Narrow72:
        put(line, 9, fixedText(admin, 40));
        put(line, 58, kLabels[k]);
        put(line, 68, value);
        break;
    case Width::Normal80:
        put(line, 2, fixedText(admin, 40));
        put(line, 51, kLabels[k]);
        put(line, 61, value);
        break;
    case Width::Wide132:
        put(line, 2, fixedText(admin, 80));
        put(line, 102, kLabels[k]);
        put(line, 112, value);
        break;
    }
}

// Writes one record; a failed write gets the write-failure reaction.
bool record(std::string_view text) {
    if (writeLine(listingState().channel, text))
        return true;
    _skrerr_();
    return false;
}

bool writeHeaderLine(int number) {
    std::string line = headerLine(number);
    _dkdoswin_(line);
    line.resize(paperWidth() == Width::Wide132 ? 132 : 80);
    return record(line);
}

bool newPageDue(int pageLength) {
    const ListingState& s = listingState();
    switch (headerStyle()) {
    case HeaderStyle::Every:
        return s.lineCount > pageLength - 11;
    case HeaderStyle::FirstOnly:
        return s.pageCount == 0 || (s.pageCount == 1 && s.lineCount > pageLength - 11) ||
               (s.pageCount > 1 && s.lineCount > pageLength - 2);
    case HeaderStyle::None:
        return false;
    }
    return false;
}

// Starts a new page; false when a record could not be written.
bool startPage() {
    ListingState& s = listingState();
    ++s.pageCount;
    buildPageLine(s.pageCount);
    buildAdministrationLine(7);
    if (s.pageCount > 1 || parameters().yes(220))
        if (const char* pageBreak = pageBreakRecord(); pageBreak && !record(pageBreak))
            return false;
    if (headerStyle() == HeaderStyle::Every || s.pageCount == 1) {
        for (int n = 1; n <= kListingHeaderLines; ++n)
            if (!writeHeaderLine(n))
                return false;
    } else if (!writeHeaderLine(2) || !record(" ")) {
        return false;
    }
    s.lineCount = 1;
    return true;
}

} // namespace

ListingState& listingState() {
    static ListingState state;
    return state;
}

void _filhead_() {
    RunState& state = runState();
    state.title = fixedText(state.title, 80);
    _dkdoswin_(state.title);
    listingState().pageLength = parameters().integer(10);
    for (int n = 1; n <= kListingHeaderLines; ++n)
        headerLine(n).assign(kListingHeaderWidth, ' ');
    const int dashFrom = paperWidth() == Width::Narrow72 ? 8 : 2;
    for (int n : {1, 3, 9})
        headerLine(n).replace(static_cast<std::size_t>(dashFrom - 1),
                              kListingHeaderWidth - (dashFrom - 1),
                              kListingHeaderWidth - (dashFrom - 1), '-');
    buildPageLine(1);
    for (int n = 4; n <= 8; ++n)
        buildAdministrationLine(n);
}

void _wrres_(std::string& text, int mode, int pageLength) {
    if (!runState().listingOpen)
        return;
    _dkdoswin_(text);
    ListingState& s = listingState();
    if (headerStyle() != HeaderStyle::None && newPageDue(pageLength) && !startPage())
        return;
    if (headerStyle() == HeaderStyle::None && s.lineCount > pageLength)
        s.lineCount = 1;

    int first = 1, last = 1;
    _chrnbl_(text, first, last);
    std::string body;
    if (paperWidth() == Width::Narrow72)
        body = std::string(8, ' ') + text.substr(0, static_cast<std::size_t>(std::min(last, 72)));
    else
        body = text.substr(0, static_cast<std::size_t>(last));
    if (body.empty())
        body = " ";
    if (!record(body))
        return;
    if (mode == 0) {
        s.lineCount += 1;
    } else if (mode == 1) {
        if (!record(""))
            return;
        s.lineCount += 2;
    }
}

void _wrres_(std::string_view text, int mode, int pageLength) {
    std::string copy(text);
    _wrres_(copy, mode, pageLength);
}

void _chk_sideskift_(std::int32_t& result, int pageLength) {
    result = newPageDue(pageLength) ? 1 : 0;
}

void _close_ref_() {
    if (!parameters().yes(221) || !runState().listingOpen)
        return;
    if (const char* pageBreak = pageBreakRecord())
        record(pageBreak);
}

void _inikat_() {
    runState().openedFiles.clear();
}

void _wrkata_() {
    const int pageLength = listingState().pageLength;
    _wrres_(std::string_view(" Katalog oversigt:"), 0, pageLength - 6);
    for (const OpenedFile& file : runState().openedFiles) {
        const std::string line = " " + fixedText(fileKindLabel(file.kind), 20) + ": " +
                                 std::string(trimRight(file.name));
        _wrres_(std::string_view(line), 0, pageLength);
    }
    _wrres_(std::string_view(" "), 0, pageLength);
}

} // namespace zov::complib
