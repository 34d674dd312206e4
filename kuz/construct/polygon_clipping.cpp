#include "kuz/construct/polygon_clipping.h"

#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <clipper.hpp>

#include <cmath>

namespace zov::kuz::construct {

using namespace zov::platform::literals;
namespace cl = ClipperLib;

namespace {

constexpr double unitsPerMetre = 100000;

using Ring = std::vector<PlanePoint>;

struct Offset {
    double mx = 0, my = 0;
    cl::IntPoint toInt(PlanePoint p) const {
        return {static_cast<cl::cInt>(std::llround((p.x - mx) * unitsPerMetre)),
                static_cast<cl::cInt>(std::llround((p.y - my) * unitsPerMetre))};
    }
    PlanePoint fromInt(const cl::IntPoint& p) const {
        return {static_cast<double>(p.X) / unitsPerMetre + mx,
                static_cast<double>(p.Y) / unitsPerMetre + my};
    }
};

Offset meanOf(const std::vector<Ring>& rings) {
    Offset o;
    std::size_t n = 0;
    for (const Ring& r : rings)
        for (const PlanePoint& p : r) {
            o.mx += p.x;
            o.my += p.y;
            ++n;
        }
    if (n > 0) {
        o.mx /= static_cast<double>(n);
        o.my /= static_cast<double>(n);
    }
    return o;
}

cl::Paths toPaths(const std::vector<Ring>& rings, const Offset& o) {
    cl::Paths out;
    for (const Ring& r : rings) {
        cl::Path path;
        for (const PlanePoint& p : r)
            path.push_back(o.toInt(p));
        out.push_back(std::move(path));
    }
    return out;
}

// The rings of the area object from `first` up to its vertex with digit 8 (rings end
// at 8 and 6). Empty when it is no area.
std::vector<Ring> ringsOfArea(const punkttype* first, bool& tooMany) {
    std::vector<Ring> rings;
    Ring ring;
    tooMany = false;
    for (const punkttype* p = first; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        ring.push_back({p->xp, p->yp});
        if (p->gkod == 6 || p->gkod == 8) {
            rings.push_back(std::move(ring));
            ring.clear();
            if (static_cast<int>(rings.size()) > maxRingsPerObject) {
                tooMany = true;
                return {};
            }
            if (p->gkod == 8)
                return rings;
        } else if (p->gkod != 1 && p->gkod != 2 && p->gkod != 3) {
            break; // the object ended without closing: no area
        }
    }
    return {};
}

cl::ClipType clipType(AreaOperation kind) {
    switch (kind) {
    case AreaOperation::Difference:
        return cl::ctDifference;
    case AreaOperation::Intersection:
        return cl::ctIntersection;
    case AreaOperation::ExclusiveOr:
        return cl::ctXor;
    case AreaOperation::Union:
        break;
    }
    return cl::ctUnion;
}

std::string resultOrigin(const Model& m) {
    return ("clp_" + defaultOrigin(m, m.settings.originMode, m.settings.specialOriginText))
        .substr(0, 10);
}

// Writes the solution as one area: every path a ring, closed by a repeat of its first
// point (digit 6, the last one 8) when `closeRings`, else by recoding its last vertex.
int writeSolution(GeometryWork& work, const cl::Paths& solution, const Offset& o,
                  std::string_view code, bool closeRings) {
    cl::Paths paths;
    for (const cl::Path& p : solution)
        if (p.size() >= 3)
            paths.push_back(p);
    if (paths.empty()) {
        platform::ui().showError("Resultatet er tomt - der er ikke oprettet nogen flade !");
        return 0;
    }
    const std::string origin = resultOrigin(work.model);
    const auto code1 = makePointCode(work.model.codes(), code, '1', '0');
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const bool lastPath = i + 1 == paths.size();
        const char closing = lastPath ? '8' : '6';
        for (std::size_t k = 0; k < paths[i].size(); ++k) {
            const bool lastVertex = k + 1 == paths[i].size();
            const PlanePoint p = o.fromInt(paths[i][k]);
            const auto digitCode = !closeRings && lastVertex
                                       ? makePointCode(work.model.codes(), code, closing, '0')
                                       : code1;
            punkttype* v = appendPoint(work, numberAfterLastPoint(work), digitCode, p.x, p.y,
                                       work.activeHeight);
            v->oprind = origin;
        }
        if (closeRings) {
            const PlanePoint p = o.fromInt(paths[i].front());
            punkttype* v = appendPoint(work, numberAfterLastPoint(work),
                                       makePointCode(work.model.codes(), code, closing, '0'), p.x,
                                       p.y, work.activeHeight);
            v->oprind = origin;
        }
    }
    return static_cast<int>(paths.size());
}

int execute(GeometryWork& work, const std::vector<Ring>& subject, const std::vector<Ring>& clip,
            AreaOperation kind, std::string_view code) {
    const Offset o = meanOf(subject);
    cl::Clipper clipper;
    clipper.AddPaths(toPaths(subject, o), cl::ptSubject, true);
    clipper.AddPaths(toPaths(clip, o), cl::ptClip, true);
    cl::Paths solution;
    if (!clipper.Execute(clipType(kind), solution, cl::pftEvenOdd, cl::pftEvenOdd))
        solution.clear();
    return writeSolution(work, solution, o, code, true);
}

// Areas by code: the first vertices of the objects whose first vertex has digit 1 after
// one with 0, 8 or 9, compared by code key.
std::vector<const punkttype*> areasOfCode(const Model& model, std::string_view key) {
    std::vector<const punkttype*> out;
    int previous = 9;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        if (p->gkod == 1 && Model::endsObject(previous) &&
            model.codes().codeTableKey(p->pkode.view()) == key)
            out.push_back(p);
        previous = p->gkod;
    }
    return out;
}

