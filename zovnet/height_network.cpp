// The height network's adjustment: the point table, provisional heights, the
// Cuthill–McKee numbering with its profile layout, the observation equations and the
// iterated solution.
//
// The observation equations are linearised at the current heights: each observation
// gives the weighted residual a·(dH_target − dH_station) + l. A network with fixed
// points is solved by the profile Cholesky factorisation; a free network (no fixed
// point) by the full inversion of the normal matrix bordered by the condition that
// the corrections sum to zero. A pivot below a tolerance relative to its diagonal is
// no pivot: its unknown, and every point of a part of the network that no fixed
// point holds, is reported and gets no height and no standard error.
#include "zovnet/height_network.h"

#include "zovnet/envelope_cholesky.h"
#include "zovnet/free_network.h"
#include "zovnet/network_messages.h"
#include "zovnet/point_number_index.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace zov::zovnet {

namespace {

using namespace zov::platform::literals;

// cc per radian (1 cc = 0.0001 gon).
constexpr double kCcPerRadian = 636620.0;
// Sights shorter than this (centimetres) give no elevation angle.
constexpr double kShortestSight = 1e-6;
// Convergence: every correction (fixed network), or their mean (free network).
constexpr double kHeightConvergence = 0.001;

bool hasPlane(const HeightPoint& p) {
    return !isMissing(p.x) && !isMissing(p.y);
}

// The height points by number, "first entry wins" while points are appended.
class HeightIndex : public PointNumberIndex {
public:
    explicit HeightIndex(const HeightNetwork& h) : PointNumberIndex(h.points, h.npkt()) {}
};

bool zenithUsable(const Sight& s) {
    return !isMissing(s.zenit) && !isMissing(s.prhd);
}

HeightPoint fromNetworkPoint(const NetworkPoint& p) {
    HeightPoint h;
    h.pktnr = p.pktnr;
    h.pktkode = padded(p.pktkode, kPointCodeLength);
    h.x = p.x;
    h.y = p.y;
    h.z = p.z;
    return h;
}

HeightPoint appended(const std::string& number, const std::string& code, int count) {
    HeightPoint h;
    h.pktnr = padded(number, kPointNumberLength);
    h.pktkode = padded(code, kPointCodeLength);
    h.count = count;
    return h;
}

// Steps 1 to 6 of the run: the point table of the height network. False after the
// message when the network cannot be computed.
bool buildPointTable(const NetworkRecords& net, HeightNetwork& h, bool warn) {
    const bool planning = net.settings.planning;
    const int loadedFixed = std::min<int>(net.nfast, static_cast<int>(net.points.size()));
    const int loaded = std::min<int>(net.nfast + net.nforel, static_cast<int>(net.points.size()));
    // A fixed point without a height holds no height: it is adjusted with the new
    // points, from the start of their group.
    std::vector<HeightPoint> fixed, planeOnly, provisional;
    for (int i = 0; i < loadedFixed; ++i) {
        HeightPoint p = fromNetworkPoint(net.points[i]);
        if (isMissing(p.z)) {
            p.planeOnlyFixed = true;
            planeOnly.push_back(std::move(p));
        } else {
            fixed.push_back(std::move(p));
        }
    }
    for (int i = loadedFixed; i < loaded; ++i)
        provisional.push_back(fromNetworkPoint(net.points[i]));
    h.points = std::move(fixed);
    h.nfix = h.npkt();
    h.points.insert(h.points.end(), planeOnly.begin(), planeOnly.end());
    h.points.insert(h.points.end(), provisional.begin(), provisional.end());
    const int handedOver = h.npkt();
    if (warn)
        for (const HeightPoint& p : planeOnly)
            net.report(std::string(" Advarsel: Fikspunkt uden kote beregnes som nyt punkt: "_cp) +
                       p.pktnr);

    if (net.stations.empty()) {
        net.report(messages::noObservations());
        return false;
    }
    HeightIndex index(h);
    auto use = [&](const std::string& number, const std::string& code, bool station) {
        const int i = index.find(number);
        if (i >= 0) {
            if (station)
                h.points[i].count = 2;
            else
                ++h.points[i].count;
            return true;
        }
        if (planning) {
            net.report(messages::planningNetworkWithoutCoordinates());
            return false;
        }
        h.points.push_back(appended(number, code, station ? 2 : 1));
        index.add(h.points.back().pktnr, h.npkt() - 1);
        return true;
    };
    for (const Station& st : net.stations) {
        if (!use(padded(st.opstnr, kPointNumberLength), st.opstkode.substr(0, kPointCodeLength),
                 true))
            return false;
        for (const Sight& s : st.sights)
            if (zenithUsable(s) && !use(padded(s.sigtnr, kPointNumberLength),
                                        s.sigtkode.substr(0, kPointCodeLength), false))
                return false;
        for (const Levelling& l : st.levellings)
            if (!use(padded(l.nivnr, kPointNumberLength), l.code, false))
                return false;
    }
    // Points handed over that nothing uses leave the table, in order.
    std::vector<HeightPoint> kept;
    kept.reserve(h.points.size());
    int nfix = h.nfix;
    for (int i = 0; i < h.npkt(); ++i) {
        if (i < handedOver && h.points[i].count == 0) {
            if (i < h.nfix)
                --nfix;
            continue;
        }
        kept.push_back(std::move(h.points[i]));
    }
    h.points = std::move(kept);
    h.nfix = nfix;
    h.nny = h.npkt() - h.nfix;
    if (h.nny == 0) {
        net.report(messages::noNewPoints());
        return false;
    }
    if (h.nny > kMaxHeightUnknowns) {
        net.report(messages::tooManyNewPoints(kMaxHeightUnknowns));
        return false;
    }
    h.free = h.nfix == 0;
    return true;
}

// The rows of one station: the station point first, then its observations.
struct Row {
    int point = -1;
    double a = 0.0; // weighted coefficient of the target's correction
    double l = 0.0; // weighted misclosure
    double w = 0.0; // root of the weight
};

// Union of the points that observations tie together, to find the parts of the
// network that no fixed point holds.
class Parts {
public:
    explicit Parts(int n) : m_parent(n) { std::iota(m_parent.begin(), m_parent.end(), 0); }
    int root(int i) {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }
    void join(int a, int b) { m_parent[root(a)] = root(b); }

private:
    std::vector<int> m_parent;
};

class HeightAdjustment {
public:
    HeightAdjustment(NetworkRecords& net, HeightNetwork& h, EnvelopeMatrix& m, bool warn)
        : m_net(net), m_h(h), m_m(m), m_warn(warn), m_index(h) {
        m_station.reserve(net.stations.size());
        for (const Station& st : net.stations)
            m_station.push_back(m_index.find(padded(st.opstnr, kPointNumberLength)));
    }

