#include "terminal/ui/protocol_options_forms.h"

#include "base/ui/dialog_buttons.h"
#include "platform/number_text.h"
#include "terminal/ui/form_widgets.h"
#include "terminal/ui/terminal_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zov::terminal {

namespace {

QComboBox* handlingBox(const QStringList& items, LineEndHandling current) {
    auto* box = new QComboBox;
    box->addItems(items);
    box->setCurrentIndex(static_cast<int>(current));
    return box;
}

QLineEdit* numberField(int value, int digits) {
    auto* field = new QLineEdit(QString::number(value));
    field->setMaxLength(digits);
    field->setMaximumWidth(90);
    return field;
}

// The field as an integer; nothing when it does not read as one.
std::optional<int> fieldValue(const QLineEdit* field) {
    return platform::parseIntegerText(field->text().trimmed().toStdString());
}

using form_widgets::buddyLabel;

} // namespace

TAsciiOptionsForm::TAsciiOptionsForm(QWidget* parent, platform::Settings& settings)
    : QDialog(parent), m_settings(settings) {
    setWindowTitle(QStringLiteral("ASCII Protokol Parametre"));
    AsciiOptions& o = asciiOptions();
    readAsciiOptions(m_settings, o);

    const QStringList sendItems{QStringLiteral("Send"), QStringLiteral("Send LF Efter"),
                                QStringLiteral("Fjern")};
    const QStringList sendLfItems{QStringLiteral("Send"), QStringLiteral("Send CR Før"),
                                  QStringLiteral("Fjern")};
    const QStringList keepCrItems{QStringLiteral("Behold"), QStringLiteral("Tilføj LF efter"),
                                  QStringLiteral("Fjern")};
    const QStringList keepLfItems{QStringLiteral("Behold"), QStringLiteral("Tilføj CR før"),
                                  QStringLiteral("Fjern")};
    m_uploadCR = handlingBox(sendItems, o.uploadCR);
    m_uploadLF = handlingBox(sendLfItems, o.uploadLF);
    m_downloadCR = handlingBox(keepCrItems, o.downloadCR);
    m_downloadLF = handlingBox(keepLfItems, o.downloadLF);

    auto* send = new QGroupBox(QStringLiteral("Send"));
    auto* sendForm = new QFormLayout(send);
    sendForm->addRow(buddyLabel(QStringLiteral("&CR"), m_uploadCR), m_uploadCR);
    sendForm->addRow(buddyLabel(QStringLiteral("&LF"), m_uploadLF), m_uploadLF);
    auto* receive = new QGroupBox(QStringLiteral("Hent"));
    auto* receiveForm = new QFormLayout(receive);
    receiveForm->addRow(buddyLabel(QStringLiteral("C&R"), m_downloadCR), m_downloadCR);
    receiveForm->addRow(buddyLabel(QStringLiteral("L&F"), m_downloadLF), m_downloadLF);
    auto* groups = new QHBoxLayout;
    groups->addWidget(send);
    groups->addWidget(receive);

    m_stopCtrlZ = new QCheckBox(QStringLiteral("Stop ved ^&Z"));
    m_stopCtrlZ->setChecked(o.stopAtCtrlZ);
    m_eolChar = numberField(o.eolChar, 3);
    m_delayChar = numberField(o.delayCharMs, 5);
    m_delayLine = numberField(o.delayLineMs, 5);
    m_timeout = numberField(o.timeoutTicks, 5);
    auto* fields = new QFormLayout;
    fields->addRow(m_stopCtrlZ);
    fields->addRow(buddyLabel(QStringLiteral("&EOL Tegn"), m_eolChar), m_eolChar);
    fields->addRow(QStringLiteral("Pause efter tegn (MS)"), m_delayChar);
    fields->addRow(QStringLiteral("Pause efter linie (MS)"), m_delayLine);
    fields->addRow(buddyLabel(QStringLiteral("&Timeout (ticks)"), m_timeout), m_timeout);

    auto* buttons = new QHBoxLayout;
    base::addOkCancel(this, buttons, [this] {
        OkBtnClick();
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void TAsciiOptionsForm::OkBtnClick() {
    AsciiOptions& o = asciiOptions();
    // A field that does not read as a number leaves its setting, and the setting is saved.
    if (const auto v = fieldValue(m_eolChar); v && *v >= 0 && *v <= 255)
        o.eolChar = *v;
    if (const auto v = fieldValue(m_delayChar); v && *v >= 0)
        o.delayCharMs = *v;
    if (const auto v = fieldValue(m_delayLine); v && *v >= 0)
        o.delayLineMs = *v;
    if (const auto v = fieldValue(m_timeout); v && *v > 0)
        o.timeoutTicks = *v;
    handlingFromItem(m_uploadCR->currentIndex(), o.uploadCR);
    handlingFromItem(m_uploadLF->currentIndex(), o.uploadLF);
    handlingFromItem(m_downloadCR->currentIndex(), o.downloadCR);
    handlingFromItem(m_downloadLF->currentIndex(), o.downloadLF);
    o.stopAtCtrlZ = m_stopCtrlZ->isChecked();
    writeAsciiOptions(m_settings, o);
}

TGeneralProtocolOptionsForm::TGeneralProtocolOptionsForm(QWidget* parent,
                                                         platform::Settings& settings)
    : QDialog(parent), m_settings(settings) {
    setWindowTitle(QStringLiteral("Generelle Protokol Parametre"));
    GeneralProtocolOptions& o = generalOptions();
    readGeneralOptions(m_settings, o);
    m_savePartials = new QCheckBox(QStringLiteral("Gem afbrudte filer"));
    m_savePartials->setChecked(o.savePartials);
    m_rtsWrite = new QCheckBox(QStringLiteral("RTS ved disk-skrivning"));
    m_rtsWrite->setChecked(o.rtsWrite);
    auto* buttons = new QHBoxLayout;
    base::addOkCancel(this, buttons, [this] {
        BitBtn1Click();
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_savePartials);
    layout->addWidget(m_rtsWrite);
    layout->addLayout(buttons);
}

void TGeneralProtocolOptionsForm::BitBtn1Click() {
    GeneralProtocolOptions& o = generalOptions();
    o.savePartials = m_savePartials->isChecked();
    o.rtsWrite = m_rtsWrite->isChecked();
    writeGeneralOptions(m_settings, o);
}

} // namespace zov::terminal
