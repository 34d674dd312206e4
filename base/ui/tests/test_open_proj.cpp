// The project chooser on temporary folders: the status and OK of each kind of folder,
// initialisation from the program folder and from a zovinit.par template (exactly the
// parameter files and the two service lists copied, nothing else), and that browsing,
// checking and initialising leave the loaded project as it was. The search window finds
// a text in project files of subfolders.
#include "base/core/instrument_table.h"
#include "base/core/program_services.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text_file.h"
#include "base/core/tool_menu.h"
#include "base/ui/base_ui_port.h"
#include "base/ui/error_box.h"
#include "base/ui/new_dir_form.h"
#include "base/ui/open_proj.h"
#include "base/ui/proj_find.h"
#include "base/ui/reg_combo_box.h"
#include "base/ui/settings_project_registry.h"
#include "base/ui/zov_init_par_form.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"
#include "scripted_user.h"
#include "tests/support/locked_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

using namespace zov::base;
using namespace zov::base::test;

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray demoFile(const char* name) {
    QFile file(qEnvironmentVariable("ZOV_SOURCE_DIR") + QStringLiteral("/data/demo/") +
               QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

User::Step messageStep(QString* text, const QString& button) {
    return [text, button](QWidget* window) {
        *text = qobject_cast<QMessageBox*>(window)->text();
        click(button)(window);
    };
}

QStringList filesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

} // namespace

class TestOpenProj : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void folderStatus_data();
    void folderStatus();
    void readOnlyParameterFile();
    void initialiseFromTheProgramFolder();
    void initialiseAnsweredNoWritesNothing();
    void initialiseFromATemplate();
    void initialiseTemplateFolderMissing();
    void initialiseFromAGarbledZovinit();
    void programFolderCannotBeInitialised();
    void historyAndOk();
    void newFolder();
    void catalogues();
    void searchFindsTextInSubfolders();
    void lastProjectKeepsDanishLetters();
    void opensAtTheStartFolder();
    void withoutAStartFolderOpensAtHome();

private:
    QString path(const QString& name) const { return m_root.path() + QLatin1Char('/') + name; }
    QTemporaryDir m_root;
    BaseUiPort m_port;
    std::unique_ptr<zov::platform::ScopedUiPort> m_scoped;
};

void TestOpenProj::initTestCase() {
    m_scoped = std::make_unique<zov::platform::ScopedUiPort>(m_port);
}

void TestOpenProj::init() {
    QDir(m_root.path()).removeRecursively();
    QDir().mkpath(m_root.path());
    writeFile(path("prog/kelu.par"), demoFile("kelu.par"));
    writeFile(path("prog/kelu.adm"), demoFile("kelu.adm"));
    // The instrument table and the tool menu of a program folder, as the writers make them.
    InstrumentTable instruments;
    defaultInstrumentTable(instruments);
    QVERIFY(
        writeTextLines(path("prog/kelu2.par").toStdString(), formatInstrumentLines(instruments)));
    QVERIFY(writeTextLines(path("prog/kelu3.par").toStdString(), formatToolMenuLines(ToolMenu())));
    writeFile(path("prog/kuzwms.par"), "Kort; https://example.invalid/wms\r\n");
    writeFile(path("prog/kuzwcs.par"), "Hoejde; https://example.invalid/wcs\r\n");
    writeFile(path("sag/KELU.PAR"), demoFile("kelu.par").replace("2 UTM", "2 DKTM1"));
    QDir().mkpath(path("ny"));
    settings().programFolder = zov::platform::pathFromQString(path("prog/"));
    // The loaded project, which the chooser must leave alone.
    settings().projectFolder = zov::platform::SystemPath("/indlaest/projekt");
    projectParameters().setValue(2, "INDLAEST");
    zov::platform::Settings().removeGroup("openprj");
    zov::platform::Settings().removeGroup("kuz/recentfiles");
    resetErrorSuppression();
}

void TestOpenProj::cleanup() {
    QCOMPARE(settings().projectFolder, zov::platform::SystemPath("/indlaest/projekt"));
    QCOMPARE(projectParameters().value(2), std::string("INDLAEST"));
}

