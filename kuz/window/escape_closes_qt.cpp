#include "kuz/window/escape_closes_qt.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace zov::kuz::window {

QAbstractButton* escapeButton(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window || !b->isVisibleTo(window) || !b->isEnabled())
            continue;
        const QString text = b->text().remove('&');
        if (text == QStringLiteral("Luk") || text == QStringLiteral("Annuller") ||
            text == QStringLiteral("Afbryd"))
            return b;
    }
    return nullptr;
}

bool escapeClicksButton(QObject* watched, QEvent* event, const QWidget* mainWindow) {
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow() || window == mainWindow)
        return false;
    QAbstractButton* button = escapeButton(window);
    if (!button)
        return false;
    // The main window's own Escape ("&Afbryd") would take the key from its tool windows
    // as a shortcut: the window keeps it as a key press.
    event->accept();
    if (press)
        button->click();
    return true;
}

} // namespace zov::kuz::window
