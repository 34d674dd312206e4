#include "kuz/construct/ui/measuring_windows.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/construct/circles.h"
#include "kuz/construct/field_values.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zov::kuz::construct {

TradFrm::TradFrm(GeometryWork& work, QWidget* parent) : QDialog(parent), m_work(work) {
    setWindowTitle(QStringLiteral("Radius"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Radius"), this));
    Edit1 = new QLineEdit(this);
    layout->addWidget(Edit1);
    Button1 = new QPushButton(QStringLiteral("&Gem"), this);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &TradFrm::Button1Click);
}

void TradFrm::Button1Click() {
    const auto r = fieldNumber(platform::fromQString(Edit1->text()));
    if (!r || *r <= 0) {
        platform::ui().showError(illegalInputText);
        return;
    }
    circleWithRadius(m_work, *r);
    close();
}

TafstFrm::TafstFrm(GeometryWork& work, QWidget* parent) : QDialog(parent), m_work(work) {
    setWindowTitle(QStringLiteral("Afstand"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    for (int i = 1; i <= 9; ++i) {
        Edit[i] = new QLineEdit(this);
        Edit[i]->setReadOnly(true);
    }
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFormLayout;
    panel->addRow(QStringLiteral("Punkt 1"), Edit[4]);
    panel->addRow(QStringLiteral("Punkt 2"), Edit[5]);
    layout->addLayout(panel);
    PageControl1 = new QTabWidget(this);
    auto page = [this](const QString& title, std::initializer_list<std::pair<QString, int>> rows) {
        auto* w = new QWidget(PageControl1);
        auto* f = new QFormLayout(w);
        for (const auto& [label, index] : rows)
            f->addRow(label, Edit[index]);
        PageControl1->addTab(w, title);
    };
    page(
        QStringLiteral("2D"),
        {{QStringLiteral("Afstand"), 1}, {QStringLiteral("Sum "), 2}, {QStringLiteral("Alfa"), 3}});
    page(QStringLiteral("3D"), {{QStringLiteral("Afstand"), 6}, {QStringLiteral("Sum "), 7}});
    page(QStringLiteral("Sand"), {{QStringLiteral("Afstand"), 8}, {QStringLiteral("Sum "), 9}});
    layout->addWidget(PageControl1);
    Button1 = new QPushButton(QStringLiteral("&Nulstil"), this);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &TafstFrm::Button1Click);
}

void TafstFrm::clearFields() {
    for (int i = 1; i <= 9; ++i)
        Edit[i]->clear();
}

void TafstFrm::showEvent(QShowEvent* event) {
    clearFields();
    PageControl1->setCurrentIndex(0);
    QDialog::showEvent(event);
}

void TafstFrm::Button1Click() {
    clearFields();
    sums = {};
    emit restartRequested();
}

void TafstFrm::addLeg(const std::string& number1, const PlanePoint3& p1, const std::string& number2,
                      const PlanePoint3& p2) {
    const DistanceLeg leg = measureLeg(p1, p2, m_work.model.settings.axisOrder, sums);
    auto distance = [](double v) {
        return platform::toQString(base::trimBlanks(base::formatReal(v, 11, 3)));
    };
    Edit[4]->setText(platform::toQString(number1));
    Edit[5]->setText(platform::toQString(number2));
    Edit[1]->setText(distance(leg.plane));
    Edit[8]->setText(distance(leg.ground));
    Edit[2]->setText(distance(sums.plane));
    Edit[9]->setText(distance(sums.ground));
    if (leg.spatial) {
        Edit[6]->setText(distance(*leg.spatial));
        Edit[7]->setText(distance(sums.spatial));
    }
    const QString alfa =
        platform::toQString(base::trimBlanks(base::formatReal(leg.direction, 12, 6)));
    Edit[3]->setText(alfa);
    writeResultPoint(m_work, "1. pkt.: ", number1, p1.x, p1.y, p1.z);
    writeResultPoint(m_work, "2. pkt.: ", number2, p2.x, p2.y, p2.z);
    writeResultLine(m_work, "Afstand           : " + resultNumber(leg.plane));
    writeResultLine(m_work, "Afstand (sand)    : " + resultNumber(leg.ground));
    if (leg.spatial)
        writeResultLine(m_work, "3D-afstand        : " + resultNumber(*leg.spatial));
    writeResultLine(m_work, "Sum afstand       : " + resultNumber(sums.plane));
    writeResultLine(m_work, "Sum afstand (sand): " + resultNumber(sums.ground));
    if (leg.spatial)
        writeResultLine(m_work, "Sum 3D-afstand    : " + resultNumber(sums.spatial));
    writeResultLine(m_work, "Alfa              : " + platform::fromQString(alfa));
}

} // namespace zov::kuz::construct
