#include "kuz/model/snapping.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/point_reach.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

bool insideSquare(PixelPoint a, PixelPoint centre, int radius) {
    return std::abs(a.x - centre.x) < radius && std::abs(a.y - centre.y) < radius;
}

// The foot of the perpendicular from (x, y) on the line through a and b.
WorldPoint footOn(const punkttype& a, const punkttype& b, double x, double y) {
    const double dx = b.xp - a.xp;
    const double dy = b.yp - a.yp;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0)
        return {a.xp, a.yp};
    const double t = ((x - a.xp) * dx + (y - a.yp) * dy) / len2;
    return {a.xp + t * dx, a.yp + t * dy};
}

bool withinRanges(const punkttype& a, const punkttype& b, WorldPoint f) {
    return f.x >= std::min(a.xp, b.xp) && f.x <= std::max(a.xp, b.xp) &&
           f.y >= std::min(a.yp, b.yp) && f.y <= std::max(a.yp, b.yp);
}

// The segment's direction turned so that a text along it reads upright.
double uprightAngle(const punkttype& a, const punkttype& b) {
    double angle = 180 - std::atan2(b.yp - a.yp, b.xp - a.xp) * degreesPerRadian;
    if (angle < 0)
        angle += 360;
    if (!(angle >= 90 && angle <= 270))
        angle += 180;
    if (angle > 360)
        angle -= 360;
    return angle;
}

// Inserts a vertex at (x, y, z) behind `after`, numbered after it with its code and
// origin; the new-point inputs are restored afterwards.
punkttype* insertVertexBehind(Model& model, punkttype* after, double x, double y, double z) {
    const str13 nr = model.newPointNr;
    const str10 code = model.newPointCode;
    const str10 origin = model.newPointOrigin;
    const double nx = model.newXp, ny = model.newYp, nz = model.newZp;
    model.newPointNr = nextPointNumber(model, after->pktnr);
    model.newPointCode = after->pkode;
    model.newPointOrigin = after->oprind;
    model.newXp = x;
    model.newYp = y;
    model.newZp = z;
    punkttype* at = after;
    model.insertPoint(at);
    model.newPointNr = nr;
    model.newPointCode = code;
    model.newPointOrigin = origin;
    model.newXp = nx;
    model.newYp = ny;
    model.newZp = nz;
    return at;
}

// Walks the snap candidates with the object count of picking.
template <typename F> void walkCandidates(Model& model, const SnapState& state, int block, F&& f) {
    model.pickedObjectNo = 0;
    const punkttype* previous = nullptr;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!isSnapCandidate(model, state, *p, block))
            continue;
        if (!previous || Model::endsObject(previous->gkod))
            ++model.pickedObjectNo;
        if (!f(p, previous))
            return;
        previous = p;
    }
}

struct Segment {
    punkttype* from = nullptr;
    punkttype* to = nullptr;
    punkttype* insertBehind = nullptr; // where a split vertex goes
};

} // namespace

bool isSnapCandidate(Model& model, const SnapState& state, const punkttype& p, int block) {
    if (!p.vis || !p.scaleOK || p.slettet != 0)
        return false;
    const CodeLookup& codes = model.codes();
    const int entry =
        p.codeTableIdx > 0 && p.codeTableIdx <= codes.codeCount() ? p.codeTableIdx : 0;
    if (codes.entrySnapActive(entry) != 1)
        return false;
    return !state.blockCulling || quadCodesMatch(p.bloknr, block);
}

