// The Qt port must show our own Danish captions and buttons, hand back exactly what the
// user chose, and convert text at its boundary: Windows-1252 in, Windows-1252 out, a
// character the code page lacks becoming '?' with a warning. The dialogs are answered
// by timers that act as the user would, off screen.
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui_port.h"

#include "platform/cp1252.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

using namespace zov::platform;
using namespace zov::platform::literals;

namespace {

// The button that shows `text`, its keyboard letter's "&" aside.
QAbstractButton* buttonWithText(QWidget* window, const QString& text) {
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (QString(button->text()).remove(QLatin1Char('&')) ==
            QString(text).remove(QLatin1Char('&')))
            return button;
    return nullptr;
}

QStringList buttonTexts(QWidget* window) {
    QStringList texts;
    for (auto* button : window->findChildren<QPushButton*>())
        texts << button->text();
    texts.sort();
    return texts;
}

// Acts as the user on the modal windows that will appear, one step per window: each
// step waits until a new modal window is up, then gets it. A step that never gets its
// window is reported, and every modal window left is closed, so a test fails instead of
// hanging.
class User {
public:
    using Step = std::function<void(QWidget*)>;
    explicit User(std::vector<Step> steps) : m_steps(std::move(steps)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }
    ~User() {
        if (m_next < m_steps.size())
            qWarning("a scripted user step never met its window");
    }
    bool done() const { return m_next == m_steps.size(); }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != m_last && modal->isVisible()) {
            m_last = modal;
            // Acting from inside this timer would run a window opened by the action in a
            // nested loop where the timer cannot fire again; the action runs on its own.
            QTimer::singleShot(0, modal, [step = m_steps[m_next], modal] { step(modal); });
            ++m_next;
        } else if (++m_polls > 500 && modal) {
            modal->close();
        }
        if (m_next == m_steps.size())
            m_timer.stop();
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QWidget* m_last = nullptr;
    int m_polls = 0;
    QTimer m_timer;
};

User::Step click(const QString& text) {
    return [text](QWidget* window) {
        QAbstractButton* button = buttonWithText(window, text);
        if (!button) {
            qWarning("no button %s", qPrintable(text));
            window->close();
            return;
        }
        button->click();
    };
}

} // namespace

class TestQtUiPort : public QObject {
    Q_OBJECT

private slots:
    void textConversion_data();
    void textConversion();
    void nameConversion_data();
    void nameConversion();
    void fileDialogFilter_data();
    void fileDialogFilter();
    void acceptAnswersJaAndNej();
    void keyboardLettersAnswer();
    void errorBoxOffersSilence();
    void messageIsAPlainBox();
    void confirmHasThreeAnswers();
    void promptRealTakesCommaAndRefusesBadInput();
    void promptTextConvertsAndWarns();
    void chooseGivesTheIndex();
    void waitWindowAndStatus();
    void fileDialogSpeaksDanishAndStartsInTheFolder();
    void messagesOpenOverTheMainWindowWhenNoneIsActive();
};

void TestQtUiPort::textConversion_data() {
    QTest::addColumn<QByteArray>("cp1252");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<QByteArray>("back");

    QTest::newRow("ascii") << QByteArray("KELU.PAR") << QStringLiteral("KELU.PAR") << false
                           << QByteArray("KELU.PAR");
    QTest::newRow("danish") << QByteArray("\xE6\xF8\xE5\xC6\xD8\xC5") << QStringLiteral("æøåÆØÅ")
                            << false << QByteArray("\xE6\xF8\xE5\xC6\xD8\xC5");
    QTest::newRow("high table") << QByteArray("\x80\x8A\x96\x9F") << QStringLiteral("€Š–Ÿ") << false
                                << QByteArray("\x80\x8A\x96\x9F");
    QTest::newRow("undefined bytes")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D")
        << false << QByteArray("\x81\x8D\x8F\x90\x9D");
    QTest::newRow("outside the code page") << QByteArray() << QStringLiteral("Łódź") << true
                                           << QByteArray("?\xF3"
                                                         "d?");
    QTest::newRow("beyond the BMP")
        << QByteArray() << QStringLiteral("a\U0001F600b") << true << QByteArray("a?b");
    QTest::newRow("lone surrogate")
        << QByteArray() << (QStringLiteral("x") + QChar(0xD800)) << true << QByteArray("x?");
    QTest::newRow("nul kept") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3) << false
                              << QByteArray("a\0b", 3);
}

