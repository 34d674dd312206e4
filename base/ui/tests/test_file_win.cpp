// The file dialog must offer each file kind's exact Danish filter, default extension and
// working folder, and a picture saved without extension must get the chosen filter's.
#include "base/core/project_settings.h"
#include "base/ui/file_win.h"
#include "platform/qt/qt_text.h"
#include "scripted_user.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace zov::base;
using namespace zov::base::test;

namespace {

// Types a name into the file dialog and confirms it with Enter.
User::Step typeFileName(const QString& name, QString* directory = nullptr,
                        QString* filter = nullptr) {
    return [=](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        QVERIFY(dialog);
        if (directory)
            *directory = dialog->directory().absolutePath();
        if (filter)
            *filter = dialog->selectedNameFilter();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

} // namespace

class TestFileWin : public QObject {
    Q_OBJECT

private slots:
    void init();
    void kindFilters_data();
    void kindFilters();
    void patternsAndDefaultExtensions();
    void folders();
    void pictureSaveNames_data();
    void pictureSaveNames();
    void savePictureTakesTheFilterExtension();
    void openStartsInTheKindsFolder();

private:
    QTemporaryDir m_dir;
};

void TestFileWin::init() {
    ProjectSettings& s = settings();
    s = ProjectSettings();
    s.projectFolder = zov::platform::pathFromQString(m_dir.path());
    s.kindExtensions[1] = "";
    s.kindExtensions[2] = "kod";
    s.kindExtensions[4] = "res";
    s.kindExtensions[6] = "geo sdr";
    s.kindExtensions[8] = "pkt";
    s.kindExtensions[13] = "dsf";
    s.kindExtensions[14] = "jpg";
    s.kindExtensions[18] = "obj";
    s.kindExtensions[19] = "asc";
}

void TestFileWin::kindFilters_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("filter");
    QTest::newRow("1 without extensions") << 1 << QByteArray("Alle filer (*.*)|*.*");
    QTest::newRow("2 code tables")
        << 2
        << QByteArray(
               "Kodetabeller (*.kod)|*.kod|Parameterfiler|*.kod;*.par;*.tab;*.sva;*.lab|Alle filer "
               "(*.*)|*.*");
    QTest::newRow("4 results") << 4
                               << QByteArray("Resultatfiler (*.res)|*.res|Alle filer (*.*)|*.*");
    QTest::newRow("6 raw data") << 6
                                << QByteArray(
                                       "R\xE5"
                                       "datafiler (*.geo;*.sdr)|*.geo;*.sdr|Alle filer (*.*)|*.*");
    QTest::newRow("8 point catalogues")
        << 8 << QByteArray("Punktkataloger (*.pkt)|*.pkt|Alle filer (*.*)|*.*");
    QTest::newRow("11 other files") << 11 << QByteArray("Alle filer (*.*)|*.*");
    QTest::newRow("13 DSFL") << 13 << QByteArray("DSFL filer (*.dsf)|*.dsf|Alle filer (*.*)|*.*");
    QTest::newRow("14 pictures")
        << 14
        << QByteArray(
               "Alle billeder|*.bmp;*.gif;*.jpg;*.png;*.tif|Bitmap (*.bmp)|*.bmp|Gif (*.gif)|*.gif|"
               "Jpeg (*.jpg)|*.jpg|Png (*.png)|*.png|Tif (*.tif)|*.tif|Alle filer (*.*)|*.*");
    QTest::newRow("15 dBase") << 15 << QByteArray("dBase filer (*.dbf)|*.dbf");
    QTest::newRow("18 3D symbols")
        << 18 << QByteArray("3D-symbol filer (*.obj)|*.obj|Alle filer (*.*)|*.*");
    QTest::newRow("19 grids")
        << 19
        << QByteArray(
               "ArcGrid filer (*.asc)|*.asc|GeoTiff filer (*.tif)|*.tif|Alle filer (*.*)|*.*");
    QTest::newRow("unknown kind, general form") << 42 << QByteArray("Alle filer (*.*)|*.*");
}

void TestFileWin::kindFilters() {
    QFETCH(int, kind);
    QFETCH(QByteArray, filter);
    QCOMPARE(QByteArray::fromStdString(kindFilter(kind)), filter);
}

void TestFileWin::patternsAndDefaultExtensions() {
    QCOMPARE(patternList("pkt kat"), std::string("*.pkt;*.kat"));
    QCOMPARE(patternList("a b c d e f g h i j k"),
             std::string("*.a;*.b;*.c;*.d;*.e;*.f;*.g;*.h;*.i;*.j"));
    settings().kindExtensions[1] = "pkt kat";
    QCOMPARE(kindFilter(1),
             std::string("ZOV kataloger (*.pkt;*.kat)|*.pkt;*.kat|Alle filer (*.*)|*.*"));
    QCOMPARE(kindDefaultExtension(1), std::string("pkt"));
    QCOMPARE(kindDefaultExtension(6), std::string("geo"));
    QCOMPARE(kindDefaultExtension(2), std::string());
    QCOMPARE(kindDefaultExtension(14), std::string());
    QCOMPARE(kindDefaultExtension(18), std::string("obj"));
}

void TestFileWin::folders() {
    QDir(m_dir.path()).mkpath(QStringLiteral("hoved"));
    QDir(m_dir.path()).mkpath(QStringLiteral("kat"));
    const std::string main = (m_dir.path() + QStringLiteral("/hoved")).toStdString();
    const std::string catalogues = (m_dir.path() + QStringLiteral("/kat")).toStdString();
    settings().kindFolders[1] = "  " + main + "  ";
    settings().kindFolders[8] = catalogues;
    QCOMPARE(kindFolder(8).native(), catalogues);
    QCOMPARE(kindFolder(15).native(), catalogues); // dBase files share the catalogues' folder
    QCOMPARE(kindFolder(16).native(), main);       // no folder of its own
    settings().kindFolders[8] = "   ";
    QCOMPARE(kindFolder(8).native(), main);
    settings().kindFolders[8] = "c:\\zov6\\";
    QCOMPARE(kindFolder(8).native(), settings().projectFolder.native());
}

void TestFileWin::pictureSaveNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all pictures") << "/d/kort" << 1 << "/d/kort.bmp";
    QTest::newRow("gif") << "/d/kort" << 3 << "/d/kort.gif";
    QTest::newRow("jpeg") << "/d/kort" << 4 << "/d/kort.jpg";
    QTest::newRow("png") << "/d/kort" << 5 << "/d/kort.png";
    QTest::newRow("tif") << "/d/kort" << 6 << "/d/kort.tif";
    QTest::newRow("all files") << "/d/kort" << 7 << "/d/kort.bmp";
    QTest::newRow("typed extension kept") << "/d/kort.jpg" << 5 << "/d/kort.jpg";
    QTest::newRow("a dot in the folder") << "/d.1/kort" << 5 << "/d.1/kort.png";
}

