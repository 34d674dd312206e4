#include "kuz/window/clipboard_keys_qt.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

namespace zov::kuz::window {

namespace {

const char* const moverName = "ClipboardKeyMover";

// One per window, so that the keys it keeps are the window's own whichever of its
// fields the focus goes through.
class ClipboardKeyMover : public QObject {
public:
    explicit ClipboardKeyMover(QWidget* window) : QObject(window), m_window(window) {
        setObjectName(QLatin1String(moverName));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            move(true);
        else if (event->type() == QEvent::FocusOut)
            move(false);
        return QObject::eventFilter(watched, event);
    }

private:
    void move(bool intoField) {
        if (intoField == m_moved)
            return;
        if (intoField) {
            m_paste = m_window->findChild<QAction*>(QStringLiteral("Paste1Click"));
            m_copy = m_window->findChild<QAction*>(QStringLiteral("Copy1Click"));
            m_pasteKeys = m_paste ? m_paste->shortcut() : QKeySequence();
            m_copyKeys = m_copy ? m_copy->shortcut() : QKeySequence();
            if (m_paste)
                m_paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
            if (m_copy)
                m_copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
        } else {
            // The actions found on entry: a field can lose the focus while the window
            // goes down, when its children are no longer safe to search.
            if (m_paste)
                m_paste->setShortcut(m_pasteKeys);
            if (m_copy)
                m_copy->setShortcut(m_copyKeys);
        }
        m_moved = intoField;
    }

    QWidget* m_window;
    bool m_moved = false;
    QPointer<QAction> m_paste, m_copy;
    QKeySequence m_pasteKeys, m_copyKeys;
};

} // namespace

void moveClipboardKeysWhileFocused(QWidget* window, QWidget* field) {
    if (!window || !field)
        return;
    QObject* mover =
        window->findChild<QObject*>(QLatin1String(moverName), Qt::FindDirectChildrenOnly);
    if (!mover)
        mover = new ClipboardKeyMover(window);
    field->installEventFilter(mover);
}

} // namespace zov::kuz::window
