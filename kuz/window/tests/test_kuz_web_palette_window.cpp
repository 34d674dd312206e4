// The web palette and the list windows' switches in the main window off screen, on a
// copy of the demo project: the palette comes back where it was left by the last run,
// a place beyond the desktop is brought onto it, and "Auto opdatering" and "Slet før
// opdat." set what the map commands read. The screenshots go into the build folder.

#include "demo_project.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/web_palette_commands.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/settings.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <string>

using namespace zov;
using namespace zov::kuz::window;

class TestKuzWebPaletteWindow : public QObject {
    Q_OBJECT
private:
    test::DemoProject m_dir;
    QString shot(const char* name) const {
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name;
    }
    // One run of the editor: the palette shown, `work` done, the editor closed.
    template <class Work> void session(Work work) {
        platform::FakeUiPort ui;
        ui.answerConfirm(platform::ConfirmAnswer::No);
        platform::ScopedUiPort scoped(ui);
        platform::Settings settings(m_dir.settingsFile());
        TKuzMainForm form(settings);
        QVERIFY(form.FormCreate({m_dir.project(), "demo.pkt"}));
        form.resize(1000, 760);
        form.show();
        form.finishStartUp();
        work(form);
        form.close();
        settings.sync();
    }
    static QWidget* palette(TKuzMainForm& form) { return form.findChild<QWidget*>("menuw1"); }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }

    void thePaletteKeepsItsPlaceBetweenRuns() {
        session([](TKuzMainForm& form) {
            QVERIFY(form.editor().runCommand("Web1Click"));
            QWidget* web = palette(form);
            QVERIFY(web && web->isVisible());
            web->move(210, 170);
            QVERIFY(form.editor().runCommand("Web1Click"));
            QVERIFY(!web->isVisible());
        });
        session([](TKuzMainForm& form) {
            QVERIFY(form.editor().runCommand("Web1Click"));
            QWidget* web = palette(form);
            QVERIFY(web && web->isVisible());
            QCOMPARE(web->pos(), QPoint(210, 170));
            // Left on a screen that is gone: beyond the desktop's right and bottom edges.
            const QRect desktop = form.screen()->availableVirtualGeometry();
            web->move(desktop.right() + 500, desktop.bottom() + 400);
        });
        session([](TKuzMainForm& form) {
            QVERIFY(form.editor().runCommand("Web1Click"));
            QWidget* web = palette(form);
            const QRect desktop = form.screen()->availableVirtualGeometry();
            const QRect frame = web->frameGeometry();
            // On the desktop, where it can be taken and moved.
            QVERIFY2(desktop.contains(frame.topLeft()) &&
                         desktop.intersected(frame).width() > frame.width() / 2,
                     qPrintable(QString("%1,%2 %3x%4")
                                    .arg(frame.left())
                                    .arg(frame.top())
                                    .arg(frame.width())
                                    .arg(frame.height())));
        });
    }

    void theListSwitchesSetWhatTheMapCommandsRead() {
        session([this](TKuzMainForm& form) {
            struct Case {
                int kind;
                const char* command;
                const char* caption;
                bool WebUpdateState::*flag;
                const char* picture;
            };
            const Case cases[] = {
                {0, "WEBMapServer1Click", "Auto opdatering", &WebUpdateState::wmsAutoUpdate,
                 "kuz-wms-liste-auto.png"},
                {1, "WFSadmin1Click", "Slet før opdat.", &WebUpdateState::wfsDeleteBeforeUpdate,
                 "kuz-wfs-liste.png"},
            };
            for (const Case& c : cases) {
                QVERIFY(form.editor().runCommand(c.command));
                QWidget* list = form.findChild<QWidget*>(QString("SourceList%1").arg(c.kind));
                QVERIFY(list && list->isVisible());
                QCheckBox* box = nullptr;
                for (QCheckBox* b : list->findChildren<QCheckBox*>())
                    if (b->text() == QString::fromUtf8(c.caption))
                        box = b;
                QVERIFY2(box, c.caption);
                QVERIFY(!box->isChecked()); // off at program start
                box->setChecked(true);
                QVERIFY(webUpdateState(form.editor()).*c.flag);
                list->grab().save(shot(c.picture));
                box->setChecked(false);
                QVERIFY(!(webUpdateState(form.editor()).*c.flag));
                list->close();
            }
        });
    }
};

QTEST_MAIN(TestKuzWebPaletteWindow)
#include "test_kuz_web_palette_window.moc"
