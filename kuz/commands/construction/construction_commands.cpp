#include "kuz/commands/construction/construction_commands.h"

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/commands/construction/polygon_commands.h"
#include "kuz/construct/area_division.h"
#include "kuz/construct/circles.h"
#include "kuz/construct/construct_commands.h"
#include "kuz/construct/derived_points.h"
#include "kuz/construct/hatching.h"
#include "kuz/construct/line_strings.h"
#include "kuz/construct/measuring.h"
#include "kuz/construct/menu_computations.h"
#include "kuz/construct/profiles.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/snapping.h"
#include "kuz/model/terrain.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zov::kuz::window {

using namespace platform::literals;
namespace cs = construct;

namespace {

ConstructState& stateOf(KuzEditor& e) {
    return e.ports.state<ConstructState>();
}

ConstructPort* portOf(KuzEditor& e) {
    return e.ports.find<ConstructPort>();
}

// The table's texts are UTF-8; the window's are Windows-1252.
std::string cp(std::string_view utf8) {
    return platform::utf8ToCp1252(utf8);
}

// " > " between the levels of the table's menu path, '/' in the command table's; a slash
// inside a level's name ("&Cirkel/bue") would split it, so it reads " og " there.
std::string menuPath(std::string_view utf8) {
    std::string path = cp(utf8);
    for (std::size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 4))
        path.replace(at, 1, " og ");
    for (std::size_t at = path.find(" > "); at != std::string::npos; at = path.find(" > "))
        path.replace(at, 3, "/");
    return path;
}

std::string trimmedPointNumber(const punkttype& p) {
    return base::trimBlanks(p.pktnr.view());
}

// A click of the construction picks: the net-rounded position, the active height, then
// snapped to a point or a line when snapping is on.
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
        pick.number = trimmedPointNumber(*r.point);
    }
    return pick;
}

// The point under the click (the snapped one first), or nothing.
const punkttype* pointAt(KuzEditor& e, PixelPoint pixel, const MapPick* snapped = nullptr) {
    if (snapped && snapped->snapped)
        return snapped->snapped;
    return findPointAtPixel(e.model, e.model.view, e.snap.pickRadius, pixel, nullptr);
}

// The first vertex of the object that holds `hit`; single points are refused.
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

bool refuseConstructionWithoutSelection(KuzEditor& e) {
    if (e.model.selectedCount != 0)
        return false;
    platform::ui().showError(cs::noSelectionText);
    e.InfoState();
    return true;
}

// ---- the dialogs' picks ----

void newPointPickDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    ConstructPort* port = portOf(e);
    const int step = e.clickStep;
    if (!port || step < 1 || step > 3)
        return;
    const MapPick pick = pickAt(e, m.pixel);
    port->newPointPicked(step, pick);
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
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    ConstructPort* port = portOf(e);
    const int step = e.clickStep;
    if (!port || step < 1 || step > 4)
        return;
    MapPick pick = pickAt(e, m.pixel);
    if (pick.number.empty())
        pick.number = step == 1 ? "P1" : "P2";
    stateOf(e).picks[step - 1] = pick;
    port->constructionPointPicked(step, pick);
}

