#include "base/core/transformation_fits.h"

#include "base/core/plane_geometry.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zov::base {

CommonPoints& commonPoints() {
    static CommonPoints instance;
    return instance;
}

namespace {

double mean(const std::array<double, maxCommonPoints>& v, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += v[i];
    return s / n;
}

bool allFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

using Matrix3 = std::array<std::array<double, 3>, 3>;

Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

Vector3 applyMatrix(const Matrix3& m, const Vector3& v) {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Elementary rotation about axis 0, 1 or 2, and its derivative by the angle.
Matrix3 elementary(int axis, double a, bool derivative) {
    const double c = derivative ? -std::sin(a) : std::cos(a);
    const double s = derivative ? std::cos(a) : std::sin(a);
    const double one = derivative ? 0.0 : 1.0;
    switch (axis) {
    case 0:
        return {{{one, 0, 0}, {0, c, -s}, {0, s, c}}};
    case 1:
        return {{{c, 0, s}, {0, one, 0}, {-s, 0, c}}};
    default:
        return {{{c, -s, 0}, {s, c, 0}, {0, 0, one}}};
    }
}

Matrix3 rotationOf(const std::array<double, 3>& angles, int derivativeAxis = -1) {
    const Matrix3 r1 = elementary(0, angles[0], derivativeAxis == 0);
    const Matrix3 r2 = elementary(1, angles[1], derivativeAxis == 1);
    const Matrix3 r3 = elementary(2, angles[2], derivativeAxis == 2);
    return multiply(r3, multiply(r2, r1));
}

// Solves the symmetric system n x = rhs by Gaussian elimination with partial pivoting;
// false when a pivot vanishes relative to the system's size.
bool solve(std::vector<std::vector<double>> n, std::vector<double> rhs, std::vector<double>& x) {
    const std::size_t size = rhs.size();
    double largest = 0;
    for (std::size_t i = 0; i < size; ++i)
        largest = std::max(largest, std::fabs(n[i][i]));
    if (largest == 0.0 || !std::isfinite(largest))
        return false;
    for (std::size_t col = 0; col < size; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < size; ++r)
            if (std::fabs(n[r][col]) > std::fabs(n[pivot][col]))
                pivot = r;
        if (std::fabs(n[pivot][col]) <= 1e-12 * largest)
            return false;
        std::swap(n[pivot], n[col]);
        std::swap(rhs[pivot], rhs[col]);
        for (std::size_t r = col + 1; r < size; ++r) {
            const double f = n[r][col] / n[col][col];
            for (std::size_t c = col; c < size; ++c)
                n[r][c] -= f * n[col][c];
            rhs[r] -= f * rhs[col];
        }
    }
    x.assign(size, 0.0);
    for (std::size_t i = size; i-- > 0;) {
        double s = rhs[i];
        for (std::size_t c = i + 1; c < size; ++c)
            s -= n[i][c] * x[c];
        x[i] = s / n[i][i];
    }
    return true;
}

} // namespace

FitStatus fitAffine2D(int n, AffineFit2D& result, const CommonPoints& p) {
    if (n < 3 || n > maxCommonPoints)
        return FitStatus::TooFewPoints;
    const double ct1 = mean(p.targetFirst, n), ct2 = mean(p.targetSecond, n);
    const double cs1 = mean(p.sourceFirst, n), cs2 = mean(p.sourceSecond, n);
    double s11 = 0, s22 = 0, s12 = 0, t1s1 = 0, t1s2 = 0, t2s1 = 0, t2s2 = 0;
    for (int i = 0; i < n; ++i) {
        const double s1 = p.sourceFirst[i] - cs1, s2 = p.sourceSecond[i] - cs2;
        const double t1 = p.targetFirst[i] - ct1, t2 = p.targetSecond[i] - ct2;
        s11 += s1 * s1;
        s22 += s2 * s2;
        s12 += s1 * s2;
        t1s1 += t1 * s1;
        t1s2 += t1 * s2;
        t2s1 += t2 * s1;
        t2s2 += t2 * s2;
    }
    const double d = s11 * s22 - s12 * s12;
    // Points on one line (or coincident) leave the system without a solution.
    if (!(d > 1e-12 * s11 * s22) || s11 == 0.0 || s22 == 0.0)
        return FitStatus::Singular;
    AffineFit2D r;
    r.a1 = (t1s1 * s22 - t1s2 * s12) / d;
    r.a2 = (s11 * t1s2 - s12 * t1s1) / d;
    r.b1 = (t2s1 * s22 - t2s2 * s12) / d;
    r.b2 = (s11 * t2s2 - s12 * t2s1) / d;
    r.a0 = ct1 - r.a1 * cs1 - r.a2 * cs2;
    r.b0 = ct2 - r.b1 * cs1 - r.b2 * cs2;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double v1 =
            p.targetFirst[i] - r.a1 * p.sourceFirst[i] - r.a2 * p.sourceSecond[i] - r.a0;
        const double v2 =
            p.targetSecond[i] - r.b1 * p.sourceFirst[i] - r.b2 * p.sourceSecond[i] - r.b0;
        sum += v1 * v1 + v2 * v2;
    }
    r.m0 = n > 3 ? std::sqrt(sum / (2.0 * n - 6)) : sum;
    r.mp = std::sqrt(2.0) * r.m0;
    if (!allFinite({r.a1, r.a2, r.b1, r.b2, r.a0, r.b0, r.m0}))
        return FitStatus::Singular;
    result = r;
    return FitStatus::Ok;
}

