// The map modes of "&Rediger": Info (100), delete by click (101), move and copy (102), and the
// picks that turn, mirror and scale the selection.

#include "kuz/commands/edit/edit_commands.h"
#include "kuz/commands/edit/edit_internal.h"

#include "base/core/editor_parameters.h"
#include "base/core/plane_geometry.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "kuz/commands/info/info_text_commands.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/info_blocks.h"
#include "kuz/model/model.h"
#include "kuz/model/placed_texts.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/point_reach.h"
#include "kuz/model/selected_texts.h"
#include "kuz/model/selection.h"
#include "kuz/model/snapping.h"
#include "kuz/selection/selection_transforms.h"
#include "kuz/window/editor.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace zov::kuz::window {

using namespace platform::literals;

namespace {

// What a delete by click changed beside the record it stamped: a line's end digit handed
// to the vertex before. Undo of that step gives the vertex its code back, so that the
// object returns whole. The records are found again in the list at undo time (never
// through a kept pointer), so that a catalogue loaded since cannot be written to.
struct CodeRestore {
    const punkttype* deleted = nullptr; // compared with the list's records only
    str10 code, handedCode;             // the vertex's code before and after
    std::int32_t gkod = 0;
};

// The family's state between clicks.
struct EditFamilyState {
    std::map<std::int32_t, CodeRestore> handoffs; // by delete step
    punkttype* pickedPoint = nullptr; // the point of movePoint; the object start of copyObject,
                                      // moveObject and rotateObject
    txt_type* pickedText = nullptr;
    PixelPoint acceptedPixel;
    bool snapOnMove = false; // "Snap ved &flyt": points on a moved point move with it
};

EditFamilyState& familyState(KuzEditor& e) {
    return e.ports.state<EditFamilyState>();
}

// The point under the click nearest to it, when the user accepts it: one question per
// click, however many points share the pixels under it at an overview scale.
punkttype* pickPointAt(KuzEditor& e, PixelPoint pixel) {
    const WorldPoint at = e.pixelToWorld(pixel);
    const punkttype* nearest = nullptr;
    double best = INFINITY;
    for (const punkttype* c = nullptr;;) {
        c = findPointAtPixel(e.model, e.model.view, e.snap.pickRadius, pixel, c ? c->next : nullptr,
                             nullptr);
        if (!c)
            break;
        const double d = std::hypot(c->xp - at.x, c->yp - at.y);
        if (!nearest || d < best) {
            best = d;
            nearest = c;
        }
        if (!c->next)
            break;
    }
    if (!nearest || !e.snapDialogs().acceptPoint(*nearest, pixel, e.snap.options))
        return nullptr;
    return const_cast<punkttype*>(nearest);
}

txt_type* pickTextAt(KuzEditor& e, PixelPoint pixel) {
    if (!base::editorSettings().showTexts)
        return nullptr;
    return pickText(e.model, e.model.view, e.snap.pickRadius, pixel,
                    base::trimBlanks(base::projectParameters().value(38)));
}

// A click of the move modes as a world point, snapped to a point or line when snapping
// is on. The height counts for a move only when it came from a snapped object with
// "Snap &Z" on: a click beside every object has no measured height.
struct EditClick {
    PickedPoint p;
    bool heightAware = false;
};
EditClick snappedEditClick(KuzEditor& e, PixelPoint pixel, double height) {
    const WorldPoint w = e.pixelToWorld(pixel);
    EditClick c{{w.x, w.y, height}, false};
    e.snap.options.heightSnap = e.heightSnap;
    const SnapResult r =
        snapToPointOrLine(e.model, e.snap, e.snapDialogs(), pixel, c.p.x, c.p.y, c.p.z);
    if (r.snapped)
        e.host().movePointer(pixel);
    c.heightAware = e.heightSnap && r.snapped && !base::isUndefinedReal(c.p.z);
    return c;
}

void enterSecondStep(KuzEditor& e, std::string_view prompt) {
    e.clickStep = 2;
    e.wr_prompt(prompt);
    e.rubberBand = true;
    e.host().rubberBandChanged();
    e.mapMenu = MapMenu::Drawing;
    e.host().setMapMenu(e.mapMenu);
}

void writeNewCoordinates(KuzEditor& e, const punkttype& p) {
    e.results.writeResultPoint(std::string("Nye koordinater: "), p.pktnr.view(), p.zp, p.xp, p.yp,
                               e.model.settings.axisOrder);
}

// ---- 101: delete by click ----

void deleteDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    if (punkttype* p = pickPointAt(e, m.pixel)) {
        punkttype* before = p->prev;
        CodeRestore was;
        if (before)
            was = {p, before->pkode, before->pkode, before->gkod};
        e.model.deletePoint(p, false);
        if (before && (before->pkode != was.code || before->gkod != was.gkod)) {
            was.handedCode = before->pkode;
            familyState(e).handoffs[e.model.deleteGeneration] = was;
        }
        e.model.clearDrawVertices();
        e.model.pointsEdited();
    } else if (txt_type* t = pickTextAt(e, m.pixel)) {
        e.model.deleteText(t);
    } else {
        return; // nothing under the click
    }
    e.host().movePointer(m.pixel);
    e.model.dataChanged = true;
    e.plotpunkter();
}

