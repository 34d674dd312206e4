#include "kuz/model/catalogue_geometry.h"

#include "kuz/model/model.h"

#include <cmath>

namespace zov::kuz {

void catalogueToModel(std::string_view axisOrder, double c1, double c2, double& xp, double& yp) {
    if (axisOrder == "EN") {
        xp = -c1;
        yp = c2;
    } else if (axisOrder == "NE") {
        xp = -c2;
        yp = c1;
    } else {
        xp = c2;
        yp = c1;
    }
}

void modelToCatalogue(std::string_view axisOrder, double xp, double yp, double& c1, double& c2) {
    if (axisOrder == "EN") {
        c1 = -xp;
        c2 = yp;
    } else if (axisOrder == "NE") {
        c1 = yp;
        c2 = -xp;
    } else {
        c1 = yp;
        c2 = xp;
    }
}

bool computeOrthoPoint(const Model& model, const punkttype& point, double& x, double& y) {
    const orthoBaseNode* base = model.findOrthoBase(point.pktnr);
    if (!base)
        return false;
    const punkttype* p1 = nullptr;
    const punkttype* p2 = nullptr;
    for (const punkttype* p = model.pointHead; p && !(p1 && p2); p = p->next) {
        if (p->slettet != 0)
            continue;
        if (!p1 && p->pktnr == base->base1Nr)
            p1 = p;
        if (!p2 && p->pktnr == base->base2Nr)
            p2 = p;
    }
    if (!p1 || !p2)
        return false;
    placeOnBaseLine(*p1, *p2, point, x, y);
    return true;
}

void placeOnBaseLine(const punkttype& p1, const punkttype& p2, const punkttype& point, double& x,
                     double& y) {
    const double dx = p2.xp - p1.xp;
    const double dy = p2.yp - p1.yp;
    double s = point.yp;
    const double o = point.xp;
    if (s <= -1000)
        s = -std::hypot(dx, dy) * (s + 1000) / 100;
    const double t = std::atan2(dy, dx);
    const double u = o < 0 ? t - M_PI / 2 : t + M_PI / 2;
    x = p1.xp + s * std::cos(t) + std::abs(o) * std::cos(u);
    y = p1.yp + s * std::sin(t) + std::abs(o) * std::sin(u);
}

} // namespace zov::kuz
