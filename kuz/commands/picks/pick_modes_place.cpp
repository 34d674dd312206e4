// Polygon picks (201), placement and 3D intersections (500-510), text attributes and
// placement (601-603) and the point selection by click (778, 779).

#include "base/core/editor_parameters.h"
#include "base/core/plane_geometry.h"
#include "base/core/project_settings.h"
#include "base/core/spatial_geometry.h"
#include "base/core/text.h"
#include "kuz/commands/picks/map_picks.h"
#include "kuz/construct/field_values.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/code_annotations.h"
#include "kuz/model/code_lookup.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/placed_texts.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/snapping.h"
#include "kuz/selection/selection_transforms.h"
#include "kuz/window/mode_table.h"
#include "platform/ui_port.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace zov::kuz::window::picks {

namespace {

Position3 position(const PickedPoint& p) {
    return {p.x, p.y, isUndefinedReal(p.z) ? 0.0 : p.z};
}

// ---- 201: the polygon of the selection and the area (the construction family's own
// mode measures the distance, 201/3) ----

void polygonDown(KuzEditor& e, const MapMouse& m) {
    e.wr_status(e.functionName);
    e.host().setMapCursor(MapCursor::PntCirc);
    setMenuDrawing(e);
    if (m.button == MouseButton::Right)
        return;
    SnappedClick c;
    if (!e.autoSnap) {
        c = snappedClick(e, m.pixel, activeHeight());
    } else {
        const WorldPoint w = e.pixelToWorld(m.pixel);
        c.p = {w.x, w.y, activeHeight()};
        c.pixel = m.pixel;
        PickState& s = pickState(e);
        // The point the hover shows under the resting pointer, taken without a dialog.
        if (const punkttype* hover = findPointAtPixel(e.model, e.model.view, e.snap.pickRadius,
                                                      m.pixel, nullptr, &s.index)) {
            c.p = {hover->xp, hover->yp, hover->zp};
            c.point = hover;
        }
    }
    e.model.addDrawVertex("", c.p.x, c.p.y, c.p.z);
    char prompt[32];
    std::snprintf(prompt, sizeof prompt, " Udpeg %2d. punkt", e.model.drawCount + 1);
    e.wr_prompt(prompt);
    e.rubberBand = true;
    e.host().rubberBandChanged();
}

// The polygon and the area by points: the band from the last point.
void polygonMove(KuzEditor& e, const MapMouse& m) {
    bandFromLastVertex(e, m.pixel, rubberColour());
}

// ---- 500, 504, 506: a table, coordinate texts or a legend at the click ----

void placementDown(KuzEditor& e, const MapMouse& m) {
    if (e.inMode(mode::coordinateTexts) && rightEnds(e, m))
        return;
    const SnappedClick c = snappedClick(e, m.pixel, activeHeight());
    e.pickPoint1 = c.p;
    Position3 at = position(c.p);
    if (e.inMode(mode::coordinateList)) {
        e.InfoState();
        addCoordinateTable(e.model, at);
    } else if (e.inMode(mode::coordinateTexts)) {
        addCoordinateLabels(e.model, at);
    } else {
        e.InfoState();
        addCodeLegend(e.model, at);
    }
    e.model.dataChanged = true;
    e.plotpunkter();
}

// ---- 503: a new vertex in a picked line, handed to the drawing mode ----

void newVertexDown(KuzEditor& e, const MapMouse& m) {
    const WorldPoint w = plainWorld(e, m.pixel);
    e.model.newXp = w.x;
    e.model.newYp = w.y;
    bool aborted = false;
    punkttype* picked = pointPick(e, m.pixel, aborted);
    if (!picked && !aborted) {
        const LineHit l = linePick(e, m.pixel, false);
        // The line pick gives the vertex that ends the segment: the new vertex goes in
        // after the segment's first one (after an area's last one on its closing side).
        picked = l.closingSide ? l.vertex : l.from;
    }
    if (!picked)
        return;
    putPointerBack(e, m.pixel);
    const CodeLookup& codes = e.model.codes();
    const std::string code = codes.codeTableKey(picked->pkode.view());
    // A picked vertex that ends its line (digit 6, 8 or 9) hands that digit on to the new
    // vertex; the drawing mode does so when it places the vertex, so that leaving without
    // one changes nothing.
    const char kept = codes.splitCodeSuffix(picked->pkode.view()).geometry;
    PickState& s = pickState(e);
    s.insertAfter = picked;
    s.insertDigit = kept;
    keepHandles(e);
    e.model.newPointCode = makePointCode(codes, code, kept, '0');
    e.model.activeCode = code;
    e.newType = 11;
    e.setState(mode::drawing);
    e.wr_prompt(" Udpeg placering");
    if (kept == '1' || kept == '2' || kept == '8') {
        e.pickPoint1 = {picked->xp, picked->yp, picked->zp};
        if (picked->next)
            e.pickPoint2 = {picked->next->xp, picked->next->yp, picked->next->zp};
        e.rubberBand = true;
    }
}

// ---- 505: another catalogue appended, scaled and moved to the click ----

std::optional<std::array<double, 3>> scaleFactors(KuzEditor& e) {
    std::array<double, 3> f{1.0, 1.0, 1.0};
    PickDialogPort* port = dialogs(e);
    if (!port)
        return f;
    const std::optional<std::array<std::string, 3>> typed = port->scaleFactors();
    if (!typed)
        return f; // any other close keeps the factors at 1
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<double> v = construct::fieldNumber((*typed)[i]);
        if (!v) {
            // Never scale by the undefined value of a field that is no number.
            platform::ui().showError(construct::illegalInputText);
            return std::nullopt;
        }
        f[i] = *v;
    }
    return f;
}