    bool form(bool final);
    void solve();

private:
    int unknownOf(int point) const { return point >= 0 ? m_h.points[point].unknown : 0; }
    double scaleOf(const HeightPoint& a, const HeightPoint& b) const;
    void accumulate(const std::vector<Row>& rows);
    // The residuals of the last pass, from the rows of one station.
    void zenithResiduals(Station& st, const std::vector<Row>& rows,
                         const std::vector<int>& zenithRow) const;
    void levellingResiduals(Station& st, const std::vector<Row>& rows,
                            const std::vector<int>& levellingRow,
                            const std::vector<double>& rootDistance) const;
    void solveFixed();
    void solveFree();
    void solveFreeByFactor();
    void markUndetermined(const std::vector<char>& singularUnknown);

    NetworkRecords& m_net;
    HeightNetwork& m_h;
    EnvelopeMatrix& m_m;
    bool m_warn;
    int m_defects = 0; // unknowns of the last solution that nothing determined
    HeightIndex m_index;
    std::vector<int> m_station;
    std::vector<std::pair<int, int>> m_ties; // station and target of every row used
};

double HeightAdjustment::scaleOf(const HeightPoint& a, const HeightPoint& b) const {
    const ProjectionCorrections* projection = m_net.settings.projection;
    if (!projection)
        return 1.0;
    const double k = projection->firstCoordinateAcrossAxis() ? projection->lineScale(a.x, b.x)
                                                             : projection->lineScale(a.y, b.y);
    return std::isfinite(k) && k > 0.0 ? k : 1.0;
}

bool HeightAdjustment::form(bool final) {
    HeightNetwork& h = m_h;
    const NetworkSettings& s = m_net.settings;
    const bool planning = s.planning;
    const int n = h.nny;
    if (!final) {
        m_m.clear();
        m_ties.clear();
    }
    h.nzen = 0;
    h.nhdif = 0;
    const double c = 1.0 / (200.0 * s.earthRadius);
    const double k = s.refraction;
    std::vector<Row> rows;
    for (std::size_t si = 0; si < m_net.stations.size(); ++si) {
        Station& st = m_net.stations[si];
        const int sp = m_station[si];
        if (sp < 0)
            continue;
        const HeightPoint& station = h.points[sp];
        const double vz = std::pow(st.apriori.zenithCc / kCcPerRadian, 2);
        const double vh = st.apriori.zenithCentringCm * st.apriori.zenithCentringCm;
        // A levelling without any a-priori error would weigh infinitely.
        const double vl = std::max(10.0 * std::pow(0.0001 * st.apriori.levellingMm, 2), 1e-20);
        const double vr = std::pow(c * kRefractionStandardError, 2);
        const double hi = 100.0 * (station.z + st.ih);
        rows.assign(1, Row{sp, 0.0, 0.0, 0.0});
        auto addRow = [&](const Row& r) {
            if (static_cast<int>(rows.size()) >= kMaxRowsPerStation) {
                m_net.report("Der er for mange observationer i en opstilling !");
                h.failed = true;
                return false;
            }
            rows.push_back(r);
            return true;
        };
        std::vector<int> zenithRow(st.sights.size(), -1);
        for (std::size_t oi = 0; oi < st.sights.size(); ++oi) {
            const Sight& o = st.sights[oi];
            if (!zenithUsable(o))
                continue;
            const int tp = m_index.find(padded(o.sigtnr, kPointNumberLength));
            if (tp < 0 || tp == sp)
                continue;
            const HeightPoint& target = h.points[tp];
            double hd = 0.0, g2 = 0.0;
            if (hasPlane(station) && hasPlane(target)) {
                g2 = std::pow(100.0 * (target.x - station.x), 2) +
                     std::pow(100.0 * (target.y - station.y), 2);
                hd = std::sqrt(g2) / scaleOf(station, target);
            } else if (!isMissing(o.afst)) {
                hd = 100.0 * std::abs(std::sin(o.zenit)) * o.afst;
                g2 = hd * hd;
            } else {
                continue;
            }
            if (!(hd > kShortestSight) || !(g2 > 0.0))
                continue;
            double z = o.zenit;
            if (z > std::numbers::pi)
                z = 2.0 * std::numbers::pi - z; // second face
            // The computed elevation angle, with the horizontal distance carried up to
            // the mean height of the sight; its derivative by the height difference is
            // the coefficient (the slope's cos² matters on steep sights).
            double l = 0.0;
            double slope = 1.0 / hd;
            if (!isMissing(station.z) && !isMissing(target.z)) {
                const double d0 = 100.0 * (target.z + o.prhd) - hi;
                const double hm = hi + d0 / 2.0;
                const double carried = (1.0 + 2.0 * hm * c) * hd;
                const double beta = std::atan(d0 / carried);
                const double cosine = std::cos(beta);
                slope = cosine * cosine / carried;
                if (!planning)
                    l = (std::numbers::pi / 2.0 - z) - beta + (1.0 - k) * hd * c;
            }
            const double variance = (vz + vr * g2 + vh / g2) / st.nrep3;
            const double w = 1.0 / std::sqrt(variance);
            if (!addRow(Row{tp, -100.0 * w * slope, w * l, w}))
                return false;
            zenithRow[oi] = static_cast<int>(rows.size()) - 1;
            ++h.nzen;
        }
        if (final)
            zenithResiduals(st, rows, zenithRow);
        const double hs = 100.0 * station.z;
        std::vector<int> levellingRow(st.levellings.size(), -1);
        std::vector<double> rootDistance(st.levellings.size(), 0.0);
        for (std::size_t li = 0; li < st.levellings.size(); ++li) {
            Levelling& lv = st.levellings[li];
            if (isMissing(lv.dh))
                continue;
            const int tp = m_index.find(padded(lv.nivnr, kPointNumberLength));
            if (tp < 0 || tp == sp)
                continue;
            const HeightPoint& target = h.points[tp];
            double d = -1.0;
            if (!isMissing(lv.distance)) {
                d = 100.0 * lv.distance;
            } else {
                if (hasPlane(station) && hasPlane(target)) {
                    d = std::hypot(100.0 * (target.x - station.x), 100.0 * (target.y - station.y));
                } else {
                    for (const Sight& o : st.sights) {
                        if (o.sigtnr == lv.nivnr && !isMissing(o.afst)) {
                            d = isMissing(o.zenit) ? 100.0 * o.afst
                                                   : 100.0 * std::abs(std::sin(o.zenit)) * o.afst;
                            break;
                        }
                    }
                }
                if (d >= 0.0)
                    lv.distance = d / 100.0;
            }
            // A line without length cannot be weighted.
            if (!(d > 0.0))
                continue;
            const double rd = std::sqrt(d);
            const double w = std::sqrt(st.nrep4 / vl);
            const double l0 = planning ? 0.0 : 100.0 * lv.dh - (100.0 * target.z - hs);
            if (!addRow(Row{tp, -100.0 * w / rd, w * l0 / rd, w}))
                return false;
            levellingRow[li] = static_cast<int>(rows.size()) - 1;
            rootDistance[li] = rd;
            ++h.nhdif;
        }
        if (final)
            levellingResiduals(st, rows, levellingRow, rootDistance);
        else
            accumulate(rows);
    }
    h.nfri = h.nzen + h.nhdif - h.nny;
    if (!final && h.free)
        for (int u = 1; u <= n; ++u)
            m_m.at(n + 1, u) = 1000.0;
    return true;
}

void HeightAdjustment::zenithResiduals(Station& st, const std::vector<Row>& rows,
                                       const std::vector<int>& zenithRow) const {
    const double m0 = m_h.m0;
    for (std::size_t oi = 0; oi < st.sights.size(); ++oi) {
        Sight& o = st.sights[oi];
        if (zenithRow[oi] < 0) {
            o.zenithResidual = o.zenithStandardisedResidual = kMissing;
            continue;
        }
        const Row& r = rows[static_cast<std::size_t>(zenithRow[oi])];
        o.zenithResidual = r.l / r.w;
        o.zenithStandardisedResidual = m0 > 0.0 ? std::abs(r.l) / m0 : kMissing;
    }
}

void HeightAdjustment::levellingResiduals(Station& st, const std::vector<Row>& rows,
                                          const std::vector<int>& levellingRow,
                                          const std::vector<double>& rootDistance) const {
    const double m0 = m_h.m0;
    for (std::size_t li = 0; li < st.levellings.size(); ++li) {
        Levelling& lv = st.levellings[li];
        if (levellingRow[li] < 0) {
            lv.residual = lv.standardisedResidual = kMissing;
            continue;
        }
        const Row& r = rows[static_cast<std::size_t>(levellingRow[li])];
        lv.residual = (r.l / r.w) * rootDistance[li] / 100.0;
        lv.standardisedResidual = m0 > 0.0 ? std::abs(r.l) / m0 : kMissing;
    }
}

void HeightAdjustment::accumulate(const std::vector<Row>& rows) {
    const int s = unknownOf(rows[0].point);
    const bool planning = m_net.settings.planning;
    double sumA2 = 0.0, sumAL = 0.0, sumL2 = 0.0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Row& row = rows[r];
        m_ties.emplace_back(rows[0].point, row.point);
        const int u = unknownOf(row.point);
        const double a2 = row.a * row.a;
        sumA2 += a2;
        sumAL += row.a * row.l;
        sumL2 += row.l * row.l;
        if (u >= 1) {
            m_m.at(u, u) += a2;
            if (s >= 1 && u != s)
                m_m.at(std::max(u, s), std::min(u, s)) -= a2;
            if (!planning)
                m_m.rhs(u) -= row.a * row.l;
        }
    }
    if (s >= 1) {
        m_m.at(s, s) += sumA2;
        if (!planning)
            m_m.rhs(s) += sumAL;
    }
    if (!planning)
        m_m.sumOfSquares() += sumL2;
}

