// A long scan of the editor (a catalogue load, a triangulation, a square net) lets the
// window paint between its steps but keeps the user's clicks and keys until it has
// finished: a command run inside it would find the scan's points half made, or free them
// under it. Real clicks need a real X server: the test runs under xvfb-run and clicks
// with xdotool.
#include "platform/qt/qt_ui_port.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWidget>

using namespace zov::platform;

namespace {

class ClickCount : public QObject {
public:
    int clicks = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            ++clicks;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestQtInputHold : public QObject {
    Q_OBJECT
private slots:
    void aLongScanKeepsTheClickUntilItHasFinished();
};

void TestQtInputHold::aLongScanKeepsTheClickUntilItHasFinished() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window;
    window.setGeometry(40, 40, 300, 200);
    ClickCount count;
    window.installEventFilter(&count);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPoint at = window.mapToGlobal(QPoint(150, 100));
    QCOMPARE(
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(at.x()),
                           QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}),
        0);
    // The scan's steps: half a second of work with the port's processEvents between.
    QtUiPort port;
    QElapsedTimer scan;
    scan.start();
    while (scan.elapsed() < 500) {
        port.processEvents();
        QThread::msleep(5);
    }
    QCOMPARE(count.clicks, 0);
    // Once the scan is over the click comes, as the user made it.
    QTRY_COMPARE(count.clicks, 1);
}

QTEST_MAIN(TestQtInputHold)
#include "test_qt_input_hold.moc"
