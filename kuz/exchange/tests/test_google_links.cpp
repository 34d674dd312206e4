// Google Maps addresses and the network-linked KML set: blocks by level sorted as text, one
// document per block, the master's links and regions, nothing selected afterwards.

#include "kuz/exchange/google_links.h"
#include "kuz/exchange/kml_writer.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "kuz/exchange/tests/fake_transform.h"
#include "tests/support/peers.h"

#include <cmath>

namespace zov::kuz {
namespace {

using namespace testing;

TEST(GoogleMaps, ZoomAndAddress) {
    // 8 - log2(d/1000 * 1.6446 / (w sqrt 2)), truncated toward zero.
    const double d = 1000, w = 1000;
    const int expected =
        static_cast<int>(std::trunc(8 - std::log2(d / 1000 * 1.6446 / std::sqrt(2 * w * w))));
    EXPECT_EQ(googleMapsZoom(d, 1000), expected);
    EXPECT_EQ(googleMapsZoom(d, 1000), 17);
    EXPECT_EQ(googleMapsUrl("https://maps.google.com", 56.123456, 10.5, 17),
              "https://maps.google.com/maps?ll=56.12346,10.50000&t=k&z=17");
    FakeTransform trf;
    ScriptedUi ui;
    EXPECT_EQ(googleMapsViewUrl("https://h", "utm32nEwgs84", -100000, 5600000, -200000, 5600000,
                                1000, trf),
              "https://h/maps?ll=56.00000,1.50000&t=k&z=" +
                  std::to_string(googleMapsZoom(100000, 1000)));
    double n = 0, s = 0, e = 0, w2 = 0;
    ASSERT_TRUE(
        geographicBox("utm32nEwgs84", -100000, 5600000, -200000, 5700000, n, s, e, w2, trf));
    EXPECT_DOUBLE_EQ(n, 57);
    EXPECT_DOUBLE_EQ(s, 56);
    EXPECT_DOUBLE_EQ(e, 2);
    EXPECT_DOUBLE_EQ(w2, 1);
    EXPECT_EQ(defaultKmlIcon("https://h"), "https://h/mapfiles/kml/shapes/placemark_circle.png");
}

TEST(KmlNetwork, BlocksDocumentsAndMaster) {
    ScriptedUi ui;
    TempFolder dir;
    FakeTransform trf;
    Model m;
    for (int b : {1234, 1299, 900, 1000}) {
        punkttype* p = addPoint(m, std::to_string(b), "1000", -b, b, base::undefinedReal, false);
        p->bloknr = b;
    }
    EXPECT_EQ(blockAtLevel(1234, 1), 1);
    EXPECT_EQ(blockAtLevel(1234, 3), 123);
    EXPECT_EQ(kmlBlockList(m, 2), (std::vector<std::string>{"10", "12", "9"}));
    KmlOptions o;
    o.minLodPixels = "256";
    const std::string master = dir.file("net.kml");
    ASSERT_TRUE(writeKmlNetworkSet(m, master, "Net", "utm32nEwgs84", o, 2, kmlBlockList(m, 2),
                                   "http://srv/", true, trf));
    EXPECT_EQ(m.selectedCount, 0);
    const std::string text = readBytes(master);
    EXPECT_NE(text.find("<href>http://srv/net_12.kml</href>"), std::string::npos) << text;
    EXPECT_NE(text.find("<minLodPixels>256</minLodPixels>"), std::string::npos);
    EXPECT_NE(text.find("<styleUrl>#checkHideChildren1</styleUrl>"), std::string::npos);
    const std::string block = readBytes(dir.file("net_12.kml"));
    EXPECT_NE(block.find("<name>12</name>"), std::string::npos);
    EXPECT_EQ(block.find("<Placemark>") != std::string::npos, true);
    ZOV_REQUIRE_PEER(test_support::runProgram({"xmllint", "--version"}).exitCode == 0,
                     "xmllint (libxml2-utils)");
    for (const std::string f : {"net.kml", "net_9.kml", "net_10.kml", "net_12.kml"}) {
        const auto lint = test_support::runProgram({"xmllint", "--noout", dir.file(f)});
        EXPECT_EQ(lint.exitCode, 0) << f << lint.out;
    }
}

} // namespace
} // namespace zov::kuz