// Modes 13/1 and 13/2: either button picks the segment under the click.
void constructionLineDown(KuzEditor& e, const MapMouse& m) {
    ConstructPort* port = portOf(e);
    if (!port || (e.substate != 1 && e.substate != 2))
        return;
    const WorldPoint w = e.pixelToWorld(m.pixel);
    const SegmentPick seg = pickLineSegment(e.model, e.snap, e.snapDialogs(), m.pixel, w.x, w.y, 0,
                                            '0', e.model.textTemplate.size);
    if (!seg.found || !seg.from || !seg.to)
        return;
    const int line = e.substate;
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

// ---- picks that end in a routine ----

// 12/4: three points on the circle; the centre is made and the mode stays.
void circleCentreDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    const int step = e.clickStep;
    if (step < 1 || step > 3)
        return;
    const MapPick pick = pickAt(e, m.pixel);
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

// 12/8, 12/10, 12/9, 12/13: two picks, then the routine, then Info.
void twoPointDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    const int step = e.clickStep;
    if (step != 1 && step != 2)
        return;
    const MapPick pick = pickAt(e, m.pixel);
    ConstructState& s = stateOf(e);
    cs::GeometryWork& w = constructionWork(e);
    s.picks[step - 1] = pick;
    if (step == 1) {
        w.pickedPoint1 = plane3(pick);
        w.pickedNumbers[0] = pick.number;
        e.clickStep = 2;
        if (e.substate == 8) {
            if (ConstructPort* port = portOf(e))
                port->showRadius();
            e.rubberBand = false;
            e.mapMenu = MapMenu::Drawing;
            e.host().setMapMenu(e.mapMenu);
            e.wr_prompt("Udpeg punkt på cirkel"_cp);
        } else {
            e.wr_prompt(e.substate == 10 ? "Udpeg 2. punkt på cirkel"_cp : "Udpeg 2. punkt"_cp);
        }
        return;
    }
    w.pickedPoint2 = plane(pick);
    w.pickedNumbers[1] = pick.number;
    bool changed = false;
    switch (e.substate) {
    case 8:
        changed = cs::circleFromCentreAndPoint(w);
        break;
    case 10:
        changed = cs::arcFromTwoPointsAndRadius(w);
        break;
    case 2: {
        const MapPick& a = s.picks[0];
        changed = createPointNet(e.model, std::min(a.x, pick.x), std::min(a.y, pick.y),
                                 std::max(a.x, pick.x), std::max(a.y, pick.y),
                                 std::sqrt(e.snap.snapDistance)) > 0;
        break;
    }
    case 9:
        if (const std::optional<double> k = cs::askHeightScale())
            changed = cs::lengthProfile(w, *k) > 0;
        break;
    case 13:
        // A cancelled scale leaves the mode as it is.
        if (const std::optional<double> k = cs::askHeightScale())
            changed = cs::crossSection(w, true, *k, plane3(s.picks[1]), plane3(s.picks[0])) > 0;
        else
            return;
        break;
    default:
        break;
    }
    finishRedraw(e, changed);
    e.InfoState();
}

// 12/8 after the centre: the radius window follows the cursor.
void radiusMove(KuzEditor& e, const MapMouse& m) {
    if (e.clickStep != 2)
        return;
    if (ConstructPort* port = portOf(e)) {
        const WorldPoint w = e.pixelToWorld(m.pixel);
        const cs::PlanePoint3& c = constructionWork(e).pickedPoint1;
        port->radiusFollows(std::hypot(w.x - c.x, w.y - c.y));
    }
}

// 12/18: two points of the line, then the circle.
void circleLineDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    const int step = e.clickStep;
    if (step < 1 || step > 3)
        return;
    const MapPick pick = pickAt(e, m.pixel);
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

