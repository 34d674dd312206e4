// The window and dialogs of zovterm off screen: start-up from the command line with the
// port status of the current instrument, the port and instrument dialog writing kelu2.par,
// the protocol option dialogs and their settings, and the transfers through the window
// against the fake instrument (messages, the overwrite question, the cable pulled).

#include "base/core/instrument_table.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "terminal/core/ascii_protocol.h"
#include "terminal/tests/terminal_fixture.h"
#include "terminal/ui/com_port_options.h"
#include "terminal/ui/main_form.h"
#include "terminal/ui/protocol_options_forms.h"
#include "terminal/ui/terminal_view.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace zov;
using namespace zov::terminal;
using platform::UiCallKind;
using testing::TerminalProject;

#define REQUIRE_PTY_PEERS()                                                                        \
    do {                                                                                           \
        if (!test_support::onPath("socat") || !test_support::havePythonModule("serial")) {         \
            if (test_support::underCi())                                                           \
                QFAIL("socat and python3-serial are not installed");                               \
            QSKIP("socat and python3-serial are not installed");                                   \
        }                                                                                          \
    } while (false)

namespace {

bool contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

// The window as the user sees it at a moment of a test, beside the screenshots.
void savePicture(QWidget* window, const QString& name) {
    QString build = qEnvironmentVariable("ZOV_BUILD_DIR");
    if (build.isEmpty())
        build = QDir::currentPath();
    const QString folder =
        build + QStringLiteral("/screenshots/") + QGuiApplication::platformName();
    QDir().mkpath(folder);
    window->grab().save(folder + QStringLiteral("/zovterm_") + name + QStringLiteral(".png"));
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        out += t + " | ";
    return out;
}

} // namespace

class TestTerminalUi : public QObject {
    Q_OBJECT

private slots:
    void init() { asciiOptions() = AsciiOptions{}; }

    void startUpShowsThePortOfTheCurrentInstrument_data();
    void startUpShowsThePortOfTheCurrentInstrument();
    void startUpWithoutArgumentAsksForTheProject();
    void startUpWithAMissingFolderEnds();
    void aPortThatCannotBeOpenedOffersAnother();
    void aBrokenInstrumentLineIsNamedAndTheProgramGoesOn();
    void portDialogKeepsTheTableAndWritesKelu2();
    void portDialogFlowControlIsKeptInTheSettings();
    void portDialogKeepsValuesItsListsLack();
    void asciiOptionsTakeEffectOnceTheDialogIsOpened();
    void generalOptionsAreSaved();
    void lineUploadThroughTheWindow();
    void lineDownloadNeverOverwritesWithoutAsking();
    void pulledCableKeepsTheDownloadAndSaysSo();
    void asciiUploadWhenTheCommandDialogIsClosed_data();
    void asciiUploadWhenTheCommandDialogIsClosed();
    void commandWaitsForThePrompt();
    void afbrydCancelsOnlyTheAsciiTransfer();
    void afbrydStopsALineUploadToASilentInstrument();
    void aReplugedPortIsOpenedAgain();
    void aPortInUseIsSaidToBeInUse();
    void lineDownloadSaysWhatCame_data();
    void lineDownloadSaysWhatCame();
    void lineTransfersCountInTheNumberTheCountAsks_data();
    void lineTransfersCountInTheNumberTheCountAsks();
};

void TestTerminalUi::startUpShowsThePortOfTheCurrentInstrument_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("status");
    QTest::newRow("row 1, 1200 7E1") << 1 << QString() << QStringLiteral("COM1 1200 7E1");
    QTest::newRow("row 2 current, trailing backslash")
        << 2 << QStringLiteral("\\") << QStringLiteral("COM1 9600 8N1");
    QTest::newRow("mark parity, trailing slash")
        << 3 << QStringLiteral("/") << QStringLiteral("COM1 1200 7M1");
}

void TestTerminalUi::startUpShowsThePortOfTheCurrentInstrument() {
    REQUIRE_PTY_PEERS();
    QFETCH(int, current);
    QFETCH(QString, suffix);
    QFETCH(QString, status);
    TerminalProject p;
    p.table.rows[1].active = "1";
    p.table.rows[current].active = "2";
    p.table.rows[3].parity = "M";
    p.writeTable();
    // Flow control saved by an earlier run is not applied at start-up.
    p.settings.setBoolean(flowKey, "RTSCTS", true);
    p.settings.setInteger(flowKey, "XOnChar", 5);
    QVERIFY(p.startPty());
    TMainForm window(p.settings);
    QVERIFY(window.FormCreate({p.project + suffix}, false));
    QCOMPARE(window.currentInstrument(), current);
    QCOMPARE(window.statusSection(0), status);
    QCOMPARE(window.statusSection(1), p.pty->hostDevice());
    QVERIFY(window.port().isOpen());
    QVERIFY(!window.flowSettings().rtsCts);
    QCOMPARE(window.flowSettings().xonChar, 17);
    QVERIFY(!window.abortAction()->isVisible());
    // kelu.par's empty entry 51 became the project folder and was written back.
    QCOMPARE(QString::fromStdString(base::projectParameters().value(51)), p.project + "/");
    const std::string kelu = test_support::readFile(p.file("kelu.par"));
    QVERIFY(kelu.find("51 " + p.project.toStdString() + "/\r\n") != std::string::npos);
    QVERIFY2(p.ui.errors().empty(), joined(p.ui.errors()).c_str());
}

