#include "kuz/model/render/text_vectors.h"

#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTransform>

#include <cmath>

namespace zov::kuz::render {

QPainterPath textOutlinePath(const DrawContext& ctx, const TextStyle& style, const std::string& text, QPointF anchor) {
    QPainterPath out;
    if (!ctx.inside(static_cast<int>(std::lround(anchor.x())), static_cast<int>(std::lround(anchor.y()))))
        return out;
    const long h = std::lround(style.size * 0.01 * ctx.pixelsPerMetre);
    if (!(h > 6 && h < ctx.height / 2))
        return out;
    QFont font(QString::fromStdString(platform::cp1252ToUtf8(style.fontName)).trimmed());
    font.setPixelSize(static_cast<int>(h));
    font.setWeight(QFont::Bold);
    const TextLayout layout = layoutText(style.justification, text, QFontMetricsF(font));
    const double turn = static_cast<double>(std::lround(style.rotation + ctx.viewRotation + 180) % 360);
    QPainterPath path;
    for (const TextPiece& piece : layout.pieces)
        path.addText(piece.baseline, font, QString::fromStdString(platform::cp1252ToUtf8(piece.text)));
    QTransform placed;
    placed.translate(anchor.x(), anchor.y());
    placed.rotate(-turn);
    return placed.map(path);
}

int Vektor_txt(Model& model, const QPainterPath& path, double height) {
    // Flattened figures; a closed figure's repeated start is not a point of its own.
    struct Figure {
        QPolygonF points;
        bool closed = false;
    };
    std::vector<Figure> figures;
    for (QPolygonF polygon : path.toSubpathPolygons()) {
        Figure f;
        if (polygon.size() > 2 && polygon.front() == polygon.back()) {
            polygon.removeLast();
            f.closed = true;
        }
        if (polygon.size() < 2)
            continue;
        f.points = std::move(polygon);
        figures.push_back(std::move(f));
    }
    const std::string origin = defaultOrigin(model, model.settings.originMode, model.settings.specialOriginText);
    int made = 0;
    for (std::size_t fi = 0; fi < figures.size(); ++fi) {
        const Figure& f = figures[fi];
        for (qsizetype k = 0; k < f.points.size(); ++k) {
            const bool lastOfFigure = k + 1 == f.points.size();
            char digit = lastOfFigure ? '9' : '1';
            if (lastOfFigure && f.closed)
                digit = '6';
            if (lastOfFigure && fi + 1 == figures.size())
                digit = '8';
            const WorldPoint w = model.view.screenToWorld(f.points[k].x(), f.points[k].y());
            model.newPointNr = nextPointNumber(model, model.pointTail ? model.pointTail->pktnr.view() : std::string_view());
            model.newPointCode = makePointCode(model.codes(), model.activeCode, digit, '0');
            model.newPointOrigin = origin;
            model.newXp = w.x;
            model.newYp = w.y;
            model.newZp = height;
            punkttype* after = model.pointTail;
            model.insertPoint(after);
            ++made;
        }
    }
    if (made > 0)
        model.pointsEdited();
    return made;
}

} // namespace zov::kuz::render
