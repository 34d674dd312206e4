#pragma once
// The port and instrument dialog "Kommunikationsparametre" (TComPortOptions): chooses the
// current row of the instrument table, edits its port settings and file extension, renames
// it, saves the table to kelu2.par ("&Gem indstillinger") and keeps the flow control in the
// user's settings. The device a COM number stands for on this system is shown and set here
// too ("Enhed").
//
// The dialog edits the table in memory as the user goes: the instrument change, the baud
// and data-bit clicks, the port box, the extension and the rename are kept even after
// "&Afbryd".

#include "base/core/instrument_table.h"
#include "terminal/core/port_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zov::platform {
class Settings;
}

namespace zov::terminal {

class TComPortOptions : public QDialog {
    Q_OBJECT

public:
    // `current` is the current instrument number (1-based), changed by the dialog;
    // `portFlow` the main window's flow settings (copyPortSettings).
    TComPortOptions(QWidget* parent, base::InstrumentTable& table, int& current,
                    const FlowSettings& portFlow, platform::Settings& settings);

    // The flow settings after "&OK" (takePortSettings).
    const FlowSettings& flowSettings() const { return m_flow; }

    QComboBox* udstyr() const { return m_udstyr; }
    QComboBox* comPort() const { return m_comPort; }
    QLineEdit* device() const { return m_device; }
    QComboBox* bauds() const { return m_bauds; }
    QComboBox* paritys() const { return m_paritys; }
    QComboBox* databits() const { return m_databits; }
    QComboBox* stopbits() const { return m_stopbits; }
    QLineEdit* extension() const { return m_extension; }
    QCheckBox* dtrDsr() const { return m_dtrDsr; }
    QCheckBox* rtsCts() const { return m_rtsCts; }
    QCheckBox* softwareXmit() const { return m_softwareXmit; }
    QCheckBox* softwareRcv() const { return m_softwareRcv; }
    QLineEdit* xonChar() const { return m_xon; }
    QLineEdit* xoffChar() const { return m_xoff; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* renameButton() const { return m_rename; }

    void udstyrChange(int index);
    void Readzovcomm();
    void Button2Click();
    void OKClick();
    void Button1Click();
    void SavetoZOVComm();
    void takePortSettings();

    // The rename dialog "Ret tekst"; tests replace it. Nothing when the user closes it.
    std::function<std::optional<QString>(const QString& current)> askNewName;

private:
    base::zovcomm_type& row() { return m_table.rows[m_current]; }
    int comNumber() const;
    void showFlow();
    void storeDevice();

    base::InstrumentTable& m_table;
    int& m_current;
    FlowSettings m_flow;
    platform::Settings& m_settings;
    bool m_filling = false;

    QComboBox* m_udstyr = nullptr;
    QPushButton* m_rename = nullptr;
    QComboBox* m_comPort = nullptr;
    QLineEdit* m_device = nullptr;
    QComboBox* m_bauds = nullptr;
    QComboBox* m_paritys = nullptr;
    QComboBox* m_databits = nullptr;
    QComboBox* m_stopbits = nullptr;
    QLineEdit* m_extension = nullptr;
    QCheckBox* m_dtrDsr = nullptr;
    QCheckBox* m_rtsCts = nullptr;
    QCheckBox* m_softwareXmit = nullptr;
    QCheckBox* m_softwareRcv = nullptr;
    QLineEdit* m_xon = nullptr;
    QLineEdit* m_xoff = nullptr;
    QPushButton* m_save = nullptr;
};

// "Ret tekst": "Ny tekst for udstyr" with the current text; nothing when closed.
std::optional<QString> askInstrumentName(QWidget* parent, const QString& current);

} // namespace zov::terminal
