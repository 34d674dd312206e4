/*
 * Projects the selected points onto a line and writes each step to the result list. The line is
 * first gathered into a vector, then the points to project into another, and each point goes
 * through nearestFoot, which tries the segments before it falls back on the vertices. The foot
 * found then drives the move or copy, the joining line and the new vertex, in that order. New
 * vertices go into the model's list and the vector alike, so later points are projected onto the
 * line as it has become, and the order of the points can affect the result.
 */
#include "kuz/selection/project_on_line.h"

#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/spatial_geometry.h"
#include "kuz/construct/field_values.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zov::kuz::selection {

using namespace platform::literals;

namespace {

struct Foot {
    double x = 0, y = 0, z = undefinedReal;
    std::size_t segment = 0; // index of the segment's start in the line
    // When this is true, `segment` holds the index of the vertex itself and not of a segment's
    // start.
    bool onVertex = false;
};

base::Vector3 vectorOf(const punkttype& p) {
    return {p.xp, p.yp, p.zp};
}

bool hasHeight(const punkttype& p) {
    return !isUndefinedReal(p.zp);
}

// The line from `first` to its object's end, deleted records left out.
std::vector<punkttype*> lineFrom(punkttype* first) {
    std::vector<punkttype*> line;
    for (punkttype* p = first; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        line.push_back(p);
        // A list that runs out without an end digit still gives the vertices collected so far.
        if (Model::endsObject(p->gkod))
            break;
    }
    return line;
}

// The foot of `p` on segment a-b when it qualifies: strictly inside the segment and more
// than the minimum distance from both ends; `distance` is |PF|.
bool footOnSegment(const punkttype& p, const punkttype& a, const punkttype& b,
                   const ProjectionSettings& s, Foot& foot, double& distance) {
    double fx = 0, fy = 0, fz = p.zp, fa = 0, fb = 0, ab = 0;
    // The choice is made for each segment: a single missing height sends that segment to the plane
    // calculation, where fz stays at the point's own height.
    if (s.threeD && hasHeight(p) && hasHeight(a) && hasHeight(b)) {
        const base::Vector3 f = base::perpendicularFoot3D(vectorOf(p), vectorOf(a), vectorOf(b));
        fx = f.x, fy = f.y, fz = f.z;
        fa = base::norm(f - vectorOf(a));
        fb = base::norm(f - vectorOf(b));
        ab = base::norm(vectorOf(b) - vectorOf(a));
        distance = base::norm(f - vectorOf(p));
    } else {
        if (!base::perpendicularFoot(a.xp, a.yp, b.xp, b.yp, p.xp, p.yp, fx, fy))
            return false; // a segment without length has no foot
        fa = base::distance2D(fx, fy, a.xp, a.yp);
        fb = base::distance2D(fx, fy, b.xp, b.yp);
        ab = base::distance2D(a.xp, a.yp, b.xp, b.yp);
        distance = base::distance2D(fx, fy, p.xp, p.yp);
    }
    // A foot past one end lies at least ab from the other end. On a segment from 0 to 10, a foot
    // at 12 has fa = 12 and is refused, while one at 4 has fa = 4 and fb = 6 and passes. With a
    // minimum of 0.1, a foot at 0.05 is refused as too near the end. When ab is 0 nothing is below
    // it, so a segment without length also fails here in 3D.
    if (!(fa < ab && fb < ab && fa > s.minDistance && fb > s.minDistance))
        return false;
    foot.x = fx, foot.y = fy, foot.z = fz;
    foot.onVertex = false;
    return true;
}

// The nearest projection of `p` on the line, nothing when every segment and vertex is
// farther than the maximum distance.
bool nearestFoot(const punkttype& p, const std::vector<punkttype*>& line, bool closed,
                 const ProjectionSettings& s, Foot& best) {
    double bestDistance = 999999;
    bool found = false;
    // Four vertices give 3 segments when open and 4 when closed; the modulo below then leads the
    // last one back to vertex 0. The test for fewer than two vertices also keeps the unsigned
    // subtraction from wrapping.
    const std::size_t segments = line.size() < 2 ? 0 : line.size() - 1 + (closed ? 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
        const punkttype& a = *line[i];
        const punkttype& b = *line[(i + 1) % line.size()];
        Foot f;
        double d = 0;
        // footOnSegment must run first, since it sets `d`. The comparisons are strict, so of two
        // equally near feet the earlier segment wins, and a foot at exactly the maximum distance
        // is not taken.
        if (footOnSegment(p, a, b, s, f, d) && d < s.maxDistance && d < bestDistance) {
            f.segment = i;
            best = f;
            bestDistance = d;
            found = true;
        }
    }
    // A qualifying foot settles the matter, even if some vertex of the line lies nearer.
    if (found)
        return true;
    // No foot falls on a segment: the nearest vertex (the line's ends included) within
    // the maximum distance.
    bestDistance = s.maxDistance;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const punkttype& v = *line[i];
        const double d = s.threeD ? base::distance3D(vectorOf(p), vectorOf(v))
                                  : base::distance2D(p.xp, p.yp, v.xp, v.yp);
        if (d < bestDistance) {
            bestDistance = d;
            best.x = v.xp, best.y = v.yp;
            // Only 3D takes over the vertex's height; in 2D, or when the vertex has none, the
            // point keeps its own.
            best.z = s.threeD && hasHeight(v) ? v.zp : p.zp;
            best.segment = i;
            best.onVertex = true;
            found = true;
        }
    }
    return found;
}

