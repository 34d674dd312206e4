// The stand-alone start reads its command line as the usage text says: a project folder and
// a catalogue, a catalogue alone in the current project, a folder alone, or the default
// project; every way that cannot start ends with the messages the start promises and
// opens no window. Names with blanks, quotes and "$(...)" are names, never commands.
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/tests/memory_registry.h"
#include "catedit/ui/edit_form.h"
#include "catedit/zoveditor/editor_startup.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zov::catedit;

namespace {

using zov::base::test::MemoryRegistry;

struct StartFixture {
    StartFixture()
        : previous(zov::platform::setUi(&ui)), saved(zov::base::settings()),
          cwd(QDir::currentPath()) {
        zov::base::setProjectRegistry(&registry);
        project = dir.filePath(QStringLiteral("sag 7 $(touch x) \"q\""));
        QDir().mkpath(project);
        const QString demo = qEnvironmentVariable("ZOV_SOURCE_DIR") + QStringLiteral("/data/demo/");
        for (const char* name : {"kelu.par", "kelu.adm", "demo.pkt"})
            QFile::copy(demo + QLatin1String(name),
                        project + QLatin1Char('/') + QLatin1String(name));
    }
    ~StartFixture() {
        QDir::setCurrent(cwd);
        zov::base::setProjectRegistry(nullptr);
        zov::platform::setUi(previous);
        zov::base::settings() = saved;
    }
    std::vector<std::string> infos() const { return ui.texts(zov::platform::UiCallKind::ShowInfo); }
    std::vector<std::string> errors() const {
        return ui.texts(zov::platform::UiCallKind::ShowError);
    }

    QTemporaryDir dir;
    QString project;
    zov::platform::FakeUiPort ui;
    zov::platform::UiPort* previous;
    zov::base::ProjectSettings saved;
    QString cwd;
    MemoryRegistry registry;
};

} // namespace

class TestEditorStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The window's settings in a folder of this test program's own.
        static QTemporaryDir settings;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    }

    void folderAndCatalogue() {
        StartFixture f;
        TEditForm form;
        QVERIFY(startEditor(form, {f.project, QStringLiteral("demo.pkt")}));
        QVERIFY(form.isVisible());
        QCOMPARE(form.pathName(), f.project + QStringLiteral("/demo.pkt"));
        QVERIFY(form.lineCount() > 0);
        QCOMPARE(zov::platform::toQString(zov::base::settings().projectFolder), f.project);
        QCOMPARE(f.registry.values["Lastproj"], f.project.toStdString());
        QVERIFY(f.errors().empty());
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("x"))));
        form.setModified(false);
    }

    void missingCatalogueOpensAnEmptyWindowWithItsName() {
        StartFixture f;
        TEditForm form;
        QVERIFY(startEditor(form, {f.project, QStringLiteral("ny.pkt")}));
        QCOMPARE(form.pathName(), f.project + QStringLiteral("/ny.pkt"));
        QCOMPARE(form.lineCount(), 0);
        QVERIFY(!form.isModified());
    }

    void catalogueAloneUsesTheCurrentFolder() {
        StartFixture f;
        QDir::setCurrent(f.project);
        TEditForm form;
        QVERIFY(startEditor(form, {QStringLiteral("demo.pkt")}));
        QCOMPARE(form.pathName(), f.project + QStringLiteral("/demo.pkt"));
        // A folder without parameter files ends the program.
        QDir::setCurrent(f.dir.path());
        TEditForm other;
        QVERIFY(!startEditor(other, {QStringLiteral("demo.pkt")}));
        QCOMPARE(f.errors(), std::vector<std::string>{"Parameterfiler findes ikke i " +
                                                      f.dir.path().toStdString()});
        QCOMPARE(f.infos(), std::vector<std::string>{"ZOVEDITOR afsluttes ..."});
        QVERIFY(!other.isVisible());
    }

    void folderAloneOpensThatProject() {
        StartFixture f;
        TEditForm form;
        QVERIFY(startEditor(form, {f.project}));
        QCOMPARE(form.pathName(), QString::fromLatin1(untitledName));
        QCOMPARE(zov::platform::toQString(zov::base::settings().projectFolder), f.project);
    }

    void missingFolderEndsTheProgram() {
        StartFixture f;
        TEditForm form;
        const QString missing = f.dir.filePath(QStringLiteral("findes ikke"));
        QVERIFY(!startEditor(form, {missing, QStringLiteral("a.pkt")}));
        QCOMPARE(f.infos(),
                 (std::vector<std::string>{"Directory " + missing.toStdString() + " findes ikke!",
                                           "ZOVEDITOR afsluttes ..."}));
        QVERIFY(!form.isVisible());
    }

    void noArgumentsTakeTheDefaultProject() {
        StartFixture f;
        f.registry.values["Defproj"] = f.project.toStdString();
        TEditForm form;
        QVERIFY(startEditor(form, {}));
        QCOMPARE(zov::platform::toQString(zov::base::settings().projectFolder), f.project);
        QCOMPARE(form.pathName(), QString::fromLatin1(untitledName));
    }

    void windowLargerThanTheScreenIsFitted() {
        StartFixture f;
        TEditForm form;
        form.resize(20000, 20000);
        QVERIFY(startEditor(form, {f.project, QStringLiteral("demo.pkt")}));
        const QRect screen = form.screen()->availableGeometry();
        QVERIFY(form.width() <= screen.width());
        QVERIFY(form.height() <= screen.height());
        form.setModified(false);
    }
};

QTEST_MAIN(TestEditorStartup)
#include "test_editor_startup.moc"
