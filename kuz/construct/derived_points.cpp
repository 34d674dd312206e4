#include "kuz/construct/derived_points.h"

#include "kuz/construct/construct_helpers.h"
#include "kuz/model/point_numbering.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::kuz::construct {

using std::numbers::pi;

namespace {

std::vector<punkttype*> lineVertices(punkttype* first) {
    std::vector<punkttype*> out;
    for (punkttype* p = first; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        out.push_back(p);
        if (p->gkod == 8 || p->gkod == 9 || p->gkod == 0)
            break;
    }
    return out;
}

punkttype* nearestVertex(const std::vector<punkttype*>& line, const punkttype& to) {
    punkttype* best = nullptr;
    double bestDistance = 100000;
    for (punkttype* p : line) {
        const double d = std::hypot(p->xp - to.xp, p->yp - to.yp);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

bool yes(std::string_view question) {
    return platform::ui().accept(question);
}

using helpers::normalised;

} // namespace

double derivedHeight(int heightMode, double activeHeight, double z1, double z2) {
    const bool u1 = isUndefinedReal(z1), u2 = isUndefinedReal(z2);
    if (heightMode >= 3 && (u1 || u2))
        return u1 ? z2 : z1;
    switch (heightMode) {
    case 1:
        return z1;
    case 2:
        return z2;
    case 3:
        return (z1 + z2) / 2;
    case 4:
        return std::min(z1, z2);
    case 5:
        return std::max(z1, z2);
    default:
        return activeHeight;
    }
}

punkttype* midPoint(GeometryWork& work, const punkttype& a, const punkttype& b, int heightMode) {
    const std::string number = numberAfterLastPoint(work);
    return appendPoint(work, number, activeCodeWith(work, '0'), (a.xp + b.xp) / 2,
                       (a.yp + b.yp) / 2, derivedHeight(heightMode, work.activeHeight, a.zp, b.zp));
}

int centreLine(GeometryWork& work, const punkttype* first1, const punkttype* first2,
               int heightMode) {
    const auto line1 = lineVertices(const_cast<punkttype*>(first1));
    const auto line2 = lineVertices(const_cast<punkttype*>(first2));
    int made = 0;
    for (punkttype* v : line1) {
        const punkttype* n = nearestVertex(line2, *v);
        if (!n || nearestVertex(line1, *n) != v)
            continue; // only mutually nearest vertices pair up
        const std::string number = numberAfterLastPoint(work);
        const char digit = geometryDigit(work.model, *v);
        appendPoint(work, number,
                    makePointCode(work.model.codes(), work.model.activeCode, digit, '0'),
                    (v->xp + n->xp) / 2, (v->yp + n->yp) / 2,
                    derivedHeight(heightMode, work.activeHeight, v->zp, n->zp));
        work.lastNewNumber = number;
        ++made;
    }
    return made;
}

std::optional<LineFit> linearRegression(const std::vector<PlanePoint>& points) {
    if (points.size() < 2)
        return std::nullopt;
    LineFit fit;
    const double n = static_cast<double>(points.size());
    for (const PlanePoint& p : points) {
        fit.centre.x += p.x / n;
        fit.centre.y += p.y / n;
    }
    double sxx = 0, syy = 0, sxy = 0;
    for (const PlanePoint& p : points) {
        const double dx = p.x - fit.centre.x, dy = p.y - fit.centre.y;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    // The principal axis of the scatter: the direction that minimises the squared
    // perpendicular distances, defined whatever the line's direction on the map.
    const double spread = sxx + syy;
    if (spread < 1e-12)
        return std::nullopt;
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    fit.direction = {std::cos(angle), std::sin(angle)};
    fit.correlation = sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 1;
    for (const PlanePoint& p : points) {
        const double t =
            (p.x - fit.centre.x) * fit.direction.x + (p.y - fit.centre.y) * fit.direction.y;
        fit.fitted.push_back(
            {fit.centre.x + t * fit.direction.x, fit.centre.y + t * fit.direction.y});
    }
    return fit;
}

bool fitLineToSelected(GeometryWork& work) {
    platform::UiPort& ui = platform::ui();
    writeResultHeader(work, "Linie tilpasning");
    std::vector<punkttype*> selected;
    for (punkttype* p = work.model.pointHead; p; p = p->next)
        if (p->slettet == 0 && p->selected)
            selected.push_back(p);
    if (selected.size() <= 2) {
        ui.showError("Der er ikke valgt (nok) punkter !");
        return false;
    }
    if (selected.size() > static_cast<std::size_t>(maxFittedPoints)) {
        ui.showError("Der er for mange valgte punkter !");
        return false;
    }
    std::vector<PlanePoint> plane;
    for (const punkttype* p : selected)
        plane.push_back({p->xp, p->yp});
    const auto fit = linearRegression(plane);
    if (!fit) {
        ui.showError("Punkterne er sammenfaldende !");
        return false;
    }
    work.pickedPoint1 = {fit->fitted.front().x, fit->fitted.front().y, undefinedReal};
    work.pickedPoint2 = fit->fitted.back();
    if (!yes(" Accepter J/N ?"))
        return false;
    if (yes(" Flyt J/N ?")) {
        for (std::size_t i = 0; i < selected.size(); ++i) {
            selected[i]->xp = fit->fitted[i].x;
            selected[i]->yp = fit->fitted[i].y;
        }
        work.model.dataChanged = true;
        work.model.blocksStale = true;
        work.model.pointsEdited();
    } else {
        for (std::size_t i = 0; i < selected.size(); ++i)
            appendPoint(work, selected[i]->pktnr.view(), activeCodeWith(work, '0'),
                        fit->fitted[i].x, fit->fitted[i].y, selected[i]->zp);
    }
    return true;
}

bool enclosingPolygon(GeometryWork& work) {
    platform::UiPort& ui = platform::ui();
    const auto distance = ui.promptReal("", " Max. afstand: ", 100);
    if (!distance)
        return false;
    const auto angle = ui.promptReal("", " Min. vinkel: ", 90);
    if (!angle)
        return false;
    return enclosingPolygonWith(work, *distance, *angle);
}

bool enclosingPolygonWith(GeometryWork& work, double maxDistance, double minAngleDegrees) {
    Model& model = work.model;
    platform::UiPort& ui = platform::ui();
    std::vector<punkttype*> shown;
    for (punkttype* p = model.pointHead; p; p = p->next)
        if (p->slettet == 0 && p->vis && p->scaleOK)
            shown.push_back(p);
    punkttype* start = nullptr;
    double nearest = 99999999;
    for (punkttype* p : shown) {
        const double d = std::hypot(p->xp, p->yp);
        if (!p->orto && d < nearest) {
            nearest = d;
            start = p;
        }
    }
    if (!start) {
        ui.showError("Der er ikke valgt punkter !");
        return false;
    }
    model.clearDrawVertices();
    std::vector<punkttype*> polygon{start};
    model.setSelected(start, true);
    model.addDrawVertex(start->pktnr.view(), start->xp, start->yp, start->zp);
    PlanePoint previous{0, 0};
    punkttype* current = start;
    // Every step adds a point not yet in the polygon, so the walk ends within as many
    // steps as there are points.
    for (std::size_t step = 0; step <= shown.size(); ++step) {
        const double incoming = std::atan2(current->yp - previous.y, current->xp - previous.x);
        previous = {current->xp, current->yp};
        const double lowerBound = step == 0 ? 0 : minAngleDegrees * pi / 180;
        punkttype* next = nullptr;
        double bestTurn = 10;
        for (punkttype* p : shown) {
            bool used = false;
            for (std::size_t k = 1; k < polygon.size() && !used; ++k)
                used = std::hypot(p->xp - polygon[k]->xp, p->yp - polygon[k]->yp) < 0.5;
            if (used)
                continue;
            const double d = std::hypot(p->xp - current->xp, p->yp - current->yp);
            const double turn =
                normalised(std::atan2(current->yp - p->yp, current->xp - p->xp) - incoming);
            if (turn < bestTurn && turn > lowerBound && d < maxDistance && d > 0.5) {
                bestTurn = turn;
                next = p;
            }
        }
        if (!next) {
            ui.showError("Fejl !");
            model.clearDrawVertices();
            return false;
        }
        model.setSelected(next, true);
        model.addDrawVertex(next->pktnr.view(), next->xp, next->yp, next->zp);
        if (next == start) {
            if (yes(" Opret polygon J/N ?")) {
                drawListToObject(work, false, false);
                return true;
            }
            model.clearDrawVertices();
            return false;
        }
        polygon.push_back(next);
        current = next;
    }
    ui.showError("Fejl !");
    model.clearDrawVertices();
    return false;
}

} // namespace zov::kuz::construct
