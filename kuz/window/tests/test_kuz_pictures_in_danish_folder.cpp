// kuz's picture writes, "Gem som Billede" and "Print til Billede", in a project folder
// "Sag 2026 Åbyhøj" on the catalogue "måling æøå.pkt": each proposes the catalogue's name,
// writes the picture and its world file under the names on disk the user answered, and a
// picture that cannot be written is named in Danish letters in the message.

#include "demo_main_form.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace zov;
using namespace zov::kuz::window;

namespace {

// The bytes of a name on disk (UTF-8), taken apart from the program's own conversions.
std::string onDisk(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// The name as the messages hold it; the letters here are all in Latin-1, whose bytes are
// those of Windows-1252.
std::string inMessages(const QString& path) {
    const QByteArray latin1 = path.toLatin1();
    return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
}

} // namespace

class TestKuzPicturesInDanishFolder : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_folder;

    void clickOnMap(TKuzMainForm& form, QPoint at) {
        QTest::mouseMove(form.map(), at);
        QTest::mouseClick(form.map(), Qt::LeftButton, {}, at);
    }
    // "Print til Billede": the area picked with two clicks, then "&Print".
    void printToPicture(TKuzMainForm& form) {
        QVERIFY(form.editor().runCommand("PrinttilBillede1Click"));
        auto* window = form.findChild<QDialog*>("TprintBitmapFrm1");
        QVERIFY(window && window->isVisible());
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&Udpeg"))
                QTest::mouseClick(button, Qt::LeftButton);
        clickOnMap(form, QPoint(200, 150));
        clickOnMap(form, QPoint(600, 450));
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&Print"))
                QTest::mouseClick(button, Qt::LeftButton);
        window->close();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        const char* source = std::getenv("ZOV_SOURCE_DIR");
        QVERIFY2(source, "ZOV_SOURCE_DIR is set by ctest");
        m_folder = m_root.filePath(QStringLiteral("Sag 2026 Åbyhøj"));
        QVERIFY(QDir().mkpath(m_folder));
        const QString demo = QString::fromUtf8(source) + QStringLiteral("/data/demo/");
        for (const char* name : {"kelu.par", "kelu.adm", "demo.kod"})
            QVERIFY(QFile::copy(demo + QLatin1String(name), m_folder + "/" + QLatin1String(name)));
        QVERIFY(QFile::copy(demo + QStringLiteral("demo.pkt"),
                            m_folder + QStringLiteral("/måling æøå.pkt")));
    }

    // Each road with a good answer, and "Gem som Billede" into a folder that is not there.
    void picturesAreWrittenByTheirNamesOnDisk_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer"); // in the project folder
        QTest::addColumn<bool>("written");
        QTest::newRow("Gem som Billede") << "GemsomBillede1Click"
                                         << "billede æøå.png" << true;
        QTest::newRow("Print til Billede") << "PrinttilBillede1Click"
                                           << "print æøå.png" << true;
        QTest::newRow("Gem som Billede, ingen mappe") << "GemsomBillede1Click"
                                                      << "mangler æ/billede æøå.png" << false;
    }

    void picturesAreWrittenByTheirNamesOnDisk() {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(bool, written);
        const QString file = m_folder + "/" + answer;
        const QString world = file.left(file.size() - 3) + QStringLiteral("pgw");
        test::DemoMainForm demo(onDisk(m_folder), onDisk(m_root.filePath("zov.ini")),
                                onDisk(QStringLiteral("måling æøå.pkt")));
        QVERIFY(demo.start(1000, 700));
        QVERIFY(QTest::qWaitForWindowExposed(&demo.form));
        demo.ui.answerFile(onDisk(file));
        if (command == QStringLiteral("PrinttilBillede1Click"))
            printToPicture(demo.form);
        else
            QVERIFY(demo.form.editor().runCommand(command.toStdString()));
        QTest::qWait(20);

        // The proposal is the catalogue's name on disk.
        const platform::UiCall* asked = nullptr;
        for (const platform::UiCall& call : demo.ui.calls())
            if (call.kind == platform::UiCallKind::SelectFile)
                asked = &call;
        QVERIFY(asked);
        QCOMPARE(asked->file.fileName, onDisk(QStringLiteral("måling æøå")));
        QCOMPARE(demo.ui.pendingAnswers(), std::size_t(0));
        const auto errors = demo.ui.texts(platform::UiCallKind::ShowError);
        QCOMPARE(std::filesystem::exists(onDisk(file)), written);
        if (!written) {
            QVERIFY(!errors.empty());
            QCOMPARE(errors.back(), "Filen " + inMessages(file) + " kan ikke gemmes !");
            return;
        }
        QVERIFY2(errors.empty(), errors.empty() ? "" : errors.front().c_str());
        QVERIFY(std::filesystem::exists(onDisk(world)));
        const QImage picture(file);
        QVERIFY(!picture.isNull() && picture.width() > 0);
        if (command == QStringLiteral("PrinttilBillede1Click"))
            QCOMPARE(demo.ui.status(2), inMessages(file) + " gemt...");
        picture.save(QString::fromUtf8(std::getenv("ZOV_BUILD_DIR")) + "/kuz-danish-" + command +
                     ".png");
    }
};

QTEST_MAIN(TestKuzPicturesInDanishFolder)
#include "test_kuz_pictures_in_danish_folder.moc"
