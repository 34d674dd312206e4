// Escape closes every window that has a "Luk" or an "Afbryd" button, as that button does:
// every modal window the commands of the sweep open (command_sweep.h) and every window
// they leave open, the key pressed where the window's focus is. A window without such a
// button is closed by hand.

#include "base/ui/base_ui_port.h"
#include "command_sweep.h"
#include "demo_project.h"
#include "kuz/window/kuz_main_form.h"
#include "platform/qt/settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace zov;
using namespace zov::kuz::window;

namespace {

// The window's own "Luk", "Annuller" and "Afbryd" buttons (Qt's "Cancel" reads "Afbryd").
QList<QAbstractButton*> closeButtons(QWidget* window) {
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QString text = b->text().remove('&');
        if (b->window() == window && b->isVisibleTo(window) &&
            (text == "Luk" || text == "Annuller" || text == "Afbryd"))
            out << b;
    }
    return out;
}

// Escape where the user's key goes in the window (its focus widget, else the window):
// true when that clicked one of its buttons.
bool escapeClicks(QWidget* window, const QList<QAbstractButton*>& buttons) {
    bool clicked = false;
    QList<QMetaObject::Connection> watches;
    for (QAbstractButton* b : buttons)
        watches << QObject::connect(b, &QAbstractButton::clicked, [&clicked] { clicked = true; });
    window->activateWindow();
    QApplication::processEvents();
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key_Escape);
    for (const QMetaObject::Connection& w : watches)
        QObject::disconnect(w);
    QApplication::processEvents();
    return clicked;
}

} // namespace

class TestKuzEscapeCloses : public QObject {
    Q_OBJECT

private:
    test::DemoProject m_dir;

private slots:
    void initTestCase() {
        QVERIFY2(m_dir.copyDemo(),
                 "the demo project did not copy (ZOV_SOURCE_DIR is set by ctest)");
    }

    void escapeClosesEveryWindowWithLukOrAfbryd() {
        base::BaseUiPort ui;
        platform::ScopedUiPort scoped(ui);
        QStringList stayed;
        QString label = "start";
        // A modal window with the buttons gets Escape; one still open at the next turn of
        // the loop did not close.
        QPointer<QDialog> escaped;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            const QList<QAbstractButton*> buttons = closeButtons(dialog);
            if (dialog == escaped || buttons.isEmpty()) {
                if (dialog == escaped)
                    stayed << label + ": " + dialog->windowTitle() + " (modal, still open)";
                escaped = nullptr;
                dialog->reject();
                return;
            }
            escaped = dialog;
            if (!escapeClicks(dialog, buttons))
                stayed << label + ": " + dialog->windowTitle() + " (modal, no button clicked)";
        });
        closer.start();
        platform::Settings settings(m_dir.settingsFile());
        TKuzMainForm form(settings);
        QVERIFY(form.FormCreate({m_dir.project(), "demo.pkt"}));
        form.resize(1200, 800);
        form.show();
        form.finishStartUp();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        test::sweepCommands(
            form, [&](const std::string& id) { label = QString::fromStdString(id); },
            [&](QWidget* left) {
                QPointer<QWidget> w = left;
                const QString title = left->windowTitle();
                const QList<QAbstractButton*> buttons = closeButtons(w);
                if (!buttons.isEmpty()) {
                    const bool clicked = escapeClicks(w, buttons);
                    if (!clicked || (w && w->isVisible()))
                        stayed << label + ": " + title;
                }
                if (w)
                    w->close();
            });
        closer.stop();
        if (!stayed.isEmpty())
            qWarning().noquote() << "Escape left open:\n" + stayed.join(QLatin1Char('\n'));
        QVERIFY(stayed.isEmpty());
    }
};

QTEST_MAIN(TestKuzEscapeCloses)
#include "test_kuz_escape_closes.moc"
