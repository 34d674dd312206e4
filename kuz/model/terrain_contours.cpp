#include "kuz/model/terrain.h"

#include "base/core/number_format.h"
#include "base/core/plane_geometry.h"
#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace zov::kuz {

using namespace zov::platform::literals;

namespace {
// The crossing of one face with one level, appended to `out`.
void addContourSegment(const TriangleFace& f, double level, std::vector<ContourSegment>& out) {
    const WorldPoint p[3] = {f.a, f.b, f.c};
    double z[3] = {f.za, f.zb, f.zc};
    for (double& v : z)
        if (std::abs(v - level) < 0.001)
            v += 0.001;
    WorldPoint crossing[3];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        if ((z[i] - level) * (z[j] - level) < 0) {
            const double t = (level - z[i]) / (z[j] - z[i]);
            crossing[n++] = {p[i].x + t * (p[j].x - p[i].x), p[i].y + t * (p[j].y - p[i].y)};
        }
    }
    if (n == 2)
        out.push_back({crossing[0], crossing[1]});
}
} // namespace

std::vector<ContourSegment> contourSegments(const std::vector<TriangleFace>& faces, double level) {
    std::vector<ContourSegment> out;
    for (const TriangleFace& f : faces)
        addContourSegment(f, level, out);
    return out;
}

std::vector<std::vector<ContourSegment>>
contourSegmentsOfLevels(const std::vector<TriangleFace>& faces, const std::vector<double>& levels) {
    std::vector<std::vector<ContourSegment>> out(levels.size());
    for (const TriangleFace& f : faces) {
        // A level at or below lowest - 0.001 has every corner above it, one at or above
        // highest + 0.001 every corner below (the 0.001 lift cannot reach it); the window
        // is a little wider so that rounding never drops a level.
        const double low = std::min({f.za, f.zb, f.zc}) - 0.002;
        const double high = std::max({f.za, f.zb, f.zc}) + 0.002;
        if (!(low <= high))
            continue; // a height that is no number crosses nothing
        for (auto k =
                 std::size_t(std::upper_bound(levels.begin(), levels.end(), low) - levels.begin());
             k < levels.size() && levels[k] < high; ++k)
            addContourSegment(f, levels[k], out[k]);
    }
    return out;
}

namespace {

// Where no end was paired.
constexpr std::uint32_t unpaired = std::numeric_limits<std::uint32_t>::max();

// The segment ends in cells of 0.025 (a table of the cells in use, each end linked to the
// next one of its cell): the ends that meet a point lie within 0.01 of it, so in at most two
// cells a side. No cell owns memory of its own, which a level of survey size paid for.
class EndCells {
public:
    static constexpr double cell = 0.025, reach = 0.0101;

