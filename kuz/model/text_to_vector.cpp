#include "kuz/model/text_to_vector.h"

#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"

namespace zov::kuz {

std::vector<char> outlineDigits(const std::vector<OutlinePoint>& outline) {
    std::vector<char> digits(outline.size(), '1');
    for (std::size_t i = 0; i < outline.size(); ++i) {
        char& d = digits[i];
        if (i + 1 < outline.size()) {
            const OutlinePoint::Step next = outline[i + 1].step;
            d = next == OutlinePoint::CurveTo ? '2' : next == OutlinePoint::MoveTo ? '9' : '1';
        }
        if (outline[i].closesFigure)
            d = '6';
        if (i + 1 == outline.size())
            d = '8';
    }
    return digits;
}

int addOutlinePoints(Model& model, const std::vector<OutlinePoint>& outline, double height) {
    if (outline.empty())
        return 0;
    const std::vector<char> digits = outlineDigits(outline);
    const std::string origin =
        defaultOrigin(model, model.settings.originMode, model.settings.specialOriginText);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const WorldPoint w = model.view.screenToWorld(outline[i].column, outline[i].row);
        model.newPointNr = nextPointNumber(model, model.pointTail ? model.pointTail->pktnr.view()
                                                                  : std::string_view());
        model.newPointCode = makePointCode(model.codes(), model.activeCode, digits[i], '0');
        model.newPointOrigin = origin;
        model.newXp = w.x;
        model.newYp = w.y;
        model.newZp = height;
        punkttype* after = model.pointTail;
        model.insertPoint(after);
    }
    model.pointsEdited();
    model.dataChanged = true;
    return static_cast<int>(outline.size());
}

std::vector<VectorTarget> explodeTargets(const Model& model) {
    std::vector<VectorTarget> targets;
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->selected && t->slettet == 0)
            targets.push_back({t, nullptr});
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && p->gkod == 0)
            targets.push_back({nullptr, p});
    return targets;
}

bool targetPosition(const Model& model, const VectorTarget& target, double& x, double& y) {
    if (target.text) {
        x = target.text->xp;
        y = target.text->yp;
        return true;
    }
    if (!target.point)
        return false;
    if (target.point->orto)
        return computeOrthoPoint(model, *target.point, x, y);
    x = target.point->xp;
    y = target.point->yp;
    return true;
}

int explodeTextsAndSymbols(
    Model& model, const std::function<std::vector<OutlinePoint>(const VectorTarget&)>& outlineOf,
    double height) {
    int made = 0;
    for (const VectorTarget& target : explodeTargets(model))
        made += addOutlinePoints(model, outlineOf(target), height);
    return made;
}

} // namespace zov::kuz
