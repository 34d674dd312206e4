// Envelope (profile) Cholesky factorisation in the row-by-row (bordering) form of
// Jennings (1966). Every element of a row is computed from a dot product of two
// stored row segments, so the work is confined to the envelope that the packing
// laid out, the rows are read contiguously, and no fill can occur outside the
// envelope. For the banded, mesh-like normal matrices of survey networks ordered by
// Cuthill–McKee this is within a small factor of general sparse factorisations and
// needs no symbolic analysis. Carrying the right-hand-side row through the same
// sweep performs the forward substitution and leaves √(Σ P·v²) on its diagonal.
#include "zovnet/envelope_cholesky.h"

#include <algorithm>
#include <cmath>

namespace zov::zovnet {

namespace {

// Four partial sums keep the multiply-add units busy (a single running sum waits
// for each addition) and let the compiler use vector registers.
double dot(const double* a, const double* b, int n) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        s0 += a[j] * b[j];
        s1 += a[j + 1] * b[j + 1];
        s2 += a[j + 2] * b[j + 2];
        s3 += a[j + 3] * b[j + 3];
    }
    for (; j < n; ++j)
        s0 += a[j] * b[j];
    return (s0 + s1) + (s2 + s3);
}

// Computes L(r, c) for the columns c of row r from its first column to maxColumn.
void factoriseRowOffDiagonal(EnvelopeMatrix& m, const CholeskyFactor& f, int r, int maxColumn) {
    double* a = m.mrum.data();
    const int fr = m.firstColumn(r);
    const int base = m.ifra[r];
    for (int c = fr; c <= maxColumn; ++c) {
        double& element = a[base + (r - c)];
        if (f.singular[c]) {
            element = 0.0;
            continue;
        }
        const int kmin = std::max(fr, m.firstColumn(c));
        const double s = dot(a + base + (r - c) + 1, a + m.ifra[c] + 1, c - kmin);
        element = (element - s) / a[m.ifra[c]];
    }
}

double sumOfSquaresLeftOfDiagonal(const EnvelopeMatrix& m, int r, int maxColumn) {
    const double* a = m.mrum.data();
    const int fr = m.firstColumn(r);
    const int n = std::max(0, maxColumn - fr + 1);
    const double* row = a + m.ifra[r] + (r - maxColumn);
    return dot(row, row, n);
}

} // namespace

CholeskyFactor factoriseEnvelope(EnvelopeMatrix& m, int lastUnknown) {
    CholeskyFactor f;
    f.lastUnknown = lastUnknown;
    f.singular.assign(lastUnknown + 1, 0);
    double* a = m.mrum.data();
    for (int r = 1; r <= lastUnknown; ++r) {
        factoriseRowOffDiagonal(m, f, r, r - 1);
        double& diagonal = a[m.ifra[r]];
        const double original = diagonal;
        const double pivot = original - sumOfSquaresLeftOfDiagonal(m, r, r - 1);
        if (!(original > 0.0) || !(pivot > kRelativePivotTolerance * original) ||
            !std::isfinite(pivot)) {
            // Decouple the unknown: no row refers to it and it refers to none.
            f.singular[r] = 1;
            ++f.singularCount;
            diagonal = 1.0;
            const int fr = m.firstColumn(r);
            for (int k = fr; k < r; ++k)
                a[m.ifra[r] + (r - k)] = 0.0;
        } else {
            diagonal = std::sqrt(pivot);
        }
    }
    const int q0 = m.q0;
    factoriseRowOffDiagonal(m, f, q0, lastUnknown);
    double& sum = a[m.ifra[q0]];
    sum = std::sqrt(std::max(0.0, sum - sumOfSquaresLeftOfDiagonal(m, q0, lastUnknown)));
    return f;
}

