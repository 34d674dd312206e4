/*
 * Turns value texts and blocks of values into the backend's putText and putNumber calls and keeps
 * the active cell. A single value is sorted into text or number by its quotes, and one addressed
 * with row or column 0 goes to the active cell, which moves on only after the write has succeeded.
 * Blocks go straight to their own cells and leave the active cell where it was.
 */
#include "companions/core/spreadsheet_sink.h"

#include "platform/cp1252.h"

#include <charconv>

namespace zov::companions {

using namespace platform::literals;

void SpreadsheetSink::selectCell(int row, int column) {
    if (row < 1 || column < 1)
        throw SpreadsheetError(std::string("Cellen R"_cp) + std::to_string(row) + "C" +
                               std::to_string(column) + std::string(" findes ikke"_cp));
    m_activeRow = row;
    m_activeColumn = column;
}

void SpreadsheetSink::putCell(int row, int column, std::string_view value) {
    const bool active = row == 0 || column == 0;
    const int r = active ? m_activeRow : row;
    const int c = active ? m_activeColumn : column;
    // The outer quotes are dropped and a doubled quote inside counts once: "a""b" becomes a"b, and
    // "" alone gives an empty text.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string text;
        for (std::size_t i = 1; i + 1 < value.size(); ++i) {
            text += value[i];
            if (value[i] == '"' && value[i + 1] == '"')
                ++i;
        }
        putText(r, c, text);
    } else {
        double number = 0;
        const auto* end = value.data() + value.size();
        const auto result = std::from_chars(value.data(), end, number);
        // The number must use up the whole value, so 12.5 is accepted while 12,5 stops at the
        // comma and is refused, as are blanks around a number.
        if (value.empty() || result.ec != std::errc() || result.ptr != end)
            throw SpreadsheetError("\"" + std::string(value) +
                                   std::string("\" er hverken en tekst eller et tal"_cp));
        putNumber(r, c, number);
    }
    if (!active)
        return;
    switch (m_move) {
    case TCellDir::dirUp:
        m_activeRow = m_activeRow > 1 ? m_activeRow - 1 : 1;
        break;
    case TCellDir::dirDown:
        ++m_activeRow;
        break;
    case TCellDir::dirLeft:
        m_activeColumn = m_activeColumn > 1 ? m_activeColumn - 1 : 1;
        break;
    case TCellDir::dirRight:
        ++m_activeColumn;
        break;
    case TCellDir::dirNone:
        break;
    }
}

void SpreadsheetSink::putRange(int row, int column,
                               const std::vector<std::vector<CellValue>>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = 0; j < values[i].size(); ++j) {
            const int r = row + static_cast<int>(i);
            const int c = column + static_cast<int>(j);
            // An empty value matches neither type, so its cell is skipped but still takes up its
            // column.
            if (const auto* text = std::get_if<std::string>(&values[i][j]))
                putText(r, c, *text);
            else if (const auto* number = std::get_if<double>(&values[i][j]))
                putNumber(r, c, *number);
        }
}

} // namespace zov::companions
