#include "base/ui/symbology_previews.h"

#include <QPainter>

#include <algorithm>

namespace zov::base {

Qt::BrushStyle brushStyleOfFillPattern(int pattern) {
    switch (pattern) {
    case 2:
        return Qt::DiagCrossPattern;
    case 3:
        return Qt::CrossPattern;
    case 4:
        return Qt::BDiagPattern;
    default:
        return Qt::SolidPattern;
    }
}

LineWidthPreview::LineWidthPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LineWidthPreview"));
    setMinimumSize(60, 20);
}

void LineWidthPreview::setLineWidth(int width) {
    // A width that did not parse draws the thinnest line; the sample never outgrows its box.
    m_width = std::clamp(width, 1, 64);
    update();
}

void LineWidthPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, m_width, Qt::SolidLine, Qt::FlatCap));
    const int y = height() / 2;
    painter.drawLine(0, y, width(), y);
}

FillPatternPreview::FillPatternPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FillPatternPreview"));
    setMinimumSize(30, 20);
}

void FillPatternPreview::setPattern(int pattern) {
    m_pattern = pattern;
    update();
}

void FillPatternPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(Qt::black, brushStyle()));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
}

} // namespace zov::base
