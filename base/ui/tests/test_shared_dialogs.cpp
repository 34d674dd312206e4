// The shared dialogs must behave as the programs' short conversations rely on: the
// prompt takes expressions and confirms their value before the caller sees it, a cancel
// never changes the caller's value, the error box's tick silences later errors until
// reset, the three-way question never answers "Nej" by being closed, the stock texts
// are Danish and every dialog ends with "&OK" and "&Afbryd" at the right. Dialogs are
// answered by a scripted user on the keyboard where it matters.
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/undefined_values.h"
#include "base/ui/about_box_editor.h"
#include "base/ui/accept_form.h"
#include "base/ui/accept_point_form.h"
#include "base/ui/base_ui_port.h"
#include "base/ui/code_entry_editor.h"
#include "base/ui/colour_table_editor.h"
#include "base/ui/conf_form.h"
#include "base/ui/error_box.h"
#include "base/ui/font_table_editor.h"
#include "base/ui/input_form.h"
#include "base/ui/material_editor.h"
#include "base/ui/new_dir_form.h"
#include "base/ui/reg_combo_box.h"
#include "base/ui/splash_screen.h"
#include "base/ui/stock_texts.h"
#include "base/ui/zov_init_par_form.h"
#include "platform/cp1252.h"
#include "platform/qt/settings.h"
#include "scripted_user.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace zov::base;
using namespace zov::base::test;
using namespace zov::platform::literals;

namespace {

// Types `text` into the prompt's answer and ends with Enter twice, as a user does: the
// first Enter stores the history and moves on to "&OK", the second confirms.
User::Step typeAndEnter(const QString& text, QString* shownBefore = nullptr) {
    return [text, shownBefore](QWidget* window) {
        auto* form = qobject_cast<TinputFrm*>(window);
        QVERIFY(form);
        QLineEdit* edit = form->answerBox()->lineEdit();
        if (shownBefore)
            *shownBefore = edit->text();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
}

} // namespace

class TestSharedDialogs : public QObject {
    Q_OBJECT

private slots:
    void init() {
        zov::platform::Settings().removeGroup("kuz/input1");
        resetErrorSuppression();
    }

    void promptRealConfirmsAnEvaluatedExpression();
    void promptRealCancelAfterEvaluationKeepsTheValue();
    void promptRealAnswers_data();
    void promptRealAnswers();
    void promptLabelByLength_data();
    void promptLabelByLength();
    void promptTextKeepsHistoryAndTurnsCommas();
    void promptIntegerRefusesLetters();
    void errorTickSilencesUntilReset();
    void confirmAnswers();
    void acceptTwoLines();
    void acceptPointBox();
    void acceptPointPlacement_data();
    void acceptPointPlacement();
    void stockTextsAreDanish();
    void dialogsEndWithOkAndCancel();
    void aboutBoxStaysHalfASecond();
    void splashShowsVersionAndDate();
};

void TestSharedDialogs::promptRealConfirmsAnEvaluatedExpression() {
    double value = 1.0;
    QString initial;
    QString reshown;
    QString caption;
    User user({
        [&](QWidget* window) {
            caption = window->windowTitle();
            typeAndEnter(QStringLiteral("2*3.5"), &initial)(window);
        },
        typeAndEnter({}, &reshown), // confirms the computed number as shown
    });
    QVERIFY(promptReal(value, " Snap afstand: ", 8, 3));
    QVERIFY(user.done());
    QCOMPARE(caption, QStringLiteral("Indtast"));
    QCOMPARE(initial, QStringLiteral("   1.000"));
    QCOMPARE(reshown, QStringLiteral("   7.000"));
    QVERIFY(qAbs(value - 7.0) < 1e-9);
}

void TestSharedDialogs::promptRealCancelAfterEvaluationKeepsTheValue() {
    double value = 2.5;
    User user({typeAndEnter(QStringLiteral("10-2-3")), click(QStringLiteral("&Afbryd"))});
    QVERIFY(!promptReal(value, "Afstand", 8, 3));
    QVERIFY(user.done());
    QCOMPARE(value, 2.5);
}

void TestSharedDialogs::promptRealAnswers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");
    QTest::newRow("a number") << "12.25" << true << 12.25;
    QTest::newRow("a typed comma is a period") << "1,5" << true << 1.5;
    QTest::newRow("a dash is undefined") << "  -  " << true << undefinedReal;
    QTest::newRow("no value") << "sqrt(-1)" << false << 4.0;
    QTest::newRow("not an expression") << "(2)3" << false << 4.0;
}

