#include "base/ui/radio_form.h"

#include "base/ui/dialog_buttons.h"
#include "platform/qt/qt_ui_port.h"

#include <QButtonGroup>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zov::base {

TradioFrm::TradioFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TradioFrm"));
    setWindowTitle(QStringLiteral("Valg"));
    auto* layout = new QVBoxLayout(this);
    m_group = new QGroupBox(QStringLiteral("Valg"), this);
    m_group->setObjectName(QStringLiteral("RadioGroup1"));
    m_groupLayout = new QVBoxLayout(m_group);
    m_buttons = new QButtonGroup(this);
    layout->addWidget(m_group);
    QPushButton* ok = newOkButton(this);
    layout->addWidget(ok, 0, Qt::AlignRight);
    platform::pointAtWhenShown(ok);
}

void TradioFrm::setItems(const QStringList& items) {
    for (QAbstractButton* button : m_buttons->buttons()) {
        m_buttons->removeButton(button);
        delete button;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], m_group);
        m_buttons->addButton(radio, i);
        m_groupLayout->addWidget(radio);
    }
    if (!m_buttons->buttons().isEmpty())
        m_buttons->buttons().constFirst()->setFocus();
}

void TradioFrm::setItemIndex(int index) {
    if (QAbstractButton* button = m_buttons->button(index)) {
        button->setChecked(true);
        button->setFocus();
    } else if (QAbstractButton* checked = m_buttons->checkedButton()) {
        m_buttons->setExclusive(false);
        checked->setChecked(false);
        m_buttons->setExclusive(true);
    }
}

int TradioFrm::itemIndex() const {
    return m_buttons->checkedId();
}

} // namespace zov::base