void backSubstitute(EnvelopeMatrix& m, const CholeskyFactor& f) {
    const int last = f.lastUnknown;
    std::vector<double> d(last + 1, 0.0);
    for (int u = 1; u <= last; ++u)
        d[u] = m.rhs(u);
    const double* a = m.mrum.data();
    for (int r = last; r >= 1; --r) {
        if (f.singular[r]) {
            d[r] = 0.0;
            continue;
        }
        d[r] /= a[m.ifra[r]];
        const double dr = d[r];
        const int fr = m.firstColumn(r);
        const double* row = a + m.ifra[r];
        for (int k = fr; k < r; ++k)
            d[k] -= row[r - k] * dr;
    }
    for (int u = 1; u <= last; ++u)
        m.rhs(u) = d[u];
}

void solveWithFactor(const EnvelopeMatrix& m, const CholeskyFactor& f, std::vector<double>& b) {
    const int last = f.lastUnknown;
    const double* a = m.mrum.data();
    for (int r = 1; r <= last; ++r) {
        if (f.singular[r]) {
            b[r] = 0.0;
            continue;
        }
        const int fr = m.firstColumn(r);
        double s = 0.0;
        for (int k = fr; k < r; ++k)
            s += a[m.ifra[r] + (r - k)] * b[k];
        b[r] = (b[r] - s) / a[m.ifra[r]];
    }
    for (int r = last; r >= 1; --r) {
        if (f.singular[r]) {
            b[r] = 0.0;
            continue;
        }
        b[r] /= a[m.ifra[r]];
        const double br = b[r];
        const int fr = m.firstColumn(r);
        for (int k = fr; k < r; ++k)
            b[k] -= a[m.ifra[r] + (r - k)] * br;
    }
}

} // namespace zov::zovnet

namespace zov::zovnet {

// Takahashi's recurrence (Takahashi, Fagan and Chin 1973; Erisman and Tinney 1975):
// with N = L̃·D·L̃ᵀ, Z = N⁻¹ satisfies Z = D⁻¹·L̃⁻¹ + (I − L̃ᵀ)·Z, so, column by column
// from the last, Z(j, i) = −Σ L̃(k, i)·Z(j, k) over the rows k > i of column i, and
// Z(i, i) = 1/dᵢ − Σ L̃(k, i)·Z(k, i). Every element it needs lies inside the
// envelope, so the elements of the inverse within the envelope (its diagonal blocks
// among them) cost about as much as the factorisation itself.
std::vector<double> selectedInverse(const EnvelopeMatrix& m, const CholeskyFactor& f) {
    const int n = f.lastUnknown;
    std::vector<double> z(m.mrum.size(), 0.0);
    const double* a = m.mrum.data();
    auto at = [&](int r, int c) { return m.ifra[r] + (r - c); };
    std::vector<int> first(n + 1);
    for (int r = 1; r <= n; ++r)
        first[r] = m.firstColumn(r);
    std::vector<double> l(n + 2, 0.0);   // L̃(k, i) over k
    std::vector<double> sum(n + 2, 0.0); // −Z(k, i) over k
    std::vector<int> column;
    for (int i = n; i >= 1; --i) {
        const double pivot = a[m.ifra[i]];
        column.clear();
        for (int k = i + 1; k <= n; ++k) {
            if (first[k] <= i) {
                const double lki = a[at(k, i)];
                if (lki != 0.0) {
                    column.push_back(k);
                    l[k] = lki / pivot;
                }
            }
        }
        for (int k : column) {
            // Row k of Z from column i+1 to k: Z(k, j) at positions at(k, j).
            const double* zk = z.data() + m.ifra[k];
            const double lk = l[k];
            double s = lk * zk[0];
            for (int j = k - 1; j > i; --j) {
                const double zkj = zk[k - j];
                s += l[j] * zkj;
                sum[j] += lk * zkj;
            }
            sum[k] += s;
        }
        double diagonal = f.singular[i] ? 1.0 : 1.0 / (pivot * pivot);
        for (int k : column) {
            z[at(k, i)] = -sum[k];
            diagonal += l[k] * sum[k];
        }
        z[m.ifra[i]] = diagonal;
        for (int k : column)
            l[k] = 0.0;
        std::fill(sum.begin() + i, sum.begin() + (column.empty() ? i : column.back()) + 1, 0.0);
    }
    return z;
}

} // namespace zov::zovnet