void TestTerminalUi::startUpWithoutArgumentAsksForTheProject() {
    TerminalProject p;
    TMainForm window(p.settings);
    int asked = 0;
    window.projectDialog = [&]() -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    };
    QVERIFY(!window.FormCreate({}, false));
    QVERIFY(window.endRequested());
    QCOMPARE(asked, 1);
    QCOMPARE(p.ui.texts(UiCallKind::ShowInfo),
             (std::vector<std::string>{" Program startes med: ZOVCOMM <ZOVDIR> !"}));

    // The dialog's folder with Danish letters: the project folder by its name on disk, the
    // window's title in Danish letters, kelu.par's entry 51 in Windows-1252.
    const QString danish = p.dir.filePath(QStringLiteral("Sag 2026 Åbyhøj"));
    QVERIFY(QDir().rename(p.project, danish));
    TMainForm chosen(p.settings);
    chosen.projectDialog = [&]() -> std::optional<QString> { return danish; };
    chosen.portDialog = [](const QString&, const PortChoice&) {
        return std::optional<PortChoice>();
    };
    chosen.FormCreate({}, false);
    QCOMPARE(platform::toQString(base::settings().projectFolder), danish);
    QCOMPARE(chosen.windowTitle(), QStringLiteral("ZOV Seriel Kommunikation - ") + danish);
    const std::string kelu = test_support::readFile((danish + "/kelu.par").toStdString());
    QVERIFY(kelu.find("51 " + platform::fromQString(danish) + "/\r\n") != std::string::npos);
}

void TestTerminalUi::startUpWithAMissingFolderEnds() {
    TerminalProject p;
    TMainForm window(p.settings);
    const QString missing = p.dir.filePath(QStringLiteral("ingen"));
    QVERIFY(!window.FormCreate({QStringLiteral("  ") + missing + QStringLiteral(" ")}, false));
    // A plain message box, as the start-up's other message.
    QCOMPARE(p.ui.texts(UiCallKind::ShowInfo),
             (std::vector<std::string>{"Directory " + missing.toStdString() + " findes ikke!"}));
    QVERIFY(p.ui.texts(UiCallKind::ShowError).empty());
}

void TestTerminalUi::aPortThatCannotBeOpenedOffersAnother() {
    REQUIRE_PTY_PEERS();
    TerminalProject p;
    QVERIFY(p.startPty(3));
    setDeviceForCom(p.settings, 1, p.dir.filePath(QStringLiteral("ingen-port")).toStdString());
    {
        TMainForm window(p.settings);
        QString reason;
        window.portDialog = [&](const QString& why, const PortChoice& current) {
            reason = why;
            [&] { QCOMPARE(current.comNumber, 1); }();
            return std::optional<PortChoice>(PortChoice{3, {}});
        };
        QVERIFY(window.FormCreate({p.project}, false));
        QVERIFY(reason.contains(QStringLiteral("findes ikke")));
        QCOMPARE(window.statusSection(0), QStringLiteral("COM3 1200 7E1"));
    }
    {
        TMainForm window(p.settings);
        window.portDialog = [](const QString&, const PortChoice&) {
            return std::optional<PortChoice>();
        };
        QVERIFY(!window.FormCreate({p.project}, false) || window.endRequested());
        QVERIFY(window.endRequested());
    }
}

void TestTerminalUi::aBrokenInstrumentLineIsNamedAndTheProgramGoesOn() {
    TerminalProject p;
    base::writeTextLines(p.file("kelu2.par"),
                         {" 2 Totalstation 7 E 1 1 12x00 N 0 0 GEO J 0 0", " 1 \"Halv linie\" 8"});
    TMainForm window(p.settings);
    window.portDialog = [](const QString&, const PortChoice&) -> std::optional<PortChoice> {
        qFatal("no port may be tried with a broken row");
    };
    QVERIFY(window.FormCreate({p.project}, false));
    QVERIFY(!window.endRequested());
    QVERIFY(contains(p.ui.texts(UiCallKind::ShowError), "Totalstation"));
    QVERIFY(contains(p.ui.texts(UiCallKind::ShowError), "baudrate"));
    QCOMPARE(window.statusSection(0), QStringLiteral("Porten er ikke åben"));
    // No transfer starts without a port.
    window.UploadBtnClick();
    QVERIFY(contains(p.ui.texts(UiCallKind::ShowError), "Porten er ikke \xE5"
                                                        "ben"));
    QCOMPARE(p.ui.pendingAnswers(), std::size_t(0));
    QVERIFY(!window.abortAction()->isVisible());
    // The short second line keeps the defaults of the fields it lacks.
    QCOMPARE(base::instrumentTable().rows[2].databit, std::string("8"));
    QCOMPARE(base::instrumentTable().rows[2].baud, std::string("1200"));
}

