// The DXF writer's reals: a value is written as the Fortran F field of its width gives
// it, left-justified, whichever way the writer lays it out; near rounding ties, at the
// limits of the field and for values too wide for it.

#include "cadconv/dxf/dxf_output.h"
#include "complib/fortran_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zov::cadconv::dxf;

std::string asFortranWrites(double value, int width) {
    const std::string field = zov::complib::formatF(value, width, 6);
    const auto first = field.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : field.substr(first);
}

TEST(DxfReal, SixDecimalsAsTheFortranField) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e-7,
                                  -1e-7,
                                  4e-7,
                                  -4e-7,
                                  5e-7,
                                  -5e-7,
                                  0.0000015,
                                  2.5e-6,
                                  12.345,
                                  -12.345,
                                  0.5,
                                  590099.0,
                                  6100000.5,
                                  999999.9999995,
                                  999999.9999996,
                                  1234567.1234565,
                                  -98765.4321005,
                                  1e11,
                                  999999999999.0,
                                  1e12,
                                  -1e12,
                                  123456789012.345,
                                  1e15,
                                  -1e17,
                                  1.0000005,
                                  2.0000005};
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 20000; ++i) {
        const double magnitude =
            std::pow(10.0, std::uniform_real_distribution<double>(-8, 13)(random));
        const double value = (random() & 1 ? -1 : 1) * magnitude;
        values.push_back(value);
        // A tie of the sixth decimal and its neighbours.
        const double tie = (std::floor(magnitude * 1e6) + 0.5) / 1e6;
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, 1e300));
    }
    // Coordinates of a Danish drawing: northings about 6.1 million, up to the largest
    // values laid out directly, in millimetres and any fraction.
    for (int i = 0; i < 20000; ++i) {
        const double northing = std::uniform_real_distribution<double>(5e6, 8.1e6)(random);
        values.push_back(northing);
        values.push_back(std::round(northing * 1000) / 1000);
        const double tie = (std::floor(northing * 1e6) + 0.5) / 1e6;
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(-std::nextafter(tie, 1e300));
    }
    for (const double edge :
         {7999999.9999995, 7999999.9999994, 8000000.0000005, 6123456.7895, 6123456.7894999})
        values.push_back(edge);
    for (const int width : {8, 15, 18}) {
        for (const double value : values) {
            const std::string expected = asFortranWrites(value, width);
            if (expected.find('*') != std::string::npos)
                continue; // too wide for the field: written in full instead
            ASSERT_EQ(dxfReal(value, width), expected) << value << " F" << width << ".6";
        }
    }
}

TEST(DxfReal, TooWideForTheFieldIsWrittenInFull) {
    EXPECT_EQ(dxfReal(-589012345678900.0, 18), "-589012345678900");
    EXPECT_EQ(dxfReal(1e20, 18), "1e+20");
    EXPECT_EQ(dxfReal(123456789.5, 15), "123456789.5");
}

} // namespace