void HeightAdjustment::markUndetermined(const std::vector<char>& singularUnknown) {
    HeightNetwork& h = m_h;
    // Every point of a part that holds an undetermined unknown shares its defect.
    Parts parts(h.npkt());
    for (const auto& [a, b] : m_ties)
        parts.join(a, b);
    std::vector<char> heldPart(h.npkt(), 0), badPart(h.npkt(), 0);
    for (int p = 0; p < h.nfix; ++p)
        heldPart[parts.root(p)] = 1;
    for (int p = h.nfix; p < h.npkt(); ++p) {
        const int u = h.points[p].unknown;
        if (u >= 1 && singularUnknown[u])
            badPart[parts.root(p)] = 1;
    }
    // In a free network one part may float against another under the one condition:
    // then every height moves with the defect.
    bool anySingular = false;
    for (std::size_t u = 1; u < singularUnknown.size(); ++u)
        anySingular = anySingular || singularUnknown[u];
    for (int p = h.nfix; p < h.npkt(); ++p) {
        HeightPoint& pt = h.points[p];
        const int u = pt.unknown;
        const int root = parts.root(p);
        const bool alone = u >= 1 && singularUnknown[u];
        if ((h.free && anySingular) || alone || (badPart[root] && !heldPart[root])) {
            pt.undetermined = true;
            pt.mh = kMissing;
            ++h.undeterminedCount;
            if (m_warn)
                m_net.report(messages::pointUndetermined(pt.pktnr));
        }
    }
}

