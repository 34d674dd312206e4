#pragma once
// The print window "Print Sideopsætning" (TprintFrm1) with its frame texts dialog "Ramme
// oplysninger" (TprRammeFrm). The window lays out the sheet in the shared print area and
// asks the main window for the map modes it needs through `frameRequested`; "&Print"
// runs the print job through the print dialog.

#include "kuz/exchange/print_area.h"
#include "kuz/exchange/ui/print_job.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace zov::kuz::ui {

class TprRammeFrm : public QDialog {
    Q_OBJECT
public:
    TprRammeFrm(PrintArea& area, QWidget* parent = nullptr);
    std::array<QCheckBox*, 8> items{};
};

// "Hovedoplysninger": the task, initials, journal number and the five text lines of the
// project; "&OK" stores them into `texts` (the caller writes kelu.adm).
class Thdrform1 : public QDialog {
    Q_OBJECT
public:
    Thdrform1(const HeaderTexts& texts, QWidget* parent = nullptr);
    HeaderTexts texts() const;

    QLineEdit* task = nullptr;
    QLineEdit* initials = nullptr;
    QLineEdit* journalNumber = nullptr;
    std::array<QLineEdit*, 5> lines{};
};

class TprintFrm1 : public QDialog {
    Q_OBJECT
public:
    // `job` carries the model, the map's look and the title block texts.
    TprintFrm1(PrintJob job, QPrinter& printer, QWidget* parent = nullptr);
    ~TprintFrm1() override;

    // Opening: the fields from the printer's printable size and the stored settings.
    void openWindow(const std::string& task);
    // Leaving a size field (or a frame type change): the area follows the fields.
    void sizeFieldsLeft();
    // "&Print": the size check, then the print dialog and the job. `choosePrinter`
    // replaces the print dialog (tests print to PDF).
    void PrintClick();
    std::function<bool(QPrinter&)> choosePrinter;
    // The rotation of the main window's view, for the turned corners.
    double viewRotation = 0;

    QTabWidget* pages = nullptr;
    QComboBox* scaleBox = nullptr;
    QLineEdit* widthField = nullptr;
    QLineEdit* heightField = nullptr;
    QRadioButton* standardFrame = nullptr;
    QRadioButton* userFrame = nullptr;
    QLineEdit* titleField = nullptr;
    QLabel* printerLabel = nullptr;
    QLabel* orientationLabel = nullptr;

signals:
    void frameRequested(FrameRequest request);

private:
    void buildAreaPage();
    void buildFramePage();
    void buildSettingsPage();
    QHBoxLayout* buildButtonRow();
    void refreshPrinter();
    void frameTypeChanged(bool standard);
    PrintJob m_job;
    QPrinter& m_printer;
};

} // namespace zov::kuz::ui
