// The fields that follow the pointer, in the main window on a copy of the demo project:
// the pointer moved through the real map widget, then the field read as the user sees it.
// The construction windows show what the next click would give ("Afstand" from the first
// point, "Radius" about the centre, the distances of "Nyt Punkt"), and the read-out in the status
// bar gives the terrain's height under the pointer with "Snap DTM" and the active height elsewhere.
// The status goes to the form's panels as in the program.

#include "base/core/editor_parameters.h"
#include "base/core/project_settings.h"
#include "base/ui/base_ui_port.h"
#include "kuz/construct/ui/measuring_windows.h"
#include "kuz/construct/ui/new_point_dialog.h"
#include "kuz/model/terrain.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/number_text.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

namespace {

// The first shown top-level window of type T.
template <typename T> T* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// The field a construction window shows the value in.
QLineEdit* distanceField() {
    auto* w = shownWindow<construct::TafstFrm>();
    return w ? w->Edit[1] : nullptr;
}
QLineEdit* radiusField() {
    auto* w = shownWindow<construct::TradFrm>();
    return w ? w->Edit1 : nullptr;
}

// A terrain of 12.345 on one side of the grid column `edge` and none on the other.
class HalfTerrain : public TerrainGrid {
public:
    explicit HalfTerrain(double edge) : m_edge(edge) {}
    double getTerrainZ(double gx, double) const override {
        return gx < m_edge ? 12.345 : std::numeric_limits<double>::quiet_NaN();
    }

private:
    double m_edge;
};

} // namespace

class TestKuzLiveFieldsWindow : public QObject {
    Q_OBJECT

    test::DemoProject m_dir;