    explicit EndCells(const std::vector<ContourSegment>& segments)
        : m_segments(segments), m_next(2 * segments.size(), unpaired) {
        std::size_t size = 16;
        while (size < 4 * segments.size())
            size *= 2;
        m_slots.assign(size, Slot{});
        for (std::uint32_t e = 0; e < m_next.size(); ++e) {
            const WorldPoint& p = end(e);
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                continue; // meets nothing
            Slot& slot = find(index(p.x), index(p.y));
            m_next[e] = slot.head;
            slot.head = e;
        }
    }
    const WorldPoint& end(std::uint32_t e) const { return m_segments[e / 2][e % 2]; }
    // Calls `visit(f)` for every end f of another segment that meets end e (within 0.01 in
    // both coordinates).
    template <class Visit> void forEachMeeting(std::uint32_t e, Visit&& visit) const {
        const WorldPoint& p = end(e);
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        for (long long ix = index(p.x - reach); ix <= index(p.x + reach); ++ix)
            for (long long iy = index(p.y - reach); iy <= index(p.y + reach); ++iy) {
                const Slot* slot = lookup(ix, iy);
                for (std::uint32_t f = slot ? slot->head : unpaired; f != unpaired; f = m_next[f]) {
                    const WorldPoint& q = end(f);
                    if (f / 2 != e / 2 && std::abs(q.x - p.x) <= 0.01 &&
                        std::abs(q.y - p.y) <= 0.01)
                        visit(f);
                }
            }
    }

private:
    struct Slot {
        long long ix = 0, iy = 0;
        std::uint32_t head = unpaired; // unpaired: the slot is free
    };
    // Kept within what a long long holds exactly (no coordinate of a survey comes near).
    static long long index(double v) {
        return static_cast<long long>(std::clamp(std::floor(v / cell), -4e18, 4e18));
    }
    std::size_t slotOf(long long ix, long long iy) const {
        const std::uint64_t h = (static_cast<std::uint64_t>(ix) * 0x9E3779B97F4A7C15ull) ^
                                (static_cast<std::uint64_t>(iy) * 0xC2B2AE3D27D4EB4Full);
        return static_cast<std::size_t>(h ^ (h >> 29)) & (m_slots.size() - 1);
    }
    Slot& find(long long ix, long long iy) {
        for (std::size_t s = slotOf(ix, iy);; s = (s + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[s];
            if (slot.head == unpaired) {
                slot.ix = ix;
                slot.iy = iy;
                return slot;
            }
            if (slot.ix == ix && slot.iy == iy)
                return slot;
        }
    }
    const Slot* lookup(long long ix, long long iy) const {
        for (std::size_t s = slotOf(ix, iy);; s = (s + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[s];
            if (slot.head == unpaired)
                return nullptr;
            if (slot.ix == ix && slot.iy == iy)
                return &slot;
        }
    }

    const std::vector<ContourSegment>& m_segments;
    std::vector<std::uint32_t> m_next;
    std::vector<Slot> m_slots;
};

// The partner of every end (2 k + e is end e of segment k): the ends that meet are paired
// nearest first, each end once, ties to the lower ends. A piece shorter than 0.01 has both
// its ends within reach of its neighbours' ends; taken in any other order it was passed
// over and left as a line of its own.
std::vector<std::uint32_t> pairEnds(const EndCells& cells, std::size_t ends) {
    struct Candidate {
        double distance;
        std::uint32_t e, f;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(ends / 2 + 16);
    for (std::uint32_t e = 0; e < ends; ++e)
        cells.forEachMeeting(e, [&](std::uint32_t f) {
            if (e < f) {
                const WorldPoint &p = cells.end(e), &q = cells.end(f);
                candidates.push_back({std::hypot(q.x - p.x, q.y - p.y), e, f});
            }
        });
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : (a.e != b.e ? a.e < b.e : a.f < b.f);
    });
    std::vector<std::uint32_t> partner(ends, unpaired);
    for (const Candidate& c : candidates)
        if (partner[c.e] == unpaired && partner[c.f] == unpaired) {
            partner[c.e] = c.f;
            partner[c.f] = c.e;
        }
    return partner;
}

} // namespace

std::vector<std::vector<WorldPoint>> chainContourSegments(std::vector<ContourSegment> segments) {
    const EndCells cells(segments);
    const std::vector<std::uint32_t> partner = pairEnds(cells, 2 * segments.size());
    std::vector<bool> used(segments.size(), false);
    std::vector<std::vector<WorldPoint>> lines;
    // The line from end `first` of segment k through the partners of its far ends.
    const auto follow = [&](std::size_t k, std::uint32_t first) {
        std::vector<WorldPoint> line{segments[k][first], segments[k][1 - first]};
        used[k] = true;
        for (std::uint32_t at = std::uint32_t(2 * k + 1 - first);;) {
            const std::uint32_t next = partner[at];
            if (next == unpaired || used[next / 2])
                break;
            used[next / 2] = true;
            at = next ^ 1u; // the far end of the next segment
            line.push_back(cells.end(at));
        }
        lines.push_back(std::move(line));
    };
    // Open lines from their free ends, lowest segment first; then the closed ones.
    for (std::size_t k = 0; k < segments.size(); ++k)
        if (!used[k] && (partner[2 * k] == unpaired || partner[2 * k + 1] == unpaired))
            follow(k, partner[2 * k] == unpaired ? 0 : 1);
    for (std::size_t k = 0; k < segments.size(); ++k)
        if (!used[k])
            follow(k, 0);
    return lines;
}

std::vector<double> contourLevels(double zmin, double zmax, double interval, int subdivisions) {
    std::vector<double> levels;
    if (!(interval > 0) || subdivisions < 0 || !std::isfinite(zmin) || !std::isfinite(zmax))
        return levels;
    const double step = interval / (subdivisions + 1);
    const double first = std::round(zmin / interval) * interval;
    // Counted, not summed: a long run does not drift.
    for (long k = 0;; ++k) {
        const double level = first + static_cast<double>(k) * step;
        if (!(level < zmax))
            break;
        levels.push_back(level);
    }
    return levels;
}

namespace {

// The digits of a contour's vertices: spline vertices, the last one the end (9), and a
// straight vertex (1) where the drawn curve to the next vertex would leave the terrain.
// Each segment joins two crossings of one triangle, so its chord lies on the terrain; the
// curve through them may not where the contour runs close to the outline or meets it at
// a shallow angle (the first and last curves continue their neighbours' directions).
std::vector<char> contourDigits(const std::vector<WorldPoint>& line,
                                const TriangleHeightIndex& terrain) {
    const std::size_t n = line.size();
    std::vector<char> digits(n, '2');
    if (n == 0)
        return digits;
    digits[n - 1] = '9';
    std::vector<CurveVertex> vertices;
    vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        vertices.push_back({digits[i] == '9' ? 9 : 2, line[i].x, line[i].y, 0});
    const SplineTangents tangents = splineTangents(vertices, false);
    // The map draws the segment from vertex 0 straight; each later one from a spline
    // vertex as a curve.
    for (std::size_t k = 1; k + 1 < n; ++k) {
        bool onTerrain = true;
        forEachSplineSample(vertices, tangents, k, [&](double x, double y) {
            onTerrain = terrain.heightAt(x, y).has_value();
            return onTerrain;
        });
        if (!onTerrain)
            digits[k] = '1';
    }
    return digits;
}

} // namespace

bool heightContours(Model& model) {
    platform::UiPort& ui = platform::ui();
    if (model.selectedCount == 0) {
        ui.showError("Der er ikke valgt punkter !");
        return false;
    }
    const auto mainCode = ui.promptText("", "Kode for højde-kurver"_cp, "100");
    if (!mainCode)
        return false;
    const auto subCode = ui.promptText("", "Kode for under-inddeling"_cp, "101");
    if (!subCode)
        return false;
    const auto labelCode = ui.promptText("", "Kode for tekster (kurve-tal)", "-");
    if (!labelCode)
        return false;
    double zmin = 99999999, zmax = -99999999;
    for (const punkttype* p = model.pointHead; p; p = p->next)
        if (p->selected && p->slettet == 0 && !isUndefinedReal(p->zp)) {
            zmin = std::min(zmin, p->zp);
            zmax = std::max(zmax, p->zp);
        }
    const std::string caption = "Interval (min=" + base::trimBlanks(base::formatHeight(zmin)) +
                                ", max=" + base::trimBlanks(base::formatHeight(zmax)) + ")";
    const auto interval = ui.promptReal("", caption, 1.0);
    if (!interval)
        return false;
    const auto subdivisions = ui.promptInteger("", "Underinddeling (antal)", 0);
    if (!subdivisions)
        return false;
    // An interval that does not advance would never end the run.
    if (!(*interval > 0) || *subdivisions < 0) {
        ui.showError("Ulovligt input");
        return false;
    }
    const std::vector<TriangleFace> faces = selectedTriangles(model);
    const TriangleHeightIndex terrain(faces);
    const long intervalHundredths = std::lround(*interval * 100);
    bool added = false;
    const std::vector<double> levels = contourLevels(zmin, zmax, *interval, *subdivisions);
    std::vector<std::vector<ContourSegment>> segments = contourSegmentsOfLevels(faces, levels);
    for (std::size_t at = 0; at < levels.size(); ++at) {
        const double level = levels[at];
        const long levelHundredths = std::lround(level * 100);
        const bool main = intervalHundredths != 0 && levelHundredths % intervalHundredths == 0;
        const std::string& code = main ? *mainCode : *subCode;
        for (const std::vector<WorldPoint>& line : chainContourSegments(std::move(segments[at]))) {
            const std::vector<char> digits = contourDigits(line, terrain);
            for (std::size_t i = 0; i < line.size(); ++i) {
                model.newPointNr =
                    nextPointNumber(model, model.pointTail ? model.pointTail->pktnr.view() : "");
                model.newPointOrigin = defaultOrigin(model, model.settings.originMode,
                                                     model.settings.specialOriginText);
                model.newPointCode = makePointCode(model.codes(), code, digits[i], '0');
                model.newXp = line[i].x;
                model.newYp = line[i].y;
                model.newZp = level;
                punkttype* at = model.pointTail;
                model.insertPoint(at);
            }
            added = true;
            if (main && *labelCode != "-" && line.size() >= 2) {
                const std::size_t k = (line.size() - 1) / 2;
                const WorldPoint& a = line[k];
                const WorldPoint& b = line[k + 1];
                model.textTemplate = txt_type{};
                model.textTemplate.txt = base::trimBlanks(base::formatHeight(level));
                model.textTemplate.xp = (a.x + b.x) / 2;
                model.textTemplate.yp = (a.y + b.y) / 2;
                model.textTemplate.zp = undefinedReal;
                // Along the segment, turned half round where it would read upside down
                // (180 is level; the text reads upright from over 90 up to 270).
                double rot = 360 - base::directionOf(b.x - a.x, b.y - a.y) * 180 / std::numbers::pi;
                rot = std::fmod(std::fmod(rot, 360) + 360, 360);
                if (!(rot > 90 && rot <= 270))
                    rot = std::fmod(rot + 180, 360);
                model.textTemplate.rot = rot;
                model.textTemplate.size = 100;
                model.textTemplate.just = 2;
                model.textTemplate.pkode = makePointCode(model.codes(), *labelCode, '0', '0');
                model.addText();
            }
        }
    }
    if (added) {
        model.dataChanged = true;
        model.blocksStale = true;
        model.pointsEdited();
    }
    return added;
}

} // namespace zov::kuz