// Every vertex of a code as rings, ended at 6 and 8 (and 9 with `lineEnds`).
std::vector<Ring> ringsOfCode(const Model& model, std::string_view key, bool lineEnds,
                              bool& tooMany) {
    std::vector<Ring> rings;
    Ring ring;
    tooMany = false;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || model.codes().codeTableKey(p->pkode.view()) != key)
            continue;
        ring.push_back({p->xp, p->yp});
        if (p->gkod == 6 || p->gkod == 8 || (lineEnds && p->gkod == 9)) {
            rings.push_back(std::move(ring));
            ring.clear();
            if (static_cast<int>(rings.size()) > maxRingsPerCode) {
                tooMany = true;
                return {};
            }
        }
    }
    return rings;
}

void tooManyRings(int limit) {
    platform::ui().showError("Der er for mange ringe i data ! > " + std::to_string(limit));
}

} // namespace

int boolFaces(GeometryWork& work, const punkttype* subject, const punkttype* clip,
              AreaOperation kind, std::string_view code) {
    platform::UiPort& ui = platform::ui();
    bool tooMany = false;
    const auto s = subject ? ringsOfArea(subject, tooMany) : std::vector<Ring>{};
    if (tooMany) {
        tooManyRings(maxRingsPerObject);
        return -1;
    }
    if (s.empty()) {
        ui.showError("Der er ikke udpeget en flade (1)");
        return -1;
    }
    const auto c = clip ? ringsOfArea(clip, tooMany) : std::vector<Ring>{};
    if (tooMany) {
        tooManyRings(maxRingsPerObject);
        return -1;
    }
    if (c.empty()) {
        ui.showError("Der er ikke udpeget en flade (2)");
        return -1;
    }
    return execute(work, s, c, kind, code);
}

int polygonOperationByCode(GeometryWork& work, std::string_view code1, std::string_view code2,
                           std::string_view newCode, AreaOperation kind, bool merge) {
    platform::UiPort& ui = platform::ui();
    const Model& model = work.model;
    if (merge) {
        bool tooMany = false;
        const auto s = ringsOfCode(model, code1, false, tooMany);
        if (tooMany) {
            tooManyRings(maxRingsPerCode);
            return 0;
        }
        if (s.empty()) {
            ui.showError("Ingen polygoner");
            return 0;
        }
        const auto c = ringsOfCode(model, code2, false, tooMany);
        if (tooMany) {
            tooManyRings(maxRingsPerCode);
            return 0;
        }
        return execute(work, s, c, kind, newCode);
    }
    // Taken before the first result is written: results of one code never take part.
    const auto subjects = areasOfCode(model, code1);
    const auto clips = areasOfCode(model, code2);
    if (subjects.empty()) {
        ui.showError("Ingen polygoner");
        return 0;
    }
    int rings = 0;
    for (const punkttype* s : subjects)
        for (const punkttype* c : clips)
            rings += std::max(0, boolFaces(work, s, c, kind, newCode));
    return rings;
}

int bufferPolygons(GeometryWork& work, std::string_view code, std::string_view newCode,
                   BufferEnds ends, bool lines, double distance) {
    platform::UiPort& ui = platform::ui();
    if (!std::isfinite(distance) || distance == 0 || (lines && distance < 0)) {
        ui.showError("Afstanden skal være større end 0 !"_cp);
        return 0;
    }
    bool tooMany = false;
    const auto rings = ringsOfCode(work.model, code, true, tooMany);
    if (tooMany) {
        tooManyRings(maxRingsPerCode);
        return 0;
    }
    if (rings.empty()) {
        ui.showError("Ingen polygoner");
        return 0;
    }
    const Offset o = meanOf(rings);
    const cl::JoinType join = ends == BufferEnds::Square  ? cl::jtSquare
                              : ends == BufferEnds::Round ? cl::jtRound
                                                          : cl::jtMiter;
    // The arc tolerance is 0.05 m for every arc: Clipper rounds the step count of each
    // corner, so a corner of one and a half steps comes out with one, 2.25 times as far from
    // the circle. A step laid out for 0.02 m keeps that case within 0.05 m.
    cl::ClipperOffset offset(2.0, 2000);
    if (lines) {
        offset.AddPaths(toPaths(rings, o), join,
                        ends == BufferEnds::Round ? cl::etOpenRound : cl::etOpenSquare);
    } else {
        cl::Clipper clipper;
        clipper.AddPaths(toPaths(rings, o), cl::ptSubject, true);
        cl::Paths united;
        clipper.Execute(cl::ctUnion, united, cl::pftEvenOdd, cl::pftEvenOdd);
        offset.AddPaths(united, join, cl::etClosedPolygon);
    }
    cl::Paths solution;
    offset.Execute(solution, distance * unitsPerMetre);
    return writeSolution(work, solution, o, newCode, false);
}

} // namespace zov::kuz::construct
