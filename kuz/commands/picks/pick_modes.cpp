#include "kuz/commands/picks/pick_modes.h"

#include "base/core/editor_parameters.h"
#include "kuz/commands/picks/map_picks.h"
#include "kuz/model/code_visibility.h"
#include "kuz/model/model.h"
#include "kuz/model/snapping.h"
#include "kuz/model/terrain.h"
#include "kuz/window/mode_table.h"
#include "platform/ui_port.h"

#include <algorithm>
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
        s.object.clear();
        s.objectHit = nullptr;
        s.insertAfter = nullptr;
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

// Objects as the picks count them: over the shown, undeleted points, a new one after
// every digit 0, 8 or 9.
struct ObjectWalk {
    int object = 0;
    bool startNew = true;
    std::vector<punkttype*> current; // the vertices of the current object so far
    // Takes p; false when p is not counted.
    bool step(punkttype* p) {
        if (!p->vis || !p->scaleOK || p->slettet != 0)
            return false;
        if (startNew) {
            ++object;
            startNew = false;
            current.clear();
        }
        current.push_back(p);
        return true;
    }
    void after(const punkttype* p) { startNew = Model::endsObject(p->gkod); }
};

// The rest of the hit's object from `p` on (p is taken already).
void finishObject(ObjectWalk& w, punkttype* p) {
    for (w.after(p), p = p->next; p && !w.startNew; p = p->next)
        if (w.step(p))
            w.after(p);
}

// The object of a pick into the drawing list (with a closing copy of the first vertex for
// an area) and the pick state; pickedObjectNo is its number.
void keepObject(KuzEditor& e, const punkttype* hit, ObjectWalk& w, bool& closed) {
    Model& m = e.model;
    PickState& s = pickState(e);
    m.pickedObjectNo = w.object;
    m.clearDrawVertices();
    const auto copy = [&](const punkttype& p, int gkod) {
        m.addDrawVertex("", 0, 0, 0);
        punkttype* v = m.drawTail;
        punkttype* prev = v->prev;
        *v = p;
        v->gkod = gkod;
        v->prev = prev;
        v->next = nullptr;
        v->info = nullptr;
    };
    for (const punkttype* p : w.current)
        copy(*p, p->gkod);
    closed = !w.current.empty() && w.current.back()->gkod == 8;
    if (closed)
        copy(*w.current.front(), 8);
    s.object = std::move(w.current);
    s.objectHit = hit;
    s.objectEdit = m.pointEditCount;
    keepHandles(e);
}

} // namespace

void takeObject(KuzEditor& e, const punkttype* hit, bool& closed) {
    ObjectWalk w;
    closed = false;
    for (punkttype* p = e.model.pointHead; p; p = p->next) {
        if (!w.step(p))
            continue;
        if (p == hit) {
            finishObject(w, p);
            keepObject(e, hit, w, closed);
            return;
        }
        w.after(p);
    }
    e.model.clearDrawVertices();
}

punkttype* pointPick(KuzEditor& e, PixelPoint pixel, bool& aborted) {
    aborted = false;
    PickState& s = pickState(e);
    // A single point with a symbol is hit on its drawn symbol as well (PointReach).
    const ViewState& view = e.model.view;
    const punkttype* from = nullptr;
    while (true) {
        const punkttype* hit =
            findPointAtPixel(e.model, view, e.snap.pickRadius, pixel, from, &s.index);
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
                bool closed = false;
                takeObject(e, hit, closed);
                return const_cast<punkttype*>(hit);
            }
        }
        from = hit->next;
        if (!from)
            return nullptr;
    }
}