SnapResult snapToPointOrLine(Model& model, SnapState& state, SnapDialogs& dialogs, PixelPoint pixel,
                             double& x, double& y, double& z) {
    SnapResult result;
    SnapOptions& o = state.options;
    o.snapAddOffsets = false;
    o.orthoDistanceSnap = false;
    o.snapSplitLine = false;
    const ViewState& view = model.view;

    if (state.pointSnapOn) {
        // The candidate nearest to the click is offered, and only it: at an overview
        // scale a click covers many points, and each would be a question of its own.
        const PointReach reach(model, view, state.pickRadius);
        punkttype* nearest = nullptr;
        int nearestObject = 0;
        double best = INFINITY;
        walkCandidates(model, state, state.viewBlock, [&](punkttype* p, const punkttype*) {
            if (!reach.hits(*p, pixel))
                return true;
            const double d = std::hypot(p->xp - x, p->yp - y);
            if (!nearest || d < best) {
                best = d;
                nearest = p;
                nearestObject = model.pickedObjectNo;
            }
            return true;
        });
        model.pickedObjectNo = nearestObject;
        const auto offer = [&](punkttype* p) {
            const PixelPoint px = view.worldToScreen(p->xp, p->yp);
            if (!dialogs.acceptPoint(*p, px, o))
                return;
            x = p->xp;
            y = p->yp;
            if (o.heightSnap)
                z = p->zp;
            if (o.snapAddOffsets) {
                x += model.settings.axisOrder == "NE" ? -o.snapOffsetX : o.snapOffsetX;
                y += o.snapOffsetY;
                if (o.heightSnap && !isUndefinedReal(z))
                    z += o.snapOffsetZ;
            }
            result = {true, p};
        };
        if (nearest)
            offer(nearest);
        if (result.snapped)
            return result;
    }
    if (!state.lineSnapOn)
        return result;

    bool accepted = false;
    bool lastWasDeclinedHit = false;
    punkttype* objectFirst = nullptr;
    const double cx = x, cy = y;
    Segment hit;
    WorldPoint foot;
    walkCandidates(
        model, state, state.viewBlock, [&](punkttype* p, const punkttype* previousConst) {
            auto* previous = const_cast<punkttype*>(previousConst);
            if (!previous || Model::endsObject(previous->gkod))
                objectFirst = p;
            Segment segments[2];
            int count = 0;
            if (previous && previous->gkod == 1 && p->gkod != 0 && previous->bloknr == p->bloknr)
                segments[count++] = {previous, p, previous};
            if (p->gkod == 8 && objectFirst && objectFirst != p && previous &&
                previous->gkod != 3 && previous->bloknr == p->bloknr)
                segments[count++] = {p, objectFirst, previous};
            for (int i = 0; i < count; ++i) {
                const Segment& s = segments[i];
                const WorldPoint f = footOn(*s.from, *s.to, cx, cy);
                if (!insideSquare(view.worldToScreen(f.x, f.y), pixel, state.pickRadius) ||
                    !withinRanges(*s.from, *s.to, f)) {
                    lastWasDeclinedHit = false;
                    continue;
                }
                o.snapAngle = uprightAngle(*s.from, *s.to);
                o.snapStation = 0;
                o.snapOffset = 0;
                if (dialogs.acceptLine(*s.from, *s.to, o)) {
                    hit = s;
                    foot = f;
                    accepted = true;
                    return false;
                }
                lastWasDeclinedHit = true;
            }
            return true;
        });

    if (!accepted) {
        if (!lastWasDeclinedHit && dialogs.selectLine(x, y, z))
            result.snapped = true;
        return result;
    }
    const punkttype& a = *hit.from;
    const punkttype& b = *hit.to;
    double px, py, pz = undefinedReal;
    if (o.snapMidPoint) {
        px = (a.xp + b.xp) / 2;
        py = (a.yp + b.yp) / 2;
        if (o.heightSnap && !isUndefinedReal(a.zp) && !isUndefinedReal(b.zp))
            pz = (a.zp + b.zp) / 2;
    } else {
        px = foot.x;
        py = foot.y;
        const double len = std::hypot(b.xp - a.xp, b.yp - a.yp);
        if (o.heightSnap && len > 0 && !isUndefinedReal(a.zp) && !isUndefinedReal(b.zp))
            pz = a.zp + std::hypot(px - a.xp, py - a.yp) / len * (b.zp - a.zp);
    }
    if (o.snapSplitLine)
        insertVertexBehind(model, hit.insertBehind, px, py, pz);
    if (o.orthoDistanceSnap) {
        const double station = std::hypot(px - a.xp, py - a.yp);
        const double t = std::atan2(b.yp - a.yp, b.xp - a.xp);
        const double u = o.orthoDistance < 0 ? t - std::numbers::pi / 2 : t + std::numbers::pi / 2;
        px = a.xp + station * std::cos(t) + std::abs(o.orthoDistance) * std::cos(u);
        py = a.yp + station * std::sin(t) + std::abs(o.orthoDistance) * std::sin(u);
    }
    x = px;
    y = py;
    z = pz;
    result.snapped = true;
    return result;
}