void HeightAdjustment::solve() {
    const int counted = m_h.nfri;
    m_defects = 0;
    if (m_h.free && !m_net.settings.denseInversion)
        solveFreeByFactor();
    else if (m_h.free)
        solveFree();
    else
        solveFixed();
    // Observations that just determine the heights fit them exactly whatever their
    // errors: 0 would claim a perfect result, so no standard error is given. The free
    // network's one condition counts as an observation; an unknown that nothing
    // determined takes none.
    const int redundancy = counted + (m_h.free ? 1 : 0) + m_defects;
    if (!m_h.konv || m_net.settings.planning || redundancy > 0)
        return;
    m_h.withoutRedundancy = true;
    m_h.m0 = kMissing;
    for (int p = m_h.nfix; p < m_h.npkt(); ++p)
        m_h.points[p].mh = kMissing;
    if (m_warn)
        m_net.report(messages::withoutRedundancy());
}

void HeightAdjustment::solveFixed() {
    HeightNetwork& h = m_h;
    const int n = h.nny;
    const bool planning = m_net.settings.planning;
    const CholeskyFactor factor = factoriseEnvelope(m_m, n);
    if (!planning) {
        if (h.nfri <= 0)
            h.nfri = 1;
        // The diagonal of the absolute-term column holds √(Σ P·v²) of the linearised
        // system; an exact fit gives 0.
        h.m0 = m_m.sumOfSquares() / std::sqrt(static_cast<double>(h.nfri));
        backSubstitute(m_m, factor);
        h.konv = true;
        for (int u = 1; u <= n; ++u)
            if (std::abs(m_m.rhs(u)) > kHeightConvergence)
                h.konv = false;
        for (int p = h.nfix; p < h.npkt(); ++p)
            h.points[p].z += m_m.rhs(h.points[p].unknown);
        if (!h.konv)
            return;
    } else {
        h.m0 = 1.0;
        h.konv = true;
    }
    const std::vector<double> inverse = selectedInverse(m_m, factor);
    for (int p = h.nfix; p < h.npkt(); ++p) {
        HeightPoint& pt = h.points[p];
        const int u = pt.unknown;
        const double q = inverse[m_m.ifra[u]];
        pt.mh = std::isfinite(q) && q >= 0.0 ? h.m0 * std::sqrt(q) : kMissing;
    }
    m_defects = factor.singularCount;
    if (factor.singularCount > 0)
        markUndetermined(factor.singular);
}

