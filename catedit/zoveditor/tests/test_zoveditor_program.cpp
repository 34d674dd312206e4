// zoveditor started as the graphic editor starts it takes its two arguments as names: the
// request the runner gets is the program and an argument list, and the program, run with
// that request, opens the catalogue (it lists it first among its recent files) however odd
// the folder's name, and runs nothing a name spells.
#include "catedit/core/editor_launch.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

class RecordingRunner : public zov::platform::ProcessRunner {
public:
    bool run(const zov::platform::ProcessRequest& request, std::string*) override {
        requests.push_back(request);
        return true;
    }
    std::vector<zov::platform::ProcessRequest> requests;
};

} // namespace

class TestZoveditorProgram : public QObject {
    Q_OBJECT

private slots:
    void requestIsAnArgumentList() {
        RecordingRunner runner;
        auto* previous = zov::platform::setProcessRunner(&runner);
        QVERIFY(zov::catedit::startZoveditor("/opt/zov/bin", "/p/sag 1", "/p/sag 1/a b.pkt"));
        zov::platform::setProcessRunner(previous);
        QCOMPARE(runner.requests.size(), std::size_t(1));
        const auto& r = runner.requests.front();
        QCOMPARE(r.program, std::string("/opt/zov/bin/zoveditor"));
        QCOMPARE(r.arguments, (std::vector<std::string>{"/p/sag 1", "/p/sag 1/a b.pkt"}));
        QCOMPARE(r.workingFolder, std::string("/p/sag 1"));
        QVERIFY(!r.wait);
    }

    void programOpensTheCatalogue() {
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("sag 7 \"x\" $(touch pwned)"));
        QVERIFY(QDir().mkpath(project));
        const QString demo = qEnvironmentVariable("ZOV_SOURCE_DIR") + QStringLiteral("/data/demo/");
        for (const char* name : {"kelu.par", "kelu.adm", "demo.pkt"})
            QVERIFY(QFile::copy(demo + QLatin1String(name),
                                project + QLatin1Char('/') + QLatin1String(name)));
        const QString catalogue = project + QStringLiteral("/demo.pkt");
        const auto request = zov::catedit::zoveditorRequest(
            (qEnvironmentVariable("ZOV_BUILD_DIR") + QStringLiteral("/bin")).toStdString(),
            QFile::encodeName(project).toStdString(), QFile::encodeName(catalogue).toStdString());

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(QString::fromStdString(request.workingFolder));
        QStringList arguments;
        for (const auto& a : request.arguments)
            arguments << QFile::decodeName(QByteArray::fromStdString(a));
        program.start(QString::fromStdString(request.program), arguments);
        QVERIFY(program.waitForStarted(10000));

        const QString ini = dir.filePath(QStringLiteral("config/zov/zov.ini"));
        QString listed;
        for (int i = 0; i < 200 && listed.isEmpty(); ++i) {
            QTest::qWait(50);
            QSettings settings(ini, QSettings::IniFormat);
            listed = settings.value(QStringLiteral("zoveditor/RecentFiles/File1")).toString();
        }
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished(10000);
        QCOMPARE(listed, catalogue);
        QVERIFY(!QFileInfo::exists(project + QStringLiteral("/pwned")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("pwned")));
    }
};

QTEST_MAIN(TestZoveditorProgram)
#include "test_zoveditor_program.moc"
