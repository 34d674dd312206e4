#pragma once
// The small windows of the map commands: the find-point dialog `TFindForm` ("Find
// Punkt"), the radius window `TradFrm` ("Radius") and the distance read-out `TafstFrm`
// ("Afstand"). The coordinate dialog has its own file.

#include "kuz/construct/small_dialogs.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace zov::kuz::construct {

class TFindForm : public QDialog {
    Q_OBJECT
public:
    TFindForm(const Model& model, QWidget* parent = nullptr);
    // The search text "&OK" left (what the find routine of the model looks for).
    std::string searchText() const;

    QLineEdit* Edit1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const Model& m_model;
};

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
