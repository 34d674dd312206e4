#pragma once
// `TaddPktFrm` ("Nyt Punkt", retitled per construction): one new point from two base
// points and two values, by circle intersection (701), orthogonally (702) or polarly
// (703). The map picks reach it through `UpdateXYZ` and `pickNewPoint`; "&Beregn"
// computes with the core, "&Gem" stores the point.

#include "kuz/construct/new_point.h"
#include "kuz/construct/ui/point_fields.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zov::kuz::construct {

class TaddPktFrm : public QDialog {
    Q_OBJECT
public:
    TaddPktFrm(GeometryWork& work, QWidget* parent = nullptr);

    // The menu handler's set-up: construction type, caption and the value labels.
    void prepare(NewPointKind kind);

    void UpdateXYZ(int idx, double xp, double yp, double height);
    // The pick of the approximate new point: the two values computed back from it.
    void pickNewPoint(double xp, double yp, const punkttype* snapped = nullptr);
    // The two value fields (after a pick, and while the mouse moves before it).
    void showValues(const std::array<std::string, 2>& texts);
    // The base points as the fields hold them; nothing while one is no number.
    std::optional<NewPointBase> base() const;
    NewPointKind kind() const { return m_kind; }

    void Button3Click();  // "&Udpeg"
    void P1AEditChange(); // "&Beregn"
    void Button1Click();  // "&Gem"

    PointFields p1, p2, pn;
    QLineEdit* P1AEdit = nullptr;
    QLineEdit* P2AEdit = nullptr;
    QLineEdit* PnKodEdit = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Button1 = nullptr; // "&Gem"
    QPushButton* Button2 = nullptr; // "&Luk"
    QPushButton* Button3 = nullptr; // "&Beregn"
    QPushButton* Button4 = nullptr; // "&Udpeg"

signals:
    // The window starts the pick: 1 and 2 the base points, 3 the new point.
    void pickRequested(int step);
    // A square marker on the map at a computed point, and the base line before the pick
    // of the new point (model xp, yp).
    void markRequested(double xp, double yp);
    void baseLineRequested(double x1, double y1, double x2, double y2);

protected:
    void showEvent(QShowEvent* event) override;

private:
    GeometryWork& m_work;
    NewPointKind m_kind = NewPointKind::CircleIntersection;
    PlanePoint m_lastPick;
    const punkttype* m_snapped = nullptr;
};

} // namespace zov::kuz::construct
