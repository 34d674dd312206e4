// The KML writer and the KML and GPX readers with a fake transformation library: the
// writer's document exact where the format is fixed and read back by xmllint and ogrinfo;
// files written by ogr2ogr read into the expected points; XML that breaks off, carries
// junk or entities never half-imports silently nor reaches outside the file.

#include "kuz/exchange/gml_reader.h"
#include "kuz/exchange/kml_reader.h"
#include "kuz/exchange/kml_writer.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "kuz/exchange/tests/fake_transform.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "tests/support/peers.h"

#include <functional>

namespace zov::kuz {
namespace kml_test {

using namespace testing;
using test_support::runProgram;

class Kml : public ::testing::Test {
protected:
    void SetUp() override { m.activeCode = "100"; }
    std::vector<std::string> errors() const {
        return ui.port.texts(platform::UiCallKind::ShowError);
    }
    ScriptedUi ui;
    TempFolder dir;
    FakeTransform trf;
    Model m;
};

TEST(KmlNumbers, NeverExponentAtMostFifteenDigits) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {1e-5, "0.00001"},
        {-2.5e-7, "-0.00000025"},
        {123456789.123456789, "123456789.123457"},
        {1e21, "1000000000000000000000"},
        {56.123456789012345, "56.1234567890123"},
        {10, "10"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(kmlReal(value), text) << value;
    EXPECT_EQ(kmlColour(0x0000FF), "FF0000FF"); // pure red, alpha-blue-green-red
    EXPECT_EQ(kmlText("a&b<c>\"\xE6\""), "a&amp;b&lt;c&gt;&quot;\xC3\xA6&quot;");
}

TEST_F(Kml, GoldenDocument) {
    addPoint(m, "P&1", "1000", -1, 2, 12.5);
    addPoint(m, "2", "1001", -100, 200);
    addPoint(m, "3", "1009", -300, 400);
    KmlOptions o;
    o.tooltip = 1;
    o.region = true;
    o.camera = true;
    o.cameraX = -1;
    o.cameraY = 2;
    o.iconAddress = "http://x/i.png?a=1&b=2";
    const std::string file = dir.file("a.kml");
    ASSERT_TRUE(writeKmlFile(m, file, "Sted <1>", "utm32nEwgs84", o, trf));
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
                                 "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\r\n"
                                 "<Document>\r\n"
                                 "  <name>Sted &lt;1&gt;</name>\r\n"
                                 "  <open>0</open>\r\n"
                                 "  <Style id=\"default\">\r\n"
                                 "    <BalloonStyle><text>$[description]</text></BalloonStyle>\r\n"
                                 "    <IconStyle>\r\n"
                                 "      <Icon>\r\n"
                                 "        <href>http://x/i.png?a=1&amp;b=2</href>\r\n"
                                 "      </Icon>\r\n"
                                 "    </IconStyle>\r\n"
                                 "  </Style>\r\n"
                                 "  <Region>\r\n"
                                 "  <LatLonAltBox>\r\n"
                                 "    <north>0.004</north>\r\n"
                                 "    <south>0.00002</south>\r\n"
                                 "    <east>0.003</east>\r\n"
                                 "    <west>0.00001</west>\r\n"
                                 "  </LatLonAltBox>\r\n"
                                 "    <Lod>\r\n"
                                 "    <minLodPixels>128</minLodPixels>\r\n"
                                 "    <maxLodPixels>-1</maxLodPixels>\r\n"
                                 "    </Lod>\r\n"
                                 "  </Region>\r\n"
                                 "  <LookAt>\r\n"
                                 "    <longitude>0.00001</longitude>\r\n"
                                 "    <latitude>0.00002</latitude>\r\n"
                                 "    <altitude>0</altitude>\r\n"
                                 "    <range>1000</range>\r\n"
                                 "    <tilt>0</tilt>\r\n"
                                 "    <heading>0</heading>\r\n"
                                 "    <altitudeMode>absolute</altitudeMode>\r\n"
                                 "  </LookAt>\r\n"
                                 "  <Placemark>\r\n"
                                 "<name>P&amp;1</name>\r\n"
                                 "  <styleUrl>#default</styleUrl>\r\n"
                                 "<description>Punktnr.: P&amp;1</description>\r\n"
                                 "  <Point>\r\n"
                                 "<extrude>0</extrude>\r\n"
                                 "<altitudeMode>clampToGround</altitudeMode>\r\n"
                                 "    <coordinates>0.00001,0.00002,0.0</coordinates>\r\n"
                                 "  </Point>\r\n"
                                 "  </Placemark>\r\n"
                                 "<Placemark>\r\n"
                                 "<name></name>\r\n"
                                 "<styleUrl>#default</styleUrl>\r\n"
                                 "<Style>\r\n"
                                 "<LineStyle>\r\n"
                                 "<width>1</width>\r\n"
                                 "<color>FFFF0000</color></LineStyle>\r\n"
                                 "</Style>\r\n"
                                 "<description>Punktnr.: 3</description>\r\n"
                                 "<LineString>\r\n"
                                 "<extrude>0</extrude>\r\n"
                                 "<altitudeMode>clampToGround</altitudeMode>\r\n"
                                 "<tessellate>1</tessellate>\r\n"
                                 "<coordinates>\r\n"
                                 "0.001,0.002,0.0 \r\n"
                                 "0.003,0.004,0.0 \r\n"
                                 "</coordinates></LineString></Placemark>\r\n"
                                 "</Document>\r\n"
                                 "</kml>\r\n";
    EXPECT_EQ(readBytes(file), expected);
    EXPECT_DOUBLE_EQ(o.north, 0.004);
    EXPECT_DOUBLE_EQ(o.west, 0.00001);
    EXPECT_EQ(trf.terminated, 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Kml, PeersReadEveryFeature) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    ZOV_REQUIRE_PEER(runProgram({"xmllint", "--version"}).exitCode == 0, "xmllint (libxml2-utils)");
    // A point, a 3D line, and an area with a hole (a ring closed by 6, the outer by 8).
    addPoint(m, "1", "1000", -1000, 2000, 5);
    addPoint(m, "2", "2001", -100, 100, 1.5);
    addPoint(m, "3", "2009", -200, 300, 2.5);
    addPoint(m, "4", "3001", -40, 40);
    addPoint(m, "5", "3001", -60, 40);
    addPoint(m, "6", "3006", -50, 60);
    addPoint(m, "7", "3001", 0, 0);
    addPoint(m, "8", "3001", -100, 0);
    addPoint(m, "9", "3008", -100, 100);
    m.pointHead->info = m.addInfoLine(80, "Skel & <hegn>");
    KmlOptions o;
    o.dataType = 1;
    o.description = 2;
    o.tooltip = 2;
    const std::string file = dir.file("alle.kml");
    ASSERT_TRUE(writeKmlFile(m, file, "Alle", "utm32nEwgs84", o, trf));
    const auto lint = runProgram({"xmllint", "--noout", file});
    EXPECT_EQ(lint.exitCode, 0) << lint.out;
    const std::vector<std::string> expected = {
        "POINT Z (0.01 0.02 5)",
        "LINESTRING Z (0.001 0.001 1.5,0.002 0.003 2.5)",
        // Each ring closed once, on its first vertex: a repeated closing vertex would show.
        "POLYGON Z ((0 0 0,0.001 0.0 0,0.001 0.001 0,0 0 0),(0.0004 0.0004 0,0.0006 0.0004 0,"
        "0.0005 0.0006 0,0.0004 0.0004 0))",
    };
    const auto got = ogrGeometries(file);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], expected[0]);
    EXPECT_EQ(got[1], expected[1]);
    EXPECT_EQ(got[2], expected[2]); // the outer ring, then the hole
    EXPECT_NE(readBytes(file).find("Skel &amp; &lt;hegn&gt;"), std::string::npos);
}

