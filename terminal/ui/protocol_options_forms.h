#pragma once
// The two protocol option dialogs of "&Parametre", "Proto&kol": "ASCII Protokol Parametre"
// (TAsciiOptionsForm) and "Generelle Protokol Parametre" (TGeneralProtocolOptionsForm).
// Opening either applies the saved values to the run's settings at once; "&OK" takes the
// controls into the settings and saves them.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zov::platform {
class Settings;
}

namespace zov::terminal {

class TAsciiOptionsForm : public QDialog {
    Q_OBJECT

public:
    TAsciiOptionsForm(QWidget* parent, platform::Settings& settings);

    QComboBox* uploadCR() const { return m_uploadCR; }
    QComboBox* uploadLF() const { return m_uploadLF; }
    QComboBox* downloadCR() const { return m_downloadCR; }
    QComboBox* downloadLF() const { return m_downloadLF; }
    QCheckBox* stopCtrlZ() const { return m_stopCtrlZ; }
    QLineEdit* eolChar() const { return m_eolChar; }
    QLineEdit* delayChar() const { return m_delayChar; }
    QLineEdit* delayLine() const { return m_delayLine; }
    QLineEdit* timeout() const { return m_timeout; }

    void OkBtnClick();

private:
    platform::Settings& m_settings;
    QComboBox* m_uploadCR = nullptr;
    QComboBox* m_uploadLF = nullptr;
    QComboBox* m_downloadCR = nullptr;
    QComboBox* m_downloadLF = nullptr;
    QCheckBox* m_stopCtrlZ = nullptr;
    QLineEdit* m_eolChar = nullptr;
    QLineEdit* m_delayChar = nullptr;
    QLineEdit* m_delayLine = nullptr;
    QLineEdit* m_timeout = nullptr;
};

class TGeneralProtocolOptionsForm : public QDialog {
    Q_OBJECT

public:
    TGeneralProtocolOptionsForm(QWidget* parent, platform::Settings& settings);

    QCheckBox* savePartials() const { return m_savePartials; }
    QCheckBox* rtsWrite() const { return m_rtsWrite; }

    void BitBtn1Click();

private:
    platform::Settings& m_settings;
    QCheckBox* m_savePartials = nullptr;
    QCheckBox* m_rtsWrite = nullptr;
};

} // namespace zov::terminal
