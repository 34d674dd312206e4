#pragma once
// `TtransFrm` ("Transformation"): the common-point table, the fit ("&Beregn") and its
// application to the selection ("&OK"). The table is filled from the selection when the
// window is shown; cells can be typed. Every computation is the core's.

#include "kuz/construct/common_point_transformation.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zov::kuz::construct {

class TtransFrm : public QDialog {
    Q_OBJECT
public:
    TtransFrm(GeometryWork& work, QWidget* parent = nullptr);

    void FormShow();
    void Button3Click(); // "&Beregn"
    void Button1Click(); // "&OK"
    void Button4Click(); // "Benyt &ikke"
    void Button5Click(); // "&Slet alle"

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
};

} // namespace zov::kuz::construct
