// The clicks of the construction family's modes: the routine picks of the command table's
// modes and the picks of the dialogs' own buttons.

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/commands/construction/construction_command_table.h"
#include "kuz/commands/construction/construction_internal.h"
#include "kuz/construct/circles.h"
#include "kuz/construct/derived_points.h"
#include "kuz/construct/line_strings.h"
#include "kuz/model/snapping.h"
#include "kuz/model/terrain.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace zov::kuz::window::construction {

using namespace platform::literals;
namespace cs = construct;

ConstructState& stateOf(KuzEditor& e) {
    return e.ports.state<ConstructState>();
}

ConstructPort* portOf(KuzEditor& e) {
    return e.ports.find<ConstructPort>();
}

std::string cp(std::string_view utf8) {
    return platform::utf8ToCp1252(utf8);
}

MapPick pickAt(KuzEditor& e, PixelPoint pixel) {
    const WorldPoint w = e.pixelToWorld(pixel);
    MapPick pick{w.x, w.y, base::editorSettings().activeHeight, {}, nullptr};
    e.snap.options.heightSnap = e.heightSnap;
    const SnapResult r =
        snapToPointOrLine(e.model, e.snap, e.snapDialogs(), pixel, pick.x, pick.y, pick.z);
    if (r.snapped)
        e.host().movePointer(pixel);
    if (r.point) {
        pick.snapped = r.point;
        pick.number = base::trimBlanks(r.point->pktnr.view());
    }
    return pick;
}

const punkttype* pointAt(KuzEditor& e, PixelPoint pixel, const MapPick* snapped) {
    if (snapped && snapped->snapped)
        return snapped->snapped;
    return findPointAtPixel(e.model, e.model.view, e.snap.pickRadius, pixel, nullptr);
}

const punkttype* firstVertexOfObject(const Model& model, const punkttype* hit) {
    if (!hit)
        return nullptr;
    const std::vector<punkttype*> vertices = cs::objectOf(model, hit);
    return vertices.size() > 1 ? vertices.front() : nullptr;
}

void finishRedraw(KuzEditor& e, bool changed) {
    if (changed) {
        e.model.dataChanged = true;
        if (e.model.pointCount > 5000)
            e.model.blocksStale = true;
    }
    e.plotpunkter();
}

cs::PlanePoint plane(const MapPick& p) {
    return {p.x, p.y};
}
cs::PlanePoint3 plane3(const MapPick& p) {
    return {p.x, p.y, p.z};
}

// The pick of a click at steps 1 to `lastStep` (0: no step picks); a right click leaves the
// mode.
std::optional<MapPick> stepPick(KuzEditor& e, const MapMouse& m, int lastStep) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return std::nullopt;
    }
    if (e.clickStep < 1 || e.clickStep > lastStep)
        return std::nullopt;
    return pickAt(e, m.pixel);
}

void circleCentreDown(KuzEditor& e, const MapMouse& m) {
    const std::optional<MapPick> picked = stepPick(e, m, 3);
    if (!picked)
        return;
    const int step = e.clickStep;
    const MapPick& pick = *picked;
    cs::GeometryWork& w = constructionWork(e);
    w.circlePoints[step - 1] = plane(pick);
    w.pickedNumbers[step - 1] = pick.number;
    if (step < 3) {
        e.clickStep = step + 1;
        e.rubberBand = step == 2;
        e.wr_prompt(step == 1 ? "Udpeg 2. punkt på cirkel"_cp : "Udpeg 3. punkt på cirkel"_cp);
        return;
    }
    e.rubberBand = false;
    const bool made = cs::circleCentreFrom3Points(w);
    finishRedraw(e, made);
    e.clickStep = 1;
    e.wr_prompt("Udpeg 1. punkt på cirkel"_cp);
}

