// Iterated least-squares adjustment of a plane network (Gauss–Newton on the
// linearised observation equations).
//
// Each station's directions carry one unknown orientation. It is eliminated at once,
// station by station (Schreiber's reduction): the misclosures are centred on their
// weighted mean and the station's normal block loses (ΣPA)(ΣPA)ᵀ/ΣP. The orientation
// unknowns therefore never enter the matrix, whose unknowns are only the coordinates
// of the new points, and the station's block fits the envelope that the packing gave
// it. This is the standard method of the field for direction sets and is exact: it
// gives the same coordinates as carrying the orientations explicitly.
//
// Fixed networks are solved by the envelope Cholesky factorisation in every
// iteration. A free network iterates on the same factorisation with a minimal datum
// (three coordinate unknowns held by a weight) and projects each correction onto the
// complement of the datum defect, which gives the inner-constraint (minimum-norm)
// solution that the three datum conditions define. The cofactors are formed once, in
// the last pass, from the elements of the inverse within the envelope (for a free
// network projected off the datum defect); the dense Gauss–Jordan inversion of the
// bordered matrix gives the same values at n³ cost and serves on request. The
// standard error of unit weight always comes from the residuals of the last pass.
#include "zovnet/adjustment.h"

#include "zovnet/distance_reduction.h"
#include "zovnet/envelope_cholesky.h"
#include "zovnet/free_network.h"
#include "zovnet/network_messages.h"
#include "zovnet/new_point_order.h"
#include "zovnet/plane_geometry.h"

#include <cmath>
#include <stdexcept>

namespace zov::zovnet {

namespace {

// Standard errors at or above this are no result (metres).
constexpr double kUselessStandardError = 100.0;
// Coordinate differences below this on both axes count as one place (metres).
constexpr double kSameCoordinates = 1e-13;

struct Pass {
    bool equations = true;  // form N (and, unless planning, n and Σ P·l²)
    bool residuals = false; // store the residuals of every sight
};

class PlaneAdjustment {
public:
    PlaneAdjustment(NetworkRecords& net, EnvelopeMatrix& m)
        : m_net(net), m_m(m), m_index(net, net.npktber) {}

    void run();
    void formOnce() {
        prepare();
        form(Pass{true, false});
    }

private:
    void prepare();
    bool form(const Pass& pass);
    bool formStation(std::size_t si, const Pass& pass);
    void formCoordinateObservations();
    void addMinimalDatum();
    void fillDatumRows();
    void projectOutDatumDefect(std::vector<double>& d) const;
    double update(const std::vector<double>& d);
    void finish(const Pass& pass);
    void standardErrorsFromFactor(const CholeskyFactor& factor, bool ellipses);
    void standardErrorsFromInversion(const FullInversion& inversion);
    void standardisedResiduals();
    void reportSingular(const std::vector<char>& singularPoint);

    int unknownOf(int point) const { return point >= 0 && point < m_net.nny ? 2 * point + 1 : 0; }

    // Local normal block of one station.
    struct Term {
        int slot;
        double coefficient;
    };
    int slotOf(int point);
    void addObservation(const Term* terms, int n, double weight, double misclosure);
    void scatterStation();

    NetworkRecords& m_net;
    EnvelopeMatrix& m_m;
    PointIndex m_index;
    std::vector<int> m_stationPoint;
    std::vector<std::vector<int>> m_targetPoint;
    std::vector<std::vector<double>> m_directionRootWeight;
    std::vector<std::vector<double>> m_distanceRootWeight;
    bool m_firstFormation = true;
    bool m_rightHandSide = true;
    double m_sumOfSquares = 0.0;