void TestTerminalUi::portDialogKeepsTheTableAndWritesKelu2() {
    TerminalProject p;
    base::settings().projectFolder = platform::pathFromQString(p.project);
    QCOMPARE(base::readInstrumentTable(), 0);
    base::InstrumentTable& table = base::instrumentTable();
    int current = 1;
    {
        // Another instrument, then "&Afbryd": the new row stays current in memory.
        TComPortOptions dialog(nullptr, table, current, FlowSettings{}, p.settings);
        QVERIFY(dialog.windowTitle().endsWith(QString::fromStdString(p.file("kelu2.par"))));
        QCOMPARE(dialog.udstyr()->count(), 10);
        dialog.udstyrChange(1);
        QCOMPARE(dialog.bauds()->currentText(), QStringLiteral("9600"));
        QCOMPARE(dialog.paritys()->currentText(), QStringLiteral("None"));
        dialog.reject();
    }
    QCOMPARE(current, 2);
    QCOMPARE(table.rows[1].active, std::string("1"));
    QCOMPARE(table.rows[2].active, std::string("2"));
    {
        TComPortOptions dialog(nullptr, table, current, FlowSettings{}, p.settings);
        QCOMPARE(dialog.udstyr()->currentIndex(), 1);
        dialog.udstyrChange(2);
        // The extension: upper case, at most three characters, the row following each key.
        dialog.extension()->clear();
        QTest::keyClicks(dialog.extension(), QStringLiteral("gs"));
        QCOMPARE(table.rows[3].defext, std::string("GS"));
        QTest::keyClicks(dialog.extension(), QStringLiteral("iz"));
        QCOMPARE(dialog.extension()->text(), QStringLiteral("GSI"));
        QCOMPARE(table.rows[3].defext, std::string("GSI"));
        // Renaming changes only the description.
        dialog.askNewName = [](const QString&) {
            return std::optional<QString>("Leica TCRP 1205");
        };
        dialog.Button2Click();
        QCOMPARE(dialog.udstyr()->currentText(), QStringLiteral("Leica TCRP 1205"));
        dialog.paritys()->setCurrentIndex(3);
        dialog.OKClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    int marked = 0;
    for (int r = 1; r <= base::instrumentRowCount; ++r)
        marked += table.rows[r].active == "2";
    QCOMPARE(marked, 1);
    QCOMPARE(table.rows[3].active, std::string("2"));
    QCOMPARE(table.rows[3].besk, std::string("Leica TCRP 1205"));
    QCOMPARE(table.rows[3].parity, std::string("M"));
    QCOMPARE(table.rows[3].baud, std::string("1200"));
    // "&OK" writes nothing; "&Gem indstillinger" writes the whole table.
    base::InstrumentTable onDisk;
    base::defaultInstrumentTable(onDisk);
    base::parseInstrumentLines(*base::readTextLines(p.file("kelu2.par")), onDisk);
    QCOMPARE(onDisk.rows[3].besk, std::string("Leica TC1700"));
    {
        TComPortOptions dialog(nullptr, table, current, FlowSettings{}, p.settings);
        dialog.Button1Click();
        QVERIFY(dialog.isVisible() || dialog.result() == 0);
    }
    QCOMPARE(p.ui.texts(UiCallKind::ShowInfo), (std::vector<std::string>{"Parametre gemt"}));
    std::string expected;
    for (const std::string& line : base::formatInstrumentLines(table))
        expected += line + "\r\n";
    QCOMPARE(test_support::readFile(p.file("kelu2.par")), expected);
    // The next start-up finds the row that was saved as current.
    base::defaultInstrumentTable(onDisk);
    base::parseInstrumentLines(*base::readTextLines(p.file("kelu2.par")), onDisk);
    QCOMPARE(currentInstrumentRow(onDisk), 3);
}

void TestTerminalUi::portDialogFlowControlIsKeptInTheSettings() {
    TerminalProject p;
    base::settings().projectFolder = platform::pathFromQString(p.project);
    QCOMPARE(base::readInstrumentTable(), 0);
    int current = 1;
    p.settings.setBoolean(flowKey, "SoftwareXmit", true);
    p.settings.setText(flowKey, "XOnChar", "elleve"); // the wrong kind: ignored
    p.settings.setInteger(flowKey, "XOffChar", 23);
    TComPortOptions dialog(nullptr, base::instrumentTable(), current, FlowSettings{}, p.settings);
    QVERIFY(dialog.softwareXmit()->isChecked());
    QVERIFY(!dialog.rtsCts()->isChecked());
    QCOMPARE(dialog.xonChar()->text(), QStringLiteral("17"));
    QCOMPARE(dialog.xoffChar()->text(), QStringLiteral("23"));
    dialog.rtsCts()->setChecked(true);
    dialog.xonChar()->setText(QStringLiteral("x"));
    dialog.OKClick();
    QVERIFY(dialog.flowSettings().rtsCts);
    QCOMPARE(dialog.flowSettings().xonChar, 17);
    QCOMPARE(p.settings.integer(flowKey, "XOnChar", -1), 17);
    QCOMPARE(p.settings.boolean(flowKey, "RTSCTS", false), true);
}

void TestTerminalUi::portDialogKeepsValuesItsListsLack() {
    // A row written by hand (COM7, 115200 baud) goes through "&OK" unchanged.
    TerminalProject p;
    p.table.rows[1].comnr = "7";
    p.table.rows[1].baud = "115200";
    p.writeTable();
    base::settings().projectFolder = platform::pathFromQString(p.project);
    QCOMPARE(base::readInstrumentTable(), 0);
    int current = 1;
    TComPortOptions dialog(nullptr, base::instrumentTable(), current, FlowSettings{}, p.settings);
    QCOMPARE(dialog.comPort()->currentText(), QStringLiteral("7"));
    QCOMPARE(dialog.device()->text(), QStringLiteral("/dev/ttyUSB6"));
    dialog.OKClick();
    QCOMPARE(base::instrumentTable().rows[1].comnr, std::string("7"));
    QCOMPARE(base::instrumentTable().rows[1].baud, std::string("115200"));
}

void TestTerminalUi::asciiOptionsTakeEffectOnceTheDialogIsOpened() {
    TerminalProject p;
    p.settings.setInteger(asciiKey, "UploadCR", 1);
    p.settings.setInteger(asciiKey, "DownloadLF", 2);
    p.settings.setInteger(asciiKey, "EolChar", 10);
    p.settings.setBoolean(asciiKey, "StopCtrlZ", true);
    p.settings.setText(asciiKey, "DelayChar", "hurtigt"); // the wrong kind: ignored
    p.settings.setInteger(asciiKey, "UploadLF", 7);       // no such item: ignored
    QCOMPARE(asciiOptions().uploadCR, LineEndHandling::Unchanged);
    {
        TAsciiOptionsForm dialog(nullptr, p.settings);
        // Opening applied them already, even though the dialog is cancelled.
        dialog.reject();
        QCOMPARE(dialog.uploadCR()->currentText(), QStringLiteral("Send LF Efter"));
        QCOMPARE(dialog.downloadLF()->currentText(), QStringLiteral("Fjern"));
        QCOMPARE(dialog.uploadLF()->currentText(), QStringLiteral("Send"));
        QCOMPARE(dialog.eolChar()->text(), QStringLiteral("10"));
    }
    QCOMPARE(asciiOptions().uploadCR, LineEndHandling::Add);
    QCOMPARE(asciiOptions().downloadLF, LineEndHandling::Remove);
    QCOMPARE(asciiOptions().eolChar, 10);
    QVERIFY(asciiOptions().stopAtCtrlZ);
    QCOMPARE(asciiOptions().delayCharMs, 10);
    {
        TAsciiOptionsForm dialog(nullptr, p.settings);
        dialog.timeout()->setText(QStringLiteral("18x"));
        dialog.delayLine()->setText(QStringLiteral("55"));
        dialog.downloadCR()->setCurrentIndex(1);
        dialog.stopCtrlZ()->setChecked(false);
        dialog.OkBtnClick();
    }
    QCOMPARE(asciiOptions().timeoutTicks, 364);
    QCOMPARE(asciiOptions().delayLineMs, 55);
    QCOMPARE(asciiOptions().downloadCR, LineEndHandling::Add);
    QCOMPARE(p.settings.integer(asciiKey, "AscTimeout", -1), 364);
    QCOMPARE(p.settings.integer(asciiKey, "DownloadCR", -1), 1);
    QCOMPARE(p.settings.boolean(asciiKey, "StopCtrlZ", true), false);
}

void TestTerminalUi::generalOptionsAreSaved() {
    TerminalProject p;
    p.settings.setBoolean(generalKey, "RTSWrite", true);
    TGeneralProtocolOptionsForm dialog(nullptr, p.settings);
    QVERIFY(dialog.rtsWrite()->isChecked());
    QVERIFY(!dialog.savePartials()->isChecked());
    dialog.savePartials()->setChecked(true);
    dialog.BitBtn1Click();
    QVERIFY(generalOptions().savePartials);
    QCOMPARE(p.settings.boolean(generalKey, "SavePartials", false), true);
    generalOptions() = GeneralProtocolOptions{};
}

void TestTerminalUi::lineUploadThroughTheWindow() {
    REQUIRE_PTY_PEERS();
    TerminalProject p;
    QVERIFY(p.startPty());
    TMainForm window(p.settings);
    QVERIFY(window.FormCreate({p.project}, false));
    QVERIFY(p.pty->startInstrument(QStringLiteral("receive-lines"), {}, 0,
                                   {QStringLiteral("--wait-command")}));
    const std::string job = p.file("job.geo");
    test_support::writeFile(job, "1 A\r\n2 B\r\n");
    p.ui.answerFile(job);
    window.sendCommandDialog = [] {
        SendCommandRequest r;
        r.command = "rcvJOB";
        r.lineMode = true;
        return std::optional<SendCommandRequest>(r);
    };
    window.UploadBtnClick();
    const std::string expected = "rcvJOB\r\n1 A \r\nw\r\n2 B \r\nw\r\n";
    QVERIFY(p.pty->waitForReceived(static_cast<qsizetype>(expected.size())));
    QCOMPARE(p.pty->received().toStdString(), expected);
    QVERIFY2(p.ui.texts(UiCallKind::ShowInfo) == (std::vector<std::string>{" Data overf\xF8rt !"}),
             joined(p.ui.texts(UiCallKind::ShowInfo)).c_str());
    window.terminalView()->refresh();
    QVERIFY(window.terminalView()->toPlainText().contains(QStringLiteral("+1 A +")));
    QVERIFY(!window.abortAction()->isVisible());
    QVERIFY(!window.transferActive());
    // The file dialog: "Vælg fil", the raw-data extension, the project folder.
    const auto& request = p.ui.calls().front().file;
    QCOMPARE(request.caption, std::string("V\xE6lg fil"));
    QCOMPARE(request.filter, std::string("R\xE5"
                                         "data filer|*.GEO|Alle filer|*.*"));
    QCOMPARE(request.fileName, std::string(".GEO"));
}

void TestTerminalUi::lineDownloadNeverOverwritesWithoutAsking() {
    REQUIRE_PTY_PEERS();
    TerminalProject p;
    QVERIFY(p.startPty());
    TMainForm window(p.settings);
    QVERIFY(window.FormCreate({p.project}, false));
    const std::string lines = p.file("lines.txt");
    test_support::writeFile(lines, "6 A\r\n6 B\r\n6 C\r\n");
    QVERIFY(p.pty->startInstrument(QStringLiteral("send-lines"), QString::fromStdString(lines), 0,
                                   {QStringLiteral("--wait-command")}));
    const std::string target = p.file("maaling.geo");
    test_support::writeFile(target, "gammel fil\r\n");
    window.sendCommandDialog = [] {
        SendCommandRequest r;
        r.command = "sndJOB";
        r.lineMode = true;
        return std::optional<SendCommandRequest>(r);
    };
    p.ui.answerFile(target).answerAccept(false);
    window.DownloadBtnClick();
    QCOMPARE(test_support::readFile(target), std::string("gammel fil\r\n"));
    QVERIFY(p.ui.texts(UiCallKind::Accept).front().find("findes allerede") != std::string::npos);
    QVERIFY(p.pty->received().isEmpty());
    p.ui.answerFile(target).answerAccept(true);
    window.DownloadBtnClick();
    QVERIFY2(p.ui.errors().empty(), joined(p.ui.errors()).c_str());
    QVERIFY2(p.ui.texts(UiCallKind::ShowError).empty(),
             joined(p.ui.texts(UiCallKind::ShowError)).c_str());
    QCOMPARE(test_support::readFile(target), std::string("6 A\r\n6 B\r\n6 C\r\n"));
    QCOMPARE(p.pty->received().toStdString(), std::string("sndJOB\r\n?\r\n?\r\n?\r\n"));
    QVERIFY2(p.ui.texts(UiCallKind::ShowInfo) == (std::vector<std::string>{" Data overf\xF8rt !"}),
             joined(p.ui.texts(UiCallKind::ShowInfo)).c_str());
    // A file that cannot be created.
    p.ui.clear();
    window.sendCommandDialog = [] { return std::optional<SendCommandRequest>(); };
    p.ui.answerFile(p.file("ingen-mappe/maaling.geo"));
    window.DownloadBtnClick();
    QCOMPARE(p.ui.texts(UiCallKind::ShowInfo), (std::vector<std::string>{"Fil kan ikke \xE5"
                                                                         "bnes !"}));
}

void TestTerminalUi::pulledCableKeepsTheDownloadAndSaysSo() {
    REQUIRE_PTY_PEERS();
    TerminalProject p;
    QVERIFY(p.startPty());
    TMainForm window(p.settings);
    QVERIFY(window.FormCreate({p.project}, false));
    std::string many;
    for (int i = 1; i <= 300; ++i)
        many += "6 P" + std::to_string(i) + " 1000.000 2000.000\r\n";
    const std::string lines = p.file("lines.txt");
    test_support::writeFile(lines, many);
    QVERIFY(p.pty->startInstrument(QStringLiteral("send-lines"), QString::fromStdString(lines),
                                   2400, {QStringLiteral("--wait-command")}));
    window.sendCommandDialog = [] {
        SendCommandRequest r;
        r.command = "sndJOB";
        r.lineMode = true;
        return std::optional<SendCommandRequest>(r);
    };
    const std::string target = p.file("maaling.geo");
    p.ui.answerFile(target);
    QTimer::singleShot(400, [&] { window.S1Click(); });
    QTimer::singleShot(600, [&] { window.UploadBtnClick(); });
    QTimer::singleShot(1500, [&] { p.pty->endSocat(); });
    window.DownloadBtnClick();
    QVERIFY2(
        p.ui.texts(UiCallKind::ShowInfo) ==
            (std::vector<std::string>{"Dataoverf\xF8rsel er aktiv !", "Hent/send fil er aktiv !"}),
        joined(p.ui.texts(UiCallKind::ShowInfo)).c_str());
    const auto errors = p.ui.texts(UiCallKind::ShowError);
    QVERIFY2(contains(errors, "blev afbrudt under overf\xF8rslen"),
             (joined(errors) + joined(p.ui.texts(UiCallKind::ShowInfo))).c_str());
    const auto saved = *base::readTextLines(target);
    QVERIFY(saved.size() >= 3 && saved.size() < 300);
    // Every line as sent; the last may be the part that came before the cable went.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const std::string sent = "6 P" + std::to_string(i + 1) + " 1000.000 2000.000";
        if (i + 1 < saved.size())
            QCOMPARE(saved[i], sent);
        else
            QVERIFY2(sent.rfind(saved[i], 0) == 0, saved[i].c_str());
    }
    QVERIFY(!window.transferActive());
    QCOMPARE(window.statusSection(0), QStringLiteral("Porten er forsvundet"));
}