FoundSnap findSnapForPoint(Model& model, const SnapState& state, const punkttype& p, bool insert,
                           bool anyPoint) {
    FoundSnap result;
    const double lowerBound = anyPoint ? -1 : 1e-5;
    bool lastWasNear = false;
    bool stepOneRan = false;
    if (state.pointSnapOn || anyPoint) {
        stepOneRan = true;
        for (const punkttype* q = model.pointHead; q; q = q->next) {
            if (q == &p || !isSnapCandidate(model, state, *q, p.bloknr))
                continue;
            const double d2 = (q->xp - p.xp) * (q->xp - p.xp) + (q->yp - p.yp) * (q->yp - p.yp);
            lastWasNear = d2 < state.snapDistance && d2 > lowerBound;
            if (lastWasNear)
                result = {true, q->xp, q->yp, q->zp, q};
        }
    }
    if (anyPoint || !state.lineSnapOn || (stepOneRan && lastWasNear))
        return result;
    const punkttype* previous = nullptr;
    for (punkttype* q = model.pointHead; q; q = q->next) {
        if (!isSnapCandidate(model, state, *q, p.bloknr))
            continue;
        if (previous && (previous->gkod == 1 || previous->gkod == 2) && q->gkod != 0 &&
            previous->bloknr == q->bloknr && previous != &p && q != &p) {
            const WorldPoint f = footOn(*previous, *q, p.xp, p.yp);
            const auto d2 = [&](double x, double y) {
                return (x - p.xp) * (x - p.xp) + (y - p.yp) * (y - p.yp);
            };
            if (d2(f.x, f.y) < state.snapDistance && withinRanges(*previous, *q, f) &&
                d2(previous->xp, previous->yp) >= state.snapDistance &&
                d2(q->xp, q->yp) >= state.snapDistance) {
                result = {true, f.x, f.y, p.zp, nullptr};
                if (insert)
                    result.point =
                        insertVertexBehind(model, const_cast<punkttype*>(previous), f.x, f.y, p.zp);
                return result;
            }
        }
        previous = q;
    }
    return result;
}

const punkttype* findNearbyPointWithCode(Model& model, const SnapState& state, const punkttype& p,
                                         std::string_view code) {
    const std::string key(base::trimBlanks(code));
    for (const punkttype* q = model.pointHead; q; q = q->next) {
        if (q == &p || !isSnapCandidate(model, state, *q, p.bloknr))
            continue;
        const double d2 = (q->xp - p.xp) * (q->xp - p.xp) + (q->yp - p.yp) * (q->yp - p.yp);
        if (d2 < state.snapDistance && model.codes().codeTableKey(q->pkode) == key)
            return q;
    }
    return nullptr;
}

const punkttype* findNearbyPoint(Model& model, const SnapState& state, const punkttype& p) {
    for (const punkttype* q = model.pointHead; q; q = q->next) {
        if (q == &p || !isSnapCandidate(model, state, *q, p.bloknr))
            continue;
        const double d2 = (q->xp - p.xp) * (q->xp - p.xp) + (q->yp - p.yp) * (q->yp - p.yp);
        if (d2 < state.snapDistance)
            return q;
    }
    return nullptr;
}

const punkttype* findPointAtPixel(const Model& model, const ViewState& view, int pickRadius,
                                  PixelPoint pixel, const punkttype* start, PointIndex* index) {
    const PointReach reach(model, view, pickRadius);
    const auto hits = [&](const punkttype& p) {
        return p.vis && p.scaleOK && reach.hits(p, pixel);
    };
    if (!index || model.pointCount <= 5000) {
        for (const punkttype* p = start ? start : model.pointHead; p; p = p->next)
            if (hits(*p))
                return p;
        return nullptr;
    }
    index->update(model);
    // The reach in world coordinates, one pixel wider for the rounding.
    const double r = reach.reach() + 2.0;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const double dx : {-r, r})
        for (const double dy : {-r, r}) {
            const WorldPoint w = view.screenToWorld(pixel.x - view.outputOrigin.x + dx,
                                                    pixel.y - view.outputOrigin.y + dy);
            x0 = std::min(x0, w.x);
            x1 = std::max(x1, w.x);
            y0 = std::min(y0, w.y);
            y1 = std::max(y1, w.y);
        }
    const std::uint32_t from = start ? index->rankOf(start) : 0;
    const punkttype* best = nullptr;
    std::uint32_t bestRank = UINT32_MAX;
    index->forEachInBox(x0, y0, x1, y1, [&](const PointIndex::Entry& e) {
        if (e.rank >= from && e.rank < bestRank && hits(*e.point)) {
            best = e.point;
            bestRank = e.rank;
        }
    });
    return best;
}

