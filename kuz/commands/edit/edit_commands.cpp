#include "kuz/commands/edit/edit_commands.h"
#include "kuz/commands/edit/edit_internal.h"

#include "base/core/editor_parameters.h"
#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/text.h"
#include "base/core/text_settings_state.h"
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
    punkttype* pickedPoint = nullptr;             // point of substate 1, object start of 4, 5, 7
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
    case 1:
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
    case 2:
    case 3: {
        const EditClick c = snappedEditClick(e, m.pixel, 0);
        e.pickPoint1 = c.p;
        e.heightAtClick1 = c.heightAware;
        found = true;
        break;
    }
    case 4:
    case 5:
    case 7: {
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
        } else if (e.substate != 7) {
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
    enterSecondStep(e, e.substate == 7 ? "Udpeg rotations-punkt" : "Udpeg ny placering");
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
    const double ownHeight = e.substate == 1 && s.pickedPoint ? s.pickedPoint->zp : undefinedReal;
    const EditClick c = snappedEditClick(e, m.pixel, ownHeight);
    e.pickPoint2 = c.p;
    e.heightAtClick2 = c.heightAware;
    if (e.substate == 7) {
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
    case 1:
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
    case 2:
        changed = moveSelected(e.model, dx, dy, dz);
        break;
    case 3:
        changed = copySelected(e.model, false) && moveSelected(e.model, dx, dy, dz);
        break;
    case 4:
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
    case 5:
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
    else if (e.substate == 7 && (e.clickStep == 3 || e.clickStep == 4))
        rotateAngleClick(e, m);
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
    int object = 0, previousDigit = 0, running = 0;
    for (punkttype* p = e.model.pointHead; p; p = p->next) {
        if (Model::endsObject(previousDigit))
            ++object;
        previousDigit = p->gkod;
        if (!p->vis || !p->scaleOK)
            continue;
        ++running;
        if (!reach.hits(*p, m.pixel))
            continue;
        if (browser) {
            // "Punkt Info" with "&<" and "&>": it stores what it changes itself.
            PointInfoSession session(e, p, running, object);
            session.pixel = view.worldToScreen(p->xp, p->yp);
            const bool ok = browser->showPointInfo(session);
            saved = saved || session.stored();
            if (!ok)
                break;
            continue;
        }
        const bool wasSelected = p->selected;
        std::optional<punkttype> edited = editor->editPoint(*p, running, object);
        if (!edited)
            break;
        // The links stay the model's; the selection keeps the count in step.
        const bool select = edited->selected;
        edited->prev = p->prev;
        edited->next = p->next;
        edited->selected = wasSelected;
        *p = *edited;
        e.model.setSelected(p, select);
        saved = true;
    }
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
        e.setState(9999, 0);
    }
}

// ---- the commands ----

void enterMode(KuzEditor& e, std::string_view name, int substate, std::string_view prompt,
               bool header) {
    e.functionName = std::string(name);
    e.wr_status(e.functionName);
    if (header)
        e.results.writeResultHeader(e.functionName);
    e.host().setMapCursor(MapCursor::XHair1);
    e.mapMenu = MapMenu::None;
    e.host().setMapMenu(e.mapMenu);
    e.setState(102, substate);
    e.clickStep = 1;
    e.wr_prompt(prompt);
}

void moveCommand(KuzEditor& e, std::string_view name, int substate, std::string_view prompt) {
    if (e.checkDrawing())
        return;
    enterMode(e, name, substate, prompt, true);
}

// "&Flyt" and "&Kopiér " of the selection: refused, in the mode as it was, without one.
void selectionMoveCommand(KuzEditor& e, std::string_view name, int substate) {
    if (e.checkDrawing())
        return;
    e.functionName = std::string(name);
    e.wr_err(e.functionName);
    if (refuseWithoutSelection(e.model))
        return;
    e.host().setMapCursor(MapCursor::XHair1);
    e.mapMenu = MapMenu::Map;
    e.host().setMapMenu(e.mapMenu);
    e.setState(102, substate);
    e.clickStep = 1;
    e.wr_prompt("Udpeg punkt");
}

void deleteByClickCommand(KuzEditor& e) {
    if (e.checkDrawing())
        return;
    e.functionName = "Slet punkt";
    e.wr_status(e.functionName);
    e.results.writeResultHeader(e.functionName);
    e.setState(101, 0);
    e.clickStep = 1;
    e.wr_prompt("Udpeg punkt");
}

void selectAllCommand(KuzEditor& e, bool select) {
    selectAll(e.model, select, base::editorSettings().showTexts);
    e.marksOnce = true;
    e.selectionOnlyChanged = true;
    e.plotpunkter();
}