FitStatus fitHelmert2D(int n, bool holdScale, HelmertFit2D& result, const CommonPoints& p) {
    if (n < 2 || n > maxCommonPoints)
        return FitStatus::TooFewPoints;
    const double ct1 = mean(p.targetFirst, n), ct2 = mean(p.targetSecond, n);
    const double cs1 = mean(p.sourceFirst, n), cs2 = mean(p.sourceSecond, n);
    double nn = 0, ta = 0, tb = 0;
    for (int i = 0; i < n; ++i) {
        const double s1 = p.sourceFirst[i] - cs1, s2 = p.sourceSecond[i] - cs2;
        const double t1 = p.targetFirst[i] - ct1, t2 = p.targetSecond[i] - ct2;
        nn += s1 * s1 + s2 * s2;
        ta += t1 * s1 + t2 * s2;
        tb += t2 * s1 - t1 * s2;
    }
    // All source points in one place: no rotation or scale can be determined.
    if (!(nn > 0.0))
        return FitStatus::Singular;
    HelmertFit2D r;
    r.a = ta / nn;
    r.b = tb / nn;
    r.scale = std::sqrt(r.a * r.a + r.b * r.b);
    if (!(r.scale > 0.0))
        return FitStatus::Singular;
    if (holdScale) {
        r.a /= r.scale;
        r.b /= r.scale;
    }
    r.a0 = ct1 - r.a * cs1 + r.b * cs2;
    r.b0 = ct2 - r.b * cs1 - r.a * cs2;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double v1 =
            p.targetFirst[i] - r.a * p.sourceFirst[i] + r.b * p.sourceSecond[i] - r.a0;
        const double v2 =
            p.targetSecond[i] - r.b * p.sourceFirst[i] - r.a * p.sourceSecond[i] - r.b0;
        sum += v1 * v1 + v2 * v2;
    }
    r.m0 = n > 2 ? std::sqrt(sum / (2.0 * n - 4)) : sum;
    if (!allFinite({r.a, r.b, r.a0, r.b0, r.scale, r.m0}))
        return FitStatus::Singular;
    result = r;
    return FitStatus::Ok;
}

