#pragma once
#include "zovnet/envelope_matrix.h"

#include <vector>

namespace zov::zovnet {

// Pivots below this fraction of their diagonal element mark an unknown that the
// observations do not determine.
inline constexpr double kRelativePivotTolerance = 1e-10;

struct CholeskyFactor {
    int lastUnknown = 0;
    std::vector<char> singular; // per unknown 1 .. lastUnknown (index 0 unused)
    int singularCount = 0;
};

// Factorises unknown rows 1 .. lastUnknown of the envelope matrix in place, N = L·Lᵀ,
// and carries the right-hand-side row q0 through the same sweep (its elements become
// L⁻¹·n and its diagonal √(Σ P·l² − |L⁻¹·n|²)). An unknown whose pivot falls below the
// relative tolerance is reported in `singular` and held at its current value: its row
// gets a unit pivot and the later rows no coupling to it.
CholeskyFactor factoriseEnvelope(EnvelopeMatrix& m, int lastUnknown);

// Back substitution after the factorisation: the solution of unknown u replaces the
// right-hand side at its place in row q0 (0 for a singular unknown).
void backSubstitute(EnvelopeMatrix& m, const CholeskyFactor& factor);

// Solves N·x = b with the factor; b holds unknowns 1 .. lastUnknown (index 0 unused)
// and is replaced by x (0 for singular unknowns).
void solveWithFactor(const EnvelopeMatrix& m, const CholeskyFactor& factor, std::vector<double>& b);

// The elements of N⁻¹ inside the envelope, from the factor, in the layout of the
// matrix space (element (r, c) at ifra[r] + (r − c)); singular unknowns are
// decoupled and their elements mean nothing.
std::vector<double> selectedInverse(const EnvelopeMatrix& m, const CholeskyFactor& factor);

} // namespace zov::zovnet
