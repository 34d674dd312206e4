// "Projicér valgte" as the main window opens it, off screen on a copy of the demo
// project: it opens on the last answer, gives back what was typed, and its picture goes
// to the build folder (kuz-projicer-valgte.png); the submenu "Vælg &speciel" with its
// entries (kuz-menu-vaelg-speciel.png).

#include "kuz/commands/selection/selection_polygon_commands.h"
#include "kuz/selection/ui/project_selected_form.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace zov;
using namespace zov::kuz::window;
using zov::kuz::selection::ProjectionFields;
using zov::kuz::selection::TProjectSelectedForm;

class TestKuzSelectionPolygonWindow : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;
    QString shot(const char* name) const {
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name;
    }
    // Runs `answer` on the modal window that the next call opens.
    template <class F> void onModal(F answer) {
        QTimer::singleShot(0, [answer] {
            auto* dialog = dynamic_cast<TProjectSelectedForm*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            answer(*dialog);
        });
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    void projectionWindowAnswersWhatWasTyped() {
        test::DemoMainForm demo(m_dir.project(), (m_dir.path() + "/zov.ini").toStdString());
        QVERIFY(demo.start());
        TKuzMainForm& form = demo.form;
        auto* port = form.editor().ports.find<SelectionPolygonPort>();
        QVERIFY(port);

        ProjectionFields start;
        start.maxDistance = "25.000";
        onModal([this](TProjectSelectedForm& d) {
            QCOMPARE(d.edit1->text(), QString("25.000"));
            d.edit2->setText("0,2");
            d.moveOrNew[0]->setChecked(true);
            d.dimension[1]->setChecked(true);
            d.connect->setChecked(true);
            d.grab().save(shot("kuz-projicer-valgte.png"));
            d.accept();
        });
        const auto typed = port->projectSelected(start);
        QVERIFY(typed);
        QCOMPARE(typed->maxDistance, std::string("25.000"));
        QCOMPARE(typed->minDistance, std::string("0,2"));
        QVERIFY(typed->moveSelected && typed->threeD && typed->connect && !typed->newOnLine);

        onModal([](TProjectSelectedForm& d) { d.reject(); });
        QVERIFY(!port->projectSelected(start));
    }

    // "Vælg &speciel" of "&Udvælg" is the submenu of the selections by a property, each
    // of them enabled.
    void specialSelectionMenu() {
        test::DemoMainForm demo(m_dir.project(), (m_dir.path() + "/zov.ini").toStdString());
        QVERIFY(demo.start(1000, 700));
        TKuzMainForm& form = demo.form;
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QMenu* special = nullptr;
        for (QMenu* menu : form.findChildren<QMenu*>())
            if (menu->title() == QString::fromUtf8("Vælg &speciel"))
                special = menu;
        QVERIFY(special);
        QStringList captions;
        for (QAction* a : special->actions()) {
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
            captions << a->text();
        }
        QVERIFY(captions.contains(QString::fromUtf8("&Dobbeltpkt.")));
        QVERIFY(captions.contains(QString::fromUtf8("Omfangs&polygon")));
        special->popup(form.mapToGlobal(QPoint(300, 30)));
        QTest::qWait(50);
        special->grab().save(shot("kuz-menu-vaelg-speciel.png"));
        special->hide();
    }
};

QTEST_MAIN(TestKuzSelectionPolygonWindow)
#include "test_kuz_selection_polygon_window.moc"