// Two picks, then the routine of the mode's row, then Info.
void twoPickDown(KuzEditor& e, const MapMouse& m) {
    const ConstructionCommand* row = constructionCommandOfMode(e.mode());
    const std::optional<MapPick> picked = stepPick(e, m, row ? 2 : 0);
    if (!picked)
        return;
    const int step = e.clickStep;
    const MapPick& pick = *picked;
    ConstructState& s = stateOf(e);
    cs::GeometryWork& w = constructionWork(e);
    s.picks[step - 1] = pick;
    if (step == 1) {
        w.pickedPoint1 = plane3(pick);
        w.pickedNumbers[0] = pick.number;
        e.clickStep = 2;
        if (row->firstPicked)
            row->firstPicked(e);
        e.wr_prompt(cp(row->secondPrompt));
        return;
    }
    w.pickedPoint2 = plane(pick);
    w.pickedNumbers[1] = pick.number;
    const PickOutcome outcome = row->finish(e, s.picks[0], pick);
    if (outcome == PickOutcome::Stay)
        return;
    finishRedraw(e, outcome == PickOutcome::Made);
    e.InfoState();
}

void circleLineDown(KuzEditor& e, const MapMouse& m) {
    const std::optional<MapPick> picked = stepPick(e, m, 3);
    if (!picked)
        return;
    const int step = e.clickStep;
    const MapPick& pick = *picked;
    cs::GeometryWork& w = constructionWork(e);
    if (step == 1) {
        w.pickedPoint1 = plane3(pick);
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt på linie"_cp);
        return;
    }
    if (step == 2) {
        w.pickedPoint2 = plane(pick);
        e.clickStep = 3;
        e.wr_prompt("Udpeg punkt på cirkel"_cp);
        return;
    }
    if (const punkttype* circle = firstVertexOfObject(e.model, pointAt(e, m.pixel, &pick)))
        finishRedraw(e, cs::circleLineIntersection(w, circle));
    e.InfoState();
}

// Two points (the mid point) or two line strings (the centre line) by a point pick (either
// button); step 1 again.
void twoObjectsDown(KuzEditor& e, const MapMouse& m) {
    const int step = e.clickStep;
    if (step != 1 && step != 2)
        return;
    const bool line = e.inMode(mode::centreLine);
    const punkttype* hit = pointAt(e, m.pixel);
    const punkttype* picked = line ? firstVertexOfObject(e.model, hit) : hit;
    if (line)
        e.host().movePointer(m.pixel);
    if (!picked)
        return;
    ConstructState& s = stateOf(e);
    if (step == 1) {
        s.firstObject = picked;
        e.clickStep = 2;
        e.wr_prompt(line ? "Udpeg 2. liniefølge"_cp : "Udpeg 2. punkt"_cp);
        return;
    }
    cs::GeometryWork& w = constructionWork(e);
    const bool made = line ? cs::centreLine(w, s.firstObject, picked, s.heightMode) > 0
                           : cs::midPoint(w, *s.firstObject, *picked, s.heightMode) != nullptr;
    finishRedraw(e, made);
    s.firstObject = nullptr;
    e.clickStep = 1;
    if (!line)
        e.wr_prompt("Udpeg 1. punkt");
}

// From the second click on each one measures the leg from the vertex before it.
void distanceDown(KuzEditor& e, const MapMouse& m) {
    e.wr_status(e.functionName);
    e.host().setMapCursor(MapCursor::PntCirc);
    e.mapMenu = MapMenu::Drawing;
    e.host().setMapMenu(e.mapMenu);
    if (m.button == MouseButton::Right)
        return; // the end is on the drawing pop-up menu
    MapPick pick = pickAt(e, m.pixel);
    if (pick.number.empty())
        pick.number = "Pkt";
    ConstructPort* port = portOf(e);
    Model& model = e.model;
    if (!model.drawTail) {
        stateOf(e).sums = {};
        if (port)
            port->distanceStart(pick);
    } else if (port) {
        const punkttype& last = *model.drawTail;
        const MapPick from{last.xp, last.yp, last.zp, base::trimBlanks(last.pktnr.view()), nullptr};
        port->distanceLeg(from, pick);
    }
    model.addDrawVertex(pick.number, pick.x, pick.y, pick.z);
    const std::string next = std::to_string(model.drawCount + 1);
    e.wr_prompt(" Udpeg " + std::string(next.size() < 2 ? 1 : 0, ' ') + next + ". punkt");
    e.rubberBand = true;
}

