#include "complib/code_table.h"

#include <cmath>

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/messages.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"
#include "platform/cp1252.h"

namespace zov::complib {

namespace {

using namespace zov::platform::literals;

struct Columns {
    int start, end;
};

// Columns of the fixed layouts, by field number.
constexpr std::array<Columns, kCodeFields + 1> kVersion1 = {{{0, 0},
                                                             {1, 3},
                                                             {5, 14},
                                                             {17, 19},
                                                             {21, 22},
                                                             {24, 26},
                                                             {28, 28},
                                                             {30, 31},
                                                             {33, 35},
                                                             {37, 42},
                                                             {44, 50},
                                                             {52, 58},
                                                             {60, 78},
                                                             {80, 82}}};
constexpr std::array<Columns, kCodeFields + 1> kVersion6 = {{{0, 0},
                                                             {1, 6},
                                                             {8, 17},
                                                             {20, 22},
                                                             {24, 25},
                                                             {27, 29},
                                                             {31, 31},
                                                             {33, 34},
                                                             {36, 38},
                                                             {40, 45},
                                                             {47, 53},
                                                             {55, 61},
                                                             {63, 81},
                                                             {83, 85}}};

struct Key {
    std::string_view name;
    int field;
};
constexpr std::array<Key, 11> kKeys = {{{"TYP", 1},
                                        {"DSF", 2},
                                        {"LVL", 4},
                                        {"COL", 5},
                                        {"STY", 6},
                                        {"WGT", 7},
                                        {"FON", 8},
                                        {"CEL", 9},
                                        {"TXT", 10},
                                        {"BEM", 12},
                                        {"TEM", 13}}};

// The text of a field: the row's columns start..end (width 0 when end < start).
std::string fieldText(std::string_view row, int field) {
    const CodeTableLayout& layout = codeTableLayout();
    const int start = layout.start[static_cast<std::size_t>(field)];
    const int width = layout.end[static_cast<std::size_t>(field)] - start + 1;
    if (width <= 0 || start < 1)
        return {};
    const std::string padded = fixedText(row, kCodeRowWidth);
    return padded.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(width));
}

std::string firstTextToken(std::string_view text, std::size_t width) {
    std::string token;
    int cursor = 1, status = 0;
    _rdatas_(text, token, cursor, status, width);
    return token;
}

std::int32_t firstInteger(std::string_view text) {
    std::int32_t value = kMissingInteger;
    int cursor = 1, status = 0;
    _rditas_(text, value, cursor, status);
    return value;
}

// A size in hundredths; 100 when the field holds no number.
std::int32_t hundredths(std::string_view text) {
    double value = kMissingReal;
    int cursor = 1, status = 0;
    _rdrtas_(text, value, cursor, status);
    if (status != 0)
        return 100;
    const double scaled = std::trunc(value * 100.0);
    if (!(std::fabs(scaled) < 2147483647.0))
        return 100;
    return static_cast<std::int32_t>(scaled);
}

bool present(int field) {
    return codeTableLayout().present[static_cast<std::size_t>(field)];
}

// Writes `text` (or "-" when it is blank) into line columns start.. of width.
void putText(std::string& line, int start, int width, std::string_view text) {
    std::string field = fixedText(text, static_cast<std::size_t>(width));
    if (isBlank(field))
        field = fixedText("-", static_cast<std::size_t>(width));
    line.replace(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(width), field);
}

void putField(std::string& line, int start, const std::string& formatted) {
    line.replace(static_cast<std::size_t>(start - 1), formatted.size(), formatted);
}

} // namespace

CodeTableLayout& codeTableLayout() {
    static CodeTableLayout layout;
    return layout;
}

bool _get_col_(int field, std::string_view keyLine) {
    if (field < 1 || field > kCodeFields)
        return false;
    const std::string line = fixedText(keyLine, kCodeRowWidth);
    CodeTableLayout& layout = codeTableLayout();
    const std::size_t f = static_cast<std::size_t>(field);
    const std::int32_t start = firstInteger(line.substr(5, 3));
    const std::int32_t end = firstInteger(line.substr(9, 3));
    layout.start[f] = start;
    layout.end[f] = end;
    const bool usable = start >= 1 && start <= end && end <= static_cast<int>(kCodeRowWidth);
    layout.present[f] = usable;
    if (!usable)
        layout.start[f] = layout.end[f] = 0;
    return usable;
}

void _init_code_tab_(int channel) {
    CodeTableLayout& layout = codeTableLayout();
    layout.keyLines = false;
    layout.version = 1;
    layout.present.fill(false);

    std::string physical;
    int lineNumber = 0;
    while (readLine(channel, physical) == kLineRead) {
        ++lineNumber;
        const std::string line = fixedText(physical, kCodeRowWidth);
        if (line.find("V6") != std::string::npos)
            layout.version = 6;
        if (line[0] != '!')
            continue;
        layout.keyLines = true;
        for (const Key& key : kKeys) {
            if (line.compare(1, 3, key.name) != 0)
                continue;
            if (!_get_col_(key.field, line)) {
                _wrerr_(std::string(" Fejl i kodetabel, linie: "_cp) + formatCount(lineNumber, 5) +
                        std::string(" ,værdi: "_cp) + std::string(trimRight(line.substr(0, 25))));
            }
        }
    }
    rewindChannel(channel);

    if (layout.keyLines)
        return;
    const auto& columns = layout.version == 6 ? kVersion6 : kVersion1;
    for (int f = 1; f <= kCodeFields; ++f) {
        layout.start[static_cast<std::size_t>(f)] = columns[static_cast<std::size_t>(f)].start;
        layout.end[static_cast<std::size_t>(f)] = columns[static_cast<std::size_t>(f)].end;
        layout.present[static_cast<std::size_t>(f)] = true;
    }
}

