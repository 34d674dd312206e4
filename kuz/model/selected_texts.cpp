#include "kuz/model/selected_texts.h"

#include "base/core/text_settings_state.h"
#include "kuz/model/model.h"
#include "platform/ui_port.h"

namespace zov::kuz {

int changeSelectedTexts(Model& model, TextChange what) {
    bool any = false;
    for (const txt_type* t = model.textHead; t && !any; t = t->next)
        any = t->selected && t->slettet == 0;
    if (!any) {
        platform::ui().showError("Der er ikke valgt tekster !");
        return 0;
    }
    if (!platform::ui().accept("Ret valgte tekster ?"))
        return 0;
    const base::TextSettings& settings = base::textSettings();
    int changed = 0;
    for (txt_type* t = model.textHead; t; t = t->next) {
        if (!t->selected || t->slettet != 0)
            continue;
        switch (what) {
        case TextChange::Size:
            t->size = settings.size;
            break;
        case TextChange::Rotation:
            t->rot = settings.rotation;
            break;
        case TextChange::Justification:
            t->just = settings.justification;
            break;
        }
        ++changed;
    }
    model.dataChanged = true;
    return changed;
}

} // namespace zov::kuz
