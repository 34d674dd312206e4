#pragma once
// The tool windows of the terrain and drawing tools: "DHM" (TDHMRedF), which reshapes the
// terrain under a brush, and "Tegn" (TobjRedF), which places new points at the target.
// Both stay above the main window without blocking it; the main window does the work
// through the callbacks.

#include <QDialog>

#include <functional>
#include <string>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace zov::viewer3d {

class TDHMRedF : public QDialog {
    Q_OBJECT
public:
    explicit TDHMRedF(QWidget* parent = nullptr);

    // Showing the window: the fields take the settings.
    void showSettings(double editHeight, int brushWidth, int editOperator);
    double editHeight() const;
    int brushWidth() const;
    int editOperator() const;
    void setEditHeight(double value);
    // The volume fields, formatted as heights; empty for none.
    void showVolumes(double plus, double minus);
    void clearVolumes();
    QString volumePlus() const;
    QString volumeMinus() const;

    QPushButton* button(const QString& caption) const;

    std::function<void()> onPoint, onSelected, onCode, onSecondModel, onAccept, onUndo, onSave,
        onTargetHeight, onSettingsChanged;

private:
    QDoubleSpinBox* m_height;
    QSpinBox* m_brush;
    QButtonGroup* m_operators;
    QLineEdit* m_plus;
    QLineEdit* m_minus;
};

class TobjRedF : public QDialog {
    Q_OBJECT
public:
    explicit TobjRedF(QWidget* parent = nullptr);

    // Showing: the code box gets "<code> | <type>" lines, the first chosen.
    void fillCodes(const QStringList& choices);
    QString choice() const;
    QComboBox* codeBox() const { return m_codes; }
    QDoubleSpinBox* deltaZ() const { return m_deltaZ; }
    QCheckBox* autoSelect() const { return m_autoSelect; }
    QPushButton* drawButton() const { return m_draw; }
    QPushButton* placeButton() const { return m_place; }

    std::function<void()> onDraw, onPlace, onClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QComboBox* m_codes;
    QDoubleSpinBox* m_deltaZ;
    QCheckBox* m_autoSelect;
    QPushButton* m_draw;
    QPushButton* m_place;
};

// "Placering" (TplaceringF): number, code, scene position, direction, up vector and scale
// of a 3D symbol about to be placed. Modal; its fields keep their values between uses.
class TplaceringF : public QDialog {
    Q_OBJECT
public:
    explicit TplaceringF(QWidget* parent = nullptr);
    QLineEdit* number() const { return m_number; }
    QLineEdit* code() const { return m_code; }
    // 0..2 position, 3..5 "Retning 1", 6..8 "Retning 2", 9 "Skalering".
    QDoubleSpinBox* value(int index) const { return m_values[index]; }

private:
    QLineEdit* m_number;
    QLineEdit* m_code;
    QDoubleSpinBox* m_values[10] = {};
};

// "Redigér Symbol" (TeditPlaceringF): moves, turns and scales a picked symbol by offsets
// from where it stood when the window was shown. Not modal; closing asks the main window
// whether the orientation is kept.
class TeditPlaceringF : public QDialog {
    Q_OBJECT
public:
    explicit TeditPlaceringF(QWidget* parent = nullptr);
    void start(const QString& number, const QString& code);
    // 0..2 position offsets, 3..5 turn, pitch, roll, 6 "Skalering".
    QDoubleSpinBox* value(int index) const { return m_values[index]; }

    std::function<void()> onChanged, onClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* m_number;
    QLineEdit* m_code;
    QDoubleSpinBox* m_values[7] = {};
    QLineEdit* m_interval;
};

// "Vis objekt" (TVisObjF): a tree of the picked object's vertices in world coordinates,
// editable in place; "&Anvend" (enabled once a value is selected) hands the values back.
class TVisObjF : public QDialog {
    Q_OBJECT
public:
    explicit TVisObjF(QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QPushButton* applyButton() const { return m_apply; }
    // The root "<Hint>(<class name>)" and one node per vertex ("1", "2" ...) with the
    // children X, Y, Z (and a fourth for a polygon's group number); positions as one
    // unnamed node.
    void clear(const QString& root);
    QTreeWidgetItem* addVertex(const QString& name, const QStringList& values);

    std::function<void()> onApply;
    std::function<void(int vertex)> onVertex;

private:
    QTreeWidget* m_tree;
    QPushButton* m_apply;
};

} // namespace zov::viewer3d
