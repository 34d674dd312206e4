// zoveditor started on a large catalogue paints its first page before the whole text is
// in; keys the user types then wait until it is whole and go into it: typed into the
// window on a real X server (xdotool) as soon as it has the focus, the letters and Ctrl+S
// save the whole catalogue with the letters at its start, every other byte as it was.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// xdotool's first line of output; nothing when it failed.
std::optional<QString> xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
}

} // namespace

class TestZoveditorKeysWhileOpening : public QObject {
    Q_OBJECT

private slots:
    void keysTypedWhileOpeningGoIntoTheWholeText() {
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("Sag 2026 Åbyhøj"));
        QVERIFY(QDir().mkpath(project));
        const QString demo = qEnvironmentVariable("ZOV_SOURCE_DIR") + QStringLiteral("/data/demo/");
        for (const char* name : {"kelu.par", "kelu.adm"})
            QVERIFY(QFile::copy(demo + QLatin1String(name),
                                project + QLatin1Char('/') + QLatin1String(name)));
        // 60 MB of point lines (a quarter of a second going in), Danish letters in the
        // first, no line end after the last.
        QByteArray bytes = " 8 MM-\xE5ling \xC5\x62yh\xF8j\r\n";
        while (bytes.size() < 60'000'000)
            bytes += " 6 1001       FIKS.0      6223921.406    574912.118        31.482 GPS\r\n";
        bytes += " 6 9999 SKEL.0 6223990.402 575061.730";
        const QString catalogue = project + QStringLiteral("/stor.pkt");
        {
            QFile file(catalogue);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        }

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("ZOV_BUILD_DIR") + QStringLiteral("/bin/zoveditor"),
                      {project, QStringLiteral("stor.pkt")});
        QVERIFY(program.waitForStarted(10000));
        // Looked for until it is mapped (xdotool's own --sync looks only every half second,
        // when the text may be whole), given the focus as a window manager gives it, then
        // typed into: the pointer moves onto the window and the keys come at once.
        std::optional<QString> window;
        QElapsedTimer looked;
        looked.start();
        while ((!window || window->isEmpty()) && looked.elapsed() < 30000)
            window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), QStringLiteral("ZOV Editor - ")});
        QVERIFY(window && !window->isEmpty());
        QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), *window}));
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), *window,
                         QStringLiteral("400"), QStringLiteral("40"), QStringLiteral("key"),
                         QStringLiteral("q"), QStringLiteral("r"), QStringLiteral("ctrl+s")}));

        const QByteArray expected = "qr" + bytes;
        QByteArray saved;
        QElapsedTimer waited;
        waited.start();
        while (saved != expected && waited.elapsed() < 30000) {
            QTest::qWait(100);
            QFile file(catalogue);
            if (file.open(QIODevice::ReadOnly) && file.size() == expected.size())
                saved = file.readAll();
        }
        program.kill();
        program.waitForFinished(10000);
        QVERIFY(saved == expected);
    }
};

QTEST_MAIN(TestZoveditorKeysWhileOpening)
#include "test_zoveditor_keys_while_opening.moc"
