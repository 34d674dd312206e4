// The pipeline cache: a pair is built once and found again, other labels in between do not
// disturb it, labels outside the syntax take no place in it, and several threads calling at
// once get the same results as one thread.
#include "transform/core/transformations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>

using namespace zov::transform;

namespace {

constexpr double kDegree = std::numbers::pi / 180;

class TransformationsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(trf.initialise(ZOV_PROJ_DATA_DIR, ""), statusOk); }
    Transformations trf;
};

} // namespace

TEST_F(TransformationsTest, PairsAreBuiltOnceAndKeptAcrossOtherLabels) {
    Point3 a, b;
    const Point3 geo{12 * kDegree, 55 * kDegree, 0};
    ASSERT_EQ(trf.transform("geoEeuref89", "kp2000sE", geo, a), statusOk);
    EXPECT_EQ(trf.cachedPairCount(), 1u);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(trf.transform("geoEeuref89", "utm32Eeuref89", geo, b), statusOk);
        ASSERT_EQ(trf.transform("geoEeuref89", "kp2000sE", geo, b), statusOk);
        EXPECT_EQ(b.x, a.x);
        EXPECT_EQ(b.y, a.y);
        EXPECT_EQ(trf.transform("nonsense", "kp2000sE", geo, b), statusUnknownLabel);
    }
    EXPECT_EQ(trf.cachedPairCount(), 2u);
    trf.terminate();
    EXPECT_EQ(trf.cachedPairCount(), 0u);
    EXPECT_EQ(trf.transform("geoEeuref89", "kp2000sE", geo, b), statusNotInitialised);
}

TEST_F(TransformationsTest, ZeroTerminatedLabelsAnswerAsTheirViews) {
    const Point3 utm{575000, 6224000, 40};
    Point3 a, b;
    ASSERT_EQ(trf.transform("utm32Eeuref89", "kp2000sE", utm, a), statusOk);
    ASSERT_EQ(
        trf.transform(std::string_view("utm32Eeuref89"), std::string_view("kp2000sE"), utm, b),
        statusOk);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    // A label that begins as the previous one is another label, not the previous pair.
    EXPECT_EQ(trf.transform("utm32Eeuref89x", "kp2000sE", utm, b), statusUnknownLabel);
    EXPECT_EQ(trf.transform("utm32Eeuref89", "kp2000sEx", utm, b), statusUnknownLabel);
    EXPECT_EQ(trf.transform("utm32Eeuref8", "kp2000sE", utm, b), statusUnknownLabel);
    EXPECT_EQ(trf.transform(static_cast<const char*>(nullptr), "kp2000sE", utm, b),
              statusBadArgument);
    EXPECT_EQ(trf.transform("utm32Eeuref89", static_cast<const char*>(nullptr), utm, b),
              statusBadArgument);
}

TEST_F(TransformationsTest, ManyDistinctPairsDoNotGrowTheCacheWithoutBound) {
    const char* systems[] = {"utm32",   "utm33",   "dktm1",   "dktm2", "dktm3", "dktm4",
                             "kp2000j", "kp2000s", "kp2000b", "s34j",  "s34s",  "geo"};
    const char* heights[] = {"E", "_", "H_h_dvr90"};
    Point3 out;
    for (const char* s1 : systems)
        for (const char* h1 : heights)
            for (const char* s2 : systems)
                for (const char* h2 : heights) {
                    const std::string from = std::string(s1) + h1;
                    const std::string to = std::string(s2) + h2;
                    trf.transform(from, to, {0, 0, 0}, out);
                }
    EXPECT_LE(trf.cachedPairCount(), 256u);
}

TEST_F(TransformationsTest, ThreadsCallingAtOnceGetTheSingleThreadResults) {
    const char* targets[] = {"kp2000sE", "s34s_", "dktm3E", "utm33Eeuref89"};
    const Point3 geo{12.3 * kDegree, 55.6 * kDegree, 40};
    Point3 expected[4];
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(trf.transform("geoEeuref89", targets[i], geo, expected[i]), statusOk);
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                const int k = (t + i) % 4;
                Point3 out;
                if (trf.transform("geoEeuref89", targets[k], geo, out) != statusOk ||
                    out.x != expected[k].x || out.y != expected[k].y)
                    ++mismatches;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// A point PROJ refuses, or a pair it cannot build, leaves its error in the context: the points
// after it are not refused for it, in the same pair or another.
TEST_F(TransformationsTest, AnErrorLeftByPROJDoesNotRefuseThePointsAfterIt) {
    const Point3 geo{10 * kDegree, 56 * kDegree, 50};
    const Point3 outsideTheGrid{30 * kDegree, 40 * kDegree, 50};
    const char* dvr90 = "geoHeuref89_h_dvr90";
    Point3 height, utm, out;
    ASSERT_EQ(trf.transform("geoEeuref89", dvr90, geo, height), statusOk);
    ASSERT_EQ(trf.transform("geoEeuref89", "utm32Eeuref89", geo, utm), statusOk);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(trf.transform("geoEeuref89", dvr90, outsideTheGrid, out), statusOutsideArea);
        ASSERT_EQ(trf.transform("geoEeuref89", dvr90, geo, out), statusOk);
        EXPECT_EQ(out.z, height.z);
        EXPECT_EQ(trf.transform("geoEeuref89", dvr90, outsideTheGrid, out), statusOutsideArea);
        ASSERT_EQ(trf.transform("geoEeuref89", "utm32Eeuref89", geo, out), statusOk);
        EXPECT_EQ(out.x, utm.x);
        // The DNN grid is not installed: PROJ cannot build the pair.
        EXPECT_EQ(trf.transform("geoEeuref89", "geoHeuref89_h_dnn", geo, out), statusNotAvailable);
        ASSERT_EQ(trf.transform("geoEeuref89", "utm32Eeuref89", geo, out), statusOk);
        EXPECT_EQ(out.y, utm.y);
    }
}

TEST(Transformations, WithoutTheDefinitionsNothingIsServed) {
    Transformations trf;
    EXPECT_EQ(trf.initialise("/nonexistent", ""), statusNotInitialised);
    Point3 out{1, 2, 3};
    EXPECT_EQ(trf.transform("geoEeuref89", "utm32Eeuref89", {0.2, 0.9, 0}, out),
              statusNotInitialised);
    EXPECT_EQ(out.x, 1);
}

TEST(Transformations, AGeoidFolderThatIsNoFolderIsReported) {
    Transformations trf;
    EXPECT_EQ(trf.initialise(ZOV_PROJ_DATA_DIR, "/nonexistent/geoids"), statusBadFolder);
    // The definitions still serve.
    Point3 out;
    EXPECT_EQ(trf.transform("geoEeuref89", "utm32Eeuref89", {0.2, 0.9, 0}, out), statusOk);
}