void invertCommand(KuzEditor& e) {
    invertSelection(e.model, base::editorSettings().showTexts);
    e.marksOnce = true;
    e.selectionOnlyChanged = true;
    e.plotpunkter();
}

// "Punktkode (inkl. &geom.)": the whole code against a typed mask.
void selectByFullCodeCommand(KuzEditor& e) {
    const std::optional<std::string> mask =
        platform::ui().promptText("ZOV", "Indtast fuld kode (*,? kan benyttes)", "");
    if (!mask)
        return;
    selectByCode(e.model, base::trimBlanks(*mask), true, true);
    e.marksOnce = true;
    e.plotpunkter();
}

void selectStartsCommand(KuzEditor& e) {
    selectObjectStarts(e.model);
    e.marksOnce = true;
    e.plotpunkter();
}

// "&Slet" of the selection: asks first; one undo step for the whole selection.
void deleteSelectionCommand(KuzEditor& e) {
    if (!deleteSelected(e.model, DeleteMode::Asking))
        return;
    e.model.markEdited();
    e.plotpunkter();
}

void moveToTopCommand(KuzEditor& e) {
    if (!moveSelectedToEnd(e.model))
        return;
    if (e.model.pointCount > 5000)
        e.model.blocksStale = true;
    e.plotpunkter();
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

// "R&enummerér": the question, the start number, then the numbers in list order.
void renumberCommand(KuzEditor& e) {
    if (refuseWithoutSelection(e.model))
        return;
    if (!platform::ui().accept("Ret " + std::to_string(e.model.selectedCount) + " valgte ?"))
        return;
    const std::optional<std::string> answer =
        platform::ui().promptText("ZOV", "Indtast start pktnr: ", " ");
    if (!answer)
        return;
    const std::string start = base::trimBlanks(*answer);
    if (start.empty()) {
        platform::ui().showError("Der er ikke angivet et punktnummer !");
        return;
    }
    if (renumberSelected(e.model, start))
        e.plotpunkter();
}

// "Skift &objektkode", "Skift kote (&Z)", "Skift op&rindelse", "Konv. til &punkter".
void changeAttributeCommand(KuzEditor& e, AttributeKind kind, std::string_view prompt) {
    if (refuseWithoutSelection(e.model))
        return;
    platform::UiPort& ui = platform::ui();
    if (!ui.accept("Ret " + std::to_string(e.model.selectedCount) + " valgte ?"))
        return;
    bool relative = false;
    if (kind == AttributeKind::Height)
        relative = ui.choose("Valg", {"Absolut", "Relativ"}, 0).value_or(0) == 1;
    std::string answer;
    if (kind != AttributeKind::ToPoints) {
        const std::optional<std::string> typed = ui.promptText(
            "ZOV", prompt, kind == AttributeKind::Code ? e.model.activeCode : std::string(" "));
        if (!typed)
            return;
        answer = *typed;
    }
    if (changeSelectedAttribute(e.model, kind, answer, relative))
        e.plotpunkter();
}

void textsFromCommand(KuzEditor& e, TextSource kind) {
    if (refuseWithoutSelection(e.model) || e.model.pointCount == 0)
        return;
    platform::UiPort& ui = platform::ui();
    std::string key;
    if (kind == TextSource::Info) {
        const std::optional<std::string> typed = ui.promptText("ZOV", "Info: ", "");
        if (!typed)
            return;
        key = base::trimBlanks(*typed);
    }
    int blanks = 0;
    for (;;) {
        const std::optional<std::string> typed = ui.promptText("ZOV", "Antal blanke før: "_cp, "0");
        if (!typed)
            return;
        const std::string t = base::trimBlanks(*typed);
        int pos = 1, status = 0;
        blanks = base::nextInteger(t, pos, status);
        if (status != 0 || t.empty() || pos <= static_cast<int>(t.size())) {
            ui.showError("Fejl i numerisk input !");
            continue;
        }
        if (blanks >= 0)
            break;
    }
    if (textsFromPointAttribute(e.model, kind, blanks, key) > 0)
        e.plotpunkter();
}

// The snap tolerance asked for by the snap commands (stored back as the snap distance).
std::optional<double> askSnapDistance(KuzEditor& e) {
    const std::optional<double> distance =
        platform::ui().promptReal("ZOV", " Snap afstand: ", std::sqrt(e.snap.snapDistance));
    if (distance)
        e.snap.snapDistance = *distance * *distance;
    return distance;
}

bool refuseWithoutSnap(KuzEditor& e) {
    if (e.snap.pointSnapOn || e.snap.lineSnapOn)
        return false;
    platform::ui().showError("Snap skal være aktiv !"_cp);
    return true;
}

void snapCommand(KuzEditor& e) {
    platform::ui().showInfo(std::string("### Snap funktion ###\r\nSnap skal være aktiv.\r\n"
                                        "Udvalgte punkter snappes.\r\n"
                                        "Der snappes linie-ender og enkelt-punkter.\r\n"
                                        "Slå evt. blokke fra."_cp));
    if (refuseWithoutSnap(e) || refuseWithoutSelection(e.model) || !askSnapDistance(e))
        return;
    const int n = snapSelected(e.model, e.snap);
    platform::ui().showInfo(std::to_string(n) + " linier snappet !");
    e.plotpunkter();
}

void reverseLinesCommand(KuzEditor& e) {
    if (refuseWithoutSnap(e) || !askSnapDistance(e))
        return;
    const int n = reverseTwoPointLines(e.model, e.snap);
    platform::ui().showInfo(std::to_string(n) + " linier vendt");
    e.plotpunkter();
}

void textToPointCommand(KuzEditor& e, int kind) {
    platform::UiPort& ui = platform::ui();
    if (!e.snap.pointSnapOn && !e.snap.lineSnapOn) {
        ui.showError("Snap skal være aktiv !"_cp);
        return;
    }
    bool anyText = false;
    for (const txt_type* t = e.model.textHead; t && !anyText; t = t->next)
        anyText = t->selected && t->slettet == 0;
    if (!anyText) {
        ui.showError("Der er ikke valgt tekster !");
        return;
    }
    const double current = std::sqrt(e.snap.snapDistance);
    const std::optional<double> distance = ui.promptReal("ZOV", " Snap afstand: ", current);
    if (!distance)
        return;
    e.snap.snapDistance = *distance * *distance;
    const int n = textToPointAttribute(e.model, kind, *distance);
    ui.showInfo(std::to_string(n) +
                std::string(kind == 1 ? " punktnr ændret !"_cp : " koter ændret !"_cp));
    e.plotpunkter();
}

void insertInfoCommand(KuzEditor& e) {
    ObjectEditorPort* port = e.ports.find<ObjectEditorPort>();
    if (!port)
        return;
    if (e.model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter/tekster !");
        return;
    }
    bool keep = false;
    const std::optional<std::vector<std::string>> lines =
        port->infoLines("Indsæt INFO-linier på valgte"_cp, &keep);
    if (lines && !lines->empty())
        addInfoToSelected(e.model, *lines, keep);
}

void numberInfoCommand(KuzEditor& e) {
    if (refuseWithoutSelection(e.model))
        return;
    const std::optional<std::string> code =
        platform::ui().promptText("ZOV", "Indtast kodetekst :", "%D5103");
    if (code)
        insertNumberInfoLines(e.model, base::trimBlanks(*code));
}

// "Spe&jling" and "Ska&lering": refused first without a selection; the picks of their
// modes call mirrorSelected and scaleSelected.
void pickTransformCommand(KuzEditor& e, std::string_view name, int substate,
                          std::string_view prompt) {
    if (refuseWithoutSelection(e.model))
        return;
    e.functionName = std::string(name);
    e.results.writeResultHeader(e.functionName);
    if (substate == 5) {
        e.mapMenu = MapMenu::Drawing;
        e.host().setMapMenu(e.mapMenu);
    }
    e.setState(12, substate);
    e.clickStep = 1;
    e.wr_prompt(prompt);
}

void rotateSelectionCommand(KuzEditor& e) {
    e.functionName = "Roter valgte";
    e.wr_err(e.functionName);
    if (refuseWithoutSelection(e.model))
        return;
    e.mapMenu = MapMenu::Map;
    e.host().setMapMenu(e.mapMenu);
    e.setState(501, 0);
    e.clickStep = 1;
    e.wr_prompt("Udpeg rotationspunkt");
}

void textChangeCommand(KuzEditor& e, TextChange what) {
    if (changeSelectedTexts(e.model, what) > 0)
        e.plotpunkter();
}

} // namespace