void TestTerminalUi::asciiUploadWhenTheCommandDialogIsClosed_data() {
    QTest::addColumn<bool>("closed");
    QTest::newRow("Luk") << true;
    QTest::newRow("GSI protokol with an empty command") << false;
}

void TestTerminalUi::asciiUploadWhenTheCommandDialogIsClosed() {
    REQUIRE_PTY_PEERS();
    QFETCH(bool, closed);
    TerminalProject p;
    QVERIFY(p.startPty());
    TMainForm window(p.settings);
    QVERIFY(window.FormCreate({p.project}, false));
    QVERIFY(p.pty->startInstrument(QStringLiteral("record")));
    asciiOptions().delayCharMs = 1;
    asciiOptions().delayLineMs = 1;
    const std::string job = p.file("job.geo");
    const std::string bytes = "1 A\r\n2 \xC6\xD8\xC5\r\n\x1A";
    test_support::writeFile(job, bytes);
    p.ui.answerFile(job);
    window.sendCommandDialog = [closed] {
        if (closed)
            return std::optional<SendCommandRequest>();
        SendCommandRequest r;
        r.lineMode = true;
        return std::optional<SendCommandRequest>(r);
    };
    window.UploadBtnClick();
    QVERIFY(!window.lineMode());
    QVERIFY(p.pty->waitForReceived(static_cast<qsizetype>(bytes.size())));
    QCOMPARE(p.pty->received().toStdString(), bytes);
    QCOMPARE(p.ui.texts(UiCallKind::ShowInfo), (std::vector<std::string>{"Overf\xF8rsel slut !"}));
}

