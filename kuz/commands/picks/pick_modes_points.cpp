// State 12 (up to four picked points for a construction, a dialog, a placement, a
// picture or a 3D object) and state 13 (the line picks of the construction-points
// window).

#include "base/core/plane_geometry.h"
#include "base/core/project_settings.h"
#include "base/core/spatial_geometry.h"
#include "base/core/text.h"
#include "kuz/commands/picks/map_picks.h"
#include "kuz/construct/circles.h"
#include "kuz/construct/field_values.h"
#include "kuz/construct/profiles.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/placed_texts.h"
#include "kuz/model/snapping.h"
#include "kuz/window/mode_table.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

namespace zov::kuz::window::picks {

namespace {

PickedPoint& pickOf(KuzEditor& e, int step) {
    switch (step) {
    case 1:
        return e.pickPoint1;
    case 2:
        return e.pickPoint2;
    case 3:
        return e.pickPoint3;
    default:
        return e.pickPoint4;
    }
}

void next(KuzEditor& e, int step, std::string_view prompt) {
    e.clickStep = step;
    e.wr_prompt(prompt);
}

void finish(KuzEditor& e) {
    e.plotpunkter();
    e.InfoState();
}

construct::GeometryWork picksWork(KuzEditor& e) {
    construct::GeometryWork w = work(e);
    w.pickedPoint1 = {e.pickPoint1.x, e.pickPoint1.y, e.pickPoint1.z};
    w.pickedPoint2 = {e.pickPoint2.x, e.pickPoint2.y};
    w.pickedPoint3 = {e.pickPoint3.x, e.pickPoint3.y};
    w.pickedPoint4 = {e.pickPoint4.x, e.pickPoint4.y};
    PickState& s = pickState(e);
    for (int k = 0; k < 3; ++k)
        w.pickedNumbers[static_cast<std::size_t>(k)] = s.pickNumbers[k];
    return w;
}

double heightOr0(double z) {
    return isUndefinedReal(z) ? 0 : z;
}

// The pictures' own picks (12/12, 12/19, 12/20) are the picture family's.

// ---- 3D objects of three or four picks (12/26-29) ----

void boxOrPyramid(KuzEditor& e, bool pyramid) {
    const double x1 = e.pickPoint1.x, y1 = e.pickPoint1.y, z1 = heightOr0(e.pickPoint1.z);
    const double dx = e.pickPoint2.x - x1, dy = e.pickPoint2.y - y1;
    const double dz = heightOr0(e.pickPoint3.z) - z1;
    newGroup(e);
    const Position3 b1{x1, y1, z1}, b2{x1 + dx, y1, z1}, b3{x1 + dx, y1 + dy, z1},
        b4{x1, y1 + dy, z1};
    addQuadArea(e.model, {b1, b2, b3, b4});
    if (pyramid) {
        const Position3 t{x1 + dx / 2, y1 + dy / 2, z1 + dz};
        addTriangleArea(e.model, {b1, b2, t});
        addTriangleArea(e.model, {b2, b3, t});
        addTriangleArea(e.model, {b3, b4, t});
        addTriangleArea(e.model, {b4, b1, t});
    } else {
        const auto up = [&](Position3 p) { return Position3{p.x, p.y, z1 + dz}; };
        addQuadArea(e.model, {up(b1), up(b2), up(b3), up(b4)});
        addQuadArea(e.model, {b1, b2, up(b2), up(b1)});
        addQuadArea(e.model, {b2, b3, up(b3), up(b2)});
        addQuadArea(e.model, {b3, b4, up(b4), up(b3)});
        addQuadArea(e.model, {b4, b1, up(b1), up(b4)});
    }
}

void sphereCentre(KuzEditor& e) {
    const auto v = [](const PickedPoint& p) { return base::Vector3{p.x, p.y, heightOr0(p.z)}; };
    base::Vector3 c;
    double radius = 0;
    if (!base::sphereThroughPoints(v(e.pickPoint1), v(e.pickPoint2), v(e.pickPoint3),
                                   v(e.pickPoint4), c, radius))
        return; // the routine has said so
    newGroup(e);
    addCodedPoint(e.model, '0', "-", c.z, c.y, c.x);
}

void randomPoints(KuzEditor& e) {
    const PickedPoint p[3] = {e.pickPoint1, e.pickPoint2, e.pickPoint3};
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const PickedPoint& q : p) {
        const double c[3] = {q.x, q.y, heightOr0(q.z)};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], c[i]);
            hi[i] = std::max(hi[i], c[i]);
        }
    }
    const std::optional<int> n = platform::ui().promptInteger("ZOV", "Antal punkter", 100);
    if (!n)
        return;
    std::mt19937 rng(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> u(0, 1);
    newGroup(e);
    for (int i = 0; i < *n; ++i) {
        const double x = lo[0] + u(rng) * (hi[0] - lo[0]);
        const double y = lo[1] + u(rng) * (hi[1] - lo[1]);
        const double z = lo[2] + u(rng) * (hi[2] - lo[2]);
        addCodedPoint(e.model, '0', "-", z, y, x);
    }
}