    std::vector<int> m_localPoints;
    std::vector<int> m_slot; // per point, −1 when not in the current station
    std::vector<double> m_local;
    std::vector<double> m_localRhs;
};

void PlaneAdjustment::prepare() {
    NetworkRecords& net = m_net;
    const int n = net.npktber;
    const NetworkSettings& s = net.settings;
    net.kmiddel = 1.0;
    if (s.projection && n > 0) {
        const bool first = s.projection->firstCoordinateAcrossAxis();
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += first ? net.points[i].x : net.points[i].y;
        const double mean = sum / n;
        net.kmiddel = s.projection->lineScale(mean, mean);
    }
    double heights = 0.0;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (!isMissing(net.points[i].z)) {
            heights += net.points[i].z;
            ++count;
        }
    }
    net.hmiddel = count > 0 ? heights / count : 0.0;
    net.hmfaktor = count > 0 ? net.hmiddel / s.earthRadius : 0.0;

    m_stationPoint.clear();
    m_targetPoint.clear();
    for (const Station& st : net.stations) {
        m_stationPoint.push_back(m_index.find(st.opstnr));
        std::vector<int> targets;
        targets.reserve(st.sights.size());
        for (const Sight& sight : st.sights)
            targets.push_back(m_index.find(sight.sigtnr));
        m_targetPoint.push_back(std::move(targets));
        m_directionRootWeight.emplace_back(st.sights.size(), 0.0);
        m_distanceRootWeight.emplace_back(st.sights.size(), 0.0);
    }
    m_slot.assign(n, -1);
    for (int i = 0; i < net.nny; ++i) {
        NetworkPoint& p = net.points[i];
        p.mx = p.my = p.pr1 = p.pr2 = p.pr3 = kMissing;
    }
}

int PlaneAdjustment::slotOf(int point) {
    if (m_slot[point] < 0) {
        m_slot[point] = static_cast<int>(m_localPoints.size());
        m_localPoints.push_back(point);
        const std::size_t size = 2 * m_localPoints.size();
        // Grow the square local block, keeping what it holds.
        std::vector<double> grown(size * size, 0.0);
        const std::size_t old = size - 2;
        for (std::size_t a = 0; a < old; ++a)
            for (std::size_t b = 0; b < old; ++b)
                grown[a * size + b] = m_local[a * old + b];
        m_local.swap(grown);
        m_localRhs.resize(size, 0.0);
    }
    return 2 * m_slot[point];
}

void PlaneAdjustment::addObservation(const Term* terms, int n, double weight, double misclosure) {
    const std::size_t size = 2 * m_localPoints.size();
    for (int a = 0; a < n; ++a) {
        const double pa = weight * terms[a].coefficient;
        for (int b = 0; b < n; ++b)
            m_local[terms[a].slot * size + terms[b].slot] += pa * terms[b].coefficient;
        if (m_rightHandSide)
            m_localRhs[terms[a].slot] += pa * misclosure;
    }
    if (m_rightHandSide)
        m_sumOfSquares += weight * misclosure * misclosure;
}

void PlaneAdjustment::scatterStation() {
    const std::size_t size = 2 * m_localPoints.size();
    for (std::size_t a = 0; a < size; ++a) {
        const int ua = unknownOf(m_localPoints[a / 2]);
        if (ua == 0)
            continue;
        const int u = ua + static_cast<int>(a % 2);
        for (std::size_t b = 0; b < size; ++b) {
            const int vb = unknownOf(m_localPoints[b / 2]);
            if (vb == 0)
                continue;
            const int v = vb + static_cast<int>(b % 2);
            if (v > u)
                continue;
            if (!m_m.holds(u, v))
                throw std::logic_error("normal equation element outside the packed envelope");
            m_m.at(u, v) += m_local[a * size + b];
        }
        if (m_rightHandSide)
            m_m.rhs(u) += m_localRhs[a];
    }
    for (int p : m_localPoints)
        m_slot[p] = -1;
    m_localPoints.clear();
    m_local.clear();
    m_localRhs.clear();
}

bool PlaneAdjustment::formStation(std::size_t si, const Pass& pass) {
    NetworkRecords& net = m_net;
    Station& st = net.stations[si];
    const int sp = m_stationPoint[si];
    if (sp < 0 || st.sights.empty()) {
        if (pass.equations)
            ++net.counters.nafsopst;
        return true;
    }
    const std::vector<int>& targets = m_targetPoint[si];
    const NetworkPoint& station = net.points[sp];
    const std::size_t ns = st.sights.size();
    std::vector<double> dx(ns), dy(ns), s2(ns);
    for (std::size_t j = 0; j < ns; ++j) {
        if (targets[j] < 0)
            continue;
        const NetworkPoint& t = net.points[targets[j]];
        dx[j] = t.x - station.x;
        dy[j] = t.y - station.y;
        s2[j] = dx[j] * dx[j] + dy[j] * dy[j];
        if (std::abs(dx[j]) <= kSameCoordinates && std::abs(dy[j]) <= kSameCoordinates) {
            net.stop(messages::sameCoordinates(station.pktnr, t.pktnr));
            return false;
        }
    }
    const NetworkSettings& s = net.settings;
    const double sigmaDirection = st.apriori.directionSmallUnits / s.aprioriDirectionUnitsPerRadian;
    const double varianceDirection = sigmaDirection * sigmaDirection;
    const double varianceDirectionCentring =
        st.apriori.directionCentringCm * st.apriori.directionCentringCm * 1e-4;
    const double varianceDistance =
        (st.apriori.distancePpm * 1e-6) * (st.apriori.distancePpm * 1e-6);
    const double varianceDistanceCentring =
        st.apriori.distanceCentringCm * st.apriori.distanceCentringCm * 1e-4;
    const ProjectionCorrections defaultProjection;
    const ProjectionCorrections& projection = s.projection ? *s.projection : defaultProjection;
    auto reduced = [&](std::size_t j) {
        const NetworkPoint& t = net.points[targets[j]];
        return projection.reduceDirection(station.x, station.y, t.x, t.y, st.sights[j].retn);
    };
    auto bearingOf = [&](std::size_t j) { return normalisedAngle(std::atan2(dx[j], dy[j])); };

    const int stationSlot = slotOf(sp);

    // Directions, with the orientation eliminated.
    const bool oriented = targets[0] >= 0 && !isMissing(st.sights[0].retn);
    if (!oriented) {
        if (pass.equations)
            ++net.counters.nafsopst;
        if (m_firstFormation)
            for (std::size_t j = 1; j < ns; ++j)
                if (!isMissing(st.sights[j].retn))
                    net.report(messages::mixedDirectionsWithoutOrientation());
    } else {
        const double orientation = normalisedAngle(bearingOf(0) - reduced(0));
        std::vector<std::size_t> used;
        std::vector<double> l, weight;
        for (std::size_t j = 0; j < ns; ++j) {
            if (targets[j] < 0)
                continue;
            if (isMissing(st.sights[j].retn)) {
                if (m_firstFormation)
                    net.report(messages::mixedDirectionsWithoutOrientation());
                continue;
            }
            used.push_back(j);
            l.push_back(centredAngle(bearingOf(j) - reduced(j) - orientation));
            weight.push_back(st.nrep1 / (varianceDirection + varianceDirectionCentring / s2[j]));
        }
        double sumP = 0.0, sumPl = 0.0;
        for (std::size_t k = 0; k < used.size(); ++k) {
            sumP += weight[k];
            sumPl += weight[k] * l[k];
        }
        const double mean = sumP > 0.0 ? sumPl / sumP : 0.0;
        std::vector<double> g(2 * (m_localPoints.size() + used.size()), 0.0);
        for (std::size_t k = 0; k < used.size(); ++k) {
            const std::size_t j = used[k];
            l[k] -= mean;
            const int targetSlot = slotOf(targets[j]);
            const double a = -dy[j] / s2[j];
            const double b = dx[j] / s2[j];
            if (pass.equations) {
                const Term terms[4] = {
                    {targetSlot, a}, {targetSlot + 1, b}, {stationSlot, -a}, {stationSlot + 1, -b}};
                addObservation(terms, 4, weight[k], l[k]);
                g.resize(2 * m_localPoints.size(), 0.0);
                for (const Term& t : terms)
                    g[t.slot] += weight[k] * t.coefficient;
            }
            if (pass.residuals) {
                st.sights[j].directionResidual = l[k];
                m_directionRootWeight[si][j] = std::sqrt(weight[k]);
            }
        }
        if (pass.equations && sumP > 0.0) {
            const std::size_t size = 2 * m_localPoints.size();
            g.resize(size, 0.0);
            for (std::size_t a = 0; a < size; ++a)
                for (std::size_t b = 0; b < size; ++b)
                    m_local[a * size + b] -= g[a] * g[b] / sumP;
            net.counters.nretn += static_cast<int>(used.size());
            net.counters.nmretn +=
                static_cast<long long>(st.nrep1) * static_cast<long long>(used.size());
            ++net.counters.orientations;
        }
    }

    // Distances, each on its own.
    for (std::size_t j = 0; j < ns; ++j) {
        Sight& sight = st.sights[j];
        if (targets[j] < 0 || isMissing(sight.afst))
            continue;
        double zenith = sight.zenit;
        const double reducedDistance = _getafs_(net, sight.afst, zenith, sp, targets[j]).distance;
        const double distance = std::sqrt(s2[j]);
        const double l = (distance - reducedDistance) / distance;
        const double weight = st.nrep2 / (varianceDistance + varianceDistanceCentring / s2[j]);
        if (pass.equations) {
            const int targetSlot = slotOf(targets[j]);
            const double a = dx[j] / s2[j];
            const double b = dy[j] / s2[j];
            const Term terms[4] = {
                {targetSlot, -a}, {targetSlot + 1, -b}, {stationSlot, a}, {stationSlot + 1, b}};
            addObservation(terms, 4, weight, l);
            ++net.counters.nafst;
            net.counters.nmafst += st.nrep2;
        }
        if (pass.residuals) {
            sight.distanceResidual = distance * l;
            m_distanceRootWeight[si][j] = std::sqrt(weight);
        }
    }
    if (pass.equations)
        scatterStation();
    else {
        for (int p : m_localPoints)
            m_slot[p] = -1;
        m_localPoints.clear();
        m_local.clear();
        m_localRhs.clear();
    }
    return true;
}

void PlaneAdjustment::formCoordinateObservations() {
    NetworkRecords& net = m_net;
    const double weight = 1.0 / (net.settings.coordinateSigma * net.settings.coordinateSigma);
    for (const CoordinateObservation& obs : net.coordinateObservations) {
        const int i = m_index.find(obs.kobsnr);
        if (i < 0)
            continue;
        const NetworkPoint& p = net.points[i];
        const double lx = p.x - obs.kobsx;
        const double ly = p.y - obs.kobsy;
        net.counters.coordinateObservationsUsed += 1;
        if (m_rightHandSide)
            m_sumOfSquares += weight * (lx * lx + ly * ly);
        const int u = unknownOf(i);
        if (u == 0)
            continue;
        m_m.at(u, u) += weight;
        m_m.at(u + 1, u + 1) += weight;
        if (m_rightHandSide) {
            m_m.rhs(u) -= weight * lx;
            m_m.rhs(u + 1) -= weight * ly;
        }
    }
}

bool PlaneAdjustment::form(const Pass& pass) {
    NetworkRecords& net = m_net;
    m_m.clear();
    m_sumOfSquares = 0.0;
    m_rightHandSide = !net.settings.planning;
    net.counters = AdjustmentCounters{};
    for (std::size_t si = 0; si < net.stations.size(); ++si)
        if (!formStation(si, pass))
            return false;
    formCoordinateObservations();
    m_firstFormation = false;
    if (m_rightHandSide)
        m_m.sumOfSquares() = m_sumOfSquares;
    return true;
}

// A free network's normal matrix has the datum defect of a plane network: two
// translations and a rotation. Holding both coordinates of the first point and one
// coordinate of the point farthest from it by a weight removes the defect without
// any fill; any weight gives the same solution of N·d = n.
void PlaneAdjustment::addMinimalDatum() {
    const int nny = m_net.nny;
    if (nny == 0)
        return;
    const NetworkPoint& first = m_net.points[0];
    int far = -1;
    double farthest = 0.0;
    for (int i = 1; i < nny; ++i) {
        const NetworkPoint& p = m_net.points[i];
        const double d = std::hypot(p.x - first.x, p.y - first.y);
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    auto hold = [&](int u) { m_m.at(u, u) += std::max(1.0, m_m.at(u, u)); };
    hold(1);
    hold(2);
    if (far >= 0) {
        const NetworkPoint& p = m_net.points[far];
        // A rotation about the first point moves the far point across the line.
        hold(std::abs(p.y - first.y) >= std::abs(p.x - first.x) ? 2 * far + 1 : 2 * far + 2);
    }
}

// The datum defect's basis: translations along x and y and the rotation about the
// centroid (rotation about the centroid keeps the three directions well separated).
struct DatumBasis {
    double cx = 0.0;
    double cy = 0.0;
};

DatumBasis centroid(const NetworkRecords& net) {
    DatumBasis b;
    for (int i = 0; i < net.nny; ++i) {
        b.cx += net.points[i].x;
        b.cy += net.points[i].y;
    }
    if (net.nny > 0) {
        b.cx /= net.nny;
        b.cy /= net.nny;
    }
    return b;
}

void PlaneAdjustment::fillDatumRows() {
    const int nny = m_net.nny;
    const DatumBasis c = centroid(m_net);
    const int r1 = 2 * nny + 1;
    for (int p = 0; p < nny; ++p) {
        const NetworkPoint& pt = m_net.points[p];
        m_m.at(r1, 2 * p + 1) = 1000.0;
        m_m.at(r1 + 1, 2 * p + 2) = 1000.0;
        m_m.at(r1 + 2, 2 * p + 1) = -1000.0 * (pt.y - c.cy);
        m_m.at(r1 + 2, 2 * p + 2) = 1000.0 * (pt.x - c.cx);
    }
}

// d − G (GᵀG)⁻¹ Gᵀ d with G the datum basis: the part of the correction that the
// datum conditions (Σdx = 0, Σdy = 0, Σ(−y·dx + x·dy) = 0) allow.
void PlaneAdjustment::projectOutDatumDefect(std::vector<double>& d) const {
    const int nny = m_net.nny;
    const DatumBasis c = centroid(m_net);
    double g[3][3] = {};
    double rhs[3] = {};
    for (int p = 0; p < nny; ++p) {
        const NetworkPoint& pt = m_net.points[p];
        const double columns[3][2] = {{1.0, 0.0}, {0.0, 1.0}, {-(pt.y - c.cy), pt.x - c.cx}};
        for (int a = 0; a < 3; ++a) {
            rhs[a] += columns[a][0] * d[2 * p + 1] + columns[a][1] * d[2 * p + 2];
            for (int b = 0; b < 3; ++b)
                g[a][b] += columns[a][0] * columns[b][0] + columns[a][1] * columns[b][1];
        }
    }
    // The centred rotation is orthogonal to both translations: GᵀG is diagonal.
    double coefficient[3];
    for (int a = 0; a < 3; ++a)
        coefficient[a] = g[a][a] > 0.0 ? rhs[a] / g[a][a] : 0.0;
    for (int p = 0; p < nny; ++p) {
        const NetworkPoint& pt = m_net.points[p];
        d[2 * p + 1] -= coefficient[0] - coefficient[2] * (pt.y - c.cy);
        d[2 * p + 2] -= coefficient[1] + coefficient[2] * (pt.x - c.cx);
    }
}

double PlaneAdjustment::update(const std::vector<double>& d) {
    double sum = 0.0;
    for (int p = 0; p < m_net.nny; ++p) {
        m_net.points[p].x += d[2 * p + 1];
        m_net.points[p].y += d[2 * p + 2];
        sum += std::abs(d[2 * p + 1]) + std::abs(d[2 * p + 2]);
    }
    return m_net.nny > 0 ? sum / (2.0 * m_net.nny) : 0.0;
}

void PlaneAdjustment::reportSingular(const std::vector<char>& singularPoint) {
    for (int p = 0; p < m_net.nny; ++p) {
        if (!singularPoint[p])
            continue;
        m_net.singular = true;
        NetworkPoint& pt = m_net.points[p];
        pt.mx = pt.my = pt.pr1 = pt.pr2 = pt.pr3 = kMissing;
        m_net.report(messages::pointUndetermined(pt.pktnr));
    }
}

// The 2 × 2 cofactor blocks of the points from the factor: the elements of N⁻¹
// inside the envelope hold them. In a free network the factor is that of
// M = N + W·E·Eᵀ (the minimal datum); the cofactors of the datum conditions are
// N⁺ = S·M⁻¹·S with S = I − G(GᵀG)⁻¹Gᵀ the projection off the datum defect G, whose
// blocks need only M⁻¹'s blocks and Y = M⁻¹·G.
void PlaneAdjustment::standardErrorsFromFactor(const CholeskyFactor& factor, bool ellipses) {
    const int nny = m_net.nny;
    std::vector<char> singularPoint(nny, 0);
    const std::vector<double> inverse = selectedInverse(m_m, factor);
    const bool free = m_net.lfrit;
    const DatumBasis c = centroid(m_net);
    auto basis = [&](int p, int axis, int column) {
        const NetworkPoint& pt = m_net.points[p];
        if (column < 2)
            return column == axis ? 1.0 : 0.0;
        return axis == 0 ? -(pt.y - c.cy) : pt.x - c.cx;
    };
    std::vector<std::vector<double>> y(3);
    double k[3] = {0.0, 0.0, 0.0};
    double gty[3][3] = {};
    if (free) {
        double gtg[3] = {0.0, 0.0, 0.0};
        for (int j = 0; j < 3; ++j) {
            y[j].assign(2 * nny + 1, 0.0);
            for (int p = 0; p < nny; ++p)
                for (int axis = 0; axis < 2; ++axis) {
                    y[j][2 * p + 1 + axis] = basis(p, axis, j);
                    gtg[j] += basis(p, axis, j) * basis(p, axis, j);
                }
            solveWithFactor(m_m, factor, y[j]);
            k[j] = gtg[j] > 0.0 ? 1.0 / gtg[j] : 0.0;
        }
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                for (int p = 0; p < nny; ++p)
                    for (int axis = 0; axis < 2; ++axis)
                        gty[a][b] += basis(p, axis, a) * y[b][2 * p + 1 + axis];
    }
    const double s0 = m_net.sigma0;
    const double variance = s0 * s0;
    for (int p = 0; p < nny; ++p) {
        const int u = 2 * p + 1;
        if (factor.singular[u] || factor.singular[u + 1]) {
            singularPoint[p] = 1;
            continue;
        }
        double q[2][2] = {{inverse[m_m.ifra[u]], inverse[m_m.ifra[u + 1] + 1]},
                          {inverse[m_m.ifra[u + 1] + 1], inverse[m_m.ifra[u + 1]]}};
        if (free) {
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) {
                    double gky = 0.0, ykg = 0.0, gkk = 0.0;
                    for (int j = 0; j < 3; ++j) {
                        gky += basis(p, a, j) * k[j] * y[j][u + b];
                        ykg += y[j][u + a] * k[j] * basis(p, b, j);
                        for (int l = 0; l < 3; ++l)
                            gkk += basis(p, a, j) * k[j] * gty[j][l] * k[l] * basis(p, b, l);
                    }
                    q[a][b] += -gky - ykg + gkk;
                }
        }
        NetworkPoint& pt = m_net.points[p];
        if (ellipses) {
            const ErrorEllipse e = errorEllipse(q[0][0], q[1][1], q[0][1]);
            pt.mx = std::sqrt(std::max(0.0, variance * q[0][0]));
            pt.my = std::sqrt(std::max(0.0, variance * q[1][1]));
            pt.pr1 = std::sqrt(std::max(0.0, variance * e.minor));
            pt.pr2 = std::sqrt(std::max(0.0, variance * e.major));
            pt.pr3 = e.orientationGon;
            continue;
        }
        pt.mx = s0 * std::sqrt(q[0][0]);
        pt.my = s0 * std::sqrt(q[1][1]);
        if (pt.mx >= kUselessStandardError)
            pt.mx = kMissing;
        if (pt.my >= kUselessStandardError)
            pt.my = kMissing;
    }
    reportSingular(singularPoint);
}

void PlaneAdjustment::standardErrorsFromInversion(const FullInversion& inversion) {
    const int nny = m_net.nny;
    std::vector<char> singularPoint(nny, 0);
    const double variance = m_net.sigma0 * m_net.sigma0;
    for (int p = 0; p < nny; ++p) {
        const int u = 2 * p + 1;
        if (inversion.singular(u) || inversion.singular(u + 1)) {
            singularPoint[p] = 1;
            continue;
        }
        const double qxx = inversion.inverse(u, u);
        const double qyy = inversion.inverse(u + 1, u + 1);
        const double qxy = inversion.inverse(u, u + 1);
        const ErrorEllipse e = errorEllipse(qxx, qyy, qxy);
        NetworkPoint& pt = m_net.points[p];
        pt.mx = std::sqrt(std::max(0.0, variance * qxx));
        pt.my = std::sqrt(std::max(0.0, variance * qyy));
        pt.pr1 = std::sqrt(std::max(0.0, variance * e.minor));
        pt.pr2 = std::sqrt(std::max(0.0, variance * e.major));
        pt.pr3 = e.orientationGon;
    }
    reportSingular(singularPoint);
}

void PlaneAdjustment::standardisedResiduals() {
    NetworkRecords& net = m_net;
    for (std::size_t si = 0; si < net.stations.size(); ++si) {
        for (std::size_t j = 0; j < net.stations[si].sights.size(); ++j) {
            Sight& sight = net.stations[si].sights[j];
            auto standardised = [&](double residual, double rootWeight) {
                if (isMissing(residual) || net.sigma0 <= 0.0)
                    return kMissing;
                return std::abs(residual * rootWeight / net.sigma0);
            };
            sight.directionStandardisedResidual =
                standardised(sight.directionResidual, m_directionRootWeight[si][j]);
            // The distance residual is kept in metres; its weight is relative.
            const int t = m_targetPoint[si][j];
            const int s = m_stationPoint[si];
            const double length = (t >= 0 && s >= 0) ? std::hypot(net.points[t].x - net.points[s].x,
                                                                  net.points[t].y - net.points[s].y)
                                                     : 0.0;
            sight.distanceStandardisedResidual =
                length > 0.0
                    ? standardised(sight.distanceResidual / length, m_distanceRootWeight[si][j])
                    : kMissing;
            if (isMissing(sight.distanceResidual))
                sight.distanceStandardisedResidual = kMissing;
        }
    }
}

// The last pass: residuals and σ0 from the final coordinates, then the cofactors,
// from one factorisation or, for a free network and on request, one full inversion.
void PlaneAdjustment::finish(const Pass& pass) {
    NetworkRecords& net = m_net;
    if (!form(pass))
        return;
    const bool ellipses = net.lfrit || net.settings.fullInversion;
    const bool invert = ellipses && net.settings.denseInversion;
    FullInversion inversion;
    CholeskyFactor factor;
    int undetermined = 0;
    if (invert) {
        if (net.lfrit)
            fillDatumRows();
        inversion.run(m_m, SystemKind::Plane, m_m.unknowns);
        for (int u = 1; u <= 2 * net.nny; ++u)
            undetermined += inversion.singular(u) ? 1 : 0;
    } else {
        if (net.lfrit)
            addMinimalDatum();
        factor = factoriseEnvelope(m_m, 2 * net.nny);
        undetermined = factor.singularCount;
    }
    const AdjustmentCounters& c = net.counters;
    net.redundancy = 2 * c.coordinateObservationsUsed + c.nafst + c.nretn -
                     (2 * net.nny - undetermined) - c.orientations + (net.lfrit ? 3 : 0);
    if (net.settings.planning) {
        net.sigma0 = 1.0;
    } else {
        net.sigma0 = net.redundancy > 0 ? std::sqrt(m_sumOfSquares / net.redundancy) : 0.0;
        standardisedResiduals();
    }
    if (invert)
        standardErrorsFromInversion(inversion);
    else
        standardErrorsFromFactor(factor, ellipses);
    // Observations that just determine the points fit them exactly whatever their
    // errors: 0 would claim a perfect result, so no standard error is given.
    net.withoutRedundancy = !net.settings.planning && net.redundancy <= 0;
    if (!net.withoutRedundancy)
        return;
    for (int p = 0; p < net.nny; ++p) {
        NetworkPoint& pt = net.points[p];
        pt.mx = pt.my = pt.pr1 = pt.pr2 = pt.pr3 = kMissing;
    }
    net.report(messages::withoutRedundancy());
}

void PlaneAdjustment::run() {
    NetworkRecords& net = m_net;
    prepare();
    for (Station& st : net.stations)
        for (Sight& sight : st.sights)
            sight.directionResidual = sight.directionStandardisedResidual = sight.distanceResidual =
                sight.distanceStandardisedResidual = kMissing;
    if (net.lfrit && 2 * net.nny + 4 > kMaxInversionUnknowns) {
        net.stop(messages::tooManyNewPointsFreeNetwork());
        return;
    }
    const int nny = net.nny;
    std::vector<double> d(2 * nny + 1, 0.0);
    bool converged = net.settings.planning;
    for (int iteration = 1; !converged; ++iteration) {
        if (iteration > net.settings.iterationLimit) {
            net.stop(messages::notConverged(iteration - 1));
            return;
        }
        if (iteration % 10 == 0)
            net.report(messages::iterationsComputed(iteration));
        net.iterations = iteration;
        if (!form(Pass{true, false}))
            return;
        if (net.lfrit)
            addMinimalDatum();
        const CholeskyFactor factor = factoriseEnvelope(m_m, 2 * nny);
        backSubstitute(m_m, factor);
        for (int u = 1; u <= 2 * nny; ++u)
            d[u] = m_m.rhs(u);
        if (net.lfrit)
            projectOutDatumDefect(d);
        converged = update(d) < kConvergenceLimit;
    }
    finish(Pass{true, !net.settings.planning});
}

} // namespace

void formNormalEquations(NetworkRecords& net, EnvelopeMatrix& matrix) {
    PlaneAdjustment(net, matrix).formOnce();
}

void _net4_(NetworkRecords& net, EnvelopeMatrix& matrix) {
    if (net.lstop)
        return;
    net.singular = false;
    net.iterations = 0;
    PlaneAdjustment(net, matrix).run();
    if (!net.lstop && net.lplan)
        sortNewPoints(net);
}

} // namespace zov::zovnet
