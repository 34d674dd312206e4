#include "terminal/ui/com_port_options.h"

#include "base/core/text.h"
#include "base/ui/dialog_buttons.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"
#include "platform/ui_port.h"
#include "terminal/ui/form_widgets.h"
#include "terminal/ui/terminal_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov::terminal {

using platform::fromQString;
using platform::toQString;

namespace {

const QStringList baudItems{"300",  "600",   "1200",  "2400", "4800",
                            "9600", "19200", "38400", "57600"};
const QStringList parityItems{"None", "Odd", "Even", "Mark", "Space"};
const char parityLetters[] = "NOEMS";

QComboBox* listBox(const QStringList& items) {
    auto* box = new QComboBox;
    box->addItems(items);
    return box;
}

// Selects the item `text`; a value the list lacks (115200 written by hand) is added, so
// that saving the row never changes it behind the user's back.
void selectText(QComboBox* box, const QString& text) {
    int index = box->findText(text);
    if (index < 0 && !text.isEmpty()) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

using form_widgets::buddyLabel;

} // namespace

std::optional<QString> askInstrumentName(QWidget* parent, const QString& current) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Ret tekst"));
    auto* field = new QLineEdit(current);
    field->setMinimumWidth(300);
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(buddyLabel(QStringLiteral("Ny tekst for udstyr"), field));
    layout->addWidget(field);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return field->text();
}

