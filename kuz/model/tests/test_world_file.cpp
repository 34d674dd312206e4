// The world file of a picture of a model box, read back by GDAL in every axis order.

#include "kuz/model/picture_list.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <optional>

namespace zov::kuz {
namespace world_file_test {

using testing::TempFolder;
using testing::writeBytes;

// A plain 24-bit BMP of w by h grey pixels (GDAL reads its world file, .bpw).
void writeBmp(const std::string& path, int w, int h) {
    const int row = (w * 3 + 3) / 4 * 4;
    const std::uint32_t size = static_cast<std::uint32_t>(row * h);
    std::string b = "BM";
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const auto u16 = [&](std::uint16_t v) {
        b += static_cast<char>(v & 0xff);
        b += static_cast<char>(v >> 8);
    };
    u32(54 + size);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<std::uint32_t>(w));
    u32(static_cast<std::uint32_t>(h));
    u16(1);
    u16(24);
    u32(0);
    u32(size);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    b += std::string(size, '\x80');
    writeBytes(path, b);
}

// The six numbers of "geoTransform" in gdalinfo's JSON.
std::optional<std::array<double, 6>> geoTransform(const std::string& json) {
    auto at = json.find("\"geoTransform\"");
    if (at == std::string::npos)
        return std::nullopt;
    at = json.find('[', at);
    std::array<double, 6> gt{};
    for (double& v : gt) {
        at = json.find_first_of("-0123456789", at);
        if (at == std::string::npos)
            return std::nullopt;
        const auto r = std::from_chars(json.data() + at, json.data() + json.size(), v);
        if (r.ec != std::errc())
            return std::nullopt;
        at = static_cast<std::size_t>(r.ptr - json.data());
    }
    return gt;
}

TEST(WorldFileTest, TheMapPictureLiesWhereTheModelHasItInEveryAxisOrder) {
    ZOV_REQUIRE_PEER(zov::test_support::onPath("gdalinfo"), "gdalinfo (gdal-bin)");
    TempFolder folder;
    // 200 x 100 pixels of 0.5 map units. The map's rightward axis is -xp in every order,
    // so the picture's left edge lies at -xmax: the easting for "EN" and "NE" (stored
    // negated), the negated westing Y for "NW".
    struct Case {
        const char* axis;
        view_type box;
    };
    const Case cases[] = {
        {"NW", {-120100, 6150000, -120000, 6150050, 0}},
        {"NW", {250, -80, 350, -30, 0}}, // xp of a west-pointing axis, positive
        {"EN", {-512100, 6150000, -512000, 6150050, 0}},
        {"NE", {-700100, 6200000, -700000, 6200050, 0}},
    };
    for (const Case& c : cases) {
        const std::string pic = folder.file(std::string("kort_") + c.axis + ".bmp");
        writeBmp(pic, 200, 100);
        ASSERT_TRUE(writeWorldFileOfBox(pic, 200, 100, c.box, c.axis)) << c.axis;
        const auto gt = geoTransform(zov::test_support::runProgram({"gdalinfo", "-json", pic}).out);
        ASSERT_TRUE(gt) << c.axis;
        EXPECT_NEAR((*gt)[0], -c.box.xmax, 1e-6) << c.axis;
        EXPECT_NEAR((*gt)[1], 0.5, 1e-9) << c.axis;
        EXPECT_NEAR((*gt)[2], 0, 1e-12);
        EXPECT_NEAR((*gt)[3], c.box.ymax, 1e-6) << c.axis;
        EXPECT_NEAR((*gt)[4], 0, 1e-12);
        EXPECT_NEAR((*gt)[5], -0.5, 1e-9) << c.axis;
        // Loading the picture back places it on the same box.
        const auto world = readWorldFile(pic);
        ASSERT_TRUE(world);
        double xmin, ymin, xmax, ymax;
        ASSERT_TRUE(placementFromWorldFile(*world, 200, 100, xmin, ymin, xmax, ymax));
        EXPECT_NEAR(xmin, c.box.xmin, 1e-6) << c.axis;
        EXPECT_NEAR(xmax, c.box.xmax, 1e-6) << c.axis;
        EXPECT_NEAR(ymin, c.box.ymin, 1e-6) << c.axis;
        EXPECT_NEAR(ymax, c.box.ymax, 1e-6) << c.axis;
    }
}

TEST(WorldFileTest, LeftEdgeHandedToTheWriterByAxisOrder) {
    const view_type box{-300, 0, -200, 50, 0};
    EXPECT_EQ(worldFileLeft(box, "NW"), -200); // xp; the writer negates it
    EXPECT_EQ(worldFileLeft(box, "EN"), 200);  // the easting as it stands
    EXPECT_EQ(worldFileLeft(box, "NE"), 200);
    // A picture without pixels or width has no world file.
    TempFolder folder;
    EXPECT_FALSE(writeWorldFileOfBox(folder.file("tom.bmp"), 0, 10, box, "NW"));
    EXPECT_FALSE(
        writeWorldFileOfBox(folder.file("tom.bmp"), 10, 10, view_type{5, 0, 5, 1, 0}, "NW"));
}

} // namespace world_file_test
} // namespace zov::kuz