void TestOpenProj::folderStatus_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("initialise");
    QTest::newRow("project") << "sag" << 0 << "ZOV Projektmappe" << true << true;
    QTest::newRow("no parameter files")
        << "ny" << 0 << "ZOV Parameterfiler findes ikke i mappe!" << false << true;
    QTest::newRow("no parameter files, new-folder tag")
        << "ny" << 1 << "ZOV Parameterfiler findes ikke i mappe!" << true << true;
    QTest::newRow("program folder") << "prog" << 0 << "ZOV Projektmappe" << true << false;
    QTest::newRow("missing folder") << "findes/ikke" << 1 << "Mappe findes ikke" << false << true;
}

void TestOpenProj::folderStatus() {
    QFETCH(QString, folder);
    QFETCH(int, tag);
    QFETCH(QString, status);
    QFETCH(bool, ok);
    QFETCH(bool, initialise);
    Topenproj chooser(nullptr, path(QStringLiteral("prog")));
    chooser.setTag(tag);
    chooser.setFolder(path(folder));
    QCOMPARE(chooser.statusLine()->text(), status);
    QCOMPARE(chooser.okButton()->isEnabled(), ok);
    QCOMPARE(chooser.initialiseButton()->isEnabled(), initialise);
    QCOMPARE(chooser.historyBox()->currentText(), path(folder));
    if (folder == QLatin1String("sag"))
        QCOMPARE(chooser.checkedParameters().value(2),
                 std::string("DKTM1")); // the folder's own, in a copy
}

void TestOpenProj::readOnlyParameterFile() {
    // Immutable, so that root (as in CI) may not write it either; the folder stays writable.
    zov::test_support::LockedFile lock(path("sag/KELU.PAR").toStdString());
    Topenproj chooser(nullptr, path("sag"));
    QCOMPARE(chooser.statusLine()->text(),
             QStringLiteral("ZOV Parameterfiler kan ikke være readonly!"));
    QVERIFY(!chooser.okButton()->isEnabled());
}

void TestOpenProj::initialiseFromTheProgramFolder() {
    Topenproj chooser(nullptr, path("ny"));
    QString question;
    {
        User user({messageStep(&question, QStringLiteral("Ja"))});
        chooser.initialiseButton()->click();
        QVERIFY(user.done());
    }
    QCOMPARE(question,
             QStringLiteral("Kopiér parametre fra: ") + path("prog/") + QStringLiteral("?"));
    QCOMPARE(filesIn(path("ny")), (QStringList{"kelu.adm", "kelu.par", "kelu2.par", "kelu3.par",
                                               "kuz.par", "kuzwms.par"}));
    QCOMPARE(chooser.statusLine()->text(), QStringLiteral("ZOV Projektmappe"));
    QCOMPARE(chooser.checkedParameters().value(2), std::string("UTM"));
    QCOMPARE(chooser.checkedParameters().value(51), path("ny/").toStdString());
    QCOMPARE(filesIn(path("prog")), (QStringList{"kelu.adm", "kelu.par", "kelu2.par", "kelu3.par",
                                                 "kuzwcs.par", "kuzwms.par"}));
}

void TestOpenProj::initialiseAnsweredNoWritesNothing() {
    Topenproj chooser(nullptr, path("ny"));
    QString question;
    User user({messageStep(&question, QStringLiteral("Nej"))});
    chooser.initialise();
    QVERIFY(user.done());
    QVERIFY(filesIn(path("ny")).isEmpty());
}