void TestSharedDialogs::promptRealAnswers() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(double, expected);
    double value = 4.0;
    User user({typeAndEnter(typed)});
    QCOMPARE(promptReal(value, "Kote", 8, 3), ok);
    QVERIFY(user.done());
    QVERIFY2(qAbs(value - expected) < 1e-9, qPrintable(QString::number(value)));
}

void TestSharedDialogs::promptLabelByLength_data() {
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("isShort");
    QTest::newRow("20 characters") << QString(20, QLatin1Char('x')) << true;
    QTest::newRow("21 characters") << QString(21, QLatin1Char('x')) << false;
    QTest::newRow("Danish letters count once") << QStringLiteral(" Ny Tekststørrelse: ") << true;
}

void TestSharedDialogs::promptLabelByLength() {
    QFETCH(QString, prompt);
    QFETCH(bool, isShort);
    TinputFrm form(nullptr, prompt, QString());
    form.show();
    QCOMPARE(form.shortPromptLabel()->isVisible(), isShort);
    QCOMPARE(form.longPromptLabel()->isVisible(), !isShort);
    QCOMPARE((isShort ? form.shortPromptLabel() : form.longPromptLabel())->text(), prompt);
    QVERIFY(!form.findChildren<QLabel*>().isEmpty());
    bool hint = false;
    for (QLabel* label : form.findChildren<QLabel*>())
        hint = hint || label->text() == QStringLiteral("Afslut indtastning med <ENTER>");
    QVERIFY(hint);
}

void TestSharedDialogs::promptTextKeepsHistoryAndTurnsCommas() {
    std::string answer = "unchanged";
    User cancel({click(QStringLiteral("&Afbryd"))});
    QVERIFY(!promptText(answer, "A", "Navn"));
    QCOMPARE(answer, std::string("unchanged"));

    {
        User user({typeAndEnter(QStringLiteral("Målt 1,2"))});
        QVERIFY(promptText(answer, "", "Navn"));
        QCOMPARE(answer, "Målt 1.2"_cp);
    }
    // The next prompt offers the answer from the history, which survived the window.
    QStringList offered;
    User user({[&](QWidget* window) {
        offered = qobject_cast<TinputFrm*>(window)->answerBox()->items();
        click(QStringLiteral("&OK"))(window);
    }});
    QVERIFY(promptText(answer, "Ny", "Navn"));
    QCOMPARE(offered, QStringList{QStringLiteral("Målt 1.2")});
    QCOMPARE(answer, std::string("Ny"));
}

void TestSharedDialogs::promptIntegerRefusesLetters() {
    int value = 5;
    QString shown;
    {
        User user({typeAndEnter(QStringLiteral("12"), &shown)});
        QVERIFY(promptInteger(value, "Indtast fontnr."));
    }
    QCOMPARE(shown, QStringLiteral("5"));
    QCOMPARE(value, 12);
    User user({typeAndEnter(QStringLiteral("1x"))});
    QVERIFY(!promptInteger(value, "Indtast fontnr."));
    QCOMPARE(value, 12);
}

void TestSharedDialogs::errorTickSilencesUntilReset() {
    BaseUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    QString caption;
    {
        User user({[&](QWidget* window) {
            caption = window->windowTitle();
            auto* box = window->findChild<QCheckBox*>();
            QVERIFY(box);
            QCOMPARE(box->text(), QStringLiteral("Vis ikke flere fejlmeddelelser for funktion"));
            box->setChecked(true);
            QVERIFY(suppressErrorMessages()); // at once, not only when the box closes
            click(QStringLiteral("OK"))(window);
        }});
        showError("Punkt 12 uden for omr\xE5"
                  "de !",
                  true);
        QVERIFY(user.done());
    }
    QCOMPARE(caption, QStringLiteral("ZOV Fejl !"));
    // Silent now, with and without the check box: no window comes up.
    showError("Fejl ved filen: a.pkt", false);
    showError("Fejl ved filen: b.pkt", true);
    QVERIFY(suppressErrorMessages());

    resetErrorSuppression();
    QString shown;
    User user({[&](QWidget* window) {
        shown = qobject_cast<QMessageBox*>(window)->text();
        QVERIFY(window->findChildren<QCheckBox*>().isEmpty());
        click(QStringLiteral("OK"))(window);
    }});
    showError("Igen", false);
    QVERIFY(user.done());
    QCOMPARE(shown, QStringLiteral("Igen"));
}

