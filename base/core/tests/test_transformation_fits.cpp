#include "base/core/transformation_fits.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace zov::base;

namespace {

// Source points on a rough grid with an irregular third coordinate.
CommonPoints sourcePoints(int n) {
    CommonPoints p;
    for (int i = 0; i < n; ++i) {
        p.sourceFirst[i] = 100 * (i % 4) + 7 * i;
        p.sourceSecond[i] = 80 * (i / 4) - 3 * i * i;
        p.sourceThird[i] = 10 + 5 * std::sin(i);
    }
    return p;
}

} // namespace

TEST(TransformationFits, AffineRecoversItsParameters) {
    for (int n : {3, 4, 8}) {
        CommonPoints p = sourcePoints(n);
        for (int i = 0; i < n; ++i) {
            p.targetFirst[i] = 1000 + 1.01 * p.sourceFirst[i] + 0.02 * p.sourceSecond[i];
            p.targetSecond[i] = -500 - 0.03 * p.sourceFirst[i] + 0.99 * p.sourceSecond[i];
        }
        AffineFit2D fit;
        ASSERT_EQ(fitAffine2D(n, fit, p), FitStatus::Ok) << n;
        EXPECT_NEAR(fit.a0, 1000, 1e-7);
        EXPECT_NEAR(fit.a1, 1.01, 1e-10);
        EXPECT_NEAR(fit.a2, 0.02, 1e-10);
        EXPECT_NEAR(fit.b0, -500, 1e-7);
        EXPECT_NEAR(fit.b1, -0.03, 1e-10);
        EXPECT_NEAR(fit.b2, 0.99, 1e-10);
        EXPECT_NEAR(fit.m0, 0, 1e-6);
    }
}

TEST(TransformationFits, AffineMeanErrorRules) {
    CommonPoints p = sourcePoints(4);
    for (int i = 0; i < 4; ++i) {
        p.targetFirst[i] = p.sourceFirst[i];
        p.targetSecond[i] = p.sourceSecond[i];
    }
    p.targetFirst[2] += 0.1;
    AffineFit2D fit3, fit4;
    ASSERT_EQ(fitAffine2D(4, fit4, p), FitStatus::Ok);
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        const double v1 =
            p.targetFirst[i] - fit4.a1 * p.sourceFirst[i] - fit4.a2 * p.sourceSecond[i] - fit4.a0;
        const double v2 =
            p.targetSecond[i] - fit4.b1 * p.sourceFirst[i] - fit4.b2 * p.sourceSecond[i] - fit4.b0;
        sum += v1 * v1 + v2 * v2;
    }
    EXPECT_NEAR(fit4.m0, std::sqrt(sum / 2), 1e-12);
    EXPECT_NEAR(fit4.mp, std::sqrt(2.0) * fit4.m0, 1e-12);
    ASSERT_EQ(fitAffine2D(3, fit3, p), FitStatus::Ok);
    EXPECT_NEAR(fit3.m0, 0, 1e-12); // three points: the plain sum of squares, 0 for an exact fit
}

TEST(TransformationFits, SingularInputGivesAStatusAndLeavesTheResult) {
    CommonPoints p;
    for (int i = 0; i < 5; ++i) {
        p.sourceFirst[i] = i;
        p.sourceSecond[i] = 2 * i; // all on one line
        p.targetFirst[i] = i;
        p.targetSecond[i] = 2 * i;
    }
    AffineFit2D affine;
    affine.a1 = 42;
    EXPECT_EQ(fitAffine2D(5, affine, p), FitStatus::Singular);
    EXPECT_EQ(affine.a1, 42);
    EXPECT_EQ(fitAffine2D(2, affine, p), FitStatus::TooFewPoints);

    CommonPoints same; // every source point in one place
    HelmertFit2D helmert;
    helmert.a = 42;
    EXPECT_EQ(fitHelmert2D(3, false, helmert, same), FitStatus::Singular);
    EXPECT_EQ(helmert.a, 42);
    EXPECT_EQ(fitHelmert2D(1, false, helmert, same), FitStatus::TooFewPoints);

    HelmertFit3D spatial;
    spatial.t1 = 42;
    EXPECT_EQ(fitHelmert3D(3, false, spatial, same), FitStatus::Singular);
    EXPECT_EQ(fitHelmert3D(2, false, spatial, p), FitStatus::TooFewPoints);
    EXPECT_EQ(fitHelmert3D(5, false, spatial, p), FitStatus::Singular); // collinear points
    EXPECT_EQ(spatial.t1, 42);
    EXPECT_EQ(fitHelmert3D(51, false, spatial, p), FitStatus::TooFewPoints);
}

