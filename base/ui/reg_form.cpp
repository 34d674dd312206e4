#include "base/ui/reg_form.h"

#include "platform/qt/settings.h"

#include <QCloseEvent>
#include <QWidget>

namespace zov::base {

TRegForm::TRegForm(QWidget* owner) : QObject(owner), m_owner(owner) {
    setRegKey("\\Software\\Default");
    owner->installEventFilter(this);
}

void TRegForm::setRegKey(std::string_view key) {
    m_key = platform::Settings::keyPath(key);
}

void TRegForm::setRegLocation(RegLocation location) {
    if (location == m_location)
        return;
    platform::Settings().removeGroup(m_key);
    m_location = location;
    Save();
}

void TRegForm::setZOrder(ZOrderKind order) {
    m_zOrder = order;
    const bool visible = m_owner->isVisible();
    const QRect geometry = m_owner->geometry();
    m_owner->setWindowFlag(Qt::WindowStaysOnTopHint, order == ZOrderKind::zoTopmost);
    // Changing a window flag hides the window; it comes back where it was.
    if (visible) {
        m_owner->setGeometry(geometry);
        m_owner->show();
    }
}

void TRegForm::Loaded() {
    m_loaded = true;
    if (!RegEnabled || m_location != RegLocation::CurrentUser)
        return;
    const platform::Settings settings;
    const auto state = settings.bytes(m_key, "RCWindowState");
    if (!state || state->size() != 1)
        return;
    if ((*state)[0] == 2) {
        m_owner->setWindowState(m_owner->windowState() | Qt::WindowMaximized);
        return;
    }
    constexpr int missing = -1000000;
    const int left = settings.integer(m_key, "RCLeft", missing);
    const int top = settings.integer(m_key, "RCTop", missing);
    const int width = settings.integer(m_key, "RCWidth", missing);
    const int height = settings.integer(m_key, "RCHeight", missing);
    const int zOrder = settings.integer(m_key, "ZOrder", missing);
    if (left == missing || top == missing || width == missing || height == missing ||
        zOrder == missing)
        return;
    m_owner->move(left, top);
    if (width > 0 && height > 0)
        m_owner->resize(width, height);
    if ((*state)[0] == 1)
        m_owner->setWindowState(m_owner->windowState() | Qt::WindowMinimized);
    if (zOrder == 1 && m_zOrder != ZOrderKind::zoTopmost)
        setZOrder(ZOrderKind::zoTopmost);
}

void TRegForm::Save() {
    if (m_location != RegLocation::CurrentUser)
        return;
    // A maximised or minimised window keeps the position and size it comes back to.
    const QRect normal = m_owner->isMaximized() || m_owner->isMinimized()
                             ? m_owner->normalGeometry()
                             : m_owner->geometry();
    const char state = m_owner->isMaximized() ? 2 : m_owner->isMinimized() ? 1 : 0;
    platform::Settings settings;
    settings.setInteger(m_key, "RCLeft", m_owner->pos().x());
    settings.setInteger(m_key, "RCTop", m_owner->pos().y());
    settings.setInteger(m_key, "RCWidth", normal.width());
    settings.setInteger(m_key, "RCHeight", normal.height());
    settings.setBytes(m_key, "RCWindowState", std::string(1, state));
    settings.setInteger(m_key, "ZOrder", m_zOrder == ZOrderKind::zoTopmost ? 1 : 0);
}

bool TRegForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_owner) {
        if (event->type() == QEvent::Show && !m_loaded) {
            Loaded();
        } else if (event->type() == QEvent::Close) {
            // The window's own close handler decides first; only an allowed close saves.
            const bool handled = static_cast<QObject*>(m_owner)->event(event);
            if (RegEnabled && event->isAccepted())
                Save();
            return handled;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zov::base
