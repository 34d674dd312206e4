#pragma once
// What the fuzz targets of the exchange readers check in the model a reader filled, and
// the transformation they read with (none: every system is taken as the model's).
#include "kuz/exchange/geo_transform.h"
#include "kuz/model/model.h"
#include "tests/support/fuzz_run.h"

#include <string>

namespace zov::kuz::fuzz {

class Identity : public GeoTransform {
public:
    bool bind() override { return true; }
    int initialise(const std::string&) override { return 0; }
    int transform(const std::string&, const std::string&, double x, double y, double z, double& xo,
                  double& yo, double& zo) override {
        xo = x;
        yo = y;
        zo = z;
        return 0;
    }
    void terminate() override {}
};

// The model's point list stays whole: its count the length of the list, every point linked
// both ways.
inline void checkPointList(const Model& m, const char* reader) {
    int n = 0;
    const punkttype* prev = nullptr;
    for (const punkttype* p = m.pointHead; p; p = p->next) {
        if (p->prev != prev)
            test_support::fuzz::fail(reader, "the point list is broken");
        prev = p;
        ++n;
    }
    if (n != m.pointCount || prev != m.pointTail)
        test_support::fuzz::fail(reader, std::to_string(n) + " points listed, " +
                                             std::to_string(m.pointCount) + " counted");
}

} // namespace zov::kuz::fuzz
