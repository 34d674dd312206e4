#include "kuz/window/redraw_input_watch_qt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace zov::kuz::window {

RedrawInputWatch::RedrawInputWatch(QWidget& map, std::atomic<bool>& abortRequest)
    : m_map(map), m_abort(abortRequest) {
    QCoreApplication::instance()->installEventFilter(this);
}

RedrawInputWatch::~RedrawInputWatch() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void RedrawInputWatch::poll() {
    QCoreApplication::processEvents();
}

bool RedrawInputWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == &m_map && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            m_abort.store(true);
            m_stopped = true;
        }
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace zov::kuz::window