void TestTerminalUi::commandWaitsForThePrompt() {
    REQUIRE_PTY_PEERS();
    TerminalProject p;
    QVERIFY(p.startPty());
    TMainForm window(p.settings);
    QVERIFY(window.FormCreate({p.project}, false));
    QVERIFY(p.pty->startInstrument(QStringLiteral("silent")));
    window.sendCommandDialog = [] {
        SendCommandRequest r;
        r.command = "O*C";
        r.waitForPrompt = true;
        r.prompt = ">";
        return std::optional<SendCommandRequest>(r);
    };
    QElapsedTimer timer;
    timer.start();
    window.SendCommand();
    // 100 ticks without the prompt.
    QVERIFY(timer.elapsed() >= ticksToMs(100) - 5);
    QCOMPARE(p.ui.texts(UiCallKind::ShowInfo), (std::vector<std::string>{"Udstyr er ikke klar"}));
    QVERIFY(p.pty->waitForReceived(5));
    QCOMPARE(p.pty->received().toStdString(), std::string("O*C\r\n"));
    QVERIFY(!window.lineMode());
}

void TestTerminalUi::afbrydCancelsOnlyTheAsciiTransfer() {
    REQUIRE_PTY_PEERS();
    TerminalProject p;
    QVERIFY(p.startPty());
    TMainForm window(p.settings);
    QVERIFY(window.FormCreate({p.project}, false));
    std::string many;
    for (int i = 1; i <= 300; ++i)
        many += "6 P" + std::to_string(i) + " 1000.000 2000.000\r\n";
    const std::string lines = p.file("lines.txt");
    test_support::writeFile(lines, many);
    const std::string target = p.file("ascii.geo");

    // The ASCII download at 2400 baud takes some 35 s: "Afbryd" ends it, and what came is kept.
    QVERIFY(p.pty->startInstrument(QStringLiteral("send-raw"), QString::fromStdString(lines), 2400,
                                   {QStringLiteral("--wait-command")}));
    window.sendCommandDialog = [] {
        SendCommandRequest r;
        r.command = "sndJOB";
        return std::optional<SendCommandRequest>(r);
    };
    p.ui.answerFile(target);
    QTimer::singleShot(1200, [&] {
        QVERIFY(window.abortAction()->isVisible());
        window.abortAction()->trigger();
    });
    window.DownloadBtnClick();
    const auto infos = p.ui.texts(UiCallKind::ShowInfo);
    QVERIFY2(infos.size() == 1 && infos[0].rfind("Overf\xF8rsel slut !\nAfbrudt. ", 0) == 0,
             joined(infos).c_str());
    const std::string kept = test_support::readFile(target);
    QVERIFY(kept.size() > 100 && kept.size() < many.size());
    QCOMPARE(kept, many.substr(0, kept.size()));
    QVERIFY(!window.abortAction()->isVisible());
}

