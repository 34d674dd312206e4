// The background downloads against loopback servers: a stalling server leaves the event
// loop turning and cancel ends the task; an error status is a failure that writes
// nothing; the end is handed to the main thread; a runner closed during a download
// waits for it and leaves the earlier file as it was. And the credential store without
// a keyring daemon: the run's memory, one note, nothing in clear on disk.

#include "base/ui/tests/scripted_user.h"
#include "kuz/maps/http_download.h"
#include "kuz/maps/tests/loopback_server.h"
#include "kuz/maps/ui/background_tasks.h"
#include "kuz/maps/ui/keychain_store.h"
#include "kuz/maps/ui/picture_dialogs.h"
#include "kuz/maps/ui/source_forms.h"
#include "kuz/maps/ui/tile_list_dialog.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace zov::kuz;
using namespace zov::kuz::maps;

namespace {

std::string answer(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

TaskWork download(const std::string& address, const std::string& file) {
    return [address, file](const std::atomic<bool>& cancel) {
        HttpRequest request;
        request.address = address;
        request.cancel = &cancel;
        const HttpResult r = httpGetData(request, file);
        TaskResult result;
        result.ok = r.ok;
        result.cancelled = r.cancelled;
        result.error = r.error;
        result.file = file;
        return result;
    };
}

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TaskResult resultOf(const QSignalSpy& spy, int index = 0) {
    return spy.at(index).at(2).value<TaskResult>();
}

} // namespace

class TestKuzMapsUi : public QObject {
    Q_OBJECT
private slots:
    void stallingServerLeavesTheWindowResponsiveAndCancelEndsIt();
    void errorStatusFailsAndGoodAnswerArrivesOnTheMainThread();
    void closingDuringADownloadLosesNothing();
    void passwordsWithoutKeyringLiveInMemoryOnly();
    void themesChosenFromTheServersCapabilities();
    void aCapabilitiesErrorShowsTheServersWords();
    void pictureDialogs();
    void tileListOfAFolder();
};

void TestKuzMapsUi::stallingServerLeavesTheWindowResponsiveAndCancelEndsIt() {
    QTemporaryDir dir;
    LoopbackServer stall("", true);
    TaskRunner runner;
    QSignalSpy ended(&runner, &TaskRunner::taskEnded);
    QSignalSpy all(&runner, &TaskRunner::allEnded);
    const std::string file = dir.filePath("kort.png").toStdString();
    const int id = runner.start("GetUrl0", download(stall.url("/wms?REQUEST=GetMap"), file));
    QTRY_VERIFY_WITH_TIMEOUT(stall.asked(), 30000);

    // The event loop keeps turning while the server, asked, says nothing.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 10, 30000);
    QCOMPARE(ended.count(), 0);
    QCOMPARE(runner.running(), 1);

    runner.cancel(id);
    QVERIFY(ended.wait(10000));
    const TaskResult r = resultOf(ended);
    QVERIFY(!r.ok);
    QVERIFY(r.cancelled);
    QCOMPARE(all.count(), 1);
    QCOMPARE(runner.running(), 0);
    QVERIFY(!QFile::exists(QString::fromStdString(file)));
}

void TestKuzMapsUi::errorStatusFailsAndGoodAnswerArrivesOnTheMainThread() {
    QTemporaryDir dir;
    LoopbackServer missing(answer("404 Not Found", "<html>nej</html>"));
    LoopbackServer failing(answer("500 Internal Server Error", "fejl"));
    LoopbackServer good(answer("200 OK", "PNGDATA"));
    TaskRunner runner;
    QSignalSpy all(&runner, &TaskRunner::allEnded);
    std::map<QString, TaskResult> results;
    QThread* endedOn = nullptr;
    connect(&runner, &TaskRunner::taskEnded, [&](int, const QString& name, const TaskResult& r) {
        results[name] = r;
        endedOn = QThread::currentThread();
    });
    runner.start("GetUrl0", download(missing.url("/a"), dir.filePath("a.png").toStdString()));
    runner.start("GetUrl1", download(failing.url("/b"), dir.filePath("b.png").toStdString()));
    runner.start("GetUrl2", download(good.url("/c"), dir.filePath("c.png").toStdString()));
    QVERIFY(all.wait(20000));
    QCOMPARE(all.count(), 1);
    QCOMPARE(results.size(), std::size_t(3));
    QVERIFY(!results["GetUrl0"].ok && !results["GetUrl0"].cancelled);
    QVERIFY(!results["GetUrl1"].ok);
    QVERIFY(results["GetUrl2"].ok);
    QCOMPARE(endedOn, QThread::currentThread());
    QVERIFY(!QFile::exists(dir.filePath("a.png")));
    QVERIFY(!QFile::exists(dir.filePath("b.png")));
    QCOMPARE(contents(dir.filePath("c.png")), QByteArray("PNGDATA"));
}

void TestKuzMapsUi::closingDuringADownloadLosesNothing() {
    QTemporaryDir dir;
    const QString file = dir.filePath("kort.png");
    {
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier map");
    }
    LoopbackServer stall("", true);
    auto runner = std::make_unique<TaskRunner>();
    runner->start("GetUrl0", download(stall.url("/wms"), file.toStdString()));
    QTRY_VERIFY_WITH_TIMEOUT(stall.asked(), 30000);
    runner.reset(); // the window closes: the task is cancelled and waited for
    QCOMPARE(contents(file), QByteArray("earlier map"));
}

void TestKuzMapsUi::passwordsWithoutKeyringLiveInMemoryOnly() {
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus").toLocal8Bit());
    zov::platform::FakeUiPort ui;
    zov::platform::ScopedUiPort scoped(ui);

    KeychainPasswordStore store;
    QVERIFY(!store.password("WMS", "Skærmkort").has_value());
    QVERIFY(!store.storeAvailable());
    QVERIFY(!store.storePassword("WMS", "Skærmkort", "hemmelig42"));
    QCOMPARE(store.password("WMS", "Skærmkort").value_or(""), std::string("hemmelig42"));
    QVERIFY(!store.storePassword("WCS", "DHM", "andet7"));
    // One note for the run, in Danish.
    QCOMPARE(ui.texts(zov::platform::UiCallKind::ShowInfo),
             std::vector<std::string>{noCredentialStoreNote()});
    // Every line of it in sight in the information window, which is at most 640 wide and
    // does not wrap.
    const QStringList lines =
        zov::platform::toQString(noCredentialStoreNote()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    for (const QString& line : lines)
        QVERIFY2(QFontMetrics(QApplication::font()).horizontalAdvance(line) < 560,
                 qPrintable(line));
    // Nothing of it on disk.
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        QVERIFY2(!contents(it.next()).contains("hemmelig42"), qPrintable(it.filePath()));
}

// "WMS Parametre": the themes button fetches the capabilities from the loopback server
// (the request as the form builds it), "Vælg Temaer" lists them nested and checked by
// the field, and "&OK" of both writes the chosen names into the record.
void TestKuzMapsUi::themesChosenFromTheServersCapabilities() {
    const std::string document = R"(<?xml version="1.0" encoding="UTF-8"?>
<WMT_MS_Capabilities version="1.1.1"><Capability><Layer><Title>Rod</Title>
 <Layer queryable="1"><Name>skel</Name><Title>Skel</Title>
  <Layer><Name>skel_tekst</Name><Title>Tekster</Title></Layer></Layer>
 <Layer><Name>vej</Name><Title>Veje</Title></Layer>
</Layer></Capability></WMT_MS_Capabilities>)";
    LoopbackServer server(answer("200 OK", document));
    zov::base::WMS_Type record = defaultWmsSource();
    record.URL = server.url("/wms");
    record.Layers = "vej";
    record.loginString = "bruger";
    record.passwordString = "hemmelig";

    QStringList shown;
    QStringList lines;
    const QString shot = QString::fromStdString(std::getenv("ZOV_BUILD_DIR"));
    // Each modal window is answered once it shows (the form stays up, unanswered, while its
    // fetch runs): the form presses its themes button, the themes dialog ticks "skel_tekst"
    // and both say "&OK".
    zov::base::test::User user({
        [&](QWidget* form) {
            shown << form->windowTitle();
            form->grab().save(shot + "/kuz-wms-parametre.png");
            form->findChildren<QToolButton*>().first()->click(); // the one beside "Temaer "
        },
        [&](QWidget* themes) {
            shown << themes->windowTitle();
            auto* list = themes->findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text() +
                             (list->item(i)->checkState() == Qt::Checked ? " x" : "");
            if (list->count() > 1)
                list->item(1)->setCheckState(Qt::Checked);
            themes->grab().save(shot + "/kuz-vaelg-temaer.png");
            zov::base::test::click("&OK")(themes);
        },
        [&](QWidget* form) {
            shown << form->windowTitle();
            zov::base::test::click("&OK")(form);
        },
    });
    const FormResult r = editWmsSource(nullptr, record, backgroundFetcher());
    QVERIFY(user.done());
    QVERIFY(r.accepted);
    QCOMPARE(lines, QStringList({"Skel|skel", "-Tekster|skel_tekst", "Veje|vej x"}));
    QCOMPARE(record.Layers, std::string("skel_tekst,vej"));
    QCOMPARE(shown,
             QStringList({"WMS Parametre", QString::fromUtf8("Vælg Temaer"), "WMS Parametre"}));
    const std::string request = server.received();
    QVERIFY2(request.find("GET /wms?VERSION=1.1.1&REQUEST=GetCapabilities&service=WMS") !=
                 std::string::npos,
             request.c_str());
    QVERIFY(request.find("Authorization: Basic") != std::string::npos);
}

// A capabilities request the server answers with an error status: nothing to read, and the
// server's own words said.
void TestKuzMapsUi::aCapabilitiesErrorShowsTheServersWords() {
    LoopbackServer server(answer("500 Internal Server Error",
                                 "<ServiceExceptionReport><ServiceException>Databasen er nede"
                                 "</ServiceException></ServiceExceptionReport>"));
    zov::platform::FakeUiPort ui;
    zov::platform::ScopedUiPort scoped(ui);
    CapabilitiesFetch f;
    f.address = server.url("/wms?REQUEST=GetCapabilities");
    QVERIFY(!backgroundFetcher()(f));
    const auto errors = ui.texts(zov::platform::UiCallKind::ShowError);
    QCOMPARE(errors.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(errors[0]),
             QString("Serverens oplysninger kunne ikke hentes: Serveren svarede med fejl: "
                     "HTTP/1.1 500 Internal Server Error:\r\nDatabasen er nede"));
}

namespace {

void press(QDialog* d, const QString& caption) {
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == caption) {
            b->click();
            return;
        }
    QFAIL(qPrintable("no button " + caption));
}

} // namespace

