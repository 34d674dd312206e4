#pragma once
// The main window of zovterm (TMainForm, "ZOV Seriel Kommunikation"): the terminal on the
// serial port of the current instrument, the uploads and downloads in ASCII mode and by the
// line handshake, and the settings dialogs.
//
// The transfers run inside their button handlers, as the serial pack's did: the window
// keeps painting in every wait and takes commands where the protocol lets it, while the
// commands that would disturb a transfer are disabled.

#include "platform/system_path.h"
#include "terminal/core/port_settings.h"
#include "terminal/port/serial_port_stream.h"
#include "terminal/ui/select_port.h"
#include "terminal/ui/send_kom.h"

#include <QMainWindow>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QTimer;

namespace zov::platform {
class Settings;
}

namespace zov::base {
class TRegForm;
}

namespace zov::terminal {

class TerminalView;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    static inline const QString caption = QStringLiteral("ZOV Seriel Kommunikation");

    explicit TMainForm(platform::Settings& settings, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The start-up with the program's arguments (without the program name); false when the
    // program ends at once. `splash` shows the splash window for its second.
    bool FormCreate(const QStringList& arguments, bool splash = true);

    bool FileOpen();
    bool readParameterFiles();
    bool OpenComPort();
    void closeComPort();
    void showPortStatus();
    void portOpened();

    void UploadBtnClick();
    void SendToInstrument();
    void DownloadBtnClick();
    void SendCommand();
    void AfbrydBClick();
    void S1Click();
    void Ascii1Click();
    void Generellle1Click();
    void FontClick();
    void AboutClick();

    // The dialogs the commands ask, replaceable by tests.
    std::function<std::optional<SendCommandRequest>()> sendCommandDialog;
    std::function<std::optional<PortChoice>(const QString& reason, const PortChoice& current)>
        portDialog;
    std::function<std::optional<QString>()> projectDialog;

    QString statusSection(int index) const;
    TerminalView* terminalView() const { return m_terminal; }
    SerialPortStream& port() { return m_port; }
    int currentInstrument() const { return m_current; }
    const FlowSettings& flowSettings() const { return m_flow; }
    bool lineMode() const { return m_lineMode; }
    bool transferActive() const { return m_transfer; }
    bool endRequested() const { return m_end; }
    bool halfDuplex() const { return m_halfDuplex; }
    QAction* abortAction() const { return m_abort; }
    const platform::SystemPath& rawDataFolder() const { return m_rawDataFolder; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void setTransferActive(bool active);
    void endProgram();
    // False, after saying so, when there is no open port to transfer on.
    bool portReady();
    void receiveForTerminal();
    void onPortLost();
    // While the port is gone outside a transfer, its device is tried again every second,
    // so a replugged cable or a restarted serial bridge is taken up by itself.
    void tryReopen();
    void showMessage(const std::string& text);
    std::optional<std::string> chooseFile(bool save);
    void ProtocolProtocolFinish(const std::vector<std::string>& notes);
    void uploadLineMode(const std::string& file);
    void uploadProtocolMode(const std::string& file);
    void downloadLineMode(const std::string& file);
    void downloadProtocolMode(const std::string& file);
    std::string deviceText() const;

    platform::Settings& m_settings;
    SerialPortStream m_port;
    EventLoopClock m_clock;
    FlowSettings m_flow;
    int m_current = 1;
    bool m_parametersRead = false;
    bool m_lineMode = false;
    bool m_transfer = false;
    bool m_cancel = false;
    bool m_lineUpload = false;
    bool m_closeAfterTransfer = false;
    bool m_end = false;
    bool m_closing = false;
    bool m_halfDuplex = false;
    platform::SystemPath m_rawDataFolder;

    QTimer* m_reopen = nullptr;
    std::string m_lostDevice;

    TerminalView* m_terminal = nullptr;
    std::vector<QLabel*> m_sections;
    base::TRegForm* m_regForm = nullptr;
    QAction* m_open = nullptr;
    QAction* m_upload = nullptr;
    QAction* m_download = nullptr;
    QAction* m_portOptions = nullptr;
    QAction* m_command = nullptr;
    QAction* m_abort = nullptr;
    std::vector<QAction*> m_idleOnly; // disabled while a transfer runs
};

} // namespace zov::terminal