    // The form on the demo, its status shown in its panels as the program does.
    struct Started {
        base::BaseUiPort port;
        platform::ScopedUiPort scoped{port};
        platform::Settings settings;
        TKuzMainForm form{settings};
        // A question none of these moves should ask: noted and answered with cancel.
        QStringList asked;
        QTimer closer;
        explicit Started(const std::string& settingsFile) : settings(settingsFile) {
            port.setStatusSink(
                [this](int panel, const QString& text) { form.setPanel(panel, text); });
            closer.setInterval(0);
            QObject::connect(&closer, &QTimer::timeout, [this] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    asked << d->windowTitle();
                    d->reject();
                }
            });
            closer.start();
        }
        bool start(const std::string& project) {
            if (!form.FormCreate({project, "demo.pkt"}))
                return false;
            form.resize(1000, 700);
            form.show();
            form.finishStartUp();
            return QTest::qWaitForWindowExposed(&form);
        }
    };

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    // After the command's first click, a move of the pointer puts in the window's field
    // the distance from that click to the pointer, in metres with a point.
    void theConstructionWindowsFollowThePointer_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("row");
        QTest::newRow("Afstand") << "Afstand1Click" << 0;
        QTest::newRow("Radius") << "Radius1Click" << 1;
    }
    void theConstructionWindowsFollowThePointer() {
        QFETCH(QString, command);
        QFETCH(int, row);
        const std::function<QLineEdit*()> field = row == 0 ? distanceField : radiusField;
        Started s(m_dir.settingsFile());
        QVERIFY(s.start(m_dir.project()));
        MapWidget& map = *s.form.map();
        KuzEditor& e = s.form.editor();
        QVERIFY(e.runCommand(command.toStdString()));
        // Two empty places of the demo's first view, below and left of where the windows
        // open (over the middle of the map).
        const QPoint first = map.rect().center() + QPoint(-350, 150);
        const QPoint to = map.rect().center() + QPoint(-150, 250);
        QTest::mouseMove(&map, first);
        QTest::mouseClick(&map, Qt::LeftButton, {}, first);
        QTRY_VERIFY(field() != nullptr);
        const WorldPoint a = e.pixelToWorld({first.x(), first.y()});
        const WorldPoint b = e.pixelToWorld({to.x(), to.y()});
        const double expected = std::hypot(b.x - a.x, b.y - a.y);
        QVERIFY(expected > 1);
        for (const QPoint p : {first + QPoint(40, 20), to}) {
            QTest::mouseMove(&map, p);
            QApplication::processEvents();
        }
        // On a real X server the pointer's moves arrive as the server sends them.
        const auto value = [&] {
            return platform::parseRealText(platform::fromQString(field()->text().trimmed()));
        };
        QTRY_VERIFY(value() && std::abs(*value() - expected) < 0.01);
        const QString text = field()->text().trimmed();
        const auto shown = platform::parseRealText(platform::fromQString(text));
        QVERIFY2(shown, qPrintable(text));
        QVERIFY2(!text.contains(','), qPrintable(text));
        QVERIFY2(std::abs(*shown - expected) < 0.01,
                 qPrintable(QString("%1 shown, %2 measured").arg(text).arg(expected)));
        QVERIFY(field()->window()->grab().save(
            QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/kuz-live-" +
            QTest::currentDataTag() +
            (QGuiApplication::platformName() == "xcb" ? "-xvfb.png" : ".png")));
        field()->window()->close();
        e.InfoState();
        QVERIFY2(s.asked.isEmpty(), qPrintable(s.asked.join(", ")));
    }

    // "Cirk./Cirk. 1": with the two base points in the window and its pick of the new
    // point started, the pointer's move puts the distances from the two base points to it
    // in the window's two value fields.
    void theNewPointWindowFollowsThePointer() {
        Started s(m_dir.settingsFile());
        QVERIFY(s.start(m_dir.project()));
        MapWidget& map = *s.form.map();
        KuzEditor& e = s.form.editor();
        QVERIFY(e.runCommand("CirkCirk11Click"));
        auto* window = shownWindow<construct::TaddPktFrm>();
        QVERIFY(window);
        // The base points at two empty places of the map, as their picks write them.
        const QPoint at1 = map.rect().center() + QPoint(-350, 150);
        const QPoint at2 = map.rect().center() + QPoint(-350, 250);
        const WorldPoint a = e.pixelToWorld({at1.x(), at1.y()});
        const WorldPoint b = e.pixelToWorld({at2.x(), at2.y()});
        window->p1.number->setText("A");
        window->UpdateXYZ(1, a.x, a.y, 0);
        window->p2.number->setText("B");
        window->UpdateXYZ(2, b.x, b.y, 0);
        window->Button3Click(); // the pick of the new point
        // Nearer the first base point than the second: the two fields differ.
        const QPoint to = map.rect().center() + QPoint(-150, 170);
        const WorldPoint c = e.pixelToWorld({to.x(), to.y()});
        QTest::mouseMove(&map, to + QPoint(5, 5));
        QTest::mouseMove(&map, to);
        const auto value = [](QLineEdit* field) {
            return platform::parseRealText(platform::fromQString(field->text().trimmed()));
        };
        const double fromA = std::hypot(c.x - a.x, c.y - a.y);
        const double fromB = std::hypot(c.x - b.x, c.y - b.y);
        QVERIFY(fromB - fromA > 1);
        QTRY_VERIFY(value(window->P1AEdit) && std::abs(*value(window->P1AEdit) - fromA) < 0.01);
        QVERIFY(value(window->P2AEdit) && std::abs(*value(window->P2AEdit) - fromB) < 0.01);
        QVERIFY(window->grab().save(
            QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/kuz-live-nyt-punkt" +
            (QGuiApplication::platformName() == "xcb" ? "-xvfb.png" : ".png")));
        window->close();
        QVERIFY2(s.asked.isEmpty(), qPrintable(s.asked.join(", ")));
    }

    // "Snap DTM" on the "&Par" menu: the read-out's height is the terrain's under the
    // pointer, the active height where the terrain has none and with "Snap DTM" off.
    void theReadOutGivesTheTerrainHeight() {
        Started s(m_dir.settingsFile());
        QVERIFY(s.start(m_dir.project()));
        MapWidget& map = *s.form.map();
        KuzEditor& e = s.form.editor();
        auto* readOut = s.form.findChild<QLabel*>("StatusPanel2");
        QVERIFY(readOut);
        const double activeWas = base::editorSettings().activeHeight;
        base::editorSettings().activeHeight = 2.5;
        // The terrain ends at the map's middle column: one side has it, the other not.
        const QPoint middle = map.rect().center();
        const HalfTerrain terrain(-e.pixelToWorld({middle.x(), middle.y()}).x);
        e.model.terrainGrid = &terrain;
        e.model.terrainGridActive = true;
        const auto heightAt = [&](bool dtm, QPoint at) {
            if (e.model.snapToTerrain != dtm)
                s.form.action("SnapDTM1Click")->trigger();
            // The move as the X server delivers it, without warping the real pointer: on an
            // X server the warp's own motion event may come after the read-out was read, which
            // then still showed the side the pointer came from.
            for (const QPoint p : {at + QPoint(1, 1), at}) {
                QMouseEvent move(QEvent::MouseMove, QPointF(p), map.mapToGlobal(QPointF(p)),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(&map, &move);
            }
            QApplication::processEvents();
            // "[first , second , height][V=...]"
            const QString text = readOut->text();
            const QString height = text.section(" , ", 2).section(']', 0, 0).trimmed();
            const auto z = platform::parseRealText(platform::fromQString(height));
            return z ? *z : std::numeric_limits<double>::quiet_NaN();
        };
        const QPoint left = middle + QPoint(-150, 50), right = middle + QPoint(150, 50);
        const double leftZ = heightAt(true, left), rightZ = heightAt(true, right);
        // Whichever side the terrain lies on, its height shows there, the active one beside.
        const double onTerrain = std::max(leftZ, rightZ), beside = std::min(leftZ, rightZ);
        QCOMPARE(onTerrain, 12.345);
        QCOMPARE(beside, 2.5);
        QCOMPARE(heightAt(false, leftZ > rightZ ? left : right), 2.5);
        QCOMPARE(e.model.snapToTerrain, false);
        QVERIFY2(s.asked.isEmpty(), qPrintable(s.asked.join(", ")));
        e.model.terrainGrid = nullptr;
        e.model.terrainGridActive = false;
        base::editorSettings().activeHeight = activeWas;
    }
};

QTEST_MAIN(TestKuzLiveFieldsWindow)
#include "test_kuz_live_fields_window.moc"
