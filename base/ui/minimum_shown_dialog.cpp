#include "base/ui/minimum_shown_dialog.h"

#include <QEvent>
#include <QTimer>

namespace zov::base {

void MinimumShownDialog::showEvent(QShowEvent* event) {
    m_shown.start();
    m_closePending = false;
    QDialog::showEvent(event);
}

bool MinimumShownDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        accept();
    return QDialog::eventFilter(watched, event);
}

void MinimumShownDialog::done(int result) {
    const qint64 elapsed = m_shown.isValid() ? m_shown.elapsed() : minimumShownMs;
    if (elapsed >= minimumShownMs) {
        QDialog::done(result);
        return;
    }
    if (m_closePending)
        return;
    m_closePending = true;
    QTimer::singleShot(static_cast<int>(minimumShownMs - elapsed) + 1, this, [this, result] {
        m_closePending = false;
        done(result);
    });
}

} // namespace zov::base
