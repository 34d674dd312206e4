#include "kuz/construct/line_network_areas.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/construct/area_division.h"
#include "kuz/model/point_numbering.h"
#include "platform/cp1252.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace zov::kuz::construct {

using namespace zov::platform::literals;
using std::numbers::pi;

namespace {

constexpr double nodeTolerance = 0.001;

struct Segment {
    PlanePoint a, b;
    // Whether a face has been traced with this segment on its left (0) or right (1) of a->b.
    bool used[2] = {false, false};
};

// End points of the segments in cells of the node tolerance: a node's candidates are in
// the 3 x 3 cells around it, listed back in segment order.
class NodeHash {
public:
    explicit NodeHash(const std::vector<Segment>& segments) : m_segments(segments) {
        for (std::size_t i = 0; i < segments.size(); ++i) {
            m_cells[key(segments[i].a)].push_back(static_cast<int>(i));
            m_cells[key(segments[i].b)].push_back(static_cast<int>(i));
        }
    }
    // Indices of the segments with an end within the tolerance of p, ascending.
    std::vector<int> near(PlanePoint p) const {
        std::vector<int> out;
        const long long cx = cell(p.x), cy = cell(p.y);
        for (long long i = cx - 1; i <= cx + 1; ++i)
            for (long long j = cy - 1; j <= cy + 1; ++j) {
                const auto it = m_cells.find(pack(i, j));
                if (it == m_cells.end())
                    continue;
                for (const int s : it->second)
                    if (within(m_segments[static_cast<std::size_t>(s)].a, p) ||
                        within(m_segments[static_cast<std::size_t>(s)].b, p))
                        out.push_back(s);
            }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    static bool within(PlanePoint a, PlanePoint b) {
        return std::hypot(a.x - b.x, a.y - b.y) < nodeTolerance;
    }

private:
    static long long cell(double v) {
        return static_cast<long long>(std::floor(v / nodeTolerance));
    }
    static long long pack(long long i, long long j) { return i * 73856093LL ^ j * 19349663LL; }
    long long key(PlanePoint p) const { return pack(cell(p.x), cell(p.y)); }

    const std::vector<Segment>& m_segments;
    std::unordered_map<long long, std::vector<int>> m_cells;
};

double normalisedTurn(double a) {
    a = std::fmod(a, 2 * pi);
    if (a <= 0)
        a += 2 * pi;
    return a;
}

struct TraceResult {
    bool closed = false;  // the walk came back to its start
    bool success = false; // the face holds the seed (kind 1) or lies on the seed's side
    double area = 0;
    std::vector<PolygonVertex> polygon;
    std::vector<std::pair<int, int>> sides; // segment and side of every step
    std::string failure;
};

class Network {
public:
    explicit Network(std::vector<Segment>& segments) : m_segments(segments), m_hash(segments) {}

    // Kind 1: the face around the seed, found from the nearest segment along the xp axis.
    TraceResult traceFromSeed(PlanePoint seed, const std::string& id) {
        int start = -1;
        double best = 10000;
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            const Segment& s = m_segments[i];
            if (!((s.a.y < seed.y && s.b.y > seed.y) || (s.a.y > seed.y && s.b.y < seed.y)))
                continue;
            const double x = s.a.x + (seed.y - s.a.y) / (s.b.y - s.a.y) * (s.b.x - s.a.x);
            if (std::fabs(x - seed.x) <= best) {
                best = std::fabs(x - seed.x);
                start = static_cast<int>(i);
            }
        }
        if (start < 0) {
            TraceResult r;
            r.failure = " Idnr. ligger ikke i polygon: " + id;
            return r;
        }
        return trace(start, seed, true, id);
    }