void TestSharedDialogs::confirmAnswers() {
    BaseUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    {
        User user({press(Qt::Key_Return)});
        QCOMPARE(TkuzConfF::confirm_win("Gem ændringer i a.pkt?"_cp), 6);
    }
    {
        User user({click(QStringLiteral("Nej"))});
        QCOMPARE(TkuzConfF::confirm_win("Gem ændringer?"_cp), 7);
    }
    {
        // The close box after a "Nej": Cancel, never the previous answer.
        User user({[](QWidget* window) { window->close(); }});
        QCOMPARE(TkuzConfF::confirm_win("Gem ændringer?"_cp), 2);
    }
    User user({[](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }});
    QCOMPARE(TkuzConfF::confirm_win("Gem?"), 2);
}

void TestSharedDialogs::acceptTwoLines() {
    BaseUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    QString shown;
    User user({[&](QWidget* window) {
        QCOMPARE(window->windowTitle(), QStringLiteral("ZOV Accept"));
        shown = qobject_cast<QMessageBox*>(window)->text();
        click(QStringLiteral("Ja"))(window);
    }});
    QVERIFY(TacceptForm::accept_2("Bemærk: Hvis data rettes, skal filen"_cp, "genindlæses i KUZ"_cp,
                                  "Skal aktuelle data redigeres ?"));
    QCOMPARE(shown, QStringLiteral("Bemærk: Hvis data rettes, skal filen\ngenindlæses i KUZ\n"
                                   "Skal aktuelle data redigeres ?"));
}

void TestSharedDialogs::acceptPointBox() {
    settings().listingCaptions[0] = "  Punktnr";
    settings().listingCaptions[1] = "Kode";
    std::vector<QPoint> marker;
    int hidden = 0;
    setAcceptPointHost({nullptr, 40, [&](QPoint p) { marker.push_back(p); }, [&] { ++hidden; }});

    setAutoAccept(true);
    QVERIFY(TacceptPForm::acceptP_win("12", "100", "h", "s", 10, 50));
    QVERIFY(marker.empty()); // accepted without the box or the marker
    setAutoAccept(false);

    QString number;
    QString header;
    {
        User user({[&](QWidget* window) {
            QCOMPARE(window->windowTitle(), QStringLiteral("Accepter Punkt"));
            number = window->findChild<QLineEdit*>(QStringLiteral("number"))->text();
            header = window->findChild<QLabel*>(QStringLiteral("header"))->text();
            QTest::keyClick(window->focusWidget(), Qt::Key_Return); // "&Ja" is the default
        }});
        QVERIFY(TacceptPForm::acceptP_win("   12  ", "100", "Løbenr        7"_cp, "", 10, 50));
    }
    QCOMPARE(number, QStringLiteral("12"));
    QCOMPARE(header, QStringLiteral("Løbenr        7"));
    QCOMPARE(marker.size(), std::size_t(1));
    QCOMPARE(marker[0], QPoint(10, 10));
    QCOMPARE(hidden, 1);

    setPickAborted(false);
    {
        User user({click(QStringLiteral("&Nej"))});
        QVERIFY(!TacceptPForm::acceptP_win("12", "100", "", "", 0, 0));
    }
    QVERIFY(!pickAborted());
    User user({click(QStringLiteral("&Afbryd"))});
    QVERIFY(!TacceptPForm::acceptP_win("12", "100", "", "", 0, 0));
    QVERIFY(pickAborted());
    QCOMPARE(hidden, 3);
    setAcceptPointHost({});
}

void TestSharedDialogs::acceptPointPlacement_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("monitor");
    QTest::addColumn<QPoint>("expected");
    // Main window at (100, 50), box 200 x 100, screens 1920 and 1280 wide side by side.
    QTest::newRow("beside the point") << QPoint(300, 400) << 0 << QPoint(420, 380);
    QTest::newRow("never above the screen") << QPoint(300, 10) << 0 << QPoint(420, 0);
    QTest::newRow("first monitor: ends at its edge") << QPoint(1700, 400) << 0 << QPoint(1720, 380);
    QTest::newRow("second monitor: ends at the far edge")
        << QPoint(3100, 400) << 1 << QPoint(3000, 380);
    QTest::newRow("second monitor: room enough") << QPoint(2500, 400) << 1 << QPoint(2620, 380);
}

void TestSharedDialogs::acceptPointPlacement() {
    QFETCH(QPoint, point);
    QFETCH(int, monitor);
    QFETCH(QPoint, expected);
    const std::vector<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    QCOMPARE(
        zov::base::acceptPointPlacement(QPoint(100, 50), point, QSize(200, 100), monitor, screens),
        expected);
}