// ---- 102: move and copy ----

void moveFirstClick(KuzEditor& e, const MapMouse& m) {
    EditFamilyState& s = familyState(e);
    e.pickPoint1.z = 0;
    s.pickedPoint = nullptr;
    s.pickedText = nullptr;
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    bool found = false;
    switch (e.substate) {
    case mode::movePoint.substate:
        if (punkttype* p = pickPointAt(e, m.pixel)) {
            s.pickedPoint = p;
            s.acceptedPixel = m.pixel;
            e.pickPoint1 = {p->xp, p->yp, p->zp};
            found = true;
        } else if (txt_type* t = pickTextAt(e, m.pixel)) {
            s.pickedText = t;
            e.pickPoint1 = {t->xp, t->yp, 0};
            found = true;
        }
        e.heightAtClick1 = false;
        break;
    case mode::moveSelection.substate:
    case mode::copySelection.substate: {
        const EditClick c = snappedEditClick(e, m.pixel, 0);
        e.pickPoint1 = c.p;
        e.heightAtClick1 = c.heightAware;
        found = true;
        break;
    }
    case mode::copyObject.substate:
    case mode::moveObject.substate:
    case mode::rotateObject.substate: {
        const WorldPoint w = e.pixelToWorld(m.pixel);
        e.pickPoint1 = {w.x, w.y, 0};
        if (punkttype* p = pickPointAt(e, m.pixel)) {
            e.pickPoint1 = {p->xp, p->yp, p->zp};
            e.heightAtClick1 = e.heightSnap && !base::isUndefinedReal(p->zp);
            s.pickedPoint = objectStart(e.model, p);
            found = true;
        } else if (const SegmentPick line = pickLineSegment(
                       e.model, e.snap, e.snapDialogs(), m.pixel, w.x, w.y, undefinedReal, '0', 0);
                   line.found && line.from) {
            // The foot on the line is the base point; it has no measured height.
            e.pickPoint1 = {line.x, line.y, 0};
            e.heightAtClick1 = false;
            s.pickedPoint = objectStart(e.model, line.from);
            found = true;
        } else if (!e.inMode(mode::rotateObject)) {
            if (txt_type* t = pickTextAt(e, m.pixel)) {
                s.pickedText = t;
                e.pickPoint1 = {t->xp, t->yp, 0};
                found = true;
            }
        }
        e.host().movePointer(m.pixel);
        break;
    }
    default:
        return;
    }
    if (!found)
        return; // the step stays
    enterSecondStep(e,
                    e.inMode(mode::rotateObject) ? "Udpeg rotations-punkt" : "Udpeg ny placering");
}