TEST_F(Kml, WriterEdgeCases) {
    // Nothing selected: the frame only, the box at its starting values.
    addPoint(m, "1", "1000", -1, 1, base::undefinedReal, false);
    KmlOptions o;
    o.region = true;
    ASSERT_TRUE(writeKmlFile(m, dir.file("tom.kml"), "t", "utm32nEwgs84", o, trf));
    EXPECT_EQ(readBytes(dir.file("tom.kml")).find("<Placemark>"), std::string::npos);
    EXPECT_EQ(o.north, -90);
    EXPECT_EQ(o.west, 180);

    // A line whose end vertex is not selected ends there and does not swallow the point
    // that follows it; a point the library cannot place is left out and reported once.
    Model cut;
    addPoint(cut, "1", "1001", -10, 10);
    addPoint(cut, "2", "1001", -20, 10);
    addPoint(cut, "3", "1009", -30, 10, base::undefinedReal, false);
    addPoint(cut, "4", "1000", -40, 10);
    addPoint(cut, "5", "1000", -5e8, 10);
    addPoint(cut, "6", "1000", -5e8, 20);
    KmlOptions c;
    ASSERT_TRUE(writeKmlFile(cut, dir.file("cut.kml"), "c", "utm32nEwgs84", c, trf));
    const std::string text = readBytes(dir.file("cut.kml"));
    EXPECT_NE(text.find("<LineString>"), std::string::npos);
    EXPECT_NE(text.find("<coordinates>0.0004,0.0001,0.0</coordinates>"), std::string::npos);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], transformFailuresText(2));

    // A G label holds degrees already: latitude yp, longitude -xp, no library call.
    trf.calls.clear();
    Model geo;
    addPoint(geo, "1", "1000", -10.5, 56.25);
    KmlOptions g;
    ASSERT_TRUE(writeKmlFile(geo, dir.file("g.kml"), "g", "geo", g, trf));
    EXPECT_NE(readBytes(dir.file("g.kml")).find("<coordinates>10.5,56.25,0.0</coordinates>"),
              std::string::npos);
    EXPECT_TRUE(trf.calls.empty());

    // Library missing: nothing written; a failed initialisation is said and the run goes on.
    trf.present = false;
    KmlOptions none;
    EXPECT_FALSE(writeKmlFile(m, dir.file("ingen.kml"), "x", "utm32nEwgs84", none, trf));
    EXPECT_FALSE(std::filesystem::exists(dir.file("ingen.kml")));
    trf.present = true;
    trf.initStatus = 5;
    EXPECT_TRUE(writeKmlFile(m, dir.file("init.kml"), "x", "utm32nEwgs84", none, trf));
    const auto e = errors();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1], "KMSTrans er ikke installeret!");
    EXPECT_EQ(e[2], "Fejl i KMSTrans (5), tjek geoide-mappe!");
}