// "Redigér" of the map menu: the points under the pointer, one after another, in the point
// dialog; OK stores the edited point and ends, Cancel goes on to the next point there.
void mapMenuEditCommand(KuzEditor& e) {
    ObjectEditorPort* editor = e.ports.find<ObjectEditorPort>();
    if (!editor)
        return;
    const ViewState view = e.model.view;
    const int r = e.snap.pickRadius;
    int object = 0, previousDigit = 0, running = 0;
    for (punkttype* p = e.model.pointHead; p; p = p->next) {
        if (Model::endsObject(previousDigit))
            ++object;
        previousDigit = p->gkod;
        if (!p->vis || !p->scaleOK)
            continue;
        ++running;
        const PixelPoint px = view.worldToScreen(p->xp, p->yp);
        if (std::abs(px.x - e.mousePixel.x) >= r || std::abs(px.y - e.mousePixel.y) >= r)
            continue;
        const bool wasSelected = p->selected;
        std::optional<punkttype> edited = editor->editPoint(*p, running, object);
        if (!edited)
            continue;
        const bool select = edited->selected;
        edited->prev = p->prev;
        edited->next = p->next;
        edited->selected = wasSelected;
        *p = *edited;
        e.model.setSelected(p, select);
        e.model.markEdited();
        e.setState(9999, 0);
        return;
    }
}