// Whether the record a first click picked is still a live record of the model: between
// the clicks the catalogue may have been replaced or the record deleted.
bool stillPicked(const Model& model, const EditFamilyState& s) {
    if (s.pickedPoint) {
        for (const punkttype* p = model.pointHead; p; p = p->next)
            if (p == s.pickedPoint)
                return p->slettet == 0;
        return false;
    }
    if (s.pickedText) {
        for (const txt_type* t = model.textHead; t; t = t->next)
            if (t == s.pickedText)
                return t->slettet == 0;
        return false;
    }
    return true;
}

void moveSecondClick(KuzEditor& e, const MapMouse& m) {
    EditFamilyState& s = familyState(e);
    e.rubberBand = false;
    e.host().rubberBandChanged();
    e.model.clearDrawVertices();
    if (m.button == MouseButton::Right)
        return;
    if (!stillPicked(e.model, s)) {
        s.pickedPoint = nullptr;
        s.pickedText = nullptr;
        e.clickStep = 1;
        e.wr_prompt("Udpeg punkt");
        return;
    }
    const double ownHeight =
        e.inMode(mode::movePoint) && s.pickedPoint ? s.pickedPoint->zp : undefinedReal;
    const EditClick c = snappedEditClick(e, m.pixel, ownHeight);
    e.pickPoint2 = c.p;
    e.heightAtClick2 = c.heightAware;
    if (e.inMode(mode::rotateObject)) {
        e.clickStep = 3;
        e.wr_prompt("Udpeg 1. vinkel-punkt");
        return;
    }
    const double dx = e.pickPoint2.x - e.pickPoint1.x;
    const double dy = e.pickPoint2.y - e.pickPoint1.y;
    const bool heights = e.heightAtClick1 && e.heightAtClick2;
    const double dz = heights ? e.pickPoint2.z - e.pickPoint1.z : 0;
    bool changed = true;
    switch (e.substate) {
    case mode::movePoint.substate:
        if (s.pickedPoint) {
            punkttype& p = *s.pickedPoint;
            p.xp = e.pickPoint2.x;
            p.yp = e.pickPoint2.y;
            p.zp = e.pickPoint2.z;
            writeNewCoordinates(e, p);
            if (s.snapOnMove) {
                // The points that lay under the accepting click go along.
                const int r = e.snap.pickRadius;
                for (punkttype* o = e.model.pointHead; o; o = o->next) {
                    if (o == &p || !o->vis || !o->scaleOK || o->slettet != 0)
                        continue;
                    const PixelPoint px = e.model.view.worldToScreen(o->xp, o->yp);
                    if (std::abs(px.x - s.acceptedPixel.x) >= r ||
                        std::abs(px.y - s.acceptedPixel.y) >= r)
                        continue;
                    o->xp = e.pickPoint2.x;
                    o->yp = e.pickPoint2.y;
                    if (e.heightSnap)
                        o->zp = e.pickPoint2.z;
                    writeNewCoordinates(e, *o);
                }
            }
        } else if (s.pickedText) {
            s.pickedText->xp = e.pickPoint2.x;
            s.pickedText->yp = e.pickPoint2.y;
        }
        break;
    case mode::moveSelection.substate:
        changed = moveSelected(e.model, dx, dy, dz);
        break;
    case mode::copySelection.substate:
        changed = copySelected(e.model, false) && moveSelected(e.model, dx, dy, dz);
        break;
    case mode::copyObject.substate:
        if (s.pickedPoint) {
            copyObject(e.model, s.pickedPoint, dx, dy, dz, heights);
        } else if (s.pickedText) {
            e.model.setSelected(s.pickedText, false);
            txt_type copy = *s.pickedText;
            copy.xp = e.pickPoint2.x;
            copy.yp = e.pickPoint2.y;
            e.model.appendLoadedText(copy);
        }
        break;
    case mode::moveObject.substate:
        if (s.pickedPoint)
            moveObject(s.pickedPoint, dx, dy, dz, heights);
        else if (s.pickedText) {
            s.pickedText->xp = e.pickPoint2.x;
            s.pickedText->yp = e.pickPoint2.y;
        }
        break;
    default:
        changed = false;
    }
    e.clickStep = 1;
    e.wr_prompt("Udpeg punkt");
    if (changed)
        e.model.markEdited();
    e.plotpunkter();
}

