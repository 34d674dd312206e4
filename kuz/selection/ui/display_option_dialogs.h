#pragma once
// The dialogs of the display options: "Farver & Cursor" (TcolorFrm), "Punkt-tekster"
// (TPkttextF), "Filter" (TFiltFrm) and "Tekst Parametre" (TtxtParF), over the values of
// option_dialog_values.h.

#include "kuz/selection/option_dialog_values.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace zov::kuz::selection {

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

} // namespace zov::kuz::selection