// 903 and 911: two objects or points by a point pick (either button); step 1 again.
void twoObjectsDown(KuzEditor& e, const MapMouse& m) {
    const int step = e.clickStep;
    if (step != 1 && step != 2)
        return;
    const bool line = e.state == 903;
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

// 201/3: every click is a vertex of the drawing list; from the second on each one
// measures the leg from the vertex before it.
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

// 1005: either button shows the terrain height at the click; the mode stays.
void terrainHeightDown(KuzEditor& e, const MapMouse& m) {
    const WorldPoint w = e.pixelToWorld(m.pixel);
    stateOf(e).picks[0] = {w.x, w.y, undefinedReal, {}, nullptr};
    const std::optional<double> z = terrainHeightAt(e.model, w.x, w.y);
    platform::ui().showInfo("Kote: " +
                            base::trimBlanks(base::formatHeight(z.value_or(undefinedReal))));
}

// ---- the commands ----

using Handler = std::function<void(KuzEditor&, const cs::ConstructCommand&)>;

// The handlers that ask before they drop a drawing in progress.
bool guarded(std::string_view handler) {
    return handler == "CirkCirk11Click" || handler == "Ortogonal2Click" ||
           handler == "Polr1Click" || handler == "Buffer1Click";
}

// The mode commands that write the result header.
bool writesHeader(std::string_view handler) {
    for (std::string_view h : {"CirkelLinie1Click", "Centrum1Click", "Radius1Click",
                               "N2pktradius1Click", "Tangent2Cirkler1Click", "Profil1Click",
                               "Tvrprofil1Click", "Afstand1Click", "Linieregression1Click",
                               "Vlgomfangspolygon1Click", "Objektprofil1Click", "Viskote1Click"})
        if (h == handler)
            return true;
    return false;
}

// The choice of height of the mid point and the centre line; false when closed.
bool chooseHeightMode(KuzEditor& e) {
    const std::vector<std::string> items = {"Aktuel kote",       "Kote fra 1. punkt",
                                            "Kote fra 2. punkt", "Middelkote",
                                            "Mindste",           std::string("Største"_cp)};
    const std::optional<int> choice = platform::ui().choose("Valg", items, 0);
    if (!choice) {
        e.InfoState();
        return false;
    }
    stateOf(e).heightMode = *choice;
    return true;
}

void modeCommand(KuzEditor& e, const cs::ConstructCommand& c) {
    if (c.handler == "Afstand1Click") {
        stateOf(e).sums = {};
        e.model.clearDrawVertices(); // drawCount := 0
        e.host().setMapCursor(MapCursor::Measure);
        e.mapMenu = MapMenu::Drawing;
        e.host().setMapMenu(e.mapMenu);
        if (ConstructPort* port = portOf(e))
            port->showDistance();
    }
    if ((c.handler == "Midtpunkt1Click" || c.handler == "Konstrcenterlinie1Click") &&
        !chooseHeightMode(e))
        return;
    stateOf(e).firstObject = nullptr;
    e.setState(c.state, c.subState);
    e.clickStep = 1;
    if (c.handler == "Arealpunkter1Click") {
        e.host().setMapCursor(MapCursor::Measure);
        e.mapMenu = MapMenu::Drawing;
        e.host().setMapMenu(e.mapMenu);
        e.model.clearDrawVertices(); // drawCount := 0
    }
    if (c.handler == "Splitflade1Click") {
        e.host().setMapCursor(MapCursor::XHair1);
        e.mapMenu = MapMenu::None;
        e.host().setMapMenu(e.mapMenu);
    }
    if (c.handler == "Radius1Click")
        e.drawingActive = false;
    if (c.handler == "Centrum1Click") {
        e.mapMenu = MapMenu::Drawing;
        e.host().setMapMenu(e.mapMenu);
    }
    if (!c.prompt.empty())
        e.wr_prompt(cp(c.prompt));
}

void dialogCommand(KuzEditor& e, const cs::ConstructCommand& c) {
    ConstructPort* port = portOf(e);
    if (!port)
        return; // no window to open (a run without a screen)
    const int type = c.constructionType;
    if (type >= 701 && type <= 703) {
        const auto kind = static_cast<cs::NewPointKind>(type);
        stateOf(e).newPointKind = kind;
        e.mapMenu = MapMenu::None;
        e.host().setMapMenu(e.mapMenu);
        port->showNewPoint(kind);
        startNewPointPick(e, kind, 1);
    } else if (type >= 801 && type <= 812) {
        port->showConstructionPoints(type);
        if (type == 812)
            startConstructionPointPick(e, 1);
        else
            startConstructionLinePick(e, 1);
    } else if (c.handler == "Transformr1Click") {
        port->showTransformation();
    }
}

// "Tekst på linier": length or direction texts on the selected segments.
void textsOnLinesCommand(KuzEditor& e) {
    const std::optional<int> kind =
        platform::ui().choose("Valg", {std::string("Længder"_cp), "Vinkel"}, 0);
    if (!kind)
        return;
    cs::textsOnLines(constructionWork(e),
                     *kind == 0 ? cs::LineTextKind::Length : cs::LineTextKind::Direction);
    finishRedraw(e, true);
}

// "Ud&fyld": a square grid of points inside the selected areas.
void fillCommand(KuzEditor& e) {
    platform::UiPort& ui = platform::ui();
    const std::optional<double> stroke = ui.promptReal("ZOV", "Stroke pkt. afstand", 10);
    if (!stroke)
        return;
    const std::optional<double> spacing = ui.promptReal("ZOV", "Afstand mellem pkt", 10);
    if (!spacing)
        return;
    const int made = cs::fillSelectedAreas(constructionWork(e), *stroke, *spacing);
    finishRedraw(e, made > 0);
    e.InfoState();
}

// "&Projicér koter" (grid): every selected point takes the terrain's height.
void projectOnGridCommand(KuzEditor& e) {
    if (e.model.selectedCount == 0) {
        platform::ui().showInfo("Der er ikke valgt data!");
        return;
    }
    const cs::HeightProjection r = cs::projectHeightsFromTerrain(e.model);
    finishRedraw(e, r.changed > 0);
    e.model.dataChanged = true;
    e.wr_status(e.functionName + " slut...");
}

// "&Projicér koter" (triangles, or the IDW manner without a selection).
void projectOnTrianglesCommand(KuzEditor& e) {
    cs::projectHeightsOnPoints(constructionWork(e));
    finishRedraw(e, true);
}

// "&Udtynd": the points a sagitta allows to drop are selected for "Slet valgte".
void thinCommand(KuzEditor& e) {
    platform::UiPort& ui = platform::ui();
    ui.showInfo(" Der skal angives maks. pilhøjde\r\n Alle punkter, der kan fjernes, "
                "udvælges\r\n Brug <Slet valgte> efterfølgende."_cp);
    if (!ui.accept("Alle punkter fravælges, OK ?"_cp))
        return;
    const std::optional<double> sagitta = ui.promptReal("ZOV", " Maks. Pilehøjde"_cp, 0.5);
    if (!sagitta)
        return;
    for (punkttype* p = e.model.pointHead; p; p = p->next)
        if (p->selected)
            e.model.setSelected(p, false);
    cs::thinLines(constructionWork(e), *sagitta);
    e.marksOnce = true;
    e.plotpunkter();
}

void objectProfileCommand(KuzEditor& e) {
    if (const std::optional<double> k = cs::askHeightScale())
        cs::objectProfile(constructionWork(e), *k);
    e.InfoState();
    finishRedraw(e, true);
}

void immediateCommand(KuzEditor& e, const cs::ConstructCommand& c) {
    if (c.run) {
        c.run(constructionWork(e));
        if (c.handler == "Skravr1Click")
            e.InfoState();
        finishRedraw(e, true);
        return;
    }
    static const std::unordered_map<std::string_view, std::function<void(KuzEditor&)>> own = {
        {"Lngdeplinier1Click", textsOnLinesCommand},
        {"Udfyld1Click", fillCommand},
        {"Projicrkoter2Click", projectOnGridCommand},
        {"Projicrkoter1Click", projectOnTrianglesCommand},
        {"Udtynd1Click", thinCommand},
        {"Objektprofil1Click", objectProfileCommand},
        {"Autoberegn1Click",
         [](KuzEditor& e) {
             autoComputeOrthoPoints(e.model);
             finishRedraw(e, true);
         }},
    };
    if (const auto it = own.find(c.handler); it != own.end())
        it->second(e);
}

// The rows whose windows or routines are not built yet stay in the planned table. (The
// mode rows whose clicks belong to the pick modes of the map are registered: their
// commands set the mode the picks need.)
bool built(const cs::ConstructCommand& c) {
    static const std::vector<std::string_view> notYet = {
        "Split3Click",     "Valgtetillinieflge1Click", "Split1Click",      "Vendlinie1Click",
        "Lukhuller1Click", "Danretningspunkt1Click",   "VendFlader1Click",
    };
    for (std::string_view h : notYet)
        if (h == c.handler)
            return false;
    return true;
}

void runRow(KuzEditor& e, const cs::ConstructCommand& c) {
    if (guarded(c.handler) && e.checkDrawing())
        return;
    // The terrain height needs selected triangles or a loaded grid.
    if (c.handler == "Viskote1Click" && e.model.selectedCount == 0 && !e.model.terrainGrid) {
        platform::ui().showError("Der er ikke indlæst datagrundlag for kote-beregning !"_cp);
        return;
    }
    if (!c.functionName.empty()) {
        e.functionName = cp(c.functionName);
        // Two commands keep the status panel as it is.
        if (c.handler != "Arealauto1Click" && c.handler != "Dannet1Click")
            e.wr_status(e.functionName);
        if (writesHeader(c.handler))
            cs::writeResultHeader(constructionWork(e), e.functionName);
    }
    if (c.needsSelection && refuseConstructionWithoutSelection(e))
        return;
    if (runPolygonCommand(e, c.handler))
        return;
    switch (c.kind) {
    case cs::CommandKind::Mode:
        modeCommand(e, c);
        break;
    case cs::CommandKind::Dialog:
        dialogCommand(e, c);
        break;
    case cs::CommandKind::Immediate:
        immediateCommand(e, c);
        break;
    }
}

} // namespace

