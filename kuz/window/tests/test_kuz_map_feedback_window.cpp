// The map of the main window while the pointer moves over it, on a copy of the demo
// project, driven as a user does: a command, clicks, then the pointer moved through the
// real map widget; what the widget then shows is read pixel by pixel. The bands of the
// modes (a line's band, a circle, an arc, the zoom window, a moved point, the print sheet)
// are drawn over the kept picture and go again with the click; "Trådkors" ticked in
// "Farver & Cursor" draws the cross-hair; the background is the colour the settings name.
// Each row leaves its picture in the build folder.

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/ui/windows_colour.h"
#include "kuz/exchange/print_area.h"
#include "kuz/exchange/ui/print_window.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_feedback.h"
#include "kuz/window/map_widget.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <vector>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

namespace {

// Pictures off screen keep their name; on a real X server they get "-xvfb".
QString shot(const QString& name) {
    QString file = name + ".png";
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        file.replace(QStringLiteral(".png"), QStringLiteral("-xvfb.png"));
    return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + file;
}

bool isRed(QColor c) {
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

// Whether the picture has the colour within two pixels of `at`.
bool colourNear(const QImage& image, QPoint at, const std::function<bool(QColor)>& is) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && is(image.pixelColor(p)))
                return true;
        }
    return false;
}

// Map pixels as fractions of the map's size, in empty places of the demo's first view.
QPoint at(const MapWidget& map, double fx, double fy) {
    return {static_cast<int>(map.width() * fx), static_cast<int>(map.height() * fy)};
}

} // namespace

class TestKuzMapFeedbackWindow : public QObject {
    Q_OBJECT

    test::DemoProject m_dir;
    std::string project() const { return m_dir.project(); }
    std::string settingsFile() const { return m_dir.settingsFile(); }