// "Afbryd" stops a line-mode upload also while it waits for the "?" a silent instrument
// never sends, and the status line counts the lines sent.
void TestTerminalUi::afbrydStopsALineUploadToASilentInstrument() {
    REQUIRE_PTY_PEERS();
    TerminalProject p;
    QVERIFY(p.startPty());
    TMainForm window(p.settings);
    QVERIFY(window.FormCreate({p.project}, false));
    QVERIFY(p.pty->startInstrument(QStringLiteral("silent")));
    std::string job;
    for (int i = 1; i <= 20; ++i)
        job += "6 P" + std::to_string(i) + " 6223990.402 575061.730\r\n";
    const std::string file = p.file("job.geo");
    test_support::writeFile(file, job);
    p.ui.answerFile(file);
    window.sendCommandDialog = [] {
        SendCommandRequest r;
        r.command = "rcvJOB";
        r.lineMode = true;
        return std::optional<SendCommandRequest>(r);
    };
    QString counted;
    window.show();
    QTimer::singleShot(1500, [&] {
        counted = window.statusSection(2);
        savePicture(&window, QStringLiteral("line_upload_counting"));
        window.abortAction()->trigger();
    });
    QElapsedTimer timer;
    timer.start();
    window.UploadBtnClick();
    // Without "Afbryd" the 20 lines would take 20 waits of 100 ticks (110 s).
    QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(counted, QStringLiteral("Sendt: 1 af 20 linier"));
    const auto infos = p.ui.texts(UiCallKind::ShowInfo);
    QVERIFY2(infos == (std::vector<std::string>{"Afbrudt. 1 af 20 linier blev sendt."}),
             joined(infos).c_str());
    QVERIFY(!window.transferActive());
    QVERIFY(!window.abortAction()->isVisible());
}

