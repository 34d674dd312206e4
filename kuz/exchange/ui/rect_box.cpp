#include "kuz/exchange/ui/rect_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace zov::kuz::ui {

TRectBox::TRectBox(QWidget* parent) : QWidget(parent) {
    setObjectName("TRectBox");
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(60, 40);
}

bool TRectBox::setBoxSize(int value) {
    if (!kuz::setBoxSize(m_boxSize, value))
        return false;
    update();
    return true;
}

void TRectBox::setFocus(bool on) {
    if (m_focus == on)
        return;
    m_focus = on;
    update();
}

void TRectBox::RemoveAllFocus() {
    if (!parentWidget())
        return setFocus(false);
    for (TRectBox* box : parentWidget()->findChildren<TRectBox*>(Qt::FindDirectChildrenOnly))
        box->setFocus(false);
}

void TRectBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (AutoSize && !Caption.isEmpty()) {
        const QSize text = fontMetrics().size(0, Caption);
        if (text != size())
            resize(text);
    }
    const int b = m_boxSize, w = width(), h = height();
    const int i = frameInset(FrameType, b);
    const QRect inner(QPoint(i, i), QPoint(w - i - 1, h - i - 1));
    if (OnPaint)
        OnPaint(this, painter, inner);
    if (DrawFrame && (m_focus || !HidePassiveFrame)) {
        painter.setPen(m_frameColor);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(inner.adjusted(0, 0, -1, -1));
    }
    if (DrawBoxes && m_focus) {
        const QPoint corners[] = {{0, 0},
                                  {w - b, 0},
                                  {0, h - b},
                                  {w - b, h - b},
                                  {w / 2 - b / 2, 0},
                                  {w / 2 - b / 2, h - b},
                                  {0, h / 2 - b / 2},
                                  {w - b, h / 2 - b / 2}};
        for (const QPoint& c : corners)
            painter.fillRect(QRect(c, QSize(b, b)), BoxColor);
    }
    if (m_focus && (ShowPos || ShowSize)) {
        QFont f = font();
        f.setPixelSize(10);
        painter.setFont(f);
        painter.setPen(InfoTextColor);
        const int line = QFontMetrics(f).height();
        if (ShowPos)
            painter.drawText(b + 2, b + line, QStringLiteral("L:%1 T:%2").arg(x()).arg(y()));
        if (ShowSize)
            painter.drawText(b + 2, b + 2 * line + 3, QStringLiteral("W:%1 H:%2").arg(w).arg(h));
    }
    if (!Caption.isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect textRect(i + 1, 0, w - 2 * (i + 1), h - (i + 1));
        painter.drawText(textRect, Qt::AlignCenter, Caption);
    }
}

void TRectBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_press = event->position().toPoint();
    if (AutoForeGround)
        raise();
    RemoveAllFocus();
    m_focus = true;
    m_frameColor = ActiveFrameColor;
    update();
}

void TRectBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_press = {-1, -1};
    m_handle = TDragBox::dbNone;
    update();
}

void TRectBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        const HandleHit hit = handleAt(p.x(), p.y(), width(), height(), m_boxSize);
        if (!hit.inside)
            return;
        m_handle = hit.handle;
        switch (hit.cursor) {
        case BoxCursor::SizeDiagonalNwSe:
            setCursor(Qt::SizeFDiagCursor);
            break;
        case BoxCursor::SizeDiagonalNeSw:
            setCursor(Qt::SizeBDiagCursor);
            break;
        case BoxCursor::SizeHorizontal:
            setCursor(Qt::SizeHorCursor);
            break;
        case BoxCursor::SizeVertical:
            setCursor(Qt::SizeVerCursor);
            break;
        case BoxCursor::Default:
            unsetCursor();
            break;
        }
        return;
    }
    if (m_press.x() < 0 || m_press.y() < 0 || m_handle == TDragBox::dbNone)
        return;
    BoxBounds bounds{x(), y(), width(), height()};
    const BoxBounds wanted =
        draggedBounds(m_handle, bounds, p.x(), p.y(), m_press.x(), m_press.y());
    if (setBoxBounds(bounds, wanted, m_boxSize)) {
        setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        update();
    }
}

} // namespace zov::kuz::ui