void TestQtUiPort::textConversion() {
    QFETCH(QByteArray, cp1252);
    QFETCH(QString, text);
    QFETCH(bool, lossy);
    QFETCH(QByteArray, back);
    if (!cp1252.isEmpty())
        QCOMPARE(toQString(std::string_view(cp1252.constData(), cp1252.size())), text);
    bool wasLossy = !lossy;
    const std::string bytes = fromQString(text, &wasLossy);
    QCOMPARE(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), back);
    QCOMPARE(wasLossy, lossy);
}

// A name on disk reaches Qt and comes back unchanged, whatever letters it holds; as
// Windows-1252 text it keeps the letters the code page has.
void TestQtUiPort::nameConversion_data() {
    QTest::addColumn<QByteArray>("native");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("danish folder")
        << QByteArray("/tmp/Sag 2026 Åbyhøj") << QStringLiteral("/tmp/Sag 2026 Åbyhøj")
        << QByteArray("/tmp/Sag 2026 \xC5"
                      "byh\xF8j");
    QTest::newRow("outside the code page") << QByteArray("Łódź.pkt") << QStringLiteral("Łódź.pkt")
                                           << QByteArray("?\xF3"
                                                         "d?.pkt");
}

void TestQtUiPort::nameConversion() {
    QFETCH(QByteArray, native);
    QFETCH(QString, shown);
    QFETCH(QByteArray, text);
    const SystemPath path(native.toStdString());
    QCOMPARE(toQString(path), shown);
    QCOMPARE(pathFromQString(shown), path);
    QCOMPARE(QByteArray::fromStdString(path.text()), text);
}

void TestQtUiPort::fileDialogFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one kind") << "Punktkatalog|*.kat"
                              << "Punktkatalog (*.kat *.KAT)";
    QTest::newRow("several") << "Kataloger|*.kat;*.KOR|Alle filer|*.*"
                             << "Kataloger (*.kat *.KAT *.KOR *.kor);;Alle filer (*)";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no patterns") << "Alle"
                                 << "Alle (*)";
    QTest::newRow("own patterns shown once") << "Punktkatalog (*.pkt)|*.pkt|Alle filer (*.*)|*.*"
                                             << "Punktkatalog (*.pkt *.PKT);;Alle filer (*)";
}

void TestQtUiPort::fileDialogFilter() {
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(QtUiPort::fileDialogFilter(fromQString(filter)), expected);
}

