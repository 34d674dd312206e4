#include "kuz/construct/menu_computations.h"

#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/text.h"
#include "kuz/construct/hatching.h"
#include "kuz/construct/profiles.h"
#include "kuz/construct/terrain_grid_export.h"
#include "kuz/model/point_numbering.h"
#include "kuz/model/terrain.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::kuz::construct {

double lineTextRotation(PlanePoint p, PlanePoint v) {
    int null = 0;
    const double direction =
        base::directionAngle(null, p.x - v.x, p.y - v.y) * 180 / std::numbers::pi;
    double rot = 180 - direction;
    if (rot < 0)
        rot += 360;
    if (rot < 90 || rot > 270)
        rot += 180;
    if (rot > 360)
        rot -= 360;
    return rot;
}

int textsOnLines(GeometryWork& work, LineTextKind kind, double tolerance) {
    Model& m = work.model;
    std::vector<std::pair<const punkttype*, const punkttype*>> segments;
    for (const punkttype* v = m.pointHead; v; v = v->next) {
        if (v->slettet != 0 || !v->selected)
            continue;
        const punkttype* p = v->prev;
        while (p && p->slettet != 0)
            p = p->prev;
        if (!p || p->gkod != 1)
            continue;
        if (std::hypot(v->xp - p->xp, v->yp - p->yp) <= tolerance)
            continue;
        segments.emplace_back(p, v);
    }
    const std::string code = activeCodeWith(work, '0');
    for (const auto& [p, v] : segments) {
        txt_type& t = m.textTemplate;
        t.xp = (p->xp + v->xp) / 2;
        t.yp = (p->yp + v->yp) / 2;
        t.zp = undefinedReal;
        t.rot = lineTextRotation({p->xp, p->yp}, {v->xp, v->yp});
        t.pkode = code;
        if (kind == LineTextKind::Length) {
            t.txt =
                base::trimBlanks(base::formatDistance(std::hypot(v->xp - p->xp, v->yp - p->yp)));
        } else {
            int null = 0;
            double d = base::directionAngle(null, p->xp - v->xp, p->yp - v->yp);
            if (d < 0)
                d += 2 * std::numbers::pi;
            t.txt = base::trimBlanks(base::formatAngle(base::radiansToAngle(d)));
        }
        m.addText();
    }
    if (!segments.empty())
        m.dataChanged = true;
    return static_cast<int>(segments.size());
}

int fillSelectedAreas(GeometryWork& work, double strokeDistance, double spacing) {
    if (!(strokeDistance > 0) || !(spacing > 0) || !std::isfinite(strokeDistance) ||
        !std::isfinite(spacing))
        return 0;
    Model& m = work.model;
    std::vector<std::vector<PlanePoint>> outlines;
    std::vector<CurveVertex> input;
    for (const punkttype* p = m.pointHead; p; p = p->next) {
        if (p->slettet != 0 || !p->selected)
            continue;
        switch (p->gkod) {
        case 1:
        case 2:
        case 3:
        case 6:
        case 8:
        case 9:
            input.push_back({p->gkod, p->xp, p->yp, p->zp});
            break;
        default:
            break;
        }
        if (p->gkod == 8) {
            const auto curve = splineThroughVertices(m, input, 1, strokeDistance);
            std::vector<PlanePoint> ring;
            for (const CurveVertex& c : curve)
                ring.push_back({c.x, c.y});
            if (ring.size() >= 3)
                outlines.push_back(std::move(ring));
        }
        // An area ends with 8; a line string (9) or a lone point never joins the next area.
        if (p->gkod == 8 || p->gkod == 9 || p->gkod == 0 || p->gkod == 7)
            input.clear();
    }
    int made = 0;
    const std::string code = activeCodeWith(work, '0');
    for (const auto& ring : outlines) {
        double xmin = ring[0].x, xmax = xmin, ymin = ring[0].y, ymax = ymin;
        for (const PlanePoint& q : ring) {
            xmin = std::min(xmin, q.x);
            xmax = std::max(xmax, q.x);
            ymin = std::min(ymin, q.y);
            ymax = std::max(ymax, q.y);
        }
        const std::vector<std::vector<PlanePoint>> rings{ring};
        const long columns = static_cast<long>(std::floor((xmax - xmin) / spacing + 1e-9)) + 1;
        const long rows = static_cast<long>(std::floor((ymax - ymin) / spacing + 1e-9)) + 1;
        if (columns * rows > 10'000'000L)
            continue; // a spacing that small is a typing error, not a survey grid
        for (long i = 0; i < columns; ++i)
            for (long j = 0; j < rows; ++j) {
                const double x = xmin + i * spacing, y = ymin + j * spacing;
                if (!pointInRings(rings, x, y))
                    continue;
                appendPoint(work, numberAfterLastPoint(work), code, x, y, work.activeHeight);
                ++made;
            }
    }
    return made;
}

