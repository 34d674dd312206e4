#pragma once
// The small choices of the selection and settings commands: "Skalering" (TScaleFrm),
// "Udvælg-metode" (TudvalgMetodeF) and "Vælg kode" (TSelKodeFrm), and the pointer that
// meets a dialog at its "&OK".

#include <QDialog>
#include <QPoint>

#include <array>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zov::kuz::selection {

// Where "Skalering" and "Polygon-operationer" put the mouse pointer when they become
// active: the centre of their "&OK" button, in screen coordinates.
QPoint okButtonCentre(const QAbstractButton& ok);
// Moves the pointer there each time `dialog` is activated, once the pending events are
// handled. Only an X11 session lets a program place the pointer; elsewhere (Wayland,
// off screen) the pointer stays where it is.
void pointAtOkWhenActivated(QDialog& dialog, QAbstractButton& ok);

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

} // namespace zov::kuz::selection
