// Pictures of zovterm's window and dialogs (screenshots/<platform>/zovterm_<window>.png in
// the build folder) for a reviewer to look at: every caption, button and item in Danish.
// Run off screen and, under xvfb-run, on a real X server.

#include "base/ui/stock_texts.h"
#include "base/ui/tests/scripted_user.h"
#include "terminal/tests/terminal_fixture.h"
#include "terminal/ui/com_port_options.h"
#include "terminal/ui/main_form.h"
#include "terminal/ui/protocol_options_forms.h"
#include "terminal/ui/select_port.h"
#include "terminal/ui/send_kom.h"
#include "terminal/ui/terminal_splash.h"
#include "terminal/ui/terminal_ui_port.h"
#include "terminal/ui/terminal_view.h"
#include "tests/support/program_run.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace zov;
using namespace zov::terminal;

namespace {

QString folder() {
    QString build = qEnvironmentVariable("ZOV_BUILD_DIR");
    if (build.isEmpty())
        build = QDir::tempPath();
    const QString path = build + QStringLiteral("/screenshots/") + QGuiApplication::platformName();
    QDir().mkpath(path);
    return path;
}

void snap(QWidget* window, const QString& name) {
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    QVERIFY2(!image.isNull() && image.width() >= 40 && image.height() >= 40, qPrintable(name));
    QVERIFY(image.save(folder() + QStringLiteral("/zovterm_") + name + QStringLiteral(".png")));
}

template <class Window> void snapShown(Window& window, const QString& name) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    snap(&window, name);
    window.close();
}

// Pictures the modal window `open` shows, then closes it.
void snapModal(const QString& name, const std::function<void()>& open) {
    bool taken = false;
    zov::base::test::whenModal<QWidget>([&](QWidget* modal) {
        snap(modal, name);
        taken = true;
        modal->close();
    });
    open();
    QVERIFY2(taken, qPrintable(name));
}

} // namespace

class TestTerminalScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { base::installDanishTranslations(); }
    void mainWindowAndDialogs();
};

void TestTerminalScreenshots::mainWindowAndDialogs() {
    testing::TerminalProject p;
    const bool pty = test_support::onPath("socat") && p.startPty();
    TMainForm window(p.settings);
    window.portDialog = [](const QString&, const PortChoice&) {
        return std::optional<PortChoice>();
    };
    window.FormCreate({p.project}, false);
    window.terminalView()->feed("Geodimeter System 600\r\n\r\n+1  101  1000.000  2000.000 +\r\n"
                                "+2  102  1010.000  2005.500 +\r\n"
                                "6 K1 100.000 200.000\r\n> ");
    window.terminalView()->refresh();
    window.resize(760, 520);
    snapShown(window, QStringLiteral("main_window"));
    if (pty)
        QCOMPARE(window.statusSection(0), QStringLiteral("COM1 1200 7E1"));

    base::InstrumentTable& table = base::instrumentTable();
    int current = 1;
    TComPortOptions ports(nullptr, table, current, FlowSettings{}, p.settings);
    snapShown(ports, QStringLiteral("kommunikationsparametre"));

    TSendKom command(nullptr);
    command.commandField()->setText(QStringLiteral("OM=JOB1"));
    snapShown(command, QStringLiteral("send_kommando"));

    TAsciiOptionsForm ascii(nullptr, p.settings);
    snapShown(ascii, QStringLiteral("ascii_protokol"));

    TGeneralProtocolOptionsForm general(nullptr, p.settings);
    snapShown(general, QStringLiteral("generelle_protokol"));

    TSelectPort select(nullptr, QStringLiteral("Porten /dev/ttyUSB0 findes ikke"),
                       PortChoice{1, "/dev/ttyUSB0"});
    snapShown(select, QStringLiteral("vaelg_port"));

    TerminalAbout about(nullptr);
    snapShown(about, QStringLiteral("om"));

    TerminalSplash splash;
    snapShown(splash, QStringLiteral("splash"));

    snapModal(QStringLiteral("ret_tekst"),
              [] { askInstrumentName(nullptr, QStringLiteral("Standard")); });

    TerminalUiPort port;
    snapModal(QStringLiteral("besked"), [&] { port.showInfo(" Data overf\xF8rt !"); });
    snapModal(QStringLiteral("overskriv"), [&] {
        port.accept("Filen /home/landmaaler/projekt/maaling.geo findes allerede.\n"
                    "Skal den overskrives?");
    });
    snapModal(QStringLiteral("filvalg"), [&] {
        platform::FileRequest request;
        request.caption = "V\xE6lg fil";
        request.folder = p.project.toStdString();
        request.filter = "R\xE5"
                         "data filer|*.GEO|Alle filer|*.*";
        request.save = true;
        port.selectFile(request);
    });
}

QTEST_MAIN(TestTerminalScreenshots)
#include "test_terminal_screenshots.moc"