// A geographic project (kelu.par entry 2 "geo_euref89"): the model holds degrees both ways,
// so a point written and read again stays where it was.
TEST_F(Kml, GeographicProjectRoundTrip) {
    addPoint(m, "1", "1000", -10.206, 56.154, 31.5);
    KmlOptions o;
    o.dataType = 1;
    ASSERT_TRUE(writeKmlFile(m, dir.file("geo.kml"), "g", "geo_euref89", o, trf));
    const std::string kml = readBytes(dir.file("geo.kml"));
    EXPECT_NE(kml.find("10.206,56.154"), std::string::npos) << kml;
    Model back;
    back.activeCode = "100";
    ASSERT_EQ(readKmlFile(back, dir.file("geo.kml"), "geo_euref89", trf), 1);
    EXPECT_NEAR(back.pointHead->xp, -10.206, 1e-12);
    EXPECT_NEAR(back.pointHead->yp, 56.154, 1e-12);
    // GPX into the same project keeps degrees too.
    writeBytes(dir.file("geo.gpx"),
               "<gpx><wpt lat=\"56.154\" lon=\"10.206\"><ele>31.5</ele></wpt></gpx>");
    Model gpx;
    gpx.activeCode = "100";
    ASSERT_EQ(readGpxFile(gpx, dir.file("geo.gpx"), "geo_euref89", trf), 1);
    EXPECT_NEAR(gpx.pointHead->xp, -10.206, 1e-12);
    EXPECT_NEAR(gpx.pointHead->yp, 56.154, 1e-12);
    EXPECT_NEAR(gpx.pointHead->zp, 31.5, 1e-12);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Kml, ReadsOgrFileAndOwnOutput) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    ogrFile(
        dir.file("a.kml"), "KML",
        R"({"type":"Feature","properties":{"name":"P"},"geometry":{"type":"Point","coordinates":[10.5,56.25,12.5]}},)"
        R"({"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[10,56],[10.1,56.1],[10.2,56]]}},)"
        R"({"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":)"
        R"([[[10,56],[10,56.1],[10.1,56.1],[10,56]],[[10.01,56.01],[10.02,56.01],[10.02,56.02],[10.01,56.01]]]}})");
    EXPECT_EQ(readKmlFile(m, dir.file("a.kml"), "utm32nEwgs84", trf), 10);
    // 2D tuples read two values each (no shift), and give no height. The polygon is one
    // area: its outer ring ends with 6, its hole with 8, neither repeats its first vertex.
    EXPECT_EQ(dumpPoints(m), "1 1000 0 -1050000 5625000 12.5 \n"
                             "2 1001 1 -1000000 5600000 - \n"
                             "3 1001 1 -1010000 5610000 - \n"
                             "4 1009 9 -1020000 5600000 - \n"
                             "5 1001 1 -1000000 5600000 - \n"
                             "6 1001 1 -1000000 5610000 - \n"
                             "7 1006 6 -1010000 5610000 - \n"
                             "8 1001 1 -1001000 5601000 - \n"
                             "9 1001 1 -1002000 5601000 - \n"
                             "10 1008 8 -1002000 5602000 - \n");
    EXPECT_TRUE(errors().empty());

    // The writer's own document reads back to the same positions.
    Model back;
    back.activeCode = "100";
    for (const punkttype* p = m.pointHead; p; p = p->next)
        m.setSelected(const_cast<punkttype*>(p), true);
    KmlOptions o;
    o.dataType = 1;
    ASSERT_TRUE(writeKmlFile(m, dir.file("b.kml"), "b", "utm32nEwgs84", o, trf));
    // Every ring written once closed comes back as it was.
    EXPECT_EQ(readKmlFile(back, dir.file("b.kml"), "utm32nEwgs84", trf), 10);
    const punkttype* p = m.pointHead;
    const punkttype* q = back.pointHead;
    for (int i = 0; i < 10 && p && q; ++i, p = p->next, q = q->next) {
        EXPECT_NEAR(q->xp, p->xp, 1e-6);
        EXPECT_NEAR(q->yp, p->yp, 1e-6);
        EXPECT_EQ(q->gkod, p->gkod);
    }
}