std::string distanceText(double d) {
    return base::formatDistance(d);
}

} // namespace

std::optional<ProjectionSettings> readProjectionFields(const ProjectionFields& fields) {
    const auto maxDistance = construct::fieldNumber(fields.maxDistance);
    const auto minDistance = construct::fieldNumber(fields.minDistance);
    if (!maxDistance || !minDistance)
        return std::nullopt;
    ProjectionSettings s;
    s.maxDistance = *maxDistance;
    s.minDistance = *minDistance;
    s.moveSelected = fields.moveSelected;
    s.newOnLine = fields.newOnLine;
    s.threeD = fields.threeD;
    s.connect = fields.connect;
    return s;
}

int projectSelectedOnLine(GeometryWork& work, punkttype* first,
                          const ProjectionSettings& settings) {
    Model& m = work.model;
    if (m.selectedCount == 0) {
        platform::ui().showError("Der er ikke valgt punkter !");
        return 0;
    }
    // From here on `first` is undeleted, so lineFrom returns at least one vertex and line.back()
    // is valid.
    if (!first || first->slettet != 0)
        return 0;
    std::vector<punkttype*> line = lineFrom(first);
    // This stays valid for the whole loop, as a vertex added on the closing side takes over the
    // digit 8. With two vertices the closing side would only repeat the single segment.
    const bool closed = line.size() > 2 && line.back()->gkod == 8;

    writeResultLine(work, "Valgte indstillinger:");
    writeResultLine(work, "");
    writeResultLine(work, "Max. afstand (punkt-linje): " + distanceText(settings.maxDistance));
    writeResultLine(work, "Min. afstand (punkt-punkt p\xE5 linje): " +
                              distanceText(settings.minDistance));
    writeResultLine(work, settings.moveSelected ? "Projektionspunkter flyttes til linje"
                                                : "Projektionspunkter flyttes IKKE til linje");
    writeResultLine(work, settings.newOnLine ? "Der inds\xE6ttes nye punkter p\xE5 linje"
                                             : "Der inds\xE6ttes IKKE nye punkter p\xE5 linje");
    writeResultLine(work, "");
    writeResultLine(work, settings.threeD ? "Der projiceres i 3D" : "Der projiceres i 2D");
    writeResultLine(work, "");
    writeResultLine(work, "Projektionslinje");
    // The whole line as it is used, its end vertex included.
    for (const punkttype* v : line)
        writeResultPoint(work, "", v->pktnr.view(), v->xp, v->yp, v->zp);
    writeResultLine(work, "");
    writeResultLine(work, "Projektionspunkter");

    // The points to project, taken before anything is added: the new points, lines and
    // vertices are never projected themselves. A vertex of the line has itself as foot.
    std::vector<punkttype*> chosen;
    for (punkttype* p = m.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && !p->orto &&
            std::find(line.begin(), line.end(), p) == line.end())
            chosen.push_back(p);

    const CodeLookup& codes = m.codes();
    int projected = 0;
    for (punkttype* p : chosen) {
        writeResultLine(work, "");
        writeResultPoint(work, "F\xF8r proj: ", p->pktnr.view(), p->xp, p->yp, p->zp);
        Foot f;
        // A point without a foot stays in the list with its "before" line alone and is not
        // counted.
        if (!nearestFoot(*p, line, closed, settings, f))
            continue;
        const std::string number(p->pktnr.view());
        // Taken before the move, because the joining line and the listed distance need the old
        // position.
        const base::Vector3 before = vectorOf(*p);
        if (settings.moveSelected) {
            p->xp = f.x;
            p->yp = f.y;
            p->zp = f.z;
            m.dataExtents.extend(f.x, f.y, f.z);
            m.pointsEdited();
        } else {
            construct::appendPoint(work, number, p->pkode.view(), f.x, f.y, f.z);
        }
        // The two records must be appended directly after each other, digit 1 and then 9, to form
        // one object.
        if (settings.connect) {
            construct::appendPoint(work, number, construct::activeCodeWith(work, '1'), before.x,
                                   before.y, before.z);
            construct::appendPoint(work, number, construct::activeCodeWith(work, '9'), f.x, f.y,
                                   f.z);
        }
        if (settings.newOnLine && !f.onVertex) {
            punkttype* a = line[f.segment];
            // A copy is needed: a's code may be rewritten below, while the new vertex must get the
            // code a had before.
            const std::string aCode(a->pkode.view());
            const std::string key = codes.codeTableKey(aCode);
            const CodeSuffix suffix = codes.splitCodeSuffix(aCode);
            // Only a closing side starts at the last vertex. That vertex turns into an ordinary
            // one with digit 1, and the new vertex behind it inherits the 8 through aCode.
            if (a == line.back()) {
                // The area's closing side: the new vertex closes the area now.
                a->pkode = makePointCode(codes, key, '1', suffix.second);
                a->gkod = 1;
            }
            m.newPointNr = a->pktnr.view();
            m.newPointCode = aCode;
            m.newPointOrigin =
                defaultOrigin(m, m.settings.originMode, m.settings.specialOriginText);
            m.newXp = f.x;
            m.newYp = f.y;
            m.newZp = f.z;
            punkttype* after = a;
            // `after` goes in as the vertex to insert behind and is used next as the new vertex,
            // so this code relies on insertPoint to redirect it.
            m.insertPoint(after);
            // Keeps the indices in step with the model for the points still to come. If a foot at
            // 4 has become a vertex and the minimum is 0.1, a later foot at 4.05 no longer
            // qualifies on either part of that segment.
            line.insert(line.begin() + static_cast<std::ptrdiff_t>(f.segment) + 1, after);
            m.blocksStale = true;
        }
        writeResultPoint(work, "Efter proj: ", number, f.x, f.y, f.z);
        // In 2D the foot has the point's own height, so this equals the distance in the plane.
        writeResultLine(work,
                        "Afstand: " + distanceText(base::distance3D(before, {f.x, f.y, f.z})));
        ++projected;
    }
    if (projected > 0) {
        m.dataChanged = true;
        m.blocksStale = true;
        m.pointsEdited();
    }
    return projected;
}

} // namespace zov::kuz::selection
