#pragma once
// The record window "Database" (`TdBaseNF`) of a dBase attribute file: the table as a
// grid over kuz/selection's DbfTable, "&Find" on a column, the record dialog "Redigér"
// (`TdbaseFF`) whose edits of text fields are written to the file at once, and
// "&Udvælg objekt", which selects the points of the current record on the map.

#include "kuz/commands/selection/selection_and_settings_commands.h"
#include "kuz/selection/dbf_table.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace zov::kuz::window {

class KuzEditor;

// "Redigér": one row a field, "Felt" and "Værdi"; an edited value marks its key "(*)".
class TdbaseFF : public QDialog {
    Q_OBJECT
public:
    TdbaseFF(const std::vector<selection::DbfEditRow>& rows, QWidget* parent = nullptr);
    std::vector<selection::DbfEditRow> rows() const;
    QTableWidget* grid() const { return m_grid; }

private:
    QTableWidget* m_grid = nullptr;
};

class TdBaseNF : public QWidget {
    Q_OBJECT
public:
    TdBaseNF(KuzEditor& editor, DbaseRecordState& state, QWidget* parent = nullptr);

    // Showing the window: the file (asked for with "Åbn dBase-fil" when it does not
    // exist), the caption, the table at the record to open at.
    void open();
    const selection::DbfTable& table() const { return m_table; }
    QTableWidget* grid() const { return m_grid; }
    // The current record, 1-based (0 without a table).
    int record() const;
    void goToRecord(int record);
    // "&Find" in a field: the prompt "Indtast <field>:", then the first record whose
    // field starts with the answer.
    void findInField(int field);
    // The record dialog of the current record; its text fields written on OK.
    void editRecord();
    // "&Udvælg objekt".
    void selectObject();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillGrid();
    void showRecordNumber(int number);

    KuzEditor& m_editor;
    DbaseRecordState& m_state;
    selection::DbfTable m_table;
    QTableWidget* m_grid = nullptr;
    QLabel* m_recordLabel = nullptr;
};

} // namespace zov::kuz::window