// The free network by the profile factorisation: the datum defect (a common shift)
// shows as one pivot without value, whose unknown the factorisation holds, which gives
// one solution x0 and one generalised inverse Q0. The condition that the corrections
// sum to zero then gives x = P·x0 and the cofactors P·Q0·P, P = I − 11ᵀ/n, which are
// those of the bordered system: its diagonal needs only the row sums Q0·1, one more
// solution with the factor.
void HeightAdjustment::solveFreeByFactor() {
    HeightNetwork& h = m_h;
    const int n = h.nny;
    const bool planning = m_net.settings.planning;
    const CholeskyFactor factor = factoriseEnvelope(m_m, n);
    h.konv = true;
    h.nfri += 1;
    if (h.nfri <= 0)
        h.nfri = 1;
    if (!planning) {
        h.m0 = m_m.sumOfSquares() / std::sqrt(static_cast<double>(h.nfri));
        backSubstitute(m_m, factor);
        double mean = 0.0;
        for (int u = 1; u <= n; ++u)
            mean += m_m.rhs(u);
        mean /= n;
        double sum = 0.0;
        for (int p = h.nfix; p < h.npkt(); ++p) {
            const double x = m_m.rhs(h.points[p].unknown) - mean;
            h.points[p].z += x;
            sum += std::abs(x);
        }
        if (sum / n > kHeightConvergence) {
            h.konv = false;
            return;
        }
    } else {
        h.m0 = 1.0;
    }
    // The defect of a connected network is held in exactly one unknown.
    std::vector<char> singular(n + 1, 0);
    int held = 0;
    for (int u = 1; u <= n; ++u) {
        if (factor.singular[u] && held++ > 0)
            singular[u] = 1;
    }
    const std::vector<double> inverse = selectedInverse(m_m, factor);
    std::vector<double> rowSums(n + 1, 1.0);
    rowSums[0] = 0.0;
    solveWithFactor(m_m, factor, rowSums);
    double total = 0.0;
    for (int u = 1; u <= n; ++u)
        total += rowSums[u];
    for (int p = h.nfix; p < h.npkt(); ++p) {
        HeightPoint& pt = h.points[p];
        const int u = pt.unknown;
        const double qii = factor.singular[u] ? 0.0 : inverse[m_m.ifra[u]];
        const double q = qii - 2.0 * rowSums[u] / n + total / (static_cast<double>(n) * n);
        pt.mh = std::isfinite(q) && q >= 0.0 ? h.m0 * std::sqrt(q) : kMissing;
    }
    m_defects = std::max(0, held - 1);
    if (held > 1)
        markUndetermined(singular);
}