void rotateAngleClick(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right)
        return;
    const EditClick c = snappedEditClick(e, m.pixel, undefinedReal);
    if (e.clickStep == 3) {
        e.pickPoint3 = c.p;
        e.wr_prompt("Udpeg 2. vinkel-punkt");
        e.clickStep = 4;
        return;
    }
    e.pickPoint4 = c.p;
    if (!stillPicked(e.model, familyState(e))) {
        familyState(e).pickedPoint = nullptr;
        e.clickStep = 1;
        e.wr_prompt("Udpeg objekt");
        return;
    }
    int null1 = 0, null2 = 0;
    const double a1 = base::directionAngle(null1, e.pickPoint3.x - e.pickPoint2.x,
                                           e.pickPoint3.y - e.pickPoint2.y);
    const double a2 = base::directionAngle(null2, e.pickPoint4.x - e.pickPoint2.x,
                                           e.pickPoint4.y - e.pickPoint2.y);
    double r = a2 - a1;
    if (r < 0)
        r += 2 * M_PI;
    if (punkttype* first = familyState(e).pickedPoint)
        rotateObject(first, e.pickPoint2.x, e.pickPoint2.y, r);
    e.wr_prompt("Udpeg objekt");
    e.clickStep = 1;
    e.model.markEdited();
    e.plotpunkter();
}

void moveDown(KuzEditor& e, const MapMouse& m) {
    if (e.clickStep == 1)
        moveFirstClick(e, m);
    else if (e.clickStep == 2)
        moveSecondClick(e, m);
    else if (e.inMode(mode::rotateObject) && (e.clickStep == 3 || e.clickStep == 4))
        rotateAngleClick(e, m);
}

// The vertices either side of a vertex of a line or area: the one before it (for the
// first of a closed area its last) and the one after it (for the last of a closed area
// its first); none where the line has none.
std::pair<const punkttype*, const punkttype*> neighbours(Model& model, punkttype& v) {
    punkttype* first = objectStart(model, &v);
    const punkttype* last = first;
    for (const punkttype* p = first; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        last = p;
        if (Model::endsObject(p->gkod))
            break;
    }
    const bool closed = last && last->gkod == 8;
    const punkttype* before = nullptr;
    for (const punkttype* p = v.prev; p && &v != first; p = p->prev)
        if (p->slettet == 0) {
            before = p;
            break;
        }
    if (&v == first && closed)
        before = last;
    const punkttype* after = nullptr;
    if (&v == last)
        after = closed ? first : nullptr;
    else
        for (const punkttype* p = v.next; p; p = p->next)
            if (p->slettet == 0) {
                after = p;
                break;
            }
    return {before, after};
}

// 102/1 after the pick: the point at the cursor, a vertex with the segments to its
// neighbours in its code's line width.
void moveMove(KuzEditor& e, const MapMouse& m) {
    EditFamilyState& s = familyState(e);
    if (!e.inMode(mode::movePoint) || e.clickStep != 2 || !s.pickedPoint ||
        s.pickedPoint->slettet != 0)
        return;
    punkttype& v = *s.pickedPoint;
    const PixelPoint p = e.netLocked(m.pixel);
    const CodeLookup& codes = e.model.codes();
    const int width =
        bandWidth(codes.entry(codes.findCode(codes.codeTableKey(v.pkode.view()))).lineWidth);
    if (v.gkod == 0) {
        e.feedback.square(p, width, feedbackRed);
        return;
    }
    const auto [before, after] = neighbours(e.model, v);
    const auto band = [&](const punkttype* q) {
        if (q)
            e.feedback.segment(e.model.view.worldToScreen(q->xp, q->yp), p, width, feedbackRed);
    };
    band(before);
    if (v.gkod == 1 || v.gkod == 2 || v.gkod == 8)
        band(after);
}

