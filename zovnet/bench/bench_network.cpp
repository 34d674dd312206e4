// Plane network adjustment: one iteration of a fixed 50 × 50 grid network (2,500
// new points, about 20,000 sights with direction and distance) against Eigen's
// sparse SimplicialLDLT on the same normal equations, as the limit of the machine;
// the whole adjustment of that grid; a whole free network of 1,000 points; and the
// height network of a 50 × 50 grid (2,500 points, 4 of them fixed).
#include "zovnet/adjustment.h"
#include "zovnet/envelope_cholesky.h"
#include "zovnet/envelope_packing.h"
#include "zovnet/height_network.h"
#include "zovnet/tests/network_simulator.h"

#include <Eigen/SparseCholesky>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace zov::zovnet;

struct GridProblem {
    NetworkRecords net;
    EnvelopeMatrix formed; // normal equations of the start values
};

const GridProblem& gridProblem() {
    static const GridProblem problem = [] {
        testing::Simulation sim = testing::gridNetwork(50, 100.0, 3);
        sim.noise = true;
        sim.startOffset = 0.05;
        GridProblem p;
        p.net = testing::buildNetwork(sim);
        _net3_(p.net, p.formed);
        formNormalEquations(p.net, p.formed);
        return p;
    }();
    return problem;
}

Eigen::SparseMatrix<double> toEigen(const EnvelopeMatrix& m, Eigen::VectorXd& rhs) {
    const int n = m.unknowns;
    std::vector<Eigen::Triplet<double>> entries;
    for (int r = 1; r <= n; ++r)
        for (int c = m.firstColumn(r); c <= r; ++c)
            if (m.at(r, c) != 0.0)
                entries.emplace_back(r - 1, c - 1, m.at(r, c));
    Eigen::SparseMatrix<double> a(n, n);
    a.setFromTriplets(entries.begin(), entries.end());
    rhs.resize(n);
    for (int u = 1; u <= n; ++u)
        rhs[u - 1] = m.rhs(u);
    return a;
}

// Formation of the normal equations, factorisation and solution: one iteration.
void BM_GridAdjustmentIteration(benchmark::State& state) {
    const GridProblem& p = gridProblem();
    NetworkRecords net = p.net;
    EnvelopeMatrix m = p.formed;
    for (auto _ : state) {
        formNormalEquations(net, m);
        const CholeskyFactor f = factoriseEnvelope(m, m.unknowns);
        backSubstitute(m, f);
        benchmark::DoNotOptimize(m.mrum.data());
    }
    state.counters["unknowns"] = m.unknowns;
    state.counters["envelope"] = static_cast<double>(m.size);
    int sights = 0;
    for (const Station& st : net.stations)
        sights += static_cast<int>(st.sights.size());
    state.counters["sights"] = sights;
}
BENCHMARK(BM_GridAdjustmentIteration)->Unit(benchmark::kMillisecond);

// The envelope Cholesky factorisation and solution alone.
void BM_GridEnvelopeCholesky(benchmark::State& state) {
    const GridProblem& p = gridProblem();
    EnvelopeMatrix m = p.formed;
    for (auto _ : state) {
        state.PauseTiming();
        m.mrum = p.formed.mrum;
        state.ResumeTiming();
        const CholeskyFactor f = factoriseEnvelope(m, m.unknowns);
        backSubstitute(m, f);
        benchmark::DoNotOptimize(m.mrum.data());
    }
}
BENCHMARK(BM_GridEnvelopeCholesky)->Unit(benchmark::kMillisecond);