    TraceResult trace(int start, PlanePoint seed, bool kind1, const std::string& id) {
        TraceResult r;
        const Segment& first = m_segments[static_cast<std::size_t>(start)];
        const PlanePoint p = first.a, q = first.b;
        const bool left = (q.x - p.x) * (seed.y - p.y) - (q.y - p.y) * (seed.x - p.x) >= 0;
        r.polygon = {{p.x, p.y, 1}, {q.x, q.y, 1}};
        r.sides.push_back({start, left ? 0 : 1});
        while (true) {
            const PolygonVertex& cur = r.polygon.back();
            const PolygonVertex& prev = r.polygon[r.polygon.size() - 2];
            const double b = std::atan2(prev.y - cur.y, prev.x - cur.x);
            if (r.polygon.size() + 1 >= static_cast<std::size_t>(maxFaceVertices)) {
                r.failure = kind1 ? " For mange punkter i polygon - Idnr: " + id
                                  : " For mange punkter i polygon";
                return r;
            }
            const auto nearby = m_hash.near({cur.x, cur.y});
            const int arrivedBy = r.sides.back().first;
            int candidates = 0, winner = -1;
            bool doubled = false;
            bool winnerReversed = false;
            double bestTurn = 10;
            for (const int s : nearby) {
                const Segment& seg = m_segments[static_cast<std::size_t>(s)];
                const bool fromA = NodeHash::within(seg.a, {cur.x, cur.y});
                const PlanePoint far = fromA ? seg.b : seg.a;
                if (++candidates > maxNodeConnections) {
                    r.failure = kind1 ? " For mange forbindelser fra punkt - Idnr: " + id
                                      : " For mange forbindelser fra punkt";
                    return r;
                }
                // Another segment back to the vertex just left is the same line digitised
                // twice: its direction equals the way back exactly, so no turn shows it.
                if (s != arrivedBy && NodeHash::within(far, {prev.x, prev.y}))
                    doubled = true;
                const double c = std::atan2(far.y - cur.y, far.x - cur.x);
                const double turn = left ? normalisedTurn(b - c) : normalisedTurn(c - b);
                if (turn <= bestTurn) {
                    bestTurn = turn;
                    winner = s;
                    winnerReversed = !fromA;
                }
            }
            if (winner < 0) {
                r.failure = kind1 ? " Linie u/ ende-pkt, Idnr: " + id : " Linie u/ ende-pkt";
                return r;
            }
            if (bestTurn < 0.0001 || doubled) {
                r.failure = kind1 ? " Linie dobbeltreg., Idnr: " + id : " Linie dobbeltreg.";
                return r;
            }
            const Segment& seg = m_segments[static_cast<std::size_t>(winner)];
            const PlanePoint next = winnerReversed ? seg.a : seg.b;
            // Walking a->b the face lies on the seed's side; walking b->a on the other.
            r.sides.push_back({winner, (left ? 0 : 1) ^ (winnerReversed ? 1 : 0)});
            r.polygon.push_back({next.x, next.y, 1});
            if (std::hypot(next.x - r.polygon[0].x, next.y - r.polygon[0].y) < nodeTolerance)
                break;
        }
        r.closed = true;
        double s = 0;
        for (std::size_t i = 1; i < r.polygon.size(); ++i)
            s += (r.polygon[i - 1].x + r.polygon[i].x) * (r.polygon[i].y - r.polygon[i - 1].y) / 2;
        r.area = std::fabs(s);
        if (kind1) {
            r.success = pointInWorkPolygon(r.polygon, r.polygon.size(), seed.x, seed.y);
            if (!r.success)
                r.failure = " Idnr. ligger ikke i polygon: " + id;
        } else {
            // A bounded face is walked with the seed's side inside: counter-clockwise on
            // the left. The outer boundary of the network comes out the other way round.
            r.success = (left ? s > 0 : s < 0) && r.area > 1e-9;
        }
        return r;
    }

private:
    std::vector<Segment>& m_segments;
    NodeHash m_hash;
};

// A point inside the ring: the middle of the widest inside stretch of a scan line
// through its centroid.
std::optional<PlanePoint> interiorPoint(const std::vector<PolygonVertex>& ring, double y) {
    std::vector<double> xs;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        const PolygonVertex &a = ring[i - 1], &b = ring[i];
        if ((a.y <= y) != (b.y <= y))
            xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    std::optional<PlanePoint> best;
    double width = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
        if (xs[i + 1] - xs[i] > width) {
            width = xs[i + 1] - xs[i];
            best = PlanePoint{(xs[i] + xs[i + 1]) / 2, y};
        }
    return best;
}

} // namespace

bool pointInWorkPolygon(const std::vector<PolygonVertex>& polygon, std::size_t n, double x,
                        double y) {
    bool inside = false;
    n = std::min(n, polygon.size());
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const PolygonVertex &a = polygon[i], &b = polygon[i + 1];
        if ((a.y > y) != (b.y > y)) {
            const double cross = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (cross > x)
                inside = !inside;
        }
    }
    return inside;
}

int areasFromLines(GeometryWork& work, int mode) {
    platform::UiPort& ui = platform::ui();
    if (mode == 1)
        ui.showInfo(" 1. Tekster skal benyttes som ID i flade.\r\n 2. ID og linier skal være "
                    "valgte.\r\n 3. Nye arealer får aktuel kode."_cp);
    if (work.model.selectedCount == 0) {
        ui.showError("Der er ikke valgt punkter !");
        return 0;
    }
    NetworkAreaOptions options;
    if (ui.accept(" Opret centroider i polygoner J/N ?")) {
        const auto code = ui.promptText("", "Kode for centroide-punkter", "");
        if (code) {
            options.centroids = true;
            options.centroidCode = code->substr(0, 10);
        }
    }
    return areasFromLinesWith(work, mode, options);
}