namespace {
// Winding-rule test of a pixel against the four drawn corners of a text.
bool insideCorners(const point4Type& c, PixelPoint p) {
    int winding = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const PixelPoint a = c[i];
        const PixelPoint b = c[(i + 1) % 4];
        const long long cross = static_cast<long long>(b.x - a.x) * (p.y - a.y) -
                                static_cast<long long>(p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y) {
            if (b.y > p.y && cross > 0)
                ++winding;
        } else if (b.y <= p.y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}
} // namespace

txt_type* pickText(Model& model, const ViewState& view, int pickRadius, PixelPoint pixel,
                   std::string_view codeLabel) {
    for (txt_type* t = model.textHead; t; t = t->next) {
        if (!t->vis || !t->scaleOK || t->slettet != 0)
            continue;
        if (!insideCorners(t->txtExtend, pixel) &&
            !insideSquare(view.worldToScreen(t->xp, t->yp), pixel, pickRadius))
            continue;
        const std::string question = " Tekst: " + t->txt + "\n" + std::string(codeLabel) + ": " +
                                     t->pkode.str() + "\n" + std::string(" Acceptér J/N ?"_cp);
        if (platform::ui().confirm(question) == platform::ConfirmAnswer::Yes)
            return t;
    }
    return nullptr;
}

SegmentPick pickLineSegment(Model& model, SnapState& state, SnapDialogs& dialogs, PixelPoint pixel,
                            double x, double y, double gapLength, char gapMode, int textSize) {
    SegmentPick result;
    SnapOptions& o = state.options;
    const CodeLookup& codes = model.codes();
    const auto digit = [&](const punkttype& p) { return codes.splitCodeSuffix(p.pkode).geometry; };
    punkttype* previous = nullptr;
    WorldPoint foot;
    for (punkttype* p = model.pointHead; p && !result.found; p = p->next) {
        if (!p->vis || !p->scaleOK || p->slettet != 0)
            continue;
        if (previous && (digit(*previous) == '1' || digit(*previous) == '2') && digit(*p) != '0' &&
            base::trimBlanks(p->pkode).size() > 0) {
            const WorldPoint f = footOn(*previous, *p, x, y);
            if (insideSquare(model.view.worldToScreen(f.x, f.y), pixel, state.pickRadius) &&
                withinRanges(*previous, *p, f)) {
                o.snapAngle = uprightAngle(*previous, *p);
                o.snapStation = 0;
                o.snapOffset = 0;
                if (dialogs.acceptLine(*previous, *p, o)) {
                    result.found = true;
                    result.from = previous;
                    result.to = p;
                    foot = f;
                }
            }
        }
        if (!result.found)
            previous = p;
    }
    if (!result.found)
        return result;
    punkttype& a = *result.from;
    const punkttype& b = *result.to;
    if (o.snapMidPoint) {
        result.x = (a.xp + b.xp) / 2;
        result.y = (a.yp + b.yp) / 2;
    } else {
        result.x = foot.x;
        result.y = foot.y;
    }
    if (gapMode == '0' || !o.snapSplitLine)
        return result;
    const double length = std::hypot(b.xp - a.xp, b.yp - a.yp);
    if (length <= 0)
        return result;
    const double d = gapMode == '1' ? length / 2 : std::hypot(foot.x - a.xp, foot.y - a.yp);
    double w = gapLength;
    if (isUndefinedReal(w)) {
        const std::string label = base::trimBlanks(base::formatDistance(length)) + "m";
        w = static_cast<double>(label.size() + 1) * textSize * 0.01;
    }
    const auto along = [&](double s, double& px, double& py) {
        px = a.xp + (b.xp - a.xp) * s / length;
        py = a.yp + (b.yp - a.yp) * s / length;
    };
    double x1, y1, x2, y2;
    along(d - w / 2, x1, y1);
    along(d + w / 2, x2, y2);
    punkttype* end = insertVertexBehind(model, &a, x1, y1, undefinedReal);
    end->pkode = makePointCode(codes, codes.codeTableKey(a.pkode), '9', '0');
    end->gkod = 9;
    punkttype* resume = insertVertexBehind(model, end, x2, y2, undefinedReal);
    resume->pkode = a.pkode;
    resume->gkod = a.gkod;
    return result;
}

bool reverseLineString(Model& model) {
    punkttype* first = nullptr;
    punkttype* last = nullptr;
    int object = 0;
    const punkttype* previous = nullptr;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (!p->vis || !p->scaleOK)
            continue;
        if (!previous || Model::endsObject(previous->gkod))
            ++object;
        if (object == model.pickedObjectNo) {
            if (!first)
                first = p;
            last = p;
        } else if (object > model.pickedObjectNo) {
            break;
        }
        previous = p;
    }
    if (!first || first == last)
        return false;
    // Reverse the run first..last in place (hidden points inside it go along).
    punkttype* before = first->prev;
    punkttype* after = last->next;
    punkttype* p = first;
    while (true) {
        punkttype* next = p->next;
        std::swap(p->prev, p->next);
        if (p == last)
            break;
        p = next;
    }
    last->prev = before;
    first->next = after;
    if (before)
        before->next = last;
    else
        model.pointHead = last;
    if (after)
        after->prev = first;
    else
        model.pointTail = first;
    CodeLookup& codes = model.codes();
    const int gFirst = first->gkod;
    const int gLast = last->gkod;
    setPointGeometry(codes, *first, gLast);
    setPointGeometry(codes, *last, gFirst);
    model.pointsEdited();
    model.dataChanged = true;
    return true;
}

