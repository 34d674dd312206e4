#include "terminal/ui/main_form.h"

#include "base/core/admin_lines.h"
#include "base/core/instrument_table.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_file.h"
#include "base/ui/open_proj.h"
#include "base/ui/reg_form.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"
#include "platform/ui_port.h"
#include "terminal/core/ascii_protocol.h"
#include "terminal/core/line_transfer.h"
#include "terminal/core/received_check.h"
#include "terminal/core/waits.h"
#include "terminal/ui/com_port_options.h"
#include "terminal/ui/protocol_options_forms.h"
#include "terminal/ui/terminal_options.h"
#include "terminal/ui/terminal_splash.h"
#include "terminal/ui/terminal_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <fstream>
#include <functional>
#include <sstream>

namespace zov::terminal {

using namespace platform::literals;
using platform::toQString;

namespace {

std::string count(std::size_t n) {
    return platform::integerText(static_cast<long long>(n), 0);
}

// "1 linie", "3 linier".
std::string lineCount(std::size_t n) {
    return base::countedText(n, "linie", "linier");
}

// The status line's count while a transfer runs, shown once a frame: a label's new text
// lays out the status bar again, and the count moves with every line or byte. The last
// count is always shown.
class PacedCount {
public:
    PacedCount(QLabel* label, const Clock& clock, std::function<QString(std::size_t)> text)
        : m_label(label), m_clock(clock), m_text(std::move(text)) {}
    PacedCount(const PacedCount&) = delete;
    PacedCount& operator=(const PacedCount&) = delete;
    ~PacedCount() { show(); }

    void set(std::size_t n) {
        m_count = n;
        m_pending = true;
        if (m_shownAt < 0 || m_clock.nowMs() - m_shownAt >= Clock::windowFrameMs)
            show();
    }

private:
    void show() {
        if (!m_pending)
            return;
        m_label->setText(m_text(m_count));
        m_shownAt = m_clock.nowMs();
        m_pending = false;
    }

    QLabel* m_label;
    const Clock& m_clock;
    std::function<QString(std::size_t)> m_text;
    std::size_t m_count = 0;
    bool m_pending = false;
    std::int64_t m_shownAt = -1;
};

// The download's lines on their way to the file, looked at on the way.
class CheckingSink : public LineSink {
public:
    explicit CheckingSink(LineSink& next) : m_next(next) {}
    bool append(std::string_view bytes) override {
        check.add(bytes);
        return m_next.append(bytes);
    }
    bool endLine() override { return m_next.endLine(); }
    ReceivedCheck check;

private:
    LineSink& m_next;
};

std::string damagedDataText(const ReceivedCheck& check, const std::string& file) {
    return std::string("Data ser ud til at være beskadigede: "_cp) + count(check.unreadable()) +
           std::string(" af "_cp) + count(check.bytes()) +
           std::string(" modtagne tegn kan ikke læses (passer baudrate, paritet og databit til "
                       "udstyret?). Det modtagne er gemt i "_cp) +
           file + ".";
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return s.str();
}

// The download's lines into the atomic writer, each ended by CR LF.
class WriterSink : public LineSink {
public:
    explicit WriterSink(platform::AtomicFileWriter& writer) : m_writer(writer) {}
    bool append(std::string_view bytes) override { return m_writer.append(bytes); }
    bool endLine() override { return m_writer.append("\r\n"); }

private:
    platform::AtomicFileWriter& m_writer;
};

} // namespace

TMainForm::TMainForm(platform::Settings& settings, QWidget* parent)
    : QMainWindow(parent), m_settings(settings) {
    setWindowTitle(caption);
    sendCommandDialog = [this] { return askSendCommand(this); };
    portDialog = [this](const QString& reason, const PortChoice& current) {
        return askPort(this, reason, current);
    };
    projectDialog = [this]() -> std::optional<QString> {
        base::Topenproj dialog(this, platform::toQString(base::settings().projectFolder));
        dialog.setWindowTitle(QStringLiteral("ZOV - Åbn Projektdirectory"));
        dialog.setNewFolderVisible(false);
        dialog.setInitialiseVisible(false);
        dialog.setCatalogueVisible(false);
        dialog.setTag(0);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.folder();
    };

    m_terminal = new TerminalView(this);
    setCentralWidget(m_terminal);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        label->setMinimumWidth(i == 0 ? 160 : 120);
        statusBar()->addWidget(label, i == 3 ? 1 : 0);
        m_sections.push_back(label);
    }
    buildMenus();
    m_regForm = new base::TRegForm(this);
    m_regForm->setRegKey(windowKey);
    resize(760, 520);