int areasFromLinesWith(GeometryWork& work, int mode, const NetworkAreaOptions& options) {
    Model& model = work.model;
    platform::UiPort& ui = platform::ui();
    if (model.selectedCount == 0) {
        ui.showError("Der er ikke valgt punkter !");
        return 0;
    }
    writeResultHeader(work, "Arealberegning");
    std::vector<Segment> segments;
    bool curvesReported = false;
    for (punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0 || !p->selected || p->orto)
            continue;
        if (p->gkod == 2 || p->gkod == 3) {
            if (!curvesReported)
                ui.showError("Der er spline/cirkelbuer i data !");
            curvesReported = true;
        } else if (p->gkod != 1) {
            continue;
        }
        punkttype* q = p->next;
        while (q && q->slettet != 0)
            q = q->next;
        if (!q || std::hypot(q->xp - p->xp, q->yp - p->yp) <= nodeTolerance)
            continue;
        if (static_cast<int>(segments.size()) >= maxNetworkSegments) {
            ui.showError("Der er for mange linier i data ! > " +
                         std::to_string(maxNetworkSegments + 1));
            return 0;
        }
        segments.push_back({{p->xp, p->yp}, {q->xp, q->yp}});
    }
    std::vector<txt_type*> ids;
    if (mode == 1) {
        for (txt_type* t = model.textHead; t; t = t->next) {
            if (t->slettet != 0 || !t->selected)
                continue;
            if (static_cast<int>(ids.size()) >= maxAreaIds) {
                ui.showError("Der er for mange areal-id (tekster) i data !");
                return 0;
            }
            ids.push_back(t);
        }
    }
    Network network(segments);
    bool silenced = false;
    const auto fail = [&](const std::string& text) {
        if (text.empty())
            return;
        writeResultLine(work, text);
        if (!silenced)
            silenced = ui.showErrorOfferingSilence(text);
    };
    int made = 0;
    const auto makeArea = [&](const TraceResult& face) {
        const std::size_t count = face.polygon.size() - 1;
        for (std::size_t i = 0; i < count; ++i)
            appendPoint(work, numberAfterLastPoint(work),
                        activeCodeWith(work, i + 1 == count ? '8' : '1'), face.polygon[i].x,
                        face.polygon[i].y, work.activeHeight);
        ++made;
    };
    if (mode == 1) {
        writeResultLine(work, base::padRight("Id", 20) + base::padRight("Areal", 20));
        for (txt_type* id : ids) {
            const TraceResult face = network.traceFromSeed({id->xp, id->yp}, id->txt);
            if (!face.success) {
                fail(face.failure);
                continue;
            }
            makeArea(face);
            const std::string label =
                base::trimBlanks(base::formatDistance(face.area)) + std::string(" m²"_cp);
            txt_type& t = model.textTemplate;
            t = txt_type{};
            t.pkode = activeCodeWith(work, '0');
            t.xp = id->xp;
            t.yp = id->yp - 0.011 * id->size;
            t.zp = undefinedReal;
            t.size = id->size;
            t.rot = id->rot;
            t.just = id->just;
            t.txt = label;
            model.addText();
            writeResultLine(work, base::padRight(id->txt, 20) + base::padRight(label, 20));
        }
        ui.showInfo(std::to_string(made) + " af " + std::to_string(ids.size()) +
                    " arealer beregnet");
    } else {
        for (std::size_t i = 0; i < segments.size(); ++i) {
            for (const double side : {1.0, -1.0}) {
                const int sideIndex = side > 0 ? 0 : 1;
                if (segments[i].used[sideIndex])
                    continue;
                const Segment& s = segments[i];
                const double length = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
                PlanePoint seed{(s.a.x + s.b.x) / 2 - side * (s.b.y - s.a.y) / length,
                                (s.a.y + s.b.y) / 2 + side * (s.b.x - s.a.x) / length};
                const TraceResult face = network.trace(static_cast<int>(i), seed, false, "");
                if (face.closed)
                    for (const auto& [segment, faceSide] : face.sides)
                        segments[static_cast<std::size_t>(segment)].used[faceSide] = true;
                if (!face.success) {
                    if (!face.closed)
                        fail(face.failure);
                    continue;
                }
                makeArea(face);
                if (options.centroids) {
                    std::vector<PolygonVertex> ring = face.polygon;
                    auto c = polygonCentroid(ring);
                    if (c && !pointInWorkPolygon(face.polygon, face.polygon.size(), c->x, c->y))
                        c = interiorPoint(face.polygon, c->y);
                    if (c)
                        appendPoint(work, numberAfterLastPoint(work),
                                    makePointCode(model.codes(), options.centroidCode, '0', '0'),
                                    c->x, c->y, work.activeHeight);
                }
                if (made % 100 == 0) {
                    ui.setStatus(0, std::to_string(made) + " Arealer behandlet...");
                    ui.processEvents();
                }
            }
        }
        ui.showInfo(std::to_string(made) + " af " + std::to_string(made) + " arealer beregnet");
    }
    if (made > 0)
        model.dataChanged = true;
    return made;
}

} // namespace zov::kuz::construct