TEST_F(Kml, BrokenAndHostileFilesStayInside) {
    const std::string point =
        "<Placemark><Point><coordinates>1,2,3</coordinates></Point></Placemark>";
    struct Case {
        const char* name;
        std::string text;
        int points;
        bool message;
    } cases[] = {
        // The parser meets the junk before it hands over the document: nothing is taken,
        // and the message says so.
        {"junk after the document", "<kml>" + point + "</kml>junk<x/>", 0, true},
        {"truncated", "<kml>" + point + "<Placemark><Point><coord", 1, true},
        {"internal entity not expanded",
         "<!DOCTYPE kml [<!ENTITY c \"7,8,9\">]><kml><Placemark><Point><coordinates>&c;"
         "</coordinates></Point></Placemark></kml>",
         0, false},
        {"external entity not fetched",
         "<!DOCTYPE kml [<!ENTITY c SYSTEM \"file:///etc/hostname\">]><kml><Placemark><Point>"
         "<coordinates>&c;</coordinates></Point></Placemark></kml>",
         0, false},
        {"entity bomb",
         "<!DOCTYPE kml [<!ENTITY a \"1,1,1 1,1,1 1,1,1 1,1,1 1,1,1 1,1,1 1,1,1 1,1,1\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><kml><Placemark><LineString>"
         "<coordinates>&d;</coordinates></LineString></Placemark></kml>",
         0, true},
    };
    for (const Case& c : cases) {
        Model model;
        ui.port.clear();
        const std::string file = dir.file("x.kml");
        writeBytes(file, c.text);
        const int made = readKmlFile(model, file, "utm32nEwgs84", trf);
        EXPECT_EQ(made, c.points) << c.name;
        EXPECT_EQ(model.pointCount, c.points) << c.name;
        EXPECT_EQ(errors().size(), c.message ? 1u : 0u) << c.name;
        if (c.message && !errors().empty()) {
            EXPECT_NE(errors()[0].find("kun de f\xF8rste " + std::to_string(c.points) +
                                       " punkter er indl\xE6st"),
                      std::string::npos)
                << errors()[0];
        }
    }
    // The parser's faults in Danish; a file cut short says so wherever it was cut (the
    // parser itself would name what it expected there, even content after the end).
    const std::string cut = "filen er afkortet (den slutter, f\xF8r dokumentet er afsluttet)";
    for (const auto& [text, said] :
         {std::pair<std::string, std::string>{"dette er ikke XML", "intet XML-indhold"},
          {"<kml>" + point + "<Placemark", cut},
          {"<kml>" + point + "<Placemark><name a=\"x", cut},
          {"<kml>" + point + "<Placemark><name>P</na", cut},
          {"<kml>\n" + point + "\n", cut},
          {"<kml>\n" + point + "\n<!-- ikke slut", cut},
          {"<kml>" + point + "</Point></kml>", "sluttag passer ikke til starttag"},
          {"<kml>\n<Placemark a=\"1\" a=\"2\"/>\n" + point + "\n",
           "attributten st\xE5r to gange"}}) {
        ui.port.clear();
        writeBytes(dir.file("x.kml"), text);
        Model model;
        readKmlFile(model, dir.file("x.kml"), "utm32nEwgs84", trf);
        ASSERT_EQ(errors().size(), 1u) << said;
        EXPECT_NE(errors()[0].find(said), std::string::npos) << errors()[0];
    }
    EXPECT_EQ(readKmlFile(m, dir.file("mangler.kml"), "utm32nEwgs84", trf), -1);
    EXPECT_EQ(errors().back(), "Kan ikke \xE5"
                               "bne: " +
                                   dir.file("mangler.kml"));
}