void fetchAndPlaceDown(KuzEditor& e, const MapMouse& m) {
    const SnappedClick c = snappedClick(e, m.pixel, activeHeight());
    const std::optional<std::array<double, 3>> f = scaleFactors(e);
    if (!f)
        return;
    platform::FileRequest request;
    request.caption = "Hent punktfil";
    request.filter = "Punktfiler|*.pkt;*.PKT|Alle filer|*.*";
    const std::optional<std::string> file = platform::ui().selectFile(request);
    if (!file)
        return;
    punkttype* lastPoint = e.model.pointTail;
    txt_type* lastText = e.model.textTail;
    LoadOptions options;
    options.append = true;
    options.takeViews = false; // the user's views stay
    if (!loadCatalogue(e.model, *file, options))
        return;
    const double zShift = isUndefinedReal(c.p.z) ? 0 : c.p.z;
    for (punkttype* p = lastPoint ? lastPoint->next : e.model.pointHead; p; p = p->next) {
        p->xp = p->xp * (*f)[1] + c.p.x;
        p->yp = p->yp * (*f)[0] + c.p.y;
        if (!isUndefinedReal(p->zp))
            p->zp = p->zp * (*f)[2] + zShift;
        e.model.dataExtents.extend(p->xp, p->yp, p->zp);
    }
    for (txt_type* t = lastText ? lastText->next : e.model.textHead; t; t = t->next) {
        t->xp = t->xp * (*f)[1] + c.p.x;
        t->yp = t->yp * (*f)[0] + c.p.y;
        t->size = static_cast<std::int32_t>(std::nearbyint(t->size * (*f)[0]));
        e.model.dataExtents.extend(t->xp, t->yp, undefinedReal);
    }
    changed(e);
    e.InfoState();
    e.plotpunkter();
}

// ---- 507-510: points in space from picked lines and areas ----

base::Vector3 vec(const punkttype* p) {
    return {p->xp, p->yp, isUndefinedReal(p->zp) ? 0.0 : p->zp};
}

// The first `n` vertices of the object from `first` on.
std::vector<const punkttype*> firstVertices(const punkttype* first, std::size_t n) {
    std::vector<const punkttype*> out;
    for (const punkttype* p = first; p && out.size() < n; p = p->next) {
        if (p->slettet != 0 || !p->vis)
            continue;
        out.push_back(p);
        if (Model::endsObject(p->gkod))
            break;
    }
    return out;
}

punkttype* newPointAt(KuzEditor& e, const base::Vector3& at, char digit) {
    construct::GeometryWork w = work(e);
    return construct::appendPoint(w, construct::numberAfterLastPoint(w),
                                  construct::activeCodeWith(w, digit), at.x, at.y, at.z);
}

// The inside test of 507 and 510: the first triangle, else the second of a four-cornered
// area.
bool insideArea(KuzEditor& e, const punkttype* area, const base::Vector3& x) {
    const std::vector<const punkttype*> v = firstVertices(area, 4);
    if (v.size() < 3)
        return false;
    if (base::insideTriangle3D(x, vec(v[0]), vec(v[1]), vec(v[2])))
        return true;
    return e.model.areaVertexCount(area) == 4 && v.size() == 4 &&
           base::insideTriangle3D(x, vec(v[0]), vec(v[2]), vec(v[3]));
}

