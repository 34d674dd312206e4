#include "base/ui/symbology_previews.h"

#include "base/core/colour_tables.h"
#include "base/ui/windows_colour.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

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

std::optional<QColor> drawColourOfIndex(int typedIndex) {
    const int colour = indexToDrawColor(mapColorIndex(typedIndex));
    if (colour == noColor)
        return std::nullopt;
    return toQColor(colour);
}

QColor mapBackgroundColour() {
    return toQColor(indexToColor(colourTables().backgroundColorIndex));
}

namespace {

QPen penOf(const std::optional<QColor>& colour, int width) {
    return colour ? QPen(*colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)
                  : QPen(Qt::NoPen);
}

} // namespace

LineWidthPreview::LineWidthPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LineWidthPreview"));
    setMinimumSize(60, 20);
}

void LineWidthPreview::setLineWidth(int width) {
    // A width that did not parse draws the thinnest line; the sample never outgrows its box.
    m_width = std::clamp(width, 1, 64);
    update();
}

void LineWidthPreview::setLineColour(std::optional<QColor> colour) {
    m_colour = colour;
    update();
}

void LineWidthPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), mapBackgroundColour());
    painter.setPen(penOf(m_colour, m_width));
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

void FillPatternPreview::setColours(std::optional<QColor> fill, std::optional<QColor> edge) {
    m_fill = fill;
    m_edge = edge;
    update();
}

void FillPatternPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), mapBackgroundColour());
    painter.setPen(penOf(m_edge, 1));
    painter.setBrush(m_fill ? QBrush(*m_fill, brushStyle()) : QBrush(Qt::NoBrush));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
}

SymbolPreview::SymbolPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SymbolPreview"));
    setFixedSize(48, 48);
}

void SymbolPreview::setSymbol(Kind kind, const QString& character, const QFont& font,
                              const QPixmap& picture) {
    m_kind = kind;
    m_character = character;
    m_font = font;
    m_picture = picture;
    update();
}

void SymbolPreview::setColour(std::optional<QColor> colour) {
    m_colour = colour;
    update();
}

void SymbolPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), mapBackgroundColour());
    const QRect box = rect();
    switch (m_kind) {
    case Point:
        // As the tool bar's point sample: a square of the middle third.
        if (m_colour)
            painter.fillRect(
                QRect(box.width() / 3, box.height() / 3, box.width() / 3, box.height() / 3),
                *m_colour);
        break;
    case FontCharacter: {
        if (!m_colour || m_character.isEmpty())
            break;
        QFont font = m_font;
        font.setPixelSize(box.height() * 3 / 4);
        painter.setFont(font);
        painter.setPen(*m_colour);
        painter.drawText(box, Qt::AlignCenter, m_character);
        break;
    }
    case Bitmap:
        // A bitmap symbol keeps its own colours, as on the map.
        if (!m_picture.isNull())
            painter.drawPixmap(box.adjusted(4, 4, -4, -4), m_picture);
        break;
    }
}

TextPreview::TextPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TextPreview"));
    setMinimumSize(160, 40);
}

void TextPreview::setSampleText(const QString& text) {
    m_text = text;
    update();
}

void TextPreview::setTextFont(const QFont& font) {
    m_font = font;
    update();
}

void TextPreview::setTextColour(std::optional<QColor> colour) {
    m_colour = colour;
    update();
}

void TextPreview::setOutline(bool on, std::optional<QColor> colour) {
    m_outline = on;
    m_outlineColour = colour;
    update();
}

void TextPreview::setBox(int kind, std::optional<QColor> line, std::optional<QColor> fill) {
    m_box = kind;
    m_boxLine = line;
    m_boxFill = fill;
    update();
}

void TextPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), mapBackgroundColour());
    QFont font = m_font;
    font.setPixelSize(std::max(8, height() / 2));
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(m_text);
    const QPointF origin((width() - textWidth) / 2.0,
                         (height() + metrics.ascent() - metrics.descent()) / 2.0);
    if (m_box == 1 || m_box == 2) {
        const QRectF frame =
            QRectF(origin.x(), origin.y() - metrics.ascent(), textWidth, metrics.height())
                .adjusted(-6, -3, 6, 3);
        painter.setPen(penOf(m_boxLine, 1));
        painter.setBrush(m_boxFill ? QBrush(*m_boxFill) : QBrush(Qt::NoBrush));
        if (m_box == 2)
            painter.drawRoundedRect(frame, 10, 10);
        else
            painter.drawRect(frame);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addText(origin, font, m_text);
    // The highlighted edge: the text's outline widened and filled in the edge colour.
    if (m_outline && m_outlineColour)
        painter.strokePath(path,
                           QPen(*m_outlineColour, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (m_colour)
        painter.fillPath(path, *m_colour);
}

} // namespace zov::base