// "Billedeparametre" shows a light of 250 at the end of its range and stores 200; "&Vis"
// shows the values at once and "&Afbryd" answers nothing. "Billedstørrelse" keeps the
// bitmap's aspect while "Lås" is ticked.
void TestKuzMapsUi::pictureDialogs() {
    const QString shots = QString::fromStdString(std::getenv("ZOV_BUILD_DIR"));
    Picture_type bright;
    bright.Light = 250;
    std::vector<int> shown;
    zov::base::test::whenModal([&](QDialog* d) {
        d->grab().save(shots + "/kuz-billedeparametre.png");
        press(d, "&OK");
    });
    auto look = editPictureLook(nullptr, lookForDialog(bright),
                                [&](const PictureLook& l) { shown.push_back(l.light); });
    QVERIFY(look);
    QCOMPARE(look->light, 200);

    zov::base::test::whenModal([&](QDialog* d) {
        d->findChildren<QSlider*>()[0]->setValue(40); // "Gennemsigtighed" ticks "Transparent"
        press(d, "&Vis");
        press(d, "&Afbryd");
    });
    look = editPictureLook(nullptr, lookForDialog(bright), [&](const PictureLook& l) {
        shown.push_back(l.alphaPct);
        QVERIFY(l.transparent);
    });
    QVERIFY(!look);
    QCOMPARE(shown, std::vector<int>{40});

    zov::base::test::whenModal([&](QDialog* d) {
        auto* width = d->findChildren<QLineEdit*>()[1];
        width->setText("200");
        emit width->editingFinished();
        QCOMPARE(d->findChildren<QLineEdit*>()[2]->text(), QString("100.000"));
        d->grab().save(shots + "/kuz-billedstoerrelse.png");
        press(d, "&OK");
    });
    const auto size = editPictureSize(nullptr, {1000, 500}, {50, 50});
    QVERIFY(size);
    QCOMPARE(size->width, 200.0);
    QCOMPARE(size->height, 100.0);
}