void TestSharedDialogs::stockTextsAreDanish() {
    installDanishStockTexts();
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel |
                         QDialogButtonBox::Retry | QDialogButtonBox::Ignore |
                         QDialogButtonBox::YesToAll);
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts << button->text();
    texts.sort();
    // With the keyboard letters of the suite's own dialogs.
    QCOMPARE(texts, (QStringList{QStringLiteral("&Afbryd"), QStringLiteral("&Ja"),
                                 QStringLiteral("&Nej"), QStringLiteral("Gentag"),
                                 QStringLiteral("Ignorér"), QStringLiteral("Ja til alle")}));
    // Danish, and the argument kept.
    QCOMPARE(danishStockText(QStringLiteral("Cannot open clipboard: %s")),
             QStringLiteral("Kan ikke åbne udklipsholder: %s"));
    QCOMPARE(danishStockText(QStringLiteral("Confirm")), QStringLiteral("Bekræft"));
}

void TestSharedDialogs::aboutBoxStaysHalfASecond() {
    TAboutBoxEditor box;
    box.setFields(QStringLiteral("/home/landmaaler/sag12"), QStringLiteral("sag12.pkt"),
                  QStringLiteral("1200"), QStringLiteral("Skelafsætning"));
    // From before the show, as the box counts its half second from its show.
    QElapsedTimer shown;
    shown.start();
    box.show();
    QCOMPARE(box.windowTitle(), QStringLiteral("Om KUZ..."));
    QCOMPARE(box.titleLabel()->text(), QStringLiteral("ZOV Version 6.23 (2017.03.01)"));
    QTest::mouseClick(box.findChild<QWidget*>(QStringLiteral("fieldPanel")), Qt::LeftButton);
    QVERIFY(box.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), 3000);
    QVERIFY(shown.elapsed() >= TAboutBoxEditor::minimumShownMs);
}

void TestSharedDialogs::splashShowsVersionAndDate() {
    TSplashScreen splash;
    splash.show();
    QCOMPARE(splash.windowTitle(), QStringLiteral("KUZ"));
    QCOMPARE(splash.versionLabel()->text(), QStringLiteral("ZOV Version 6.23 (2017.03.01)"));
    QCOMPARE(splash.dateLabel()->text(), QString::fromStdString(currentDateText()));
}

namespace {

QPushButton* buttonNamed(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The layout among those of `dialog` that holds `widget` directly.
QBoxLayout* rowOf(QWidget* dialog, QWidget* widget) {
    for (QBoxLayout* row : dialog->findChildren<QBoxLayout*>())
        if (row->indexOf(widget) >= 0)
            return row;
    return nullptr;
}

} // namespace

void TestSharedDialogs::dialogsEndWithOkAndCancel() {
    struct Dialog {
        const char* name;
        std::function<QDialog*()> make;
        bool okIsDefault;
    };
    const std::vector<initline> taskTypes(1);
    const std::vector<Dialog> dialogs = {
        {"Ny mappe", [] { return new TnewDirForm; }, true},
        {"Indtast", [] { return new TinputFrm(nullptr, QStringLiteral("Tal"), {}); }, true},
        {"Parameterfiler",
         [&] { return new TzovInitParF(nullptr, QStringLiteral("/tmp"), taskTypes); }, true},
        {"Fonttabel", [] { return new TedtFntF; }, true},
        {"Kodeopslag", [] { return new TredKodfrm; }, true},
        {"3D-kode", [] { return new Tred3DKodfrm; }, true},
        // Enter in a colour grid does not save the table.
        {"Farvetabel", [] { return new TedtcolF; }, false},
    };
    for (const Dialog& d : dialogs) {
        const std::unique_ptr<QDialog> dialog(d.make());
        QPushButton* ok = buttonNamed(dialog.get(), QStringLiteral("&OK"));
        QPushButton* cancel = buttonNamed(dialog.get(), QStringLiteral("&Afbryd"));
        QVERIFY2(ok && cancel, d.name);
        // A stretch, then "&OK" and "&Afbryd" at the end of one row.
        QBoxLayout* row = rowOf(dialog.get(), ok);
        QVERIFY2(row && row == rowOf(dialog.get(), cancel), d.name);
        const int count = row->count();
        QVERIFY2(count >= 3 && row->indexOf(ok) == count - 2 && row->indexOf(cancel) == count - 1,
                 d.name);
        QVERIFY2(row->itemAt(count - 3)->spacerItem(), d.name);
        QVERIFY2(ok->isDefault() == d.okIsDefault, d.name);
        dialog->setResult(-1);
        cancel->click();
        QVERIFY2(dialog->result() == QDialog::Rejected, d.name);
    }
}

QTEST_MAIN(TestSharedDialogs)
#include "test_shared_dialogs.moc"
