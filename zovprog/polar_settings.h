#pragma once
// Settings of the polar detail survey read from the run's parameters.

namespace zov::zovprog {

// Entry 43, the distance-scale mode: '1' to '4'.
char scaleMode();
// Entry 45, the catalogue mode: '1' to '3'.
char catalogueMode();
// True when the projection scale of the run's coordinate system is taken from the
// first coordinate (the transverse Mercator systems), false from the second.
bool crossIsFirst();

} // namespace zov::zovprog