void TestFileWin::pictureSaveNames() {
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(pictureSaveName(name.toStdString(), filter)), expected);
}

void TestFileWin::savePictureTakesTheFilterExtension() {
    settings().kindFolders[14] = m_dir.path().toStdString();
    zov::platform::SystemPath chosen;
    QString directory;
    QString filter;
    {
        User user({typeFileName(QStringLiteral("kort"), &directory, &filter)});
        SelectFileOptions options;
        options.save = true;
        options.filterIndex = 5;
        QVERIFY(selectFile(chosen, "", "Gem Billede", 14, options));
        QVERIFY(user.done());
    }
    QCOMPARE(directory, m_dir.path());
    QVERIFY2(filter.startsWith(QStringLiteral("Png")), qPrintable(filter));
    QCOMPARE(QString::fromStdString(chosen.native()), m_dir.path() + QStringLiteral("/kort.png"));

    // Filter -1 offers the extension of the proposed name only.
    User user({typeFileName(QStringLiteral("skitse"), nullptr, &filter)});
    SelectFileOptions options;
    options.save = true;
    options.filterIndex = -1;
    QVERIFY(selectFile(chosen, "sag.bmp", "Gem Billede", 14, options));
    QCOMPARE(filter, QStringLiteral("Billede (*.bmp *.BMP)"));
    QCOMPARE(QString::fromStdString(chosen.native()), m_dir.path() + QStringLiteral("/skitse.bmp"));
}

void TestFileWin::openStartsInTheKindsFolder() {
    QDir(m_dir.path()).mkpath(QStringLiteral("kat"));
    const QString folder = m_dir.path() + QStringLiteral("/kat");
    for (const char* name : {"a.pkt", "b.pkt"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    settings().kindFolders[8] = folder.toStdString();
    zov::platform::SystemPath chosen("unchanged");
    QString directory;
    QString title;
    {
        User user({[&](QWidget* window) {
            title = window->windowTitle();
            click(QStringLiteral("Afbryd"))(window);
        }});
        QVERIFY(!selectFile(chosen, "", "Redig\xE9r data", 8));
    }
    QCOMPARE(title, QStringLiteral("Redigér data"));
    QCOMPARE(chosen.native(), std::string("unchanged"));

    {
        User user({typeFileName(QStringLiteral("a"), &directory)});
        QVERIFY(selectFile(chosen, "", "Redig\xE9r data", 8));
    }
    QCOMPARE(directory, folder);
    QCOMPARE(QString::fromStdString(chosen.native()),
             folder + QStringLiteral("/a.pkt")); // the default extension

    User user({typeFileName(QStringLiteral("\"a.pkt\" \"b.pkt\""))});
    SelectFileOptions options;
    options.multiSelect = true;
    QVERIFY(selectFile(chosen, "", "Hent", 8, options));
    QCOMPARE(selectedFileList().size(), std::size_t(2));
    QCOMPARE(chosen.native(), selectedFileList().front());
}

QTEST_MAIN(TestFileWin)
#include "test_file_win.moc"
