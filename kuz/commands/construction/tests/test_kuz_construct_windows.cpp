// The construction and terrain windows as the main form opens them, off screen on a copy
// of the demo project (and, under xvfb-run, on a real X server): each command opens its window with
// the caption of its construction, a map click reaches the window through the installed port, and a
// picture of every window goes to the build folder.

#include "base/ui/tests/scripted_user.h"
#include "kuz/commands/construction/construction_commands.h"
#include "kuz/construct/ui/common_point_dialog.h"
#include "kuz/construct/ui/construction_points_dialog.h"
#include "kuz/construct/ui/measuring_windows.h"
#include "kuz/construct/ui/new_point_dialog.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/selection.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

class TestKuzConstructWindows : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;
    std::string project() const { return m_dir.project(); }
    std::string settingsFile() const { return m_dir.settingsFile(); }
    // Pictures off screen keep their name; on a real X server they get "-xvfb".
    static QString shot(const char* name) {
        QString file = QString::fromUtf8(name);
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            file.replace(QStringLiteral(".png"), QStringLiteral("-xvfb.png"));
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + file;
    }
    static void save(QWidget* w, const char* name) {
        QVERIFY(w && w->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->grab().save(shot(name)));
    }
    // The modal dialog of a command: pictured and closed without an answer.
    static void closeModal(const char* name, const QString& caption) {
        base::test::whenModal([name, caption](QDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), caption);
            QVERIFY(dialog->grab().save(shot(name)));
            dialog->reject();
        });
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    void windowsOpenFromTheirCommands() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start(1200, 850));
        TKuzMainForm& form = demo.form;
        KuzEditor& editor = form.editor();
        editor.autoAccept = true;

        QVERIFY(editor.runCommand("CirkCirk11Click"));
        auto* newPoint = form.findChild<construct::TaddPktFrm*>();
        QVERIFY(newPoint);
        QCOMPARE(newPoint->windowTitle(), QString::fromUtf8("Cirkelskæring"));
        QCOMPARE(editor.mode(), mode::newPointCircles);
        // A click on the map reaches the window: base point 1, then the next pick.
        const punkttype* first = editor.model.pointHead;
        while (first && (first->slettet != 0 || !first->vis))
            first = first->next;
        QVERIFY(first);
        MapMouse click;
        click.pixel = editor.model.view.worldToScreen(first->xp, first->yp);
        editor.mouseDown(click);
        editor.mouseUp(click);
        QVERIFY(!newPoint->p1.numberText().empty());
        QCOMPARE(editor.clickStep, 2);
        QCOMPARE(QString::fromStdString(editor.prompt), QString("Udpeg 2. punkt"));
        save(newPoint, "kuz-nyt-punkt.png");
        newPoint->close();
        QCOMPARE(editor.mode(), mode::info);

        // A line pick reaches the window through the installed port: both vertices fill
        // line 1 and stay for "&Gem" of the extensions and corner cuts.
        QVERIFY(editor.runCommand("LinieLinie1Click"));
        QVERIFY(editor.inMode(mode::linePicks));
        punkttype* a = editor.model.pointHead;
        while (a && a->slettet != 0)
            a = a->next;
        QVERIFY(a && a->next);
        editor.ports.find<ConstructPort>()->constructionLinePicked(1, *a, *a->next);
        auto* lines = form.findChild<construct::TKonsPktForm*>();
        QVERIFY(lines);
        QCOMPARE(lines->pickedVertices[0], a);
        QCOMPARE(lines->pickedVertices[1], a->next);
        QCOMPARE(lines->points[0].numberText(), std::string(a->pktnr.view()));
        QCOMPARE(lines->points[1].numberText(), std::string(a->next->pktnr.view()));
        lines->close();

        QVERIFY(editor.runCommand("Fremskring1Click"));
        auto* points = form.findChild<construct::TKonsPktForm*>();
        QVERIFY(points);
        QCOMPARE(points->windowTitle(), QString::fromUtf8("Fremskæring"));
        save(points, "kuz-konstruktionspunkter.png");
        points->close();

        selectAll(editor.model, true, true);
        QVERIFY(editor.runCommand("Transformr1Click"));
        auto* transformation = form.findChild<construct::TtransFrm*>();
        QVERIFY(transformation);
        save(transformation, "kuz-transformation.png");
        transformation->reject();

        QVERIFY(editor.runCommand("Afstand1Click"));
        save(form.findChild<construct::TafstFrm*>(), "kuz-afstand.png");
        form.findChild<construct::TafstFrm*>()->close();

        closeModal("kuz-triangulering.png", QString::fromUtf8("Triangulering"));
        QVERIFY(editor.runCommand("Dantrekanter1Click"));
        closeModal("kuz-3d.png", QString::fromUtf8("KUZ 3D"));
        QVERIFY(editor.runCommand("Vis3Dmodel1Click"));
        closeModal("kuz-kasse.png", QString::fromUtf8("Kasse"));
        QVERIFY(editor.runCommand("Kasse1Click"));
        closeModal("kuz-omdrejning.png", QString::fromUtf8("Omdrejnings-objekt 3D"));
        QVERIFY(editor.runCommand("Omdrejningsobjekt1Click"));
        QCOMPARE(editor.mode(), mode::info); // cancelled: Info
        closeModal("kuz-parametrisk.png", QString::fromUtf8("Parametrisk objekt"));
        QVERIFY(editor.runCommand("Parametriskobjekt1Click"));
        QCOMPARE(editor.mode(), mode::info);
        // The nested menus: "&Konstruktion" > "&Skæringer" > "&Hjørneskæring" holds the arc.
        QMenu* corner = nullptr;
        for (QMenu* menu : form.findChildren<QMenu*>())
            if (menu->title() == QString::fromUtf8("&Hjørneskæring"))
                corner = menu;
        QVERIFY(corner);
        QVERIFY(corner->menuAction()->parent());
        bool arcThere = false;
        for (QAction* a : corner->actions())
            arcThere = arcThere || a->objectName() == "Cirkelbue2Click";
        QVERIFY(arcThere);
        for (QMenu* menu : form.findChildren<QMenu*>())
            if (menu->title() == QString::fromUtf8("&Konstruktion")) {
                menu->popup(form.mapToGlobal(QPoint(350, 30)));
                QTest::qWait(50);
                menu->grab().save(shot("kuz-menu-konstruktion.png"));
                menu->hide();
            }
        for (QAction* top : form.menuBar()->actions())
            QVERIFY2(!top->text().contains('/'), qPrintable(top->text()));
        form.grab().save(shot("kuz-hovedvindue-konstruktion.png"));
    }

    // The demo is a UTM project: kelu.par names the columns "N" and "E", and the column
    // headed "N" holds the northing (about 6,224,000 m), the one headed "E" the easting.
    void columnsAreHeadedByTheProjectsAxisNames() {
        test::DemoMainForm demo(project(), settingsFile());
        QVERIFY(demo.start(1200, 850));
        TKuzMainForm& form = demo.form;
        KuzEditor& editor = form.editor();
        editor.autoAccept = true;
        punkttype* first = editor.model.pointHead;
        while (first && (first->slettet != 0 || !first->vis || !first->scaleOK))
            first = first->next;
        QVERIFY(first);
        const PixelPoint pixel = editor.model.view.worldToScreen(first->xp, first->yp);
        // The value in the column under `caption`, one row below it, in the group of the
        // first such caption.
        const auto under = [](QWidget* dialog, const char* caption) -> double {
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->text() != QString::fromUtf8(caption) || !label->parentWidget())
                    continue;
                auto* grid = qobject_cast<QGridLayout*>(label->parentWidget()->layout());
                if (!grid)
                    continue;
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
                QLayoutItem* item = grid->itemAtPosition(row + 1, column);
                auto* field = item ? qobject_cast<QLineEdit*>(item->widget()) : nullptr;
                if (field)
                    return field->text().toDouble();
            }
            return -1;
        };
        const struct {
            const char* command;
            const char* title;
        } dialogs[] = {{"Ortogonal2Click", "Ortogonal konstruktion"},
                       {"LinieLinie1Click", "Skæring: linie/linie"}};
        for (const auto& d : dialogs) {
            QVERIFY(editor.runCommand(d.command));
            QDialog* dialog = nullptr;
            for (QDialog* w : form.findChildren<QDialog*>())
                if (w->isVisible() && w->windowTitle() == QString::fromUtf8(d.title))
                    dialog = w;
            QVERIFY2(dialog, d.title);
            for (QLabel* label : dialog->findChildren<QLabel*>())
                QVERIFY2(label->text() != "Y" && label->text() != "X", d.title);
            // Point 1 picked on the map, by a point or by a line.
            if (qobject_cast<construct::TKonsPktForm*>(dialog)) {
                QVERIFY(first->next);
                editor.ports.find<ConstructPort>()->constructionLinePicked(1, *first, *first->next);
            } else {
                MapMouse click;
                click.pixel = pixel;
                editor.mouseDown(click);
                editor.mouseUp(click);
            }
            double n = 0, e = 0;
            modelToCatalogue(editor.model.settings.axisOrder, first->xp, first->yp, n, e);
            QVERIFY2(std::abs(under(dialog, "N") - n) < 0.001, d.title);
            QVERIFY2(std::abs(under(dialog, "E") - e) < 0.001, d.title);
            QVERIFY2(under(dialog, "N") > 6.2e6 && under(dialog, "E") < 1e6, d.title);
            QVERIFY2(under(dialog, "Z") != -1, d.title);
            dialog->grab().save(shot(d.command == std::string("Ortogonal2Click")
                                         ? "kuz-ortogonal-akser.png"
                                         : "kuz-linie-linie-akser.png"));
            dialog->close();
        }
    }
};

QTEST_MAIN(TestKuzConstructWindows)
#include "test_kuz_construct_windows.moc"
