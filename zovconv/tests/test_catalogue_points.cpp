// The point reader of the exports: only point records come out, each with its fields
// as the point reader of the catalogue gives them (east first in every axis order);
// the reading ends at the end of the catalogue and stays ended, and a catalogue that
// is not open reads as empty without counting as a failure.
#include "complib/files.h"
#include "complib/missing_values.h"
#include "complib/run_setup.h"
#include "host_run.h"
#include "zovconv/catalogue_points.h"

#include <string>
#include <vector>

namespace zov::zovconv::testing {
namespace catalogue_points_test {

constexpr int kChannel = 40;

const std::string kCatalogue =
    " 8  header\r\n"
    " 6 12          K1               123.500      654.250       45.600\r\n"
    " 4 7           K1         100.0000  100.0000  1.50   10.000\r\n"
    " 6 A5          K3          ------------      654.250\r\n"
    " 2 ST1         K9          1.550\r\n"
    "text without a record code\r\n"
    " 6 P7          K4              1000.000     2000.000      -1.500\r\n";

class CataloguePointsTest : public ProjectFixture {
protected:
    void TearDown() override {
        complib::closeAllChannels();
        ProjectFixture::TearDown();
    }
    void open(const std::string& parameters) {
        setParameters(parameters);
        write("in.pkt", kCatalogue);
        complib::_getpar_(dir.string());
        int status = 0;
        complib::_opfile_(kChannel, path("in.pkt"), complib::kModeExisting, status);
        ASSERT_TRUE(complib::isChannelOpen(kChannel));
    }
    static std::vector<std::string> readAll(CataloguePoints& points) {
        std::vector<std::string> read;
        CataloguePoint p;
        while (points.next(p)) {
            std::string text = p.number + "|" + p.code + "|";
            for (const double value : {p.first, p.second, p.height})
                text += complib::_miss_real_(value) ? "-|" : std::to_string(value) + "|";
            read.push_back(text);
        }
        return read;
    }
};

TEST_F(CataloguePointsTest, OnlyPointsInCatalogueOrderWithTheirFields) {
    for (const auto filter :
         {CataloguePoints::Filter::Applied, CataloguePoints::Filter::NotApplied}) {
        open("");
        CataloguePoints points(kChannel, filter);
        // No filter is loaded, so the filter lets every point through.
        EXPECT_EQ(readAll(points), (std::vector<std::string>{
                                       "12          |K1        |123.500000|654.250000|45.600000|",
                                       "A5          |K3        |-|654.250000|-|",
                                       "P7          |K4        |1000.000000|2000.000000|-1.500000|",
                                   }));
        EXPECT_FALSE(points.readFailed());
        EXPECT_EQ(points.lineNumber(), 8) << "seven lines and the end";
        CataloguePoint p;
        EXPECT_FALSE(points.next(p)) << "the end stays the end";
        complib::closeAllChannels();
    }
}

TEST_F(CataloguePointsTest, EastFirstInANorthFirstProject) {
    open("2 UTM\r\n");
    CataloguePoints points(kChannel, CataloguePoints::Filter::Applied);
    CataloguePoint p;
    ASSERT_TRUE(points.next(p));
    EXPECT_NEAR(p.first, 654.25, 1e-9);
    EXPECT_NEAR(p.second, 123.5, 1e-9);
}

TEST_F(CataloguePointsTest, ACatalogueThatIsNotOpenReadsAsEmpty) {
    CataloguePoints points(kChannel + 1, CataloguePoints::Filter::Applied);
    CataloguePoint p;
    EXPECT_FALSE(points.next(p));
    EXPECT_FALSE(points.readFailed());
}

} // namespace catalogue_points_test
} // namespace zov::zovconv::testing
