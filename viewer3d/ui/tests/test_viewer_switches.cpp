// A switch of the scene clicked and clicked back from a fresh start gives back the first
// picture: the viewer started as the user starts it (a project, a 200 x 200 terrain grid
// and the demo catalogue), the view read back, the sun ("Sol" on the "Lys" tab) or another
// light, the fog or the wire frame switched and switched back by clicks, and the view
// read back again, pixel for pixel. A new scene is no navigation step: the camera stays
// where it stood, also where "Z-snap" would put the target on the terrain.

#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"
#include "viewer3d/ui/light_tab.h"
#include "viewer3d/ui/main_window.h"
#include "viewer3d/ui/scene_view.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <utility>

using namespace zov::viewer3d;

namespace {

QString buildFolder() {
    return qEnvironmentVariable("ZOV_BUILD_DIR");
}

// The demo project with a 200 x 200 grid of 2 m cells under the catalogue's points: a
// slope with low hills, so that the light falls differently on every part of it.
bool makeProject(const QString& folder) {
    const QDir demo(qEnvironmentVariable("ZOV_SOURCE_DIR") + QStringLiteral("/data/demo"));
    for (const QString& name : demo.entryList(QDir::Files))
        if (!QFile::copy(demo.filePath(name), folder + QLatin1Char('/') + name))
            return false;
    QFile grid(folder + QStringLiteral("/terr.asc"));
    if (!grid.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "ncols 200\r\nnrows 200\r\nxllcorner 574840\r\nyllcorner 6223840\r\n"
                      "cellsize 2\r\nNODATA_value -9999\r\n";
    for (int r = 0; r < 200; ++r) {
        for (int c = 0; c < 200; ++c)
            text += QByteArray::number(30 + r * 0.05 + c * 0.03 +
                                           3 * std::sin(r * 0.07) * std::cos(c * 0.05),
                                       'f', 2) +
                    ' ';
        text += "\r\n";
    }
    return grid.write(text) == text.size();
}

QImage frameOf(SceneView* view) {
    QElapsedTimer timer;
    timer.start();
    QImage frame;
    while (timer.elapsed() < 5000) {
        QTest::qWait(100);
        frame = view->grabFramebuffer();
        if (frame.size() == view->size() && !frame.isNull())
            break;
    }
    return frame;
}

int pixelsUnlike(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

} // namespace

class TestViewerSwitches : public QObject {
    Q_OBJECT
private slots:
    void switchedBackGivesBackTheFirstPicture_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("box");
        QTest::newRow("the sun") << QStringLiteral("Lys") << QStringLiteral("Sol");
        QTest::newRow("light 1") << QStringLiteral("Lys") << QStringLiteral("LS1");
        QTest::newRow("camera light") << QStringLiteral("Lys") << QStringLiteral("Kamera lyskilde");
        QTest::newRow("fog") << QStringLiteral("Lys") << QStringLiteral("Tåge");
        QTest::newRow("wire frame") << QStringLiteral("Generel") << QStringLiteral("Tråd-model");
    }

    void switchedBackGivesBackTheFirstPicture() {
        QFETCH(QString, tab);
        QFETCH(QString, box);
        QTemporaryDir project;
        QVERIFY(makeProject(project.path()));
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        TfrmMain window({project.path().toStdString(), (project.path() + "/terr.asc").toStdString(),
                         "-", (project.path() + "/demo.pkt").toStdString()});
        window.resize(1100, 750);
        QVERIFY(window.FormCreate());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage first = frameOf(window.view());
        QVERIFY(first.save(buildFolder() + QStringLiteral("/viewer3d_foer_skift.png")));

        auto* tabs = window.findChild<QTabWidget*>();
        QVERIFY(tabs);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == tab)
                tabs->setCurrentIndex(i);
        // A summer noon, typed into the sun's date and time fields: it stands high.
        for (const auto& [field, text] :
             {std::pair{2, QStringLiteral("2026-06-21")}, std::pair{3, QStringLiteral("12:00")}}) {
            QLineEdit* edit = window.lightTab().sunField(field);
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QCheckBox* check = nullptr;
        for (QCheckBox* b : window.findChildren<QCheckBox*>())
            if (b->text() == box)
                check = b;
        QVERIFY(check);
        const bool was = check->isChecked();
        // On the box itself: a check box wider than its text takes no click beside it.
        const QPoint onTheBox(8, check->height() / 2);
        QTest::mouseClick(check, Qt::LeftButton, {}, onTheBox);
        QCOMPARE(check->isChecked(), !was);
        const QImage switched = frameOf(window.view());
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        QVERIFY(
            switched.save(buildFolder() + QStringLiteral("/viewer3d_%1_skiftet.png").arg(name)));
        QTest::mouseClick(check, Qt::LeftButton, {}, onTheBox);
        QCOMPARE(check->isChecked(), was);
        const QImage back = frameOf(window.view());
        QVERIFY(back.save(buildFolder() + QStringLiteral("/viewer3d_%1_tilbage.png").arg(name)));

        QCOMPARE(back.size(), first.size());
        QVERIFY(pixelsUnlike(switched, first) > 0); // the switch did change the scene
        QCOMPARE(pixelsUnlike(back, first), 0);
        QCOMPARE(port.texts(zov::platform::UiCallKind::ShowError), std::vector<std::string>{});
        port.answerConfirm(zov::platform::ConfirmAnswer::No);
        window.close();
    }
};

QTEST_MAIN(TestViewerSwitches)
#include "test_viewer_switches.moc"
