#pragma once
// Acts as the user on the modal windows a test opens: each step waits until a new modal
// window is up, then gets it. A window that stays up too long is closed, so a test fails
// instead of hanging. `whenModal` answers a single window the same way.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <vector>

namespace zov::base::test {

// The visible button that shows `text`, its keyboard letter's "&" aside.
inline QAbstractButton* buttonWithText(QWidget* window, const QString& text) {
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (QString(button->text()).remove(QLatin1Char('&')) ==
                QString(text).remove(QLatin1Char('&')) &&
            button->isVisible())
            return button;
    return nullptr;
}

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
    std::size_t stepsTaken() const { return m_next; }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != m_last.data() && modal->isVisible() && m_next < m_steps.size()) {
            m_last = modal;
            m_polls = 0;
            // Acting from inside this timer would run a window opened by the action in a
            // nested loop where the timer cannot fire again; the action runs on its own.
            QTimer::singleShot(0, modal, [step = m_steps[m_next], modal] { step(modal); });
            ++m_next;
        } else if (modal && ++m_polls > 500) {
            qWarning("closing a modal window nobody answered: %s",
                     qPrintable(modal->windowTitle()));
            modal->close();
            m_polls = 0;
        }
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    // Guarded: a window freed and a new one made at the same address count as two.
    QPointer<QWidget> m_last;
    int m_polls = 0;
    QTimer m_timer;
};

// Runs `answer` on the modal window of class T once it is up. The command that opens it may
// turn the event loop first, and a loaded machine may take long: the look is repeated until
// the window shows (for a minute at the least; then the test fails instead of hanging).
template <typename T = QDialog>
void whenModal(std::type_identity_t<std::function<void(T*)>> answer, int looks = 3000) {
    QTimer::singleShot(20, [answer = std::move(answer), looks]() mutable {
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (modal && modal->isVisible()) {
            answer(modal);
            return;
        }
        if (looks <= 0)
            QFAIL("the modal window never showed");
        whenModal<T>(std::move(answer), looks - 1);
    });
}

inline User::Step click(const QString& text) {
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

inline User::Step press(Qt::Key key) {
    return [key](QWidget* window) {
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, key);
    };
}

} // namespace zov::base::test
