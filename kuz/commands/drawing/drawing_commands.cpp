#include "kuz/commands/drawing/drawing_commands.h"
#include "kuz/commands/drawing/drawing_internal.h"

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/program_services.h"
#include "base/core/project_settings.h"
#include "base/core/terrain_grid.h"
#include "base/core/text.h"
#include "kuz/commands/entry/snap_entry.h"
#include "kuz/commands/picks/pick_modes.h"
#include "kuz/construct/measuring.h"
#include "kuz/construct/terrain_grid_export.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/snapping.h"
#include "kuz/model/terrain.h"
#include "kuz/selection/selection_transforms.h"
#include "kuz/terrain/grid_adapter.h"
#include "kuz/window/editor.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui_port.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace zov::kuz::window {

using namespace platform::literals;

DrawingSession& session(KuzEditor& e) {
    return e.ports.state<DrawingSession>();
}

std::string composed(KuzEditor& e, char digit) {
    return makePointCode(e.model.codes(), e.model.activeCode, digit, '0');
}

// The number of the next new point: "1" in an empty catalogue, else the one after the
// point the new one follows.
std::string numberAfter(const Model& model, const punkttype* after) {
    if (!after)
        return "1";
    return nextPointNumber(model, base::trimBlanks(after->pktnr.view()));
}

// The new-point inputs for a vertex of the drawing at (x, y, z).
void prepareVertex(KuzEditor& e, std::string_view number, std::string_view code, double x, double y,
                   double z) {
    Model& m = e.model;
    m.newPointNr = number;
    m.newPointCode = code;
    m.newPointOrigin = defaultOrigin(m, m.settings.originMode, m.settings.specialOriginText);
    m.newXp = x;
    m.newYp = y;
    m.newZp = z;
}

// Waiting for the line (or vertex) the next new vertex goes into (mode 503).
void awaitInsertionLine(KuzEditor& e) {
    e.setState(mode::newVertex);
    e.clickStep = 1;
    e.wr_prompt(std::string(" Udpeg Før-punkt/Linie"_cp));
}