void TestOpenProj::initialiseFromATemplate() {
    writeFile(path("skabelon/kelu.par"), demoFile("kelu.par").replace("2 UTM", "2 DKTM2"));
    writeFile(path("skabelon/kelu.adm"), demoFile("kelu.adm"));
    QVERIFY(QFile::copy(path("prog/kelu2.par"), path("skabelon/kelu2.par")));
    QVERIFY(QFile::copy(path("prog/kelu3.par"), path("skabelon/kelu3.par")));
    writeFile(path("skabelon/kuzwfs.par"), "Skel; https://example.invalid/wfs\r\n");
    writeFile(path("prog/zovinit.par"), ("Opgavetyper\r\nMATR \"Matrikulaert arbejde\" " +
                                         path("skabelon") + "\r\nSKEL Skel /ikke/her\r\n")
                                            .toUtf8());
    Topenproj chooser(nullptr, path("ny"));
    QStringList tasks;
    QString description;
    QString question;
    {
        User user({
            [&](QWidget* window) {
                auto* form = qobject_cast<TzovInitParF*>(window);
                QVERIFY(form);
                QCOMPARE(form->windowTitle(), QStringLiteral("Initialisér ZOV-mappe"));
                for (int i = 0; i < form->list()->count(); ++i)
                    tasks << form->list()->item(i)->text();
                description = form->descriptionField()->text();
                QCOMPARE(form->sourceField()->text(), path("skabelon"));
                click(QStringLiteral("&OK"))(window);
            },
            messageStep(&question, QStringLiteral("Ja")),
        });
        chooser.initialise();
        QVERIFY(user.done());
    }
    QCOMPARE(tasks, (QStringList{"MATR", "SKEL"}));
    QCOMPARE(description, QStringLiteral("Matrikulaert arbejde"));
    QCOMPARE(question,
             QStringLiteral("Kopiér parametre fra: ") + path("skabelon") + QStringLiteral("?"));
    QCOMPARE(filesIn(path("ny")), (QStringList{"kelu.adm", "kelu.par", "kelu2.par", "kelu3.par",
                                               "kuz.par", "kuzwfs.par"}));
    QCOMPARE(chooser.checkedParameters().value(2), std::string("DKTM2"));
}

void TestOpenProj::initialiseTemplateFolderMissing() {
    writeFile(path("prog/zovinit.par"), "Opgavetyper\r\nSKEL Skel /ikke/her\r\n");
    Topenproj chooser(nullptr, path("ny"));
    QString error;
    User user({click(QStringLiteral("&OK")), messageStep(&error, QStringLiteral("OK"))});
    chooser.initialise();
    QVERIFY(user.done());
    QCOMPARE(error, QStringLiteral("Mappen \r\n/ikke/her\r\n findes ikke."));
    QVERIFY(filesIn(path("ny")).isEmpty());
}

// A zovinit.par of garbage (control bytes, a line of one word, a line of 5000 characters)
// offers what it holds and copies nothing: a template without a folder is reported as
// missing.
void TestOpenProj::initialiseFromAGarbledZovinit() {
    QByteArray garbage("\x01\x02\xff\xfe\r\nXX");
    garbage += '\0';
    garbage += "\x07 \"\r\nENE\r\n" + QByteArray(5000, 'z') + "\r\n";
    writeFile(path("prog/zovinit.par"), garbage);
    Topenproj chooser(nullptr, path("ny"));
    QString error;
    int offered = -1;
    User user({[&offered](QWidget* window) {
                   auto* form = qobject_cast<TzovInitParF*>(window);
                   offered = form ? form->list()->count() : -1;
                   if (form)
                       form->list()->setCurrentRow(1); // "ENE": no description, no folder
                   click(QStringLiteral("&OK"))(window);
               },
               messageStep(&error, QStringLiteral("OK"))});
    chooser.initialise();
    QVERIFY(user.done());
    QCOMPARE(offered, 3);
    QCOMPARE(error, QStringLiteral("Mappen \r\n\r\n findes ikke."));
    QVERIFY(filesIn(path("ny")).isEmpty());
    QCOMPARE(chooser.statusLine()->text(),
             QStringLiteral("ZOV Parameterfiler findes ikke i mappe!"));
}

void TestOpenProj::programFolderCannotBeInitialised() {
    Topenproj chooser(nullptr, path("prog/"));
    QString error;
    User user({messageStep(&error, QStringLiteral("OK"))});
    chooser.initialise();
    QVERIFY(user.done());
    QCOMPARE(error, QStringLiteral("ZOV Program-mappen kan ikke initialiseres"));
}

