#include "kuz/window/map_widget.h"

#include "base/core/colour_tables.h"
#include "base/ui/windows_colour.h"
#include "kuz/model/model.h"
#include "kuz/window/editor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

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
    // Where there is no picture yet, or the Shift drag has uncovered some: the background
    // colour of the settings, as a redraw fills it.
    const QColor background =
        base::toQColor(base::indexToColor(base::colourTables().backgroundColorIndex));
    if (m_image.isNull()) {
        painter.fillRect(rect(), background);
        return;
    }
    // A Shift drag shows the map where it will be after the release.
    const QPoint offset = m_shiftDrag ? m_cursor - m_dragFrom : QPoint();
    if (!offset.isNull())
        painter.fillRect(rect(), background);
    painter.drawImage(offset, m_image);
    drawSelectionAtCursor(painter);
    if (m_editor)
        drawFeedback(painter, m_editor->feedback);
}

// The bands of the mode and the cross-hair, over the picture of the last redraw.
void MapWidget::drawFeedback(QPainter& painter, const MapFeedback& feedback) {
    painter.setBrush(Qt::NoBrush);
    for (const FeedbackShape& s : feedback.shapes) {
        painter.setPen(QPen(base::toQColor(s.colour), s.width));
        switch (s.kind) {
        case FeedbackShape::Kind::Segment:
            painter.drawLine(QPoint(s.a.x, s.a.y), QPoint(s.b.x, s.b.y));
            break;
        case FeedbackShape::Kind::Rectangle:
            painter.drawRect(QRect(QPoint(s.a.x, s.a.y), QPoint(s.b.x, s.b.y)).normalized());
            break;
        case FeedbackShape::Kind::Circle:
            painter.drawEllipse(QPointF(s.cx, s.cy), s.radius, s.radius);
            break;
        case FeedbackShape::Kind::Arc:
            painter.drawArc(QRectF(s.cx - s.radius, s.cy - s.radius, 2 * s.radius, 2 * s.radius),
                            static_cast<int>(std::lround(s.startDegrees * 16)),
                            static_cast<int>(std::lround(s.spanDegrees * 16)));
            break;
        }
    }
    if (feedback.crossHair && m_editor->crossHair) {
        painter.setPen(QPen(base::toQColor(feedback.crossHairColour), 1));
        const PixelPoint c = *feedback.crossHair;
        painter.drawLine(0, c.y, width(), c.y);
        painter.drawLine(c.x, 0, c.x, height());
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
    const bool shown = m_editor && !m_editor->feedback.empty();
    if (m_editor) {
        MapMouse m = mapMouse(event);
        guarded([&] { m_editor->mouseMove(m); });
        followCrossHair();
    }
    emit mouseMoved();
    if (m_shiftDrag || shown || (m_editor && (m_editor->rubberBand || !m_editor->feedback.empty())))
        update();
}

// The map's own cursor hides while the cross-hair stands in for it.
void MapWidget::followCrossHair() {
    if (m_editor->crossHair == m_cursorHidden)
        return;
    m_cursorHidden = m_editor->crossHair;
    if (m_cursorHidden)
        setCursor(Qt::BlankCursor);
    else
        m_editor->setCursor();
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