namespace {

constexpr double pi = std::numbers::pi;

// The vertex count right-aligned in two characters (" 1", "12").
std::string count2(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? " " + s : s;
}

void listPoint(KuzEditor& e, const punkttype& p) {
    e.results.writeResultPoint(std::string("Nyt pkt.: "), base::trimBlanks(p.pktnr.view()), p.zp,
                               p.yp, p.xp, e.model.settings.axisOrder);
}

// The names of the three coordinates (kelu.par entries 39 to 41), else by the axis order.
std::array<std::string, 3> axisLabels(const Model& m) {
    const auto& captions = base::settings().listingCaptions;
    std::array<std::string, 3> named{base::trimBlanks(captions[2]), base::trimBlanks(captions[3]),
                                     base::trimBlanks(captions[4])};
    if (!named[0].empty() && !named[1].empty())
        return named;
    const std::string& order = m.settings.axisOrder;
    if (order == "NE")
        return {"Nord", std::string("Øst"_cp), "Kote"};
    if (order == "EN")
        return {std::string("Øst"_cp), "Nord", "Kote"};
    return {"Y", "X", "Kote"};
}

// The end of an object: the last vertex takes the end digit, the code returns.
void completeObject(KuzEditor& e);
void handEndDigitOn(KuzEditor& e, punkttype& end);

// Inserts one vertex after `after` (the last point unless a vertex goes into a line);
// the split line string first ends the previous segment with a copy carrying the end
// digit.
punkttype* placeVertex(KuzEditor& e, std::string_view number, double x, double y, double z,
                       punkttype* after) {
    DrawingSession& s = session(e);
    Model& m = e.model;
    if (e.newType == 11 && after)
        handEndDigitOn(e, *after);
    if (s.split && m.drawCount >= 1) {
        prepareVertex(e, number, composed(e, s.endKod), x, y, z);
        m.insertPoint(after);
    }
    prepareVertex(e, number, s.drawingCode, x, y, z);
    m.insertPoint(after);
    m.pointsEdited();
    m.dataChanged = true;
    punkttype* p = after;
    listPoint(e, *p);
    if (e.newType != 1) {
        m.addDrawVertex(p->pktnr.view(), x, y, z);
        if (m.drawCount == 1)
            s.first = p;
    }
    // The last segment, for the right-angle lock: from the object's previous vertex (in
    // the split line string not the twin that ended the segment).
    if (e.newType != 1 && m.drawTail && m.drawTail->prev) {
        const punkttype* v = m.drawTail->prev;
        e.pickPoint1 = {v->xp, v->yp, v->zp};
    } else if (p->prev) {
        e.pickPoint1 = {p->prev->xp, p->prev->yp, p->prev->zp};
    }
    e.pickPoint2 = {p->xp, p->yp, p->zp};
    s.tail = p;
    s.origin = m.view.worldToScreen(x, y);
    // A single point is whole at once: only an open object is a drawing to guard.
    e.drawingActive = e.newType != 1;
    return p;
}

// After a placed vertex: the end of the object, or the prompt for the next vertex.
void afterVertex(KuzEditor& e, bool typedVertex) {
    DrawingSession& s = session(e);
    if (e.newType != 1 && e.model.drawCount >= s.newMax) {
        completeObject(e);
        return;
    }
    if (e.newType == 1)
        e.rubberBand = false;
    e.plotpunkter();
    if (typedVertex)
        e.wr_prompt(" Udpeg " + count2(e.model.drawCount + 1) + ". punkt");
    else
        e.wr_prompt(count2(e.model.drawCount + 1) + std::string(". pkt (Afbryd med højreklik)"_cp));
}

// Ortho points of an arrow head at B, turned towards A.
void arrowHead(KuzEditor& e, const punkttype& b, const punkttype& a, std::string& number) {
    const base::EditorSettings& kp = base::editorSettings();
    Model& m = e.model;
    const struct {
        double offset, station;
        char digit;
    } heads[] = {{kp.arrowWidth, kp.arrowLength, '1'},
                 {0, 0, '1'},
                 {-kp.arrowWidth, kp.arrowLength, kp.filledArrows ? '8' : '9'}};
    for (const auto& h : heads) {
        number = nextPointNumber(m, number);
        prepareVertex(e, number, composed(e, h.digit), h.offset, h.station, undefinedReal);
        punkttype* after = m.pointTail;
        m.insertPoint(after);
        after->orto = true;
        m.addOrthoBase(after->pktnr.view(), b.pktnr.view(), a.pktnr.view());
    }
}

void arrowEnd(KuzEditor& e) {
    DrawingSession& s = session(e);
    Model& m = e.model;
    punkttype* b = s.tail;
    punkttype* a = b ? b->prev : nullptr;
    if (!a || !b)
        return;
    std::string number(base::trimBlanks(m.pointTail->pktnr.view()));
    arrowHead(e, *b, *a, number);
    if (s.arrowDouble)
        arrowHead(e, *a, *b, number);
    const double d = base::distance2D(a->xp, a->yp, b->xp, b->yp);
    if (s.arrowLabel && d > 1e-6) {
        txt_type& t = m.textTemplate;
        t.txt = base::trimBlanks(base::formatDistance(d));
        t.xp = (a->xp + b->xp) / 2;
        t.yp = (a->yp + b->yp) / 2;
        t.zp = undefinedReal;
        t.pkode = composed(e, '0');
        t.size = base::editorSettings().textSize;
        t.just = 7;
        // Read along the arrow, never upside down.
        double r = 180 - std::atan2(b->yp - a->yp, b->xp - a->xp) * 180 / pi;
        if (r < 0)
            r += 360;
        if (r < 90 || r > 270)
            r += 180;
        if (r > 360)
            r -= 360;
        t.rot = r;
        m.addText();
    }
    m.pointsEdited();
}

// The active code the vertex insertion saved comes back.
void restoreActiveCode(KuzEditor& e) {
    DrawingSession& s = session(e);
    if (s.activeCodeBeforeInsert) {
        e.model.activeCode = *s.activeCodeBeforeInsert;
        s.activeCodeBeforeInsert.reset();
    }
}

// The point the next vertex goes in after: the last point, or in a vertex insertion
// (kind 11) the vertex the pick chose, whose digit the new vertex takes. Null for an
// insertion whose line is gone (deleted, or another catalogue opened since the pick):
// the user is told and picks again.
punkttype* vertexCursor(KuzEditor& e) {
    Model& m = e.model;
    if (e.newType != 11)
        return m.pointTail;
    PickState& ps = e.ports.state<PickState>();
    if (!ps.insertAfter || ps.handlesOf != m.catalogueSerial || ps.insertAfter->slettet != 0) {
        platform::ui().showError("Punkt ikke fundet !");
        awaitInsertionLine(e);
        return nullptr;
    }
    DrawingSession& s = session(e);
    s.newMax = 1;
    s.poiKod = s.endKod = ps.insertDigit;
    s.split = false;
    // The pick left its line in the drawing list; the new vertex is the drawing's only one.
    m.clearDrawVertices();
    return ps.insertAfter;
}

// A vertex going in after the end of a line (digit 6, 8 or 9) takes over that digit: the
// end vertex goes on as a vertex of the same kind as the one before it (a straight one
// when there is none).
void handEndDigitOn(KuzEditor& e, punkttype& end) {
    const CodeLookup& codes = e.model.codes();
    const CodeSuffix own = codes.splitCodeSuffix(end.pkode.view());
    if (own.geometry != '6' && own.geometry != '8' && own.geometry != '9')
        return;
    char inner = '1';
    if (const punkttype* before = end.prev; before && before->slettet == 0) {
        const char d = codes.splitCodeSuffix(before->pkode.view()).geometry;
        if (d == '1' || d == '2' || d == '3')
            inner = d;
    }
    end.pkode = makePointCode(codes, codes.codeTableKey(end.pkode.view()), inner, own.second);
    end.gkod = inner - '0';
}

void completeObject(KuzEditor& e) {
    DrawingSession& s = session(e);
    Model& m = e.model;
    e.rubberBand = false;
    if (e.newType == 11) {
        // The new vertex keeps the digit it was made with; the line's code was the active
        // code only for it.
        const std::string saved = s.activeCodeBeforeInsert.value_or(m.activeCode);
        m.activeCode = saved;
        e.ports.state<PickState>().insertAfter = nullptr;
    } else if (s.tail) {
        setPointGeometry(m.codes(), *s.tail, s.endKod - '0');
    }
    if (e.newType == 8)
        arrowEnd(e);
    s.drawingCode = composed(e, s.poiKod);
    m.clearDrawVertices();
    m.drawCount = 0;
    s.first = s.tail = nullptr;
    // The object is whole: nothing is left for the guard of the next command to ask about.
    e.drawingActive = false;
    e.plotpunkter();
    if (e.newType == 11) {
        awaitInsertionLine(e);
        return;
    }
    e.wr_prompt(" Udpeg 1. punkt");
}

// ---- the drawing mode ----

// Whether the right-angle lock steers the next vertex: an area or a line string from its
// third vertex on (its second when it started on a line), a line or an arrow started on
// a line.
bool rightAngleApplies(const KuzEditor& e) {
    const DrawingSession& s = const_cast<KuzEditor&>(e).ports.state<DrawingSession>();
    const int n = e.model.drawCount;
    if (!s.rightAngleLock || !e.inMode(mode::drawing))
        return false;
    if (e.newType == 5 || e.newType == 6)
        return n >= 2 || (n == 1 && s.startedOnLine);
    return (e.newType == 2 || e.newType == 8) && n == 1 && s.startedOnLine;
}

// The point on the perpendicular to the line a-b through b, on the side of (x, y), as far
// from b as (x, y) lies from the line.
std::optional<RightAngleGuide> perpendicularAtEnd(PickedPoint a, PickedPoint b, double x,
                                                  double y) {
    double fx = 0, fy = 0;
    if (!base::perpendicularFoot(a.x, a.y, b.x, b.y, x, y, fx, fy))
        return std::nullopt;
    const double rd = std::atan2(b.y - a.y, b.x - a.x);
    const double q = std::sin(std::atan2(y - a.y, x - a.x) - rd) < 0 ? -pi / 2 : pi / 2;
    const double d = base::distance2D(x, y, fx, fy);
    return RightAngleGuide{{b.x, b.y}, {b.x + d * std::cos(rd + q), b.y + d * std::sin(rd + q)}, d};
}

void drawDown(KuzEditor& e, const MapMouse& mouse) {
    DrawingSession& s = session(e);
    Model& m = e.model;
    if (mouse.button == MouseButton::Right)
        return; // the drawing menu opens
    if (mouse.button == MouseButton::Middle) {
        if (s.tail)
            s.origin = m.view.worldToScreen(s.tail->xp, s.tail->yp);
        return;
    }
    punkttype* after = vertexCursor(e);
    if (!after && e.newType == 11)
        return;
    PixelPoint pixel = mouse.pixel;
    // The Ctrl catch onto the last vertex's row or column.
    if (e.newType != 1 && m.drawCount > 0 && mouse.ctrl) {
        if (std::abs(pixel.x - s.origin.x) < 40)
            pixel.x = s.origin.x;
        if (std::abs(pixel.y - s.origin.y) < 40)
            pixel.y = s.origin.y;
    }
    s.drawingCode = composed(e, s.poiKod);
    std::string number = numberAfter(m, after);
    e.rubberBand = true;

    const WorldPoint w = e.pixelToWorld(pixel);
    double x = w.x, y = w.y;
    double z = base::editorSettings().activeHeight;
    SnapDialogState& snapState = e.ports.state<SnapDialogState>();
    snapState.angleTaken = false;
    e.snap.options.heightSnap = e.heightSnap;
    SnapResult r;
    const punkttype* hovered =
        e.autoSnap ? findPointAtPixel(m, m.view, e.snap.pickRadius, pixel, nullptr) : nullptr;
    if (hovered) {
        // "&Snap auto": the point under the pointer is taken without a question.
        x = hovered->xp, y = hovered->yp, z = hovered->zp;
        r.snapped = true;
        r.point = hovered;
        e.host().movePointer(m.view.worldToScreen(x, y));
    } else {
        r = snapToPointOrLine(m, e.snap, e.snapDialogs(), pixel, x, y, z);
    }
    if (r.snapped && !hovered) {
        if (snapState.angleTaken) {
            m.activeRotation =
                static_cast<std::int32_t>(std::lround(e.snap.options.snapAngle * 10));
            if (auto* port = e.ports.find<EntryPalettePort>())
                port->rotationChanged(m.activeRotation);
        }
        e.host().movePointer(m.view.worldToScreen(x, y));
    }
    // "Snap &DTM": a vertex that took no point's height gets the terrain's.
    if (!r.snapped && m.snapToTerrain) {
        if (const auto t = terrainHeightAt(m, x, y))
            z = *t;
    }
    // The right-angle lock: on the perpendicular to the last segment through its end.
    const bool lockedKind = e.newType == 5 || e.newType == 6;
    if (rightAngleApplies(e)) {
        if (const auto g = perpendicularAtEnd(e.pickPoint1, e.pickPoint2, x, y)) {
            x = g->to.x;
            y = g->to.y;
        }
    }
    if (snapState.snapSameNumber && r.point)
        number = base::trimBlanks(r.point->pktnr.view());

    const bool firstVertex = m.drawCount == 0;
    punkttype* p = placeVertex(e, number, x, y, z, after);
    s.startedOnLine = false;
    if (firstVertex && r.point && r.point->gkod != 0 && (e.newType == 2 || lockedKind)) {
        // Started on a vertex of an existing line: that line's segment at the vertex is
        // the reference of the lock and of a typed distance.
        const punkttype* neighbour = r.point->prev;
        if (!neighbour || neighbour->slettet != 0 || neighbour->gkod == 9)
            neighbour = r.point->next;
        if (neighbour) {
            s.startedOnLine = true;
            e.pickPoint1 = {neighbour->xp, neighbour->yp, neighbour->zp};
            e.pickPoint2 = {p->xp, p->yp, p->zp};
        }
    }
    if (s.rightAngleLock)
        e.rubberBand = false;
    afterVertex(e, false);
}

// ---- the entering commands ----

struct DrawKind {
    const char* id;
    const char* caption; // UTF-8 literal, converted
    const char* name;
    int type, max;
    char poi, end;
    MapCursor cursor;
    int split; // -1 untouched, 0 cleared, 1 set
};

void enterDrawing(KuzEditor& e, const DrawKind& k) {
    if (e.checkDrawing())
        return;
    DrawingSession& s = session(e);
    restoreActiveCode(e);
    e.functionName = platform::utf8ToCp1252(k.name);
    e.wr_status(e.functionName);
    if (k.split != 1)
        warnIfCodeHidden(e.model, e.model.activeCode);
    e.results.writeResultHeader(e.functionName);
    e.host().setMapCursor(k.cursor);
    e.mapMenu = MapMenu::Drawing;
    e.host().setMapMenu(e.mapMenu);
    e.setState(mode::drawing);
    s.saveKod = s.drawingCode;
    e.newType = k.type;
    s.newMax = k.max;
    s.poiKod = k.poi;
    s.endKod = k.end;
    if (k.split >= 0)
        s.split = k.split == 1;
    else
        s.split = false;
    e.model.clearDrawVertices();
    s.first = s.tail = nullptr;
    s.drawingCode = composed(e, s.poiKod);
    e.wr_prompt(" Udpeg 1. punkt");
}

const DrawKind drawKinds[] = {
    {"Punkt1Click", "&Punkt", "Nyt punkt", 1, 1000, '0', '0', MapCursor::DrawPoint, -1},
    {"Linie1Click", "&Linie", "Linie", 2, 2, '1', '9', MapCursor::DrawLine, -1},
    {"TegnButtonClick", "Linieføl&ge", "Liniefølge", 6, 1000, '1', '9', MapCursor::DrawLineStr, 0},
    {"Linieflgedelt1Click", "Liniefølge (op&delt)", "Liniefølge (opdelt)", 6, 1000, '1', '9',
     MapCursor::XHair1, 1},
    {"TegnSpline1Click", "&Spline", "Spline", 3, 1000, '2', '9', MapCursor::DrawSpline, -1},
    {"Flade1Click", "&Flade", "Flade", 5, 1000, '1', '8', MapCursor::DrawPoly, -1},
    {"Cirkel1Click", "&Cirkel", "Cirkel", 4, 3, '3', '8', MapCursor::DrawCirc, -1},
    {"Bue1Click", "&Bue", "Bue", 7, 3, '3', '9', MapCursor::DrawArc, -1},
    {"Pil1Click", "P&il", "Pil", 8, 2, '1', '9', MapCursor::Draw, -1},
};

// ---- "&Indtast" and "Indtast &dx,dy,dz" ----

// The dialog shows and reads the coordinates as the catalogue's lines hold them.
std::array<double, 3> toShown(const Model& m, double x, double y, double z) {
    std::array<double, 3> v{0, 0, z};
    modelToCatalogue(m.settings.axisOrder, x, y, v[0], v[1]);
    return v;
}
std::array<double, 3> fromShown(const Model& m, const std::array<double, 3>& v) {
    std::array<double, 3> out{0, 0, v[2]};
    catalogueToModel(m.settings.axisOrder, v[0], v[1], out[0], out[1]);
    return out;
}

// A vertex needs both plane values: dashes (undefined) there place nothing.
bool planeDefined(const std::array<double, 3>& v) {
    if (!isUndefinedReal(v[0]) && !isUndefinedReal(v[1]))
        return true;
    platform::ui().showError("Ulovligt input");
    return false;
}

void placeTyped(KuzEditor& e, double x, double y, double z) {
    punkttype* after = vertexCursor(e);
    if (!after && e.newType == 11)
        return;
    const std::string number = numberAfter(e.model, after);
    DrawingSession& s = session(e);
    s.drawingCode = composed(e, s.poiKod);
    placeVertex(e, number, x, y, z, after);
    e.rubberBand = e.newType != 1;
    afterVertex(e, true);
}

void typedVertex(KuzEditor& e) {
    DrawingSession& s = session(e);
    Model& m = e.model;
    const bool distanceMode =
        (e.newType == 2 && m.drawCount == 1 && s.startedOnLine) ||
        ((e.newType == 5 || e.newType == 6) && s.rightAngleLock && m.drawCount >= 1);
    if (distanceMode) {
        const auto d = platform::ui().promptReal("ZOV", " Afstand: ", 10.0);
        if (!d)
            return;
        const PickedPoint a = e.pickPoint1, b = e.pickPoint2;
        const double dir = std::atan2(b.y - a.y, b.x - a.x);
        const double x = b.x + *d * std::cos(dir + pi / 2);
        const double y = b.y + *d * std::sin(dir + pi / 2);
        placeTyped(e, x, y, undefinedReal);
        e.host().movePointer(m.view.worldToScreen(x, y));
        return;
    }
    auto* port = e.ports.find<DrawingPort>();
    if (!port)
        return;
    const WorldPoint at = e.pixelToWorld(e.mousePixel);
    // The height starts as a click's would: the active height.
    const auto answer = port->typeCoordinates(
        "Indtast", axisLabels(m), toShown(m, at.x, at.y, base::editorSettings().activeHeight),
        e.mousePixel);
    if (!answer)
        return;
    if (!planeDefined(*answer))
        return;
    const auto v = fromShown(m, *answer);
    placeTyped(e, v[0], v[1], v[2]);
}

void Indtast1Click(KuzEditor& e) {
    if (e.inMode(mode::drawing)) {
        typedVertex(e);
        return;
    }
    if (e.inMode(mode::rotateSelection) && e.clickStep > 1) {
        const auto angle = platform::ui().promptReal("ZOV", " Vinkel: ", 100.0);
        if (!angle)
            return;
        // The pivot is the picked centre, in the model's axes.
        selection::rotateSelected(e.model, *angle, base::settings().angleUnitName, e.pickPoint1.y,
                                  e.pickPoint1.x);
        e.model.dataChanged = true;
        e.model.pointsEdited();
        e.plotpunkter();
        e.InfoState();
        return;
    }
    const auto& handlers = e.ports.state<TypedInputHandlers>().byMode;
    for (const ModePair pair : {e.mode(), ModePair{e.state, anySubstate}})
        if (const auto it = handlers.find(pair); it != handlers.end() && it->second) {
            it->second(e);
            return;
        }
    if (e.inMode(mode::moves))
        return; // nothing to type until the mode that moves one point takes it
    platform::ui().showError("Indtastning ikke understøttet"_cp);
}

void IndtastDxDyDz1Click(KuzEditor& e) {
    if (!e.inMode(mode::drawing))
        return;
    Model& m = e.model;
    auto* port = e.ports.find<DrawingPort>();
    // The offsets count from the last point, in an insertion from the vertex before it.
    const punkttype* last = m.pointTail;
    if (e.newType == 11) {
        const PickState& ps = e.ports.state<PickState>();
        if (ps.insertAfter && ps.handlesOf == m.catalogueSerial && ps.insertAfter->slettet == 0)
            last = ps.insertAfter;
    }
    if (!port || !last)
        return;
    DrawingSession& s = session(e);
    const auto answer = port->typeCoordinates("Indtast forskydning", {"dX", "dY", "dZ"},
                                              s.lastOffset, e.mousePixel);
    if (!answer || !planeDefined(*answer))
        return;
    s.lastOffset = *answer;
    const double dx = (*answer)[0], dy = (*answer)[1], dz = (*answer)[2];
    const double x = last->xp + (m.settings.axisOrder == "NE" ? -dy : dy);
    const double y = last->yp + dx;
    const double z =
        isUndefinedReal(last->zp) || isUndefinedReal(dz) ? undefinedReal : last->zp + dz;
    placeTyped(e, x, y, z);
}

// ---- "&Afbryd" and "&Slet sidste" ----

void drawingCommonEnd(KuzEditor& e, bool prompt) {
    DrawingSession& s = session(e);
    e.rubberBand = false;
    e.drawingActive = false;
    e.model.clearDrawVertices();
    s.first = s.tail = nullptr;
    e.plotpunkter();
    if (prompt)
        e.wr_prompt(" Udpeg 1. punkt");
}

// The undeleted vertex before p in the list.
punkttype* previousVertex(punkttype* p) {
    for (p = p ? p->prev : nullptr; p && p->slettet != 0; p = p->prev) {
    }
    return p;
}

void endDrawing(KuzEditor& e) {
    DrawingSession& s = session(e);
    Model& m = e.model;
    if (e.newType == 1) {
        e.InfoState();
        drawingCommonEnd(e, false);
        return;
    }
    if (m.drawCount == 0) {
        e.InfoState();
        return;
    }
    const bool closedKind = e.newType == 4 || e.newType == 5 || e.newType == 7;
    if (m.drawCount == 1 || (closedKind && m.drawCount == 2)) {
        // Too few vertices for the object: they go, in one step that undo brings back.
        const std::int32_t step = ++m.deleteGeneration;
        for (punkttype* p = s.tail; p;) {
            punkttype* before = previousVertex(p);
            m.stampPoint(p, step);
            if (p == s.first)
                break;
            p = before;
        }
        m.pointsEdited();
        drawingCommonEnd(e, true);
        return;
    }
    if (e.newType == 5 && s.first) {
        double x = s.first->xp, y = s.first->yp;
        if (s.rightAngleLock && m.drawTail && m.drawTail->prev) {
            const punkttype* b = m.drawTail;
            const punkttype* a = b->prev;
            double fx = 0, fy = 0;
            if (base::perpendicularFoot(a->xp, a->yp, b->xp, b->yp, x, y, fx, fy))
                x = fx, y = fy;
        }
        prepareVertex(e, numberAfter(m, m.pointTail), s.drawingCode, x, y, s.first->zp);
        punkttype* after = m.pointTail;
        m.insertPoint(after);
        listPoint(e, *after);
        s.tail = after;
    }
    if (s.tail)
        setPointGeometry(m.codes(), *s.tail, s.endKod - '0');
    s.drawingCode = composed(e, s.poiKod);
    if (s.split && s.tail) {
        // The start of a segment that was never drawn; its twin already ends the line.
        m.deletePoint(s.tail, true);
    }
    m.pointsEdited();
    m.dataChanged = true;
    drawingCommonEnd(e, true);
}

void SletSidste1Click(KuzEditor& e) {
    DrawingSession& s = session(e);
    Model& m = e.model;
    if (!e.inMode(mode::drawing)) {
        e.InfoState();
        e.plotpunkter();
        return;
    }
    if (m.drawCount == 0) {
        e.InfoState();
        return;
    }
    if (e.newType != 3 && e.newType != 5 && e.newType != 6)
        return;
    const std::int32_t step = ++m.deleteGeneration;
    if (m.drawCount == 1) {
        for (punkttype* p = s.tail; p; p = previousVertex(p)) {
            m.stampPoint(p, step);
            if (p == s.first)
                break;
        }
        m.pointsEdited();
        m.drawCount = 0;
        drawingCommonEnd(e, true);
        return;
    }
    punkttype* last = s.tail;
    punkttype* before = previousVertex(last);
    // In the split line string the vertex has a twin that ended the previous segment.
    if (s.split && before && before->pktnr.view() == last->pktnr.view() && before->xp == last->xp &&
        before->yp == last->yp) {
        m.stampPoint(last, step);
        last = before;
        before = previousVertex(last);
    }
    m.stampPoint(last, step);
    m.pointsEdited();
    s.tail = before;
    if (before) {
        s.origin = m.view.worldToScreen(before->xp, before->yp);
        e.host().movePointer(s.origin);
        e.pickPoint2 = {before->xp, before->yp, before->zp};
        if (const punkttype* a = previousVertex(before))
            e.pickPoint1 = {a->xp, a->yp, a->zp};
    }
    // The drawing list drops its last entry.
    punkttype* d = m.drawTail;
    m.drawTail = d->prev;
    m.drawTail->next = nullptr;
    m.drawTail->gkod = 9;
    --m.drawCount;
    e.plotpunkter();
    e.wr_prompt(count2(m.drawCount + 1) + std::string(". pkt (Afbryd med højreklik)"_cp));
}

} // namespace