void HeightAdjustment::solveFree() {
    HeightNetwork& h = m_h;
    const int n = h.nny;
    const bool planning = m_net.settings.planning;
    std::vector<double> b(n + 1, 0.0);
    for (int u = 1; u <= n; ++u)
        b[u] = m_m.rhs(u);
    const double s = m_m.sumOfSquares();
    FullInversion inversion;
    inversion.run(m_m, SystemKind::Height, n + 1);
    h.konv = true;
    h.nfri += 1; // the condition on the corrections
    if (h.nfri <= 0)
        h.nfri = 1;
    std::vector<char> singular(n + 1, 0);
    for (int u = 1; u <= n; ++u)
        singular[u] = inversion.singular(u) ? 1 : 0;
    if (!planning) {
        double xb = 0.0, sum = 0.0;
        for (int u = 1; u <= n; ++u) {
            xb += m_m.rhs(u) * b[u];
            sum += std::abs(m_m.rhs(u));
        }
        // Σ P·v² of the solution: Σ P·l² − xᵀb, also under the condition.
        h.m0 = std::sqrt(std::max(0.0, s - xb) / h.nfri);
        for (int p = h.nfix; p < h.npkt(); ++p)
            h.points[p].z += m_m.rhs(h.points[p].unknown);
        if (sum / n > kHeightConvergence) {
            h.konv = false;
            return;
        }
    } else {
        h.m0 = 1.0;
    }
    for (int p = h.nfix; p < h.npkt(); ++p) {
        HeightPoint& pt = h.points[p];
        const double q = inversion.inverse(pt.unknown, pt.unknown);
        pt.mh = std::isfinite(q) && q >= 0.0 ? h.m0 * std::sqrt(q) : kMissing;
    }
    m_defects = inversion.singularCount();
    if (inversion.singularCount() > 0)
        markUndetermined(singular);
}

} // namespace

int findHeightPoint(const HeightNetwork& h, std::string_view number) {
    const std::string key = padded(number, kPointNumberLength);
    for (int i = 0; i < h.npkt(); ++i)
        if (h.points[i].pktnr == key)
            return i;
    return -1;
}