TEST(TransformationFits, SimilarityRecoversRotationScaleAndShift) {
    const double scale = 1.0002, angle = 0.3;
    const double a = scale * std::cos(angle), b = scale * std::sin(angle);
    for (int n : {2, 6}) {
        CommonPoints p = sourcePoints(n);
        for (int i = 0; i < n; ++i) {
            p.targetFirst[i] = 600000 + a * p.sourceFirst[i] - b * p.sourceSecond[i];
            p.targetSecond[i] = 6200000 + b * p.sourceFirst[i] + a * p.sourceSecond[i];
        }
        HelmertFit2D fit;
        ASSERT_EQ(fitHelmert2D(n, false, fit, p), FitStatus::Ok);
        EXPECT_NEAR(fit.a, a, 1e-10);
        EXPECT_NEAR(fit.b, b, 1e-10);
        EXPECT_NEAR(fit.a0, 600000, 1e-6);
        EXPECT_NEAR(fit.b0, 6200000, 1e-6);
        EXPECT_NEAR(fit.scale, scale, 1e-10);
        EXPECT_NEAR(fit.m0, 0, 1e-6);

        HelmertFit2D held;
        ASSERT_EQ(fitHelmert2D(n, true, held, p), FitStatus::Ok);
        EXPECT_NEAR(held.scale, scale, 1e-10); // the fitted scale is reported
        EXPECT_NEAR(held.a * held.a + held.b * held.b, 1, 1e-10);
        EXPECT_NEAR(std::atan2(held.b, held.a), angle, 1e-10);
    }
}

TEST(TransformationFits, SpatialSimilarityRecoversSevenParameters) {
    const int n = 6;
    CommonPoints p = sourcePoints(n);
    const double w = 0.002, f = -0.003, k = 0.8, s = 1.00005;
    const auto rotate = [&](double x, double y, double z, double out[3]) {
        // R3(k) R2(f) R1(w)
        const double y1 = y * std::cos(w) - z * std::sin(w), z1 = y * std::sin(w) + z * std::cos(w);
        const double x2 = x * std::cos(f) + z1 * std::sin(f),
                     z2 = -x * std::sin(f) + z1 * std::cos(f);
        out[0] = x2 * std::cos(k) - y1 * std::sin(k);
        out[1] = x2 * std::sin(k) + y1 * std::cos(k);
        out[2] = z2;
    };
    for (int i = 0; i < n; ++i) {
        double r[3];
        rotate(p.sourceFirst[i], p.sourceSecond[i], p.sourceThird[i], r);
        p.targetFirst[i] = 500 + s * r[0];
        p.targetSecond[i] = -200 + s * r[1];
        p.targetThird[i] = 30 + s * r[2];
    }
    HelmertFit3D fit;
    ASSERT_EQ(fitHelmert3D(n, false, fit, p), FitStatus::Ok);
    EXPECT_NEAR(fit.rotation[0].angle, w, 1e-9);
    EXPECT_NEAR(fit.rotation[1].angle, f, 1e-9);
    EXPECT_NEAR(fit.rotation[2].angle, k, 1e-9);
    EXPECT_NEAR(fit.scale, s, 1e-10);
    EXPECT_NEAR(fit.t1, 500, 1e-6);
    EXPECT_NEAR(fit.t2, -200, 1e-6);
    EXPECT_NEAR(fit.t3, 30, 1e-6);
    EXPECT_NEAR(fit.m0, 0, 1e-6);
    EXPECT_GE(fit.iterations, 5);
    EXPECT_LE(fit.iterations, 13);
    // The returned columns reproduce the targets.
    for (int i = 0; i < n; ++i) {
        const Vector3 src{p.sourceFirst[i], p.sourceSecond[i], p.sourceThird[i]};
        const Vector3 t =
            Vector3{fit.t1, fit.t2, fit.t3} +
            fit.scale * (src.x * fit.rotation[0].column + src.y * fit.rotation[1].column +
                         src.z * fit.rotation[2].column);
        EXPECT_NEAR(t.x, p.targetFirst[i], 1e-6);
        EXPECT_NEAR(t.y, p.targetSecond[i], 1e-6);
        EXPECT_NEAR(t.z, p.targetThird[i], 1e-6);
    }
}

TEST(TransformationFits, SpatialFitOfAPureShiftStillRunsFiveIterations) {
    CommonPoints p = sourcePoints(4);
    for (int i = 0; i < 4; ++i) {
        p.targetFirst[i] = p.sourceFirst[i] + 1;
        p.targetSecond[i] = p.sourceSecond[i] + 2;
        p.targetThird[i] = p.sourceThird[i] + 3;
    }
    HelmertFit3D fit;
    ASSERT_EQ(fitHelmert3D(4, true, fit, p), FitStatus::Ok);
    EXPECT_EQ(fit.iterations, 5);
    EXPECT_EQ(fit.scale, 1);
    EXPECT_NEAR(fit.t1, 1, 1e-8);
    EXPECT_NEAR(fit.t2, 2, 1e-8);
    EXPECT_NEAR(fit.t3, 3, 1e-8);
}

