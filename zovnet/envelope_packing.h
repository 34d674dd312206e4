#pragma once
#include "zovnet/envelope_matrix.h"
#include "zovnet/network_model.h"

namespace zov::zovnet {

enum class PointOrdering {
    CuthillMcKee, // narrow envelope: the order the network run uses
    TableOrder,   // the new points as they stand (for comparisons)
};

struct PackingOptions {
    PointOrdering ordering = PointOrdering::CuthillMcKee;
    std::int64_t capacity = kMatrixSpace;
};

// The packing stage of a plane run: orders the new points for a narrow envelope,
// moves them into that order in the point table and lays out the envelope storage
// of the normal equations (point rows, datum rows of a free network, the
// right-hand-side row q0 and one work row). When the envelope does not fit the
// matrix space the run stops with its message (`lstop`) and `matrix` stays empty.
void _net3_(NetworkRecords& net, EnvelopeMatrix& matrix, const PackingOptions& options = {});

} // namespace zov::zovnet