void _forhoj_(const NetworkRecords& net, HeightNetwork& h) {
    const HeightIndex index(h);
    std::vector<int> stationPoint;
    for (const Station& st : net.stations)
        stationPoint.push_back(index.find(padded(st.opstnr, kPointNumberLength)));
    for (;;) {
        // Phase 1: zenith angles, repeated while a pass sets a height.
        bool any = false;
        for (bool set = true; set;) {
            set = false;
            for (std::size_t si = 0; si < net.stations.size(); ++si) {
                const Station& st = net.stations[si];
                const int sp = stationPoint[si];
                if (isMissing(st.ih) || sp < 0 || !h.points[sp].hasHeight ||
                    isMissing(h.points[sp].z))
                    continue;
                const double height = h.points[sp].z;
                for (const Sight& o : st.sights) {
                    const int tp = index.find(padded(o.sigtnr, kPointNumberLength));
                    if (tp < 0 || h.points[tp].hasHeight)
                        continue;
                    if (isMissing(o.afst) || isMissing(o.zenit) || isMissing(o.prhd))
                        continue;
                    HeightPoint& t = h.points[tp];
                    t.z = height + o.afst * std::cos(o.zenit) + st.ih - o.prhd;
                    t.hasHeight = true;
                    t.source = HeightSource::Zenith;
                    set = any = true;
                }
            }
        }
        // Phase 2: one pass of height differences.
        bool levelled = false;
        for (std::size_t si = 0; si < net.stations.size(); ++si) {
            const Station& st = net.stations[si];
            const int sp = stationPoint[si];
            if (sp < 0 || !h.points[sp].hasHeight)
                continue;
            const double height = h.points[sp].z;
            for (const Levelling& lv : st.levellings) {
                const int tp = index.find(padded(lv.nivnr, kPointNumberLength));
                if (tp < 0 || h.points[tp].hasHeight || isMissing(lv.dh))
                    continue;
                HeightPoint& t = h.points[tp];
                t.z = height + lv.dh;
                t.hasHeight = true;
                t.source = HeightSource::HeightDifference;
                levelled = true;
            }
        }
        if (levelled)
            continue;
        (void)any;
        // Phase 3: the next point without a height starts from the mean height.
        auto it = std::find_if(h.points.begin(), h.points.end(),
                               [](const HeightPoint& p) { return !p.hasHeight; });
        if (it == h.points.end())
            return;
        it->z = h.hmid;
        it->hasHeight = true;
        it->source = HeightSource::Given;
    }
}

void _profil_(const NetworkRecords& net, HeightNetwork& h) {
    const int n = h.nny;
    const int f = h.nfix;
    const HeightIndex index(h);
    // Connections among the new points, 1 .. n.
    std::vector<std::vector<int>> neighbours(n + 1);
    {
        std::vector<char> mark(static_cast<std::size_t>(n + 1) * (n + 1), 0);
        std::vector<int> list;
        for (const Station& st : net.stations) {
            const int sp = index.find(padded(st.opstnr, kPointNumberLength));
            if (sp < 0)
                continue;
            list.assign(1, sp - f + 1);
            for (const Sight& o : st.sights) {
                if (!zenithUsable(o))
                    continue;
                const int tp = index.find(padded(o.sigtnr, kPointNumberLength));
                if (tp >= 0)
                    list.push_back(tp - f + 1);
            }
            for (const Levelling& lv : st.levellings) {
                const int tp = index.find(padded(lv.nivnr, kPointNumberLength));
                if (tp >= 0)
                    list.push_back(tp - f + 1);
            }
            for (std::size_t a = 0; a < list.size(); ++a) {
                for (std::size_t b = a + 1; b < list.size(); ++b) {
                    const int r = list[a], q = list[b];
                    if (r < 1 || q < 1 || r == q)
                        continue;
                    char& m = mark[static_cast<std::size_t>(r) * (n + 1) + q];
                    if (!m) {
                        m = mark[static_cast<std::size_t>(q) * (n + 1) + r] = 1;
                        neighbours[r].push_back(q);
                        neighbours[q].push_back(r);
                    }
                }
            }
        }
    }
    for (auto& list : neighbours)
        std::sort(list.begin(), list.end());
    // Degree: the connections to points not yet numbered.
    std::vector<int> degree(n + 1, 0), number(n + 1, 0), order(n + 2, 0);
    for (int r = 1; r <= n; ++r)
        degree[r] = static_cast<int>(neighbours[r].size());
    h.len.assign(n + 3, 0);
    int q = 1;
    auto give = [&](int r, int height) {
        number[r] = q;
        order[q] = r;
        h.len[q] = height;
        for (int nb : neighbours[r])
            --degree[nb];
        ++q;
    };
    while (q <= n) {
        // A new start: the smallest degree, the last in row order among equals.
        int start = 0;
        for (int r = 1; r <= n; ++r)
            if (!number[r] && (start == 0 || degree[r] <= degree[start]))
                start = r;
        give(start, 1);
        for (int m = q - 1; m < q; ++m) {
            const int r = order[m];
            for (;;) {
                int next = 0;
                for (int nb : neighbours[r])
                    if (!number[nb] && (next == 0 || degree[nb] < degree[next]))
                        next = nb;
                if (next == 0)
                    break;
                give(next, q - m + 1);
            }
        }
    }
    h.len[n + 1] = n + 1;
    if (h.free)
        h.len[n + 2] = n + 2;
    for (int p = 0; p < h.npkt(); ++p)
        h.points[p].unknown = p < f ? 0 : number[p - f + 1];
}

