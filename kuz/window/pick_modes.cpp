#include "kuz/window/pick_modes.h"

#include "base/core/editor_parameters.h"
#include "kuz/model/model.h"
#include "kuz/model/snapping.h"
#include "kuz/window/mode_table.h"
#include "kuz/window/pick_modes_frame.h"
#include "platform/ui_port.h"

#include <cmath>
#include <cstdio>

namespace zov::kuz::window {

namespace picks {

PickState& pickState(KuzEditor& e) {
    PickState& s = e.ports.state<PickState>();
    if (s.handlesOf != e.model.catalogueSerial) {
        // Another catalogue: what the last one's picks kept is gone with it.
        s.object1 = s.object2 = nullptr;
        s.snapped = nullptr;
        s.build.clear();
        s.handlesOf = e.model.catalogueSerial;
    }
    return s;
}

PickDialogPort* dialogs(KuzEditor& e) {
    return e.ports.find<PickDialogPort>();
}

double activeHeight() {
    const double h = base::editorSettings().activeHeight;
    return std::abs(h - undefinedReal) < 1e-6 ? undefinedReal : h;
}

WorldPoint plainWorld(const KuzEditor& e, PixelPoint pixel) {
    return e.model.view.screenToWorld(pixel.x, pixel.y);
}

SnappedClick snappedClick(KuzEditor& e, PixelPoint pixel, double height) {
    SnappedClick c;
    const WorldPoint w = e.pixelToWorld(pixel);
    c.p = {w.x, w.y, height};
    c.pixel = pixel;
    e.snap.options.heightSnap = e.heightSnap;
    const SnapResult r =
        snapToPointOrLine(e.model, e.snap, e.snapDialogs(), pixel, c.p.x, c.p.y, c.p.z);
    if (r.snapped) {
        c.snapped = true;
        c.point = r.point;
        c.pixel = e.model.view.worldToScreen(c.p.x, c.p.y);
        e.host().movePointer(c.pixel);
    }
    pickState(e).snapped = c.point;
    return c;
}

namespace {

std::string runningNumberText(const Model& model, const punkttype* hit) {
    long n = 0;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (p->vis && p->scaleOK)
            ++n;
        if (p == hit)
            break;
    }
    char text[32];
    std::snprintf(text, sizeof text,
                  "L\xF8"
                  "benr %8ld",
                  n);
    return text;
}

} // namespace

punkttype* pointPick(KuzEditor& e, PixelPoint pixel, bool& aborted) {
    aborted = false;
    PickState& s = pickState(e);
    const punkttype* from = nullptr;
    while (true) {
        const punkttype* hit =
            findPointAtPixel(e.model, e.model.view, e.snap.pickRadius, pixel, from, &s.index);
        if (!hit)
            return nullptr;
        if (hit->slettet == 0) {
            bool take = e.autoAccept;
            if (!take) {
                const platform::ConfirmAnswer a =
                    platform::ui().confirm(runningNumberText(e.model, hit));
                if (a == platform::ConfirmAnswer::Cancel) {
                    aborted = true;
                    return nullptr;
                }
                take = a == platform::ConfirmAnswer::Yes;
            }
            if (take) {
                e.model.pickedObjectNo = construct::objectNumberOf(e.model, hit);
                bool closed = false;
                e.model.copyObjectToDrawList(hit, closed);
                return const_cast<punkttype*>(hit);
            }
        }
        from = hit->next;
        if (!from)
            return nullptr;
    }
}

LineHit linePick(KuzEditor& e, PixelPoint pixel) {
    LineHit best;
    const ViewState& view = e.model.view;
    const double r = e.snap.pickRadius;
    const double cx = pixel.x, cy = pixel.y;
    // The segment test in map pixels, against the drawn positions.
    const auto test = [&](const punkttype* a, const punkttype* b, double& t) {
        const WorldPoint pa = view.worldToScreenUnclamped(a->xp, a->yp);
        const WorldPoint pb = view.worldToScreenUnclamped(b->xp, b->yp);
        if (std::min(pa.x, pb.x) > cx + r || std::max(pa.x, pb.x) < cx - r ||
            std::min(pa.y, pb.y) > cy + r || std::max(pa.y, pb.y) < cy - r)
            return false;
        const double dx = pb.x - pa.x, dy = pb.y - pa.y;
        const double l2 = dx * dx + dy * dy;
        if (l2 <= 0)
            return false;
        t = ((cx - pa.x) * dx + (cy - pa.y) * dy) / l2;
        if (t < 0 || t > 1)
            return false;
        const double fx = pa.x + t * dx - cx, fy = pa.y + t * dy - cy;
        return fx * fx + fy * fy <= r * r;
    };
    int object = 0;
    bool startNew = true;
    const punkttype* first = nullptr;
    const punkttype* prev = nullptr;
    for (const punkttype* p = e.model.pointHead; p; p = p->next) {
        if (!p->vis || !p->scaleOK || p->slettet != 0)
            continue;
        if (startNew) {
            ++object;
            startNew = false;
            first = p;
            prev = nullptr;
        }
        double t = 0;
        const punkttype* a = nullptr;
        const punkttype* b = nullptr;
        bool closing = false;
        if (prev && test(prev, p, t)) {
            a = prev;
            b = p;
        } else if (p->gkod == 8 && first && first != p && test(p, first, t)) {
            a = p;
            b = first;
            closing = true;
        }
        if (a) {
            best.vertex = const_cast<punkttype*>(closing ? p : b);
            best.from = const_cast<punkttype*>(a);
            best.closingSide = closing;
            best.foot.x = a->xp + t * (b->xp - a->xp);
            best.foot.y = a->yp + t * (b->yp - a->yp);
            best.foot.z = isUndefinedReal(a->zp) || isUndefinedReal(b->zp)
                              ? undefinedReal
                              : a->zp + t * (b->zp - a->zp);
            e.model.pickedObjectNo = object;
            break;
        }
        prev = p;
        startNew = Model::endsObject(p->gkod);
    }
    if (best.vertex)
        e.model.copyObjectToDrawList(best.vertex, best.closed);
    return best;
}

ObjectHit objectPick(KuzEditor& e, PixelPoint pixel, bool lineFallback) {
    ObjectHit h;
    h.point = pointPick(e, pixel, h.aborted);
    if (!h.point && !h.aborted && lineFallback) {
        const LineHit l = linePick(e, pixel);
        h.point = l.vertex;
        h.byLine = h.point != nullptr;
        h.closed = l.closed;
    }
    return h;
}

punkttype* objectStart(KuzEditor& e, const punkttype* hit, bool refuseSingles) {
    if (!hit || hit->slettet != 0)
        return nullptr;
    const std::vector<punkttype*> object = construct::objectOf(e.model, hit);
    if (object.empty())
        return nullptr;
    if (refuseSingles && object.size() == 1 && object.front()->gkod == 0)
        return nullptr;
    e.model.pickedObjectNo = construct::objectNumberOf(e.model, hit);
    return object.front();
}

bool handleValid(KuzEditor& e, const punkttype* p) {
    return p && pickState(e).handlesOf == e.model.catalogueSerial && p->slettet == 0;
}

void keepHandles(KuzEditor& e) {
    pickState(e).handlesOf = e.model.catalogueSerial;
}

construct::GeometryWork work(KuzEditor& e) {
    construct::GeometryWork w(e.model, &e.results);
    w.activeHeight = activeHeight();
    return w;
}

void changed(KuzEditor& e) {
    e.model.dataChanged = true;
    e.model.pointsEdited();
    if (e.model.pointCount > 5000)
        e.model.blocksStale = true;
}

void putPointerBack(KuzEditor& e, PixelPoint pixel) {
    e.host().movePointer(pixel);
}

void setMenuDrawing(KuzEditor& e) {
    e.mapMenu = MapMenu::Drawing;
    e.host().setMapMenu(e.mapMenu);
}

bool rightEnds(KuzEditor& e, const MapMouse& m) {
    if (m.button != MouseButton::Right)
        return false;
    e.InfoState();
    return true;
}

std::string nextNumber(KuzEditor& e) {
    construct::GeometryWork w = work(e);
    return construct::numberAfterLastPoint(w);
}

void objectNotFound() {
    platform::ui().showErrorOfferingSilence("Objekt ikke fundet !");
}

} // namespace picks

void registerPickModes(ModeTable& modes) {
    picks::registerStateTwelve(modes);
    picks::registerPlacementModes(modes);
    picks::registerObjectModes(modes);
    picks::registerSolidModes(modes);
}

} // namespace zov::kuz::window
