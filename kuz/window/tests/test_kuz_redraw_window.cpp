// The redraw of a large catalogue in the main window: it says "Vent ... Afbryd med
// højreklik" while it runs, a right click on the map then stops it (the rest of the map
// stays blank, the next redraw draws it all), and every other click meanwhile is dropped;
// "Benyt blokke" (Par) switches the culling of the objects outside the view's blocks.

#include "base/core/number_format.h"
#include "kuz/model/model.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/cp1252.h"
#include "platform/fake_ui_port.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <fstream>
#include <string>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;
using namespace zov::platform::literals;

namespace {

constexpr int rows = 240, columns = 250; // 60000 spot heights a metre apart

// A catalogue of the demo's system (north-east) whose first view holds its grid of spot
// heights, listed row by row from the north: a redraw stopped early has drawn only the
// northern rows. A second, far group of points lies outside the view.
void writeLargeCatalogue(const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    const double north = 6224000, east = 575000;
    // The figures with a decimal point whatever the locale Qt has set.
    const auto real = [](double v, int width) { return base::formatReal(v, width, 3); };
    out << " 8 V1==> " << real(north - rows, 12) << ' ' << real(east + columns, 12) << ' '
        << real(north, 12) << ' ' << real(east, 12) << "\r\n";
    const auto point = [&](const std::string& number, double n, double e) {
        out << " 6 " << number << std::string(13 - number.size(), ' ') << "KOTE.0      "
            << real(n, 11) << ' ' << real(e, 13) << ' ' << real(30, 13) << " GPS - 1\r\n";
    };
    int number = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            point(std::to_string(++number), north - r, east + c);
    for (int i = 0; i < 3; ++i)
        point("F" + std::to_string(i), north + 5000 + i, east + 5000);
}

// The share of the rows below `fromRow` taken by the points' markers (blue; the net's
// lines are grey).
double markedBelow(const QImage& image, int fromRow) {
    long marked = 0, all = 0;
    for (int y = fromRow; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2, ++all) {
            const QColor c = image.pixelColor(x, y);
            marked += c.blue() > 100 && c.red() < 100 && c.green() < 100;
        }
    return all ? static_cast<double>(marked) / all : 0;
}

void post(QWidget& map, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const QPointF local(at);
    QCoreApplication::postEvent(&map, new QMouseEvent(type, local, map.mapToGlobal(local), button,
                                                      type == QEvent::MouseButtonRelease
                                                          ? Qt::NoButton
                                                          : Qt::MouseButtons(button),
                                                      Qt::NoModifier));
}

} // namespace

class TestKuzRedrawWindow : public QObject {
    Q_OBJECT

    test::DemoProject m_dir;
    std::string project() const { return m_dir.project(); }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
        writeLargeCatalogue(project() + "/stor.pkt");
    }

    void aRightClickStopsTheRedraw() {
        test::DemoMainForm demo(project(), m_dir.settingsFile(), "stor.pkt");
        QVERIFY(demo.start(1000, 700));
        QVERIFY(QTest::qWaitForWindowExposed(&demo.form));
        KuzEditor& e = demo.form.editor();
        MapWidget& map = *demo.form.map();
        QCOMPARE(e.model.pointCount, rows * columns + 3);
        const QImage full = map.image().copy();
        QVERIFY(markedBelow(full, map.height() / 2) > 0.1);

        // Drawing a line: a left click that waits while the map is drawn is dropped with
        // the right click that stops it; neither reaches the mode.
        QVERIFY(e.runCommand("Linie1Click"));
        const QPoint at = map.rect().center();
        post(map, QEvent::MouseButtonPress, Qt::LeftButton, at);
        post(map, QEvent::MouseButtonRelease, Qt::LeftButton, at);
        post(map, QEvent::MouseButtonPress, Qt::RightButton, at);
        post(map, QEvent::MouseButtonRelease, Qt::RightButton, at);
        demo.ui.clear();
        e.plotpunkter();
        QVERIFY(demo.ui.status(0) != "Vent ... Afbryd med højreklik"_cp);
        bool told = false;
        for (const std::string& text : demo.ui.texts(platform::UiCallKind::SetStatus))
            told |= text == "Vent ... Afbryd med højreklik"_cp;
        QVERIFY(told);
        const QImage stopped = map.image().copy();
        map.grab().save(QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) +
                        "/kuz-afbrudt-tegning.png");
        // The first rows are drawn, the southern half is not.
        QVERIFY(markedBelow(stopped, 0) > 0);
        QCOMPARE(markedBelow(stopped, map.height() / 2), 0.0);
        QCOMPARE(e.mode(), mode::drawing);
        QCOMPARE(e.model.drawCount, 0);
        QCOMPARE(e.model.pointCount, rows * columns + 3);

        // The next redraw draws it all again.
        e.plotpunkter();
        QCOMPARE(map.image(), full);
        e.drawingActive = false;
        e.InfoState();
    }

    // "Benyt blokke", on at the start: above 5000 points the redraw passes over the
    // objects outside the blocks of the view (their points are not marked as drawn);
    // switched off it walks them all.
    void benytBlokkeSwitchesTheCulling() {
        test::DemoMainForm demo(project(), m_dir.settingsFile(), "stor.pkt");
        QVERIFY(demo.start(1000, 700));
        KuzEditor& e = demo.form.editor();
        QAction* item = demo.form.action("Benytblokke1Click");
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Benyt blokke"));
        QVERIFY(item->isChecked());
        const auto farDrawn = [&] { return e.model.pointTail->inside; };
        e.plotpunkter(); // the blocks worked out at the start are used now
        QVERIFY(!farDrawn());
        const QImage culled = demo.form.map()->image().copy();
        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(farDrawn());
        // The same map either way.
        QCOMPARE(demo.form.map()->image(), culled);
        item->trigger();
        QVERIFY(item->isChecked());
        e.plotpunkter();
        QVERIFY(!farDrawn());
    }
};

QTEST_MAIN(TestKuzRedrawWindow)
#include "test_kuz_redraw_window.moc"