TComPortOptions::TComPortOptions(QWidget* parent, base::InstrumentTable& table, int& current,
                                 const FlowSettings& portFlow, platform::Settings& settings)
    : QDialog(parent), m_table(table), m_current(current), m_flow(portFlow), m_settings(settings) {
    askNewName = [this](const QString& name) { return askInstrumentName(this, name); };
    setWindowTitle(QStringLiteral("Kommunikationsparametre: ") +
                   QString::fromStdString(m_table.fileName));

    m_udstyr = new QComboBox;
    m_udstyr->setMinimumWidth(280);
    m_rename = new QPushButton(QStringLiteral("Ret"));
    auto* instrument = new QGroupBox(QStringLiteral("Vælg udstyr"));
    auto* instrumentRow = new QHBoxLayout(instrument);
    instrumentRow->addWidget(m_udstyr, 1);
    instrumentRow->addWidget(m_rename);

    m_comPort = listBox({"1", "2", "3", "4"});
    m_device = new QLineEdit;
    m_device->setMinimumWidth(180);
    m_bauds = listBox(baudItems);
    m_paritys = listBox(parityItems);
    m_databits = listBox({"8", "7", "6", "5"});
    m_stopbits = listBox({"1", "2"});
    m_extension = new QLineEdit;
    m_extension->setMaxLength(3);
    m_extension->setMaximumWidth(60);

    auto* port = new QGroupBox(QStringLiteral("Port"));
    auto* portForm = new QFormLayout(port);
    portForm->addRow(QStringLiteral("Vælg comport"), m_comPort);
    portForm->addRow(buddyLabel(QStringLiteral("&Enhed:"), m_device), m_device);
    portForm->addRow(buddyLabel(QStringLiteral("&Baud:"), m_bauds), m_bauds);
    portForm->addRow(buddyLabel(QStringLiteral("&Paritet:"), m_paritys), m_paritys);
    portForm->addRow(buddyLabel(QStringLiteral("&Databit:"), m_databits), m_databits);
    portForm->addRow(buddyLabel(QStringLiteral("&Stopbit:"), m_stopbits), m_stopbits);
    portForm->addRow(QStringLiteral("Vælg filextension"), m_extension);

    m_dtrDsr = new QCheckBox(QStringLiteral("DTR/DSR"));
    m_rtsCts = new QCheckBox(QStringLiteral("RTS/CTS"));
    m_softwareXmit = new QCheckBox(QStringLiteral("Software send"));
    m_softwareRcv = new QCheckBox(QStringLiteral("Software modtag"));
    m_xon = new QLineEdit;
    m_xoff = new QLineEdit;
    m_xon->setMaxLength(3);
    m_xoff->setMaxLength(3);
    auto* flow = new QGroupBox(QStringLiteral("&Flow kontrol"));
    auto* flowGrid = new QGridLayout(flow);
    flowGrid->addWidget(m_dtrDsr, 0, 0);
    flowGrid->addWidget(m_rtsCts, 1, 0);
    flowGrid->addWidget(m_softwareXmit, 2, 0);
    flowGrid->addWidget(m_softwareRcv, 3, 0);
    flowGrid->addWidget(new QLabel(QStringLiteral("Xon char:")), 4, 0);
    flowGrid->addWidget(m_xon, 4, 1);
    flowGrid->addWidget(new QLabel(QStringLiteral("Xoff char:")), 5, 0);
    flowGrid->addWidget(m_xoff, 5, 1);
    flowGrid->setRowStretch(6, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(port);
    middle->addWidget(flow);

    m_save = new QPushButton(QStringLiteral("&Gem indstillinger"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    base::addOkCancel(this, buttons, [this] { OKClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instrument);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // FormCreate: one item per row read, the current one selected.
    const int rows = std::clamp(m_table.rowsRead, 1, base::instrumentRowCount);
    for (int r = 1; r <= rows; ++r)
        m_udstyr->addItem(toQString(m_table.rows[r].besk));
    if (m_current < 1 || m_current > rows)
        m_current = 1;
    m_udstyr->setCurrentIndex(m_current - 1);
    udstyrChange(m_current - 1);

    readFlowSettings(m_settings, m_flow);
    showFlow();

    connect(m_udstyr, &QComboBox::activated, this, &TComPortOptions::udstyrChange);
    connect(m_rename, &QPushButton::clicked, this, &TComPortOptions::Button2Click);
    connect(m_save, &QPushButton::clicked, this, &TComPortOptions::Button1Click);
    connect(m_bauds, &QComboBox::activated, this, [this] {
        if (!m_filling)
            row().baud = fromQString(m_bauds->currentText());
    });
    connect(m_databits, &QComboBox::activated, this, [this] {
        if (!m_filling)
            row().databit = fromQString(m_databits->currentText());
    });
    connect(m_comPort, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        row().comnr = fromQString(m_comPort->currentText());
        m_device->setText(QString::fromStdString(deviceForCom(m_settings, comNumber())));
    });
    connect(m_extension, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = m_extension->cursorPosition();
            m_extension->setText(upper);
            m_extension->setCursorPosition(cursor);
        }
        row().defext = fromQString(upper);
    });
}

int TComPortOptions::comNumber() const {
    return std::max(1, m_comPort->currentText().toInt());
}

void TComPortOptions::udstyrChange(int index) {
    if (index < 0)
        return;
    m_table.rows[m_current].active = "1";
    m_current = index + 1;
    row().active = "2";
    Readzovcomm();
}

void TComPortOptions::Readzovcomm() {
    m_filling = true;
    const base::zovcomm_type& r = row();
    const auto number = [](const std::string& t) {
        return platform::parseIntegerText(base::trimBlanks(t)).value_or(1);
    };
    selectText(m_comPort, QString::number(number(r.comnr)));
    m_stopbits->setCurrentIndex(std::clamp(number(r.stopbit) - 1, 0, 1));
    const auto parity = parityFromLetter(r.parity);
    m_paritys->setCurrentIndex(parity ? static_cast<int>(*parity) : -1);
    selectText(m_databits, toQString(base::trimBlanks(r.databit)));
    selectText(m_bauds, toQString(base::trimBlanks(r.baud)));
    m_extension->setText(toQString(r.defext));
    m_device->setText(QString::fromStdString(deviceForCom(m_settings, comNumber())));
    m_filling = false;
}

void TComPortOptions::showFlow() {
    m_dtrDsr->setChecked(m_flow.dtrDsr);
    m_rtsCts->setChecked(m_flow.rtsCts);
    m_softwareXmit->setChecked(m_flow.softwareSend);
    m_softwareRcv->setChecked(m_flow.softwareReceive);
    m_xon->setText(QString::number(m_flow.xonChar));
    m_xoff->setText(QString::number(m_flow.xoffChar));
}

void TComPortOptions::Button2Click() {
    const auto name = askNewName(toQString(row().besk));
    if (!name)
        return;
    row().besk = fromQString(*name);
    const int index = m_current - 1;
    m_udstyr->setItemText(index, *name);
    m_udstyr->setCurrentIndex(index);
}

void TComPortOptions::SavetoZOVComm() {
    base::zovcomm_type& r = row();
    if (m_bauds->currentIndex() >= 0)
        r.baud = fromQString(m_bauds->currentText());
    if (m_paritys->currentIndex() >= 0)
        r.parity = std::string(1, parityLetters[m_paritys->currentIndex()]);
    if (m_databits->currentIndex() >= 0)
        r.databit = fromQString(m_databits->currentText());
    r.stopbit = fromQString(m_stopbits->currentText());
    r.comnr = fromQString(m_comPort->currentText());
    r.besk = fromQString(m_udstyr->currentText());
    r.defext = fromQString(m_extension->text().toUpper());
}

void TComPortOptions::storeDevice() {
    const std::string device = m_device->text().trimmed().toStdString();
    const int com = comNumber();
    if (!device.empty() && device != deviceForCom(m_settings, com))
        setDeviceForCom(m_settings, com, device);
}

void TComPortOptions::OKClick() {
    row().active = "2";
    SavetoZOVComm();
    storeDevice();
    takePortSettings();
    accept();
}

void TComPortOptions::Button1Click() {
    SavetoZOVComm();
    storeDevice();
    if (base::writeInstrumentTable()) {
        setWindowTitle(QStringLiteral("Kommunikationsparametre: ") +
                       QString::fromStdString(m_table.fileName));
        platform::ui().showInfo("Parametre gemt", "Kommunikationsparametre");
    }
}

void TComPortOptions::takePortSettings() {
    // A character field that reads as a number sets the character; both are written.
    const auto character = [](const QLineEdit* field) -> std::optional<int> {
        const auto v = platform::parseIntegerText(field->text().trimmed().toStdString());
        if (v && *v >= 0 && *v <= 255)
            return v;
        return std::nullopt;
    };
    if (const auto c = character(m_xon))
        m_flow.xonChar = *c;
    if (const auto c = character(m_xoff))
        m_flow.xoffChar = *c;
    m_flow.dtrDsr = m_dtrDsr->isChecked();
    m_flow.rtsCts = m_rtsCts->isChecked();
    m_flow.softwareSend = m_softwareXmit->isChecked();
    m_flow.softwareReceive = m_softwareRcv->isChecked();
    writeFlowSettings(m_settings, m_flow);
}

} // namespace zov::terminal
