// The program kuz, as a user runs it, starts the suite's programs of "P&rogrammer" with
// each argument as it is: the project folder, with blanks, double quotes and Danish letters
// in its name, and the catalogue reach the started program unchanged, one argument each.
// The programs are stand-ins beside a link of kuz in a program folder of the test's own
// (kuz takes its programs from its own folder); each writes the arguments it got.
// Under Xvfb only: kuz is a real window, driven by pointer moves and keys sent through the
// window system; the open menu is left as a picture in the build folder.

#include "tests/support/program_run.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using zov::test_support::buildDir;
using zov::test_support::readFile;
using zov::test_support::sourceDir;

namespace {

// Runs xdotool with these arguments and returns what it printed.
QString xdotool(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The arguments a stand-in wrote (each ended by a NUL byte), once it has written them.
std::vector<std::string> startedArguments(const fs::path& record) {
    for (int i = 0; i < 150 && !fs::exists(record.string() + ".done"); ++i)
        QTest::qWait(100);
    std::vector<std::string> words;
    const std::string bytes = readFile(record);
    for (std::size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1)
        words.push_back(bytes.substr(at, end - at));
    return words;
}

} // namespace

class KuzProgramStarts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void programsGetTheirArguments_data();
    void programsGetTheirArguments();

private:
    QString mainWindow();

    fs::path m_work, m_programs, m_project;
    QProcess m_kuz;
    QString m_window;
};

void KuzProgramStarts::initTestCase() {
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "kør under Xvfb");
    m_work = buildDir() / ("kuz-programmer-" + std::to_string(QCoreApplication::applicationPid()));
    m_programs = m_work / "bin";
    m_project = m_work / "Sag 2026 Åbyhøj x\" \"--version\" \"y";
    fs::remove_all(m_work);
    fs::create_directories(m_programs);
    fs::create_directories(m_project);
    // A hard link keeps the program's own folder (its libraries are found from lib beside it).
    std::error_code linked;
    fs::create_hard_link(buildDir() / "bin" / "kuz", m_programs / "kuz", linked);
    if (linked)
        fs::copy_file(buildDir() / "bin" / "kuz", m_programs / "kuz");
    fs::create_directory_symlink(buildDir() / "lib", m_work / "lib");
    for (const char* name : {"zoveditor", "zov3d", "zovkms", "zovterm", "zovexcel"}) {
        const fs::path stub = m_programs / name;
        std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$PWD\" \"$@\" > \"$0.args\"\n"
                               ": > \"$0.args.done\"\n";
        fs::permissions(stub, fs::perms::owner_all);
    }
    for (const char* file : {"kelu.par", "kelu.adm", "demo.kod", "demo.pkt"})
        fs::copy_file(sourceDir() / "data" / "demo" / file, m_project / file);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_kuz.setProcessEnvironment(environment);
    m_kuz.setProcessChannelMode(QProcess::ForwardedChannels);
    m_kuz.start(QString::fromStdString((m_programs / "kuz").string()),
                {QString::fromStdString(m_project.string()), QStringLiteral("demo.pkt")});
    QVERIFY(m_kuz.waitForStarted(-1));
    for (int i = 0; i < 600 && mainWindow().isEmpty(); ++i)
        QTest::qWait(100);
    // The window found, not a second search: the form's window may be made again meanwhile.
    QVERIFY2(!m_window.isEmpty(), "kuz viste intet vindue");
    QTest::qWait(1500); // the first drawing of the map
}

// The main window, by the catalogue in its caption (not the splash screen before it); asked
// anew each time, as the window system's window of a form may be made again.
QString KuzProgramStarts::mainWindow() {
    m_window = xdotool({"search", "--onlyvisible", "--pid", QString::number(m_kuz.processId()),
                        "--name", "demo\\.pkt"})
                   .section('\n', 0, 0);
    return m_window;
}

void KuzProgramStarts::cleanupTestCase() {
    m_kuz.terminate();
    m_kuz.waitForFinished(-1);
    fs::remove_all(m_work);
}

void KuzProgramStarts::programsGetTheirArguments_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("withCatalogue");
    // Each row's access key; two rows share R, which highlights them in turn.
    QTest::newRow("Tekst editor") << "zoveditor" << QStringList{"t"} << true;
    QTest::newRow("3D fremviser") << "zov3d" << QStringList{"3"} << false;
    QTest::newRow("Transformation") << "zovkms" << QStringList{"r", "Return"} << true;
    QTest::newRow("Terminal") << "zovterm" << QStringList{"r", "r", "Return"} << false;
    QTest::newRow("Excel") << "zovexcel" << QStringList{"e"} << true;
}

// "P&rogrammer" is opened by its access key, its row chosen by the row's access key.
void KuzProgramStarts::programsGetTheirArguments() {
    QFETCH(QString, program);
    QFETCH(QStringList, keys);
    QFETCH(bool, withCatalogue);
    QTRY_VERIFY(!mainWindow().isEmpty());
    xdotool({"windowfocus", "--sync", m_window});
    xdotool({"mousemove", "--window", m_window, "40", "300"});
    xdotool({"mousemove", "--window", m_window, "300", "400"});
    // Alt+R opens "&Rediger" and, pressed again, "P&rogrammer" (the two share the key).
    xdotool({"key", "--delay", "300", "alt+r", "Escape", "Escape", "alt+r"});
    QTest::qWait(500);
    if (keys.size() > 1)
        xdotool(QStringList{"key", "--delay", "250"} + keys.mid(0, keys.size() - 1));
    QTest::qWait(500);
    if (program == QLatin1String("zovkms")) {
        const QString picture =
            QString::fromStdString((buildDir() / "kuz-programmer-menu.png").string());
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(picture));
    }
    xdotool({"key", keys.back()});

    const fs::path stub = m_programs / program.toStdString();
    std::vector<std::string> expected = {stub.string(), m_project.string(), m_project.string()};
    if (withCatalogue)
        expected.push_back((m_project / "demo.pkt").string());
    const std::vector<std::string> started = startedArguments(stub.string() + ".args");
    std::string shown;
    for (const std::string& word : started)
        shown += "[" + word + "] ";
    QVERIFY2(started == expected, shown.c_str());
}

QTEST_MAIN(KuzProgramStarts)
#include "test_kuz_program_starts.moc"
