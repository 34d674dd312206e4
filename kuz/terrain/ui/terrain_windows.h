#pragma once
// The other windows of the terrain and 3D commands: TCalcExp ("Parametrisk objekt"),
// TdtmFiles ("Opret DTM-liste (DTM.PAR)"), Tkuz3dF ("KUZ 3D"), TOmdrejning3DF
// ("Omdrejnings-objekt 3D") and TVolumenF ("Volumen-beregning"). Each does what its
// command's core function needs and nothing more.

#include "kuz/terrain/parametric_object.h"
#include "kuz/terrain/viewer_start.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace zov::base {
class TRegComboBox;
}

namespace zov::kuz::ui {

class TCalcExp : public QDialog {
    Q_OBJECT

public:
    explicit TCalcExp(QWidget* parent = nullptr);
    // The controls as the core reads them.
    ParametricObject object() const;
    void setObject(const ParametricObject& object);
    // "Gem" and "Hent" with a file already chosen.
    bool saveTo(const std::string& path) const;
    bool loadFrom(const std::string& path);

private:
    QLineEdit* m_description;
    QLineEdit* m_x;
    QLineEdit* m_y;
    QLineEdit* m_z;
    QPlainTextEdit* m_vars;
    QPlainTextEdit* m_min;
    QPlainTextEdit* m_max;
    QPlainTextEdit* m_delta;
    QRadioButton* m_types[3];
};

class TdtmFiles : public QDialog {
    Q_OBJECT

public:
    // `folder` is the terrain folder (shown read-only); `activeCode` presets the code list.
    // `show` draws the list on the map ("&Vis").
    TdtmFiles(const platform::SystemPath& folder, const std::vector<std::string>& codes,
              const std::string& activeCode,
              std::function<void(const std::string& dtmPar, const std::string& code)> show,
              QWidget* parent = nullptr);
    // Lists the folder's files for the mask and checks dtm.par against them.
    void refresh();
    void setMask(const QString& mask);
    // "&Opret"/"Opdatér".
    bool create();
    QListWidget* list() const { return m_list; }
    QString createCaption() const;
    QString foundText() const;
    // A double click: the entry, the file's name, its size and the time of its last change.
    void showFileInfo(QListWidgetItem* item);

private:
    platform::SystemPath m_folder;
    std::function<void(const std::string&, const std::string&)> m_show;
    QComboBox* m_mask;
    QListWidget* m_list;
    QLabel* m_found;
    QPushButton* m_create;
    QComboBox* m_code;
};

class Tkuz3dF : public QDialog {
    Q_OBJECT

public:
    // `proposedGrid` goes into the grid field when given; "Valgte data" is only possible
    // with a selection; `wmsSource` is the first active map service (empty: "WMS ikke
    // aktiv", the box disabled).
    Tkuz3dF(const std::optional<platform::SystemPath>& proposedGrid, bool haveSelection,
            const std::string& wmsSource, QWidget* parent = nullptr);
    Kuz3dChoice choice() const;
    bool wms() const;
    bool window() const;

private:
    void applyStates();

    base::TRegComboBox* m_grid;
    base::TRegComboBox* m_picture;
    base::TRegComboBox* m_catalogue;
    QToolButton* m_pictureButton;
    QToolButton* m_catalogueButton;
    QCheckBox* m_selected;
    QCheckBox* m_wms;
    QCheckBox* m_extent;
    QCheckBox* m_window;
};

class TOmdrejning3DF : public QDialog {
    Q_OBJECT

public:
    explicit TOmdrejning3DF(QWidget* parent = nullptr);
    int angle() const;
    int steps() const;
    QSpinBox* angleEdit() const { return m_angle; }
    QSpinBox* stepsEdit() const { return m_steps; }
    QCheckBox* fullTurn() const { return m_full; }

private:
    QSpinBox* m_angle;
    QSpinBox* m_steps;
    QCheckBox* m_full;
    bool m_coupling = false;
};

// The four codes of "Volumen-beregning", as typed.
struct VolumeCodes {
    std::string net1, net2, fill, cut;
};

class TVolumenF : public QDialog {
    Q_OBJECT

public:
    explicit TVolumenF(QWidget* parent = nullptr);
    VolumeCodes codes() const;

private:
    QLineEdit* m_edits[4];
};

} // namespace zov::kuz::ui