void solidPick(KuzEditor& e, int sub, int step) {
    const bool sphere = sub == mode::sphere4Points.substate;
    const int last = sphere ? 4 : 3;
    if (step < last) {
        static const char* const base[] = {"", "Udpeg 2. punkt p\xE5 base",
                                           "Udpeg punkt (h\xF8jde)"};
        static const char* const ball[] = {"", "Udpeg 2. punkt p\xE5 kugle",
                                           "Udpeg 3. punkt p\xE5 kugle",
                                           "Udpeg 4. punkt p\xE5 kugle"};
        next(e, step + 1, sphere ? ball[step] : base[step]);
        return;
    }
    if (sub == mode::box3Points.substate || sub == mode::pyramid3Points.substate)
        boxOrPyramid(e, sub == mode::pyramid3Points.substate);
    else if (sphere)
        sphereCentre(e);
    else
        randomPoints(e);
    changed(e);
    e.plotpunkter();
    next(e, 1, sphere ? "Udpeg 1. punkt p\xE5 kugle" : "Udpeg 1. punkt p\xE5 base");
}

void twelveDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    const int sub = e.substate;
    const int step = e.clickStep;
    const double z0 = activeHeight();
    const SnappedClick c = snappedClick(e, m.pixel, z0);
    if (step < 1 || step > 4)
        return;
    PickState& s = pickState(e);
    PickDialogPort* port = dialogs(e);
    s.pickNumbers[step - 1] = port ? port->constructionNumber(step) : std::string();
    pickOf(e, step) = c.p;
    e.model.newXp = c.p.x;
    e.model.newYp = c.p.y;
    e.model.newZp = c.p.z;
    construct::GeometryWork w = picksWork(e);
    switch (sub) {
    case mode::textFileImport.substate: {
        platform::FileRequest request;
        request.caption = "L\xE6s tekst fil";
        request.filter = "Tekst filer|*.txt|Alle filer|*.*";
        const std::optional<std::string> file = platform::ui().selectFile(request);
        if (!file)
            return;
        Position3 at{e.pickPoint1.x, e.pickPoint1.y, heightOr0(e.pickPoint1.z)};
        if (importTextLines(e.model, *file, at) > 0)
            e.model.dataChanged = true;
        e.plotpunkter();
        return;
    }
    case mode::printSignature.substate:
        // The north arrow (14), the scale bar (21) and the pasted text (23) have rows of
        // the exchange family; the signature is placed here.
        if (port)
            port->signaturePlaced(c.p.x, c.p.y);
        finish(e);
        return;
    case mode::polygonCode1.substate:
    case mode::polygonCode2.substate:
    case mode::polygonCode3.substate:
        if (c.point && port)
            port->polygonCode(sub - mode::polygonCode1.substate + 1,
                              e.model.codes().codeTableKey(c.point->pkode.view()));
        return;
    case mode::box3Points.substate:
    case mode::pyramid3Points.substate:
    case mode::sphere4Points.substate:
    case mode::randomPoints.substate:
        solidPick(e, sub, step);
        return;
    default:
        return;
    }
}

} // namespace

void registerStateTwelve(ModeTable& modes) {
    // The construction family has the construction and dialog picks of state 12 (1, 2,
    // 4, 8-11, 13, 15-18, 22) and the lines of state 13; the picture family 12, 19, 20;
    // the exchange family 14, 21, 23.
    for (ModePair pair : {mode::textFileImport, mode::printSignature, mode::box3Points,
                          mode::pyramid3Points, mode::sphere4Points, mode::randomPoints,
                          mode::polygonCode1, mode::polygonCode2, mode::polygonCode3})
        modes.add({pair,
                   "picks for constructions, dialogs and 3D objects",
                   MapCursor::XHair1,
                   twelveDown,
                   {},
                   {},
                   {}});
}

} // namespace zov::kuz::window::picks