// ---- "&Afbryd" ----

namespace {

// The image map (927) or the texture code lines (935) the picture window collected,
// saved through the save dialog; a cancelled dialog writes nothing.
void saveCollectedLines(KuzEditor& e, std::vector<std::string>& lines, bool imageMap) {
    std::vector<std::string> all = lines;
    if (imageMap)
        for (const char* end : {"</MAP>", "<!-- CSIM slutter -->", "</BODY>", "</HTML>"})
            all.emplace_back(end);
    std::filesystem::path proposed(e.model.catalogueFile.native());
    proposed.replace_extension(imageMap ? ".htm" : ".kod");
    platform::FileRequest request;
    request.caption = imageMap ? "Gem HTML-fil" : "Gem kodetabel";
    request.folder = proposed.parent_path().string();
    request.fileName = proposed.filename().string();
    request.filter = imageMap ? "HTML (*.htm;*.html)|*.htm;*.html" : "Kodetabel (*.kod)|*.kod";
    request.defaultExtension = imageMap ? "htm" : "kod";
    request.save = true;
    const auto file = platform::ui().selectFile(request);
    if (!file)
        return;
    std::string text;
    for (const std::string& l : all)
        text += l + "\r\n";
    std::string error;
    if (!platform::writeFileAtomically(*file, text, &error)) {
        platform::ui().showError(error);
        return;
    }
    lines.clear();
    platform::ui().showInfo(
        std::string(imageMap ? "ImageMap skrevet til: " : "Data skrevet til: ") +
        platform::pathToText(*file));
}

} // namespace