// A port that goes away outside a transfer (the cable pulled: socat ends) is opened again
// by itself once its device is back (a new socat makes the link again), and what the
// instrument sends then is shown.
void TestTerminalUi::aReplugedPortIsOpenedAgain() {
    REQUIRE_PTY_PEERS();
    TerminalProject p;
    QVERIFY(p.startPty());
    TMainForm window(p.settings);
    QVERIFY(window.FormCreate({p.project}, false));
    const QString status = window.statusSection(0);
    QVERIFY(window.port().isOpen());
    p.pty->endSocat();
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(window.statusSection(0), QStringLiteral("Porten er forsvundet"),
                              10000);
    savePicture(&window, QStringLiteral("port_gone"));
    QTest::qWait(1500); // a second try at least while the device is gone
    QVERIFY(!window.port().isOpen());
    QVERIFY(p.pty->restartSocat());
    QTRY_VERIFY_WITH_TIMEOUT(window.port().isOpen(), 10000);
    QCOMPARE(window.statusSection(0), status);
    QFile far(p.pty->instrumentDevice());
    QVERIFY(far.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QCOMPARE(far.write("IGEN\r\n"), 6);
    QTRY_VERIFY_WITH_TIMEOUT(window.terminalView()->text().text().find("IGEN") != std::string::npos,
                             5000);
    QTest::qWait(100);
    savePicture(&window, QStringLiteral("port_back"));
}

// A port another program holds is said to be in use, not to need the group dialout.
void TestTerminalUi::aPortInUseIsSaidToBeInUse() {
    REQUIRE_PTY_PEERS();
    TerminalProject p;
    QVERIFY(p.startPty());
    SerialPortStream holder;
    std::string message;
    QCOMPARE(
        holder.open(p.pty->hostDevice().toStdString(), PortSettings{}, FlowSettings{}, message),
        SerialPortStream::OpenError::None);
    TMainForm window(p.settings);
    QString reason;
    window.portDialog = [&](const QString& why, const PortChoice&) -> std::optional<PortChoice> {
        reason = why;
        return std::nullopt;
    };
    QVERIFY(!window.FormCreate({p.project}, false));
    QVERIFY2(reason.contains(QStringLiteral("er optaget")), qPrintable(reason));
    QVERIFY2(!reason.contains(QStringLiteral("dialout")), qPrintable(reason));
    SerialPortStream second;
    QCOMPARE(
        second.open(p.pty->hostDevice().toStdString(), PortSettings{}, FlowSettings{}, message),
        SerialPortStream::OpenError::Busy);
    holder.close();
    QCOMPARE(
        second.open(p.pty->hostDevice().toStdString(), PortSettings{}, FlowSettings{}, message),
        SerialPortStream::OpenError::None);
}

void TestTerminalUi::lineDownloadSaysWhatCame_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("notSaid");
    // What a UART at 115200 baud reads of a catalogue line sent at 9600 (each bit twelve
    // samples long): NUL bytes and a few others.
    QByteArray wrongBaud = QByteArray::fromHex(
        "00000000000000fe0000f80000f800fe0000f800000000000000fe0000f800fe000000e00000f8000000"
        "0000000000f80000000000000000f800fe00");
    wrongBaud.append("\r");
    QTest::newRow("wrong baud rate")
        << wrongBaud << QStringLiteral("send-raw")
        << QStringList{QStringLiteral("Data ser ud til at være beskadigede")}
        << QStringList{QStringLiteral("Data overført")};
    const QByteArray longLine = "6 P1 " + QByteArray(300, '1') + "\r\n6 P2 1.0 2.0\r\n";
    QTest::newRow("one long line")
        << longLine << QStringLiteral("send-lines")
        << QStringList{QStringLiteral(" Data overført !"),
                       QStringLiteral("1 linie var længere end 255 tegn; den er gemt hel.")}
        << QStringList{QStringLiteral("beskadigede"), QStringLiteral("linier var")};
    const QByteArray danish = "8 Målt ved Ærø, Østergade\r\n6 P2 1.0 2.0\r\n";
    QTest::newRow("Danish letters are data")
        << danish << QStringLiteral("send-lines") << QStringList{QStringLiteral(" Data overført !")}
        << QStringList{QStringLiteral("beskadigede")};
}