cs::GeometryWork& constructionWork(KuzEditor& editor) {
    ConstructState& s = stateOf(editor);
    if (!s.work)
        s.work = std::make_unique<cs::GeometryWork>(editor.model, &editor.results);
    s.work->activeHeight = base::editorSettings().activeHeight;
    return *s.work;
}

void startNewPointPick(KuzEditor& editor, cs::NewPointKind kind, int step) {
    stateOf(editor).newPointKind = kind;
    editor.setState(12, 15 + (static_cast<int>(kind) - 701));
    editor.clickStep = step;
    if (step == 3) {
        editor.drawingActive = false;
        editor.wr_prompt("Udpeg nyt punkt");
    } else {
        editor.wr_prompt(step == 1 ? "Udpeg 1. punkt" : "Udpeg 2. punkt");
    }
}

void startConstructionPointPick(KuzEditor& editor, int point) {
    editor.setState(12, 1);
    editor.clickStep = point;
}

void startConstructionLinePick(KuzEditor& editor, int line) {
    editor.setState(13, line);
    editor.wr_prompt(line == 1 ? "Udpeg 1. linie" : "Udpeg 2. linie");
}

void startTransformationPick(KuzEditor& editor) {
    editor.setState(12, 11);
    editor.clickStep = 1;
}