void Afbryd1Click(KuzEditor& e) {
    const auto& handlers = e.ports.state<AbortHandlers>().byMode;
    if (const auto it = handlers.find(e.mode()); it != handlers.end()) {
        it->second(e);
        return;
    }
    switch (e.state) {
    case mode::drawing.state:
        endDrawing(e);
        return;
    case mode::buildFromLineStrings.state: {
        DrawingSession& s = session(e);
        buildFromPickedObjects(e.model, e.substate, s.buildObjects, e.model.activeCode);
        s.buildObjects.clear();
        e.InfoState();
        e.plotpunkter();
        return;
    }
    case mode::polygonPicks.state:
        e.rubberBand = false;
        e.drawingActive = false;
        if (e.inMode(mode::areaOfPoints) && e.model.drawCount > 0) {
            // The area of the clicked points, offered as a new area.
            construct::GeometryWork work(e.model, &e.results);
            work.activeHeight = base::editorSettings().activeHeight;
            if (areaOfPickedPoints(work))
                e.model.pointsEdited();
        }
        e.model.clearDrawVertices();
        e.InfoState();
        e.plotpunkter();
        return;
    case mode::imageMapArea.state:
        saveCollectedLines(e, session(e).imageMapLines, true);
        e.InfoState();
        e.plotpunkter();
        return;
    case mode::textureArea.state:
        saveCollectedLines(e, session(e).textureLines, false);
        e.InfoState();
        e.plotpunkter();
        return;
    default:
        e.InfoState();
        e.plotpunkter();
        return;
    }
}

