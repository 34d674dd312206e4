#include "kuz/commands/maps/web_palette_commands.h"

#include "base/core/text.h"
#include "kuz/commands/maps/maps_commands.h"
#include "kuz/model/model.h"
#include "kuz/model/selection.h"
#include "kuz/window/editor.h"

#include <algorithm>
#include <vector>

namespace zov::kuz::window {

namespace {

void autoUpdateAfterRedraw(KuzEditor& e) {
    WebUpdateState& s = webUpdateState(e);
    const AskedView now{e.model.view.current(), e.host().mapWidth(), e.host().mapHeight()};
    if (!s.wmsAutoUpdate) {
        // Switching on fetches from the next change of view on, not for the view shown.
        s.asked = now;
        s.pending = false;
        return;
    }
    if (!s.pending && now == s.asked)
        return;
    if (!mapsState(e).wmsEnabled) {
        // The running update fetches the view it was started for; this one comes after.
        s.pending = true;
        return;
    }
    s.asked = now;
    s.pending = false;
    // After the redraw, so that the map shows the new view while the maps arrive.
    auto update = [&e] { e.runCommand("WMSUpdate1Click"); };
    if (WebUpdatePort* port = e.ports.find<WebUpdatePort>())
        port->soon(update);
    else
        update();
}

} // namespace

WebUpdateState& webUpdateState(KuzEditor& editor) {
    return editor.ports.state<WebUpdateState>();
}

void askWebRefresh(KuzEditor& editor) {
    webUpdateState(editor).pending = true;
}

void registerWebPaletteFamily(KuzEditor& editor) {
    editor.redrawHooks.push_back(autoUpdateAfterRedraw);
}

int deleteEarlierWfsObjects(KuzEditor& e, const base::WFS_Type& source) {
    const std::string code = base::trimBlanks(source.kode);
    if (!webUpdateState(e).wfsDeleteBeforeUpdate || code.empty())
        return 0;
    Model& model = e.model;
    // The selection of the user is set aside, so that only the records of the code are
    // deleted, and comes back afterwards.
    std::vector<punkttype*> points;
    std::vector<txt_type*> texts;
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected)
            points.push_back(p);
    for (txt_type* t = model.textHead; t; t = t->next)
        if (t->selected)
            texts.push_back(t);
    // selectByCode passes over selected records, so they stay out of the deletion.
    selectByCode(model, code, false, false, true);
    for (punkttype* p : points)
        model.setSelected(p, false);
    for (txt_type* t : texts)
        model.setSelected(t, false);
    const int before = model.pointCount + model.textCount;
    const bool any = model.selectedCount > 0 && deleteSelected(model, DeleteMode::Silent);
    selectAll(model, false);
    for (punkttype* p : points)
        if (p->slettet == 0)
            model.setSelected(p, true);
    for (txt_type* t : texts)
        if (t->slettet == 0)
            model.setSelected(t, true);
    if (!any)
        return 0;
    model.dataChanged = true;
    return before - model.pointCount - model.textCount;
}

PaletteRect paletteOnScreen(PaletteRect p, PaletteRect desktop) {
    const int right = desktop.left + desktop.width;
    const int bottom = desktop.top + desktop.height;
    if (p.left > right)
        p.left = right - p.width - 2;
    if (p.top > bottom)
        p.top = bottom - p.height - 2;
    p.left = std::max(p.left, desktop.left);
    p.top = std::max(p.top, desktop.top);
    return p;
}

} // namespace zov::kuz::window