// A track (gx:Track, or KML 2.3's Track) is the line of its positions, each track of a
// MultiTrack a line of its own; ogrinfo (its LIBKML driver) reads the same vertices.
TEST_F(Kml, TracksAreLines) {
    const std::string head =
        R"(<?xml version="1.0" encoding="UTF-8"?><kml xmlns="http://www.opengis.net/kml/2.2" )"
        R"(xmlns:gx="http://www.google.com/kml/ext/2.2"><Document>)";
    writeBytes(dir.file("spor.kml"),
               head + "<Placemark><name>Tur</name><gx:Track><when>2026-05-01T10:00:00Z</when>"
                      "<when>2026-05-01T10:01:00Z</when><when>2026-05-01T10:02:00Z</when>"
                      "<gx:coord>10.5 56.25 12</gx:coord><gx:coord>10.6 56.26 13</gx:coord>"
                      "<gx:coord>10.7 56.27 14</gx:coord></gx:Track></Placemark>"
                      "<Placemark><Track><coord>12 55</coord><coord>12.1 55.1</coord></Track>"
                      "</Placemark></Document></kml>");
    ASSERT_EQ(readKmlFile(m, dir.file("spor.kml"), "utm32nEwgs84", trf), 5);
    EXPECT_EQ(dumpPoints(m), "1 1001 1 -1050000 5625000 12 \n"
                             "2 1001 1 -1060000 5626000 13 \n"
                             "3 1009 9 -1070000 5627000 14 \n"
                             "4 1001 1 -1200000 5500000 - \n"
                             "5 1009 9 -1210000 5510000 - \n");
    EXPECT_TRUE(errors().empty());
    Model multi;
    multi.activeCode = "100";
    writeBytes(dir.file("multi.kml"),
               head + "<Placemark><gx:MultiTrack><gx:Track><gx:coord>10.5 56.25 12</gx:coord>"
                      "<gx:coord>10.6 56.26 13</gx:coord></gx:Track><gx:Track>"
                      "<gx:coord>11.5 57.25 2</gx:coord><gx:coord>11.6 57.26 3</gx:coord>"
                      "</gx:Track></gx:MultiTrack></Placemark></Document></kml>");
    ASSERT_EQ(readKmlFile(multi, dir.file("multi.kml"), "utm32nEwgs84", trf), 4);
    EXPECT_EQ(dumpPoints(multi), "1 1001 1 -1050000 5625000 12 \n"
                                 "2 1009 9 -1060000 5626000 13 \n"
                                 "3 1001 1 -1150000 5725000 2 \n"
                                 "4 1009 9 -1160000 5726000 3 \n");
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    const std::vector<std::string> g = ogrGeometries(dir.file("spor.kml"));
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g[0], "LINESTRING Z (10.5 56.25 12,10.6 56.26 13,10.7 56.27 14)");
}

