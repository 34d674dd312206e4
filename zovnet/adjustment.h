#pragma once
#include "zovnet/envelope_matrix.h"
#include "zovnet/network_model.h"

namespace zov::zovnet {

// Iterations stop when the mean absolute correction falls below this (metres).
inline constexpr double kConvergenceLimit = 0.001;

// The adjustment stage of a plane run: iterated least squares of the directions
// (one orientation per station, eliminated at once), distances and coordinate
// observations, on the envelope laid out by the packing. Leaves the adjusted
// coordinates of the new points, their standard errors (and, with a full inversion
// or in a free network, their error ellipses), the residuals of every sight,
// `sigma0`, the redundancy and the counters. A network that does not converge
// within the iteration limit, and two points of a sight at one place, stop the run
// with their messages (`lstop`); an undetermined unknown is reported and its point
// gets missing standard errors. With `lplan` set the new points end in the order of
// the listing and the catalogue (sortNewPoints).
void _net4_(NetworkRecords& net, EnvelopeMatrix& matrix);

// The normal equations of the current coordinates, as one iteration of the
// adjustment forms them into the packed envelope (for measurements and checks).
void formNormalEquations(NetworkRecords& net, EnvelopeMatrix& matrix);

} // namespace zov::zovnet
