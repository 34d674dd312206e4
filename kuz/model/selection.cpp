#include "kuz/model/selection.h"

#include "kuz/model/model.h"
#include "platform/ui_port.h"

namespace zov::kuz {

void selectAll(Model& model, bool select, bool textsShown) {
    model.selectedCount = 0;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        const bool on = select && p->vis && p->slettet == 0;
        p->selected = on;
        if (on)
            ++model.selectedCount;
    }
    if (!textsShown)
        return;
    for (txt_type* t = model.textHead; t; t = t->next) {
        if (!t->vis)
            continue;
        const bool on = select && t->slettet == 0;
        t->selected = on;
        if (on)
            ++model.selectedCount;
    }
}

bool moveSelected(Model& model, double dx, double dy, double dz) {
    if (model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return false;
    }
    for (txt_type* t = model.textHead; t; t = t->next) {
        if (t->selected && t->slettet == 0) {
            t->xp += dx;
            t->yp += dy;
        }
    }
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->selected || p->slettet != 0 || p->orto)
            continue;
        p->xp += dx;
        p->yp += dy;
        if (!isUndefinedReal(p->zp))
            p->zp += dz;
    }
    model.pointsEdited();
    return true;
}

} // namespace zov::kuz
