#pragma once
#include "zovnet/envelope_matrix.h"

#include <vector>

namespace zov::zovnet {

// Which system the full inversion solves; the caller always says so, the inversion
// never guesses it from the run's flags.
enum class SystemKind {
    Plane,  // rows end at `itil`; 2·nny unknowns, or 2·nny + 3 in a free network
    Height, // each row ends where the next begins; nny + 1 unknowns
};

// Elements of the inverse below this fraction of the largest matrix element are no
// pivots: the unknowns left without one are not determined by the system.
inline constexpr double kInversionPivotTolerance = 1e-11;

// Full inversion of the normal matrix by Gauss–Jordan elimination with full
// pivoting: used for free networks (bordered by their datum conditions, which makes
// the matrix indefinite), for error ellipses on request, and by the height network.
class FullInversion {
public:
    // Inverts rows 1 .. n of the envelope matrix and writes the solution into the
    // right-hand-side row q0 (the sum of squares at its head is left alone).
    // Returns false when some unknowns are not determined: they are listed in
    // singular(), get solution 0, and their elements of the inverse mean nothing.
    bool run(EnvelopeMatrix& m, SystemKind kind, int n);

    int dimension() const { return m_n; }
    // Element (u, v) of the inverse, unknowns from 1.
    double inverse(int u, int v) const {
        return m_a[static_cast<std::size_t>(u - 1) * m_n + (v - 1)];
    }
    bool singular(int u) const { return m_singular[u - 1] != 0; }
    int singularCount() const { return m_singularCount; }

private:
    void loadDense(const EnvelopeMatrix& m, SystemKind kind);
    std::vector<int> gaussJordan(); // the unknowns left without a pivot

    int m_n = 0;
    std::vector<double> m_a;
    std::vector<char> m_singular;
    int m_singularCount = 0;
};

// The standard error ellipse of a point from the cofactors of its two coordinates:
// the eigenvalues of the 2 × 2 block (to be scaled by σ0² and rooted by the caller)
// and the bearing of the major axis in gon, in [0, 200); 0 for a circle.
struct ErrorEllipse {
    double minor = 0.0;
    double major = 0.0;
    double orientationGon = 0.0;
};
ErrorEllipse errorEllipse(double qxx, double qyy, double qxy);

} // namespace zov::zovnet