void centreViewOn(ViewState& view, double x, double y) {
    view_type& v = view.current();
    const double w = v.xmax - v.xmin;
    const double h = v.ymax - v.ymin;
    v.xmin = x - w / 2;
    v.xmax = x + w / 2;
    v.ymin = y - h / 2;
    v.ymax = y + h / 2;
}

bool findNextText(Model& model, std::string& searchText, txt_type*& textSearchCursor) {
    platform::UiPort& ui = platform::ui();
    if (!model.textHead) {
        ui.showError("Ingen tekster !");
        return false;
    }
    const auto answer = ui.promptText("Find tekst", "Tekst (blank for samme): ", searchText);
    if (!answer)
        return false;
    if (!base::trimBlanks(*answer).empty()) {
        searchText = base::trimBlanks(*answer);
        textSearchCursor = nullptr;
    }
    for (txt_type* t = textSearchCursor ? textSearchCursor->next : model.textHead; t; t = t->next) {
        if (t->slettet == 0 && base::trimBlanks(t->txt) == searchText) {
            textSearchCursor = t;
            centreViewOn(model.view, t->xp, t->yp);
            return true;
        }
    }
    ui.showError("Tekst ikke fundet i data !");
    return false;
}

bool findNextPointNumber(Model& model, std::string_view searchText,
                         const punkttype*& pointSearchCursor) {
    const std::string wanted = base::trimBlanks(searchText);
    for (const punkttype* p = pointSearchCursor; p; p = p->next) {
        if (p->slettet == 0 && base::trimBlanks(p->pktnr) == wanted) {
            pointSearchCursor = p->next;
            centreViewOn(model.view, p->xp, p->yp);
            return true;
        }
    }
    platform::ui().showError("Punktnr. ikke fundet i data !");
    return false;
}

bool centreOnInfoPoint(Model& model) {
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (model.infoBlockStart && p->info == model.infoBlockStart) {
            centreViewOn(model.view, p->xp, p->yp);
            return true;
        }
    platform::ui().showError("Punkt ikke fundet i data !");
    return false;
}

bool centreOnSelected(Model& model, int n) {
    if (model.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return false;
    }
    int seen = 0;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && ++seen == n) {
            centreViewOn(model.view, p->xp, p->yp);
            return true;
        }
    int texts = 0;
    for (const txt_type* t = model.textHead; t; t = t->next)
        if (t->selected && ++texts == n) {
            centreViewOn(model.view, t->xp, t->yp);
            return true;
        }
    return false;
}

std::vector<std::string> findListNumbers(const Model& model) {
    std::vector<std::string> out;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (p->slettet == 0 && p->vis && p->scaleOK)
            out.push_back(base::trimBlanks(p->pktnr.view()));
    return out;
}

} // namespace zov::kuz
