// 3D solids placed by a click (box, pyramid, sphere, spiral, cylinder), extrusion and
// triangulation of a picked object, and the cut of a triangle group by a picked plane.

#include "base/core/plane_geometry.h"
#include "base/core/program_services.h"
#include "base/core/spatial_geometry.h"
#include "kuz/commands/picks/map_picks.h"
#include "kuz/commands/terrain/terrain_commands.h"
#include "kuz/construct/extrusion.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/terrain.h"
#include "kuz/selection/plane_cut.h"
#include "kuz/terrain/ear_clipping.h"
#include "kuz/window/mode_table.h"
#include "platform/ui_port.h"

#include <array>
#include <cmath>

namespace zov::kuz::window::picks {

namespace {

// The values the commands of the 3D menu asked before the clicks.
const TerrainState& asked(KuzEditor& e) {
    return e.ports.state<TerrainState>();
}

constexpr double tolerance = 1e-6;

// The placement point: the snapped click at the active height, on the terrain with
// "Snap &DTM" unless `noTerrain`.
base::Vector3 placement(KuzEditor& e, const MapMouse& m, bool noTerrain = false) {
    const SnappedClick c = snappedClick(e, m.pixel, activeHeight());
    e.pickPoint1 = c.p;
    double z = isUndefinedReal(c.p.z) ? 0.0 : c.p.z;
    if (e.model.snapToTerrain && !noTerrain)
        if (const std::optional<double> t = terrainHeightAt(e.model, c.p.x, c.p.y))
            z = *t;
    e.pickPoint1.z = z;
    return {c.p.x, c.p.y, z};
}

void boxDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right)
        return;
    const base::Vector3 o = placement(e, m);
    // "Længde" L along the second coordinate, "Bredde" W along the first, "Højde" H.
    const std::array<double, 3>& size = asked(e).solidSize;
    const double x = o.x, y = o.y, z = o.z, W = size[1], L = size[0], H = size[2];
    const bool pyramid = e.inMode(mode::pyramid);
    if (!pyramid)
        newGroup(e); // the pyramid's faces join the current group
    addQuadArea(e.model, {Position3{x + W, y, z}, Position3{x, y, z}, Position3{x, y + L, z},
                          Position3{x + W, y + L, z}});
    if (pyramid) {
        const Position3 t{x + W / 2, y + L / 2, z + H};
        addTriangleArea(e.model, {Position3{x, y, z}, Position3{x, y + L, z}, t});
        addTriangleArea(e.model, {Position3{x, y + L, z}, Position3{x + W, y + L, z}, t});
        addTriangleArea(e.model, {Position3{x + W, y + L, z}, Position3{x + W, y, z}, t});
        addTriangleArea(e.model, {Position3{x + W, y, z}, Position3{x, y, z}, t});
    } else if (std::abs(H) > tolerance) {
        const double t = z + H;
        addQuadArea(e.model, {Position3{x, y, t}, Position3{x + W, y, t},
                              Position3{x + W, y + L, t}, Position3{x, y + L, t}});
        addQuadArea(e.model, {Position3{x, y, z}, Position3{x, y + L, z}, Position3{x, y + L, t},
                              Position3{x, y, t}});
        addQuadArea(e.model, {Position3{x + W, y + L, z}, Position3{x + W, y, z},
                              Position3{x + W, y, t}, Position3{x + W, y + L, t}});
        addQuadArea(e.model, {Position3{x, y + L, z}, Position3{x + W, y + L, z},
                              Position3{x + W, y + L, t}, Position3{x, y + L, t}});
        addQuadArea(e.model, {Position3{x + W, y, z}, Position3{x, y, z}, Position3{x, y, t},
                              Position3{x + W, y, t}});
    }
    changed(e);
    e.plotpunkter();
}

void sphereDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right)
        return;
    const base::Vector3 c = placement(e, m);
    const double R = asked(e).sphereRadius;
    newGroup(e);
    const auto corner = [&](int lambda, int phi) {
        const double l = static_cast<float>(lambda * M_PI / 180);
        const double f = static_cast<float>(phi * M_PI / 180);
        return Position3{c.x + R * base::fastCosine(f) * base::fastCosine(l),
                         c.y + R * base::fastCosine(f) * base::fastSine(l),
                         c.z + R * base::fastSine(f)};
    };
    for (int j = -9; j <= 9; ++j)
        for (int i = 0; i <= 17; ++i) {
            const int l0 = i * 20, l1 = (i + 1) * 20, f0 = j * 10, f1 = (j + 1) * 10;
            addTriangleArea(e.model, {corner(l0, f0), corner(l1, f0), corner(l0, f1)});
            addTriangleArea(e.model, {corner(l1, f0), corner(l1, f1), corner(l0, f1)});
        }
    e.model.activeGroup = 0;
    changed(e);
    e.plotpunkter();
}

void spiralDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right)
        return;
    const base::Vector3 c = placement(e, m, true); // a spiral never takes the terrain height
    const TerrainState& p = asked(e);
    if (p.spiralTurns < 1)
        return;
    const double t = p.spiralTurns;
    const double dz = p.spiralHeight / 35 / t;
    const double r = p.spiralConic ? p.spiralRadius / 35 / t : p.spiralRadius;
    newGroup(e);
    const int steps = 35 * p.spiralTurns;
    for (int f = 0; f <= steps; ++f) {
        const double a = f * 10 * M_PI / 180;
        const double k = p.spiralConic ? f : 1;
        addCodedPoint(e.model, '0', "-", c.z + f * dz, c.y + std::sin(a) * r * k,
                      c.x + std::cos(a) * r * k);
    }
    changed(e);
    e.plotpunkter();
}

// One face of the cylinder: corners with digit 1, the last one with 8, all numbered as
// the face's first corner.
void addFace(KuzEditor& e, const std::vector<base::Vector3>& corners) {
    construct::GeometryWork w = work(e);
    const std::string number = construct::numberAfterLastPoint(w);
    for (std::size_t i = 0; i < corners.size(); ++i)
        construct::appendPoint(w, number,
                               construct::activeCodeWith(w, i + 1 == corners.size() ? '8' : '1'),
                               corners[i].x, corners[i].y, corners[i].z);
}

void cylinderDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    const base::Vector3 at = placement(e, m);
    if (e.clickStep != 2) {
        e.pickPoint2 = e.pickPoint1; // A
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt p\xE5 linie");
        return;
    }
    const base::Vector3 A{e.pickPoint2.x, e.pickPoint2.y, e.pickPoint2.z}, B = at;
    e.wr_prompt("Cylinder parametre");
    PickDialogPort* port = dialogs(e);
    const std::optional<CylinderAnswer> answer = port ? port->cylinder() : std::nullopt;
    if (!answer || answer->steps < 1 || answer->steps > 399 ||
        base::distance3D(A, B) <= tolerance) {
        e.InfoState();
        return;
    }
    const CylinderAnswer& c = *answer;
    newGroup(e);
    const int n = c.steps;
    std::vector<base::Vector3> U, V;
    for (int k = 0; k <= n; ++k) {
        const double theta = 2 * M_PI * k / n;
        U.push_back(base::perpendicularVector3D(A, B, theta, c.radius1));
        V.push_back(base::perpendicularVector3D(A, B, theta, c.radius2));
    }
    for (int k = 1; k <= n; ++k) {
        std::vector<base::Vector3> side{A + U[k], B + V[k]};
        if (c.radius2 > tolerance)
            side.push_back(B + V[k - 1]);
        side.push_back(A + U[k - 1]);
        addFace(e, side);
        if (c.bottom && c.radius1 > tolerance)
            addFace(e, {A + U[k], A + U[k - 1], A});
        if (c.top && c.radius2 > tolerance)
            addFace(e, {B + V[k], B + V[k - 1], B});
    }
    e.InfoState();
    changed(e);
    e.plotpunkter();
}

void extrudeOrTriangulateDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    const WorldPoint w = plainWorld(e, m.pixel);
    e.model.newXp = w.x;
    e.model.newYp = w.y;
    const ObjectHit h = objectPick(e, m.pixel, true, false);
    if (!h.point) {
        if (!h.aborted)
            objectNotFound();
        return;
    }
    bool made = false;
    if (e.inMode(mode::extrude3D)) {
        const TerrainState& p = asked(e);
        construct::GeometryWork gw = work(e);
        made = construct::extrudeObject3D(gw, h.point,
                                          static_cast<construct::ExtrusionHeight>(p.extrusionKind),
                                          p.extrusionTops, p.extrusionHeight)
                   .walls > 0;
    } else {
        made = triangulateObject(e.model, e.model.pickedObjectNo) > 0;
    }
    if (made)
        changed(e);
    e.plotpunkter();
}

void planeCutDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    PickState& s = pickState(e);
    const ObjectHit h = objectPick(e, m.pixel, true, false);
    punkttype* first = objectStart(e, h.point, true);
    if (!first)
        return;
    if (e.clickStep != 2) {
        base::writeDebugLog("numPolygonPoints:" + std::to_string(e.model.areaVertexCount(first)));
        if (e.model.areaVertexCount(first) < 3 || e.model.drawCount < 3)
            return;
        const punkttype* p2 = e.model.drawHead->next;
        const punkttype* p3 = p2->next;
        const auto v = [](const punkttype* p) {
            return base::Vector3{p->xp, p->yp, isUndefinedReal(p->zp) ? 0.0 : p->zp};
        };
        base::Vector3 n = base::cross(v(p2) - v(first), v(p3) - v(first));
        const double len = base::norm(n);
        if (len <= tolerance)
            return;
        n = (1 / len) * n;
        s.planeNormal[0] = n.x;
        s.planeNormal[1] = n.y;
        s.planeNormal[2] = n.z;
        const base::Vector3 p1 = v(first);
        s.planePoint[0] = p1.x;
        s.planePoint[1] = p1.y;
        s.planePoint[2] = p1.z;
        e.clickStep = 2;
        e.wr_prompt("Udpeg trekant i gruppe");
        return;
    }
    base::writeDebugLog("locate_objekt");
    base::writeDebugLog("Grp:" + std::to_string(first->grp));
    if (selection::cutGroupTrianglesByPlane(
            e.model, {s.planeNormal[0], s.planeNormal[1], s.planeNormal[2]},
            {s.planePoint[0], s.planePoint[1], s.planePoint[2]}, first->grp) > 0)
        changed(e);
    e.plotpunkter();
}

} // namespace

void registerSolidModes(ModeTable& modes) {
    modes.add({mode::box, "box", MapCursor::XHair1, boxDown, {}, {}, {}});
    modes.add({mode::pyramid, "pyramid", MapCursor::XHair1, boxDown, {}, {}, {}});
    modes.add({mode::sphere, "sphere", MapCursor::XHair1, sphereDown, {}, {}, {}});
    modes.add({mode::spiral, "spiral", MapCursor::XHair1, spiralDown, {}, {}, {}});
    modes.add({mode::cylinder, "cylinder or cone", MapCursor::XHair1, cylinderDown, {}, {}, {}});
    modes.add({mode::extrude3D,
               "extrude a picked object",
               MapCursor::XHair1,
               extrudeOrTriangulateDown,
               {},
               {},
               {}});
    modes.add({mode::triangulateObject,
               "triangulate a picked area",
               MapCursor::XHair1,
               extrudeOrTriangulateDown,
               {},
               {},
               {}});
    modes.add({mode::cutTrianglesByPlane,
               "cut a triangle group by a plane",
               MapCursor::XHair1,
               planeCutDown,
               {},
               {},
               {}});
}

} // namespace zov::kuz::window::picks
