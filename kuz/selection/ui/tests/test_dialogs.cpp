// "Farver & Cursor", "Punkt-tekster" and "Filter": a transparent text background
// follows the background and cannot be set apart, the cross-hair changes at once (so
// "&Afbryd" keeps it), an index beyond the spin range is shown at its limit, a rotation
// that is no number keeps "Punkt-tekster" open, a filter file's ranges become the
// display filter's and are written back with their kinds, and a file that cannot be
// read or written says so and changes nothing. Their pictures go to
// screenshots/<platform>/ in the build folder.

#include "kuz/selection/ui/choice_dialogs.h"
#include "kuz/selection/ui/code_table_dialogs.h"
#include "kuz/selection/ui/display_option_dialogs.h"
#include "kuz/selection/ui/kuz_param_form.h"
#include "kuz/selection/ui/polygon_operation_dialogs.h"

#include "base/core/colour_tables.h"
#include "base/core/editor_parameters.h"
#include "base/core/program_services.h"
#include "base/ui/zov_param_form.h"
#include "platform/fake_ui_port.h"

#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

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

class TestDialogs : public QObject {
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
        ui.clear(); // what the opening said of the code table
        form.accept();
        QVERIFY(form.isVisible());
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Fejl i numerisk input ! (Tekstrotation)"});
        QCOMPARE(base::editorSettings().textRotation, rotation);
        form.reject();
    }

    // "Tekst Parametre": the sample turns by round(angle - 180) (plus 360 below 0); a
    // square sets its justification, and 3, 4, 5, 9, 10, 11 mark no square.
    void textParameters() {
        TtxtParF dialog(TextParameters{1000, 100, 180, 7});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.sampleAngle(), 0);
        dialog.angle->setValue(90);
        QCOMPARE(dialog.sampleAngle(), 270);
        QVERIFY(dialog.squareMarked(placementSquareOf(7)));
        dialog.clickSquare(placementSquareOf(13));
        QCOMPARE(dialog.justification->value(), 13);
        dialog.clickSquare(placementSquareOf(15));
        QCOMPARE(dialog.justification->value(), 15);
        expectNothingCutOff(dialog);
        QVERIFY(dialog.grab().save(folder() + "/TtxtParF.png"));
        dialog.justification->setValue(4);
        for (std::size_t i = 0; i < dialog.squares.size(); ++i)
            QVERIFY(!dialog.squareMarked(static_cast<int>(i)));
        QCOMPARE(dialog.values().justification, 4);
        QCOMPARE(dialog.values().angle, 90.0);
    }

    // "Skalering" with "Lås": leaving the first factor copies it into the second; the
    // third is never coupled.
    void scalingLock() {
        TScaleFrm dialog({"1.0", "1.0", "1.0"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.lock->setChecked(true);
        dialog.edits[0]->setText("2");
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(dialog.edits[0], &leave);
        QCOMPARE(dialog.edits[1]->text(), QString("2"));
        QCOMPARE(dialog.edits[2]->text(), QString("1.0"));
        QVERIFY(dialog.grab().save(folder() + "/TScaleFrm.png"));
        QCOMPARE(dialog.factors()[1], std::string("2"));
    }

    // "Skalering" and "Polygon-operationer" put the pointer on the centre of "&OK" when
    // they become active: on X11 the pointer is there; off screen, where no program may
    // place it, the centre is only computed (inside the button, at its middle).
    void pointerOntoOk() {
        TScaleFrm scale({"1", "1", "1"});
        TPolyOprF operation;
        for (QDialog* dialog : {static_cast<QDialog*>(&scale), static_cast<QDialog*>(&operation)}) {
            QPushButton* ok = dialog == &scale ? scale.ok : operation.ok;
            QVERIFY(ok);
            QCOMPARE(ok->text(), QString("&OK"));
            dialog->show();
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            const QPoint centre = okButtonCentre(*ok);
            const QRect onScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            QVERIFY(onScreen.contains(centre));
            QVERIFY(std::abs(centre.x() - onScreen.center().x()) <= 1);
            QVERIFY(std::abs(centre.y() - onScreen.center().y()) <= 1);
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
                QTRY_COMPARE(QCursor::pos(), centre);
            dialog->hide();
        }
    }

    // "Udvælg-metode", "Polygon-operationer" and "Vælg extension (fil-type)".
    void selectionMethodAndChoices() {
        bool select = true, whole = false;
        TudvalgMetodeF method(select, whole);
        method.show();
        QVERIFY(QTest::qWaitForWindowExposed(&method));
        QVERIFY(method.items[1]->isChecked());
        method.items[2]->click();
        QVERIFY(!select && whole);
        method.items[0]->click();
        QVERIFY(select && whole);
        QVERIFY(method.grab().save(folder() + "/TudvalgMetodeF.png"));
        TPolyOprF operation;
        operation.show();
        QCOMPARE(operation.operation(), 0);
        operation.items[3]->setChecked(true);
        QCOMPARE(operation.operation(), 3);
        QVERIFY(operation.grab().save(folder() + "/TPolyOprF.png"));
        base::TParExtension extension(QStringLiteral("Punktkatalog"), QStringLiteral("pkt,fix"));
        extension.show();
        QCOMPARE(extension.edit->maxLength(), 40);
        expectNothingCutOff(extension);
        QVERIFY(extension.grab().save(folder() + "/TParExtension.png"));
    }

    // "Konvertér koder" shows the pairs "&Åbn" loads, one a row.
    void connectionCodes() {
        QTemporaryDir dir;
        const std::string file = (dir.path() + "/konv.tab").toStdString();
        QFile f(QString::fromStdString(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("100 200\r\nvej sti\r\n");
        f.close();
        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        base::colourTables().connectionCodes.clear();
        TedtConCodesF dialog;
        dialog.show();
        ui.answerFile(file);
        dialog.open();
        QCOMPARE(dialog.grid->item(0, 1)->text(), QString("200"));
        QCOMPARE(dialog.grid->item(1, 0)->text(), QString("VEJ"));
        QVERIFY(dialog.grab().save(folder() + "/TedtConCodesF.png"));
        base::colourTables().connectionCodes.clear();

        // "Info for koder": the rest of the line is the text.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("100 Skel sat\r\n");
        f.close();
        base::colourTables().codeInfoTable.clear();
        TedtCodeInfoF info;
        info.show();
        ui.answerFile(file);
        info.open();
        QCOMPARE(info.windowTitle(), QString("Info for koder"));
        QCOMPARE(info.grid->item(0, 1)->text(), QString("Skel sat"));
        QVERIFY(info.grab().save(folder() + "/TedtCodeInfoF.png"));
        base::colourTables().codeInfoTable.clear();
    }

    // "Vælg kode" opens on the active code's item; "Buffer" hands its values to the
    // operation on each "&OK" and runs nothing for a distance that is no number.
    void codeChoiceAndBuffer() {
        TSelKodeFrm choose({"100 | Skel", "200 | Hus", "310"}, 1, QString());
        choose.show();
        QCOMPARE(choose.itemIndex(), 1);
        QVERIFY(choose.grab().save(folder() + "/TSelKodeFrm.png"));

        platform::FakeUiPort ui;
        platform::ScopedUiPort scoped(ui);
        std::vector<BufferRequest> runs;
        TBufferFrm1 buffer([&runs](const BufferRequest& r) { runs.push_back(r); });
        buffer.setCodes({"100", "200"}, {"100", "200", "300"}, "300");
        buffer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&buffer));
        buffer.code->setCurrentIndex(1);
        buffer.distance->setText("2.5");
        buffer.lineEnds[2]->setChecked(true);
        buffer.accept();
        QCOMPARE(runs.size(), std::size_t(1));
        QCOMPARE(runs[0].code, std::string("200"));
        QCOMPARE(runs[0].newCode, std::string("300"));
        QCOMPARE(runs[0].distance, 2.5);
        QCOMPARE(runs[0].lineEnds, 2);
        QVERIFY(buffer.isVisible());
        buffer.distance->setText("to meter");
        buffer.accept();
        QCOMPARE(runs.size(), std::size_t(1));
        QCOMPARE(ui.texts(platform::UiCallKind::ShowError),
                 std::vector<std::string>{"Ulovligt input"});
        expectNothingCutOff(buffer);
        QVERIFY(buffer.grab().save(folder() + "/TBufferFrm1.png"));

        std::vector<PolygonRequest> operations;
        std::vector<int> picks;
        TPolygonFrm1 polygons([&operations](const PolygonRequest& r) { operations.push_back(r); },
                              [&picks](int tag) { picks.push_back(tag); });
        polygons.setCodes({"100", "200"}, {"100", "200", "300"}, "300");
        polygons.show();
        polygons.findChild<QToolButton*>("SpeedButton2")->click();
        QCOMPARE(picks, std::vector<int>{2});
        polygons.setPickedCode(2, "200");
        polygons.operations[1]->setChecked(true);
        polygons.accept();
        QCOMPARE(operations.size(), std::size_t(1));
        QCOMPARE(operations[0].code1, std::string("100"));
        QCOMPARE(operations[0].code2, std::string("200"));
        QCOMPARE(operations[0].newCode, std::string("300"));
        QCOMPARE(operations[0].operation, 1);
        QVERIFY(operations[0].merge);
        QVERIFY(polygons.isVisible());
        expectNothingCutOff(polygons);
        QVERIFY(polygons.grab().save(folder() + "/TPolygonFrm1.png"));
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