// Eigen's SimplicialLDLT on the same matrix: ordering, symbolic and numeric
// factorisation and solution.
void BM_GridEigenSimplicialLDLT(benchmark::State& state) {
    Eigen::VectorXd rhs;
    const Eigen::SparseMatrix<double> a = toEigen(gridProblem().formed, rhs);
    for (auto _ : state) {
        Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower> solver;
        solver.compute(a);
        Eigen::VectorXd x = solver.solve(rhs);
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["nonzeros"] = static_cast<double>(a.nonZeros());
}
BENCHMARK(BM_GridEigenSimplicialLDLT)->Unit(benchmark::kMillisecond);

// Numeric factorisation and solution only, the ordering and pattern reused.
void BM_GridEigenSimplicialLDLTNumeric(benchmark::State& state) {
    Eigen::VectorXd rhs;
    const Eigen::SparseMatrix<double> a = toEigen(gridProblem().formed, rhs);
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower> solver;
    solver.analyzePattern(a);
    for (auto _ : state) {
        solver.factorize(a);
        Eigen::VectorXd x = solver.solve(rhs);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_GridEigenSimplicialLDLTNumeric)->Unit(benchmark::kMillisecond);

// The whole plane adjustment of the grid: packing, iterations, residuals, σ0 and
// the standard errors of every point.
void BM_GridWholeAdjustment(benchmark::State& state) {
    const NetworkRecords start = [] {
        testing::Simulation sim = testing::gridNetwork(50, 100.0, 3);
        sim.noise = true;
        sim.startOffset = 0.05;
        return testing::buildNetwork(sim);
    }();
    for (auto _ : state) {
        NetworkRecords net = start;
        EnvelopeMatrix m;
        _net3_(net, m);
        _net4_(net, m);
        benchmark::DoNotOptimize(net.sigma0);
        state.counters["iterations"] = net.iterations;
    }
}
BENCHMARK(BM_GridWholeAdjustment)->Unit(benchmark::kMillisecond)->Iterations(1);

// A free network of 1,000 points: iterations on the envelope factorisation, the
// cofactors and ellipses once in the last pass, from the inverse within the envelope
// (argument 0) or from the dense Gauss–Jordan inversion of the bordered matrix of
// 2,003 unknowns (argument 1).
void BM_FreeNetwork1000(benchmark::State& state) {
    const NetworkRecords start = [&] {
        testing::Simulation sim = testing::randomNetwork(1000, 0, 6, 5, 10000.0);
        sim.noise = true;
        sim.startOffset = 0.05;
        NetworkRecords net = testing::buildNetwork(sim);
        net.settings.denseInversion = state.range(0) != 0;
        return net;
    }();
    for (auto _ : state) {
        NetworkRecords net = start;
        EnvelopeMatrix m;
        _net3_(net, m);
        _net4_(net, m);
        benchmark::DoNotOptimize(net.sigma0);
        state.counters["iterations"] = net.iterations;
    }
}
BENCHMARK(BM_FreeNetwork1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 50 × 50 grid of heights 100 m apart on a gentle slope, every point a station with
// zenith angles to its four neighbours, computed from the true heights with the
// curvature and refraction the adjustment assumes; the four corners are fixed.
NetworkRecords heightGrid(int side) {
    constexpr double radius = 6378388.0, refraction = 0.15, spacing = 100.0;
    constexpr double instrument = 1.5, target = 1.3;
    auto number = [](int k) {
        std::string n = "H" + std::to_string(k);
        n.resize(kPointNumberLength, ' ');
        return n;
    };
    auto height = [](int r, int c) { return 40.0 + 0.02 * r * spacing + 5.0 * std::sin(0.3 * c); };
    NetworkRecords net;
    auto corner = [&](int r, int c) {
        return (r == 0 || r == side - 1) && (c == 0 || c == side - 1);
    };
    for (const bool fixed : {true, false})
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c) {
                if (corner(r, c) != fixed)
                    continue;
                NetworkPoint p;
                p.pktnr = number(r * side + c);
                p.pktkode = std::string(kPointCodeLength, ' ');
                p.pktkode[0] = 'K';
                p.x = c * spacing;
                p.y = r * spacing;
                // New points start 0.3 m off their height.
                p.z = height(r, c) + (fixed ? 0.0 : 0.3);
                net.points.push_back(p);
            }
    net.nfast = 4;
    net.nforel = side * side - 4;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            Station st;
            st.opstnr = number(r * side + c);
            st.ih = instrument;
            const int neighbours[4][2] = {{r, c + 1}, {r, c - 1}, {r + 1, c}, {r - 1, c}};
            for (const auto& n : neighbours) {
                if (n[0] < 0 || n[0] >= side || n[1] < 0 || n[1] >= side)
                    continue;
                const double dz = height(n[0], n[1]) + target - height(r, c) - instrument;
                const double meanHeight = height(r, c) + instrument + dz / 2.0;
                const double elevation = std::atan(dz / (spacing * (1.0 + meanHeight / radius))) -
                                         (1.0 - refraction) * spacing / (2.0 * radius);
                Sight s;
                s.sigtnr = number(n[0] * side + n[1]);
                s.zenit = std::numbers::pi / 2.0 - elevation;
                s.prhd = target;
                s.afst = std::hypot(spacing, dz);
                st.sights.push_back(s);
            }
            net.stations.push_back(std::move(st));
        }
    return net;
}

void BM_HeightNetwork2500(benchmark::State& state) {
    const NetworkRecords start = heightGrid(50);
    for (auto _ : state) {
        NetworkRecords net = start;
        HeightNetwork h;
        _hojber_(net, h, false);
        if (h.failed)
            state.SkipWithError("the height network failed");
        benchmark::DoNotOptimize(h.m0);
        state.counters["unknowns"] = h.nny;
        state.counters["iterations"] = h.iterations;
        state.counters["profile"] = static_cast<double>(h.profileSize);
    }
}
BENCHMARK(BM_HeightNetwork2500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
