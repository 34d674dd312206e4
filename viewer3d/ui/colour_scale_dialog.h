#pragma once
// Tdan3DBitmapF ("3D Farver"): the colour scale of terrain heights, a two-colour ramp or a
// spectrum between two wavelengths, with the missing colour in its first column, the
// height range it spans, and the scale picture saved on request. Modal; OK gives the scale.

#include "viewer3d/core/terrain_surface.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace zov::viewer3d {

class Tdan3DBitmapF : public QDialog {
    Q_OBJECT
public:
    Tdan3DBitmapF(const ColourScale& scale, QWidget* parent = nullptr);

    // The scale as the dialog shows it; on "&OK" the value fields are read as well (false,
    // with the message shown, when one is not a number).
    bool takeScale();
    const ColourScale& scale() const { return m_scale; }
    QLineEdit* minField() const { return m_min; }
    QLineEdit* maxField() const { return m_max; }
    QRadioButton* spectrumButton() const { return m_spectrum; }
    QImage scalePicture() const;

private:
    void redraw();
    void chooseColour(std::uint32_t& colour);

    ColourScale m_scale;
    QLabel* m_image;
    QLineEdit* m_min;
    QLineEdit* m_max;
    QRadioButton* m_twoColour;
    QRadioButton* m_spectrum;
    QSpinBox* m_minWave;
    QSpinBox* m_maxWave;
};

} // namespace zov::viewer3d
