// The picture window "Billeder" in the main window off screen, on a copy of the demo
// project: its new menus, the outline of the chosen picture drawn on the map by "&Ramme",
// the transformation window opened in its picture mode whose "&OK" places the picture by
// two common points, and the map fitted to the picture's pixels. Screenshots go into the
// build folder.

#include "kuz/commands/maps/maps_commands.h"
#include "kuz/commands/maps/picture_window_commands.h"
#include "kuz/construct/ui/common_point_dialog.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/render/picture_slots.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/map_widget.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/settings.h"

#include <QAction>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

class TestKuzPictureWindowForm : public QObject {
    Q_OBJECT
private:
    test::DemoProject m_dir;
    QString shot(const char* name) const {
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name;
    }
    static int redPixels(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == qRgb(255, 0, 0);
        return n;
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }

    void pictureWindowCommands() {
        test::DemoMainForm demo(m_dir.project(), m_dir.settingsFile());
        QVERIFY(demo.start(1000, 760));
        TKuzMainForm& form = demo.form;
        platform::FakeUiPort& ui = demo.ui;
        KuzEditor& e = form.editor();

        // A green picture over the middle of the view.
        const view_type v = e.model.view.current();
        const double w = v.xmax - v.xmin, h = v.ymax - v.ymin;
        const view_type box{v.xmin + w / 4, v.ymin + h / 4, v.xmin + w / 2, v.ymin + h / 2, 0};
        const std::string file = m_dir.project() + "/ortofoto.png";
        QImage picture(300, 200, QImage::Format_ARGB32);
        picture.fill(QColor(30, 160, 60));
        QVERIFY(picture.save(QString::fromStdString(file)));
        QVERIFY(writeWorldFileOfBox(
            file, 300, 200,
            {box.xmin, box.ymin, box.xmin + (box.ymax - box.ymin) * 1.5, box.ymax, 0},
            e.model.settings.axisOrder));
        QCOMPARE(loadPicture(e, file, {}), 1);

        QVERIFY(e.runCommand("Billede2Click"));
        QWidget* window = form.findChild<QWidget*>("PictF");
        QVERIFY(window && window->isVisible());
        auto* list = window->findChild<QListWidget*>();
        QCOMPARE(list->count(), 1);
        list->setCurrentRow(0);
        QCOMPARE(e.model.currentPicture, 1);
        auto trigger = [&](const char* caption) {
            for (QAction* a : window->findChildren<QAction*>())
                if (a->text() == QString::fromUtf8(caption)) {
                    a->trigger();
                    return true;
                }
            return false;
        };
        window->grab().save(shot("kuz-billeder-vindue.png"));
        for (QMenu* menu : window->findChild<QMenuBar*>()->findChildren<QMenu*>()) {
            if (menu->title() != "Rediger" && menu->title() != "3D")
                continue;
            menu->popup(window->mapToGlobal(QPoint(10, 10)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            menu->grab().save(shot(menu->title() == "3D" ? "kuz-billeder-menu-3d.png"
                                                         : "kuz-billeder-menu-rediger.png"));
            menu->hide();
        }

        // "&Ramme": the outline in red over the map, and gone again.
        const int before = redPixels(form.map()->image());
        QVERIFY(trigger("&Ramme"));
        QVERIFY(pictureWindowState(e).showPictureFrame);
        const int withFrame = redPixels(form.map()->image());
        QVERIFY2(withFrame > before + 400, qPrintable(QString::number(withFrame)));
        form.grab().save(shot("kuz-billede-ramme.png"));
        // RectBox1 lies over the picture; moving it 20 pixels places the picture anew.
        auto* rectBox = form.map()->findChild<QWidget*>("RectBox1");
        QVERIFY(rectBox && rectBox->isVisible());
        const view_type framed = e.model.pictures[1].Rect;
        const PixelPoint corner = e.model.view.worldToScreen(framed.xmax, framed.ymax);
        QVERIFY(std::abs(rectBox->x() - corner.x) <= 1 && std::abs(rectBox->y() - corner.y) <= 1);
        const double pixel = (framed.xmax - framed.xmin) / rectBox->width();
        rectBox->move(rectBox->pos() + QPoint(20, 0));
        rectBox->repaint();
        QVERIFY(std::abs(e.model.pictures[1].Rect.xmax - (framed.xmax - 20 * pixel)) < 2 * pixel);
        QCOMPARE(e.mode(), mode::redrawThenInfo);
        QVERIFY(trigger("&Ramme"));
        QVERIFY(redPixels(form.map()->image()) < withFrame - 400);
        QVERIFY(!rectBox->isVisible());

        // "Trans&formér": the window in its picture mode; two common points turn the
        // picture by 90 degrees about its centre and "&OK" places it.
        QVERIFY(trigger("Trans&formér"));
        construct::TtransFrm* t = form.findChild<construct::TtransFrm*>();
        QVERIFY(t && t->isVisible() && t->pictureFlag);
        const view_type& start = e.model.pictures[1].Rect;
        const double cx = (start.xmin + start.xmax) / 2, cy = (start.ymin + start.ymax) / 2;
        t->Button5Click();
        const double pts[2][4] = {{cx + 10, cy, cx, cy + 10}, {cx - 10, cy, cx, cy - 10}};
        for (int r = 0; r < 2; ++r) {
            t->StringGrid1->setCurrentCell(r, 1);
            t->pickPoint(std::to_string(r + 1), pts[r][0], pts[r][1], 0);
            t->StringGrid1->setCurrentCell(r, 5);
            t->pickPoint(std::to_string(r + 1), pts[r][2], pts[r][3], 0);
        }
        t->Button3Click();
        t->grab().save(shot("kuz-transformation-billede.png"));
        QVERIFY(t->Button1->isEnabled());
        const view_type old = e.model.pictures[1].Rect;
        ui.answerAccept(true);
        t->Button1Click();
        QVERIFY(!t->isVisible());
        const view_type& now = e.model.pictures[1].Rect;
        // The bitmap turned on its enlarged canvas: 200 x 300 pixels, the box turned too.
        QCOMPARE(render::pictureBitmap(e.model.pictures[1])->size(), QSize(200, 300));
        QVERIFY(std::abs((now.xmax - now.xmin) - (old.ymax - old.ymin)) < 1e-3 * w);
        // The table holds millimetres.
        QVERIFY2(std::abs((now.xmin + now.xmax) / 2 - cx) < 0.005 &&
                     std::abs((now.ymin + now.ymax) / 2 - cy) < 0.005,
                 qPrintable(QString::number((now.xmin + now.xmax) / 2 - cx) + " " +
                            QString::number((now.ymin + now.ymax) / 2 - cy)));
        QVERIFY(e.model.pictures[1].TransP);

        // "&Tilpas vindue": the map takes the bitmap's height.
        QVERIFY(trigger("&Tilpas vindue"));
        QTest::qWait(50);
        QCOMPARE(form.map()->height(), 300);
        form.grab().save(shot("kuz-billede-tilpas.png"));
    }
};

QTEST_MAIN(TestKuzPictureWindowForm)
#include "test_kuz_picture_window_form.moc"