void TestQtUiPort::acceptAnswersJaAndNej() {
    QtUiPort port;
    QString caption;
    QString shown;
    QStringList buttons;
    {
        User user({[&](QWidget* window) {
            caption = window->windowTitle();
            shown = qobject_cast<QMessageBox*>(window)->text();
            buttons = buttonTexts(window);
            click(QStringLiteral("Ja"))(window);
        }});
        QVERIFY(port.accept("Ret valgte tekster ? <æøå>"_cp));
        QVERIFY(user.done());
    }
    QCOMPARE(caption, QStringLiteral("ZOV Accept"));
    QCOMPARE(shown, QStringLiteral("Ret valgte tekster ? <æøå>"));
    QCOMPARE(buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nej")}));

    User user({click(QStringLiteral("Nej"))});
    QVERIFY(!port.accept("Slet ?"));
    QVERIFY(user.done());
}

// The keyboard letters work: Alt+J answers yes, Alt+N no, Alt+A cancels.
void TestQtUiPort::keyboardLettersAnswer() {
    QtUiPort port;
    const auto altKey = [](Qt::Key key) {
        return [key](QWidget* window) { QTest::keyClick(window, key, Qt::AltModifier); };
    };
    {
        User user({altKey(Qt::Key_J)});
        QVERIFY(port.accept("Slet ?"));
        QVERIFY(user.done());
    }
    {
        User user({altKey(Qt::Key_N)});
        QVERIFY(!port.accept("Slet ?"));
        QVERIFY(user.done());
    }
    const std::pair<Qt::Key, ConfirmAnswer> answers[] = {{Qt::Key_J, ConfirmAnswer::Yes},
                                                         {Qt::Key_N, ConfirmAnswer::No},
                                                         {Qt::Key_A, ConfirmAnswer::Cancel}};
    for (const auto& [key, answer] : answers) {
        User user({altKey(key)});
        QCOMPARE(port.confirm("Gem ændringer?"_cp), answer);
        QVERIFY(user.done());
    }
}

void TestQtUiPort::errorBoxOffersSilence() {
    QtUiPort port;
    QString caption;
    bool hadCheckBox = true;
    {
        User user({[&](QWidget* window) {
            caption = window->windowTitle();
            hadCheckBox = !window->findChildren<QCheckBox*>().isEmpty();
            click(QStringLiteral("OK"))(window);
        }});
        port.showError("Der er ikke valgt punkter !");
        QVERIFY(user.done());
    }
    QCOMPARE(caption, QStringLiteral("ZOV Fejl !"));
    QVERIFY(!hadCheckBox);

    QString checkText;
    User user({[&](QWidget* window) {
        auto* box = window->findChild<QCheckBox*>();
        QVERIFY(box);
        checkText = box->text();
        box->setChecked(true);
        click(QStringLiteral("OK"))(window);
    }});
    QVERIFY(port.showErrorOfferingSilence("Fejl ved filen: x"));
    QCOMPARE(checkText, QStringLiteral("Vis ikke flere fejlmeddelelser for funktion"));
    // The tick silences every later error box, with or without the check box, until reset.
    QVERIFY(errorMessagesSuppressed());
    port.showError("Ingen boks");
    QVERIFY(port.showErrorOfferingSilence("Heller ingen"));
    setErrorMessagesSuppressed(false);
}

// A message is a plain box with its text and one OK button, no text window.
void TestQtUiPort::messageIsAPlainBox() {
    QtUiPort port;
    QCoreApplication::setApplicationName(QStringLiteral("zoveditor"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ZOV Editor"));
    QString caption, text;
    QStringList buttons;
    bool isBox = false, hasMemo = true;
    User user({[&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        isBox = box != nullptr;
        if (box)
            text = box->text();
        caption = window->windowTitle();
        buttons = buttonTexts(window);
        hasMemo = !window->findChildren<QPlainTextEdit*>().isEmpty();
        click(QStringLiteral("OK"))(window);
    }});
    port.showMessage("Ikke fundet !");
    QVERIFY(user.done());
    QVERIFY(isBox);
    QVERIFY(!hasMemo);
    QCOMPARE(text, QStringLiteral("Ikke fundet !"));
    QCOMPARE(caption, QStringLiteral("ZOV Editor"));
    QCOMPARE(buttons.size(), 1);
}

void TestQtUiPort::confirmHasThreeAnswers() {
    QtUiPort port;
    QStringList buttons;
    {
        User user({[&](QWidget* window) {
            buttons = buttonTexts(window);
            QCOMPARE(window->windowTitle(), QStringLiteral("Bekræft"));
            click(QStringLiteral("Nej"))(window);
        }});
        QCOMPARE(port.confirm("Gem ændringer?"_cp), ConfirmAnswer::No);
    }
    QCOMPARE(buttons, (QStringList{QStringLiteral("&Afbryd"), QStringLiteral("&Ja"),
                                   QStringLiteral("&Nej")}));
    {
        User user({click(QStringLiteral("Ja"))});
        QCOMPARE(port.confirm("Gem?"), ConfirmAnswer::Yes);
    }
    User user({[](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }});
    QCOMPARE(port.confirm("Gem?"), ConfirmAnswer::Cancel);
}

void TestQtUiPort::promptRealTakesCommaAndRefusesBadInput() {
    QtUiPort port;
    QString caption;
    QString initial;
    QString afterTyping;
    QString errorText;
    User user({
        [&](QWidget* window) {
            caption = window->windowTitle();
            auto* edit = window->findChild<QLineEdit*>();
            initial = edit->text();
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("2x5"));
            click(QStringLiteral("OK"))(window);
        },
        [&](QWidget* window) { // the refusal of "2x5"
            errorText = qobject_cast<QMessageBox*>(window)->text();
            click(QStringLiteral("OK"))(window);
        },
        [&](QWidget* window) { // back in the prompt, which is modal again
            auto* edit = window->findChild<QLineEdit*>();
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("-2,5"));
            afterTyping = edit->text();
            QTest::keyClick(edit, Qt::Key_Return);
        },
    });
    const auto value = port.promptReal({}, "Kote", -999.999);
    QVERIFY(user.done());
    QVERIFY(value.has_value());
    QCOMPARE(*value, -2.5);
    QCOMPARE(caption, QStringLiteral("Indtast"));
    QCOMPARE(initial, QStringLiteral("-999.999"));
    QCOMPARE(afterTyping, QStringLiteral("-2.5"));
    QCOMPARE(errorText, QStringLiteral("Fejl i numerisk input !"));
}

void TestQtUiPort::promptTextConvertsAndWarns() {
    QtUiPort port;
    QString warning;
    {
        User user({
            [](QWidget* window) {
                window->findChild<QLineEdit*>()->setText(QStringLiteral("Måling Łódź"));
                click(QStringLiteral("OK"))(window);
            },
            [&](QWidget* window) {
                warning = qobject_cast<QMessageBox*>(window)->text();
                click(QStringLiteral("OK"))(window);
            },
        });
        QCOMPARE(port.promptText("Indtast", "Navn", ""),
                 std::optional<std::string>("M\xE5ling ?\xF3"
                                            "d?"));
        QVERIFY(user.done());
    }
    QVERIFY(warning.contains(QStringLiteral("Windows-1252")));

    QString initial;
    User user({[&](QWidget* window) {
        initial = window->findChild<QLineEdit*>()->text();
        click(QStringLiteral("Afbryd"))(window);
    }});
    QCOMPARE(port.promptText("Indtast", " Ny Tekststørrelse: "_cp, "æ10"_cp), std::nullopt);
    QCOMPARE(initial, QStringLiteral("æ10"));
}

void TestQtUiPort::chooseGivesTheIndex() {
    QtUiPort port;
    QString caption;
    User user({[&](QWidget* window) {
        caption = window->windowTitle();
        const auto radios = window->findChildren<QRadioButton*>();
        QCOMPARE(radios.size(), 3);
        QVERIFY(radios[0]->isChecked());
        radios[2]->click();
        click(QStringLiteral("OK"))(window);
    }});
    QCOMPARE(port.choose({}, {"Linie", "Flade", "Måling"}, 0), std::optional<int>(2));
    QCOMPARE(caption, QStringLiteral("Valg"));
}

void TestQtUiPort::waitWindowAndStatus() {
    QtUiPort port;
    std::vector<std::pair<int, QString>> status;
    port.setStatusSink([&](int panel, const QString& text) { status.emplace_back(panel, text); });
    port.setStatus(0, "Flyt valgte");
    port.setStatus(1, "Udpeg punkt");
    QCOMPARE(status.size(), std::size_t(2));
    QCOMPARE(status[1].first, 1);
    QCOMPARE(status[1].second, QStringLiteral("Udpeg punkt"));

    const auto waitWindow = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->windowTitle() == QStringLiteral("KUZ INFO") && window->isVisible())
                return window;
        return static_cast<QWidget*>(nullptr);
    };
    port.beginWait("Læser punkter..."_cp);
    QWidget* window = waitWindow();
    QVERIFY(window);
    QCOMPARE(window->findChild<QLabel*>()->text(), QStringLiteral("Læser punkter..."));
    port.beginWait("Tegner");
    port.processEvents();
    port.endWait();
    QVERIFY2(waitWindow(), "the outer wait still runs");
    port.endWait();
    QVERIFY(!waitWindow());
    port.endWait(); // one too many is harmless
}