// Every XML reader says a file cut short is cut short, wherever the cut falls, and keeps
// the points before it.
TEST_F(Kml, CutShortInEveryXmlReader) {
    const struct {
        const char* name;
        std::string whole;
        std::function<int(Model&, const std::string&)> read;
    } readers[] = {
        {"KML",
         "<kml>\n<Placemark><Point><coordinates>1,2,3</coordinates></Point></Placemark>\n"
         "<Placemark><name a=\"x\">P</name><Point><coordinates>4,5,6</coordinates></Point>"
         "</Placemark>\n</kml>\n",
         [&](Model& model, const std::string& f) {
             return readKmlFile(model, f, "utm32nEwgs84", trf);
         }},
        {"GPX",
         "<gpx>\n<wpt lat=\"2\" lon=\"1\"><name>a</name></wpt>\n"
         "<wpt lat=\"5\" lon=\"4\"><name>b</name></wpt>\n</gpx>\n",
         [&](Model& model, const std::string& f) {
             return readGpxFile(model, f, "utm32nEwgs84", trf);
         }},
        {"GML",
         "<c xmlns:gml=\"http://www.opengis.net/gml\">\n<gml:featureMember><Hus><gml:Point>"
         "<gml:coordinates>1,2</gml:coordinates></gml:Point></Hus></gml:featureMember>\n"
         "<gml:featureMember><Hus a=\"x\"><gml:Point><gml:coordinates>4,5</gml:coordinates>"
         "</gml:Point></Hus></gml:featureMember>\n</c>\n",
         [&](Model& model, const std::string& f) {
             GmlOptions o;
             o.themeList = "HUS";
             return readGml(model, f, o);
         }},
    };
    const std::string said = "filen er afkortet (den slutter, f\xF8r dokumentet er afsluttet)";
    for (const auto& r : readers) {
        // After the first feature's line, then inside the second feature's tags, attribute
        // and text, and before the closing tag of the document.
        const std::size_t second = r.whole.find('\n', r.whole.find('\n') + 1) + 1;
        const std::size_t attribute = r.whole.find("=\"", second) + 2;
        for (const std::size_t cut : {second, second + 3, attribute, r.whole.rfind("</") + 3}) {
            SCOPED_TRACE(std::string(r.name) + " afkortet efter " + std::to_string(cut));
            ui.port.clear();
            writeBytes(dir.file("x.xml"), r.whole.substr(0, cut));
            Model model;
            const int made = r.read(model, dir.file("x.xml"));
            EXPECT_GE(made, 1);
            ASSERT_EQ(errors().size(), 1u);
            EXPECT_NE(errors()[0].find(said), std::string::npos) << errors()[0];
        }
    }
}

