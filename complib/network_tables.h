#pragma once
// The network adjustment's point tables: parallel tables with one entry per point
// (reference points, work values, markers), rearranged as a whole so that every
// table stays aligned.

#include <array>
#include <cstdint>

#include "complib/plane_helmert.h"
#include "complib/reference_points.h"

namespace zov::complib {

inline constexpr int kNetworkCapacity = 5000;

// _neti1_, _neti2_ and _netr8_; with the reference points (_ref1_, _ref2_) and the
// first three work tables of _ph1_ they form one entry per point.
struct NetworkTables {
    std::array<std::int32_t, 3> neti1Head{}; // the third is F, the first group's size
    std::array<std::int32_t, kNetworkCapacity>
        marker{}; // 1: moved behind the first group by _sortp_
    std::array<std::int32_t, kNetworkCapacity> nameLength{};
    std::array<std::array<std::int32_t, kNetworkCapacity>, 4> neti2Tables{};
    std::array<std::int32_t, 4>
        neti2Values{}; // the second: unmarked first-group points; the third: N
    std::array<std::array<double, kNetworkCapacity>, 3> work{}; // _netr8_

    std::int32_t& firstGroupSize() { return neti1Head[2]; }
    std::int32_t& unmarkedCount() { return neti2Values[1]; }
    std::int32_t& pointCount() { return neti2Values[2]; }
};

NetworkTables& networkTables();

// Entry `to` receives entry `from` in every table; numbers outside 1..5000 do nothing.
void _movpkt_(std::int32_t to, std::int32_t from);

// Sorts the first group (1..F) and the second (F+1..N) by point-number length and,
// within one length, in ASCII order; marked first-group points go to its end.
void _sortp_(std::int32_t unused);

// Moves entries 1..n behind entries n+1..n+m (n = F, m = N rotates the first group
// behind the second); entries m+1..m+n keep copies of the former 1..n. Origin
// texts and name lengths stay in place. Counts that leave the tables do nothing.
void _ofasny_(std::int32_t n, std::int32_t m);

} // namespace zov::complib
