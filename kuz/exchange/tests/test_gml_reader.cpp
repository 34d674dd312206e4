// The GML reader: GML 2 and GML 3 written by ogr2ogr, hand-made CityGML with rings as pos
// series and nested features, the theme list's substring rule, srsDimension honoured,
// unreadable points skipped, and XML that breaks off.

#include "kuz/exchange/gml_reader.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "tests/support/peers.h"

#include <charconv>

namespace zov::kuz {
namespace gml_reader_test {

using namespace testing;

class Gml : public ImportTest {
protected:
    void SetUp() override { m.activeCode = "100"; }
};

const char* kFeatures =
    R"({"type":"Feature","properties":{"navn":"Sten"},"geometry":{"type":"Point","coordinates":[10,20]}},)"
    R"({"type":"Feature","properties":{"navn":"Vej"},"geometry":{"type":"LineString","coordinates":[[0,0],[1,1],[2,0]]}},)"
    R"({"type":"Feature","properties":{"navn":"Hus"},"geometry":{"type":"Polygon","coordinates":)"
    R"([[[0,0],[0,5],[5,5],[0,0]],[[1,1],[2,1],[1,2],[1,1]]]}})";

TEST_F(Gml, Gml2AndGml3FromOgrGiveTheSameObjects) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    ogrFile(dir.file("a2.gml"), "GML", kFeatures, {"-dsco", "FORMAT=GML2", "-nln", "hus"});
    ogrFile(dir.file("a3.gml"), "GML", kFeatures,
            {"-dsco", "FORMAT=GML3", "-a_srs", "EPSG:25832", "-nln", "hus3"});
    // The polygon's rings are one area: 6 after the outer ring, 8 after the hole.
    // ogr2ogr names the feature elements after the layer: "hus" and "hus3"; the code is
    // their first three letters.
    for (const std::string layer : {"HUS", "HUS3"}) {
        const std::string name = "HUS";
        const std::string file = layer == "HUS" ? "a2.gml" : "a3.gml";
        Model model;
        model.activeCode = "100";
        GmlOptions o;
        o.themeList = "HUS,HUS3";
        const int made = readGml(model, dir.file(file), o);
        EXPECT_EQ(made, 12) << file;
        std::string digits;
        for (const punkttype* p = model.pointHead; p; p = p->next)
            digits += std::to_string(p->gkod);
        EXPECT_EQ(digits, "0"
                          "119"
                          "1116"
                          "1118")
            << file;
        // The point: attributes as its info lines, the code from the feature's name.
        const punkttype* p = model.pointHead;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(base::trimBlanks(p->pkode), name + "0") << file;
        EXPECT_EQ(p->xp, -10) << file;
        EXPECT_EQ(p->yp, 20) << file;
        EXPECT_EQ(base::trimBlanks(p->oprind), layer) << file;
        EXPECT_EQ(base::trimBlanks(model.pointTail->pkode), name + "8") << file;
        EXPECT_EQ(model.pointTail->xp, -1) << file;
        EXPECT_EQ(model.pointTail->yp, 1) << file;
        bool hasName = false;
        for (const infotype* i = model.infoHead; i; i = i->next)
            hasName = hasName || i->info.find("NAVN: Sten") != std::string::npos;
        EXPECT_TRUE(hasName) << file;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(Gml, CityGmlPosSeriesNestingAndDimensions) {
    const std::string city = R"(<?xml version="1.0"?>
<core:CityModel xmlns:core="http://www.opengis.net/citygml/2.0" xmlns:bldg="http://www.opengis.net/citygml/building/2.0" xmlns:gml="http://www.opengis.net/gml">
 <core:cityObjectMember>
  <bldg:Building gml:id="B1">
   <bldg:measuredHeight>7.5</bldg:measuredHeight>
   <bldg:boundedBy><bldg:WallSurface>
    <bldg:lod2MultiSurface><gml:MultiSurface srsDimension="3"><gml:surfaceMember>
     <gml:Polygon gml:id="P1"><gml:exterior><gml:LinearRing>
      <gml:pos>0 0 1</gml:pos><gml:pos>0 4 1</gml:pos><gml:pos>4 4 2</gml:pos><gml:pos>0 0 1</gml:pos>
     </gml:LinearRing></gml:exterior></gml:Polygon>
    </gml:surfaceMember></gml:MultiSurface></bldg:lod2MultiSurface>
   </bldg:WallSurface></bldg:boundedBy>
   <bldg:BuildingPart><bldg:lod1Solid><gml:Polygon><gml:exterior><gml:LinearRing>
      <gml:posList srsDimension="3">9 9 3 9 8 3 8 8 3 9 9 3</gml:posList>
   </gml:LinearRing></gml:exterior></gml:Polygon></bldg:lod1Solid></bldg:BuildingPart>
   <gml:Point><gml:pos>x y</gml:pos></gml:Point>
   <bldg:lod0FootPrint><gml:Polygon><gml:exterior><gml:LinearRing><gml:posList>
   </gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></bldg:lod0FootPrint>
  </bldg:Building>
 </core:cityObjectMember>
</core:CityModel>)";
    writeBytes(dir.file("c.gml"), city);
    GmlOptions o;
    o.themeList = "bygning,BUILDING";
    o.threeD = true;
    o.codeLength = 3;
    // 3D tuples by the srsDimension (also with 3D reading off, the numbers never shift);
    // the nested part continues the building with the code made from the outer name; the
    // point without numbers is skipped and said; the empty ring leaves the points as they were.
    for (bool threeD : {true, false}) {
        Model model;
        model.activeCode = "100";
        o.threeD = threeD;
        o.activeHeight = 99;
        ASSERT_EQ(readGml(model, dir.file("c.gml"), o), 8) << threeD;
        std::string got;
        for (const punkttype* p = model.pointHead; p; p = p->next)
            got += base::trimBlanks(p->pkode) + " " + shortReal(p->xp) + " " + shortReal(p->yp) +
                   " " + shortReal(p->zp) + "\n";
        const std::string z1 = threeD ? "1" : "99", z2 = threeD ? "2" : "99",
                          z3 = threeD ? "3" : "99";
        EXPECT_EQ(got, "BUI1 0 0 " + z1 + "\nBUI1 0 4 " + z1 + "\nBUI1 -4 4 " + z2 + "\nBUI8 0 0 " +
                           z1 + "\nBUI1 -9 9 " + z3 + "\nBUI1 -9 8 " + z3 + "\nBUI1 -8 8 " + z3 +
                           "\nBUI8 -9 9 " + z3 + "\n")
            << threeD;
        EXPECT_EQ(base::trimBlanks(model.pointHead->oprind), "BUILDING");
    }
    // The point without numbers is not dropped without a word.
    ASSERT_EQ(errors().size(), 2u);
    for (const std::string& e : errors())
        EXPECT_EQ(e.rfind("GML-filen " + dir.file("c.gml") + ": koordinaterne i BUILDING", 0), 0u)
            << e;
    ui.port.clear();
    // The theme is matched as a substring: "BYG" is taken by a list naming BYGNING.
    writeBytes(dir.file("b.gml"), "<x><byg><gml:Point xmlns:gml=\"g\"><gml:pos>1 2</gml:pos>"
                                  "</gml:Point></byg></x>");
    GmlOptions b;
    b.themeList = "BYGNING";
    EXPECT_EQ(readGml(m, dir.file("b.gml"), b), 1);
    EXPECT_TRUE(errors().empty());

    // Broken off: what came before stays, and the message says how much.
    writeBytes(dir.file("t.gml"), "<x><byg><Point><pos>1 2</pos></Point></byg><byg><Point><pos>3");
    Model t;
    EXPECT_EQ(readGml(t, dir.file("t.gml"), b), 1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("kun de f\xF8rste 1 punkter"), std::string::npos) << errors()[0];
}

// A GML 3 posList without srsDimension read with 3D asked: a list that only pairs is read
// as 2D, and the file and feature are named; what does not group is said.
TEST_F(Gml, UndeclaredDimensionIsNotGuessedWrong) {
    const std::string pos = "576000 6225000 576010 6225000 576010 6225010 576000 6225010";
    writeBytes(dir.file("d.gml"), "<x><byg><Polygon><exterior><LinearRing><posList>" + pos +
                                      " 576000 6225000"
                                      "</posList></LinearRing></exterior></Polygon></byg></x>");
    GmlOptions o;
    o.themeList = "BYG";
    o.threeD = true;
    m.activeCode = "100";
    ASSERT_EQ(readGml(m, dir.file("d.gml"), o), 5);
    EXPECT_EQ(m.pointHead->xp, -576000);
    EXPECT_EQ(m.pointHead->yp, 6225000);
    EXPECT_EQ(m.pointTail->gkod, 8);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "GML-filen " + dir.file("d.gml") +
                               ": koordinaterne i BYG er 2D og er l\xE6st som 2D.");
}

// A list that groups by two and by three alike (6 or 12 numbers), no dimension declared,
// 3D asked: a ring is told by where it closes, a line by which grouping keeps each axis
// in its own column. Either way every vertex is where the file put it.
TEST_F(Gml, ListsThatGroupEitherWayAreReadAsTheyAre) {
    struct Case {
        const char* name;
        const char* geometry; // the element around the posList, and its end
        const char* end;
        const char* numbers;
        std::vector<std::array<double, 3>> vertices; // easting, northing, height
        bool toldAs2D;
    };
    const double none = -999.999; // the active height: the points have none of their own
    const std::vector<Case> cases = {
        {"2D line of 3",
         "<LineString><posList>",
         "</posList></LineString>",
         "576000 6225000 576010 6225002 576020 6225001",
         {{576000, 6225000, none}, {576010, 6225002, none}, {576020, 6225001, none}},
         true},
        {"3D line of 2",
         "<LineString><posList>",
         "</posList></LineString>",
         "576000 6225000 41.5 576010 6225002 42.25",
         {{576000, 6225000, 41.5}, {576010, 6225002, 42.25}},
         false},
        {"2D ring of 6",
         "<Polygon><exterior><LinearRing><posList>",
         "</posList></LinearRing></exterior></Polygon>",
         "576000 6225000 576010 6225000 576010 6225010 576005 6225012 576000 6225010 "
         "576000 6225000",
         {{576000, 6225000, none},
          {576010, 6225000, none},
          {576010, 6225010, none},
          {576005, 6225012, none},
          {576000, 6225010, none},
          {576000, 6225000, none}},
         true},
        {"3D ring of 4",
         "<Polygon><exterior><LinearRing><posList>",
         "</posList></LinearRing></exterior></Polygon>",
         "576000 6225000 40 576010 6225000 41 576010 6225010 42 576000 6225000 40",
         {{576000, 6225000, 40},
          {576010, 6225000, 41},
          {576010, 6225010, 42},
          {576000, 6225000, 40}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        model.activeCode = "100";
        ScriptedUi caseUi;
        const std::string file = dir.file("e.gml");
        writeBytes(file, std::string("<x><byg>") + c.geometry + c.numbers + c.end + "</byg></x>");
        GmlOptions o;
        o.themeList = "BYG";
        o.threeD = true;
        o.activeHeight = none;
        ASSERT_EQ(readGml(model, file, o), static_cast<int>(c.vertices.size()));
        std::size_t i = 0;
        for (const punkttype* p = model.pointHead; p; p = p->next, ++i) {
            ASSERT_LT(i, c.vertices.size());
            EXPECT_EQ(-p->xp, c.vertices[i][0]) << i;
            EXPECT_EQ(p->yp, c.vertices[i][1]) << i;
            EXPECT_EQ(p->zp, c.vertices[i][2]) << i;
        }
        const auto told = caseUi.port.texts(platform::UiCallKind::ShowError);
        if (c.toldAs2D)
            EXPECT_EQ(told, std::vector<std::string>{"GML-filen " + file +
                                                     ": koordinaterne i BYG er 2D og er l\xE6st "
                                                     "som 2D."});
        else
            EXPECT_TRUE(told.empty()) << told.front();
    }
}

// The same kind of lists in an area with a hole and a line at the national grid, written
// as other programs write GML: what we read is what ogrinfo reads (which takes an
// undeclared list as pairs), the outer ring ending with 6 and the hole with 8.
TEST_F(Gml, AreaWithAHoleGroupingEitherWayReadsAsOgrinfoReadsIt) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    const std::string file = dir.file("hul.gml");
    writeBytes(file, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<x xmlns:gml=\"http://www.opengis.net/gml\"><gml:featureMember><byg><geom>"
                     "<gml:Polygon><gml:exterior><gml:LinearRing><gml:posList>"
                     "576000 6225000 576010 6225000 576010 6225010 576005 6225012 576000 6225010 "
                     "576000 6225000</gml:posList></gml:LinearRing></gml:exterior>"
                     "<gml:interior><gml:LinearRing><gml:posList>"
                     "576002 6225002 576004 6225002 576004 6225004 576003 6225005 576002 6225004 "
                     "576002 6225002</gml:posList></gml:LinearRing></gml:interior></gml:Polygon>"
                     "</geom></byg></gml:featureMember><gml:featureMember><byg><geom>"
                     "<gml:LineString><gml:posList>576000 6225000 576010 6225002 576020 6225001"
                     "</gml:posList></gml:LineString></geom></byg></gml:featureMember></x>\n");
    // The numbers of ogrinfo's geometries, read whatever the locale (a comma there parts
    // two positions).
    std::vector<double> theirs;
    for (const std::string& wkt : ogrGeometries(file))
        for (const char *at = wkt.data(), *end = wkt.data() + wkt.size(); at < end;) {
            double v = 0;
            const auto r = std::from_chars(at, end, v);
            if (r.ec == std::errc{}) {
                theirs.push_back(v);
                at = r.ptr;
            } else {
                ++at;
            }
        }
    ASSERT_EQ(theirs.size(), 30u);
    GmlOptions o;
    o.themeList = "BYG";
    o.threeD = true;
    ASSERT_EQ(readGml(m, file, o), 15);
    std::vector<double> ours;
    std::vector<int> digits;
    for (const punkttype* p = m.pointHead; p; p = p->next) {
        ours.push_back(-p->xp);
        ours.push_back(p->yp);
        digits.push_back(p->gkod);
    }
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(digits[5], 6);
    EXPECT_EQ(digits[11], 8);
    // The three lists told in one message.
    EXPECT_EQ(errors(), std::vector<std::string>{"GML-filen " + file +
                                                 ": koordinaterne i BYG er 2D og er l\xE6st som 2D "
                                                 "(og 2 andre steder)."});
}

} // namespace gml_reader_test
} // namespace zov::kuz
