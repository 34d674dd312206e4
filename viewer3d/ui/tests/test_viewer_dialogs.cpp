// The viewer's dialogs off screen: OK of the parameters dialog takes the rounded steps
// and the colours and, without a terrain, leaves the null value absent and its field
// disabled; the start dialog gives "-" for blank fields. Screenshots of every page go
// to the build folder.

#include "base/ui/bm_spin_edit.h"
#include "platform/fake_ui_port.h"
#include "platform/ui_port.h"
#include "viewer3d/ui/parameters_dialog.h"
#include "viewer3d/ui/select_dialog.h"
#include "viewer3d/ui/start_dialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace zov::viewer3d;

class TestViewerDialogs : public QObject {
    Q_OBJECT
private slots:
    void parametersWithoutTerrain() {
        ViewerSettings settings;
        SessionParameters session;
        TparF dialog(settings, session);
        QVERIFY(!dialog.nullField()->isEnabled());
        dialog.zoomStepField()->setValue(35.4);
        auto* tabs = dialog.findChild<QTabWidget*>();
        QVERIFY(tabs != nullptr);
        dialog.show();
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QVERIFY(dialog.grab().save(qEnvironmentVariable("ZOV_BUILD_DIR") +
                                       QStringLiteral("/viewer3d_parametre_%1.png").arg(page + 1)));
        }
        dialog.apply(settings, session);
        QCOMPARE(settings.zoomStep, 35);
        QCOMPARE(settings.HiLiteColor, 65535u);
        QVERIFY(!session.terrainNull.has_value());
        QCOMPARE(tabs->tabText(3), QStringLiteral("DHM"));
    }

    void parametersWithTerrainTakeTheNullValue() {
        ViewerSettings settings;
        SessionParameters session;
        session.terrainNull = -9999.0f;
        TparF dialog(settings, session);
        QVERIFY(dialog.nullField()->isEnabled());
        dialog.nullField()->setValue(-100);
        dialog.apply(settings, session);
        QCOMPARE(*session.terrainNull, -100.0f);
    }

    void typeChooser() {
        TselectF dialog("LINE", "Type");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Vælg"));
        QCOMPARE(dialog.box()->count(), 17);
        QCOMPARE(dialog.box()->itemText(8), QStringLiteral("PIPE - Linie/rør"));
        QCOMPARE(dialog.chosen(), std::string("LINE"));
        dialog.box()->setCurrentIndex(15);
        QCOMPARE(dialog.chosen(), std::string("SHPLANE"));
        TselectF other("x", "Kode");
        QCOMPARE(other.box()->count(), 0);
        dialog.show();
        QVERIFY(dialog.grab().save(qEnvironmentVariable("ZOV_BUILD_DIR") +
                                   QStringLiteral("/viewer3d_vaelg.png")));
    }

    void startDialogBlankFieldsAreNone() {
        zov::platform::FakeUiPort port;
        zov::platform::ScopedUiPort scoped(port);
        Tkuz3dF dialog;
        dialog.setCodeTable(QStringLiteral("-"));
        const auto boxes = dialog.findChildren<QComboBox*>();
        QCOMPARE(boxes.size(), 4);
        boxes[0]->setEditText(QString());
        QCOMPARE(dialog.gridFile(), std::string("-"));
        QCOMPARE(dialog.codeTableFile(), std::string("-"));
        dialog.show();
        QVERIFY(dialog.grab().save(qEnvironmentVariable("ZOV_BUILD_DIR") +
                                   QStringLiteral("/viewer3d_start.png")));
    }
};

QTEST_MAIN(TestViewerDialogs)
#include "test_viewer_dialogs.moc"
