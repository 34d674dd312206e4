#pragma once
// A transformation library for the tests: plane metres to geographic degrees by a fixed
// scale (longitude = x / 100000, latitude = y / 100000, in radians out) and back, so the
// exchange formats are tested without PROJ. Points beyond |x| or |y| 1e8 fail, as the
// library's do outside its area.

#include "kuz/exchange/geo_transform.h"

#include <numbers>
#include <string>
#include <vector>

namespace zov::kuz::testing {

class FakeTransform : public GeoTransform {
public:
    bool present = true;
    int initStatus = 0;
    int terminated = 0;
    std::vector<std::string> calls; // "<in>><out>"

    bool bind() override { return present; }
    int initialise(const std::string&) override { return initStatus; }
    int transform(const std::string& in, const std::string& out, double x, double y, double z,
                  double& xo, double& yo, double& zo) override {
        calls.push_back(in + ">" + out);
        constexpr double deg = std::numbers::pi / 180;
        if (in == geographicLabel) {
            xo = x / deg * 100000;
            yo = y / deg * 100000;
        } else {
            if (x > 1e8 || x < -1e8 || y > 1e8 || y < -1e8)
                return 3;
            xo = x / 100000 * deg;
            yo = y / 100000 * deg;
        }
        zo = z;
        return 0;
    }
    void terminate() override { ++terminated; }
};

} // namespace zov::kuz::testing
