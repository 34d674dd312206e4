#include "base/ui/selected_texts.h"

#include "base/ui/text_settings.h"
#include "kuz/model/model.h"
#include "platform/ui_port.h"

namespace zov::base {

int changeSelectedTexts(kuz::Model& model, TextChange what) {
    bool any = false;
    for (const kuz::txt_type* t = model.textHead; t && !any; t = t->next)
        any = t->selected && t->slettet == 0;
    if (!any) {
        platform::ui().showError("Der er ikke valgt tekster !");
        return 0;
    }
    if (!platform::ui().accept("Ret valgte tekster ?"))
        return 0;
    const TextSettings& settings = textSettings();
    int changed = 0;
    for (kuz::txt_type* t = model.textHead; t; t = t->next) {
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

} // namespace zov::base
