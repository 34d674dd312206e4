#pragma once
// The code grid (TshCodeFrm): either the codes used by the loaded data (with their number
// of objects) or the whole code table, with commands to switch codes on and off, make one
// active, insert, copy, delete and edit entries, and save the table.
//
// What the grid asks of the loaded drawing goes through a host the editor installs, so the
// base library stays free of the editor's model; without a host the commands on the
// drawing do nothing.

#include "base/core/code_table.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QMenu;
class QPushButton;
class QTableWidget;

namespace zov::base {

struct CodeGridHost {
    std::function<std::vector<table_type>()> usedCodes; // listUsedCodes, with antal
    std::function<void(const std::string& code, bool on)> setCodeVisible;
    std::function<void(bool on)> setAllCodesVisible;
    std::function<void()> applyCodeTable;     // to all objects
    std::function<void()> refreshActiveCodes; // the main window's code list
    std::function<void()> redraw;
    std::function<void(const std::string& code)> selectByCode; // with the count message
    std::function<void()> releaseUsedCodes;                    // the used-code list emptied
};
void setCodeGridHost(CodeGridHost host);

// Writes the code table with its entries to `file`; a write that was refused (a table
// not read whole, codes the user would not have cut) says that nothing was saved, a
// failed one has said why. True when written.
bool saveCodeTable(std::string_view file);

// The current drawing code (10 characters).
std::string& activeCode();

class TshCodeFrm : public QDialog {
    Q_OBJECT

public:
    enum class Mode { UsedCodes, CodeTable };
    enum Column { T, S, Pkt, Lin, Fla, Kode, Prioritet, Beskrivelse, Antal, ColumnCount };

    TshCodeFrm(QWidget* parent, Mode mode);
    ~TshCodeFrm() override;

    // Opens a grid of the used codes (not modal; it frees itself when closed).
    static TshCodeFrm* showUsedCodes(QWidget* parent = nullptr);
    // "Kodetabel er tom !" for an empty table; otherwise a grid of the table.
    static TshCodeFrm* showCodeTableList(QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    QTableWidget* grid() const { return m_grid; }
    QPushButton* button(const QString& caption) const;
    QMenu* contextMenu() const { return m_menu; }
    // The code of a row.
    std::string rowCode(int row) const;
    int rowOfCode(const std::string& code) const;

    // The commands.
    void fill();
    void actOnCell(int row, int column);
    void makeActive();
    void switchSelected(bool on);
    void editSymbology(int tab);
    void insertCode();
    void copyCode();
    void deleteCode();
    void selectObjects();
    void saveTable();
    void applyToDrawing();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Columns and rows in their shares of the grid.
    void applyCellSizes();
    std::vector<int> selectedRows() const;
    void insertEntry(const table_type& entry, const std::string& code);
    std::string codeTableFile() const;

    Mode m_mode;
    QTableWidget* m_grid;
    QMenu* m_menu;
    std::vector<table_type> m_used;
};

} // namespace zov::base