void lineThroughArea(KuzEditor& e, const punkttype* line, const punkttype* area) {
    const std::vector<const punkttype*> l = firstVertices(line, 2);
    const std::vector<const punkttype*> a = firstVertices(area, 3);
    if (l.size() < 2 || a.size() < 3)
        return;
    base::Vector3 x;
    bool parallel = false;
    base::linePlaneIntersection(vec(a[0]), vec(a[1]), vec(a[2]), vec(l[0]), vec(l[1]), x, parallel);
    if (parallel) {
        e.wr_status("Linje og flade er parallelle");
        return;
    }
    newPointAt(e, x, '0');
    changed(e);
    e.plotpunkter();
    e.wr_status(insideArea(e, area, x) ? "Inde" : "Ude");
}

void lineAndLine(KuzEditor& e, const punkttype* first, const punkttype* second) {
    const std::vector<const punkttype*> l1 = firstVertices(first, 2);
    const std::vector<const punkttype*> l2 = firstVertices(second, 2);
    if (l1.size() < 2 || l2.size() < 2)
        return;
    base::Vector3 c1, c2;
    if (!base::closestPointsOfLines3D(vec(l1[0]), vec(l1[1]), vec(l2[0]), vec(l2[1]), c1, c2)) {
        e.wr_status("Linjerne er parallelle");
        return;
    }
    constexpr double tol = 1e-6;
    const double d = base::distance3D(c1, c2);
    newPointAt(e, c1, d >= tol ? '1' : '0');
    if (d > tol)
        newPointAt(e, c2, '9');
    changed(e);
}

void pointOntoArea(KuzEditor& e, const punkttype* point, const punkttype* area) {
    const std::vector<const punkttype*> a = firstVertices(area, 3);
    base::Vector3 x;
    if (a.size() < 3 || !base::projectOntoPlane(vec(a[0]), vec(a[1]), vec(a[2]), vec(point), x))
        return;
    newPointAt(e, x, '0');
    changed(e);
}

void lineThroughGroup(KuzEditor& e, const punkttype* line, const punkttype* area) {
    const std::vector<const punkttype*> l = firstVertices(line, 2);
    if (l.size() < 2)
        return;
    const int group = area->grp;
    std::vector<base::Vector3> made;
    int previous = 9;
    for (const punkttype* p = e.model.pointHead; p; p = p->next) {
        const bool starts = p->gkod == 1 && Model::endsObject(previous);
        previous = p->gkod;
        if (!starts || p->slettet != 0 || p->grp != group)
            continue;
        const int corners = e.model.areaVertexCount(p);
        if (corners != 3 && corners != 4)
            continue;
        const std::vector<const punkttype*> a = firstVertices(p, 3);
        if (a.size() < 3)
            continue;
        base::Vector3 x;
        bool parallel = false;
        base::linePlaneIntersection(vec(a[0]), vec(a[1]), vec(a[2]), vec(l[0]), vec(l[1]), x,
                                    parallel);
        if (!parallel && insideArea(e, p, x))
            made.push_back(x);
    }
    // Added after the walk, so that the walk never meets its own new points.
    for (const base::Vector3& x : made)
        newPointAt(e, x, '0');
    if (!made.empty())
        changed(e);
}

void spaceDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    PickState& s = pickState(e);
    const WorldPoint w = plainWorld(e, m.pixel);
    e.model.newXp = w.x;
    e.model.newYp = w.y;
    if (e.clickStep != 2) {
        const ObjectHit h = objectPick(e, m.pixel, !e.inMode(mode::pointOnArea3D), false);
        putPointerBack(e, m.pixel);
        punkttype* hit = e.inMode(mode::pointOnArea3D) ? h.point : objectStart(e, h.point, true);
        if (!hit)
            return;
        s.object1 = hit;
        keepHandles(e);
        e.clickStep = 2;
        e.wr_prompt(e.inMode(mode::lineLine3D)        ? "Udpeg linje"
                    : e.inMode(mode::lineAreaGroup3D) ? "Udpeg flade i gruppe"
                                                      : "Udpeg flade");
        return;
    }
    const ObjectHit h = objectPick(e, m.pixel, true, false);
    putPointerBack(e, m.pixel);
    if (!h.point)
        return; // the step stays 2
    punkttype* second = objectStart(e, h.point, true);
    punkttype* first = handleValid(e, s.object1) ? s.object1 : nullptr;
    if (second && first) {
        s.object2 = second;
        if (e.inMode(mode::lineArea3D))
            lineThroughArea(e, first, second);
        else if (e.inMode(mode::lineLine3D))
            lineAndLine(e, first, second);
        else if (e.inMode(mode::pointOnArea3D))
            pointOntoArea(e, first, second);
        else
            lineThroughGroup(e, first, second);
        if (!e.inMode(mode::lineArea3D))
            e.plotpunkter();
    }
    e.clickStep = 1;
    if (e.inMode(mode::lineArea3D))
        e.wr_prompt("Udpeg linje");
}

