#include "kuz/construct/extrusion.h"

#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>

namespace zov::kuz::construct {

using namespace zov::platform::literals;
using base::realTolerance;

namespace {

struct Extruder {
    GeometryWork& work;
    ExtrusionHeight kind;
    double height;
    ExtrusionResult result;

    double topOf(const punkttype& v) const {
        double value = height;
        if (kind == ExtrusionHeight::AbsoluteFromOrigin ||
            kind == ExtrusionHeight::RelativeFromOrigin) {
            int pos = 1, status = 0;
            value = base::nextReal(v.oprind.view(), pos, status);
            if (status != 0)
                return undefinedReal;
        }
        if (isUndefinedReal(value))
            return undefinedReal;
        if (kind == ExtrusionHeight::Absolute || kind == ExtrusionHeight::AbsoluteFromOrigin)
            return value;
        return isUndefinedReal(v.zp) ? undefinedReal : v.zp + value;
    }

    std::string number(const punkttype& source, int k) {
        const std::string joined =
            (std::string(source.pktnr.view()) + "." + std::to_string(k)).substr(0, 15);
        return work.numbers.firstFree(joined.substr(0, 13));
    }

    void vertex(const punkttype& source, int k, char digit, double z) {
        appendPoint(work, number(source, k), activeCodeWith(work, digit), source.xp, source.yp, z);
    }

    void line(const punkttype& v) {
        const double t = topOf(v);
        if (isUndefinedReal(v.zp) || isUndefinedReal(t)) {
            ++result.skipped;
            return;
        }
        vertex(v, 1, '1', v.zp);
        vertex(v, 2, '9', t);
        ++result.walls;
    }

    // The wall from p to v: v at its height, p at its height, p at its top, v at its top.
    void wall(const punkttype& v, const punkttype& p) {
        const double tv = topOf(v), tp = topOf(p);
        if (isUndefinedReal(v.zp) || isUndefinedReal(p.zp) || isUndefinedReal(tv) ||
            isUndefinedReal(tp)) {
            ++result.skipped;
            return;
        }
        vertex(v, 1, '1', v.zp);
        vertex(p, 2, '1', p.zp);
        vertex(p, 3, '1', tp);
        vertex(v, 4, '8', tv);
        ++result.walls;
    }
};

} // namespace

ExtrusionResult extrudeObject3D(GeometryWork& work, const punkttype* hit, ExtrusionHeight kind,
                                bool top, double height) {
    Extruder ex{work, kind, height, {}};
    const std::vector<punkttype*> object = objectOf(work.model, hit);
    const punkttype* ringStart = nullptr;
    const punkttype* previous = nullptr;
    int p = 9;
    for (const punkttype* v : object) {
        const int d = v->gkod;
        if (p == 9 || p == 8 || p == 0 || p == 7 || p == 6 || p < 0 || p > 9)
            ringStart = v;
        if (d == 0)
            ex.line(*v);
        if ((d == 1 || d == 6 || d == 8 || d == 9) && p == 1 && previous)
            ex.wall(*v, *previous);
        if ((d == 6 || d == 8) && ringStart &&
            std::hypot(v->xp - ringStart->xp, v->yp - ringStart->yp) > realTolerance)
            ex.wall(*v, *ringStart);
        previous = v;
        p = d;
    }
    if (top)
        for (punkttype* v : object) {
            const double t = ex.topOf(*v);
            if (!isUndefinedReal(t))
                v->zp = t;
        }
    if (ex.result.skipped > 0)
        platform::ui().showError(std::to_string(ex.result.skipped) +
                                 std::string(" vægge uden kendt højde er ikke dannet."_cp));
    work.model.dataChanged = true;
    return ex.result;
}

} // namespace zov::kuz::construct
