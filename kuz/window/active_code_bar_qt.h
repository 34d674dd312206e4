#pragma once
// The boxes of the main window's tool bar beside the buttons: the active code
// (`ComboBoxEx1`, "Aktiv kode") with the three previews of its symbology (`Image2` point,
// `Image3` line, `Image4` area), the snap switches (`CheckBox1` "Snap til net",
// `CheckBox2` "Snap punkt", `CheckBox3` "Snap linie") and the point labels (`ComboBoxEx2`,
// "Punkt-tekster"). Each shows the editor's setting and changes it as the menu items do.

#include <QObject>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolBar;
class QWidget;

namespace zov::kuz::window {

class KuzEditor;

class ActiveCodeBar : public QObject {
    Q_OBJECT

public:
    // `runCommand` runs a command of the table by its id (the snap switches are the menu's
    // "Snap &punkt", "Snap &linie" and "&Snap til net"); `focusMap` gives the map the keys.
    ActiveCodeBar(QToolBar* bar, KuzEditor& editor,
                  std::function<void(const std::string&)> runCommand,
                  std::function<void()> focusMap);

    // The boxes follow the editor's settings: the active code (a pick may have changed it),
    // the snap switches and the label kind; the list of codes is filled again when the
    // active code is one it does not hold.
    void refresh();
    // The list of codes filled again from the code table and the data.
    void refillCodes();
    // The large layout of screens over 1.5 x 96 dots per inch.
    void applyLargeLayout();

private:
    void codeChosen(int index);
    void labelKindChosen(int index);
    void showPreviews();

    KuzEditor& m_editor;
    std::function<void(const std::string&)> m_run;
    std::function<void()> m_focusMap;
    QComboBox* m_codes = nullptr;
    QComboBox* m_labels = nullptr;
    std::array<QLabel*, 3> m_previews{};
    std::array<QCheckBox*, 3> m_snaps{};
    std::string m_previewsOf;
};

} // namespace zov::kuz::window
