// The DXF writer's reals: a value is written as the Fortran F field of its width gives
// it, left-justified, whichever way the writer lays it out; near rounding ties, at the
// limits of the field and for values too wide for it. And the drawing's lines: whichever
// writer lays out a group, and wherever the gathered block is written out, the file holds
// the lines the Fortran fields give.

#include "cadconv/dxf/dxf_output.h"
#include "complib/export_frame.h"
#include "complib/files.h"
#include "complib/fortran_format.h"
#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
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

// A line as the Fortran program writes it: cut to 80 characters, trailing blanks
// removed, an all-blank line as one blank, ended by CR LF.
std::string written(std::string text) {
    text = text.substr(0, 80);
    text.erase(text.find_last_not_of(' ') + 1);
    return (text.empty() ? std::string(" ") : text) + "\r\n";
}

std::string groupWritten(int groupCode, const std::string& value) {
    return written(zov::complib::formatI(groupCode, 3)) + written(value);
}

class DxfLinesTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("zdl" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    // The drawing `write` lays out, as the file holds it.
    template <class Write> std::string drawing(Write write) {
        const fs::path file = folder / "ud.dxf";
        zov::complib::runExport([&] {
            discardDxf();
            int status = zov::complib::kKindNone;
            zov::complib::_opfile_(kDxfChannel, file.string(), zov::complib::kModeOpenOrCreate,
                                   status);
            ASSERT_EQ(status, zov::complib::kOpened);
            write();
            flushDxf();
            zov::complib::endFile(kDxfChannel);
            zov::complib::closeChannel(kDxfChannel);
        });
        return zov::test_support::readFile(file);
    }
};

struct TextGroup {
    int groupCode;
    std::string text;
};

// Group codes at the edges of the I3 field and values at the edges of a line.
const std::vector<TextGroup> kTextGroups = {
    {0, "POINT"},
    {62, "7"},
    {100, "AcDbEntity"},
    {999, "x"},
    {1000, "too wide a code"},
    {-5, "a negative code"},
    {-100, "a negative code too wide"},
    {1, "  leading blanks kept, trailing ones removed   "},
    {1, "    "},
    {1, ""},
    {1, std::string(79, 'a') + "bcdef"},
    {1, std::string(78, 'a') + "   b"},
};

struct RealGroup {
    int groupCode;
    double value;
    int width;
};

// Values repeated under a group code, under another code, at another width, and with
// other bits of the same value; codes past those whose last value is kept.
const std::vector<RealGroup> kRealGroups = {
    {10, 6100000.25, 18},  {10, 6100000.25, 18},  {20, 6100000.25, 18}, {40, 123456789.5, 18},
    {40, 123456789.5, 15}, {40, 123456789.5, 18}, {30, 0.0, 18},        {30, -0.0, 18},
    {30, 0.0, 18},         {50, 359.9999995, 15}, {99, 1e-7, 18},       {100, 12.5, 18},
    {100, 12.5, 18},       {-1, 2.5, 15},         {1000, -7.125, 15},
};

std::string realWritten(const RealGroup& g) {
    std::string value = asFortranWrites(g.value, g.width);
    if (value.find('*') != std::string::npos)
        value = "123456789.5"; // the one value too wide for its field, written in full
    return groupWritten(g.groupCode, value);
}

TEST_F(DxfLinesTest, EveryWriterLaysOutTheFortranFields) {
    std::string texts;
    for (const TextGroup& g : kTextGroups)
        texts += groupWritten(g.groupCode, g.text);
    EXPECT_EQ(drawing([] {
                  for (const TextGroup& g : kTextGroups)
                      _wr_dxf_chr_(g.groupCode, g.text);
              }),
              texts);
    EXPECT_EQ(drawing([] {
                  DxfLines out;
                  for (const TextGroup& g : kTextGroups)
                      out.text(g.groupCode, g.text);
              }),
              texts);
    std::string block;
    for (const TextGroup& g : kTextGroups)
        appendDxfGroup(block, g.groupCode, g.text);
    EXPECT_EQ(block, texts);

    std::string lines;
    for (const TextGroup& g : kTextGroups)
        lines += written(g.text);
    EXPECT_EQ(drawing([] {
                  for (const TextGroup& g : kTextGroups)
                      _wrdxf_(kDxfChannel, g.text);
              }),
              lines);
    EXPECT_EQ(drawing([] {
                  DxfLines out;
                  for (const TextGroup& g : kTextGroups)
                      out.line(g.text);
              }),
              lines);

    std::string reals;
    for (const RealGroup& g : kRealGroups)
        reals += realWritten(g);
    EXPECT_EQ(drawing([] {
                  for (const RealGroup& g : kRealGroups)
                      (g.width == 18 ? _wr_dxf_real_ : _wr_dxf_real15_)(g.groupCode, g.value);
              }),
              reals);
    EXPECT_EQ(drawing([] {
                  DxfLines out;
                  for (const RealGroup& g : kRealGroups)
                      out.real(g.groupCode, g.value, g.width);
              }),
              reals);

    const std::string integers = groupWritten(70, "63") + groupWritten(70, "-2147483647");
    EXPECT_EQ(drawing([] {
                  _wr_dxf_int_(70, 63);
                  _wr_dxf_int_(70, -2147483647);
              }),
              integers);
    EXPECT_EQ(drawing([] {
                  DxfLines out;
                  out.integer(70, 63);
                  out.integer(70, -2147483647);
              }),
              integers);
}

// Entities larger than the room taken for them, blocks larger than the gathered block and
// many entities in a row: the file holds every line once, in order, however the gathered
// block was written out.
TEST_F(DxfLinesTest, LinesKeepTheirOrderAcrossTheGatheredBlock) {
    std::mt19937 random(23);
    std::string expected;
    const std::string drawn = drawing([&] {
        for (int entity = 0; entity < 6000; ++entity) {
            DxfLines out;
            const std::string text(random() % 90, static_cast<char>('a' + entity % 26));
            out.text(8, text);
            expected += groupWritten(8, text);
            if (random() % 50 == 0 || entity % 2000 == 0) {
                // Far more than the room of an entity, and past the gathered block itself.
                std::string large;
                for (int i = 0; i < 200; ++i)
                    appendDxfGroup(large, 1, "vertex " + std::to_string(i));
                if (entity % 2000 == 0)
                    while (large.size() < (3u << 19))
                        large += large;
                out.prelaid(large);
                expected += large;
            }
            for (int i = static_cast<int>(random() % 50); i > 0; --i) {
                const RealGroup g{10 + 10 * (i % 3), 6100000 + (random() % 100000) * 0.125,
                                  i % 2 ? 18 : 15};
                out.real(g.groupCode, g.value, g.width);
                expected += realWritten(g);
            }
        }
    });
    ASSERT_EQ(drawn.size(), expected.size());
    EXPECT_TRUE(drawn == expected);
}

} // namespace
