#pragma once
// The Qt side of the point walk, new texts and info lines: "Punkt Info" with its
// stepping, the record window "Database" of a point, the marker on the map, "Info
// linier" for the next object and the palette "Ny tekst" (TnyTekstFrm). Installed by the
// main form after the families.

#include "kuz/commands/edit/object_editors.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zov::base {
class TRegComboBox;
}

namespace zov::kuz::window {

class KuzEditor;
class TKuzMainForm;

// "Ny tekst": the text with its history, code, position, height, angle, size and
// justification; "&Placér" hands them to placeNewText, "&Luk" closes. Not modal, on top
// of the main window.
class TnyTekstFrm : public QDialog {
    Q_OBJECT
public:
    TnyTekstFrm(KuzEditor& editor, QWidget* parent);
    // Goes down with the main form, after its editor: the text box's last focus-out
    // (when the dialog hides) must not reach the editor.
    ~TnyTekstFrm() override;
    // The fields from the text template's form (on every show).
    void fill(const TextForm& form);
    // The fields as a form.
    TextForm form() const;
    // "&Placér".
    void placeClick();

    base::TRegComboBox* text = nullptr;
    QLineEdit *code = nullptr, *coordinate1 = nullptr, *coordinate2 = nullptr, *height = nullptr,
              *size = nullptr;
    QSpinBox *angle = nullptr, *justification = nullptr;
    QLabel* description = nullptr;

private:
    KuzEditor& m_editor;
};

// Creates the port as a child of the form (it lives and ends with it) and installs it.
void installInfoTextPorts(TKuzMainForm& form);

} // namespace zov::kuz::window