    static QImage shown(MapWidget& map) {
        QCoreApplication::processEvents();
        return map.grab().toImage();
    }
    static void click(MapWidget& map, QPoint p) {
        QTest::mouseMove(&map, p);
        QTest::mouseClick(&map, Qt::LeftButton, {}, p);
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    // A mode's band while the pointer moves, and none once the click has been taken.
    // `clicks`, `cursor` and `onBand` (a pixel the band passes, red only after the move)
    // are pixels from the middle of the map.
    void bandsFollowThePointer_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("onBand");
        QTest::addColumn<bool>("held");
        // The bands of "Vælg i polygon" and "Afstand" take the highlight colour (kuz.par 20).
        QTest::addColumn<bool>("highlight");
        // The band of a line runs from its last vertex to the pointer.
        QTest::newRow("line") << "Linie1Click" << QList<QPoint>{{-200, -100}} << QPoint(0, 0)
                              << QPoint(-100, -50) << false << false;
        // The circle through two vertices and the pointer (about the middle, radius 100):
        // its far side.
        QTest::newRow("circle") << "Cirkel1Click" << QList<QPoint>{{-100, 0}, {0, -100}}
                                << QPoint(100, 0) << QPoint(0, 100) << false << false;
        // The arc from the first vertex through the second to the pointer: the upper half.
        QTest::newRow("arc") << "Bue1Click" << QList<QPoint>{{-100, 0}, {0, -100}} << QPoint(100, 0)
                             << QPoint(-71, -71) << false << false;
        // An area's band after two vertices: from the last one to the pointer.
        QTest::newRow("area") << "Flade1Click" << QList<QPoint>{{-200, -100}, {0, -100}}
                              << QPoint(0, 100) << QPoint(0, 50) << false << false;
        // "Vælg i polygon": the polygon's band from its last corner.
        QTest::newRow("selection polygon")
            << "Vlgipolygon1Click" << QList<QPoint>{{-200, -100}, {0, -100}} << QPoint(0, 100)
            << QPoint(0, 50) << false << true;
        // "Centrum": the arc through the two points and the pointer, as for "Bue".
        QTest::newRow("circle centre") << "Centrum1Click" << QList<QPoint>{{-100, 0}, {0, -100}}
                                       << QPoint(100, 0) << QPoint(-71, -71) << false << false;
        // "Afstand": the leg from the first point; below and left of the middle, where its
        // window (over the middle of the map) is not.
        QTest::newRow("distance") << "Afstand1Click" << QList<QPoint>{{-350, 150}}
                                  << QPoint(-150, 250) << QPoint(-250, 200) << false << true;
        // The zoom window dragged from its first corner: the middle of its upper side.
        QTest::newRow("zoom window") << "Zoomind1Click" << QList<QPoint>{{-200, -150}}
                                     << QPoint(0, 50) << QPoint(-100, -150) << true << false;
    }
    void bandsFollowThePointer() {
        QFETCH(QString, command);
        QFETCH(QList<QPoint>, clicks);
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, onBand);
        QFETCH(bool, held);
        QFETCH(bool, highlight);
        const QColor highlightColour = base::toQColor(rubberColour());
        const auto isBand = [&](QColor c) { return highlight ? c == highlightColour : isRed(c); };
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start(1000, 700));
        QVERIFY(QTest::qWaitForWindowExposed(&demo.form));
        MapWidget& map = *demo.form.map();
        KuzEditor& e = demo.form.editor();
        QVERIFY(e.runCommand(command.toStdString()));
        const QPoint middle = map.rect().center();
        for (qsizetype i = 0; i < clicks.size(); ++i) {
            const QPoint p = middle + clicks[i];
            if (held && i + 1 == clicks.size()) {
                // Pressed without a warp of the real pointer first (see the drag below).
                QTest::mousePress(&map, Qt::LeftButton, {}, p);
            } else {
                click(map, p);
            }
        }
        const QPoint band = middle + onBand;
        QVERIFY(!colourNear(shown(map), band, isBand));
        const QPoint to = middle + cursor;
        // The move goes to the map as the X server sends it, the held button with it for a
        // drag. QTest::mouseMove warps the real pointer, and on an X server the warp's own
        // motion event may come last (for a drag without the button, which the server never
        // saw pressed, ending it) or, on a loaded machine, reach a window the command opened.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), map.mapToGlobal(QPointF(to)), Qt::NoButton,
                         held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&map, &move);
        // The picture is kept whether the band shows or not.
        const auto keep = qScopeGuard([&] {
            shown(map).save(shot("kuz-band-" + QString(QTest::currentDataTag()).replace(' ', '-')));
        });
        QTRY_VERIFY(colourNear(shown(map), band, isBand));
        if (held)
            QTest::mouseRelease(&map, Qt::LeftButton, {}, to);
        else
            QTest::mouseClick(&map, Qt::LeftButton, {}, to);
        QTRY_VERIFY(e.feedback.shapes.empty());
        e.drawingActive = false;
        e.model.dataChanged = false;
    }

    // "Flyt Punkt/Tekst": after the pick, the point's square goes with the pointer.
    void aMovedPointFollowsThePointer() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start(1000, 700));
        MapWidget& map = *demo.form.map();
        KuzEditor& e = demo.form.editor();
        QVERIFY(e.runCommand("FlytPunkt1Click"));
        // The well B7, a single point.
        const PixelPoint well = e.model.view.worldToScreen(-575031.442, 6224034.915);
        e.autoAccept = true; // the pick takes the point without the snap window
        click(map, {well.x, well.y});
        const QPoint to = QPoint(well.x, well.y) + QPoint(60, 40);
        QTest::mouseMove(&map, to);
        QTRY_VERIFY(colourNear(shown(map), to + QPoint(3, 0), isRed));
        shown(map).save(shot("kuz-band-flyt-punkt"));
        QTest::mouseClick(&map, Qt::RightButton, {}, to);
        e.model.dataChanged = false;
    }

    // "Print Sideopsætning", "Placér": the sheet follows the pointer with the pointer at its
    // first corner (the smallest first and second coordinate: the demo's north-east system
    // shows it at the lower right) until the click places it there.
    void thePrintSheetFollowsThePointer() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start(1000, 700));
        MapWidget& map = *demo.form.map();
        KuzEditor& e = demo.form.editor();
        QVERIFY(e.runCommand("Print1Click"));
        ui::TprintFrm1* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* print = qobject_cast<ui::TprintFrm1*>(w); print && print->isVisible())
                window = print;
        QVERIFY(window);
        QPushButton* place = nullptr;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("&Placér") && b->isVisible())
                place = b;
        QVERIFY(place);
        place->click();
        QCOMPARE(e.mode(), mode::placePrintFrame);
        const QPoint to = at(map, 0.6, 0.8);
        QTest::mouseMove(&map, to);
        QTRY_VERIFY(!e.feedback.shapes.empty());
        const QImage image = shown(map);
        image.save(shot("kuz-printramme"));
        // A third of the way along the sheet's two sides from the pointer, and as far the
        // other way, where the sheet is not.
        const WorldPoint w = e.pixelToWorld({to.x(), to.y()});
        const PrintArea& area = printArea();
        const auto pixel = [&](double dx, double dy) {
            const PixelPoint p = e.model.view.worldToScreen(w.x + dx, w.y + dy);
            return QPoint(p.x, p.y);
        };
        QVERIFY(colourNear(image, pixel(area.halfWidth * 2 / 3, 0), isRed));
        QVERIFY(colourNear(image, pixel(0, area.halfHeight * 2 / 3), isRed));
        QVERIFY(!colourNear(image, pixel(-area.halfWidth * 2 / 3, 0), isRed));
        QVERIFY(!colourNear(image, pixel(0, -area.halfHeight * 2 / 3), isRed));
        QTest::mouseClick(&map, Qt::RightButton, {}, to);
        window->close();
    }

    // "Farver & Cursor": "Trådkors" ticked and OK draws the cross-hair through the pointer
    // across the whole map; the background takes the colour of "Baggrund" (1, blue).
    void theColourWindowsCrossHairAndBackground() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start(1000, 700));
        MapWidget& map = *demo.form.map();
        KuzEditor& e = demo.form.editor();
        const int backgroundWas = base::editorSettings().backgroundColorIndex;
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QCheckBox*>("CheckBox2")->click(); // "Trådkors"
            auto* background = dialog->findChild<QSpinBox*>("SpinEdit1");
            background->setFocus();
            while (background->value() > 1)
                QTest::keyClick(background, Qt::Key_Down);
            while (background->value() < 1)
                QTest::keyClick(background, Qt::Key_Up);
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("&OK"))
                    b->click();
        });
        QVERIFY(e.runCommand("FarverCursor1Click"));
        QVERIFY(e.crossHair);
        QCOMPARE(base::editorSettings().backgroundColorIndex, 1);
        const QColor blue = base::toQColor(base::indexToColor(1));
        // A corner of the map away from the data: the background.
        QCOMPARE(map.image().pixelColor(3, map.height() - 3), blue);

        const QPoint to = at(map, 0.6, 0.55);
        QTest::mouseMove(&map, to);
        QTRY_VERIFY(e.feedback.crossHair.has_value());
        const QImage image = shown(map);
        image.save(shot("kuz-traadkors-blaa-baggrund"));
        const QColor line = base::toQColor(e.feedback.crossHairColour);
        QVERIFY(line != blue);
        const auto isLine = [&](QColor c) { return c == line; };
        // The cross-hair reaches the map's edges along the pointer's row and column.
        for (const QPoint p : {QPoint(2, to.y()), QPoint(map.width() - 3, to.y()),
                               QPoint(to.x(), 2), QPoint(to.x(), map.height() - 3)})
            QVERIFY2(colourNear(image, p, isLine),
                     qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
        base::editorSettings().backgroundColorIndex = backgroundWas;
        e.crossHair = false;
    }
};

QTEST_MAIN(TestKuzMapFeedbackWindow)
#include "test_kuz_map_feedback_window.moc"