// "Åbn" and "Gem som" of the editor: the labels of the suite's file dialog, a filter's
// patterns shown once, and the folder asked for.
void TestQtUiPort::fileDialogSpeaksDanishAndStartsInTheFolder() {
    QTemporaryDir dir;
    FileRequest request;
    request.caption = "Indl\xe6s";
    request.folder = dir.path().toStdString();
    request.filter = "Punktkatalog (*.pkt)|*.pkt|Alle filer (*.*)|*.*";
    QStringList labels, filters, heads;
    QString folder;
    User user({[&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog) {
            for (QLabel* label : dialog->findChildren<QLabel*>())
                labels << label->text();
            filters = dialog->nameFilters();
            if (auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
                for (int c = 0; c < 4; ++c)
                    heads << tree->model()->headerData(c, Qt::Horizontal).toString();
            folder = dialog->directory().absolutePath();
            dialog->grab().save(QString::fromLocal8Bit(qgetenv("ZOV_BUILD_DIR")) +
                                "/filvalg-aabn.png");
        }
        window->close();
    }});
    QtUiPort port;
    QVERIFY(!port.selectFile(request));
    QVERIFY(user.done());
    QVERIFY2(labels.contains(QString::fromUtf8("Søg i:")), qPrintable(labels.join('|')));
    QVERIFY(labels.contains(QStringLiteral("Filtype:")));
    QVERIFY(labels.contains(QStringLiteral("Filnavn:")));
    QCOMPARE(filters, (QStringList{"Punktkatalog (*.pkt *.PKT)", "Alle filer (*)"}));
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QCOMPARE(heads, (QStringList{"Navn", QString::fromUtf8("Størrelse"), "Type",
                                 QString::fromUtf8("Ændringsdato")}));
}

