// "Polygon operationer", "Buffer" and "Polygon-operationer" as the main form opens them,
// off screen on a copy of the demo project: each command shows its window under its
// function name, a point pick fills the polygon window's code list, "&OK" reaches the
// routine, and a picture of every window goes to the build folder.

#include "base/ui/tests/scripted_user.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/selection/ui/polygon_operation_dialogs.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <map>

using namespace zov;
using namespace zov::kuz;
using namespace zov::kuz::window;

class TestKuzPolygonWindows : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;
    std::string project() const { return m_dir.project(); }
    std::string settingsFile() const { return m_dir.settingsFile(); }
    static QString shot(const char* name) {
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name;
    }
    static void save(QWidget* w, const char* name) {
        QVERIFY(w && w->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->grab().save(shot(name)));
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
        platform::FakeUiPort& ui = demo.ui;
        KuzEditor& editor = form.editor();
        editor.autoAccept = true;

        // The menu items: two under "&Polygon operationer", "&Buffer" beside it.
        std::map<QString, QStringList> items;
        for (QMenu* menu : form.findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                items[menu->title()] << a->objectName();
        QVERIFY(items["&Polygon operationer"].contains("polygonoperationer2Click"));
        QVERIFY(items["&Polygon operationer"].contains("ValgvedUdpeg1Click"));
        QVERIFY(items["&Konstruktion"].contains("Buffer1Click"));

        QVERIFY(editor.runCommand("polygonoperationer2Click"));
        auto* polygon = form.findChild<selection::TPolygonFrm1*>();
        QVERIFY(polygon);
        QCOMPARE(polygon->windowTitle(), QString("Polygon operationer"));
        QVERIFY(polygon->codes[0]->count() > 0);
        QCOMPARE(polygon->codes[2]->currentText(), platform::toQString(editor.model.activeCode));
        // "Udpeg punkt" of the second list, then a click on a shown point.
        polygon->findChild<QToolButton*>("SpeedButton2")->click();
        QCOMPARE(editor.mode(), mode::polygonCode2);
        const punkttype* point = editor.model.pointHead;
        while (point && (point->slettet != 0 || !point->vis))
            point = point->next;
        QVERIFY(point);
        MapMouse click;
        click.pixel = editor.model.view.worldToScreen(point->xp, point->yp);
        editor.mouseDown(click);
        editor.mouseUp(click);
        QCOMPARE(platform::fromQString(polygon->codes[1]->currentText()),
                 editor.model.codes().codeTableKey(point->pkode.view()));
        save(polygon, "kuz-polygon-operationer.png");
        // "&OK" runs the operation: a code without areas is refused.
        polygon->codes[0]->setEditText("555");
        polygon->accept();
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError).back(), std::string("Ingen polygoner"));
        QVERIFY(polygon->isVisible()); // kept for the next operation
        QCOMPARE(editor.mode(), mode::polygonCode2);
        polygon->close(); // "&Luk" ends its code picks
        QCOMPARE(editor.mode(), mode::info);

        QVERIFY(editor.runCommand("Buffer1Click"));
        auto* buffer = form.findChild<selection::TBufferFrm1*>();
        QVERIFY(buffer);
        QCOMPARE(buffer->windowTitle(), QString("Buffer"));
        QVERIFY(buffer->code->count() > 0);
        save(buffer, "kuz-buffer.png");
        // "&OK" runs the buffer: the routine refuses a distance of 0.
        buffer->distance->setText("0");
        buffer->accept();
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError).back(),
                 platform::fromQString(QString::fromUtf8("Afstanden skal være større end 0 !")));
        buffer->close();

        // The modal choice: pictured and closed without "&OK", which returns to Info.
        base::test::whenModal([](QDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Polygon-operationer"));
            QVERIFY(dialog->grab().save(shot("kuz-polygon-valg.png")));
            dialog->reject();
        });
        QVERIFY(editor.runCommand("ValgvedUdpeg1Click"));
        QCOMPARE(editor.mode(), mode::info);
        // With "&OK" and "Samlet": the picks of two areas follow.
        base::test::whenModal<selection::TPolyOprF>([](selection::TPolyOprF* dialog) {
            dialog->items[3]->setChecked(true);
            dialog->accept();
        });
        QVERIFY(editor.runCommand("ValgvedUdpeg1Click"));
        QCOMPARE(editor.mode(), mode::polygonOperationByPick);
        QCOMPARE(QString::fromStdString(editor.prompt), QString("Udpeg 1. Polygon"));
        QCOMPARE(editor.ports.state<PickParameters>().polygonOperation, 3);
    }
};

QTEST_MAIN(TestKuzPolygonWindows)
#include "test_kuz_polygon_windows.moc"