bool _neqtab_(const HeightNetwork& h, EnvelopeMatrix& m) {
    const int n = h.nny;
    const int columns = h.free ? n + 2 : n + 1;
    m.unknowns = h.free ? n + 1 : n;
    m.q0 = columns;
    m.ifra.assign(columns + 2, 0);
    m.itil.assign(columns + 2, 0);
    std::int64_t next = 1;
    for (int k = 1; k <= columns; ++k) {
        m.ifra[k] = static_cast<int>(std::min<std::int64_t>(next, kMatrixSpace + 1));
        m.itil[k] = static_cast<int>(std::min<std::int64_t>(next + h.len[k] - 1, kMatrixSpace + 1));
        next += h.len[k];
    }
    m.size = next - 1;
    if (m.size > kMatrixSpace)
        return false;
    m.ifra[columns + 1] = static_cast<int>(next);
    m.mrum.assign(static_cast<std::size_t>(m.size) + 1, 0.0);
    return true;
}

void _hojber_(NetworkRecords& net, HeightNetwork& h, bool warn) {
    h = HeightNetwork{};
    if (!buildPointTable(net, h, warn)) {
        h.failed = true;
        return;
    }
    double sum = 0.0;
    int given = 0;
    for (HeightPoint& p : h.points) {
        p.hasHeight = !isMissing(p.z);
        if (p.hasHeight) {
            sum += p.z;
            ++given;
        }
    }
    h.hmid = given > 0 ? sum / given : 0.0;
    if (!net.settings.planning)
        _forhoj_(net, h);
    _profil_(net, h);
    EnvelopeMatrix m;
    if (!_neqtab_(h, m)) {
        net.report(messages::matrixSpaceExceeded(kMatrixSpace));
        h.failed = true;
        return;
    }
    h.profileSize = m.size;
    HeightAdjustment adjustment(net, h, m, warn);
    const int limit = net.settings.iterationLimit;
    for (int iteration = 1;; ++iteration) {
        if (!h.konv && iteration > limit) {
            // A network that does not converge ends as a failed run.
            net.report(messages::iterationsComputed(iteration));
            net.report(messages::notConverged(iteration - 1));
            h.failed = true;
            return;
        }
        if (!h.konv && iteration % 10 == 0)
            net.report(messages::iterationsComputed(iteration));
        h.iterations = iteration;
        if (!adjustment.form(h.konv)) {
            h.failed = true;
            return;
        }
        if (h.konv)
            break;
        adjustment.solve();
        if (net.settings.planning)
            break;
    }
    // Points no observation determines have no height to give (a planning net keeps
    // the given heights, which it never changes).
    if (!net.settings.planning)
        for (HeightPoint& p : h.points)
            if (p.undetermined)
                p.z = kMissing;
}

} // namespace zov::zovnet
