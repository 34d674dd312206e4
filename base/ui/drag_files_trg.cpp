#include "base/ui/drag_files_trg.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace zov::base {

namespace {
bool carriesFiles(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return true;
    return false;
}
} // namespace

TDragFilesTrg::TDragFilesTrg(QObject* parent) : QObject(parent) {}

TDragFilesTrg::~TDragFilesTrg() {
    detach();
}

void TDragFilesTrg::detach() {
    if (!m_target)
        return;
    m_target->removeEventFilter(this);
    m_target->setAcceptDrops(false);
    m_target = nullptr;
}

void TDragFilesTrg::setTarget(QWidget* target) {
    detach();
    m_target = target;
    if (!target)
        return;
    target->installEventFilter(this);
    target->setAcceptDrops(m_enabled);
}

void TDragFilesTrg::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (m_target)
        m_target->setAcceptDrops(enabled);
}

bool TDragFilesTrg::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_target || !m_enabled)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (carriesFiles(drag->mimeData())) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!carriesFiles(drop->mimeData()))
            break;
        m_files.clear();
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile())
                m_files << url.toLocalFile();
        m_dropPoint = drop->position().toPoint();
        drop->acceptProposedAction();
        emit dropped();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zov::base
