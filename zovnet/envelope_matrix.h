#pragma once
// Envelope (profile) storage of a symmetric matrix: the lower triangle row by row,
// each row from its diagonal backwards to its first non-zero column. Element (r, c)
// of row r lies at position ifra[r] + (r − c) of the matrix space; positions and
// rows count from 1, as the packing lays them out.
#include <cstdint>
#include <vector>

namespace zov::zovnet {

struct EnvelopeMatrix {
    int unknowns = 0;         // 2·nny, plus 3 datum rows in a free network
    int q0 = 0;               // the right-hand-side row
    std::vector<int> ifra;    // first (diagonal) position of each row, rows 1 .. q0+1
    std::vector<int> itil;    // last position of each row
    std::vector<double> mrum; // the matrix space, positions 1 .. size
    std::int64_t size = 0;

    int firstColumn(int r) const { return r - (itil[r] - ifra[r]); }
    bool holds(int r, int c) const { return c <= r && c >= firstColumn(r); }
    double& at(int r, int c) { return mrum[ifra[r] + (r - c)]; }
    double at(int r, int c) const { return mrum[ifra[r] + (r - c)]; }
    // The right-hand side of unknown u and the weighted sum of squares.
    double& rhs(int u) { return mrum[ifra[q0] + (q0 - u)]; }
    double rhs(int u) const { return mrum[ifra[q0] + (q0 - u)]; }
    double& sumOfSquares() { return mrum[ifra[q0]]; }

    void clear() { std::fill(mrum.begin(), mrum.end(), 0.0); }
};

} // namespace zov::zovnet
