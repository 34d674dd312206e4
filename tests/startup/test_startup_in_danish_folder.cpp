// Every program of the suite started as a surveyor starts it, in a project folder
// "Sag 2026 Åbyhøj" on the catalogue "måling æøå.pkt": the desktop programs on a real X
// display (Xvfb), each looked at by its windows' titles (the main window's as the program
// names it, none of them an error box), with a picture of the screen left in the build
// folder; the console programs by what they do: shp2zov by the catalogue it appends to,
// zovkatinfo by its report naming the catalogue in Danish letters.

#include "base/core/instrument_table.h"
#include "base/core/text_file.h"
#include "platform/qt/settings.h"
#include "tests/support/program_run.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <shapefil.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

using zov::test_support::buildDir;
using zov::test_support::sourceDir;

// Every visible window's title on the display.
QStringList windowTitles() {
    const zov::test_support::ProgramRun run = zov::test_support::runProgram(
        {"xdotool", "search", "--onlyvisible", "--name", ".", "getwindowname", "%@"});
    return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Whether nothing in `image` is painted (every fourth pixel looked at, enough for a
// window's menu or frame).
bool isBlack(const QImage& image) {
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (qGray(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

class TestStartupInDanishFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startsInTheFolder_data();
    void startsInTheFolder();
    void cleanupTestCase();

private:
    QString m_folder;
    QString m_catalogue;
    QTemporaryDir m_root;
    int m_instrument = -1; // the far end of the terminal's serial line
};

void TestStartupInDanishFolder::initTestCase() {
    QVERIFY(m_root.isValid());
    m_folder = m_root.filePath(QStringLiteral("Sag 2026 Åbyhøj"));
    m_catalogue = m_folder + QStringLiteral("/måling æøå.pkt");
    QVERIFY(QDir().mkpath(m_folder));
    const QString demo = QString::fromStdString((sourceDir() / "data" / "demo").string());
    for (const char* name : {"kelu.par", "kelu.adm", "demo.kod"})
        QVERIFY(QFile::copy(demo + QLatin1Char('/') + QLatin1String(name),
                            m_folder + QLatin1Char('/') + QLatin1String(name)));
    QVERIFY(QFile::copy(demo + QStringLiteral("/demo.pkt"), m_catalogue));
    // The terminal's instrument table, as a new project gets it.
    zov::base::InstrumentTable table;
    zov::base::defaultInstrumentTable(table);
    QVERIFY(zov::base::writeTextLines(QFile::encodeName(m_folder + "/kelu2.par").toStdString(),
                                      zov::base::formatInstrumentLines(table)));
    // One point in a shapefile with Danish letters in its name.
    SHPHandle shape = SHPCreate(QFile::encodeName(m_folder + "/vej æøå").constData(), SHPT_POINT);
    QVERIFY(shape);
    double x = 575043, y = 6223850;
    SHPObject* point = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
    SHPWriteObject(shape, -1, point);
    SHPDestroyObject(point);
    SHPClose(shape);
    // The terminal's ports lead to a pseudo-terminal, so it opens its main window instead
    // of asking for a port this machine lacks.
    m_instrument = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(m_instrument >= 0 && grantpt(m_instrument) == 0 && unlockpt(m_instrument) == 0);
    zov::platform::Settings settings(
        m_root.filePath(QStringLiteral("config/zov/zov.ini")).toStdString());
    for (const zov::base::zovcomm_type& row : table.rows)
        settings.setPath("zovcomm/ports", "COM" + row.comnr, ptsname(m_instrument));
    settings.sync();
}

void TestStartupInDanishFolder::cleanupTestCase() {
    if (m_instrument >= 0)
        close(m_instrument);
}

// "$" the project folder, "@" the catalogue's path; the title the program's main window
// must hold, or (for the console program) the text its catalogue must hold afterwards.
void TestStartupInDanishFolder::startsInTheFolder_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("kuz") << "kuz" << QStringList{"$", "måling æøå.pkt"} << "ZOV Version * - @";
    QTest::newRow("zoveditor") << "zoveditor" << QStringList{"$", "måling æøå.pkt"}
                               << "ZOV Editor - @";
    QTest::newRow("zovkms") << "zovkms" << QStringList{"$", "måling æøå.pkt"} << "ZOV KMSTrans";
    QTest::newRow("zovterm") << "zovterm" << QStringList{"$"} << "ZOV Seriel Kommunikation - $";
    QTest::newRow("zov3d") << "zov3d" << QStringList{"$", "-", "-", "@", "6223850", "575043", "0"}
                           << "KUZ 3D";
    QTest::newRow("zovexcel") << "zovexcel" << QStringList{"$", "måling æøå.pkt"}
                              << "ZOV --> MS Excel";
    QTest::newRow("shp2zov") << "shp2zov" << QStringList{"$/vej æøå", "@", "12", "0", "0"}
                             << " 8 Shapefile Type: Point";
    QTest::newRow("zovkatinfo") << "zovkatinfo" << QStringList{"$", "måling æøå.pkt"} << "@";
}

void TestStartupInDanishFolder::startsInTheFolder() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const auto filled = [this](QString text) {
        return text.replace(QLatin1Char('@'), m_catalogue).replace(QLatin1Char('$'), m_folder);
    };
    for (QString& a : arguments)
        a = filled(a);
    expected = filled(expected);
    const QString path = QString::fromStdString((buildDir() / "bin").string()) + "/" + program;

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_root.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("da_DK.UTF-8"));
    env.insert(QStringLiteral("ZOVEXCEL_NO_OPEN"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(path, arguments);
    QVERIFY2(child.waitForStarted(), qPrintable(path));

    if (program == QLatin1String("shp2zov")) {
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QFile catalogue(m_catalogue);
        QVERIFY(catalogue.open(QIODevice::ReadOnly));
        QVERIFY(catalogue.readAll().contains(expected.toLatin1()));
        return;
    }
    if (program == QLatin1String("zovkatinfo")) {
        QVERIFY(child.waitForFinished(60000));
        const QString said = QString::fromUtf8(child.readAll());
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(said.contains(expected), qPrintable(said));
        return;
    }
    // The main window comes up in its own time: awaited with a generous limit, so a fault
    // fails instead of hanging.
    const QRegularExpression title(QRegularExpression::wildcardToRegularExpression(
        expected, QRegularExpression::UnanchoredWildcardConversion));
    QStringList titles;
    const bool shown = QTest::qWaitFor(
        [&] {
            return !(titles = windowTitles()).filter(title).isEmpty() ||
                   child.state() != QProcess::Running;
        },
        60000);
    // The picture once the window has painted, which a mapped window has not yet: the
    // screen is black until then.
    const bool painted =
        shown &&
        QTest::qWaitFor(
            [] { return !isBlack(QGuiApplication::primaryScreen()->grabWindow(0).toImage()); },
            60000);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString((buildDir() / "danish-startup-").string()) + program + ".png");
    child.kill();
    child.waitForFinished();
    QVERIFY2(shown && !titles.filter(title).isEmpty(),
             qPrintable(titles.join(" | ") + " / " + QString::fromUtf8(child.readAll())));
    QVERIFY2(titles.filter(QStringLiteral("Fejl")).isEmpty(), qPrintable(titles.join(" | ")));
    QVERIFY(painted);
}

QTEST_MAIN(TestStartupInDanishFolder)
#include "test_startup_in_danish_folder.moc"
