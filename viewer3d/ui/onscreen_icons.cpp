/*
 * Paints the pictures of the on-screen controls with QPainter on transparent images and hands them
 * out from function-local caches. northArrowImage() paints its 128 pixel picture on the first
 * call, while controlImage() keeps one 48 pixel picture per pair of control and glow state.
 * Callers get cheap QImage copies that share their pixels with the cached ones.
 */
#include "viewer3d/ui/onscreen_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <map>
#include <utility>

namespace zov::viewer3d {

namespace {

QImage paintNorthArrowImage() {
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QRectF(8, 8, 112, 112));
    QPainterPath north;
    north.moveTo(64, 14);
    north.lineTo(80, 64);
    north.lineTo(48, 64);
    north.closeSubpath();
    p.fillPath(north, QColor(200, 30, 30));
    QPainterPath south;
    south.moveTo(64, 114);
    south.lineTo(80, 64);
    south.lineTo(48, 64);
    south.closeSubpath();
    p.fillPath(south, QColor(240, 240, 240));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(18);
    p.setFont(font);
    p.drawText(QRectF(0, 40, 128, 48), Qt::AlignCenter, QStringLiteral("N"));
    return image;
}

QImage paintControlImage(Control control, bool glow) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = glow ? QColor(255, 220, 80, 230) : QColor(255, 255, 255, 170);
    p.setPen(QPen(QColor(40, 40, 40, 200), 2));
    p.setBrush(fill);
    p.drawEllipse(QRectF(3, 3, 42, 42));
    p.setPen(QPen(QColor(30, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
    // The head is drawn pointing up, since y runs downwards in Qt, and is then turned clockwise
    // about the centre (24, 24): 90 points right, -90 left. The save and restore keep one turn
    // from leaking into later drawing.
    auto arrow = [&](double angle) {
        p.save();
        p.translate(24, 24);
        p.rotate(angle);
        QPainterPath head;
        head.moveTo(0, -14);
        head.lineTo(10, 4);
        head.lineTo(-10, 4);
        head.closeSubpath();
        p.fillPath(head, QColor(30, 30, 30));
        p.restore();
    };
    switch (control) {
    case Control::Plus:
        p.drawLine(14, 24, 34, 24);
        p.drawLine(24, 14, 24, 34);
        break;
    case Control::Minus:
        p.drawLine(14, 24, 34, 24);
        break;
    case Control::Up:
    case Control::PanUp:
        arrow(0);
        break;
    case Control::Down:
    case Control::PanDown:
        arrow(180);
        break;
    case Control::PanLeft:
        arrow(-90);
        break;
    case Control::PanRight:
        arrow(90);
        break;
    case Control::Circle:
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this ring runs from 30 to 330 degrees and leaves a gap of 60 degrees on the right.
        p.drawArc(QRectF(12, 12, 24, 24), 30 * 16, 300 * 16);
        break;
    }
    return image;
}

} // namespace

// Painted once each: the controls are laid over the view again at every step of the camera,
// and the same pictures let the view keep their textures.
QImage northArrowImage() {
    static const QImage image = paintNorthArrowImage();
    return image;
}

QImage controlImage(Control control, bool glow) {
    static std::map<std::pair<Control, bool>, QImage> images;
    // The index operator adds a null image for a new pair, and isNull() then marks it as still to
    // be painted. Map references stay valid on later inserts.
    QImage& image = images[{control, glow}];
    if (image.isNull())
        image = paintControlImage(control, glow);
    return image;
}

} // namespace zov::viewer3d
