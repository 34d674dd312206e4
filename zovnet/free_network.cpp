// Full inversion of the normal equations by Gauss–Jordan elimination with full
// pivoting, as in Numerical Recipes' gaussj. It inverts the indefinite matrix of a
// free network bordered by its three datum conditions without any reordering, and
// gives the whole inverse at once, from which the error ellipses are read. The cost
// is n³: the plane adjustment uses it only on request (its envelope inverse gives the
// same cofactors), the height network for its full inverse.
//
// A pivot is accepted only above a tolerance relative to the largest element of the
// matrix; unknowns left without one are reported and removed, and the inversion is
// repeated without them, so an undetermined unknown never comes out as exact.
#include "zovnet/free_network.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zov::zovnet {

void FullInversion::loadDense(const EnvelopeMatrix& m, SystemKind kind) {
    const std::size_t n = m_n;
    m_a.assign(n * n, 0.0);
    for (int r = 1; r <= m_n; ++r) {
        const int length =
            kind == SystemKind::Plane ? m.itil[r] - m.ifra[r] + 1 : m.ifra[r + 1] - m.ifra[r];
        for (int k = 0; k < length; ++k) {
            const int c = r - k;
            const double value = m.mrum[m.ifra[r] + k];
            m_a[(r - 1) * n + (c - 1)] = value;
            m_a[(c - 1) * n + (r - 1)] = value;
        }
    }
}

namespace {

// The largest |row[k]| over the columns that have not served as pivot (mask 1).
double largestFree(const double* row, const double* mask, int n) {
    double m0 = 0.0, m1 = 0.0;
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        m0 = std::max(m0, std::abs(row[k]) * mask[k]);
        m1 = std::max(m1, std::abs(row[k + 1]) * mask[k + 1]);
    }
    for (; k < n; ++k)
        m0 = std::max(m0, std::abs(row[k]) * mask[k]);
    return std::max(m0, m1);
}

// y −= a·x over n elements; the rows never overlap, which lets the loop vectorise.
void subtractMultiple(double* __restrict y, const double* __restrict x, double a, int n) {
    for (int k = 0; k < n; ++k)
        y[k] -= a * x[k];
}

} // namespace

std::vector<int> FullInversion::gaussJordan() {
    const int n = m_n;
    double* a = m_a.data();
    auto row = [&](int i) { return a + static_cast<std::size_t>(i) * n; };
    double largest = 0.0;
    for (double v : m_a)
        largest = std::max(largest, std::abs(v));
    const double tolerance = kInversionPivotTolerance * largest;
    std::vector<int> used(n, 0), pivotRow(n), pivotColumn(n);
    std::vector<double> mask(n, 1.0);
    // The pivot search takes the largest free element of the free rows; each row's
    // largest free element is kept up to date while the row is eliminated.
    std::vector<double> rowLargest(n);
    for (int j = 0; j < n; ++j)
        rowLargest[j] = largestFree(row(j), mask.data(), n);
    int steps = 0;
    for (; steps < n; ++steps) {
        double best = 0.0;
        int irow = -1;
        for (int j = 0; j < n; ++j) {
            if (!used[j] && rowLargest[j] > best) {
                best = rowLargest[j];
                irow = j;
            }
        }
        if (irow < 0 || !(best > tolerance))
            break;
        int icol = -1;
        const double* ri = row(irow);
        for (int k = 0; k < n; ++k) {
            if (!used[k] && std::abs(ri[k]) == best) {
                icol = k;
                break;
            }
        }
        used[icol] = 1;
        mask[icol] = 0.0;
        if (irow != icol) {
            std::swap_ranges(row(irow), row(irow) + n, row(icol));
            std::swap(rowLargest[irow], rowLargest[icol]);
        }
        pivotRow[steps] = irow;
        pivotColumn[steps] = icol;
        double* pr = row(icol);
        const double inverse = 1.0 / pr[icol];
        pr[icol] = 1.0;
        for (int k = 0; k < n; ++k)
            pr[k] *= inverse;
        for (int j = 0; j < n; ++j) {
            if (j == icol)
                continue;
            double* rj = row(j);
            const double factor = rj[icol];
            if (factor != 0.0) {
                rj[icol] = 0.0;
                subtractMultiple(rj, pr, factor, n);
            }
            if (!used[j])
                rowLargest[j] = largestFree(rj, mask.data(), n);
        }
    }
    std::vector<int> unpivoted;
    if (steps < n) {
        for (int k = 0; k < n; ++k)
            if (!used[k])
                unpivoted.push_back(k);
        return unpivoted;
    }
    for (int i = n - 1; i >= 0; --i) {
        if (pivotRow[i] == pivotColumn[i])
            continue;
        for (int j = 0; j < n; ++j)
            std::swap(row(j)[pivotRow[i]], row(j)[pivotColumn[i]]);
    }
    return unpivoted;
}

bool FullInversion::run(EnvelopeMatrix& m, SystemKind kind, int n) {
    m_n = n;
    m_singular.assign(n, 0);
    m_singularCount = 0;
    loadDense(m, kind);
    std::vector<int> unpivoted = gaussJordan();
    if (!unpivoted.empty()) {
        // Take the undetermined unknowns out (unit rows) and invert the rest again.
        loadDense(m, kind);
        for (int k : unpivoted) {
            m_singular[k] = 1;
            for (int j = 0; j < n; ++j) {
                m_a[static_cast<std::size_t>(k) * n + j] = 0.0;
                m_a[static_cast<std::size_t>(j) * n + k] = 0.0;
            }
            m_a[static_cast<std::size_t>(k) * n + k] = 1.0;
        }
        m_singularCount = static_cast<int>(unpivoted.size());
        const std::vector<int> again = gaussJordan();
        for (int k : again) {
            if (!m_singular[k]) {
                m_singular[k] = 1;
                ++m_singularCount;
            }
        }
    }
    std::vector<double> b(n);
    for (int u = 1; u <= n; ++u)
        b[u - 1] = m_singular[u - 1] ? 0.0 : m.rhs(u);
    for (int u = 1; u <= n; ++u) {
        if (m_singular[u - 1]) {
            m.rhs(u) = 0.0;
            continue;
        }
        const double* ru = m_a.data() + static_cast<std::size_t>(u - 1) * n;
        double x = 0.0;
        for (int k = 0; k < n; ++k)
            x += ru[k] * b[k];
        m.rhs(u) = x;
    }
    return m_singularCount == 0;
}

ErrorEllipse errorEllipse(double qxx, double qyy, double qxy) {
    ErrorEllipse e;
    const double w = std::sqrt(4.0 * qxy * qxy + (qyy - qxx) * (qyy - qxx));
    e.major = (qxx + qyy + w) / 2.0;
    e.minor = (qxx + qyy - w) / 2.0;
    if (w <= 1e-12 * std::abs(qxx + qyy))
        return e; // a circle has no orientation
    // The variance along bearing φ is ½(qxx+qyy) + ½(qyy−qxx)·cos 2φ + qxy·sin 2φ:
    // largest at 2φ = atan2(2·qxy, qyy − qxx).
    double phi = 0.5 * std::atan2(2.0 * qxy, qyy - qxx);
    if (phi < 0.0)
        phi += std::numbers::pi;
    double gon = phi * 200.0 / std::numbers::pi;
    if (gon >= 200.0)
        gon -= 200.0;
    e.orientationGon = gon;
    return e;
}

} // namespace zov::zovnet
