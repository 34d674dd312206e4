#include "dense_reference_solver.h"

#include "zovnet/plane_geometry.h"

#include <Eigen/Dense>

#include <cmath>

namespace zov::zovnet::testing {

namespace {

struct Model {
    const NetworkRecords& net;
    std::vector<int> stationPoint;
    std::vector<std::vector<int>> target;
    std::vector<int> orientationUnknown; // per station, −1 when not oriented
    int coordinateUnknowns = 0;
    int unknowns = 0;

    int find(const std::string& number) const {
        for (int i = 0; i < net.npktber; ++i)
            if (net.points[i].pktnr == number)
                return i;
        return -1;
    }
};

} // namespace

ReferenceResult solveDense(const NetworkRecords& input) {
    NetworkRecords net = input;
    Model model{net, {}, {}, {}, 0, 0};
    model.coordinateUnknowns = 2 * net.nny;
    int next = model.coordinateUnknowns;
    for (const Station& st : net.stations) {
        model.stationPoint.push_back(model.find(st.opstnr));
        std::vector<int> t;
        for (const Sight& s : st.sights)
            t.push_back(model.find(s.sigtnr));
        model.target.push_back(t);
        const bool oriented = !st.sights.empty() && !isMissing(st.sights[0].retn);
        model.orientationUnknown.push_back(oriented ? next++ : -1);
    }
    model.unknowns = next;
    const int u = model.unknowns;
    Eigen::VectorXd orientation = Eigen::VectorXd::Zero(u);
    for (std::size_t si = 0; si < net.stations.size(); ++si) {
        const int o = model.orientationUnknown[si];
        if (o < 0)
            continue;
        const NetworkPoint& s = net.points[model.stationPoint[si]];
        const NetworkPoint& t = net.points[model.target[si][0]];
        orientation[o] = bearing(s.x, s.y, t.x, t.y) - net.stations[si].sights[0].retn;
    }

    const double rho = net.settings.aprioriDirectionUnitsPerRadian;
    Eigen::MatrixXd normal;
    Eigen::MatrixXd kkt;
    double vpv = 0.0;
    int observations = 0;
    const bool free = net.lfrit;
    for (int iteration = 0; iteration < 50; ++iteration) {
        std::vector<Eigen::VectorXd> rows;
        std::vector<double> residual, weight;
        auto coordinate = [&](int point, int axis) {
            return point < net.nny ? 2 * point + axis : -1;
        };
        for (std::size_t si = 0; si < net.stations.size(); ++si) {
            const Station& st = net.stations[si];
            const NetworkPoint& s = net.points[model.stationPoint[si]];
            const double sr = st.apriori.directionSmallUnits / rho;
            for (std::size_t j = 0; j < st.sights.size(); ++j) {
                const Sight& sight = st.sights[j];
                const int ti = model.target[si][j];
                const NetworkPoint& t = net.points[ti];
                const double dx = t.x - s.x, dy = t.y - s.y, s2 = dx * dx + dy * dy,
                             d = std::sqrt(s2);
                const int o = model.orientationUnknown[si];
                if (o >= 0 && !isMissing(sight.retn)) {
                    Eigen::VectorXd row = Eigen::VectorXd::Zero(u);
                    auto add = [&](int k, double v) {
                        if (k >= 0)
                            row[k] += v;
                    };
                    add(coordinate(ti, 0), dy / s2);
                    add(coordinate(ti, 1), -dx / s2);
                    add(coordinate(model.stationPoint[si], 0), -dy / s2);
                    add(coordinate(model.stationPoint[si], 1), dx / s2);
                    row[o] = -1.0;
                    rows.push_back(row);
                    residual.push_back(
                        centredAngle(bearing(s.x, s.y, t.x, t.y) - orientation[o] - sight.retn));
                    const double sc = st.apriori.directionCentringCm * 0.01 / d;
                    weight.push_back(st.nrep1 / (sr * sr + sc * sc));
                }
                if (!isMissing(sight.afst)) {
                    Eigen::VectorXd row = Eigen::VectorXd::Zero(u);
                    auto add = [&](int k, double v) {
                        if (k >= 0)
                            row[k] += v;
                    };
                    add(coordinate(ti, 0), dx / d);
                    add(coordinate(ti, 1), dy / d);
                    add(coordinate(model.stationPoint[si], 0), -dx / d);
                    add(coordinate(model.stationPoint[si], 1), -dy / d);
                    rows.push_back(row);
                    const double zenith = isMissing(sight.zenit) ? M_PI / 2 : sight.zenit;
                    residual.push_back(d - std::abs(std::sin(zenith)) * sight.afst);
                    const double sa = st.apriori.distancePpm * 1e-6 * d;
                    const double sc = st.apriori.distanceCentringCm * 0.01;
                    weight.push_back(st.nrep2 / (sa * sa + sc * sc));
                }
            }
        }
        const double wc = 1.0 / (net.settings.coordinateSigma * net.settings.coordinateSigma);
        for (const CoordinateObservation& c : net.coordinateObservations) {
            const int i = model.find(c.kobsnr);
            if (i < 0)
                continue;
            for (int axis = 0; axis < 2; ++axis) {
                Eigen::VectorXd row = Eigen::VectorXd::Zero(u);
                if (i < net.nny)
                    row[2 * i + axis] = 1.0;
                rows.push_back(row);
                residual.push_back(axis == 0 ? net.points[i].x - c.kobsx
                                             : net.points[i].y - c.kobsy);
                weight.push_back(wc);
            }
        }
        observations = static_cast<int>(rows.size());
        Eigen::MatrixXd J(observations, u);
        Eigen::VectorXd e(observations), P(observations);
        for (int k = 0; k < observations; ++k) {
            J.row(k) = rows[k].transpose();
            e[k] = residual[k];
            P[k] = weight[k];
        }
        vpv = e.dot(P.asDiagonal() * e);
        normal = J.transpose() * P.asDiagonal() * J;
        const Eigen::VectorXd g = J.transpose() * (P.asDiagonal() * e);
        Eigen::VectorXd delta;
        if (free) {
            double cx = 0, cy = 0;
            for (int i = 0; i < net.nny; ++i) {
                cx += net.points[i].x / net.nny;
                cy += net.points[i].y / net.nny;
            }
            Eigen::MatrixXd C = Eigen::MatrixXd::Zero(3, u);
            for (int i = 0; i < net.nny; ++i) {
                C(0, 2 * i) = 1.0;
                C(1, 2 * i + 1) = 1.0;
                C(2, 2 * i) = -(net.points[i].y - cy);
                C(2, 2 * i + 1) = net.points[i].x - cx;
            }
            kkt = Eigen::MatrixXd::Zero(u + 3, u + 3);
            kkt.topLeftCorner(u, u) = normal;
            kkt.block(u, 0, 3, u) = C;
            kkt.block(0, u, u, 3) = C.transpose();
            Eigen::VectorXd rhs = Eigen::VectorXd::Zero(u + 3);
            rhs.head(u) = -g;
            delta = kkt.fullPivLu().solve(rhs).head(u);
        } else {
            delta = normal.ldlt().solve(-g);
        }
        if (net.settings.planning)
            break;
        for (int i = 0; i < net.nny; ++i) {
            net.points[i].x += delta[2 * i];
            net.points[i].y += delta[2 * i + 1];
        }
        for (int k = model.coordinateUnknowns; k < u; ++k)
            orientation[k] += delta[k];
        if (delta.head(model.coordinateUnknowns).cwiseAbs().maxCoeff() < 1e-10)
            break;
    }
    ReferenceResult result;
    result.planning = net.settings.planning;
    result.redundancy = observations - u + (free ? 3 : 0);
    result.sigma0 = net.settings.planning ? 1.0 : std::sqrt(vpv / result.redundancy);
    Eigen::MatrixXd Q = free ? Eigen::MatrixXd(kkt.fullPivLu().inverse().topLeftCorner(u, u))
                             : Eigen::MatrixXd(normal.inverse());
    for (int i = 0; i < net.nny; ++i) {
        ReferencePoint p;
        p.x = net.points[i].x;
        p.y = net.points[i].y;
        p.mx = result.sigma0 * std::sqrt(Q(2 * i, 2 * i));
        p.my = result.sigma0 * std::sqrt(Q(2 * i + 1, 2 * i + 1));
        p.qxy = Q(2 * i, 2 * i + 1);
        result.points[net.points[i].pktnr] = p;
    }
    return result;
}

} // namespace zov::zovnet::testing