namespace {

// The family's state seen from a const editor (the cursor rule, a check mark); the editor
// itself is never const, only the view of it.
DrawingSession& sessionOf(const KuzEditor& e) {
    return const_cast<KuzEditor&>(e).ports.state<DrawingSession>();
}

// The cursor of the drawing by its geometry.
MapCursor drawingCursor(const KuzEditor& e) {
    const bool split = sessionOf(e).split;
    for (const DrawKind& k : drawKinds)
        if (k.type == e.newType && (k.type != 6 || (k.split == 1) == split))
            return k.cursor;
    return MapCursor::XHair1;
}

} // namespace

std::optional<RightAngleGuide> rightAngleGuide(const KuzEditor& e, PixelPoint cursor) {
    if (!rightAngleApplies(e))
        return std::nullopt;
    // The cursor where a click would place it (on the net when net snapping is on).
    const WorldPoint at = e.pixelToWorld(cursor);
    return perpendicularAtEnd(e.pickPoint1, e.pickPoint2, at.x, at.y);
}

void registerDrawingModes(ModeTable& modes) {
    modes.add({mode::drawing, "drawing", MapCursor::XHair1, drawDown, {}, drawMove, drawingCursor});
    // The print area's box is the exchange family's.
    for (ModePair pair : {mode::boxObject, mode::gridFileArea, mode::terrain3DArea,
                          mode::windowCoordinates, mode::terrainTriangles})
        modes.add({pair,
                   "box",
                   pair == mode::boxObject ? MapCursor::DrawRect : MapCursor::XHair1,
                   boxDown,
                   {},
                   {},
                   {}});
    modes.add({mode::sketch, "sketch", MapCursor::XHair1, sketchDown, sketchUp, sketchMove, {}});
}

