#include "terminal/ui/select_port.h"

#include "base/ui/dialog_buttons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace zov::terminal {

TSelectPort::TSelectPort(QWidget* parent, const QString& reason, const PortChoice& current)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Vælg port"));
    auto* text = new QLabel(reason);
    text->setWordWrap(true);
    m_com = new QComboBox;
    for (int n = 1; n <= 4; ++n)
        m_com->addItem(QStringLiteral("COM%1").arg(n));
    m_com->setCurrentIndex(std::clamp(current.comNumber, 1, 4) - 1);
    m_device = new QComboBox;
    m_device->setEditable(true);
    m_device->setMinimumWidth(240);
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        m_device->addItem(info.systemLocation());
    m_device->setCurrentText(QString::fromStdString(current.device));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Port:"), m_com);
    form->addRow(QStringLiteral("&Enhed:"), m_device);
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(this, buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

PortChoice TSelectPort::choice() const {
    return {m_com->currentIndex() + 1, m_device->currentText().trimmed().toStdString()};
}

std::optional<PortChoice> askPort(QWidget* parent, const QString& reason,
                                  const PortChoice& current) {
    TSelectPort dialog(parent, reason, current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace zov::terminal
