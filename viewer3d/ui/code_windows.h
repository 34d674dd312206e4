#pragma once
// The two tool windows on the 3D code table: "Koder/Materialer" (TshMCodeFrm), the table
// as an editable grid that is applied to the scene or saved, and "Koder" (TshUCodeFrm),
// the codes met in the scene, switched on and off. Both stay above the main window
// without blocking it; the main window does the scene work through the callbacks.

#include "viewer3d/core/code_windows.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace zov::viewer3d {

class TshMCodeFrm : public QDialog {
    Q_OBJECT
public:
    TshMCodeFrm(CodeTable3D& table, QWidget* parent = nullptr);

    // The grid from the table; the label names the table's file.
    void fill();
    QTableWidget* grid() const { return m_grid; }
    std::vector<CodeGridRow> rows() const;

    // "&Indsæt" below the current row, "&Slet" of the current row, "S&ymbologi".
    void insertRow();
    void deleteRow();
    void symbology();
    // "&Gem" and "&Anvend": false when a cell did not convert (its message shown).
    bool Gem();
    bool Anvend();
    // The small button: another table file.
    void openTable();
    // Double click on a data cell: the column's editor.
    void editCell(int row, int column);

    // freeObjects and GetPntFile of the main window.
    std::function<void()> rebuildScene;

private:
    bool takeGrid();

    CodeTable3D& m_table;
    QTableWidget* m_grid;
    QLabel* m_label;
};

class TshUCodeFrm : public QDialog {
    Q_OBJECT
public:
    explicit TshUCodeFrm(QWidget* parent = nullptr);

    // Refilled at every opening from the used codes.
    void fill(std::vector<code_type>* usedCodes);
    QListWidget* list() const { return m_list; }
    void setAll(bool on);
    // "&Anvend": showHide and the snap cubes, by the main window.
    std::function<void()> apply;

private:
    std::vector<code_type>* m_used = nullptr;
    QListWidget* m_list;
};

} // namespace zov::viewer3d
