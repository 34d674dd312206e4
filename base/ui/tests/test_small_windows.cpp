// The information, choice and wait windows and the text-setting prompts: what they show,
// what they hand back, and that a prompt asks again after a refused answer and leaves the
// value alone when cancelled.
#include "base/core/editor_parameters.h"
#include "base/ui/base_ui_port.h"
#include "base/ui/error_box.h"
#include "base/ui/info_form.h"
#include "base/ui/input_form.h"
#include "base/ui/radio_form.h"
#include "base/ui/reg_combo_box.h"
#include "base/ui/text_settings.h"
#include "base/ui/vent_form.h"
#include "platform/qt/qt_ui_port.h"
#include "platform/qt/settings.h"
#include "scripted_user.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

using namespace zov::base;
using namespace zov::base::test;

namespace {

User::Step answer(const QString& text) {
    return [text](QWidget* window) {
        auto* form = qobject_cast<TinputFrm*>(window);
        QVERIFY(form);
        form->answerBox()->lineEdit()->selectAll();
        QTest::keyClicks(form->answerBox()->lineEdit(), text);
        click(QStringLiteral("&OK"))(window);
    };
}

User::Step refusal(QString* message) {
    return [message](QWidget* window) {
        *message = qobject_cast<QMessageBox*>(window)->text();
        click(QStringLiteral("OK"))(window);
    };
}

} // namespace

class TestSmallWindows : public QObject {
    Q_OBJECT

private slots:
    void init() { resetErrorSuppression(); }
    void infoWindow();
    void infoWindowsFitTheirText();
    void choiceWindow();
    void waitWindow();
    void textSizeRefusesAndAsksAgain();
    void justificationAcceptsZeroAndCancelKeeps();
    void rotations();
};

void TestSmallWindows::infoWindow() {
    QString caption;
    QString text;
    bool hint = true;
    QString font;
    {
        User user({[&](QWidget* window) {
            auto* form = qobject_cast<TinfoFrm*>(window);
            caption = form->windowTitle();
            text = form->memo()->toPlainText();
            hint = form->copyHint()->isVisible();
            font = form->memo()->font().family();
            QVERIFY(form->memo()->isReadOnly());
            QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        }});
        QCOMPARE(TinfoFrm::info_win("### Snap funktion ###\n12 linier snappet !", false), 0);
    }
    QCOMPARE(caption, QStringLiteral("KUZ INFO"));
    QCOMPARE(text, QStringLiteral("### Snap funktion ###\n12 linier snappet !"));
    QVERIFY(!hint);
    QCOMPARE(font, QStringLiteral("Courier New"));

    QString hintText;
    User user({[&](QWidget* window) {
        auto* form = qobject_cast<TinfoFrm*>(window);
        hintText = form->copyHint()->isVisible() ? form->copyHint()->text() : QString();
        click(QStringLiteral("&OK"))(window);
    }});
    TinfoFrm::info_win("x", true);
    QCOMPARE(hintText, QStringLiteral("Markér tekst og kopiér vha. højreklik menu."));
}

// Both information windows (the editor's and the plain port's) are as large as their text
// needs, up to 640 x 420: a one-line server error shows in a small window with all of it in
// sight, and only a text beyond that size scrolls.
void TestSmallWindows::infoWindowsFitTheirText() {
    const std::string longLine(220, 'x');
    std::string manyLines;
    for (int i = 1; i <= 60; ++i)
        manyLines += "Linie " + std::to_string(i) + "\r\n";
    const struct {
        const char* what;
        std::string text;
        bool scrolls;
    } rows[] = {
        {"en linie", "WMS-serveren http://kort.example/wms sendte et tomt svar.", false},
        {"fejlmeddelelse",
         "WMS-serveren kort sendte intet billede, men en fejlmeddelelse:\r\nLayer 'ortofoto' "
         "is not known",
         false},
        {"tom", "", false},
        {"lang linie", longLine, true},
        {"mange linier", manyLines, true},
    };
    BaseUiPort editorPort;
    zov::platform::QtUiPort plainPort;
    for (zov::platform::UiPort* port :
         std::initializer_list<zov::platform::UiPort*>{&editorPort, &plainPort})
        for (const auto& row : rows) {
            QSize size;
            bool scrollBars = true;
            int spareHeight = 0, lineSpacing = 0;
            User user({[&](QWidget* window) {
                size = window->size();
                auto* memo = window->findChild<QPlainTextEdit*>();
                scrollBars = memo->horizontalScrollBar()->maximum() > 0 ||
                             memo->verticalScrollBar()->maximum() > 0;
                lineSpacing = memo->fontMetrics().lineSpacing();
                spareHeight =
                    memo->viewport()->height() - int(memo->document()->lineCount()) * lineSpacing;
                QTest::keyClick(window->focusWidget(), Qt::Key_Return);
            }});
            port->showInfo(row.text, "Fejl");
            QVERIFY2(user.done(), row.what);
            QVERIFY2(size.width() <= 640 && size.height() <= 420, row.what);
            QCOMPARE(scrollBars, row.scrolls);
            if (!row.scrolls) {
                // No more than a line's room below the text.
                QVERIFY2(spareHeight >= 0 && spareHeight <= lineSpacing + 8, row.what);
                QVERIFY2(size.height() < 200, row.what);
            }
        }
}

