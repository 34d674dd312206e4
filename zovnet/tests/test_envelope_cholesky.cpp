// The envelope factorisation must solve the normal equations and give the elements
// of their inverse exactly as a dense solver does, and must single out an unknown
// that the equations do not determine instead of solving for it.
#include "network_simulator.h"
#include "zovnet/adjustment.h"
#include "zovnet/envelope_cholesky.h"
#include "zovnet/envelope_packing.h"
#include "zovnet/free_network.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

namespace zov::zovnet {
namespace {

struct Formed {
    NetworkRecords net;
    EnvelopeMatrix m;
};

Formed formed(unsigned seed) {
    testing::Simulation sim = testing::randomNetwork(25, 3, 5, seed);
    sim.noise = true;
    sim.startOffset = 0.1;
    Formed f{testing::buildNetwork(sim), {}};
    _net3_(f.net, f.m);
    formNormalEquations(f.net, f.m);
    return f;
}

Eigen::MatrixXd dense(const EnvelopeMatrix& m, int n) {
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, n);
    for (int r = 1; r <= n; ++r)
        for (int c = m.firstColumn(r); c <= r; ++c)
            a(r - 1, c - 1) = a(c - 1, r - 1) = m.at(r, c);
    return a;
}

TEST(EnvelopeCholesky, SolutionAndInverseMatchDenseAlgebra) {
    Formed f = formed(3);
    const int n = f.m.unknowns;
    const Eigen::MatrixXd a = dense(f.m, n);
    Eigen::VectorXd b(n);
    for (int u = 1; u <= n; ++u)
        b[u - 1] = f.m.rhs(u);
    const Eigen::VectorXd x = a.ldlt().solve(b);
    const Eigen::MatrixXd inverse = a.inverse();

    EnvelopeMatrix m = f.m;
    const CholeskyFactor factor = factoriseEnvelope(m, n);
    EXPECT_EQ(factor.singularCount, 0);
    const std::vector<double> z = selectedInverse(m, factor);
    for (int r = 1; r <= n; ++r) {
        for (int c = m.firstColumn(r); c <= r; ++c) {
            const double expected = inverse(r - 1, c - 1);
            EXPECT_NEAR(z[m.ifra[r] + (r - c)], expected, 1e-9 * std::abs(inverse(r - 1, r - 1)))
                << r << "," << c;
        }
    }
    std::vector<double> solved(n + 1, 0.0);
    for (int u = 1; u <= n; ++u)
        solved[u] = f.m.rhs(u);
    solveWithFactor(m, factor, solved);
    backSubstitute(m, factor);
    for (int u = 1; u <= n; ++u) {
        EXPECT_NEAR(m.rhs(u), x[u - 1], 1e-9 * (1.0 + std::abs(x[u - 1])));
        EXPECT_NEAR(solved[u], x[u - 1], 1e-9 * (1.0 + std::abs(x[u - 1])));
    }
    // The sum of squares left on the diagonal of the right-hand-side row is √(ΣPl² − nᵀN⁻¹n).
    const double expectedSquares = f.m.mrum[f.m.ifra[f.m.q0]] - b.dot(x);
    EXPECT_NEAR(m.mrum[m.ifra[m.q0]] * m.mrum[m.ifra[m.q0]], expectedSquares,
                1e-6 * f.m.mrum[f.m.ifra[f.m.q0]]);
}

// An unknown that depends on the others (here a copy of another row and column)
// has no pivot: it is reported and held, the others are solved without it.
TEST(EnvelopeCholesky, DependentUnknownIsSingledOut) {
    // Unknowns 1 and 2 of a 2 × 2 block with equal rows; unknown 3... via a 3 × 3 full block.
    EnvelopeMatrix m;
    m.unknowns = 3;
    m.q0 = 4;
    m.ifra = {0, 9, 10, 12, 1, 5};
    m.itil = {0, 9, 11, 14, 4, 8};
    m.mrum.assign(15, 0.0);
    m.size = 14;
    const double n[3][3] = {{4.0, 2.0, 2.0}, {2.0, 1.0, 1.0}, {2.0, 1.0, 5.0}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= r; ++c)
            m.at(r, c) = n[r - 1][c - 1];
    m.rhs(1) = 2.0;
    m.rhs(2) = 1.0;
    m.rhs(3) = 5.0;
    EnvelopeMatrix copy = m;
    const CholeskyFactor factor = factoriseEnvelope(m, 3);
    EXPECT_EQ(factor.singularCount, 1);
    EXPECT_TRUE(factor.singular[2]);
    backSubstitute(m, factor);
    EXPECT_DOUBLE_EQ(m.rhs(2), 0.0);
    // With unknown 2 held at 0: [4 2; 2 5]·(x1, x3) = (2, 5) gives x1 = 0, x3 = 1.
    EXPECT_NEAR(m.rhs(1), 0.0, 1e-12);
    EXPECT_NEAR(m.rhs(3), 1.0, 1e-12);

    FullInversion inversion;
    EXPECT_FALSE(inversion.run(copy, SystemKind::Plane, 3));
    EXPECT_EQ(inversion.singularCount(), 1);
}

// The full inversion solves the indefinite matrix of a free network bordered by its
// datum conditions as it stands.
TEST(FullInversion, SolvesAnIndefiniteBorderedSystem) {
    testing::Simulation sim = testing::randomNetwork(12, 0, 5, 8);
    sim.noise = true;
    sim.startOffset = 0.1;
    Formed f{testing::buildNetwork(sim), {}};
    ASSERT_TRUE(f.net.lfrit);
    _net3_(f.net, f.m);
    formNormalEquations(f.net, f.m);
    const int nny = f.net.nny;
    for (int p = 0; p < nny; ++p) {
        f.m.at(2 * nny + 1, 2 * p + 1) = 1000.0;
        f.m.at(2 * nny + 2, 2 * p + 2) = 1000.0;
        f.m.at(2 * nny + 3, 2 * p + 1) = -1000.0 * (f.net.points[p].y - f.net.points[0].y);
        f.m.at(2 * nny + 3, 2 * p + 2) = 1000.0 * (f.net.points[p].x - f.net.points[0].x);
    }
    const int n = f.m.unknowns;
    ASSERT_EQ(n, 2 * nny + 3);
    const Eigen::MatrixXd a = dense(f.m, n);
    Eigen::VectorXd b(n);
    for (int u = 1; u <= n; ++u)
        b[u - 1] = f.m.rhs(u);
    FullInversion inversion;
    EnvelopeMatrix m = f.m;
    ASSERT_TRUE(inversion.run(m, SystemKind::Plane, n));
    const Eigen::VectorXd x = a.fullPivLu().solve(b);
    const Eigen::MatrixXd inverse = a.fullPivLu().inverse();
    for (int u = 1; u <= 2 * nny; ++u) {
        EXPECT_NEAR(m.rhs(u), x[u - 1], 1e-8 * (1.0 + std::abs(x[u - 1])));
        EXPECT_NEAR(inversion.inverse(u, u), inverse(u - 1, u - 1), 1e-7 * inverse(u - 1, u - 1));
    }
    EXPECT_EQ(m.mrum[m.ifra[m.q0]], f.m.mrum[f.m.ifra[f.m.q0]]); // the sum of squares stays
}

} // namespace
} // namespace zov::zovnet
