#pragma once
// zovkms's main window TKMSFrm: the two systems, the "Filer", "Enkeltpunkter" and
// "Parametre" tabs, "&Start" and "&Luk". The work itself is transform/core's (kms_run.h);
// the library is bound at start-up through base's binding and stays loaded.

#include "transform/core/kms_run.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace zov::base {
class TRegComboBox;
}
namespace zov::catedit {
class TEditForm;
}

namespace zov::transform {

class TKMSFrm : public QMainWindow {
    Q_OBJECT

public:
    explicit TKMSFrm(QWidget* parent = nullptr);
    ~TKMSFrm() override;

    // The start-up of the window (FormCreate) with the program's arguments (without the
    // program name); false when the program is to end. `showSplash` is off in tests.
    bool startUp(const QStringList& arguments, bool showSplash = true);

    // The binding of the library (status 0 when bound), for tests that play a missing one.
    void setLibraryBinder(std::function<int()> binder) { m_binder = std::move(binder); }

    // Controls by their window-definition names.
    QComboBox* ComboBox1 = nullptr; // from-height
    QComboBox* ComboBox2 = nullptr; // to-height
    QComboBox* ComboBox3 = nullptr; // from-system
    QComboBox* ComboBox4 = nullptr; // to-system
    QComboBox* ComboBox5 = nullptr; // angle format
    QComboBox* ComboBox6 = nullptr; // from-datum
    QComboBox* ComboBox7 = nullptr; // to-datum
    zov::base::TRegComboBox* RegComboBox1 = nullptr;
    zov::base::TRegComboBox* RegComboBox2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QToolButton* SpeedButton4 = nullptr;         // "Vis" of the input catalogue
    QToolButton* SpeedButton5 = nullptr;         // "Vis" of the output catalogue
    zov::catedit::TEditForm* EditForm = nullptr; // the catalogue text editor window
    QLabel* Label53 = nullptr;
    QLabel* fromLabelCaption = nullptr;
    QLabel* toLabelCaption = nullptr;
    QLabel* precisionNote = nullptr;      // what the single point's output rounds away
    QLabel* heightNote = nullptr;         // a chosen height whose geoid grid is missing
    std::array<QLineEdit*, 45> Edit{};    // Edit[3] ... Edit[44]; 1, 2 unused
    std::array<QGroupBox*, 8> GroupBox{}; // GroupBox[2] ... GroupBox[7]

    // The handlers.
    void Button1Click();
    void SpeedButton8Click(); // "<": a point from the clipboard
    void SpeedButton6Click(); // ">": the result to the clipboard
    void ComboBox3Change();
    void ComboBox4Change();
    void PageControl1Change();
    void bnProjekt1Click();
    void Parameteropstning1Click(); // "&Parameteropsætning": the suite's settings dialog

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildFilesPage();
    QWidget* buildPointsPage();
    QWidget* buildParametersPage();
    QLineEdit* edit(int number, bool readOnly = false);
    void applySystemRules(bool toSide);
    KmsSides currentSides();
    void fileRun();
    void singlePointRun();
    void showPointFields(const KmsSides& sides, const KmsPointResult& result);
    void checkNumericField(QLineEdit* field, bool integer);
    bool bindLibrary();
    void readSelections();
    void fixWindowSize();
    void updateHeightChoices();
    void geoidFolderConfirmed();
    void writeSelections();

    std::function<int()> m_binder;
    PointTransform m_transform;
    bool m_started = false;
    bool m_libraryBound = false;
    std::string m_inputCatalogue;
    std::string m_resultFile;
    std::string m_geoidFolder; // the folder the library was given
};

} // namespace zov::transform
