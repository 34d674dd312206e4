#include "kuz/construct/small_dialogs.h"

#include "base/core/ground_distance.h"
#include "base/core/plane_geometry.h"
#include "base/core/text.h"
#include "kuz/construct/circles.h"

#include <cmath>
#include <numbers>

namespace zov::kuz::construct {

std::vector<std::string> findListNumbers(const Model& model) {
    std::vector<std::string> out;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (p->slettet == 0 && p->vis && p->scaleOK)
            out.push_back(base::trimBlanks(p->pktnr.view()));
    return out;
}

DistanceLeg measureLeg(const PlanePoint3& p1, const PlanePoint3& p2, std::string_view axisOrder,
                       DistanceSums& sums) {
    DistanceLeg leg;
    leg.plane = std::hypot(p2.x - p1.x, p2.y - p1.y);
    leg.ground = base::groundDistance(p1.x, p1.y, p2.x, p2.y);
    if (p1.z != undefinedReal && p2.z != undefinedReal)
        leg.spatial = std::sqrt(leg.plane * leg.plane + (p2.z - p1.z) * (p2.z - p1.z));
    int null = 0;
    double t = base::directionAngle(null, p2.x - p1.x, p2.y - p1.y);
    if (axisOrder == "NE")
        t -= std::numbers::pi / 2;
    t = std::fmod(t, 2 * std::numbers::pi);
    if (t < 0)
        t += 2 * std::numbers::pi;
    leg.direction = base::radiansToAngle(t);
    sums.plane += leg.plane;
    sums.ground += leg.ground;
    if (leg.spatial)
        sums.spatial += *leg.spatial;
    return leg;
}

bool circleWithRadius(GeometryWork& work, double r) {
    if (!std::isfinite(r) || r <= 0)
        return false;
    work.pickedPoint2 = {work.pickedPoint1.x + r, work.pickedPoint1.y};
    return circleFromCentreAndPoint(work);
}

} // namespace zov::kuz::construct
