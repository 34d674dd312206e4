#include "kuz/construct/ui/new_point_dialog.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/construct/field_values.h"
#include "kuz/model/point_numbering.h"
#include "platform/qt/qt_text.h"
#include "platform/ui_port.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov::kuz::construct {

namespace {
QLabel* header(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}
} // namespace

TaddPktFrm::TaddPktFrm(GeometryWork& work, QWidget* parent) : QDialog(parent), m_work(work) {
    setWindowTitle(QStringLiteral("Nyt Punkt"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);

    auto* group1 = new QGroupBox(this);
    auto* g1 = new QGridLayout(group1);
    g1->addWidget(header(QStringLiteral("Punktnr"), group1), 0, 1);
    g1->addWidget(header(firstCoordinateCaption(), group1), 0, 2);
    g1->addWidget(header(secondCoordinateCaption(), group1), 0, 3);
    g1->addWidget(header(heightCaption(), group1), 0, 4);
    Label4 = new QLabel(QStringLiteral("Afs."), group1);
    Label5 = new QLabel(QStringLiteral("Afs."), group1);
    g1->addWidget(Label4, 0, 5);
    g1->addWidget(Label5, 0, 6);
    g1->addWidget(new QLabel(QStringLiteral("Pkt 1"), group1), 1, 0);
    g1->addWidget(new QLabel(QStringLiteral("Pkt 2"), group1), 2, 0);
    p1.create(group1, g1, 1, 1);
    p2.create(group1, g1, 2, 1);
    P1AEdit = new QLineEdit(group1);
    P2AEdit = new QLineEdit(group1);
    g1->addWidget(P1AEdit, 1, 5);
    g1->addWidget(P2AEdit, 1, 6);
    for (int i = 1; i <= 2; ++i) {
        auto* pick = new QPushButton(QStringLiteral("..."), group1);
        pick->setToolTip(QStringLiteral("Udpeg punkt"));
        pick->setMaximumWidth(32);
        g1->addWidget(pick, i, 7);
        connect(pick, &QPushButton::clicked, this, [this, i] { emit pickRequested(i); });
    }
    layout->addWidget(group1);

    auto* group2 = new QGroupBox(QStringLiteral("Nyt punkt"), this);
    auto* g2 = new QGridLayout(group2);
    g2->addWidget(header(QStringLiteral("Punktnr"), group2), 0, 1);
    g2->addWidget(header(firstCoordinateCaption(), group2), 0, 2);
    g2->addWidget(header(secondCoordinateCaption(), group2), 0, 3);
    g2->addWidget(header(heightCaption(), group2), 0, 4);
    g2->addWidget(header(QStringLiteral("Kode"), group2), 0, 5);
    pn.create(group2, g2, 1, 1);
    PnKodEdit = new QLineEdit(group2);
    PnKodEdit->setMaxLength(10);
    g2->addWidget(PnKodEdit, 1, 5);
    layout->addWidget(group2);

    auto* row = new QHBoxLayout;
    Button4 = new QPushButton(QStringLiteral("&Udpeg"), this);
    Button3 = new QPushButton(QStringLiteral("&Beregn"), this);
    Button1 = new QPushButton(QStringLiteral("&Gem"), this);
    Button2 = new QPushButton(QStringLiteral("&Luk"), this);
    for (QPushButton* b : {Button4, Button3, Button1})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(Button2);
    layout->addLayout(row);
    connect(Button4, &QPushButton::clicked, this, &TaddPktFrm::Button3Click);
    connect(Button3, &QPushButton::clicked, this, &TaddPktFrm::P1AEditChange);
    connect(Button1, &QPushButton::clicked, this, &TaddPktFrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    Button1->setEnabled(false);
}

void TaddPktFrm::prepare(NewPointKind kind) {
    m_kind = kind;
    setWindowTitle(platform::toQString(newPointName(kind)));
    switch (kind) {
    case NewPointKind::CircleIntersection:
        Label4->setText(QStringLiteral("Afst."));
        Label5->setText(QStringLiteral("Afst."));
        break;
    case NewPointKind::Orthogonal:
        Label4->setText(QStringLiteral("Fodp."));
        Label5->setText(QStringLiteral("Perp."));
        break;
    case NewPointKind::Polar:
        Label4->setText(QStringLiteral("Afstand:"));
        Label5->setText(QStringLiteral("Vinkel:"));
        break;
    }
    Button1->setEnabled(false);
}

void TaddPktFrm::showEvent(QShowEvent* event) {
    pn.number->setText(platform::toQString(numberAfterLastPoint(m_work)));
    PnKodEdit->setText(platform::toQString(activeCodeWith(m_work, '0')));
    UpdateXYZ(3, 0, 0, m_work.activeHeight);
    Button1->setEnabled(false);
    QDialog::showEvent(event);
    emit pickRequested(1);
}

void TaddPktFrm::UpdateXYZ(int idx, double xp, double yp, double height) {
    PointFields& f = idx == 1 ? p1 : idx == 2 ? p2 : pn;
    f.write(m_work.model.settings.axisOrder, xp, yp, height);
}

std::optional<NewPointBase> TaddPktFrm::base() const {
    const auto a = p1.read(m_work.model.settings.axisOrder);
    const auto b = p2.read(m_work.model.settings.axisOrder);
    if (!a || !b)
        return std::nullopt;
    return NewPointBase{{a->x, a->y}, {b->x, b->y}, m_work.model.settings.axisOrder};
}

void TaddPktFrm::Button3Click() {
    if (p1.numberText().empty() || p2.numberText().empty()) {
        platform::ui().showError(texts::pickBasePointsFirst);
        return;
    }
    if (const auto b = base())
        emit baseLineRequested(b->p1.x, b->p1.y, b->p2.x, b->p2.y);
    emit pickRequested(3);
}

void TaddPktFrm::pickNewPoint(double xp, double yp, const punkttype* snapped) {
    m_lastPick = {xp, yp};
    m_snapped = snapped;
    UpdateXYZ(3, xp, yp, m_work.activeHeight);
    const auto b = base();
    if (!b)
        return;
    const auto v = newPointValuesFrom(m_kind, *b, {xp, yp});
    if (!v)
        return;
    showValues(newPointValueTexts(m_kind, *v));
    Button1->setEnabled(true);
}

void TaddPktFrm::showValues(const std::array<std::string, 2>& texts) {
    P1AEdit->setText(platform::toQString(texts[0]));
    P2AEdit->setText(platform::toQString(texts[1]));
}

void TaddPktFrm::P1AEditChange() {
    auto& ui = platform::ui();
    const auto b = base();
    const auto s1 = fieldNumber(platform::fromQString(P1AEdit->text()));
    const auto s2 = fieldNumber(platform::fromQString(P2AEdit->text()));
    if (!b || !s1 || !s2) {
        ui.showError(illegalInputText);
        return;
    }
    const auto p = constructNewPoint(m_kind, *b, *s1, *s2, m_lastPick);
    if (!p) {
        ui.showError(m_kind == NewPointKind::CircleIntersection ? texts::noIntersection
                                                                : texts::computationFailed);
        return;
    }
    m_lastPick = *p;
    UpdateXYZ(3, p->x, p->y, m_work.activeHeight);
    Button1->setEnabled(true);
    emit markRequested(p->x, p->y);
}

void TaddPktFrm::Button1Click() {
    const std::string& axis = m_work.model.settings.axisOrder;
    const auto p = pn.read(axis);
    const std::string number = pn.numberText();
    if (!p || number.empty()) {
        platform::ui().showError(illegalInputText);
        return;
    }
    NewPointFields f;
    f.p1Number = p1.numberText();
    f.p2Number = p2.numberText();
    f.p1Fields = p1.texts();
    f.p2Fields = p2.texts();
    f.value1 = platform::fromQString(P1AEdit->text());
    f.value2 = platform::fromQString(P2AEdit->text());
    f.number = number;
    f.code = base::trimBlanks(platform::fromQString(PnKodEdit->text()));
    f.x = p->x;
    f.y = p->y;
    f.z = p->z;
    f.snapped = m_snapped;
    storeNewPoint(m_work, m_kind, f);
    Button1->setEnabled(false);
    pn.number->setText(platform::toQString(numberAfterLastPoint(m_work)));
}

} // namespace zov::kuz::construct