// What a line-mode download says at its end: damaged data (a wrong baud rate) is said to
// be damaged, a single long line is one "linie".
void TestTerminalUi::lineDownloadSaysWhatCame() {
    REQUIRE_PTY_PEERS();
    QFETCH(QByteArray, sent);
    QFETCH(QString, mode);
    QFETCH(QStringList, said);
    QFETCH(QStringList, notSaid);
    TerminalProject p;
    QVERIFY(p.startPty());
    TMainForm window(p.settings);
    QVERIFY(window.FormCreate({p.project}, false));
    const std::string lines = p.file("lines.txt");
    // The instrument's bytes in Windows-1252, as a file from it would hold them.
    test_support::writeFile(lines, platform::utf8ToCp1252(sent.toStdString()));
    QVERIFY(p.pty->startInstrument(mode, QString::fromStdString(lines), 0,
                                   {QStringLiteral("--wait-command")}));
    window.sendCommandDialog = [] {
        SendCommandRequest r;
        r.command = "sndJOB";
        r.lineMode = true;
        return std::optional<SendCommandRequest>(r);
    };
    const std::string target = p.file("maaling.geo");
    p.ui.answerFile(target);
    window.DownloadBtnClick();
    std::string all;
    for (const auto kind : {UiCallKind::ShowInfo, UiCallKind::ShowError})
        for (const std::string& text : p.ui.texts(kind))
            all += platform::cp1252ToUtf8(text) + "\n";
    for (const QString& part : said)
        QVERIFY2(all.find(part.toStdString()) != std::string::npos, all.c_str());
    for (const QString& part : notSaid)
        QVERIFY2(all.find(part.toStdString()) == std::string::npos, all.c_str());
    // What came is kept whatever it looked like.
    QVERIFY(QFileInfo(QString::fromStdString(target)).size() > 0);
}

QTEST_MAIN(TestTerminalUi)
#include "test_terminal_ui.moc"

void TestTerminalUi::lineTransfersCountInTheNumberTheCountAsks_data() {
    QTest::addColumn<bool>("upload");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("status");
    QTest::newRow("upload, one line") << true << 1 << QStringLiteral("Sendt: 1 af 1 linie");
    QTest::newRow("upload, two lines") << true << 2 << QStringLiteral("Sendt: 2 af 2 linier");
    QTest::newRow("download, one line") << false << 1 << QStringLiteral("Modtaget: 1 linie");
    QTest::newRow("download, two lines") << false << 2 << QStringLiteral("Modtaget: 2 linier");
}

// The status line's count when a line-mode transfer ends (as its closing note is shown):
// the last count is shown, however seldom the window shows it while the lines go, and
// "linie" goes with 1.
void TestTerminalUi::lineTransfersCountInTheNumberTheCountAsks() {
    REQUIRE_PTY_PEERS();
    QFETCH(bool, upload);
    QFETCH(int, lines);
    QFETCH(QString, status);
    TerminalProject p;
    QVERIFY(p.startPty());
    TMainForm window(p.settings);
    QVERIFY(window.FormCreate({p.project}, false));
    std::string job;
    for (int i = 1; i <= lines; ++i)
        job += "6 P" + std::to_string(i) + " 6223990.402 575061.730\r\n";
    const std::string file = p.file(upload ? "job.geo" : "lines.txt");
    test_support::writeFile(file, job);
    QVERIFY(p.pty->startInstrument(
        upload ? QStringLiteral("receive-lines") : QStringLiteral("send-lines"),
        upload ? QString() : QString::fromStdString(file), 0, {QStringLiteral("--wait-command")}));
    window.sendCommandDialog = [upload] {
        SendCommandRequest r;
        r.command = upload ? "rcvJOB" : "sndJOB";
        r.lineMode = true;
        return std::optional<SendCommandRequest>(r);
    };
    // Answers the file dialog; notes what the status line says while the note is shown.
    struct NoteWatch : platform::ConsoleUiPort {
        std::string file;
        TMainForm* window = nullptr;
        std::vector<std::string> notes;
        QString statusAtNote;
        std::optional<std::string> selectFile(const platform::FileRequest&) override {
            return file;
        }
        void showMessage(std::string_view text, std::string_view) override {
            notes.emplace_back(text);
            statusAtNote = window->statusSection(2);
        }
    } watch;
    watch.file = upload ? file : p.file("maaling.geo");
    watch.window = &window;
    platform::ScopedUiPort scoped(watch);
    if (upload)
        window.UploadBtnClick();
    else
        window.DownloadBtnClick();
    QCOMPARE(watch.notes, std::vector<std::string>{" Data overf\xF8rt !"});
    QCOMPARE(watch.statusAtNote, status);
}
