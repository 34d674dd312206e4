/*
 * Turns the selected points about an axis in space and draws their path as lines or faces. The
 * points are gathered first, then each is moved in place while its old and new positions are kept
 * for the objects added behind it. The previous vertex's two positions are carried from one turn
 * of the loop to the next, so the faces depend on the points coming in list order.
 */
#include "kuz/selection/rotate_3d.h"

#include "base/core/spatial_geometry.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "platform/ui_port.h"

#include <cmath>
#include <vector>

namespace zov::kuz::selection {

namespace {

// A model position as the 3D routines take it: (second coordinate, first, height).
base::Vector3 swapped(double x, double y, double z) {
    return {y, x, z};
}

} // namespace

bool rotateSelected3D(Model& model, bool withFaces, double angle, const AxisPoint& first,
                      const AxisPoint& second) {
    const base::Vector3 a = swapped(first.x, first.y, first.z);
    const base::Vector3 b = swapped(second.x, second.y, second.z);
    const double length = base::distance3D(a, b);
    if (!(length > 1e-6)) {
        platform::ui().showError("Punkter er sammenfaldende");
        return false;
    }
    // The direction runs from `second` to `first`, so exchanging the two axis points reverses the
    // turn.
    const base::Vector3 axis = (1 / length) * (a - b);
    // The points to turn, taken before the first new point is made.
    std::vector<punkttype*> turned;
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && !p->orto)
            turned.push_back(p);
    bool havePrevious = false;
    Position3 previousOld, previousNew;
    for (punkttype* p : turned) {
        const bool hasHeight = !isUndefinedReal(p->zp);
        const Position3 old{p->xp, p->yp, p->zp};
        // The axis passes through b, so b is subtracted before the turn and added back after it.
        // The result is still in swapped order, which is why v.y goes to xp and v.x to yp.
        const base::Vector3 v =
            base::rotateAboutAxis(swapped(p->xp, p->yp, hasHeight ? p->zp : 0) - b, axis, angle) +
            b;
        p->xp = v.y;
        p->yp = v.x;
        if (hasHeight)
            p->zp = v.z;
        const Position3 now{p->xp, p->yp, p->zp};
        if (p->gkod == 0) {
            const std::string key = model.codes().codeTableKey(p->pkode.view());
            // addCodedPoint is given the height first, then the second and the first coordinate.
            addCodedPoint(model, '1', key, old.z, old.y, old.x);
            addCodedPoint(model, '9', key, now.z, now.y, now.x);
        }
        if (withFaces && havePrevious) {
            addCodedPoint(model, '1', "-", previousOld.z, previousOld.y, previousOld.x);
            addCodedPoint(model, '1', "-", previousNew.z, previousNew.y, previousNew.x);
            addCodedPoint(model, '1', "-", now.z, now.y, now.x);
            addCodedPoint(model, '1', "-", old.z, old.y, old.x);
            addCodedPoint(model, '8', "-", previousOld.z, previousOld.y, previousOld.x);
        }
        // Reset after an object's last vertex, so that no face joins it to the next object. Three
        // selected vertices with digits 1, 1 and 9 give two faces.
        havePrevious = !Model::endsObject(p->gkod);
        previousOld = old;
        previousNew = now;
    }
    model.pointsEdited();
    model.dataChanged = true;
    return true;
}

} // namespace zov::kuz::selection
