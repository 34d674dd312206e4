#pragma once
// `TKonsPktForm` ("Konstruktions-punkter"): the line constructions, one window for all
// of them, prepared per construction type (801-804, 810-812) by the menu handler. The
// map picks reach it through `UpdateXYZ`; "&Beregn" and "&Gem" call the core.

#include "kuz/construct/construction_points.h"
#include "kuz/construct/ui/point_fields.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zov::kuz::construct {

class TKonsPktForm : public QDialog {
    Q_OBJECT
public:
    TKonsPktForm(GeometryWork& work, QWidget* parent = nullptr);

    // The opening handler's set-up of caption, groups and buttons.
    void prepare(int constructionType);
    // Points 1-4, or the new point for idx 5.
    void UpdateXYZ(int idx, double xp, double yp, double height);

    void Button3Click(); // "&Beregn"
    void Button1Click(); // "&Gem"

    std::array<PointFields, 4> points;
    // The model points under the picked segments (set by the window's line picks).
    std::array<punkttype*, 4> pickedVertices{};
    PointFields newPoint;
    QLineEdit* PnKodEdit = nullptr;
    QLineEdit* paralEdit1 = nullptr;
    QLineEdit* paralEdit2 = nullptr;
    QLineEdit* VinkelEdit1 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

signals:
    // The window starts a pick: a point 1-4 (mode 12/1) or line 1 or 2 (modes 13/1, 13/2).
    void pointPickRequested(int point);
    void linePickRequested(int line);
    // A square marker on the map at a computed point (model xp, yp).
    void markRequested(double xp, double yp);

private:
    std::optional<FourPoints> readPoints();
    void prepareNewPoint();
    void storeIntersection();
    GeometryWork& m_work;
    int m_type = 801;
    std::optional<LineIntersection> m_cut;
};

} // namespace zov::kuz::construct