namespace {

// Whether a numeric field holds one number and nothing else (false for a blank field).
bool holdsNumber(std::string_view text) {
    double value = 0;
    int cursor = 1, status = 0;
    _rdrtas_(text, value, cursor, status);
    return status == 0 && isBlank(text.substr(std::min(text.size(), std::size_t(cursor - 1))));
}

} // namespace

bool codeEntryRow(std::string_view row) {
    CodeRow entry;
    std::int32_t status = 0;
    _rcode_(row, entry, status);
    if (status != 0)
        return false;
    bool number = false;
    for (const int field : {3, 4, 5, 6, 7, 8, 10, 11}) {
        if (!present(field))
            continue;
        const std::string text = fieldText(row, field);
        if (isBlank(text) || text.find_first_not_of("- ") == std::string::npos)
            continue;
        if (!holdsNumber(text))
            return false;
        number = true;
    }
    // A row of a code and its remark only (the table of a stationing) is an entry too.
    return number || (present(12) && !isBlank(fieldText(row, 12)));
}

bool initCheckedCodeTable(int channel, std::string_view name) {
    if (!requireContent(channel, name))
        return false;
    _init_code_tab_(channel);
    bool entry = false;
    std::string line;
    while (!entry && readLine(channel, line) == kLineRead)
        entry = codeEntryRow(line);
    rewindChannel(channel);
    if (!entry)
        failRun(" Filen " + std::string(trimBlanks(name)) +
                std::string(" er ikke en kodetabel - intet er ændret"_cp));
    return entry;
}

void _rcode_(std::string_view rowText, CodeRow& out, std::int32_t& status) {
    const CodeTableLayout& layout = codeTableLayout();
    const std::string row = fixedText(rowText, kCodeRowWidth);
    status = 0;
    if (layout.keyLines ? row[0] != '*' : row.compare(0, 3, "999") == 0) {
        status = 1;
        return;
    }
    if (present(1)) {
        out.code = firstTextToken(fieldText(row, 1), 10);
        if (isBlank(out.code) || out.code == fixedText("0", 10)) {
            status = 1;
            return;
        }
    }
    if (present(2)) {
        if (layout.keyLines) {
            const std::string work = firstTextToken(fieldText(row, 2), 10);
            if (work.find("%K") != std::string::npos) {
                out.dsflFirst = work.substr(2, 2);
                out.dsflSecond = fixedText(work.substr(6, 4), 7);
            } else {
                out.dsflFirst = fixedText(work.substr(1, 1), 2);
                out.dsflSecond = work.substr(2, 7);
            }
        } else if (layout.version == 6) {
            out.dsflFirst = row.substr(7, 2);
            out.dsflSecond = row.substr(10, 7);
        } else {
            out.dsflFirst = row.substr(4, 2);
            out.dsflSecond = row.substr(7, 7);
        }
    }
    const auto zeroWhenMissing = [&](int field, std::int32_t& value) {
        if (!present(field))
            return;
        value = firstInteger(fieldText(row, field));
        if (value == kMissingInteger)
            value = 0;
    };
    zeroWhenMissing(3, out.accu);
    zeroWhenMissing(4, out.level);
    zeroWhenMissing(5, out.colour);
    zeroWhenMissing(6, out.lineStyle);
    if (present(7))
        out.lineWidth = firstInteger(fieldText(row, 7));
    zeroWhenMissing(8, out.font);
    if (present(9))
        out.cell = firstTextToken(fieldText(row, 9), 6);
    if (present(10))
        out.textHeight = hundredths(fieldText(row, 10));
    out.textWidth = present(11) ? hundredths(fieldText(row, 11)) : out.textHeight;
    if (present(12))
        out.remark = fixedText(fieldText(row, 12), 40);
    if (present(13))
        out.theme = firstTextToken(fieldText(row, 13), 3);
}

std::string codeRowLine(const CodeRow& row) {
    std::string line(85, ' ');
    putText(line, 1, 3, row.code);
    putText(line, 5, 2, row.dsflFirst);
    putText(line, 8, 7, row.dsflSecond);
    putField(line, 17, formatI(row.accu, 3));
    putField(line, 21, formatI(row.level, 2));
    putField(line, 24, formatI(row.colour, 3));
    putField(line, 28, formatI(row.lineStyle, 1));
    putField(line, 30, formatI(row.lineWidth, 2));
    putField(line, 33, formatI(row.font, 3));
    putText(line, 37, 6, row.cell);
    putField(line, 44, formatF(row.textHeight * 0.01, 7, 2));
    putField(line, 52, formatF(row.textWidth * 0.01, 7, 2));
    putText(line, 60, 19, row.remark);
    putText(line, 80, 3, row.theme);
    return line;
}

std::string codeRowLine6(const CodeRow& row) {
    std::string line(6, ' ');
    putText(line, 1, 6, row.code);
    return line + codeRowLine(row).substr(3);
}

void _wcode_(int channel, const CodeRow& row) {
    if (!writeLine(channel, codeRowLine(row)))
        _skrerr_();
}

} // namespace zov::complib