void TestSmallWindows::choiceWindow() {
    BaseUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    QString caption;
    QString group;
    User user({[&](QWidget* window) {
        caption = window->windowTitle();
        group = window->findChild<QGroupBox*>(QStringLiteral("RadioGroup1"))->title();
        const auto radios = window->findChildren<QRadioButton*>();
        QCOMPARE(radios.size(), 2);
        QVERIFY(radios[0]->isChecked());
        radios[1]->click();
        click(QStringLiteral("&OK"))(window);
    }});
    QCOMPARE(
        zov::platform::ui().choose({}, {"Hent som punkt(er)", "Hent som tekst og plac\xE9r"}, 0),
        std::optional<int>(1));
    QCOMPARE(caption, QStringLiteral("Valg"));
    QCOMPARE(group, QStringLiteral("Valg"));

    TradioFrm form;
    form.setItems({QStringLiteral("a"), QStringLiteral("b")});
    form.setItemIndex(-1);
    QCOMPARE(form.itemIndex(), -1);
}

void TestSmallWindows::waitWindow() {
    TVentFrm wait;
    wait.setCentreRect(QRect(100, 100, 400, 300));
    QCOMPARE(wait.windowTitle(), QStringLiteral("KUZ INFO"));
    QVERIFY(wait.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(wait.windowFlags() & Qt::FramelessWindowHint);
    wait.show();
    QCOMPARE(wait.size(), QSize(48, 48));
    QCOMPARE(wait.geometry().center(), QRect(100, 100, 400, 300).center());
    QVERIFY(wait.indicator()->isAnimating());
    QVERIFY(!wait.cancelRequested());
    QTest::mouseClick(&wait, Qt::LeftButton);
    QVERIFY(!wait.isVisible());
    QVERIFY(!wait.indicator()->isAnimating());
    QVERIFY(wait.cancelRequested());
    wait.show(); // showing again clears the request
    QVERIFY(!wait.cancelRequested());
}

void TestSmallWindows::textSizeRefusesAndAsksAgain() {
    BaseUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    textSettings().size = 1000;
    QString prompt;
    QString shown;
    QString first;
    QString second;
    User user({
        [&](QWidget* window) {
            auto* form = qobject_cast<TinputFrm*>(window);
            prompt = form->shortPromptLabel()->text();
            shown = form->answer();
            answer(QStringLiteral("0"))(window);
        },
        refusal(&first),
        answer(QStringLiteral("-3")),
        refusal(&second),
        answer(QStringLiteral("1500")),
    });
    QVERIFY(askTextSize());
    QVERIFY(user.done());
    QCOMPARE(prompt, QStringLiteral(" Ny Tekststørrelse: "));
    QCOMPARE(shown, QStringLiteral("1000"));
    QCOMPARE(first, QStringLiteral("Fejl i numerisk input !"));
    QCOMPARE(second, QStringLiteral("Fejl i numerisk input !"));
    QCOMPARE(textSettings().size, 1500);
}

void TestSmallWindows::justificationAcceptsZeroAndCancelKeeps() {
    BaseUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    textSettings().justification = 2;
    {
        User user({answer(QStringLiteral("0"))});
        QVERIFY(askTextJustification());
    }
    QCOMPARE(textSettings().justification, 0);
    textSettings().lineSpacing = 4;
    User user({click(QStringLiteral("&Afbryd"))});
    QVERIFY(!askLineSpacing());
    QCOMPARE(textSettings().lineSpacing, 4);
}

void TestSmallWindows::rotations() {
    BaseUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    QString refused;
    {
        User user(
            {answer(QStringLiteral("abc")), refusal(&refused), answer(QStringLiteral("45,5"))});
        QVERIFY(askTextRotation());
    }
    QCOMPARE(refused, QStringLiteral("Fejl i numerisk input !"));
    QVERIFY(qAbs(textSettings().rotation - 45.5) < 1e-9);
    User user({answer(QStringLiteral("90"))});
    QVERIFY(askPointLabelRotation());
    QVERIFY(qAbs(editorSettings().pointLabelRotation - 90.0) < 1e-9);
}

QTEST_MAIN(TestSmallWindows)
#include "test_small_windows.moc"