// ---- 601-603: text attributes and placement ----

void textAttributesDown(KuzEditor& e, const MapMouse& m) {
    txt_type* t = pickText(e.model, e.model.view, e.snap.pickRadius, m.pixel, "Kode");
    if (!t)
        return;
    base::EditorSettings& settings = base::editorSettings();
    if (e.inMode(mode::editTextAttributes)) {
        t->size = settings.textSize;
        t->rot = settings.textRotation;
        t->just = settings.textJustification;
    } else {
        settings.textSize = t->size;
        settings.textRotation = t->rot;
        settings.textJustification = t->just & 0xFFFF;
    }
    e.model.dataChanged = true;
    e.plotpunkter();
}

void placeTextDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    setMenuDrawing(e);
    e.snap.options.placingText = true;
    const SnappedClick c = snappedClick(e, m.pixel, activeHeight());
    txt_type& tpl = e.model.textTemplate;
    if (c.snapped) {
        putPointerBack(e, m.pixel);
        // A snap to a line with "Snap vinkel" ticked lays the text along the line.
        tpl.rot = e.snap.options.angleSnap ? e.snap.options.snapAngle
                                           : base::editorSettings().textRotation;
    }
    e.snap.options.angleSnap = false;
    e.snap.options.orthoDistanceSnap = false;
    e.snap.options.placingText = false;
    tpl.xp = c.p.x;
    tpl.yp = c.p.y;
    e.model.addText();
    e.model.dataChanged = true;
    e.plotpunkter();
}

void calculatorDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    setMenuDrawing(e);
    const SnappedClick c = snappedClick(e, m.pixel, activeHeight());
    e.model.activeGroup = highestGroupNumber(e.model) + 1;
    if (PickDialogPort* port = dialogs(e))
        port->placeCalculatorObject(c.p.x, c.p.y, c.p.z);
    e.model.dataChanged = true;
    e.plotpunkter();
}

// ---- 778, 779: select and deselect by click ----

void selectDown(KuzEditor& e, const MapMouse& m) {
    const bool on = e.inMode(mode::selectPoint);
    bool aborted = false;
    if (punkttype* p = pointPick(e, m.pixel, aborted)) {
        e.model.setSelected(p, on);
        putPointerBack(e, on ? e.model.view.worldToScreen(p->xp, p->yp) : m.pixel);
        return;
    }
    if (!aborted)
        if (txt_type* t = pickText(e.model, e.model.view, e.snap.pickRadius, m.pixel, "Kode")) {
            e.model.setSelected(t, on);
            putPointerBack(e, on ? e.model.view.worldToScreen(t->xp, t->yp) : m.pixel);
            return;
        }
    putPointerBack(e, m.pixel);
}

} // namespace

void registerPlacementModes(ModeTable& modes) {
    modes.add({mode::polygonPicks,
               "polygon and area by points",
               MapCursor::XHair1,
               polygonDown,
               {},
               polygonMove,
               {}});
    modes.add(
        {mode::coordinateList, "coordinate table", MapCursor::XHair1, placementDown, {}, {}, {}});
    modes.add(
        {mode::newVertex, "a new vertex in a line", MapCursor::XHair1, newVertexDown, {}, {}, {}});
    modes.add(
        {mode::coordinateTexts, "coordinate texts", MapCursor::XHair1, placementDown, {}, {}, {}});
    modes.add(
        {mode::fetchAndPlace, "fetch and place", MapCursor::XHair1, fetchAndPlaceDown, {}, {}, {}});
    modes.add({mode::legend, "code legend", MapCursor::XHair1, placementDown, {}, {}, {}});
    for (ModePair pair :
         {mode::lineArea3D, mode::lineLine3D, mode::pointOnArea3D, mode::lineAreaGroup3D})
        modes.add({pair,
                   "points in space from lines and areas",
                   MapCursor::XHair1,
                   spaceDown,
                   {},
                   {},
                   {}});
    modes.add({mode::textAttributes,
               "text attributes",
               MapCursor::XHair1,
               textAttributesDown,
               {},
               {},
               {}});
    modes.add({mode::placeNewTexts,
               "place the new text",
               MapCursor::DrawText,
               placeTextDown,
               {},
               {},
               {}});
    modes.add({mode::placeCalculatorObjects,
               "place the calculator object",
               MapCursor::XHair1,
               calculatorDown,
               {},
               {},
               {}});
    modes.add({mode::selectPoint, "select by click", MapCursor::XHair1, selectDown, {}, {}, {}});
    modes.add(
        {mode::deselectPoint, "deselect by click", MapCursor::XHair1, selectDown, {}, {}, {}});
}

} // namespace zov::kuz::window::picks
