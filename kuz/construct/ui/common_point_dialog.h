#pragma once
// `TtransFrm` ("Transformation"): the common-point table, the fit ("&Beregn") and its
// application to the selection ("&OK"). The table is filled from the selection when the
// window is shown; cells can be typed. Every computation is the core's.

#include "kuz/construct/common_point_transformation.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QMenu;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zov::kuz::construct {

class TtransFrm : public QDialog {
    Q_OBJECT
public:
    TtransFrm(GeometryWork& work, QWidget* parent = nullptr);

    void FormShow();
    void Button3Click();    // "&Beregn"
    void Button1Click();    // "&OK"
    void Button4Click();    // "Benyt &ikke"
    void Button5Click();    // "&Slet alle"
    void P3UdpegClick();    // "&Udpeg": the map pick of the current row's side
    void Slet1Click();      // "&Slet": the current row
    void Vis1Click();       // "&Vis"
    void Panorrtil1Click(); // "Panorér til"
    // The map pick of mode 12/11 into the current row's side (the window stays in it).
    void pickPoint(const std::string& number, double xp, double yp, double z);
    // The row and side the pick and the pop-up menu work on: a click in the grid sets them.
    int currentRow() const { return m_row; }
    bool currentSideLocal() const { return m_local; }

    QTableWidget* StringGrid1 = nullptr;
    QLineEdit* Edit1 = nullptr; // "Middelfejl"
    QLineEdit* Edit2 = nullptr; // "Skalering"
    QLineEdit* Edit3 = nullptr; // "Antal punkter"
    QCheckBox* MfakCheckBox = nullptr;
    QCheckBox* D3CheckBox = nullptr;
    QCheckBox* AffinCheckBox = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* P3Udpeg = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // Set when the window serves the picture window: "&OK" hands the plane result to
    // `placePicture` (the chosen picture is placed by it) instead of moving the selection;
    // a 3D result still moves the selected points. `placePicture` answers whether it
    // placed the picture (the window stays open when it did not).
    bool pictureFlag = false;
    std::function<bool(const TransformationResult&)> placePicture;

signals:
    void pickRequested();
    // A square marker at a point of the table; with `pan` the view first centres on it.
    void markRequested(double xp, double yp, bool pan);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tableToGrid();
    void gridToTable();
    TransformationOptions options() const;
    GeometryWork& m_work;
    TransformationTable m_table;
    std::optional<TransformationResult> m_result;
    TransformationOptions m_resultOptions;
    int m_row = 0;
    bool m_local = true;
};

} // namespace zov::kuz::construct
