// One case per dialog: what it shows, what it hands back, and the number test of the
// value fields ("12,5" pasted is two numbers and refused, typed it is 12.5; dashes and
// negative numbers pass; dashes close as undefined; an empty origin closes as "-").
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "catedit/core/record_edits.h"
#include "catedit/ui/print_setup_dialog.h"
#include "catedit/ui/record_dialogs.h"
#include "catedit/ui/record_field.h"
#include "catedit/ui/search_dialogs.h"
#include "editor_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace zov::catedit;
using namespace zov::catedit::test;

class TestRecordDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { usePrivateSettings(); }

    void init() {
        lineRecord() = LineRecord{};
        showAllFields();
    }

    void pointDialogNumberTest() {
        Workplace place;
        zov::base::settings().listingCaptions = {"Punktnr", "Kode", "Y", "X", "Kote"};
        TredigerPunkt dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.label(3)->text(), QStringLiteral("Y"));
        QVERIFY(!dialog.formatButton()->isVisible());
        RecordField* first = dialog.field(3);
        // Pasted with a decimal comma: two numbers, refused when the field is left.
        first->setFocus();
        first->setText(QStringLiteral("12,5"));
        dialog.field(4)->setFocus();
        QTRY_COMPARE(place.infos().size(), std::size_t(1));
        QCOMPARE(place.infos().front(), std::string("Fejl i input"));
        QTRY_VERIFY(first->hasFocus());
        // Typed, the comma becomes a point.
        first->clear();
        QTest::keyClicks(first, QStringLiteral("12,5"));
        QCOMPARE(first->text(), QStringLiteral("12.5"));
        dialog.field(4)->setText(QStringLiteral("-12.5"));
        dialog.field(5)->setText(QStringLiteral("--------"));
        dialog.field(6)->clear();
        QTest::keyClick(first, Qt::Key_Return); // Enter moves on, it does not close
        QVERIFY(dialog.isVisible());
        QCOMPARE(place.infos().size(), std::size_t(1));
        dialog.accept();
        const auto& p = lineRecord().point;
        QCOMPARE(p.first, 12.5);
        QCOMPARE(p.second, -12.5);
        QVERIFY(zov::base::isUndefinedReal(p.height));
        QCOMPARE(p.origin, std::string("-"));
    }

    void pointDialogFormatChoice() {
        Workplace place;
        {
            TredigerPunkt dialog;
            fieldVisible()[4] = false;
            dialog.applyFieldVisibility();
            dialog.show();
            QVERIFY(!dialog.field(5)->isVisible());
            QVERIFY(dialog.label(5)->isVisible());
            dialog.reject();
        }
        // A new dialog shows what the flags say; the visibility dialog's creation resets them.
        TIndFormat choose;
        QCOMPARE(choose.windowTitle(), QStringLiteral("Indaterings Format"));
        QVERIFY(choose.box(5)->isChecked());
        QVERIFY(fieldVisible()[4]);
        choose.box(8)->setChecked(false);
        QCOMPARE(choose.choice()[7], false);
    }

    void observationDialog() {
        Workplace place;
        auto& o = lineRecord().observation;
        o.number = "12";
        o.code = "A";
        o.horizontalAngle = 123.4567;
        TredigerPoObs dialog;
        QVERIFY(!dialog.formatButton()->isHidden());
        QCOMPARE(dialog.field(3)->text(), QStringLiteral("123.4567"));
        QCOMPARE(dialog.field(6)->text().count(QLatin1Char('-')) > 0, true);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.field(6)->setFocus();
        dialog.field(6)->setText(QStringLiteral("abc"));
        dialog.field(7)->setFocus();
        QTRY_COMPARE(place.infos().size(), std::size_t(1));
        QCOMPARE(place.infos().front(), std::string("Ulovligt input"));
        dialog.reject();
        QVERIFY(zov::base::isUndefinedReal(o.slopeDistance));
    }

    void stationDialog() {
        auto& s = lineRecord().station;
        s.number = "7";
        s.repetitions = {2, 3, 1, 4};
        TredigerSta dialog;
        QCOMPARE(dialog.repetitions(1)->value(), 3);
        dialog.field(3)->setText(QStringLiteral("hoej"));
        dialog.accept();
        QVERIFY(zov::base::isUndefinedReal(s.instrumentHeight));
        QCOMPARE(s.repetitions, (std::array<int, 4>{2, 3, 1, 4}));
    }

    void textDialog() {
        auto& t = lineRecord().text;
        t.text = "Skel  mod vej   ";
        t.justification = 15;
        TredigerTekst dialog;
        QCOMPARE(dialog.field(1)->text(), QStringLiteral("Skel  mod vej"));
        QCOMPARE(dialog.justification()->value(), 15);
        QCOMPARE(dialog.justification()->toolTip(), QStringLiteral("Just 15 = Hævede bogstaver"));
        dialog.accept();
        QCOMPARE(t.text, std::string("Skel  mod vej"));
    }

    void commentDialog() {
        TredigerKom dialog;
        dialog.setMemoLine("linje \xE6");
        QCOMPARE(dialog.memo()->toPlainText(), QStringLiteral("linje æ"));
        QCOMPARE(dialog.insertBefore()->text(), QStringLiteral("Indsæt før linje"));
        dialog.memo()->setPlainText(QStringLiteral("a\n\nc"));
        QCOMPARE(dialog.memoLines(), (std::vector<std::string>{"a", "", "c"}));
    }

    void observationVisibilityDialog() {
        TindObsFormat dialog;
        QCOMPARE(dialog.box(3)->text(), QStringLiteral("Horsontal vinkel"));
        QCOMPARE(dialog.box(8)->text(), QStringLiteral("Excentricitet - Tværs"));
    }

    void pageSetupAndSearchDialogs() {
        TprnFrm1 setup;
        QCOMPARE(setup.windowTitle(), QStringLiteral("Udskriv"));
        QCOMPARE(setup.CheckBox1->text(), QStringLiteral("Udskriv Header/Footer"));
        ReplaceDialog replace;
        QVERIFY(!replace.isModal());
        int all = 0;
        connect(&replace, &ReplaceDialog::replaceAll, this, [&all] { ++all; });
        replace.replaceAllButton()->click();
        QCOMPARE(all, 1);
    }
};

QTEST_MAIN(TestRecordDialogs)
#include "test_record_dialogs.moc"
