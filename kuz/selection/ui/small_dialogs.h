#pragma once
// Two small dialogs of the display options: "Farver & Cursor" (TcolorFrm) and
// "Punkt-tekster" (TPkttextF), over the values of small_dialog_values.h.

#include "kuz/selection/small_dialog_values.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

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

} // namespace zov::kuz::selection
