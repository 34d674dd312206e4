#include "kuz/model/view_extents.h"

#include "kuz/model/model.h"

#include <algorithm>

namespace zov::kuz {

void zoomToExtents(Model& model, bool onlySelected) {
    ViewState& view = model.view;
    view.rememberView();
    model.dataExtents.reset();
    bool any = false;
    for (const txt_type* t = model.textHead; t; t = t->next)
        if (t->slettet == 0 && (!onlySelected || t->selected)) {
            model.dataExtents.extend(t->xp, t->yp, undefinedReal);
            any = true;
        }
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (p->slettet == 0 && !p->orto && (!onlySelected || p->selected)) {
            model.dataExtents.extend(p->xp, p->yp, p->zp);
            any = true;
        }
    for (std::size_t i = 1; i < model.pictures.size(); ++i) {
        const Picture_type& picture = model.pictures[i];
        if (!picture.Used)
            continue;
        model.dataExtents.extend(picture.Rect.xmin, picture.Rect.ymin, undefinedReal);
        model.dataExtents.extend(picture.Rect.xmax, picture.Rect.ymax, undefinedReal);
        any = true;
    }
    if (!any)
        setDefaultExtents(model.dataExtents, model.settings.axisOrder);
    view.viewFromExtents(model.dataExtents);
    view.squareCurrentView();
    view.updateNetMenu();
}

DataExtents getDataExtents(const Model& model) {
    DataExtents e;
    for (const txt_type* t = model.textHead; t; t = t->next)
        e.extend(t->xp, t->yp, undefinedReal);
    for (const punkttype* p = model.pointHead; p; p = p->next)
        e.extend(p->xp, p->yp, p->zp);
    return e;
}

bool getSelectedExtents(const Model& model, DataExtents& extents) {
    if (model.selectedCount == 0)
        return false;
    extents.reset();
    for (const txt_type* t = model.textHead; t; t = t->next)
        if (t->selected)
            extents.extend(t->xp, t->yp, undefinedReal);
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && !p->orto)
            extents.extend(p->xp, p->yp, p->zp);
    return true;
}

bool getZRangeInBox(const Model& model, const view_type& box, double& low, double& high) {
    bool found = false;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (isUndefinedReal(p->zp) || p->xp < box.xmin || p->xp > box.xmax || p->yp < box.ymin ||
            p->yp > box.ymax)
            continue;
        low = found ? std::min(low, p->zp) : p->zp;
        high = found ? std::max(high, p->zp) : p->zp;
        found = true;
    }
    return found;
}

void computeDataBox(Model& model) {
    model.dataBox = DataBox::fromExtents(model.dataExtents);
}

} // namespace zov::kuz
