// MapInfo TAB through OGR: tables written by ogr2ogr read into points, lines, areas and
// texts with the shapefile reader's rules; the info lines of every feature; a file that
// does not open said so.

#include "kuz/exchange/tab_files.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "platform/classic_numbers.h"
#include "tests/support/peers.h"

#include <cmath>

namespace zov::kuz {
namespace tab_files_test {

using namespace testing;

class Tab : public ImportTest {};

TEST_F(Tab, FeaturesAndInfoLines) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    // Two rings of five vertices, a line, a point with attributes.
    ogrFile(
        dir.file("a.tab"), "MapInfo File",
        R"({"type":"Feature","properties":{"NAVN":"Hus","OPR":"GPS17","H":"12.5"},"geometry":{"type":"Polygon","coordinates":)"
        R"([[[0,0],[0,10],[10,10],[10,0],[0,0]],[[2,2],[4,2],[4,4],[2,4],[2,2]]]}},)"
        R"({"type":"Feature","properties":{"NAVN":"Vej","OPR":"TS","H":"1"},"geometry":{"type":"LineString","coordinates":[[1,2],[3,4]]}},)"
        R"({"type":"Feature","properties":{"NAVN":"Pkt","OPR":"NIV","H":"7.25"},"geometry":{"type":"Point","coordinates":[5,6]}})",
        {"-dsco", "BOUNDS=-100,-100,100,100"});
    TabImportOptions o;
    o.swap = false;
    o.loadAttributes = true;
    o.includeFieldNames = true;
    o.originFromAttribute = true;
    o.originField = " opr";
    o.heightFromAttribute = true;
    o.heightField = "h";
    ASSERT_TRUE(readTabFile(m, dir.file("a.tab"), "200", o));
    std::string digits;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        digits += std::to_string(p->gkod);
    EXPECT_EQ(digits, "1111611118"
                      "19"
                      "0");
    const std::string dump = dumpPoints(m);
    EXPECT_EQ(dump.rfind("  80 Elements: 3\n  80 Type 7\n  80 NAVN: Hus\n  80 OPR: GPS17\n"
                         "  80 H: 12.5\n1 2001 1 0 0 12.5 GPS17\n",
                         0),
              0u)
        << dump;
    // W = y, V = x without swap: xp = -y, yp = x.
    const punkttype* last = m.pointTail;
    EXPECT_NEAR(last->xp, -6, 0.01);
    EXPECT_NEAR(last->yp, 5, 0.01);
    EXPECT_NEAR(last->zp, 7.25, 1e-9);
    EXPECT_EQ(base::trimBlanks(last->oprind), "NIV");
    EXPECT_EQ(tabFieldNames(dir.file("a.tab")), (std::vector<std::string>{"NAVN", "OPR", "H"}));
    EXPECT_TRUE(errors().empty());

    // Without attributes: the origin is the feature's number, no height.
    Model plain;
    ASSERT_TRUE(readTabFile(plain, dir.file("a.tab"), "300", {}));
    EXPECT_EQ(base::trimBlanks(plain.pointTail->oprind), "3");
    EXPECT_TRUE(base::isUndefinedReal(plain.pointTail->zp));
    EXPECT_EQ(plain.infoCount, 4); // "Elements: 3" and one "Type" line per feature
}

TEST_F(Tab, TextsTakeSizeAngleAndJustification) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    writeBytes(dir.file("t.mif"),
               "Version 300\nCoordSys NonEarth Units \"m\" Bounds (-1000, -1000) "
               "(1000, 1000)\nColumns 1\n  N Char(5)\nData\n\nText\n    \"Hej & ja\"\n"
               "    10 20 30 22.5\n    Justify Center\n    Angle 45\n");
    writeBytes(dir.file("t.mid"), "\"a\"\n");
    const auto run = test_support::runProgram(
        {"ogr2ogr", "-f", "MapInfo File", dir.file("t.tab"), dir.file("t.mif")});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The oracle's own reading of the label: its height in ground units.
    const auto info = test_support::runProgram({"ogrinfo", "-ro", "-al", dir.file("t.tab")});
    const std::size_t s = info.out.find(",s:");
    ASSERT_NE(s, std::string::npos) << info.out;
    const double height = [&] {
        const platform::ClassicNumbers numbers; // ogrinfo's "." in any locale
        return std::strtod(info.out.c_str() + s + 3, nullptr);
    }();
    ASSERT_TRUE(readTabFile(m, dir.file("t.tab"), "100", {}));
    ASSERT_NE(m.textTail, nullptr);
    EXPECT_EQ(m.textTail->txt, "Hej & ja");
    EXPECT_EQ(m.textTail->size, std::lround(height * 100));
    EXPECT_EQ(m.textTail->just, 7);
    EXPECT_NEAR(m.textTail->rot, 225, 1e-6);
    EXPECT_EQ(base::trimBlanks(m.textTail->pkode), "1000");
}

TEST_F(Tab, MissingFileIsSaid) {
    EXPECT_FALSE(readTabFile(m, dir.file("ingen.tab"), "100", {}));
    EXPECT_FALSE(tabFieldNames(dir.file("ingen.tab")).has_value());
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0], "Kan ikke \xE5"
                           "bne: " +
                               dir.file("ingen.tab"));
    EXPECT_EQ(m.pointCount, 0);
}

} // namespace tab_files_test
} // namespace zov::kuz
