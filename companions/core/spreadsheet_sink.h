#pragma once
// The spreadsheet zovexcel fills: the operations its client of the Windows spreadsheet
// program had (connect, start and finish a workbook, poke a text, a number, a cell or a
// range by row and column, the number format, close), behind one interface so that the
// transfer does not know where the cells go. On Linux the backend writes an .xlsx file
// (XlsxSink) instead of talking to a running program.
//
// Rows and columns are 1-based as in R1C1 references. Texts are Windows-1252 bytes.
// Every failure is raised as SpreadsheetError with a Danish text for the user.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zov::companions {

class SpreadsheetError : public std::runtime_error {
public:
    // `text` is Windows-1252.
    explicit SpreadsheetError(const std::string& text) : std::runtime_error(text) {}
};

// Where a cell write without row and column (putCell with 0) leaves the active cell.
enum class TCellDir { dirNone, dirUp, dirDown, dirLeft, dirRight };

// One value of a poked range: nothing (the cell is left alone), a text or a number.
using CellValue = std::variant<std::monostate, std::string, double>;

class SpreadsheetSink {
public:
    virtual ~SpreadsheetSink() = default;

    // Makes the backend ready; false when it cannot be (the program then says so).
    virtual bool connect() = 0;
    virtual void disconnect() = 0;
    virtual bool connected() const = 0;

    // Starts a new workbook that `close` will deliver.
    virtual void startNewWorkbook() = 0;
    // Ends the workbook started last; it is complete once `close` returns.
    virtual void finishNewWorkbook() = 0;
    // Delivers the workbook (writes it, shows it); raises on failure.
    virtual void close() = 0;
    // Drops an unfinished workbook; the sink stays connected.
    virtual void discard() = 0;

    // A text cell; the text is stored as text whatever it looks like.
    virtual void putText(int row, int column, std::string_view text) = 0;
    // A number cell with `decimals()` decimals: the value rounded to them and shown in
    // fixed notation with them.
    virtual void putNumber(int row, int column, double value) = 0;
    // A cell from its value text: a text between double quotes ("" inside for one) as
    // text, a plain decimal number as a number; anything else is refused. With row and
    // column 0 the active cell is written and then moved by `moveActiveCell()`.
    void putCell(int row, int column, std::string_view value);
    // A block of cells from (row, column) on, one vector per row.
    void putRange(int row, int column, const std::vector<std::vector<CellValue>>& values);

    // The number format of putNumber.
    void setDecimals(int decimals) {
        m_decimals = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals);
    }
    int decimals() const { return m_decimals; }
    // The separator the client put into numbers it sent as text. The file format stores
    // numbers as numbers; the spreadsheet shows them with the user's own separator, so it
    // is kept for the window only.
    void setDecimalSeparator(char separator) { m_decimalSeparator = separator; }
    char decimalSeparator() const { return m_decimalSeparator; }
    void setMoveActiveCell(TCellDir direction) { m_move = direction; }
    TCellDir moveActiveCell() const { return m_move; }
    // The active cell (1, 1 in a new workbook).
    int activeRow() const { return m_activeRow; }
    int activeColumn() const { return m_activeColumn; }
    void selectCell(int row, int column);

protected:
    void resetActiveCell() { m_activeRow = m_activeColumn = 1; }

private:
    int m_decimals = 3;
    char m_decimalSeparator = '.';
    TCellDir m_move = TCellDir::dirDown;
    int m_activeRow = 1;
    int m_activeColumn = 1;
};

} // namespace zov::companions
