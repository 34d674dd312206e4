#pragma once
// The conversion dialogs of the GIS formats: "Shape --> ZOV" (Tzov3shpF: shapefile import
// and export, TAB import), the MIF dialog (Tzov3mifF) and the dBase table list "Database"
// (TDBaseMF). The dialogs gather the answer; the window's commands run the conversion.

#include "kuz/exchange/exchange_dialogs.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace zov::kuz::ui {

class Tzov3shpF : public QDialog {
    Q_OBJECT
public:
    Tzov3shpF(const ShapeDialogStart& start, QWidget* parent = nullptr);

    // The answer of "&Start" (nothing before it, or when a field was refused).
    const std::optional<ShapeDialogAnswer>& answer() const { return m_answer; }
    // "nyRaaFil": the chosen files into the grid (shapefiles after the used rows, TAB
    // files in place of them). `chooseFiles` replaces the file dialog (tests).
    void addFiles(const QStringList& files);
    std::function<QStringList()> chooseFiles;
    void StartClick();
    // A double click on a row's code: the code dialog "Kode" (TdefCodeF).
    void editRowCode(int row);
    // "editInfile" / "editOutfile": the file of the current grid row (import) or of the
    // output field (export) opens in the text editor through `openInTextEditor` (the
    // window's routine for every text file; nothing happens without it).
    void editInFileClick();
    void editOutFileClick();
    std::function<void(const QString& file)> openInTextEditor;

    QTabWidget* pages = nullptr;
    QTableWidget* grid = nullptr;
    QLineEdit* outputField = nullptr;
    // Import parameters.
    QCheckBox* swap = nullptr;
    QCheckBox* negateFirst = nullptr;
    QCheckBox* negateSecond = nullptr;
    QCheckBox* loadAttributes = nullptr;
    QCheckBox* fieldNames = nullptr;
    QCheckBox* originAttribute = nullptr;
    QComboBox* originField = nullptr;
    QCheckBox* heightAttribute = nullptr;
    QComboBox* heightField = nullptr;
    QComboBox* pointCode = nullptr;
    QCheckBox* codeFromTable = nullptr;
    // Export parameters.
    QComboBox* typeBox = nullptr;
    QCheckBox* exportSwap = nullptr;
    QCheckBox* exportNegateFirst = nullptr;
    QCheckBox* exportNegateSecond = nullptr;
    QCheckBox* makeTable = nullptr;
    std::array<QCheckBox*, 5> fieldBoxes{};
    std::array<QLineEdit*, 5> fieldNamesEdits{};
    // Area.
    QCheckBox* useArea = nullptr;
    std::array<QLineEdit*, 4> areaFields{};

private:
    void buildOutputFileRow(QVBoxLayout* filesLayout, const ShapeDialogStart& start);
    void buildFileGrid(QVBoxLayout* filesLayout);
    void buildImportParameters();
    void buildExportParameters();
    void buildAreaPage(const ShapeDialogStart& start);
    void parametersShown();
    int currentRow() const;
    int m_mode;
    int m_usedRows = 0;
    std::optional<ShapeDialogAnswer> m_answer;
};

class Tzov3mifF : public QDialog {
    Q_OBJECT
public:
    Tzov3mifF(const MifDialogStart& start, QWidget* parent = nullptr);

    const std::optional<MifDialogAnswer>& answer() const { return m_answer; }
    void StartClick();
    std::function<QStringList()> chooseFiles;
    std::function<QString()> chooseFolder;

    QLineEdit* folderField = nullptr;
    QListWidget* fileList = nullptr;
    QLineEdit* startCode = nullptr;
    std::array<QRadioButton*, 3> axisItems{};
    QComboBox* coordSys = nullptr;
    QCheckBox* swapXY = nullptr;

private:
    int m_mode;
    std::optional<MifDialogAnswer> m_answer;
};

// The coordinate-system lines of the MIF export, in the box's order.
const QStringList& mifCoordinateSystems();

// "Database": the dBase tables of the drawing and the active one; modeless, on top.
class TDBaseMF : public QDialog {
    Q_OBJECT
public:
    TDBaseMF(DbaseState& state, QWidget* parent = nullptr);
    // "Å&bn ...": `chooseFile` replaces the file dialog (tests).
    void OpenClick();
    std::function<QString()> chooseFile;
    // The list follows the state (FormShow).
    void refresh();

    QListWidget* list = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    DbaseState& m_state;
};

} // namespace zov::kuz::ui