// A GPX name with blanks, a comma and quotes numbers its point so that the saved catalogue
// reads back the same points.
TEST_F(Kml, GpxNamesThatAreNoCatalogueTokens) {
    writeBytes(dir.file("n.gpx"),
               "<gpx><wpt lat=\"56\" lon=\"10\"><name>Skel 7, \"gl.\"</name></wpt>"
               "<wpt lat=\"56.1\" lon=\"10.1\"><name>8 og 9</name></wpt></gpx>");
    Model gpx;
    gpx.activeCode = "100";
    ASSERT_EQ(readGpxFile(gpx, dir.file("n.gpx"), "utm32nEwgs84", trf), 2);
    for (const punkttype* p = gpx.pointHead; p; p = p->next)
        EXPECT_EQ(base::trimBlanks(p->pktnr).find_first_of(" ,\""), std::string::npos)
            << p->pktnr.view();
    Model back;
    LoadOptions load;
    load.showWait = false;
    ASSERT_TRUE(loadCatalogueText(back, formatCatalogue(gpx, false), "n.pkt", load));
    // The load takes numbers and codes in capitals.
    const auto upper = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    EXPECT_EQ(dumpPoints(back), upper(dumpPoints(gpx)));
}

TEST_F(Kml, GpxFromOgr) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    ogrFile(
        dir.file("w.gpx"), "GPX",
        R"({"type":"Feature","properties":{"name":"P17","ele":12.5,"sym":"Flag"},"geometry":{"type":"Point","coordinates":[10.5,56.25]}},)"
        R"({"type":"Feature","properties":{"name":"ABCDEFGHIJKLMNOP"},"geometry":{"type":"Point","coordinates":[10,56]}},)"
        R"({"type":"Feature","properties":{"name":"P20"},"geometry":{"type":"Point","coordinates":[10.25,56]}},)"
        R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[10.75,56]}})");
    ogrFile(
        dir.file("t.gpx"), "GPX",
        R"({"type":"Feature","properties":{"name":"Spor"},"geometry":{"type":"MultiLineString","coordinates":)"
        R"([[[10,56,1],[10.1,56.1,2],[10.2,56.2,3]],[[11,57],[11.1,57.1]]]}})");
    EXPECT_EQ(readGpxFile(m, dir.file("w.gpx"), "utm32nEwgs84", trf), 4);
    EXPECT_EQ(readGpxFile(m, dir.file("t.gpx"), "utm32nEwgs84", trf), 5);
    // A sym names this and the following points' code; a waypoint without name or ele gets
    // the number after the last one (the model's rule: "P20.1" after "P20") and no height;
    // the track's own name numbers no point.
    // (ogr2ogr writes ele 0 for the 2D segment of a 3D track.)
    EXPECT_EQ(dumpPoints(m), "P17 Flag0 0 -1050000 5625000 12.5 WPT\n"
                             "ABCDEFGHIJKLM Flag0 0 -1000000 5600000 - WPT\n"
                             "P20 Flag0 0 -1025000 5600000 - WPT\n"
                             "P20.1 Flag0 0 -1075000 5600000 - WPT\n"
                             "P20.2 1001 1 -1000000 5600000 1 TRKPT\n"
                             "P20.3 1001 1 -1010000 5610000 2 TRKPT\n"
                             "P20.4 1009 9 -1020000 5620000 3 TRKPT\n"
                             "P20.5 1001 1 -1100000 5700000 0 TRKPT\n"
                             "P20.6 1009 9 -1110000 5710000 0 TRKPT\n");
    EXPECT_TRUE(errors().empty());

    // A point without a usable position is skipped and counted; an empty segment changes
    // nothing.
    Model bad;
    bad.activeCode = "100";
    writeBytes(dir.file("b.gpx"),
               R"(<gpx><wpt lat="x" lon="10"/><wpt lat="56" lon="10"><name>A</name></wpt>)"
               R"(<trk><trkseg></trkseg></trk></gpx>)");
    EXPECT_EQ(readGpxFile(bad, dir.file("b.gpx"), "utm32nEwgs84", trf), 1);
    EXPECT_EQ(dumpPoints(bad), "A 1000 0 -1000000 5600000 - WPT\n");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "1 punkter uden gyldig lat/lon er sprunget over.");
}

} // namespace kml_test
} // namespace zov::kuz
