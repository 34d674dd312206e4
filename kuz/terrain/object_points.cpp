#include "kuz/terrain/object_points.h"

#include "kuz/model/model.h"

namespace zov::kuz {

std::vector<punkttype*> objectPoints(Model& model, int objectNo) {
    std::vector<punkttype*> points;
    int object = 0;
    bool startNew = true;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->vis || !p->scaleOK || p->slettet != 0)
            continue;
        if (startNew) {
            ++object;
            startNew = false;
        }
        if (object > objectNo)
            break;
        if (object == objectNo)
            points.push_back(p);
        startNew = Model::endsObject(p->gkod);
    }
    return points;
}

} // namespace zov::kuz