void TestOpenProj::historyAndOk() {
    Topenproj chooser(nullptr, path("prog"));
    chooser.show();
    QLineEdit* edit = chooser.historyBox()->lineEdit();
    QString warning;
    {
        User user({messageStep(&warning, QStringLiteral("OK"))});
        edit->setText(path("findes-ikke"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(user.done());
    }
    QCOMPARE(warning, QStringLiteral("Mappe findes ikke"));
    QCOMPARE(chooser.folder(), path("prog"));
    edit->setText(path("sag"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(chooser.folder(), path("sag"));
    QCOMPARE(chooser.statusLine()->text(), QStringLiteral("ZOV Projektmappe"));
    chooser.okButton()->click();
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(zov::platform::Settings().textList("openprj", "History"),
             std::vector<std::string>{path("sag").toStdString()});
}

void TestOpenProj::newFolder() {
    Topenproj chooser(nullptr, path("ny"));
    {
        User user({[](QWidget* window) {
            auto* form = qobject_cast<TnewDirForm*>(window);
            QCOMPARE(form->windowTitle(), QStringLiteral("ZOV Landmåling"));
            QTest::keyClicks(form->nameField(), QStringLiteral("Sag 7 æ"));
            QTest::keyClick(form->nameField(), Qt::Key_Return);
        }});
        chooser.newFolderButton()->click();
        QVERIFY(user.done());
    }
    QVERIFY(QFileInfo(path("ny/Sag 7 æ")).isDir());
    QCOMPARE(chooser.folder(), path("ny/Sag 7 æ"));
    QString warning;
    User user({[](QWidget* window) {
                   qobject_cast<TnewDirForm*>(window)->nameField()->setText(
                       QStringLiteral("../ud"));
                   click(QStringLiteral("&OK"))(window);
               },
               messageStep(&warning, QStringLiteral("OK"))});
    chooser.newFolderButton()->click();
    QCOMPARE(warning, QStringLiteral("Kan ikke oprette mappe") + path("ny/Sag 7 æ/../ud"));
    QVERIFY(!QFileInfo::exists(path("ny/ud")));
}

void TestOpenProj::catalogues() {
    {
        zov::platform::Settings stored;
        stored.setInteger(std::string(Topenproj::recentKey), "Num", 3);
        stored.setPath(std::string(Topenproj::recentKey), "File1", path("sag/a.pkt").toStdString());
        stored.setPath(std::string(Topenproj::recentKey), "File3", path("sag/c.pkt").toStdString());
    }
    Topenproj chooser(nullptr, path("sag"));
    QCOMPARE(chooser.catalogueBox()->count(), 2);
    QCOMPARE(chooser.catalogueBox()->itemText(1), path("sag/c.pkt"));
    chooser.setCatalogueVisible(false);
    QVERIFY(chooser.catalogueBox()->isHidden());
    User user({click(QStringLiteral("Afbryd"))});
    chooser.browseButton()->click();
    QCOMPARE(chooser.catalogue(), QStringLiteral("-"));
}

void TestOpenProj::searchFindsTextInSubfolders() {
    writeFile(path("sager/nord/kelu.adm"), " 8  Vejprojekt Nord\r\n");
    writeFile(path("sager/syd/gammel/KELU.ADM"), " 8  VEJPROJEKT NORD, etape 2\r\n");
    writeFile(path("sager/syd/kelu.adm"), " 8  Kloak\r\n");
    writeFile(path("sager/nord/a.pkt"), " 8  Vejprojekt Nord\r\n");
    Tprojfind find(nullptr, path("sager"));
    QCOMPARE(find.windowTitle(), QStringLiteral("Find projekt"));
    QVERIFY(!find.searchButton()->isEnabled());
    find.textField()->setText(QStringLiteral("vejprojekt nord"));
    QVERIFY(find.searchButton()->isEnabled());
    QVERIFY(!find.goButton()->isEnabled());

    find.searchButton()->click();
    QTRY_COMPARE(find.searchButton()->text(), QStringLiteral("Søg"));
    QCOMPARE(find.results()->count(), 0); // the start folder itself holds none

    find.subfolderBox()->setChecked(true);
    find.searchButton()->click();
    QTRY_COMPARE(find.searchButton()->text(), QStringLiteral("Søg"));
    QStringList found;
    for (int i = 0; i < find.results()->count(); ++i)
        found << find.results()->item(i)->text();
    found.sort();
    QCOMPARE(found, (QStringList{path("sager/nord/kelu.adm"), path("sager/syd/gammel/KELU.ADM")}));
    find.results()->setCurrentRow(0);
    QVERIFY(find.goButton()->isEnabled());
    QVERIFY(find.chosenFolder().startsWith(path("sager/")));
    QVERIFY(ProjectFileSearch::fileContains(path("sager/nord/a.pkt"), "NORD"));
}

// Every program keeps "Lastproj" through one store: a folder with Danish letters saved by
// one program is the folder the next one opens.
void TestOpenProj::lastProjectKeepsDanishLetters() {
    const QString folder = path(QStringLiteral("Åbyhøj sag"));
    QVERIFY(QDir().mkpath(folder));
    const zov::platform::SystemPath name = zov::platform::pathFromQString(folder);
    const std::string ini = path("zov.ini").toStdString();
    const QString here = QDir::currentPath();
    {
        zov::platform::Settings stored(ini);
        SettingsProjectRegistry registry(&stored);
        settings().projectFolder = name;
        saveLastProject();
    }
    settings().projectFolder = zov::platform::SystemPath("/andet");
    {
        zov::platform::Settings stored(ini);
        QCOMPARE(stored.text("", "Lastproj").value_or(""), name.text());
        SettingsProjectRegistry registry(&stored);
        QVERIFY(changeToLastProject());
    }
    QCOMPARE(settings().projectFolder, name);
    QCOMPARE(QDir::currentPath(), folder);
    QDir::setCurrent(here);
    settings().projectFolder = zov::platform::SystemPath("/indlaest/projekt");
}

// Shown, the chooser has its start folder chosen and in sight in the tree, however deep
// it lies and however many folders come before it, on a real X server as off screen.
void TestOpenProj::opensAtTheStartFolder() {
    for (int k = 1; k <= 40; ++k)
        QDir().mkpath(path(QStringLiteral("sager/%1/opgave").arg(k, 2, 10, QLatin1Char('0'))));
    const QString start = path(QStringLiteral("sager/39/opgave"));
    writeFile(start + QStringLiteral("/kelu.par"), demoFile("kelu.par"));
    Topenproj chooser(nullptr, start);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    auto* tree = chooser.findChild<QTreeView*>(QStringLiteral("folders"));
    QVERIFY(tree);
    const auto folderInSight = [&] {
        const QModelIndex current = tree->currentIndex();
        const QRect shown = tree->visualRect(current);
        const auto* files = qobject_cast<const QFileSystemModel*>(tree->model());
        return files && files->filePath(current) == start && !shown.isEmpty() &&
               tree->viewport()->rect().contains(shown) && tree->indexAt(shown.center()) == current;
    };
    QTRY_VERIFY_WITH_TIMEOUT(folderInSight(), 5000);
    // And it stays there once the tree has read every folder on the way: the folders are
    // read in the background, so under load the last of them may come in well after the
    // first look; wait until none has come for a while.
    const auto* files = qobject_cast<const QFileSystemModel*>(tree->model());
    QVERIFY(files);
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    for (int quiet = 0, seen = -1; quiet < 20 && seen != loaded.count(); ++quiet) {
        seen = static_cast<int>(loaded.count());
        QTest::qWait(400);
    }
    QTRY_VERIFY_WITH_TIMEOUT(folderInSight(), 2000);
    QCOMPARE(chooser.folder(), start);
    QCOMPARE(chooser.statusLine()->text(), QStringLiteral("ZOV Projektmappe"));
}

void TestOpenProj::withoutAStartFolderOpensAtHome() {
    // A fresh home folder has no last project: the chooser opens at home and says only what
    // is true of it, not that a folder nobody chose is read-only. The home of its own, since
    // other tests may put project files in the shared one meanwhile.
    QTemporaryDir home;
    const QByteArray keptHome = qgetenv("HOME");
    const auto restore = qScopeGuard([&] { qputenv("HOME", keptHome); });
    qputenv("HOME", QFile::encodeName(home.path()));
    Topenproj chooser(nullptr, QString());
    QCOMPARE(chooser.folder(), QDir::cleanPath(home.path()));
    QCOMPARE(chooser.statusLine()->text(),
             QStringLiteral("ZOV Parameterfiler findes ikke i mappe!"));
    QVERIFY(!chooser.okButton()->isEnabled());
}

QTEST_MAIN(TestOpenProj)
#include "test_open_proj.moc"
