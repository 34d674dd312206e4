// "Farver & Cursor", "Punkt-tekster" and "Filter": a transparent text background
// follows the background and cannot be set apart, the cross-hair changes at once (so
// "&Afbryd" keeps it), an index beyond the spin range is shown at its limit, a rotation
// that is no number keeps "Punkt-tekster" open, a filter file's ranges become the
// display filter's and are written back with their kinds, and a file that cannot be
// read or written says so and changes nothing. Their pictures go to
// screenshots/<platform>/ in the build folder.

#include "kuz/selection/ui/kuz_param_form.h"
#include "kuz/selection/ui/small_dialogs.h"

#include "base/core/editor_parameters.h"
#include "base/core/program_services.h"
#include "platform/fake_ui_port.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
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

    void filterFiles() {
        QTemporaryDir dir;
        const std::string file = (dir.path() + "/vej.flt").toStdString();
        QFile f(QString::fromStdString(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("47 100>199\r\n");
        f.close();
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        base::clearFilterRanges();
        TFiltFrm dialog;
        dialog.show();
        ui.answerFile(file);
        dialog.load();
        QCOMPARE(base::numberRangeCount(), 1);
        QCOMPARE(base::codeRangeCount(), 0);
        QCOMPARE(dialog.numbers->toPlainText(), QString("100>199"));
        QCOMPARE(dialog.codes->toPlainText(), QString());
        QCOMPARE(dialog.fileLabel->text(), QString::fromStdString(file));
        QVERIFY(dialog.grab().save(folder() + "/TFiltFrm.png"));

        // Blank lines of a list write nothing.
        dialog.numbers->setPlainText("100>199\n5");
        dialog.codes->setPlainText("  \n");
        ui.answerFile(file);
        dialog.save();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("47 100>199\r\n47 5\r\n"));
        f.close();
        QCOMPARE(ui.texts(platform::UiCallKind::ShowInfo),
                 std::vector<std::string>{"Filter-fil gemt !"});

        // A missing file keeps the filter; a file that cannot be written is no success.
        ui.clear();
        const std::string missing = (dir.path() + "/mangler/x.flt").toStdString();
        ui.answerFile(missing).answerFile(missing);
        dialog.load();
        dialog.save();
        QCOMPARE(base::numberRangeCount(), 1);
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 (std::vector<std::string>{"Fejl ved filter-fil :" + missing,
                                           "Fejl ved filter-fil :" + missing}));
        QVERIFY(ui.texts(platform::UiCallKind::ShowInfo).empty());
        base::clearFilterRanges();
    }

    // "KUZ Indstillinger" opens on "Filer"; letters in a number field keep it open and
    // store nothing.
    void editorSettingsForm() {
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        const double rotation = base::editorSettings().textRotation;
        TKUZParamForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.pages()->tabText(form.pages()->currentIndex()), QString("Filer"));
        for (int i = 0; i < form.pages()->count(); ++i) {
            form.pages()->setCurrentIndex(i);
            QTest::qWait(20);
            expectNothingCutOff(form);
            QVERIFY(form.grab().save(folder() + "/TKUZParamForm-" +
                                     form.pages()->widget(i)->objectName() + ".png"));
        }
        qobject_cast<QLineEdit*>(form.control("Edit2"))->setText("90 gon");
        form.accept();
        QVERIFY(form.isVisible());
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Fejl i numerisk input ! (Tekstrotation)"});
        QCOMPARE(base::editorSettings().textRotation, rotation);
        form.reject();
    }
};

QTEST_MAIN(TestSmallDialogs)
#include "test_small_dialogs.moc"
