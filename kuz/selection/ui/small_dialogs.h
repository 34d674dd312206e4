#pragma once
// Two small dialogs of the display options: "Farver & Cursor" (TcolorFrm) and
// "Punkt-tekster" (TPkttextF), over the values of small_dialog_values.h.

#include "kuz/selection/small_dialog_values.h"

#include <QDialog>
#include <QPoint>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QDoubleSpinBox;
class QToolButton;
class QTableWidget;
class QComboBox;
class QRadioButton;
class QSpinBox;
class QAbstractButton;
class QPushButton;

namespace zov::kuz::selection {

// Where "Skalering" and "Polygon-operationer" put the mouse pointer when they become
// active: the centre of their "&OK" button, in screen coordinates.
QPoint okButtonCentre(const QAbstractButton& ok);
// Moves the pointer there each time `dialog` is activated, once the pending events are
// handled. Only an X11 session lets a program place the pointer; elsewhere (Wayland,
// off screen) the pointer stays where it is.
void pointAtOkWhenActivated(QDialog& dialog, QAbstractButton& ok);

class TcolorFrm : public QDialog {
    Q_OBJECT
public:
    // `crossHairChanged` runs at once when "Trådkors" is ticked or unticked, so that the
    // change survives "&Afbryd".
    TcolorFrm(const ColourCursorValues& values, std::function<void(bool)> crossHairChanged,
              QWidget* parent = nullptr);
    ColourCursorValues values() const;

    // Background, net, highlight, text background; the snap distance.
    std::array<QSpinBox*, 4> colours{};
    QSpinBox* pickRadius = nullptr;
    QCheckBox* transparentText = nullptr;
    QCheckBox* crossHair = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintSample(int i);
    void applyTransparency();
    std::array<QFrame*, 4> m_samples{};
};

class TPkttextF : public QDialog {
    Q_OBJECT
public:
    TPkttextF(const PointTextValues& values, QWidget* parent = nullptr);
    PointTextValues values() const;

    std::array<QRadioButton*, 6> kinds{};
    QCheckBox* selectedOnly = nullptr;
    QLineEdit* rotation = nullptr;
    QLabel* sample = nullptr;

    void accept() override;

private:
    void chooseFont();
    std::string m_fontName;
};

// "Filter" (TFiltFrm): "&Hent" loads a filter file into the display filter and shows its
// ranges, "&Gem" writes the two lists as a filter file; "&OK" and "&Afbryd" only close.
class TFiltFrm : public QDialog {
    Q_OBJECT
public:
    explicit TFiltFrm(QWidget* parent = nullptr);
    void load();
    void save();

    QLabel* fileLabel = nullptr;
    QPlainTextEdit* numbers = nullptr;
    QPlainTextEdit* codes = nullptr;
};

// "Tekst Parametre" (TtxtParF): size, line spacing, angle and placement of a text.
struct TextParameters {
    double size = 1000;
    double lineSpacing = 100;
    double angle = 180; // degrees, 180 upright
    int justification = 0;
};

class TtxtParF : public QDialog {
    Q_OBJECT
public:
    explicit TtxtParF(const TextParameters& start, QWidget* parent = nullptr);
    TextParameters values() const;
    // The angle the sample "A" is drawn at (degrees).
    int sampleAngle() const { return m_sampleAngle; }
    // The square the user clicked (mouse-up), as its hint's number.
    void clickSquare(int index);
    // Whether a square shows red.
    bool squareMarked(int index) const;

