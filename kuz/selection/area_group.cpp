#include "kuz/selection/area_group.h"

#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"

namespace zov::kuz::selection {

int dissolveAreaGroup(Model& model) {
    CodeLookup& codes = model.codes();
    int object = 0, changed = 0;
    bool startNew = true;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->vis || !p->scaleOK || p->slettet != 0)
            continue;
        if (startNew)
            ++object;
        startNew = Model::endsObject(p->gkod);
        if (object > model.pickedObjectNo)
            break;
        if (object != model.pickedObjectNo || p->gkod != 6)
            continue;
        const CodeSuffix suffix = codes.splitCodeSuffix(p->pkode);
        p->pkode = makePointCode(codes, codes.codeTableKey(p->pkode), '8', suffix.second);
        applyAttributes(*p, pointCodeAttributes(codes, p->pkode));
        p->gkod = 8;
        ++changed;
    }
    if (changed > 0) {
        model.pointsEdited();
        model.dataChanged = true;
    }
    return changed;
}

} // namespace zov::kuz::selection
