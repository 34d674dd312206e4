#pragma once
// zovexcel's window (TForm1, "ZOV --> MS Excel"): the catalogue, the first row and
// column, the values to write and the decimals; "&OK" transfers the catalogue through the
// spreadsheet sink, here an .xlsx file opened with the desktop's program for it.

#include "companions/core/catalogue_transfer.h"
#include "companions/core/xlsx_sink.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;

namespace zov::companions {

// The progress window ("Status", stays on top): the bar and "Afbryd".
class TprogressForm : public QDialog {
    Q_OBJECT

public:
    explicit TprogressForm(QWidget* parent);
    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool cancelled() const { return m_cancelled; }
    void clearCancelled() { m_cancelled = false; }

private:
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled = false;
};

// The about box ("Om ZOV --> MS Excel").
class TaboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TaboutForm(QWidget* parent);
};

class TForm1 : public QWidget {
    Q_OBJECT

public:
    TForm1();

    // Start-up after the project folder is settled: defaults, the decimal separator,
    // and the timer that connects the sink. `catalogue` (file-system name) fills the
    // catalogue field when not empty.
    void FormCreate(const std::string& catalogue);

    void Timer1Timer();
    void OkButton1Click();
    void TransferCatalogue();
    void SpeedButton1Click();
    void PktFilnavnExit();
    void BitBtn1Click();

    XlsxSink& AdvExcel1() { return m_sink; }
    TprogressForm* progressForm() const { return m_progress; }
    TaboutForm* aboutForm() const { return m_about; }
    QTabWidget* tabs() const { return m_tabs; }
    QLineEdit* PktFilnavn() const { return m_catalogue; }
    QToolButton* SpeedButton1() const { return m_picker; }
    QSpinBox* SpinEdit1() const { return m_decimals; }
    QSpinBox* SpinEdit2() const { return m_startRow; }
    QSpinBox* SpinEdit3() const { return m_startColumn; }
    QRadioButton* RadioButton1() const { return m_newWorkbook; }
    QRadioButton* RadioButton2() const { return m_activeWorkbook; }
    QLineEdit* DeciSepEdit() const { return m_separator; }
    QCheckBox* CheckBox7() const { return m_onlyPoints; }
    QCheckBox* CheckBox8() const { return m_writeName; }
    // CheckBox1 to CheckBox6 by their number.
    QCheckBox* valueBox(int number) const { return m_values[static_cast<std::size_t>(number - 1)]; }
    QPushButton* OkButton1() const { return m_ok; }
    QPushButton* CancelButton1() const { return m_close; }
    QPushButton* BitBtn1() const { return m_aboutButton; }
    QTimer* Timer1() const { return m_timer; }
    // The last transfer's result.
    const TransferResult& lastTransfer() const { return m_last; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFilesTab();
    QWidget* buildFormatTab();
    QWidget* buildValuesTab();

    XlsxSink m_sink;
    TprogressForm* m_progress = nullptr;
    TaboutForm* m_about = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_catalogue = nullptr;
    QToolButton* m_picker = nullptr;
    QSpinBox* m_startRow = nullptr;
    QSpinBox* m_startColumn = nullptr;
    QRadioButton* m_newWorkbook = nullptr;
    QRadioButton* m_activeWorkbook = nullptr;
    QSpinBox* m_decimals = nullptr;
    QLineEdit* m_separator = nullptr;
    QCheckBox* m_onlyPoints = nullptr;
    QCheckBox* m_writeName = nullptr;
    std::array<QCheckBox*, 6> m_values{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_aboutButton = nullptr;
    QTimer* m_timer = nullptr;
    TransferResult m_last;
};

// The start-up of the program (FormCreate's steps 1 to 4): the project folder from the
// command line, the settings or the project dialog, and the parameter files. False when
// the program is to end (the messages have been shown). `catalogue` gets the catalogue
// of the two-argument form.
bool startZovExcel(const std::vector<std::string>& arguments, std::string& catalogue);

} // namespace zov::companions