void registerEditModes(ModeTable& modes) {
    modes.add({100, 0, "info", MapCursor::PntCirc, infoDown, {}, {}, {}});
    modes.add({101, 0, "delete by click", MapCursor::XHair1, deleteDown, {}, {}, {}});
    modes.add({102, anySubstate, "move and copy", MapCursor::XHair1, moveDown, {}, {}, {}});
    modes.add({501, 0, "turn the selection", MapCursor::XHair1, rotateSelectionDown, {}, {}, {}});
    modes.add({12, 5, "mirror the selection", MapCursor::XHair1, mirrorDown, {}, {}, {}});
    modes.add({12, 6, "scale the selection", MapCursor::XHair1, scaleDown, {}, {}, {}});
}

void registerEditCommands(CommandTable& c) {
    const std::string edit = "&Rediger";
    const std::string selectMenu = std::string("&Udvælg"_cp);
    const std::string chosen = "V&algte";
    const std::string special = selectMenu + std::string("/Vælg &speciel"_cp);
    const auto add = [&](std::string id, const std::string& menu, std::string_view caption,
                         std::function<void(KuzEditor&)> run) {
        c.add({std::move(id), menu, std::string(caption), "", std::move(run), {}});
    };
    add("Info1Click", edit, "&Info", [](KuzEditor& e) {
        if (!e.checkDrawing())
            e.InfoState();
    });
    c.add({"Vlgalle1Click",
           selectMenu,
           std::string("Vælg &alle"_cp),
           "Ctrl+A",
           [](KuzEditor& e) { selectAllCommand(e, true); },
           {}});
    add("Fravlgalle1Click", selectMenu, "&Fravælg alle"_cp,
        [](KuzEditor& e) { selectAllCommand(e, false); });
    add("Invertvalg1Click", selectMenu, "&Invertér valg"_cp, invertCommand);
    add("Punktkodegeom1Click", special, "Punktkode (inkl. &geom.)"_cp, selectByFullCodeCommand);
    add("Startpunkt1Click", special, "&Startpunkt"_cp, selectStartsCommand);

    // Edit by click. "Redigér" of the map menu has no menu item of its own; its caption
    // here differs from the result file's "&Redigér", which scripts run by caption.
    add("Redigr1Click", "", "Redigér punkter under markøren"_cp, mapMenuEditCommand);
    add("SletPunkt1Click", edit, "&Slet Punkt/Tekst", deleteByClickCommand);
    add("FlytPunkt1Click", edit, "&Flyt Punkt/Tekst",
        [](KuzEditor& e) { moveCommand(e, "Flyt punkt/tekst", 1, "Udpeg punkt/tekst"); });
    add("Kopierobjekt1Click", edit, "&Kopier objekt",
        [](KuzEditor& e) { moveCommand(e, "Kopier objekt/tekst", 4, "Udpeg objekt/tekst"); });
    add("Flytobjekt1Click", edit, "&Flyt objekt",
        [](KuzEditor& e) { moveCommand(e, "Flyt objekt", 5, "Udpeg objekt"); });
    add("Roterobjekt1Click", edit, "&Rotér objekt"_cp,
        [](KuzEditor& e) { moveCommand(e, "Rotér objekt"_cp, 7, "Udpeg objekt"); });
    add("Fortrydslet1Click", edit, "&Fortryd slet", undoDeleteCommand);

    // The selection.
    add("Flyt2Click", chosen, "&Flyt",
        [](KuzEditor& e) { selectionMoveCommand(e, "Flyt valgte", 2); });
    add("Kopier2Click", chosen, "&Kopiér "_cp,
        [](KuzEditor& e) { selectionMoveCommand(e, "Kopier valgte", 3); });
    add("Roter2Click", chosen, "&Rotér"_cp, rotateSelectionCommand);
    add("Spejling1Click", chosen, "Spe&jling", [](KuzEditor& e) {
        pickTransformCommand(e, "Spejling af valgte", 5, "Udpeg 1. punkt på linie"_cp);
    });
    add("Skalering1Click", chosen, "Ska&lering",
        [](KuzEditor& e) { pickTransformCommand(e, "Skalér valgte"_cp, 6, "Udpeg punkt"); });
    add("Snap2Click", chosen, "S&nap", snapCommand);
    add("Vendlinier1Click", chosen, "&Vend linier", reverseLinesCommand);
    add("Flytoverst1Click", chosen, "Flyt &øverst"_cp, moveToTopCommand);
    add("Slet2Click", chosen, "&Slet", deleteSelectionCommand);
    add("Renummerer1Click", chosen, "R&enummerér"_cp, renumberCommand);
    add("Skiftobjektkode1Click", chosen, "Skift &objektkode", [](KuzEditor& e) {
        changeAttributeCommand(e, AttributeKind::Code, "Indtast objekt-kode: ");
    });
    add("Skiftkote1Click", chosen, "Skift kote (&Z)",
        [](KuzEditor& e) { changeAttributeCommand(e, AttributeKind::Height, "Indtast kote: "); });
    add("Skiftoprindelse1Click", chosen, "Skift op&rindelse", [](KuzEditor& e) {
        changeAttributeCommand(e, AttributeKind::Origin, "Indtast oprindelse: ");
    });
    add("Konvpunkter1Click", chosen, "Konv. til &punkter",
        [](KuzEditor& e) { changeAttributeCommand(e, AttributeKind::ToPoints, "Tegne-kode=0: "); });
    // Texts from the selection.
    add("TekstPunktnummer1Click", chosen, "Punkt&nummer",
        [](KuzEditor& e) { textsFromCommand(e, TextSource::Number); });
    add("TekstPunktkode1Click", chosen, "&Punktkode",
        [](KuzEditor& e) { textsFromCommand(e, TextSource::Code); });
    add("TekstKote1Click", chosen, "&Kote",
        [](KuzEditor& e) { textsFromCommand(e, TextSource::Height); });
    add("TekstOprindelse1Click", chosen, "&Oprindelse",
        [](KuzEditor& e) { textsFromCommand(e, TextSource::Origin); });
    add("TekstInfo1Click", chosen, "In&fo-tekst",
        [](KuzEditor& e) { textsFromCommand(e, TextSource::Info); });
    add("Teksttilpunktnr1Click", chosen, "&Tekst til punktnr",
        [](KuzEditor& e) { textToPointCommand(e, 1); });
    add("Teksttilkote1Click", chosen, "Tekst til kot&e",
        [](KuzEditor& e) { textToPointCommand(e, 2); });
    add("Nystoerrelse1Click", chosen, "Ny &størrelse"_cp,
        [](KuzEditor& e) { textChangeCommand(e, TextChange::Size); });
    add("Nydrejning1Click", chosen, "Ny &drejning",
        [](KuzEditor& e) { textChangeCommand(e, TextChange::Rotation); });
    add("Nyjustifikation1Click", chosen, "Ny &justifikation",
        [](KuzEditor& e) { textChangeCommand(e, TextChange::Justification); });
    // Info lines of the selection.
    add("InfoIndsaet1Click", chosen + "/&Info", "&Indsæt"_cp, insertInfoCommand);
    add("InfoPunktnr1Click", chosen, "Indsæt &Punktnr."_cp, numberInfoCommand);
    add("InfoSlet1Click", chosen + "/&Info", "&Slet",
        [](KuzEditor& e) { deleteInfoOfSelected(e.model); });

    c.add({"Snapvedflyt1Click", "&Par", "Snap ved &flyt", "",
           [](KuzEditor& e) { familyState(e).snapOnMove = !familyState(e).snapOnMove; },
           [](const KuzEditor& e) {
               // The family's state is made on first use, which reading it may be.
               return const_cast<KuzEditor&>(e).ports.state<EditFamilyState>().snapOnMove;
           }});
    c.add({"Vis2Click", chosen, "&Vis", "",
           [](KuzEditor& e) {
               e.showSelected = !e.showSelected;
               e.plotpunkter();
           },
           [](const KuzEditor& e) { return e.showSelected; }});
}

} // namespace zov::kuz::window