// Either button.
void terrainHeightDown(KuzEditor& e, const MapMouse& m) {
    const WorldPoint w = e.pixelToWorld(m.pixel);
    stateOf(e).picks[0] = {w.x, w.y, undefinedReal, {}, nullptr};
    const std::optional<double> z = terrainHeightAt(e.model, w.x, w.y);
    platform::ui().showInfo("Kote: " +
                            base::trimBlanks(base::formatHeight(z.value_or(undefinedReal))));
}

namespace {

void newPointPickDown(KuzEditor& e, const MapMouse& m) {
    ConstructPort* port = portOf(e);
    const std::optional<MapPick> pick = stepPick(e, m, port ? 3 : 0);
    if (!pick)
        return;
    const int step = e.clickStep;
    port->newPointPicked(step, *pick);
    ConstructState& s = stateOf(e);
    if (step == 1) {
        startNewPointPick(e, s.newPointKind, 2);
    } else if (step == 2) {
        // "&Udpeg": the approximate new point, once both base points have numbers.
        if (!port->newPointBaseReady()) {
            platform::ui().showError(cs::texts::pickBasePointsFirst);
            return;
        }
        startNewPointPick(e, s.newPointKind, 3);
    } else {
        e.InfoState();
        e.clickStep = 0;
    }
}

void constructionPointDown(KuzEditor& e, const MapMouse& m) {
    ConstructPort* port = portOf(e);
    std::optional<MapPick> picked = stepPick(e, m, port ? 4 : 0);
    if (!picked)
        return;
    const int step = e.clickStep;
    MapPick& pick = *picked;
    if (pick.number.empty())
        pick.number = step == 1 ? "P1" : "P2";
    stateOf(e).picks[step - 1] = pick;
    port->constructionPointPicked(step, pick);
}

// Either button picks the segment under the click.
void constructionLineDown(KuzEditor& e, const MapMouse& m) {
    ConstructPort* port = portOf(e);
    if (!port || (!e.inMode(mode::firstLine) && !e.inMode(mode::secondLine)))
        return;
    const WorldPoint w = e.pixelToWorld(m.pixel);
    const SegmentPick seg = pickLineSegment(e.model, e.snap, e.snapDialogs(), m.pixel, w.x, w.y, 0,
                                            '0', e.model.textTemplate.size);
    if (!seg.found || !seg.from || !seg.to)
        return;
    const int line = e.inMode(mode::firstLine) ? 1 : 2;
    port->constructionLinePicked(line, *seg.from, *seg.to);
    if (line == 1)
        startConstructionLinePick(e, 2);
}

void transformationPickDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    if (ConstructPort* port = portOf(e))
        port->transformationPicked(pickAt(e, m.pixel));
}

} // namespace

void registerDialogPickModes(ModeTable& modes) {
    using C = MapCursor;
    modes.add({mode::constructionPoints,
               "construction points",
               C::XHair1,
               constructionPointDown,
               {},
               {},
               {}});
    modes.add({mode::transformationPoint,
               "common-point pick",
               C::XHair1,
               transformationPickDown,
               {},
               {},
               {}});
    for (ModePair pair : {mode::newPointCircles, mode::newPointOrthogonal, mode::newPointPolar})
        modes.add({pair, "new point", C::XHair1, newPointPickDown, {}, newPointMove, {}});
    modes.add({mode::firstLine, "first line", C::XHair1, constructionLineDown, {}, {}, {}});
    modes.add({mode::secondLine, "second line", C::XHair1, constructionLineDown, {}, {}, {}});
}

} // namespace zov::kuz::window::construction