// ---- 501, 12/5, 12/6: turn, mirror and scale the selection by picks ----

void rotateSelectionDown(KuzEditor& e, const MapMouse& m) {
    if (m.button != MouseButton::Left)
        return; // the angle may be typed through the pop-up's "&Indtast"
    const EditClick c = snappedEditClick(e, m.pixel, undefinedReal);
    e.model.dataChanged = true;
    if (e.clickStep == 1) {
        e.pickPoint1 = c.p;
        e.wr_prompt("Udpeg vinkel eller indtast");
        e.clickStep = 2;
        e.mapMenu = MapMenu::Drawing;
        e.host().setMapMenu(e.mapMenu);
        return;
    }
    e.pickPoint2 = c.p;
    int null = 0;
    double a = base::directionAngle(null, e.pickPoint2.x - e.pickPoint1.x,
                                    e.pickPoint2.y - e.pickPoint1.y);
    if (a < 0)
        a += 2 * M_PI;
    const std::string& unit = base::settings().angleUnitName;
    selection::rotateSelected(e.model, base::radiansToAngle(a, unit), unit, e.pickPoint1.y,
                              e.pickPoint1.x);
    e.plotpunkter();
    e.InfoState();
}

void mirrorDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    const EditClick c = snappedEditClick(e, m.pixel, undefinedReal);
    if (e.clickStep == 1) {
        e.pickPoint1 = c.p;
        e.clickStep = 2;
        e.wr_prompt("Udpeg 2. punkt");
        return;
    }
    e.pickPoint2 = c.p;
    if (platform::ui().accept(" Acceptér J/N ?"_cp) &&
        mirrorSelected(e.model, e.pickPoint1.x, e.pickPoint1.y, e.pickPoint2.x, e.pickPoint2.y))
        e.plotpunkter();
    e.InfoState();
}

// The scaling about the pick: one factor per coordinate, each labelled with the project's
// name of it.
void scaleDown(KuzEditor& e, const MapMouse& m) {
    if (m.button == MouseButton::Right) {
        e.InfoState();
        return;
    }
    const EditClick c = snappedEditClick(e, m.pixel, undefinedReal);
    const std::vector<std::string> labels = {base::trimBlanks(base::projectParameters().value(39)),
                                             base::trimBlanks(base::projectParameters().value(40)),
                                             base::trimBlanks(base::projectParameters().value(41))};
    double factors[3] = {1, 1, 1};
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> f =
            platform::ui().promptReal("Skalering", labels[i] + "-skalering", 1);
        if (!f) {
            e.InfoState();
            return;
        }
        factors[i] = *f;
    }
    const double cz = base::isUndefinedReal(c.p.z) ? 0 : c.p.z;
    // The first field is the first stored coordinate (y), the second the second (x).
    if (scaleSelected(e.model, factors[2], factors[0], factors[1], cz, c.p.y, c.p.x))
        e.plotpunkter();
    e.InfoState();
}

// ---- 100: Info ----

