#include "terminal/ui/send_kom.h"

#include "platform/qt/qt_text.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov::terminal {

TSendKom::TSendKom(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Send Kommando til udstyr"));
    m_command = new QLineEdit;
    m_command->setMinimumWidth(260);
    m_wait = new QCheckBox(QStringLiteral("Vent på klartegn fra udstyr"));
    m_prompt = new QLineEdit(QStringLiteral("*"));
    m_prompt->setMaximumWidth(80);
    m_gsi = new QCheckBox(QStringLiteral("GSI protokol"));
    m_help = new QPlainTextEdit;
    m_help->setReadOnly(true);
    m_help->setPlainText(QStringLiteral("Geodimeter:\nHent job-fil: OM=<job>\n"
                                        "Hent area-fil:  OI=<area>\nTast <O*C> for filoversigt\n"
                                        "\nGif10:\nHent fil fra GIF10: snd<fil>\n"
                                        "Send fil til GIF10: rcv<fil>"));
    m_help->setMinimumHeight(150);
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Luk"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    auto* label = new QLabel(QStringLiteral("Kommando"));
    label->setBuddy(m_command);
    form->addRow(label, m_command);
    auto* waitRow = new QHBoxLayout;
    waitRow->addWidget(m_wait);
    waitRow->addWidget(m_prompt);
    waitRow->addStretch();
    form->addRow(waitRow);
    form->addRow(m_gsi);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_help);
    layout->addLayout(buttons);
}

SendCommandRequest TSendKom::request() const {
    SendCommandRequest r;
    r.command = platform::fromQString(m_command->text());
    r.waitForPrompt = m_wait->isChecked();
    r.prompt = platform::fromQString(m_prompt->text());
    r.lineMode = m_gsi->isChecked();
    return r;
}

std::optional<SendCommandRequest> askSendCommand(QWidget* parent) {
    TSendKom dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

} // namespace zov::terminal