void registerDrawingCommands(CommandTable& c) {
    const std::string menu = "Te&gn";
    for (const DrawKind& k : drawKinds)
        c.add({k.id,
               menu,
               platform::utf8ToCp1252(k.caption),
               "",
               [&k](KuzEditor& e) { enterDrawing(e, k); },
               {}});
    c.add({"Boks1Click", menu, "B&oks", "", Boks1Click, {}});
    c.add({"Nytpunkt1Click", "&Rediger", "&Nyt punkt", "", newVertexCommand, {}});
    c.add({"VisKoordinater1Click",
           std::string("&Mål"_cp),
           "Vis &Koordinater",
           "",
           showCoordinatesCommand,
           {}});
    c.add({"IndtastLinieflge1Click",
           menu,
           std::string("Indtast Linief&ølge"_cp),
           "",
           [](KuzEditor& e) {
               e.functionName = "Indtast Liniefølge"_cp;
               if (auto* port = e.ports.find<DrawingPort>())
                   port->enterLineSequence(e);
           },
           {}});
    c.add({"Afbryd1Click", menu, "&Afbryd", "Esc", Afbryd1Click, {}});
    c.add({"Indtast1Click", menu, "&Indtast", "", Indtast1Click, {}});
    c.add({"IndtastDxDyDz1Click", menu, "Indtast &dx,dy,dz", "", IndtastDxDyDz1Click, {}});
    c.add({"SletSidste1Click", menu, "&Slet sidste", "", SletSidste1Click, {}});
    c.add({"SnapDTM1Click", "&Par", "Snap &DTM", "",
           [](KuzEditor& e) { e.model.snapToTerrain = !e.model.snapToTerrain; },
           [](const KuzEditor& e) { return e.model.snapToTerrain; }});
    c.add({"Retvinkells1Click", "&Par", std::string("&Retvinkel lås"_cp), "",
           [](KuzEditor& e) { session(e).rightAngleLock = !session(e).rightAngleLock; },
           [](const KuzEditor& e) { return sessionOf(e).rightAngleLock; }});
    const std::string sketch = menu + "/" + std::string("Skitsér"_cp);
    c.add({"SkitserClick",
           sketch,
           "Aktiv",
           "",
           [](KuzEditor& e) {
               e.mapMenu = MapMenu::None;
               e.host().setMapMenu(e.mapMenu);
               e.functionName = "Skitsér"_cp;
               e.wr_status(e.functionName);
               e.wr_prompt("Tegn med mus");
               e.setState(mode::sketch);
               session(e).sketching = true;
           },
           {}});
    c.add({"SkitseStoerrelseClick",
           sketch,
           std::string("Størrelse"_cp),
           "",
           [](KuzEditor& e) {
               DrawingSession& s = session(e);
               const auto v = platform::ui().promptInteger("ZOV", "Indtast størrelse (10-100)"_cp,
                                                           s.brushSize);
               if (!v)
                   return;
               if (*v < 10 || *v > 100) {
                   platform::ui().showError("Fejl i numerisk input !");
                   return;
               }
               s.brushSize = *v;
           },
           {}});
    c.add({"SkitseFarveClick",
           sketch,
           "Farve",
           "",
           [](KuzEditor& e) {
               DrawingSession& s = session(e);
               if (auto* port = e.ports.find<DrawingPort>())
                   if (const auto colour = port->chooseColour(s.brushColour))
                       s.brushColour = *colour;
           },
           {}});
    c.add({"GemSkitsesomBilledeClick",
           sketch,
           "Gem som billede",
           "",
           [](KuzEditor& e) {
               if (saveSketchAsPicture(e, true))
                   session(e).sketching = false;
           },
           {}});
}

void registerDrawingFamily(KuzEditor& editor) {
    registerEntryPalettes(editor);
    // Leaving the vertex insertion any way gives the active code back.
    editor.modeChangeHooks.push_back([](KuzEditor& e) {
        if (e.inMode(mode::newVertex) || (e.inMode(mode::drawing) && e.newType == 11))
            return;
        restoreActiveCode(e);
    });
    editor.redrawHooks.push_back([](KuzEditor& e) {
        DrawingSession& s = session(e);
        if (s.sketching) {
            s.sketching = false;
            s.sprayHeld = false;
            if (const auto file = saveSketchAsPicture(e, false))
                platform::ui().showInfo("Skitsering gemt i: " + platform::pathToText(*file));
        }
        if (auto* port = e.ports.find<DrawingPort>())
            port->clearSketch();
    });
}

} // namespace zov::kuz::window
