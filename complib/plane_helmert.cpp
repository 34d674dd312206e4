#include "complib/plane_helmert.h"

#include <algorithm>
#include <cmath>

#include "complib/angles.h"
#include "complib/messages.h"

namespace zov::complib {

PointWorkTables::PointWorkTables() {
    pointNumbers.fill(std::string(12, ' '));
    codes.fill(std::string(10, ' '));
}

PointWorkTables& pointWorkTables() {
    static PointWorkTables tables;
    return tables;
}

namespace {
bool isCommon(const PointWorkTables& t, int i) {
    return !_miss_real_(t.first[i]) && !_miss_real_(t.second[i]) &&
           !_miss_real_(t.sourceFirst[i]) && !_miss_real_(t.sourceSecond[i]);
}
} // namespace

HelmertFit fitPlaneHelmert(PointWorkTables& t, int n, bool fixedScale) {
    HelmertFit fit;
    if (n < 2 || n > kSourceTableSize)
        return fit;

    double sum[4] = {0, 0, 0, 0};
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (!isCommon(t, i))
            continue;
        sum[0] += t.first[i];
        sum[1] += t.second[i];
        sum[2] += t.sourceFirst[i];
        sum[3] += t.sourceSecond[i];
        ++count;
    }
    fit.commonPoints = count;
    if (count < 2)
        return fit;
    double mean[4];
    for (int k = 0; k < 4; ++k)
        mean[k] = sum[k] * (1.0 / count);

    // Reduced to the means without touching the tables: the sums are the same.
    double A = 0, B = 0, C = 0, D = 0, E = 0;
    for (int i = 0; i < n; ++i) {
        if (!isCommon(t, i))
            continue;
        const double u1 = t.first[i] - mean[0], u2 = t.second[i] - mean[1];
        const double s1 = t.sourceFirst[i] - mean[2], s2 = t.sourceSecond[i] - mean[3];
        A += s1 * u1;
        B += s2 * u2;
        C += s1 * u2;
        D += s2 * u1;
        E += s1 * s1 + s2 * s2;
    }
    if (E == 0.0)
        return fit; // all source points coincide: no direction to fit
    double a = (A + B) / E;
    double b = (C - D) / E;
    const double m = std::sqrt(a * a + b * b);
    if (fixedScale) {
        if (m == 0.0)
            return fit;
        a /= m;
        b /= m;
    }

    for (int k = 0; k < 4; ++k)
        t.means[k] = mean[k];
    fit.ok = true;
    fit.a = a;
    fit.b = b;
    fit.scale = m;
    fit.t1 = mean[0] - a * mean[2] + b * mean[3];
    fit.t2 = mean[1] - b * mean[2] - a * mean[3];
    std::int32_t status = 0;
    fit.rotation = _alfa_(0.0, 0.0, a, b, status);

    double squares = 0.0;
    for (int i = 0; i < n; ++i) {
        t.residualFirst[i] = 0.0;
        t.residualSecond[i] = 0.0;
        if (!isCommon(t, i))
            continue;
        const double d1 = t.first[i] - (fit.t1 + a * t.sourceFirst[i] - b * t.sourceSecond[i]);
        const double d2 = t.second[i] - (fit.t2 + b * t.sourceFirst[i] + a * t.sourceSecond[i]);
        t.residualFirst[i] = d1;
        t.residualSecond[i] = d2;
        squares += d1 * d1 + d2 * d2;
    }
    fit.meanError = count >= 3 ? std::sqrt(squares / (2.0 * count - 4.0)) : squares;
    return fit;
}

void _planh_(std::int32_t& n, double& a, double& b, double& t1, double& t2, double& spare,
             double& rotation, double& meanError, double& scale, std::int32_t& mode,
             bool fixedScale) {
    PointWorkTables& tables = pointWorkTables();
    const HelmertFit fit = fitPlaneHelmert(tables, n, fixedScale);
    if (!fit.ok) {
        // Also in the modes that skipped the check: a fit of fewer than two points
        // would divide by zero.
        _wrerr_(n > kSourceTableSize ? kTooManyHelmertPoints : kTooFewHelmertPoints);
        mode = 1;
        t1 = t2 = spare = kMissingReal;
        const int clear = std::min(std::max(n, 0), kSourceTableSize);
        for (int i = 0; i < clear; ++i)
            tables.residualFirst[i] = tables.residualSecond[i] = 0.0;
        return;
    }
    a = fit.a;
    b = fit.b;
    t1 = fit.t1;
    t2 = fit.t2;
    rotation = fit.rotation;
    meanError = fit.meanError;
    scale = fit.scale;
    mode = 0;
}

} // namespace zov::complib