void infoDown(KuzEditor& e, const MapMouse& m) {
    if (m.button != MouseButton::Left)
        return; // the window opens the map's pop-up menu
    ObjectEditorPort* editor = e.ports.find<ObjectEditorPort>();
    InfoTextPort* browser = e.ports.find<InfoTextPort>();
    if (!editor && !browser)
        return;
    // The view of the click: stepping in "Punkt Info" moves the current one.
    const ViewState view = e.model.view;
    const int r = e.snap.pickRadius;
    const auto under = [&](double x, double y) {
        const PixelPoint px = view.worldToScreen(x, y);
        return std::abs(px.x - m.pixel.x) < r && std::abs(px.y - m.pixel.y) < r;
    };
    // A point is under the click on its drawn symbol too.
    const PointReach reach(e.model, view, r);
    bool saved = false;
    forEachShownPoint(e.model, [&](punkttype& p, int running, int object) {
        if (!reach.hits(p, m.pixel))
            return true;
        if (browser) {
            // "Punkt Info" with "&<" and "&>": it stores what it changes itself.
            PointInfoSession session(e, &p, running, object);
            session.pixel = view.worldToScreen(p.xp, p.yp);
            const bool ok = browser->showPointInfo(session);
            saved = saved || session.stored();
            return ok;
        }
        std::optional<punkttype> edited = editor->editPoint(p, running, object);
        if (!edited)
            return false;
        storeEditedPoint(e.model, p, *edited);
        saved = true;
        return true;
    });
    if (editor && base::editorSettings().showTexts)
        for (txt_type* t = e.model.textHead; t; t = t->next) {
            if (!t->vis || !t->scaleOK || !under(t->xp, t->yp))
                continue;
            const bool wasSelected = t->selected;
            std::optional<txt_type> edited = editor->editText(*t);
            if (!edited)
                break;
            const bool select = edited->selected;
            edited->next = t->next;
            edited->selected = wasSelected;
            *t = *edited;
            e.model.setSelected(t, select);
            saved = true;
        }
    if (saved) {
        e.model.markEdited();
        e.setState(mode::redrawThenInfo);
    }
}

} // namespace

void forEachShownPoint(Model& model,
                       const std::function<bool(punkttype&, int running, int object)>& visit) {
    int object = 0, previousDigit = 0, running = 0;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (Model::endsObject(previousDigit))
            ++object;
        previousDigit = p->gkod;
        if (!p->vis || !p->scaleOK)
            continue;
        ++running;
        if (!visit(*p, running, object))
            return;
    }
}

void storeEditedPoint(Model& model, punkttype& p, punkttype edited) {
    // The links stay the model's; the selection keeps the count in step.
    const bool select = edited.selected;
    edited.prev = p.prev;
    edited.next = p.next;
    edited.selected = p.selected;
    p = edited;
    model.setSelected(&p, select);
}

void undoDeleteCommand(KuzEditor& e) {
    if (e.model.deleteGeneration == 0) {
        platform::ui().showError("Der kan ikke gendannes flere punkter !");
        return;
    }
    EditFamilyState& s = familyState(e);
    const std::int32_t step = e.model.deleteGeneration;
    // The vertex that took the digit: the one before the record of this step.
    punkttype* vertex = nullptr;
    const auto handoff = s.handoffs.find(step);
    if (handoff != s.handoffs.end()) {
        for (punkttype* p = e.model.pointHead; p; p = p->next)
            if (p == handoff->second.deleted && p->slettet == step && p->prev &&
                p->prev->pkode == handoff->second.handedCode)
                vertex = p->prev;
    }
    e.model.undoLastDelete();
    if (vertex) {
        vertex->pkode = handoff->second.code;
        vertex->gkod = handoff->second.gkod;
    }
    // Steps from here on are new ones.
    s.handoffs.erase(s.handoffs.lower_bound(step), s.handoffs.end());
    e.model.markEdited();
    e.plotpunkter();
}

bool& snapOnMove(KuzEditor& e) {
    return familyState(e).snapOnMove;
}

void registerEditModes(ModeTable& modes) {
    modes.add({mode::info, "info", MapCursor::PntCirc, infoDown, {}, {}, {}});
    struct Pick {
        ModePair mode;
        const char* name;
        void (*down)(KuzEditor&, const MapMouse&);
        void (*move)(KuzEditor&, const MapMouse&) = nullptr;
    };
    for (const Pick& p : {Pick{mode::deleteByClick, "delete by click", deleteDown},
                          Pick{mode::moves, "move and copy", moveDown, moveMove},
                          Pick{mode::rotateSelection, "turn the selection", rotateSelectionDown},
                          Pick{mode::mirrorSelection, "mirror the selection", mirrorDown},
                          Pick{mode::scaleSelection, "scale the selection", scaleDown}})
        modes.add({p.mode,
                   p.name,
                   MapCursor::XHair1,
                   p.down,
                   {},
                   p.move ? MouseHandler(p.move) : MouseHandler(),
                   {}});
}

} // namespace zov::kuz::window
