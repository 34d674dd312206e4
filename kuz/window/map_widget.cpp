#include "kuz/window/map_widget.h"

#include "kuz/model/model.h"
#include "kuz/window/editor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace zov::kuz::window {

namespace {

MapMouse mapMouse(const QMouseEvent* event) {
    MapMouse m;
    m.button = event->button() == Qt::RightButton    ? MouseButton::Right
               : event->button() == Qt::MiddleButton ? MouseButton::Middle
                                                     : MouseButton::Left;
    const QPoint p = event->position().toPoint();
    m.pixel = {p.x(), p.y()};
    m.shift = event->modifiers() & Qt::ShiftModifier;
    m.ctrl = event->modifiers() & Qt::ControlModifier;
    return m;
}

} // namespace

MapWidget::MapWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
}

void MapWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_image.isNull()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    // A Shift drag shows the map where it will be after the release.
    const QPoint offset = m_shiftDrag ? m_cursor - m_dragFrom : QPoint();
    if (!offset.isNull())
        painter.fillRect(rect(), Qt::white);
    painter.drawImage(offset, m_image);
    drawSelectionAtCursor(painter);
    // The box of the box modes from its first corner to the cursor.
    if (m_editor && m_editor->inMode(mode::boxes) && m_editor->clickStep == 2) {
        painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        const PixelPoint a = m_editor->firstCornerPx;
        painter.drawRect(QRect(QPoint(a.x, a.y), m_cursor).normalized());
    }
    // The drawing's rubber band from its last vertex to the cursor.
    if (m_editor && m_editor->inMode(mode::drawing) && m_editor->newType != 11 &&
        m_editor->rubberBand && m_editor->model.drawTail) {
        const punkttype* v = m_editor->model.drawTail;
        const PixelPoint a = m_editor->model.view.worldToScreen(v->xp, v->yp);
        painter.setPen(QPen(Qt::red, 1));
        painter.drawLine(QPoint(a.x, a.y), m_cursor);
    }
    // A vertex going into a line: the two segments it will make, from the vertices on
    // either side of it to the cursor.
    if (m_editor && m_editor->inMode(mode::drawing) && m_editor->newType == 11 &&
        m_editor->rubberBand) {
        painter.setPen(QPen(Qt::red, 1));
        for (const PickedPoint& p : {m_editor->pickPoint1, m_editor->pickPoint2}) {
            const PixelPoint a = m_editor->model.view.worldToScreen(p.x, p.y);
            painter.drawLine(QPoint(a.x, a.y), m_cursor);
        }
    }
    // The families' guides from the cursor (the right-angle guide of "&Retvinkel lås").
    if (m_editor) {
        for (const auto& guide : m_editor->cursorGuideHooks) {
            const auto g = guide(*m_editor, {m_cursor.x(), m_cursor.y()});
            if (!g)
                continue;
            const PixelPoint a = m_editor->model.view.worldToScreen(g->from.x, g->from.y);
            const PixelPoint b = m_editor->model.view.worldToScreen(g->to.x, g->to.y);
            painter.setPen(QPen(Qt::red, 1));
            painter.drawLine(QPoint(a.x, a.y), QPoint(b.x, b.y));
        }
    }
}

void MapWidget::drawSelectionAtCursor(QPainter& painter) {
    if (!m_editor || !m_editor->rubberBand ||
        (!m_editor->inMode(mode::moveSelection) && !m_editor->inMode(mode::copySelection)))
        return;
    const Model& model = m_editor->model;
    const PickedPoint& base = m_editor->pickPoint1;
    const WorldPoint at = model.view.screenToWorld(m_cursor.x(), m_cursor.y());
    const double dx = at.x - base.x, dy = at.y - base.y;
    painter.setPen(QPen(Qt::red, 1));
    int drawn = 0;
    for (const punkttype* p = model.pointHead; p && drawn < 20000; p = p->next) {
        if (!p->selected || p->slettet != 0 || p->orto)
            continue;
        const PixelPoint q = model.view.worldToScreen(p->xp + dx, p->yp + dy);
        painter.drawRect(q.x - 2, q.y - 2, 4, 4);
        ++drawn;
    }
    for (const txt_type* t = model.textHead; t && drawn < 20000; t = t->next) {
        if (!t->selected || t->slettet != 0)
            continue;
        const PixelPoint q = model.view.worldToScreen(t->xp + dx, t->yp + dy);
        painter.drawLine(q.x - 3, q.y, q.x + 3, q.y);
        painter.drawLine(q.x, q.y - 3, q.x, q.y + 3);
        ++drawn;
    }
}

// A handler's exception is reported and the program goes on.
template <class Body> void guarded(Body body) {
    try {
        body();
    } catch (const std::exception& error) {
        reportUnexpected(error);
    }
}

void MapWidget::mousePressEvent(QMouseEvent* event) {
    if (!m_editor)
        return;
    const MapMouse m = mapMouse(event);
    m_cursor = event->position().toPoint();
    if (m.button == MouseButton::Left && m.shift) {
        m_dragFrom = m_cursor;
        m_shiftDrag = true;
    }
    // Info opens the map's menu; the drawing mode its drawing menu ("Afbryd med højreklik").
    const bool wantsMenu = m.button == MouseButton::Right &&
                           (m_editor->inMode(mode::info) || m_editor->inMode(mode::drawing));
    guarded([&] { m_editor->mouseDown(m); });
    if (wantsMenu)
        emit contextMenuWanted(event->globalPosition().toPoint());
    update();
}

void MapWidget::mouseMoveEvent(QMouseEvent* event) {
    m_cursor = event->position().toPoint();
    if (m_editor) {
        MapMouse m = mapMouse(event);
        guarded([&] { m_editor->mouseMove(m); });
    }
    emit mouseMoved();
    if (m_shiftDrag || (m_editor && (m_editor->rubberBand || m_editor->inMode(mode::drawing) ||
                                     (m_editor->inMode(mode::boxes) && m_editor->clickStep == 2))))
        update();
}

void MapWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_editor)
        return;
    m_shiftDrag = false;
    guarded([&] { m_editor->mouseUp(mapMouse(event)); });
    update();
}

void MapWidget::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (m_editor && event->angleDelta().y() != 0)
        guarded([&] { m_editor->wheel(event->angleDelta().y() < 0); });
    update();
}

void MapWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

} // namespace zov::kuz::window