HeightProjection projectHeightsFromTerrain(Model& model) {
    HeightProjection out;
    TerrainHeights terrain(model);
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || !p->selected)
            continue;
        if (const auto z = terrain.heightAt(p->xp, p->yp)) {
            p->zp = *z;
            ++out.changed;
        } else {
            ++out.outside;
        }
    }
    if (out.changed)
        model.dataChanged = true;
    return out;
}

int projectHeightsOnPoints(GeometryWork& work) {
    using namespace platform::literals;
    Model& m = work.model;
    platform::UiPort& ui = platform::ui();
    const bool idw = m.selectedCount == 0;
    if (idw)
        ui.showInfo("Der er ikke valgt 3-kanter!\r\n- Der dannes grid med koter beregnet ud fra "
                    "invers afstand vægt (IDW)"_cp);
    const std::optional<std::string> source = ui.promptText("ZOV", "Indtast kode for punkter", "");
    if (!source)
        return 0;
    double searchDistance = 10;
    if (idw) {
        const std::optional<double> a =
            ui.promptReal("ZOV", "Max. søgeafstand fra kote-punkter"_cp, 10);
        if (!a)
            return 0;
        searchDistance = *a;
    }
    const std::optional<std::string> target =
        ui.promptText("ZOV", "Indtast kode for projicerede punkter", m.activeCode);
    if (!target)
        return 0;
    const std::string key = base::trimBlanks(*source);
    // The sources first: the copies go behind the last point and are no sources themselves.
    std::vector<std::pair<punkttype*, punkttype*>> sources; // the point and its next vertex
    for (punkttype* p = m.pointHead; p; p = p->next)
        if (p->slettet == 0 && (p->gkod == 0 || p->gkod == 1 || p->gkod == 8 || p->gkod == 9) &&
            m.codes().codeTableKey(p->pkode.view()) == key)
            sources.emplace_back(p, p->next);
    std::optional<IdwIndex> points;
    if (idw)
        points.emplace(m, searchDistance, key);
    TerrainHeights terrain(m);
    // The crossings of each source segment with the selected lines, as they are now.
    const auto hasSegment = [&](const std::pair<punkttype*, punkttype*>& s) {
        return !idw && s.first->gkod == 1 && s.second && s.second->slettet == 0;
    };
    std::optional<SelectedSegments> lines;
    if (std::any_of(sources.begin(), sources.end(), hasSegment))
        lines.emplace(m);
    int made = 0;
    for (auto [p, next] : sources) {
        const std::optional<double> z =
            points ? points->heightAt(p->xp, p->yp) : terrain.heightAt(p->xp, p->yp);
        const std::string code =
            makePointCode(m.codes(), *target, static_cast<char>('0' + p->gkod), '0');
        if (appendPoint(work, numberAfterLastPoint(work), code, p->xp, p->yp, z.value_or(p->zp)))
            ++made;
        if (hasSegment({p, next}))
            made += crossSection(work, false, 1, {next->xp, next->yp, next->zp},
                                 {p->xp, p->yp, p->zp}, &*lines);
    }
    m.dataChanged = true;
    return made;
}

} // namespace zov::kuz::construct