void TestQtUiPort::messagesOpenOverTheMainWindowWhenNoneIsActive() {
    // As after a progress window has closed: the program's main window is shown but no
    // window is active. Every box of the port opens over the main window, not loose.
    QtUiPort port;
    QMainWindow main;
    main.show();
    {
        QWidget passing;
        passing.show();
        passing.activateWindow();
        QApplication::processEvents();
    }
    QApplication::processEvents();
    QVERIFY(QApplication::activeWindow() != &main);
    const std::vector<std::pair<const char*, std::function<void()>>> boxes{
        {"error", [&] { port.showError("Afbrudt. Intet er skrevet i ud.pkt"); }},
        {"info", [&] { port.showInfo("Slut..."); }},
        {"message", [&] { port.showMessage("Ikke fundet !"); }},
        {"accept", [&] { port.accept("Kopi\xE9r parametre?"); }},
        {"confirm", [&] { port.confirm("Gem \xE6ndringer?"); }},
    };
    for (const auto& [what, show] : boxes) {
        QWidget* parent = nullptr;
        User user({[&](QWidget* window) {
            parent = window->parentWidget();
            window->close();
        }});
        show();
        QVERIFY2(user.done(), what);
        QVERIFY2(parent == &main, what);
    }
}

QTEST_MAIN(TestQtUiPort)
#include "test_qt_ui_port.moc"
