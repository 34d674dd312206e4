// The windows the pick modes open from the main window, off screen on a copy of the demo
// project: the cylinder window and the scaling window answer what was typed, the map
// picture of the raster trace is the drawn map, and each window's picture goes to the
// build folder (kuz-cylinder.png, kuz-skalering.png).

#include "kuz/commands/picks/pick_modes.h"
#include "kuz/commands/picks/pick_ports_qt.h"
#include "kuz/selection/ui/choice_dialogs.h"
#include "kuz/window/kuz_main_form.h"
#include "kuz/window/tests/demo_main_form.h"
#include "kuz/window/tests/demo_project.h"
#include "platform/fake_ui_port.h"
#include "platform/qt/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace zov;
using namespace zov::kuz::window;

class TestKuzPickPorts : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;
    std::string project() const { return m_dir.project(); }
    QString shot(const char* name) const {
        return QString::fromStdString(std::getenv("ZOV_BUILD_DIR")) + "/" + name;
    }
    // Runs `answer` on the modal window that the next call opens.
    template <class Dialog, class F> void onModal(F answer) {
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            answer(*dialog);
        });
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    void windowsAnswerWhatWasTyped() {
        test::DemoMainForm demo(project(), (m_dir.path() + "/zov.ini").toStdString());
        QVERIFY(demo.start());
        TKuzMainForm& form = demo.form;
        PickDialogPort* port = form.editor().ports.find<PickDialogPort>();
        QVERIFY(port);

        // "Cylinder/cone": a cone of 12 steps without top faces.
        onModal<TCylinderDialog>([this](TCylinderDialog& d) {
            d.radius1->setValue(3);
            d.radius2->setValue(0);
            d.bottom->setChecked(true);
            d.grab().save(shot("kuz-cylinder.png"));
            d.accept();
        });
        const std::optional<CylinderAnswer> cone = port->cylinder();
        QVERIFY(cone);
        QCOMPARE(cone->radius1, 3.0);
        QCOMPARE(cone->radius2, 0.0);
        QCOMPARE(cone->steps, 12);
        QVERIFY(cone->bottom && !cone->top);
        onModal<TCylinderDialog>([](TCylinderDialog& d) { d.reject(); });
        QVERIFY(!port->cylinder());

        // "Skalering": "Lås" copies a left plane factor into the other; the height factor
        // stays as typed.
        onModal<kuz::selection::TScaleFrm>([this](kuz::selection::TScaleFrm& d) {
            QVERIFY(d.lock->isChecked());
            QCOMPARE(d.edits[1]->text(), QStringLiteral("1.000"));
            d.edits[0]->setText("2,5");
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(d.edits[0], &out);
            d.edits[2]->setText("-x");
            d.grab().save(shot("kuz-skalering.png"));
            d.accept();
        });
        const std::optional<std::array<std::string, 3>> typed = port->scaleFactors();
        QVERIFY(typed);
        QCOMPARE((*typed)[0], std::string("2,5"));
        QCOMPARE((*typed)[1], std::string("2,5"));
        QCOMPARE((*typed)[2], std::string("-x"));

        // The raster trace reads the map as drawn.
        const std::optional<MapPicture> picture = port->mapPicture();
        QVERIFY(picture);
        QCOMPARE(picture->width, form.editor().host().mapWidth());
        QCOMPARE(picture->height, form.editor().host().mapHeight());
    }
};

QTEST_MAIN(TestKuzPickPorts)
#include "test_kuz_pick_ports.moc"