namespace {

// The points of a local survey system turned by (w, f, k) about the first, second and
// third axis, scaled by s and moved to the national grid, with optional noise.
CommonPoints turnedPoints(int n, double w, double f, double k, double s, double noise) {
    CommonPoints p = sourcePoints(n);
    const double cw = std::cos(w), sw = std::sin(w), cf = std::cos(f), sf = std::sin(f),
                 ck = std::cos(k), sk = std::sin(k);
    for (int i = 0; i < n; ++i) {
        const double x = p.sourceFirst[i], y = p.sourceSecond[i], z = p.sourceThird[i];
        // R3(k) R2(f) R1(w), right-handed.
        const double y1 = cw * y - sw * z, z1 = sw * y + cw * z;
        const double x2 = cf * x + sf * z1, z2 = -sf * x + cf * z1;
        const double x3 = ck * x2 - sk * y1, y3 = sk * x2 + ck * y1;
        const double e = noise * std::sin(7.3 * i + 1);
        p.targetFirst[i] = -712373 + s * x3 + e;
        p.targetSecond[i] = 6212295 + s * y3 - 0.7 * e;
        p.targetThird[i] = 40 + s * z2 + 0.4 * e;
    }
    return p;
}

} // namespace

// Every orientation of the local system, the first axis turned all the way round (the
// third axis pointing down at half a turn): the fit reproduces the national-grid points.
TEST(TransformationFits, SpatialFitConvergesFromEveryOrientation) {
    const int n = 6;
    int fits = 0;
    for (int a = 0; a < 7; ++a)
        for (const auto& [f, k] :
             {std::pair{0.0, 0.0}, {0.4, 1.2}, {-1.1, 2.9}, {0.2, -2.5}, {1.3, 0.7}, {-0.3, 4.0}}) {
            const double w = a * 0.9 + 0.05;
            const CommonPoints p = turnedPoints(n, w, f, k, 1.00004, 0);
            HelmertFit3D fit;
            ASSERT_EQ(fitHelmert3D(n, false, fit, p), FitStatus::Ok) << w << " " << f << " " << k;
            ++fits;
            EXPECT_NEAR(fit.scale, 1.00004, 1e-10) << w << " " << f << " " << k;
            EXPECT_LT(fit.m0, 1e-6) << w << " " << f << " " << k;
            for (int i = 0; i < n; ++i) {
                const Vector3 src{p.sourceFirst[i], p.sourceSecond[i], p.sourceThird[i]};
                const Vector3 t =
                    Vector3{fit.t1, fit.t2, fit.t3} +
                    fit.scale * (src.x * fit.rotation[0].column + src.y * fit.rotation[1].column +
                                 src.z * fit.rotation[2].column);
                EXPECT_NEAR(t.x, p.targetFirst[i], 1e-5) << w << " " << f << " " << k;
                EXPECT_NEAR(t.y, p.targetSecond[i], 1e-5) << w << " " << f << " " << k;
                EXPECT_NEAR(t.z, p.targetThird[i], 1e-5) << w << " " << f << " " << k;
            }
        }
    EXPECT_EQ(fits, 42);
}

// m0 is taken after the last correction over the redundancy of what was solved: 3n - 7
// with the scale, 3n - 6 with it held. numpy's SVD fit of the same points is the peer.
TEST(TransformationFits, SpatialMeanErrorCountsTheUnknownsSolved) {
    ZOV_REQUIRE_PEER(zov::test_support::havePythonModule("numpy"), "python3-numpy");
    const int n = 5;
    const CommonPoints p = turnedPoints(n, 2.6, 0.3, -1.9, 1.00004, 0.02);
    std::ostringstream py;
    py.precision(17);
    py << "import numpy as np\nL=np.array([";
    for (int i = 0; i < n; ++i)
        py << "[" << p.sourceFirst[i] << "," << p.sourceSecond[i] << "," << p.sourceThird[i]
           << "],";
    py << "])\nS=np.array([";
    for (int i = 0; i < n; ++i)
        py << "[" << p.targetFirst[i] << "," << p.targetSecond[i] << "," << p.targetThird[i]
           << "],";
    py << "])\nml,ms=L.mean(0),S.mean(0)\nA,B=L-ml,S-ms\nU,D,Vt=np.linalg.svd(B.T@A)\n"
          "E=np.diag([1,1,np.sign(np.linalg.det(U@Vt))])\nR=U@E@Vt\n"
          "for s,u in ((np.trace(np.diag(D)@E)/np.sum(A*A),7),(1.0,6)):\n"
          " v=B-s*(R@A.T).T\n print(s, np.sqrt(np.sum(v*v)/(3*len(L)-u)))\n";
    const auto run = zov::test_support::runProgram({"/usr/bin/python3", "-c", py.str()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream in(run.out);
    double freeScale = 0, freeM0 = 0, heldScale = 0, heldM0 = 0;
    in >> freeScale >> freeM0 >> heldScale >> heldM0;
    ASSERT_TRUE(in) << run.out;
    HelmertFit3D fit;
    ASSERT_EQ(fitHelmert3D(n, false, fit, p), FitStatus::Ok);
    EXPECT_NEAR(fit.scale, freeScale, 1e-10);
    EXPECT_NEAR(fit.m0, freeM0, 1e-7);
    ASSERT_EQ(fitHelmert3D(n, true, fit, p), FitStatus::Ok);
    EXPECT_EQ(fit.scale, 1);
    EXPECT_NEAR(fit.m0, heldM0, 1e-7);
}