// "Opret Billede-liste (PICT.PAR)" on a folder without a list: its note, the pictures
// found, and "&Opret" writing the tile line from the world file and the pixel size. The
// folder and the picture have Danish letters: shown as such, the list names the picture
// in Windows-1252.
void TestKuzMapsUi::tileListOfAFolder() {
    QTemporaryDir root;
    const QString folder = root.filePath(QString::fromUtf8("Billeder Århus"));
    QVERIFY(QDir().mkpath(folder));
    const QDir dir(folder);
    QImage(2000, 1000, QImage::Format_RGB32).save(dir.filePath(QString::fromUtf8("æble.png")));
    {
        QFile world(dir.filePath(QString::fromUtf8("æble.pgw")));
        QVERIFY(world.open(QIODevice::WriteOnly));
        world.write("0.5\n0\n0\n-0.5\n600000.25\n6100000.25\n");
    }
    zov::platform::FakeUiPort ui;
    zov::platform::ScopedUiPort scoped(ui);
    QStringList listed;
    QString place;
    zov::base::test::whenModal([&](QDialog* d) {
        auto* kind = d->findChild<QComboBox*>();
        kind->setCurrentText("*.png");
        place = d->findChild<QLineEdit*>()->text();
        auto* list = d->findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        d->grab().save(QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/kuz-pict-par.png");
        press(d, "&Opret");
        press(d, "&Luk");
    });
    showTileListDialog(nullptr, zov::platform::pathFromQString(folder), "EN");
    QCOMPARE(listed, QStringList({QString::fromUtf8("æble.png")}));
    QCOMPARE(place, folder + "/");
    QCOMPARE(ui.texts(zov::platform::UiCallKind::ShowError),
             std::vector<std::string>{"Tryk Opret for danne PICT.PAR parameter-fil."});
    QCOMPARE(contents(dir.filePath("pict.par")),
             QByteArray("\xE6"
                        "ble.png, 6099500.500,  600000.000, 6100000.500,  601000.000\r\n"));
}

QTEST_MAIN(TestKuzMapsUi)
#include "test_kuz_maps_ui.moc"
