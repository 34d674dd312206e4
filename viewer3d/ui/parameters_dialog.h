#pragma once
// TparF ("Parametre"): the navigation steps, sizes and highlight colours of the viewer,
// on four pages. The dialog edits a copy; apply() writes it back on OK.

#include "viewer3d/core/viewer_settings.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QSlider;
class QToolButton;
class QDoubleSpinBox;

namespace zov::base {
class TBMSpinEdit;
}

namespace zov::viewer3d {

// What the dialog edits beyond the saved settings.
struct SessionParameters {
    int targetSpriteSize = 8;
    int markerRadius = 4;
    unsigned editMarkValue = 255; // DTM change colour, red
    bool northArrowShown = true;
    std::optional<float> terrainNull; // only with a loaded terrain
};

class TparF : public QDialog {
    Q_OBJECT
public:
    TparF(const ViewerSettings& settings, const SessionParameters& session,
          QWidget* parent = nullptr);

    // The values as the OK button takes them (rounded where the fields are whole numbers).
    void apply(ViewerSettings& settings, SessionParameters& session) const;

    zov::base::TBMSpinEdit* zoomStepField() const { return m_zoomStep; }
    QDoubleSpinBox* nullField() const { return m_null; }

private:
    QToolButton* swatch(unsigned colour);

    QCheckBox* m_menuLeft = nullptr;
    QCheckBox* m_northArrow = nullptr;
    QDoubleSpinBox* m_step = nullptr;
    QDoubleSpinBox* m_rotation = nullptr;
    QSlider* m_pan = nullptr;
    zov::base::TBMSpinEdit* m_zoomStep = nullptr;
    zov::base::TBMSpinEdit* m_heightStep = nullptr;
    zov::base::TBMSpinEdit* m_spriteSize = nullptr;
    zov::base::TBMSpinEdit* m_markerRadius = nullptr;
    QToolButton* m_hilite = nullptr;
    QCheckBox* m_antiAlias = nullptr;
    QToolButton* m_dtmColour = nullptr;
    zov::base::TBMSpinEdit* m_detailSize = nullptr;
    QDoubleSpinBox* m_null = nullptr;
};

} // namespace zov::viewer3d