FitStatus fitHelmert3D(int n, bool holdScale, HelmertFit3D& result, const CommonPoints& p) {
    if (n < 3 || n > maxCommonPoints)
        return FitStatus::TooFewPoints;
    const Vector3 ct{mean(p.targetFirst, n), mean(p.targetSecond, n), mean(p.targetThird, n)};
    const Vector3 cs{mean(p.sourceFirst, n), mean(p.sourceSecond, n), mean(p.sourceThird, n)};
    std::vector<Vector3> target(n), source(n);
    for (int i = 0; i < n; ++i) {
        target[i] = Vector3{p.targetFirst[i], p.targetSecond[i], p.targetThird[i]} - ct;
        source[i] = Vector3{p.sourceFirst[i], p.sourceSecond[i], p.sourceThird[i]} - cs;
    }

    // Start: the closed-form fit of the centred points (the rotation from an SVD of their
    // cross-covariance, the scale as the ratio of the spreads), so that the iteration
    // starts beside the answer from any orientation; it only polishes.
    Eigen::Matrix3d cross = Eigen::Matrix3d::Zero();
    double spread = 0;
    for (int i = 0; i < n; ++i) {
        const Eigen::Vector3d a{source[i].x, source[i].y, source[i].z};
        const Eigen::Vector3d b{target[i].x, target[i].y, target[i].z};
        cross += b * a.transpose();
        spread += a.squaredNorm();
    }
    const Eigen::JacobiSVD<Eigen::Matrix3d> svd(cross, Eigen::ComputeFullU | Eigen::ComputeFullV);
    // A proper rotation: a mirror image in the SVD turns about the weakest axis instead.
    const double handedness = (svd.matrixU() * svd.matrixV().transpose()).determinant();
    const Eigen::Vector3d reflection{1, 1, handedness < 0 ? -1.0 : 1.0};
    const Eigen::Matrix3d start =
        svd.matrixU() * reflection.asDiagonal() * svd.matrixV().transpose();
    // R = R3 R2 R1: R[2][0] = -sin a2, R[2][1] = cos a2 sin a1, R[1][0] = sin a3 cos a2.
    std::array<double, 3> angles{std::atan2(start(2, 1), start(2, 2)),
                                 std::asin(std::clamp(-start(2, 0), -1.0, 1.0)),
                                 std::atan2(start(1, 0), start(0, 0))};
    double startScale = 1;
    if (spread > 0)
        startScale = svd.singularValues().dot(reflection) / spread;
    if (!std::isfinite(startScale) || startScale <= 0)
        return FitStatus::Singular;
    double scale = startScale;
    Vector3 t{};
    int iteration = 0;
    // Unknowns: the scale (unless held), angle 1-3, translation 1-3.
    const int unknowns = holdScale ? 6 : 7;
    const int first = holdScale ? 1 : 0;
    bool converged = false;
    for (;;) {
        ++iteration;
        const Matrix3 r = rotationOf(angles);
        const std::array<Matrix3, 3> dr{rotationOf(angles, 0), rotationOf(angles, 1),
                                        rotationOf(angles, 2)};
        const double s = holdScale ? 1.0 : scale;
        std::vector<std::vector<double>> normal(unknowns, std::vector<double>(unknowns, 0.0));
        std::vector<double> rhs(unknowns, 0.0);
        for (int i = 0; i < n; ++i) {
            const Vector3 rs = applyMatrix(r, source[i]);
            const Vector3 f = s * rs + t - target[i];
            const std::array<Vector3, 3> da{s * applyMatrix(dr[0], source[i]),
                                            s * applyMatrix(dr[1], source[i]),
                                            s * applyMatrix(dr[2], source[i])};
            const std::array<double, 3> fc{f.x, f.y, f.z};
            for (int k = 0; k < 3; ++k) {
                const auto comp = [k](const Vector3& v) {
                    return k == 0 ? v.x : (k == 1 ? v.y : v.z);
                };
                const std::array<double, 7> row{
                    comp(rs),           comp(da[0]),        comp(da[1]),       comp(da[2]),
                    k == 0 ? 1.0 : 0.0, k == 1 ? 1.0 : 0.0, k == 2 ? 1.0 : 0.0};
                for (int a = first; a < 7; ++a) {
                    rhs[a - first] += row[a] * fc[k];
                    for (int b = first; b < 7; ++b)
                        normal[a - first][b - first] += row[a] * row[b];
                }
            }
        }
        std::vector<double> solved;
        if (!solve(normal, rhs, solved))
            return FitStatus::Singular;
        std::vector<double> delta(7, 0.0);
        std::copy(solved.begin(), solved.end(), delta.begin() + first);
        scale -= delta[0];
        for (int k = 0; k < 3; ++k)
            angles[k] -= delta[1 + k];
        t = t - Vector3{delta[4], delta[5], delta[6]};
        const bool large = std::fabs(delta[4]) > 1e-5 || std::fabs(delta[5]) > 1e-5 ||
                           std::fabs(delta[6]) > 1e-5 || std::fabs(delta[1]) > 1.6e-6 ||
                           std::fabs(delta[2]) > 1.6e-6 || std::fabs(delta[3]) > 1.6e-6;
        converged = !large;
        if (iteration >= 13 || (iteration >= 5 && !large))
            break;
    }
    // A fit whose corrections still move it after the last iteration is no answer.
    if (!converged)
        return FitStatus::Singular;
    // The misclosures after the last correction, over the redundancy of the unknowns
    // really solved (3n - 6 with the scale held).
    double squares = 0;
    {
        const Matrix3 r = rotationOf(angles);
        const double s = holdScale ? 1.0 : scale;
        for (int i = 0; i < n; ++i) {
            const Vector3 f = s * applyMatrix(r, source[i]) + t - target[i];
            squares += f.x * f.x + f.y * f.y + f.z * f.z;
        }
    }
    const int redundancy = 3 * n - unknowns;
    HelmertFit3D out;
    out.iterations = iteration;
    out.m0 = redundancy > 0 ? std::sqrt(squares / redundancy) : 0.0;
    out.scale = holdScale ? 1.0 : scale;
    const Matrix3 r = rotationOf(angles);
    const Vector3 shift = ct - out.scale * applyMatrix(r, cs) + t;
    out.t1 = shift.x;
    out.t2 = shift.y;
    out.t3 = shift.z;
    for (int k = 0; k < 3; ++k) {
        out.rotation[k].angle = angles[k];
        out.rotation[k].sine = std::sin(angles[k]);
        out.rotation[k].cosine = std::cos(angles[k]);
        out.rotation[k].column = {r[0][k], r[1][k], r[2][k]};
    }
    if (!allFinite({out.m0, out.scale, out.t1, out.t2, out.t3, angles[0], angles[1], angles[2]}))
        return FitStatus::Singular;
    result = out;
    return FitStatus::Ok;
}

} // namespace zov::base
