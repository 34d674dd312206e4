#include "kuz/commands/picks/turns_and_text_vectors.h"

#include "kuz/commands/picks/map_picks.h"
#include "kuz/commands/terrain/terrain_commands.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/snapping.h"
#include "kuz/selection/area_group.h"
#include "kuz/selection/rotate_3d.h"
#include "kuz/window/command_table.h"
#include "kuz/window/mode_table.h"
#include "platform/cp1252.h"

namespace zov::kuz::window {

using namespace platform::literals;

namespace picks {
namespace {

// ---- 929: the area group of the picked area falls apart into its areas ----

void dissolveDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    const WorldPoint w = plainWorld(e, m.pixel);
    e.model.newXp = w.x;
    e.model.newYp = w.y;
    // The point pick, else the area's side under the click as the line snap finds it.
    const ObjectHit h = objectPick(e, m.pixel, true, false);
    if (!h.point || !objectStart(e, h.point, false)) {
        if (!h.aborted)
            objectNotFound();
        return;
    }
    if (selection::dissolveAreaGroup(e.model) > 0)
        changed(e);
    e.plotpunkter();
}

// ---- 949, 950: the selection turned about an axis through two picks ----

selection::AxisPoint axisPoint(const PickedPoint& p) {
    return {p.x, p.y, isUndefinedReal(p.z) ? 0.0 : p.z};
}

void rotationDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    // The placement point, never on the terrain.
    const SnappedClick c = snappedClick(e, m.pixel, activeHeight());
    if (e.clickStep != 2) {
        e.pickPoint1 = c.p;
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt p\xE5 rotations-linie");
        return;
    }
    e.pickPoint2 = c.p;
    const TerrainState& s = e.ports.state<TerrainState>();
    const selection::AxisPoint first = axisPoint(e.pickPoint1), second = axisPoint(e.pickPoint2);
    bool turned = false;
    if (e.inMode(mode::rotate3D)) {
        turned = selection::rotateSelected3D(e.model, false, s.rotationAngle, first, second);
    } else {
        // The faces of the revolution form a group of their own; coinciding axis points
        // are reported once and leave the group as it was.
        const std::int32_t group = e.model.activeGroup;
        e.model.activeGroup = highestGroupNumber(e.model) + 1;
        for (int step = 0; step < s.stepCount; ++step) {
            if (!selection::rotateSelected3D(e.model, true, s.rotationAngle, first, second))
                break;
            turned = true;
        }
        if (!turned)
            e.model.activeGroup = group;
    }
    e.InfoState();
    if (turned)
        changed(e);
    e.plotpunkter();
}

// ---- 1001 and "Spl&it": texts and symbols into line objects ----

int vectorise(KuzEditor& e, const VectorTarget& target) {
    TextVectorPort* port = e.ports.find<TextVectorPort>();
    if (!port)
        return 0;
    return addOutlinePoints(e.model, port->outline(e, target), activeHeight());
}

void vectorDown(KuzEditor& e, const MapMouse& m) {
    if (rightEnds(e, m))
        return;
    bool aborted = false;
    VectorTarget target;
    if (punkttype* p = pointPick(e, m.pixel, aborted)) {
        // Only a single point is drawn with its symbol; a vertex has none to turn.
        if (p->gkod != 0)
            return;
        target.point = p;
    } else if (!aborted) {
        target.text = pickText(e.model, e.model.view, e.snap.pickRadius, m.pixel, "Kode");
    }
    if (!target.point && !target.text)
        return;
    if (vectorise(e, target) > 0)
        changed(e);
    e.plotpunkter();
}

void textToVectorCommand(KuzEditor& e) {
    e.functionName = "Tekst til vektor";
    e.wr_status(e.functionName);
    e.results.writeResultHeader(e.functionName);
    e.setState(mode::splitTextsIntoLines);
    e.clickStep = 1;
    e.wr_prompt("Udpeg tekst");
}

// Each selected text, then each selected single point, with the view centred on it as
// the outline is read; the view the user had comes back afterwards.
void explodeCommand(KuzEditor& e) {
    TextVectorPort* port = e.ports.find<TextVectorPort>();
    if (!port)
        return;
    const ViewState kept = e.model.view;
    const int made = explodeTextsAndSymbols(
        e.model,
        [&](const VectorTarget& target) {
            double x = 0, y = 0;
            if (!targetPosition(e.model, target, x, y))
                return std::vector<OutlinePoint>{};
            centreViewOn(e.model.view, x, y);
            e.model.view.initTrans();
            return port->outline(e, target);
        },
        activeHeight());
    e.model.view = kept;
    if (made > 0)
        changed(e);
    e.plotpunkter();
}

} // namespace
} // namespace picks

void registerPickModesMore(ModeTable& modes) {
    modes.add({mode::dissolveAreaGroup,
               "dissolve an area group",
               MapCursor::XHair1,
               picks::dissolveDown,
               {},
               {},
               {}});
    modes.add({mode::rotate3D, "rotate in 3D", MapCursor::XHair1, picks::rotationDown, {}, {}, {}});
    modes.add({mode::revolutionObject,
               "revolution object",
               MapCursor::XHair1,
               picks::rotationDown,
               {},
               {},
               {}});
    modes.add({mode::splitTextsIntoLines,
               "split texts and symbols into lines",
               MapCursor::XHair1,
               picks::vectorDown,
               {},
               {},
               {}});
}

void registerPickCommandsMore(CommandTable& c) {
    c.add({"TekstSplit1Click", "&Tekst", "S&plit", "", picks::textToVectorCommand, {}});
    c.add({"Split3Click", "V&algte/&Tekster", "Spl&it", "", picks::explodeCommand, {}});
}

} // namespace zov::kuz::window