    connect(m_terminal, &TerminalView::keyBytes, this, [this](const QByteArray& bytes) {
        if (m_transfer || !m_port.isOpen())
            return;
        m_port.send(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        m_port.processPortEvents();
        if (m_halfDuplex)
            m_terminal->feed(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
    connect(&m_port, &SerialPortStream::dataArrived, this, &TMainForm::receiveForTerminal);
    connect(&m_port, &SerialPortStream::portLost, this, &TMainForm::onPortLost,
            Qt::QueuedConnection);
    m_reopen = new QTimer(this);
    m_reopen->setInterval(1000);
    connect(m_reopen, &QTimer::timeout, this, &TMainForm::tryReopen);
}

TMainForm::~TMainForm() = default;

void TMainForm::buildMenus() {
    auto action = [this](const QString& text, auto slot) {
        auto* a = new QAction(text, this);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_open = action(QStringLiteral("Å&bn Projekt ..."), [this] { FileOpen(); });
    m_upload = action(QStringLiteral("&Send"), [this] { UploadBtnClick(); });
    m_download = action(QStringLiteral("&Hent"), [this] { DownloadBtnClick(); });
    auto* clear = action(QStringLiteral("&Ryd vindue"), [this] { m_terminal->clearScreen(); });
    auto* quit = action(QStringLiteral("&Afslut"), [this] { close(); });
    auto* copy = action(QStringLiteral("Kopier"), [this] { m_terminal->copy(); });
    auto* font = action(QStringLiteral("&Skrifttype"), [this] { FontClick(); });
    m_portOptions = action(QStringLiteral("&Parametre"), [this] { S1Click(); });
    auto* duplex = action(QStringLiteral("&Duplex"), [this] { m_halfDuplex = !m_halfDuplex; });
    duplex->setCheckable(true);
    auto* general = action(QStringLiteral("&Generellle"), [this] { Generellle1Click(); });
    auto* ascii = action(QStringLiteral("&ASCII"), [this] { Ascii1Click(); });
    auto* about = action(QStringLiteral("Om ..."), [this] { AboutClick(); });

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Filer"));
    file->addAction(m_open);
    file->addAction(m_upload);
    file->addAction(m_download);
    file->addAction(clear);
    file->addSeparator();
    file->addAction(quit);
    menuBar()->addMenu(QStringLiteral("&Redigér"))->addAction(copy);
    QMenu* parameters = menuBar()->addMenu(QStringLiteral("&Parametre"));
    parameters->addAction(font);
    parameters->addAction(m_portOptions);
    parameters->addAction(duplex);
    QMenu* protocol = parameters->addMenu(QStringLiteral("Proto&kol"));
    protocol->addAction(general);
    protocol->addAction(ascii);
    menuBar()->addMenu(QStringLiteral("&Hjælp"))->addAction(about);

    QToolBar* tools = addToolBar(QStringLiteral("Værktøjer"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto tool = [&](const QString& text, QAction* target, const QString& hint = {}) {
        auto* a = tools->addAction(text);
        a->setToolTip(hint.isEmpty() ? text : hint);
        connect(a, &QAction::triggered, target, &QAction::trigger);
        return a;
    };
    m_idleOnly = {m_open, m_upload, m_download, m_portOptions, general, ascii, font, clear};
    m_idleOnly.push_back(tool(QStringLiteral("Åbn nyt ZOV directory"), m_open));
    m_idleOnly.push_back(tool(QStringLiteral("Send data til udstyr"), m_upload));
    m_idleOnly.push_back(tool(QStringLiteral("Hent data fra udstyr"), m_download));
    m_idleOnly.push_back(tool(QStringLiteral("Kommunikations parametre"), m_portOptions));
    m_command = tools->addAction(QStringLiteral("Kommando"));
    m_command->setToolTip(QStringLiteral("Send kommando til udstyr"));
    connect(m_command, &QAction::triggered, this, [this] { SendCommand(); });
    m_idleOnly.push_back(m_command);
    m_abort = tools->addAction(QStringLiteral("Afbryd"));
    m_abort->setToolTip(QStringLiteral("Afbryd datatransmission"));
    connect(m_abort, &QAction::triggered, this, [this] { AfbrydBClick(); });
}

QString TMainForm::statusSection(int index) const {
    return m_sections.at(static_cast<std::size_t>(index))->text();
}

void TMainForm::showMessage(const std::string& text) {
    platform::ui().showMessage(text, platform::fromQString(caption));
}

bool TMainForm::FormCreate(const QStringList& arguments, bool splash) {
    if (splash) {
        TerminalSplash window;
        window.show();
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        window.close();
    }
    m_abort->setVisible(false);
    const QString programFolder = QCoreApplication::applicationDirPath();
    QDir::setCurrent(programFolder);
    base::settings().programFolder = platform::pathFromQString(programFolder + QLatin1Char('/'));
    m_parametersRead = false;

    if (arguments.isEmpty()) {
        showMessage(" Program startes med: ZOVCOMM <ZOVDIR> !");
        if (!FileOpen())
            return false;
    } else {
        QString folder = arguments.front().trimmed();
        // A trailing separator ("C:\\ZOV\\PROJ\\" from a Windows host's command line) goes.
        while (folder.size() > 1 &&
               (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))))
            folder.chop(1);
        if (!QDir::setCurrent(folder)) {
            showMessage(std::string("Directory ") + platform::fromQString(folder) +
                        " findes ikke!");
            m_end = true;
            return false;
        }
        base::settings().projectFolder = platform::pathFromQString(folder);
        if (!readParameterFiles())
            return false;
    }
    m_current = currentInstrumentRow(base::instrumentTable());
    m_closing = false;
    if (!OpenComPort() && m_end)
        return false;
    m_sections[3]->clear();
    asciiOptions() = AsciiOptions{};
    return true;
}

bool TMainForm::FileOpen() {
    const auto folder = projectDialog();
    if (!folder) {
        if (!m_parametersRead) {
            m_end = true;
            return false;
        }
        return true;
    }
    base::settings().projectFolder = platform::pathFromQString(*folder);
    QDir::setCurrent(*folder);
    if (!readParameterFiles()) {
        if (isVisible())
            endProgram(); // a parameter file that cannot be read ends the program
        return false;
    }
    m_current = currentInstrumentRow(base::instrumentTable());
    if (m_port.isOpen() || m_parametersRead)
        OpenComPort();
    return true;
}

bool TMainForm::readParameterFiles() {
    platform::SystemPath& folder = base::settings().projectFolder;
    folder = folder.withoutTrailingSeparator();
    if (base::readProjectParameters() != 0 || base::readProjectAdmin() != 0 ||
        base::readInstrumentTable() != 0) {
        m_end = true;
        return false;
    }
    // Entry 51 as the file has it: the reader fills a missing one with its default.
    base::ProjectParameters inFile;
    if (const auto lines = base::readTextLines(base::projectParameters().fileName))
        base::parseProjectParameterLines(*lines, inFile);
    if (base::trimBlanks(inFile.value(51)).empty()) {
        base::projectParameters().setValue(51, base::nameForFile(folder) + "/");
        base::writeProjectParameters();
    }
    // The raw-data folder (standard folder 6); the project folder when it does not exist
    // here (a Windows path from a project made there).
    const platform::SystemPath raw =
        platform::SystemPath::fromText(base::trimBlanks(base::projectParameters().value(56)));
    m_rawDataFolder = !raw.empty() && platform::folderExists(raw.native()) ? raw : folder;
    m_parametersRead = true;
    setWindowTitle(caption + QStringLiteral(" - ") + platform::toQString(folder));
    return true;
}

std::string TMainForm::deviceText() const {
    return platform::utf8ToCp1252(m_port.device());
}

bool TMainForm::OpenComPort() {
    closeComPort();
    base::zovcomm_type& row = base::instrumentTable().rows[m_current];
    std::string message;
    auto settings = portSettingsFromRow(row, message);
    if (!settings) {
        platform::ui().showError(message);
        m_sections[0]->setText(QStringLiteral("Porten er ikke åben"));
        return false;
    }
    for (;;) {
        const std::string device = deviceForCom(m_settings, settings->comNumber);
        if (m_port.open(device, *settings, m_flow, message) == SerialPortStream::OpenError::None) {
            m_reopen->stop();
            portOpened();
            return true;
        }
        const auto choice = portDialog(toQString(message), {settings->comNumber, device});
        if (!choice) {
            endProgram();
            return false;
        }
        settings->comNumber = choice->comNumber;
        row.comnr = platform::integerText(choice->comNumber, 0);
        if (!choice->device.empty())
            setDeviceForCom(m_settings, choice->comNumber, choice->device);
    }
}

void TMainForm::closeComPort() {
    m_reopen->stop();
    if (m_port.isOpen() || !m_port.device().empty()) {
        m_terminal->setActive(false);
        m_port.close();
    }
}

void TMainForm::showPortStatus() {
    std::string message;
    const auto settings = portSettingsFromRow(base::instrumentTable().rows[m_current], message);
    if (!m_port.isOpen() || !settings) {
        m_sections[0]->setText(QStringLiteral("Porten er ikke åben"));
        m_sections[1]->setText(QString::fromStdString(m_port.device()));
        return;
    }
    if (!m_transfer)
        m_terminal->setActive(true);
    m_sections[0]->setText(toQString(portStatusText(*settings)));
    m_sections[1]->setText(QString::fromStdString(m_port.device()));
}

void TMainForm::portOpened() {
    showPortStatus();
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_transfer)
        showPortStatus();
}

void TMainForm::receiveForTerminal() {
    if (m_transfer)
        return;
    std::string bytes;
    while (m_port.charReady())
        bytes.push_back(static_cast<char>(m_port.readChar()));
    if (!bytes.empty())
        m_terminal->feed(bytes);
}

void TMainForm::onPortLost() {
    if (m_transfer || m_end)
        return; // the transfer reports it when it ends
    // The port went away underneath the program: it is opened again when it can be.
    std::string message;
    const auto settings = portSettingsFromRow(base::instrumentTable().rows[m_current], message);
    const std::string device = m_port.device();
    m_port.close();
    if (settings &&
        m_port.open(device, *settings, m_flow, message) == SerialPortStream::OpenError::None) {
        showPortStatus();
        return;
    }
    m_terminal->setActive(false);
    m_sections[0]->setText(QStringLiteral("Porten er forsvundet"));
    m_lostDevice = device;
    m_reopen->start();
}

void TMainForm::tryReopen() {
    if (m_transfer || m_end || m_closing)
        return;
    if (m_port.isOpen()) {
        m_reopen->stop();
        return;
    }
    std::string message;
    const auto settings = portSettingsFromRow(base::instrumentTable().rows[m_current], message);
    if (!settings || m_lostDevice.empty())
        return;
    if (m_port.open(m_lostDevice, *settings, m_flow, message) ==
        SerialPortStream::OpenError::None) {
        m_reopen->stop();
        showPortStatus();
    }
}

void TMainForm::endProgram() {
    m_end = true;
    closeComPort();
    QTimer::singleShot(0, this, [this] { close(); });
}

void TMainForm::setTransferActive(bool active) {
    m_transfer = active;
    for (QAction* a : m_idleOnly)
        a->setEnabled(!active);
    m_terminal->setActive(!active && m_port.isOpen());
    if (!active) {
        m_sections[2]->clear();
        if (!m_port.isOpen() && !m_end)
            onPortLost();
        if (m_closeAfterTransfer)
            QTimer::singleShot(0, this, [this] { close(); });
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (m_transfer) {
        // FormClose cancels a protocol transfer; the window closes once the transfer ended.
        m_cancel = true;
        m_closeAfterTransfer = true;
        event->ignore();
        return;
    }
    m_closing = true;
    closeComPort();
    QMainWindow::closeEvent(event);
}

std::optional<std::string> TMainForm::chooseFile(bool save) {
    const std::string ext = base::trimBlanks(base::instrumentTable().rows[m_current].defext);
    platform::FileRequest request;
    request.caption = std::string("Vælg fil"_cp);
    request.folder = m_rawDataFolder.native();
    request.fileName = ext.empty() ? std::string() : "." + platform::cp1252ToUtf8(ext);
    request.filter = std::string("Rådata filer|*."_cp) + ext + "|Alle filer|*.*";
    request.defaultExtension = ext;
    request.save = save;
    request.confirmOverwrite = false; // asked below in the program's own words
    return platform::ui().selectFile(request);
}

void TMainForm::SendCommand() {
    const auto request = sendCommandDialog();
    if (!request || request->command.empty())
        return;
    const std::string bytes = request->command + "\r\n";
    if (!m_port.isOpen() || m_port.outputSpace() < bytes.size())
        return;
    m_port.send(bytes);
    if (request->waitForPrompt &&
        !waitForText(m_port, m_clock, request->prompt, 100, WhileWaiting::PaintOnly))
        showMessage("Udstyr er ikke klar");
    if (request->lineMode)
        m_lineMode = true;
}

bool TMainForm::portReady() {
    if (m_port.isOpen())
        return true;
    platform::ui().showError(std::string(
        "Porten er ikke åben: vælg udstyr og port under \"Kommunikations parametre\""_cp));
    m_abort->setVisible(false);
    return false;
}

void TMainForm::UploadBtnClick() {
    m_abort->setVisible(true);
    SendToInstrument();
}

void TMainForm::SendToInstrument() {
    if (m_transfer) {
        showMessage("Hent/send fil er aktiv !");
        return;
    }
    if (!portReady())
        return;
    const auto file = chooseFile(false);
    if (!file) {
        m_abort->setVisible(false);
        return;
    }
    m_lineMode = false;
    setTransferActive(true);
    SendCommand();
    if (m_lineMode)
        uploadLineMode(*file);
    else
        uploadProtocolMode(*file);
    m_abort->setVisible(false);
    setTransferActive(false);
}

void TMainForm::uploadLineMode(const std::string& file) {
    const auto bytes = readWholeFile(file);
    if (!bytes) {
        showMessage(std::string("Fil kan ikke åbnes !"_cp));
        return;
    }
    const auto lines = splitUploadLines(*bytes);
    const auto tooLong = linesTooLong(lines);
    if (!tooLong.empty()) {
        // The instrument's line buffer holds 255 characters with the added blank: a longer
        // line would arrive cut, so nothing is sent.
        platform::ui().showError(std::string("Filen kan ikke sendes med GSI protokol: ") +
                                 base::lineNumbersText(tooLong) +
                                 std::string(" er længere end 254 tegn"_cp));
        return;
    }
    m_cancel = false;
    m_lineUpload = true;
    std::size_t shown = 0;
    const QString total = toQString(lineCount(lines.size()));
    LineUploadResult result;
    {
        PacedCount status(m_sections[2], m_clock, [&](std::size_t n) {
            return QStringLiteral("Sendt: %1 af ").arg(n) + total;
        });
        result = uploadLines(
            m_port, m_clock, lines,
            [&](std::string_view echo) {
                m_terminal->feed(echo);
                status.set(++shown);
            },
            [this] { return m_cancel; });
    }
    m_lineUpload = false;
    const std::string sent =
        count(result.linesSent) + " af " + lineCount(lines.size()) + " blev sendt";
    if (result.cancelled) {
        showMessage(std::string("Afbrudt. "_cp) + sent + ".");
        return;
    }
    if (result.portLost) {
        platform::ui().showError(std::string("Forbindelsen til porten "_cp) + deviceText() +
                                 std::string(" blev afbrudt under overførslen. "_cp) + sent + ".");
        return;
    }
    if (result.outputStuck) {
        platform::ui().showError(
            std::string("Udstyret tager ikke imod data (porten sender ikke). ") + sent + ".");
        return;
    }
    if (result.unacknowledged > 0) {
        showMessage(std::string(" Data sendt, men "_cp) + count(result.unacknowledged) + " af " +
                    lineCount(lines.size()) +
                    std::string(" blev ikke kvitteret af udstyret med \"?\""_cp));
        return;
    }
    showMessage(std::string(" Data overført !"_cp));
}

void TMainForm::uploadProtocolMode(const std::string& file) {
    const auto bytes = readWholeFile(file);
    if (!bytes) {
        showMessage(std::string("Fil kan ikke åbnes !"_cp));
        return;
    }
    waitForText(m_port, m_clock, " ", 10, WhileWaiting::ProcessMessages);
    m_cancel = false;
    AsciiResult result;
    {
        PacedCount status(m_sections[2], m_clock,
                          [](std::size_t n) { return QStringLiteral("Sendt: %1 byte").arg(n); });
        result = asciiTransmit(
            m_port, m_clock, *bytes, asciiOptions(), [this] { return m_cancel; },
            [&](std::size_t n) { status.set(n); });
    }
    std::vector<std::string> notes;
    if (result.end == AsciiEnd::PortLost)
        notes.push_back(std::string("Forbindelsen til porten "_cp) + deviceText() +
                        std::string(" blev afbrudt efter "_cp) + count(result.bytes) +
                        std::string(" af "_cp) + count(bytes->size()) + std::string(" byte."_cp));
    else if (result.end == AsciiEnd::OutputStuck)
        notes.push_back(std::string("Udstyret tager ikke imod data efter ") + count(result.bytes) +
                        std::string(" af "_cp) + count(bytes->size()) + std::string(" byte."_cp));
    else if (result.end == AsciiEnd::Cancelled)
        notes.push_back(std::string("Afbrudt efter ") + count(result.bytes) +
                        std::string(" af "_cp) + count(bytes->size()) + std::string(" byte."_cp));
    ProtocolProtocolFinish(notes);
}

void TMainForm::DownloadBtnClick() {
    m_abort->setVisible(true);
    if (m_transfer) {
        showMessage("Hent/send fil er aktiv !");
        return;
    }
    if (!portReady())
        return;
    const auto file = chooseFile(true);
    if (!file) {
        m_abort->setVisible(false);
        return;
    }
    if (QFileInfo::exists(QString::fromStdString(*file)) &&
        !platform::ui().accept(std::string("Filen "_cp) + platform::pathToText(*file) +
                               std::string(" findes allerede.\nSkal den overskrives?"_cp))) {
        m_abort->setVisible(false);
        return;
    }
    m_port.flushInput();
    m_lineMode = false;
    setTransferActive(true);
    SendCommand();
    if (m_lineMode)
        downloadLineMode(*file);
    else
        downloadProtocolMode(*file);
    m_abort->setVisible(false);
    setTransferActive(false);
}

void TMainForm::downloadLineMode(const std::string& file) {
    platform::AtomicFileWriter writer(file);
    if (!writer.open()) {
        showMessage(std::string("Fil kan ikke åbnes !"_cp));
        return;
    }
    WriterSink sink(writer);
    CheckingSink checked(sink);
    std::size_t shown = 0;
    LineDownloadResult result;
    {
        PacedCount status(m_sections[2], m_clock, [](std::size_t n) {
            return QStringLiteral("Modtaget: ") + toQString(lineCount(n));
        });
        result = downloadLines(m_port, m_clock, checked, [&](std::string_view echo) {
            m_terminal->feed(echo);
            status.set(++shown);
        });
    }
    if (!writer.commit() || result.writeFailed) {
        platform::ui().showError(writer.error().empty() ? platform::utf8ToCp1252(file)
                                                        : writer.error());
        return;
    }
    const bool damaged = checked.check.looksDamaged();
    std::string text = result.portLost ? std::string("Forbindelsen til porten "_cp) + deviceText() +
                                             std::string(" blev afbrudt under overførslen.\n"_cp) +
                                             count(result.lines) +
                                             (result.lines == 1 ? " modtagen linie er gemt i "
                                                                : " modtagne linier er gemt i ") +
                                             platform::utf8ToCp1252(file)
                       : damaged ? damagedDataText(checked.check, platform::utf8ToCp1252(file))
                                 : std::string(" Data overført !"_cp);
    if (result.portLost && damaged)
        text += "\n" + damagedDataText(checked.check, platform::utf8ToCp1252(file));
    if (result.lastLineUnended)
        text += std::string("\nDen sidste linie sluttede ikke med CR; den er gemt."_cp);
    if (result.longLines == 1)
        text += std::string("\n1 linie var længere end 255 tegn; den er gemt hel."_cp);
    else if (result.longLines > 1)
        text += std::string("\n"_cp) + count(result.longLines) +
                std::string(" linier var længere end 255 tegn; de er gemt hele."_cp);
    if (result.portLost || damaged)
        platform::ui().showError(text);
    else
        showMessage(text);
}

void TMainForm::downloadProtocolMode(const std::string& file) {
    platform::AtomicFileWriter writer(file);
    if (!writer.open()) {
        showMessage(std::string("Fil kan ikke åbnes !"_cp));
        return;
    }
    m_cancel = false;
    ReceivedCheck check;
    AsciiResult result;
    {
        PacedCount status(m_sections[2], m_clock,
                          [](std::size_t n) { return QStringLiteral("Modtaget: %1 byte").arg(n); });
        result = asciiReceive(
            m_port, m_clock,
            [&](std::string_view bytes) {
                check.add(bytes);
                return writer.append(bytes);
            },
            asciiOptions(), !generalOptions().rtsWrite, [this] { return m_cancel; },
            [&](std::size_t n) { status.set(n); });
    }
    std::vector<std::string> notes;
    // What came is kept, also when the transfer was broken off.
    if (!writer.commit() || result.end == AsciiEnd::WriteFailed) {
        platform::ui().showError(writer.error().empty() ? platform::utf8ToCp1252(file)
                                                        : writer.error());
        return;
    }
    if (result.end == AsciiEnd::PortLost)
        notes.push_back(std::string("Forbindelsen til porten "_cp) + deviceText() +
                        std::string(" blev afbrudt under overførslen. "_cp) + count(result.bytes) +
                        std::string(" modtagne byte er gemt i "_cp) + platform::utf8ToCp1252(file) +
                        ".");
    else if (result.end == AsciiEnd::Cancelled)
        notes.push_back(std::string("Afbrudt. ") + count(result.bytes) +
                        std::string(" modtagne byte er gemt i "_cp) + platform::utf8ToCp1252(file) +
                        ".");
    if (check.looksDamaged())
        notes.push_back(damagedDataText(check, platform::utf8ToCp1252(file)));
    ProtocolProtocolFinish(notes);
}

void TMainForm::ProtocolProtocolFinish(const std::vector<std::string>& notes) {
    std::string text = std::string("Overførsel slut !"_cp);
    for (const std::string& note : notes)
        text += "\n" + note;
    showMessage(text);
    m_abort->setVisible(false);
}

void TMainForm::AfbrydBClick() {
    // The protocol transfers and the line-mode upload stop; a line-mode download ends by
    // itself once the instrument is silent.
    const bool stoppable = !m_lineMode || m_lineUpload;
    if (m_transfer && stoppable)
        m_cancel = true;
    if (stoppable)
        m_abort->setVisible(false);
}

void TMainForm::S1Click() {
    if (m_transfer) {
        showMessage(std::string("Dataoverførsel er aktiv !"_cp));
        return;
    }
    TComPortOptions dialog(this, base::instrumentTable(), m_current, m_flow, m_settings);
    if (dialog.exec() == QDialog::Accepted) {
        closeComPort();
        m_flow = dialog.flowSettings();
        OpenComPort();
    }
    showPortStatus();
    m_terminal->setFocus();
}

void TMainForm::Ascii1Click() {
    TAsciiOptionsForm dialog(this, m_settings);
    dialog.exec();
}

void TMainForm::Generellle1Click() {
    TGeneralProtocolOptionsForm dialog(this, m_settings);
    dialog.exec();
}

void TMainForm::FontClick() {
    bool ok = false;
    const QFont font = QFontDialog::getFont(
        &ok, m_terminal->font(), this, QStringLiteral("Skrifttype"), QFontDialog::MonospacedFonts);
    if (!ok)
        return;
    m_terminal->setFont(font);
    const QSize cells = m_terminal->cellAreaSize();
    resize(size() + (cells - m_terminal->size()));
}

void TMainForm::AboutClick() {
    TerminalAbout about(this);
    about.exec();
}

} // namespace zov::terminal
