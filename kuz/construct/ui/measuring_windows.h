#pragma once
// The windows that show what the map picks measure: "Radius" (TradFrm), the radius of the
// circle about the picked centre, and "Afstand" (TafstFrm), each measured leg with its
// running sums.

#include "kuz/construct/geometry_work.h"
#include "kuz/construct/measuring.h"

#include <QDialog>

#include <array>
#include <string>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zov::kuz::construct {

class TradFrm : public QDialog {
    Q_OBJECT
public:
    TradFrm(GeometryWork& work, QWidget* parent = nullptr);
    void Button1Click(); // "&Gem"

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;

private:
    GeometryWork& m_work;
};

class TafstFrm : public QDialog {
    Q_OBJECT
public:
    TafstFrm(GeometryWork& work, QWidget* parent = nullptr);
    // One measured leg from the map clicks of mode 201/3.
    void addLeg(const std::string& number1, const PlanePoint3& p1, const std::string& number2,
                const PlanePoint3& p2);
    void Button1Click(); // "&Nulstil"

    DistanceSums sums;
    std::array<QLineEdit*, 10> Edit{}; // Edit[1] .. Edit[9] as in the form
    QPushButton* Button1 = nullptr;
    QTabWidget* PageControl1 = nullptr;

signals:
    // "&Nulstil": the window restarts the measurement.
    void restartRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void clearFields();
    GeometryWork& m_work;
};

} // namespace zov::kuz::construct