LineHit linePick(KuzEditor& e, PixelPoint pixel, bool withCurves) {
    LineHit best;
    const ViewState& view = e.model.view;
    const double r = e.snap.pickRadius;
    const double cx = pixel.x, cy = pixel.y;
    // The segment test in map pixels, against the drawn positions.
    const auto testPixels = [&](WorldPoint pa, WorldPoint pb, double& t) {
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
    const auto test = [&](const punkttype* a, const punkttype* b, double& t) {
        return testPixels(view.worldToScreenUnclamped(a->xp, a->yp),
                          view.worldToScreenUnclamped(b->xp, b->yp), t);
    };
    const auto between = [](double a, double b, double t) {
        return isUndefinedReal(a) || isUndefinedReal(b) ? undefinedReal : a + t * (b - a);
    };
    // An object with spline or arc vertices is tested along its computed curve, once it
    // is complete; the straight sides of other objects as they come.
    const auto testCurve = [&](const std::vector<punkttype*>& object) {
        std::vector<CurveVertex> input;
        for (const punkttype* v : object)
            input.push_back({v->gkod, v->xp, v->yp, isUndefinedReal(v->zp) ? 0.0 : v->zp});
        const WorldPoint o = view.screenToWorld(0, 0), q = view.screenToWorld(1, 0);
        const double pixelSize = std::max(std::hypot(q.x - o.x, q.y - o.y), 1e-9);
        const std::vector<CurveVertex> curve =
            splineThroughVertices(e.model, input, 1000, 2 * pixelSize);
        std::size_t source = 0; // the object's vertex the curve has passed last
        for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
            while (source + 1 < object.size() && curve[i].x == object[source + 1]->xp &&
                   curve[i].y == object[source + 1]->yp)
                ++source;
            double t = 0;
            if (!testPixels(view.worldToScreenUnclamped(curve[i].x, curve[i].y),
                            view.worldToScreenUnclamped(curve[i + 1].x, curve[i + 1].y), t))
                continue;
            best.from = object[source];
            best.vertex = object[std::min(source + 1, object.size() - 1)];
            best.foot = {curve[i].x + t * (curve[i + 1].x - curve[i].x),
                         curve[i].y + t * (curve[i + 1].y - curve[i].y),
                         between(best.from->zp, best.vertex->zp, t)};
            return true;
        }
        return false;
    };
    ObjectWalk walk;
    const punkttype* prev = nullptr;
    bool curved = false;
    LineHit straight; // a hit on a straight side, taken when the object has no curve
    const auto objectEnded = [&]() {
        if (curved && testCurve(walk.current))
            return true;
        if (!curved && straight.vertex) {
            best = straight;
            return true;
        }
        return false;
    };
    for (punkttype* p = e.model.pointHead; p; p = p->next) {
        const bool starts = walk.startNew;
        if (!walk.step(p))
            continue;
        if (starts) {
            prev = nullptr;
            curved = false;
            straight = LineHit{};
        }
        curved = curved || (withCurves && (p->gkod == 2 || p->gkod == 3));
        const punkttype* first = walk.current.front();
        double t = 0;
        if (!straight.vertex) {
            const punkttype* a = nullptr;
            const punkttype* b = nullptr;
            bool closing = false;
            if (prev && test(prev, p, t)) {
                a = prev;
                b = p;
            } else if (p->gkod == 8 && first != p && test(p, first, t)) {
                a = p;
                b = first;
                closing = true;
            }
            if (a) {
                straight.vertex = closing ? p : const_cast<punkttype*>(b);
                straight.from = const_cast<punkttype*>(a);
                straight.closingSide = closing;
                straight.foot = {a->xp + t * (b->xp - a->xp), a->yp + t * (b->yp - a->yp),
                                 between(a->zp, b->zp, t)};
                if (!withCurves) {
                    // Without curves a straight hit is final at once.
                    best = straight;
                    finishObject(walk, p);
                    keepObject(e, best.vertex, walk, best.closed);
                    return best;
                }
            }
        }
        prev = p;
        walk.after(p);
        if (walk.startNew && objectEnded()) {
            keepObject(e, best.vertex, walk, best.closed);
            return best;
        }
    }
    if (!walk.current.empty() && !walk.startNew && objectEnded())
        keepObject(e, best.vertex, walk, best.closed);
    return best;
}

ObjectHit objectPick(KuzEditor& e, PixelPoint pixel, bool lineFallback, bool withCurves) {
    ObjectHit h;
    h.point = pointPick(e, pixel, h.aborted);
    if (!h.point && !h.aborted && lineFallback) {
        const LineHit l = linePick(e, pixel, withCurves);
        h.point = l.vertex;
        h.byLine = h.point != nullptr;
        h.closed = l.closed;
    }
    return h;
}

punkttype* objectStart(KuzEditor& e, const punkttype* hit, bool refuseSingles) {
    if (!hit || hit->slettet != 0)
        return nullptr;
    PickState& s = pickState(e);
    if (s.objectHit != hit || s.objectEdit != e.model.pointEditCount ||
        std::find(s.object.begin(), s.object.end(), hit) == s.object.end()) {
        // Not the object of the last pick (a snapped point): found by its own walk.
        bool closed = false;
        takeObject(e, hit, closed);
        if (s.objectHit != hit)
            return nullptr;
    }
    if (s.object.empty())
        return nullptr;
    if (refuseSingles && s.object.size() == 1 && s.object.front()->gkod == 0)
        return nullptr;
    return s.object.front();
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

void newGroup(KuzEditor& e) {
    e.model.activeGroup = highestGroupNumber(e.model) + 1;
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
