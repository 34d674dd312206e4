#include "kuz/model/render/text_vectors.h"

#include "kuz/model/text_to_vector.h"
#include "platform/cp1252.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTransform>

#include <cmath>

namespace zov::kuz::render {

QPainterPath textOutlinePath(const DrawContext& ctx, const TextStyle& style,
                             const std::string& text, QPointF anchor) {
    QPainterPath out;
    if (!ctx.inside(static_cast<int>(std::lround(anchor.x())),
                    static_cast<int>(std::lround(anchor.y()))))
        return out;
    const long h = std::lround(style.size * 0.01 * ctx.pixelsPerMetre);
    if (!(h > 6 && h < ctx.height / 2))
        return out;
    QFont font(QString::fromStdString(platform::cp1252ToUtf8(style.fontName)).trimmed());
    font.setPixelSize(static_cast<int>(h));
    font.setWeight(QFont::Bold);
    const TextLayout layout = layoutText(style.justification, text, QFontMetricsF(font));
    const double turn =
        static_cast<double>(std::lround(style.rotation + ctx.viewRotation + 180) % 360);
    QPainterPath path;
    for (const TextPiece& piece : layout.pieces)
        path.addText(piece.baseline, font,
                     QString::fromStdString(platform::cp1252ToUtf8(piece.text)));
    QTransform placed;
    placed.translate(anchor.x(), anchor.y());
    placed.rotate(-turn);
    return placed.map(path);
}

std::vector<OutlinePoint> flattenedOutline(const QPainterPath& path) {
    // The flattened figures, each a move and its lines.
    std::vector<OutlinePoint> outline;
    for (QPolygonF polygon : path.toSubpathPolygons()) {
        const bool closed = polygon.size() > 2 && polygon.front() == polygon.back();
        if (closed)
            polygon.removeLast();
        if (polygon.size() < 2)
            continue;
        for (qsizetype k = 0; k < polygon.size(); ++k)
            outline.push_back({polygon[k].x(), polygon[k].y(),
                               k == 0 ? OutlinePoint::MoveTo : OutlinePoint::LineTo,
                               closed && k + 1 == polygon.size()});
    }
    return outline;
}

int Vektor_txt(Model& model, const QPainterPath& path, double height) {
    return addOutlinePoints(model, flattenedOutline(path), height);
}

} // namespace zov::kuz::render