void closeConstructionWindow(KuzEditor& editor) {
    editor.setState(9999, 0);
}

void registerConstructModes(ModeTable& modes) {
    using C = MapCursor;
    modes.add({12, 1, "construction points", C::XHair1, constructionPointDown, {}, {}, {}});
    modes.add({12, 2, "point net", C::XHair1, twoPointDown, {}, {}, {}});
    modes.add({12, 4, "circle centre", C::XHair1, circleCentreDown, {}, {}, {}});
    modes.add({12, 8, "circle by centre and radius", C::XHair1, twoPointDown, {}, radiusMove, {}});
    modes.add({12, 9, "length profile", C::XHair1, twoPointDown, {}, {}, {}});
    modes.add({12, 10, "arc by two points and radius", C::XHair1, twoPointDown, {}, {}, {}});
    modes.add({12, 11, "common-point pick", C::XHair1, transformationPickDown, {}, {}, {}});
    modes.add({12, 13, "cross profile", C::XHair1, twoPointDown, {}, {}, {}});
    for (int sub = 15; sub <= 17; ++sub)
        modes.add({12, sub, "new point", C::XHair1, newPointPickDown, {}, {}, {}});
    modes.add({12, 18, "circle/line intersection", C::XHair1, circleLineDown, {}, {}, {}});
    modes.add({13, 1, "first line", C::XHair1, constructionLineDown, {}, {}, {}});
    modes.add({13, 2, "second line", C::XHair1, constructionLineDown, {}, {}, {}});
    modes.add({201, 3, "distance", C::Measure, distanceDown, {}, {}, {}});
    modes.add({911, 0, "mid point", C::XHair1, twoObjectsDown, {}, {}, {}});
    modes.add({1005, 0, "terrain height", C::XHair1, terrainHeightDown, {}, {}, {}});
}

void registerConstructCommands(CommandTable& commands) {
    for (const cs::ConstructCommand& row : cs::constructCommands()) {
        if (!built(row))
            continue;
        Command c;
        c.id = std::string(row.handler);
        c.menu = menuPath(row.menu);
        c.caption = cp(row.caption);
        const cs::ConstructCommand* r = &row; // the table lives for the program
        c.run = [r](KuzEditor& e) { runRow(e, *r); };
        commands.add(std::move(c));
    }
}

} // namespace zov::kuz::window
