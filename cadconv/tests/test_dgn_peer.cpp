// A design file made by our writers from GDAL's seed must read in GDAL's DGN
// driver with the levels, colours, weights, styles, texts, text angles, circle
// radii and complex chains we wrote: an independent check of every encoding.
#include "cadconv/dgn_reader.h"
#include "cadconv/dgn_seed.h"
#include "cadconv/dgn_writer.h"
#include "dgn_test_words.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <numbers>

using namespace zov::cadconv;

namespace {

std::filesystem::path peerFolder() {
    return std::filesystem::temp_directory_path() / ("zov-dgn-peer-" + std::to_string(::getpid()));
}

// Each test runs in a process of its own: its folder goes when the process's tests end.
struct RemovePeerFolder : ::testing::Environment {
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(peerFolder(), ec);
    }
};
[[maybe_unused]] ::testing::Environment* const removePeerFolder =
    ::testing::AddGlobalTestEnvironment(new RemovePeerFolder);

std::string tempPath(const std::string& name) {
    const auto dir = peerFolder();
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The ogrinfo block of one feature, found by a unique piece of text in it.
std::string featureWith(const std::string& all, const std::string& needle) {
    const auto at = all.find(needle);
    if (at == std::string::npos)
        return {};
    const auto begin = all.rfind("OGRFeature", at);
    const auto end = all.find("OGRFeature", at);
    return all.substr(begin == std::string::npos ? 0 : begin,
                      end == std::string::npos ? std::string::npos : end - begin);
}

// The first x of the geometry in a feature block.
double firstX(const std::string& feature) {
    auto at = feature.find("STRING");
    while (at != std::string::npos && at < feature.size() && feature[at] != '-' &&
           (feature[at] < '0' || feature[at] > '9'))
        ++at;
    double x = 0;
    if (at != std::string::npos)
        std::from_chars(feature.data() + at, feature.data() + feature.size(), x);
    return x;
}

} // namespace

TEST(DgnPeer, OgrinfoReadsOurElements) {
    ZOV_REQUIRE_PEER(test::haveSeeds() && zov::test_support::onPath("ogrinfo"),
                     "ogrinfo (gdal-bin) or the seed files (gdal-data)");
    for (const bool is3d : {false, true}) {
        auto seedBytes = DgnReader::loadFile(is3d ? test::kSeed3d : test::kSeed2d);
        ASSERT_TRUE(seedBytes);
        DgnReader seed(std::move(*seedBytes));
        DgnWordStream out;
        ASSERT_EQ(copySeed(seed, out), SeedStatus::Copied);
        DgnElementCounts counts;
        DgnElementWriter w({is3d, 1000.0, false}, out, counts);

        w.symbology = {5, 3, 2, 1};
        ASSERT_TRUE(w.line({1000, 2000, 0}, {3000, 2000, 0}));
        w.symbology = {12, 7, 0, 4};
        const Point3 chain[] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {2000, 1000, 0}};
        ASSERT_TRUE(w.complexHeader(12, 3 + 2 * (19 + 3 * (is3d ? 6 : 4)), 2, chain));
        w.complexMember = true;
        ASSERT_TRUE(w.lineString(std::span(chain, 3)));
        ASSERT_TRUE(w.lineString(std::span(chain + 2, 2)));
        w.complexMember = false;
        w.symbology = {20, 1, 0, 0};
        ASSERT_TRUE(w.circle({5000, 5000, 0}, 1500));
        DgnTextLabel text;
        text.characters = "Skel 17";
        text.font = 3;
        text.justification = 2;
        text.heightSize = 20;
        text.widthSize = 20;
        text.rotation = std::numbers::pi / 2;
        w.symbology = {33, 9, 1, 0};
        ASSERT_TRUE(w.text({7000, 8000, 0}, text));
        out.endDesign();
        const std::string path = tempPath(is3d ? "peer3d.dgn" : "peer2d.dgn");
        ASSERT_TRUE(out.save(path));

        zov::test_support::ProgramFiles files;
        files.err = "/dev/null"; // the features are read from standard output alone
        const auto r = zov::test_support::runProgram({"ogrinfo", "-ro", "-al", path}, files);
        ASSERT_TRUE(r.started);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        SCOPED_TRACE(r.out);

        // The seed fixes units of resolution and global origin; compare offsets.
        const std::string line = featureWith(r.out, "Type (Integer) = 3");
        EXPECT_NE(line.find("Level (Integer) = 5"), std::string::npos);
        EXPECT_NE(line.find("ColorIndex (Integer) = 3"), std::string::npos);
        EXPECT_NE(line.find("Weight (Integer) = 2"), std::string::npos);
        EXPECT_NE(line.find("Style (Integer) = 1"), std::string::npos);

        // The complex chain comes out as one feature through all four vertices.
        const std::string chainFeature = featureWith(r.out, "Type (Integer) = 12");
        EXPECT_NE(chainFeature.find("Level (Integer) = 12"), std::string::npos);
        EXPECT_NE(chainFeature.find("MULTILINESTRING"), std::string::npos);
        const double unit = is3d ? 1.0 / 1000 : 1.0 / 120; // master units per UOR of the seeds
        EXPECT_NEAR(firstX(chainFeature) - firstX(line), -1000 * unit, 1e-6);

        const std::string circle = featureWith(r.out, "Type (Integer) = 15");
        EXPECT_NE(circle.find("Level (Integer) = 20"), std::string::npos);
        // Stroked from its first point at centre + radius: both from the VAX D words.
        EXPECT_NEAR(firstX(circle) - firstX(line), 5500 * unit, 1e-6);

        const std::string label = featureWith(r.out, "Text (String) = Skel 17");
        ASSERT_FALSE(label.empty());
        EXPECT_NE(label.find("Level (Integer) = 33"), std::string::npos);
        EXPECT_NE(label.find("ColorIndex (Integer) = 9"), std::string::npos);
        if (!is3d) { // GDAL shows no angle for 3D texts; our own reader checks those
            EXPECT_NE(label.find("a:90"), std::string::npos) << "text angle";
        }
    }
}
