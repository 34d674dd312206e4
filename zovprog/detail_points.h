#pragma once
// The detail points of a placed station: scale and addition constant on the slope
// distance, the polar reduction with the station's orientation, heights and
// eccentricities, the points of STARTDP pairs, the Helmert transformation of a
// transformed station, and the writing of the points (catalogue mode "1") or their
// entry into the point table (modes "2" and "3").

#include "zovprog/polar_station.h"

namespace zov::zovprog {

struct DetailResult {
    int computed = 0;       // detail points that got coordinates and were written or stored
    bool tableFull = false; // modes "2" and "3": a point found no room in the table
};

// `mode` is the catalogue mode, `unit` the new point catalogue's unit.
DetailResult computeDetailPoints(PolarStation& station, PointTable& table, char mode, int unit);

// The 12-character origin text of a point: its origin number right-aligned in 10
// characters and two blanks, or the run's origin text.
std::string originText(std::int32_t originNumber);

} // namespace zov::zovprog
