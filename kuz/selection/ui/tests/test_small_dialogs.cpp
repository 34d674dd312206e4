// "Farver & Cursor" and "Punkt-tekster": a transparent text background follows the
// background and cannot be set apart, the cross-hair changes at once (so "&Afbryd"
// keeps it), an index beyond the spin range is shown at its limit, and a rotation that
// is no number keeps "Punkt-tekster" open. Their pictures go to
// screenshots/<platform>/ in the build folder.

#include "kuz/selection/ui/small_dialogs.h"

#include "platform/fake_ui_port.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace zov;
using namespace zov::kuz::selection;

namespace {

QString folder() {
    QString build = qEnvironmentVariable("ZOV_BUILD_DIR");
    if (build.isEmpty())
        build = QDir::tempPath();
    const QString path = build + QStringLiteral("/screenshots/") + QGuiApplication::platformName();
    QDir().mkpath(path);
    return path;
}

void expectNothingCutOff(QWidget& w) {
    for (QLabel* label : w.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(label->width() >= needed, qPrintable(label->text()));
    }
}

} // namespace

class TestSmallDialogs : public QObject {
    Q_OBJECT

private slots:
    void coloursAndCursor() {
        ColourCursorValues v;
        v.background = 5;
        v.highlight = 255;
        v.textBackground = 9;
        v.pickRadius = 4;
        std::vector<bool> crossHair;
        TcolorFrm dialog(v, [&crossHair](bool on) { crossHair.push_back(on); });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.colours[2]->value(), 100);
        QCOMPARE(dialog.colours[3]->value(), 9);
        QVERIFY(dialog.colours[3]->isEnabled());
        dialog.transparentText->setChecked(true);
        QCOMPARE(dialog.colours[3]->value(), 5);
        QVERIFY(!dialog.colours[3]->isEnabled());
        dialog.colours[0]->setValue(7);
        QCOMPARE(dialog.colours[3]->value(), 7);
        dialog.crossHair->setChecked(true);
        QCOMPARE(crossHair, std::vector<bool>{true});
        expectNothingCutOff(dialog);
        QVERIFY(dialog.grab().save(folder() + "/TcolorFrm.png"));
        dialog.reject();
        QCOMPARE(crossHair, std::vector<bool>{true});
        const ColourCursorValues out = dialog.values();
        QCOMPARE(out.background, 7);
        QCOMPARE(out.textBackground, 7);
        QCOMPARE(out.highlight, 100);
    }

    void pointTexts() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        TPkttextF dialog(PointTextValues{3, "180", false, "DejaVu Sans"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.kinds[3]->isChecked());
        QCOMPARE(dialog.rotation->text(), QString("180"));
        expectNothingCutOff(dialog);
        QVERIFY(dialog.grab().save(folder() + "/TPkttextF.png"));
        dialog.rotation->setText("ret");
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Fejl i numerisk input ! (Drejning)"});
        dialog.rotation->setText("90");
        dialog.kinds[0]->setChecked(true);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.values().kind, 0);
        QCOMPARE(dialog.values().rotation, std::string("90"));
    }
};

QTEST_MAIN(TestSmallDialogs)
#include "test_small_dialogs.moc"
