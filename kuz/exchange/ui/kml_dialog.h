#pragma once
// "Vis i Google Earth" (Tkml1Frm): the KML options on five pages, with the quad-block
// list of a network-linked set. "&OK" gives the values; the window's command writes.

#include "kuz/exchange/exchange_dialogs.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace zov::kuz {
class Model;
}

namespace zov::kuz::ui {

class Tkml1Frm : public QDialog {
    Q_OBJECT
public:
    Tkml1Frm(const Model& model, const KmlDialogValues& start, QWidget* parent = nullptr);

    // The fields as the command reads them.
    KmlDialogValues values() const;
    // "QuadList": the blocks of the model's points at the chosen level into the list.
    void buildBlockList();

    QTabWidget* pages = nullptr;
    QLineEdit* fileField = nullptr;
    QLineEdit* placeName = nullptr;
    QCheckBox* pictures = nullptr;
    QCheckBox* codeFolders = nullptr;
    QCheckBox* screenOverlay = nullptr;
    QLineEdit* overlayImage = nullptr;
    QCheckBox* openResult = nullptr;
    std::array<QRadioButton*, 3> dataType{};
    QDoubleSpinBox* objectHeight = nullptr;
    QLineEdit* iconAddress = nullptr;
    std::array<QRadioButton*, 5> tooltip{};
    std::array<QRadioButton*, 4> description{};
    QCheckBox* camera = nullptr;
    std::array<QLineEdit*, 3> cameraFields{};
    QSpinBox* heading = nullptr;
    QSpinBox* tilt = nullptr;
    QSpinBox* range = nullptr;
    QCheckBox* region = nullptr;
    QComboBox* minLod = nullptr;
    QCheckBox* networkLinks = nullptr;
    QComboBox* levels = nullptr;
    QComboBox* blocks = nullptr;
    QLineEdit* webAddress = nullptr;
    QCheckBox* showFolders = nullptr;

private:
    void buildGeneralPage(const KmlDialogValues& start);
    void buildTypePage(const KmlOptions& o);
    void buildTooltipPage(const KmlOptions& o);
    void buildCameraPage(const KmlDialogValues& start);
    void buildRegionPage(const KmlDialogValues& start);
    const Model& m_model;
    KmlDialogValues m_start;
};

} // namespace zov::kuz::ui