    QDoubleSpinBox* size = nullptr;
    QDoubleSpinBox* lineSpacing = nullptr;
    QDoubleSpinBox* angle = nullptr;
    QSpinBox* justification = nullptr;
    std::array<QToolButton*, std::size(placementSquares)> squares{};

private:
    void markSquares();
    QLabel* m_sample = nullptr;
    int m_sampleAngle = 0;
};

// "Skalering" (TScaleFrm): three factors under the listing captions of the coordinates;
// "Lås" couples the first two. Only "&OK" closes it.
class TScaleFrm : public QDialog {
    Q_OBJECT
public:
    TScaleFrm(const std::array<std::string, 3>& factors, QWidget* parent = nullptr);
    std::array<std::string, 3> factors() const;
    std::array<QLineEdit*, 3> edits{};
    QCheckBox* lock = nullptr;
    QPushButton* ok = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// "Udvælg-metode" (TudvalgMetodeF), not modal: the two switches of the window selection.
class TudvalgMetodeF : public QDialog {
    Q_OBJECT
public:
    TudvalgMetodeF(bool& select, bool& wholeObjects, QWidget* parent = nullptr);
    std::array<QRadioButton*, 3> items{};

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool& m_select;
    bool& m_whole;
};

// "Polygon-operationer" (TPolyOprF): "Klip", "Fælles", "Ikke fælles", "Samlet"; "&OK".
class TPolyOprF : public QDialog {
    Q_OBJECT
public:
    explicit TPolyOprF(QWidget* parent = nullptr);
    int operation() const; // 0 to 3
    std::array<QRadioButton*, 4> items{};
    QPushButton* ok = nullptr;
};

// "Vælg kode" (TSelKodeFrm): the items of the main window's active-code list, the item
// of the active code chosen; the caller reads the index and takes the bare code at it.
class TSelKodeFrm : public QDialog {
    Q_OBJECT
public:
    TSelKodeFrm(const std::vector<std::string>& items, int activeIndex, const QString& prompt,
                QWidget* parent = nullptr);
    int itemIndex() const;
    QComboBox* codes = nullptr;
};

// What "&OK" of "Buffer" (TBufferFrm1) hands to the buffer operation.
struct BufferRequest {
    std::string code, newCode;
    int lineEnds = 1; // 0 "Kantet", 1 "Rund", 2 "Miter"
    bool lines = false;
    double hiddenValue = 0.1;
    double distance = 1.0;
};

// "Buffer", not modal and kept: each "&OK" runs `run` with the request; a distance that is
// no number is refused with "Ulovligt input" and nothing runs.
class TBufferFrm1 : public QDialog {
    Q_OBJECT
public:
    TBufferFrm1(std::function<void(const BufferRequest&)> run, QWidget* parent = nullptr);
    // The lists, refilled each time the window is shown: the used codes and every code
    // of the code table with the active code preset.
    void setCodes(const std::vector<std::string>& usedCodes,
                  const std::vector<std::string>& tableCodes, const std::string& activeCode);
    QComboBox* code = nullptr;
    QComboBox* newCode = nullptr;
    QLineEdit* distance = nullptr;
    QCheckBox* lines = nullptr;
    std::array<QRadioButton*, 3> lineEnds{};

    void accept() override;

private:
    std::function<void(const BufferRequest&)> m_run;
    QLineEdit* m_hidden = nullptr;
};

// What "&OK" of "Polygon operationer" (TPolygonFrm1) hands to the polygon operation.
struct PolygonRequest {
    std::string code1, code2, newCode;
    int operation = 0; // 0 "Klip", 1 "Fælles", 2 "Ikke Fælles", 3 "Samlet"
    bool merge = true; // "Flet resultat"
};

// "Polygon operationer", not modal, kept and on top: each "&OK" runs `run`; a button
// "Udpeg punkt" asks `pick` for the code of a picked point for its list (1 to 3).
class TPolygonFrm1 : public QDialog {
    Q_OBJECT
public:
    TPolygonFrm1(std::function<void(const PolygonRequest&)> run, std::function<void(int)> pick,
                 QWidget* parent = nullptr);
    void setCodes(const std::vector<std::string>& usedCodes,
                  const std::vector<std::string>& tableCodes, const std::string& activeCode);
    // The code a pick found for list `tag` (1 to 3).
    void setPickedCode(int tag, const std::string& code);
    std::array<QComboBox*, 3> codes{};
    std::array<QRadioButton*, 4> operations{};
    QCheckBox* merge = nullptr;

    void accept() override;

private:
    std::function<void(const PolygonRequest&)> m_run;
};

// "Konvertér koder" (TedtConCodesF) and "Info for koder" (TedtCodeInfoF): the pairs of
// base::colourTables() (code conversions, or codes and their info texts) as "&Åbn" loads
// them; the caller uses the loaded table after "&OK".
class TedtConCodesF : public QDialog {
    Q_OBJECT
public:
    explicit TedtConCodesF(QWidget* parent = nullptr) : TedtConCodesF(false, parent) {}
    void open();
    QTableWidget* grid = nullptr;

protected:
    TedtConCodesF(bool infoTable, QWidget* parent);

private:
    void fill();
    bool m_infoTable;
};

class TedtCodeInfoF : public TedtConCodesF {
    Q_OBJECT
public:
    explicit TedtCodeInfoF(QWidget* parent = nullptr) : TedtConCodesF(true, parent) {}
};

} // namespace zov::kuz::selection
