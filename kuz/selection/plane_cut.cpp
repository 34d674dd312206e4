#include "kuz/selection/plane_cut.h"

#include "kuz/model/model_tools.h"

#include <cmath>
#include <vector>

namespace zov::kuz::selection {

namespace {

using Corners = std::vector<base::Vector3>;

base::Vector3 at(const punkttype& p) {
    return {p.xp, p.yp, isUndefinedReal(p.zp) ? 0.0 : p.zp};
}

Position3 position(const base::Vector3& v) {
    return {v.x, v.y, v.z};
}

// The areas of the group: vertices of digit 1 closed by one of digit 8, the 8 counting
// as a corner when it lies off the first; at most four corners each.
std::vector<Corners> groupAreas(const Model& model, int group) {
    std::vector<Corners> areas;
    Corners current;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || p->grp != group)
            continue;
        if (p->gkod == 1) {
            current.push_back(at(*p));
        } else if (p->gkod == 8 && !current.empty()) {
            const base::Vector3 first = current.front();
            if (std::hypot(p->xp - first.x, p->yp - first.y) > 0.01)
                current.push_back(at(*p));
            if (current.size() >= 3) {
                current.resize(std::min<std::size_t>(current.size(), 4));
                areas.push_back(current);
            }
            current.clear();
        } else {
            current.clear();
        }
    }
    return areas;
}

int cutTriangle(Model& model, const base::Vector3& a, const base::Vector3& b,
                const base::Vector3& c, const base::Vector3& normal, const base::Vector3& point) {
    base::ClipTriangle t{{a, b, c}, {}};
    const int kept = base::clipTriangleByPlane(t, normal, point);
    if (kept != 3 && kept != 4)
        return 0;
    const auto& v = t.vertices;
    addTriangleArea(model, {position(v[0]), position(v[1]), position(v[2])});
    if (kept == 4) {
        addTriangleArea(model, {position(v[0]), position(v[2]), position(t.fourth)});
        return 2;
    }
    return 1;
}

} // namespace

int cutGroupTrianglesByPlane(Model& model, const base::Vector3& normal, const base::Vector3& point,
                             int group) {
    int added = 0;
    // The triangles added may belong to the group: only the areas there before are cut.
    for (const Corners& c : groupAreas(model, group)) {
        added += cutTriangle(model, c[0], c[1], c[2], normal, point);
        if (c.size() == 4)
            added += cutTriangle(model, c[0], c[3], c[2], normal, point);
    }
    model.dataChanged = true;
    return added;
}

} // namespace zov::kuz::selection
