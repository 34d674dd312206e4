/*
 * Turns code-table entries into rows of text for an editing grid and takes edited rows back into
 * the table. The column order is a shared rule: the headers, codeGridRow, insertedCodeRow and
 * takeCodeGrid all index the same 17 columns, so a new or moved column has to change in all four.
 * Row index i belongs to slot i + 1 in both directions. Numbers are written and read without the
 * locale, so what the grid shows can be read back. Two small helpers serve the list of codes in
 * use.
 */
#include "viewer3d/core/code_windows.h"

#include "base/core/text.h"

#include <charconv>
#include <cstdio>

namespace zov::viewer3d {

// The order is the column index used throughout, and notNumber picks its column name from here.
// The \x escapes are single bytes of code page 1252; a hex digit straight after one would be read
// as part of the escape.
const std::array<std::string, codeGridColumns>& codeGridHeaders() {
    static const std::array<std::string, codeGridColumns> headers{"Kode",
                                                                  "Type",
                                                                  "Farve",
                                                                  "Filnavn",
                                                                  "Skalering/St\xf8rrelse",
                                                                  "Retning 1/Gennemsigtighed",
                                                                  "Retning 2",
                                                                  "Retning 3",
                                                                  "Txt x1/Op 1",
                                                                  "Txt y1/Op 2",
                                                                  "Txt x2/Op 3",
                                                                  "Txt y2",
                                                                  "Txt x3",
                                                                  "Txt y3",
                                                                  "Txt x4",
                                                                  "Txt y4",
                                                                  "Lok"};
    return headers;
}

namespace {

// Always with a point, whatever the locale says.
std::string fixed2(double value) {
    // The callers pass float fields, whose longest fixed form is about 43 characters, so 64 always
    // hold it.
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, end.ptr);
}

std::string colourText(std::uint32_t colour) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "$%08X", colour);
    return buffer;
}

// The whole trimmed text must be a number with a decimal point: "1,5", "2 m" and an empty cell all
// fail. out is written only on success.
bool readReal(const std::string& text, float& out) {
    const std::string t = base::trimBlanks(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return false;
    out = float(value);
    return true;
}

// Takes "$" with hex digits, as colourText writes it, or a plain decimal. Negative decimals down
// to the signed 32-bit minimum wrap to the same bits, so -1 becomes $FFFFFFFF and "$000000FF"
// equals 255. A lone "$" fails because no digits follow.
bool readColour(const std::string& text, std::uint32_t& out) {
    const std::string t = base::trimBlanks(text);
    const bool hex = !t.empty() && t[0] == '$';
    const char* begin = t.data() + (hex ? 1 : 0);
    const char* end = t.data() + t.size();
    long long value = 0;
    const auto [stop, ec] = std::from_chars(begin, end, value, hex ? 16 : 10);
    if (begin == end || ec != std::errc() || stop != end || value < -2147483648LL ||
        value > 0xFFFFFFFFLL)
        return false;
    out = std::uint32_t(value);
    return true;
}

// row counts from 1 as the user sees it, while column is the index from 0 into the headers.
std::string notNumber(const std::string& text, int row, int column) {
    return "'" + text + "' er ikke en gyldig v\xe6rdi (r\xe6kke " + std::to_string(row) +
           ", kolonne \"" + codeGridHeaders()[std::size_t(column)] + "\")";
}

} // namespace

CodeGridRow codeGridRow(const table_data_3d& entry) {
    CodeGridRow row;
    row[0] = entry.mat_code;
    row[1] = entry.mat_type;
    row[2] = colourText(entry.mat_color);
    row[3] = entry.mat_filename;
    row[4] = fixed2(entry.mat_scale);
    // Columns 5 to 7 hold the direction, 8 to 15 the four texture corners as x, y pairs.
    for (int i = 0; i < 3; ++i)
        row[std::size_t(5 + i)] = fixed2(entry.mat_direction[std::size_t(i)]);
    for (int i = 0; i < 8; ++i)
        row[std::size_t(8 + i)] = fixed2(entry.mat_txtCoord[std::size_t(i)]);
    row[16] = entry.mat_pickable ? "1" : "0";
    return row;
}

std::vector<CodeGridRow> codeGridRows(const CodeTable3D& table) {
    std::vector<CodeGridRow> rows;
    for (int slot = 1; slot <= table.count(); ++slot)
        rows.push_back(codeGridRow(table.entry(slot)));
    return rows;
}

// Every cell reads back in takeCodeGrid, so a new row can be taken unedited. Its values are not
// those of defaultEntry3D: the code is 999, the colour 255 and the direction all zeros.
CodeGridRow insertedCodeRow() {
    CodeGridRow row;
    row[0] = "999";
    row[1] = "POLYGON";
    row[2] = "$000000FF";
    row[3] = "-";
    row[4] = "1.0";
    for (int c = 5; c <= 15; ++c)
        row[std::size_t(c)] = "0.0";
    row[16] = "1";
    return row;
}

// Returns an empty text on success, otherwise the message for the first cell that does not read.
// Rows are written straight into the table as they are checked, so after a message the earlier
// rows, and the start of the failing one, have already replaced their slots.
std::string takeCodeGrid(const std::vector<CodeGridRow>& rows, CodeTable3D& table) {
    int taken = 0;
    for (const CodeGridRow& row : rows) {
        // The first row with a blank code ends the grid; rows below it are not taken, even when
        // filled in.
        if (base::trimBlanks(row[0]).empty())
            break;
        // Rows beyond the table's capacity are dropped without a message.
        if (taken + 1 > maxCodeTable3DEntries)
            break;
        // The slot is filled in place, so a field that has no column keeps what that slot held
        // before.
        table_data_3d& entry = table.entry(taken + 1);
        const int rowNumber = taken + 1;
        entry.mat_code = row[0];
        entry.mat_type = row[1];
        if (!readColour(row[2], entry.mat_color))
            return notNumber(row[2], rowNumber, 2);
        entry.mat_filename = row[3];
        if (!readReal(row[4], entry.mat_scale))
            return notNumber(row[4], rowNumber, 4);
        for (int i = 0; i < 3; ++i)
            if (!readReal(row[std::size_t(5 + i)], entry.mat_direction[std::size_t(i)]))
                return notNumber(row[std::size_t(5 + i)], rowNumber, 5 + i);
        for (int i = 0; i < 8; ++i)
            if (!readReal(row[std::size_t(8 + i)], entry.mat_txtCoord[std::size_t(i)]))
                return notNumber(row[std::size_t(8 + i)], rowNumber, 8 + i);
        // Only the exact text "1" makes the code pickable; any other text turns it off.
        entry.mat_pickable = row[16] == "1";
        ++taken;
    }
    // Only a whole grid sets the count: a stopped take leaves it as it was.
    table.setCount(taken);
    return {};
}

// A slot missing from the list counts as visible, so only a listed code can be hidden. If a slot
// is listed twice, the first one decides.
bool codeVisible(const std::vector<code_type>& usedCodes, int slot) {
    for (const code_type& code : usedCodes)
        if (code.codeIdx == slot)
            return code.vis;
    return true;
}

std::string usedCodeLine(const code_type& code) {
    return code.pickable ? code.code + " (p)" : code.code;
}

} // namespace zov::viewer3d
