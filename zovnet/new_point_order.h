#pragma once
#include "zovnet/network_model.h"

#include <array>
#include <string>
#include <vector>

namespace zov::zovnet {

// Orders the new points (entries [0, nny)) for the listing and the catalogue: by point
// number, shorter numbers (without trailing blanks) before longer ones and equal
// lengths in character order; then the points seen from one station only (`nbrug` 1,
// not over-determined) behind the others, their `nbrug` becoming 2. `npkt` becomes
// the number of over-determined new points. The fixed points stay behind them.
void sortNewPoints(NetworkRecords& net);

// One record of the catalogue of new points, as the writer gets it.
struct NewPointRecord {
    std::string pktnr;
    std::string pktkode; // a blank code becomes the start of the missing-value filler
    double x = kMissing;
    double y = kMissing;
    double z = kMissing;
    // The extra values: with parameter 168 "JA" mx and my, else with parameter 167
    // "JA" the ellipse pr1, pr2, pr3; missing where the adjustment has none.
    std::array<double, 3> extra{kMissing, kMissing, kMissing};
};

struct NewPointRecordOptions {
    bool standardErrors = false; // parameter 168 "JA"
    bool ellipses = false;       // parameter 167 "JA"
    std::string missingFiller = std::string(20, '-');
};

// The records of the new points in table order; values that are not finite are
// written as missing, never as numbers.
std::vector<NewPointRecord> newPointRecords(const NetworkRecords& net,
                                            const NewPointRecordOptions& options);

} // namespace zov::zovnet
