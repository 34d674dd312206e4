#pragma once
// The windows the pick modes ask, on the main window: the cylinder window ("Cylinder/
// cone") of the cylinder mode, the scaling window ("Skalering") of "Hent og placér",
// the map picture for the raster trace and the size of a picture's bitmap. The main
// form installs them after the families (installPickPorts); the dialogs that picks fill
// (construction points, new point, transformation) install their own.

#include "kuz/commands/picks/pick_modes.h"

#include <QDialog>

#include <array>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace zov::kuz::window {

class KuzEditor;

// "Cylinder/cone": "Radius 1", "Radius 2" (whole metres), "Antal" (1-399 steps), "Bund",
// "Top".
class TCylinderDialog : public QDialog {
    Q_OBJECT

public:
    explicit TCylinderDialog(QWidget* parent = nullptr);
    CylinderAnswer answer() const;

    QSpinBox* radius1;
    QSpinBox* radius2;
    QSpinBox* steps;
    QCheckBox* bottom;
    QCheckBox* top;
};

// Creates the ports (owned by `form`) and installs them in the editor.
void installPickPorts(QWidget& form, KuzEditor& editor);

} // namespace zov::kuz::window
