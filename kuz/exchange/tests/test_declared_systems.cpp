// A file that declares a coordinate system other than the project's is transformed into
// the project's, in every import that reads such a declaration (a shapefile's .prj, a TAB
// or MIF CoordSys, a GML srsName in each of its forms), to 1 mm of what PROJ's cs2cs gives
// for the position the peer ogrinfo reads from the same file; what cannot be placed is
// refused by name and makes no point, so degrees never land as metres.

#include "kuz/exchange/declared_system.h"
#include "kuz/exchange/gml_reader.h"
#include "kuz/exchange/kml_reader.h"
#include "kuz/exchange/mif_files.h"
#include "kuz/exchange/shape_files.h"
#include "kuz/exchange/tab_files.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "kuz/exchange/tests/fake_transform.h"
#include "platform/number_text.h"
#include "tests/support/peers.h"

#include <functional>
#include <sstream>

namespace zov::kuz {
namespace declared_systems_test {

using namespace testing;
using test_support::runProgram;

bool haveCs2cs() {
    return runProgram({"cs2cs"}).started;
}

// cs2cs of a WGS84 longitude and latitude into UTM32 (EPSG:25832): easting, northing.
std::pair<double, double> utm32OfWgs(double lon, double lat) {
    const std::string input =
        platform::fixedText(lon, 0, 10) + " " + platform::fixedText(lat, 0, 10) + "\n";
    const auto run = runProgram(
        {"cs2cs", "-d", "6", "+proj=longlat", "+datum=WGS84", "+type=crs", "+to", "EPSG:25832"}, {},
        input);
    std::istringstream out(run.out);
    std::string e, n;
    out >> e >> n;
    return {platform::parseRealText(e).value_or(0), platform::parseRealText(n).value_or(0)};
}

// The position ogrinfo reads from a file of one point, in its own axis order.
std::pair<double, double> ogrPoint(const std::string& file) {
    EXPECT_EQ(ogrGeometries(file).size(), 1u);
    return ogrFirstPoint(file);
}

const char* kPoint =
    R"({"type":"Feature","properties":{"N":"a"},"geometry":{"type":"Point","coordinates":[10.2071234,56.1567891]}})";

class DeclaredSystems : public ImportTest {
protected:
    void SetUp() override {
        m.settings.coordinateSystemName = "UTM";
        m.settings.zone = "32";
    }
};

// Every import of a declaring format in WGS84 into a UTM32 project.
TEST_F(DeclaredSystems, WgsFilesLandWhereProjPutsThem) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    ZOV_REQUIRE_PEER(haveCs2cs(), "cs2cs (proj-bin)");
    struct Row {
        const char* name;
        const char* file;
        std::function<bool(Model&, const std::string&)> read;
    };
    const auto shape = [](Model& model, const std::string& f) {
        return readShapeFile(model, f, "100", {});
    };
    const auto tab = [](Model& model, const std::string& f) {
        return readTabFile(model, f, "100", {});
    };
    const auto mif = [](Model& model, const std::string& f) {
        MifReadOptions o;
        o.axisMode = 0; // the file's (rightward, upward) pairs
        return importMifMid(model, f, o) > 0;
    };
    const Row rows[] = {
        {"shapefil med .prj", "p.shp", shape},
        {"TAB", "p.tab", tab},
        {"TAB-importen af en MIF-fil", "t.mif", tab},
        {"MIF", "p.mif", mif},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ui.port.clear();
        ogrFile(dir.file(r.file),
                std::string(r.file).ends_with(".shp") ? "ESRI Shapefile" : "MapInfo File", kPoint,
                {"-a_srs", "EPSG:4326"});
        const auto [lon, lat] = ogrPoint(dir.file(r.file));
        const auto [e, n] = utm32OfWgs(lon, lat);
        Model model;
        model.settings = m.settings;
        model.settings.axisOrder = "NE"; // the order of a UTM project
        ASSERT_TRUE(r.read(model, dir.file(r.file)));
        ASSERT_EQ(model.pointCount, 1);
        EXPECT_NEAR(-model.pointHead->xp, e, 0.001);
        EXPECT_NEAR(model.pointHead->yp, n, 0.001);
        EXPECT_TRUE(errors().empty()) << errors().front();
    }
}

// The forms of a GML srsName and where it stands: on the geometry, or on the collection's
// box for every geometry without one.
TEST_F(DeclaredSystems, GmlSrsNamesInEveryForm) {
    ZOV_REQUIRE_PEER(haveCs2cs(), "cs2cs (proj-bin)");
    const double lon = 10.2071234, lat = 56.1567891;
    const auto [e, n] = utm32OfWgs(lon, lat);
    const std::string lonLat = "10.2071234 56.1567891", latLon = "56.1567891 10.2071234";
    const struct {
        const char* name;
        std::string box, point;
    } rows[] = {
        {"EPSG:4326, GML 2", "",
         R"(<gml:Point srsName="EPSG:4326"><gml:coordinates>10.2071234,56.1567891</gml:coordinates></gml:Point>)"},
        {"EPSG:4326, GML 3 (WFS 1.1), bredde først", "",
         R"(<gml:Point srsName="EPSG:4326"><gml:pos>)" + latLon + "</gml:pos></gml:Point>"},
        {"epsg.xml#4326", "",
         R"(<gml:Point srsName="http://www.opengis.net/gml/srs/epsg.xml#4326"><gml:pos>)" + lonLat +
             "</gml:pos></gml:Point>"},
        {"URN, bredde først", "",
         R"(<gml:Point srsName="urn:ogc:def:crs:EPSG::4326"><gml:pos>)" + latLon +
             "</gml:pos></gml:Point>"},
        {"URL, bredde først", "",
         R"(<gml:Point srsName="http://www.opengis.net/def/crs/EPSG/0/4326"><gml:pos>)" + latLon +
             "</gml:pos></gml:Point>"},
        {"samlingens boks",
         R"(<gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::4326"><gml:lowerCorner>56 10</gml:lowerCorner><gml:upperCorner>57 11</gml:upperCorner></gml:Envelope></gml:boundedBy>)",
         "<gml:Point><gml:pos>" + latLon + "</gml:pos></gml:Point>"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ui.port.clear();
        writeBytes(
            dir.file("p.gml"),
            R"(<?xml version="1.0"?><wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs" xmlns:gml="http://www.opengis.net/gml" xmlns:ms="x">)" +
                r.box + "<gml:featureMember><ms:Sten><ms:geom>" + r.point +
                "</ms:geom></ms:Sten></gml:featureMember></wfs:FeatureCollection>");
        Model model;
        model.settings = m.settings;
        GmlOptions o;
        o.themeList = "STEN";
        o.wfsOrigin = true;
        ASSERT_EQ(readGml(model, dir.file("p.gml"), o), 1);
        EXPECT_NEAR(-model.pointHead->xp, e, 0.001);
        EXPECT_NEAR(model.pointHead->yp, n, 0.001);
        EXPECT_TRUE(errors().empty());
    }
}

// Another projected system, the project's own, and the library's way for a Danish system
// PROJ has no code for.
TEST_F(DeclaredSystems, OtherSystemsAndTheLibraryRoute) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    ZOV_REQUIRE_PEER(haveCs2cs(), "cs2cs (proj-bin)");
    // UTM33 into UTM32.
    ogrFile(
        dir.file("u33.shp"), "ESRI Shapefile",
        R"({"type":"Feature","properties":{"N":"a"},"geometry":{"type":"Point","coordinates":[441235.125,6225010.25]}})",
        {"-a_srs", "EPSG:25833"});
    const auto run =
        runProgram({"cs2cs", "-d", "6", "EPSG:25833", "EPSG:25832"}, {}, "441235.125 6225010.25\n");
    std::istringstream out(run.out);
    std::string e, n;
    out >> e >> n;
    ASSERT_TRUE(readShapeFile(m, dir.file("u33.shp"), "100", {}));
    EXPECT_NEAR(-m.pointTail->xp, platform::parseRealText(e).value_or(0), 0.001);
    EXPECT_NEAR(m.pointTail->yp, platform::parseRealText(n).value_or(0), 0.001);
    // The same in GML with a height system (as CityGML names it): the plane part
    // transformed, the height as the file has it.
    writeBytes(
        dir.file("c.gml"),
        R"(<c xmlns:gml="http://www.opengis.net/gml"><gml:featureMember><Hus>)"
        R"(<gml:Point srsName="urn:ogc:def:crs,crs:EPSG::25833,crs:EPSG::5799" srsDimension="3">)"
        R"(<gml:pos>441235.125 6225010.25 12.5</gml:pos></gml:Point></Hus></gml:featureMember></c>)");
    GmlOptions g;
    g.themeList = "HUS";
    g.threeD = true;
    ASSERT_EQ(readGml(m, dir.file("c.gml"), g), 1);
    EXPECT_NEAR(-m.pointTail->xp, platform::parseRealText(e).value_or(0), 0.001);
    EXPECT_NEAR(m.pointTail->yp, platform::parseRealText(n).value_or(0), 0.001);
    EXPECT_EQ(m.pointTail->zp, 12.5);
    // The project's own system: the numbers as they stand.
    ogrFile(
        dir.file("u32.shp"), "ESRI Shapefile",
        R"({"type":"Feature","properties":{"N":"a"},"geometry":{"type":"Point","coordinates":[576690.17,6225697.197]}})",
        {"-a_srs", "EPSG:25832"});
    ASSERT_TRUE(readShapeFile(m, dir.file("u32.shp"), "100", {}));
    EXPECT_EQ(m.pointTail->xp, -576690.17);
    EXPECT_EQ(m.pointTail->yp, 6225697.197);
    // S34J has no EPSG code: PROJ to WGS84, the library from there (the fake scales
    // degrees by 100000; an S-system's first coordinate is the library's own).
    ogrFile(dir.file("w.shp"), "ESRI Shapefile", kPoint, {"-a_srs", "EPSG:4326"});
    FakeTransform fake;
    setImportGeoTransform(&fake);
    Model s34;
    s34.settings.coordinateSystemName = "S34J";
    const bool read = readShapeFile(s34, dir.file("w.shp"), "100", {});
    setImportGeoTransform(nullptr);
    ASSERT_TRUE(read);
    const auto [lon, lat] = ogrPoint(dir.file("w.shp"));
    EXPECT_NEAR(s34.pointTail->xp, lon * 100000, 1e-3);
    EXPECT_NEAR(s34.pointTail->yp, lat * 100000, 1e-3);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"geoEwgs84>s34j"}));
    EXPECT_TRUE(errors().empty());
}

// What cannot be placed is refused by name and makes no point; KML and GPX are WGS84 by
// definition and go the same way.
TEST_F(DeclaredSystems, RefusedByName) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    ogrFile(dir.file("w.shp"), "ESRI Shapefile", kPoint, {"-a_srs", "EPSG:4326"});
    ogrFile(dir.file("w.tab"), "MapInfo File", kPoint, {"-a_srs", "EPSG:4326"});
    ogrFile(dir.file("x.shp"), "ESRI Shapefile", kPoint);
    writeBytes(dir.file("x.prj"), "PROJCS[\"noget\",GARBAGE");
    ogrFile(dir.file("w.kml"), "KML", kPoint);
    writeBytes(
        dir.file("w.gpx"),
        R"(<?xml version="1.0"?><gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1">)"
        R"(<wpt lat="56.1567891" lon="10.2071234"><name>a</name></wpt></gpx>)");
    FakeTransform missing, library;
    missing.present = false;
    const auto shapeOrTab = [&](Model& model, const std::string& file) {
        return file.ends_with(".tab") ? readTabFile(model, file, "100", {})
                                      : readShapeFile(model, file, "100", {});
    };
    const auto kml = [&](Model& model, const std::string& file) {
        return readKmlFile(model, file, "lok", library, "") > 0;
    };
    const auto gpx = [&](Model& model, const std::string& file) {
        return readGpxFile(model, file, "lok", library, "") > 0;
    };
    const auto local = [&](const char* file) {
        return "Filen " + dir.file(file) +
               " har geografiske koordinater (WGS 84 (EPSG:4326)), og projektets "
               "koordinatsystem (LOK) er lokalt: filen er ikke indl\xE6st.";
    };
    const struct {
        const char* name;
        const char* system;
        const char* file;
        GeoTransform* library;
        std::function<bool(Model&, const std::string&)> read;
        std::string said;
    } rows[] = {
        {"grader i et lokalt projekt", "LOK", "w.shp", nullptr, shapeOrTab, local("w.shp")},
        // The TAB's own system has no name; the EPSG system that it is lends its own.
        {"TAB i et lokalt projekt", "LOK", "w.tab", nullptr, shapeOrTab, local("w.tab")},
        {"KML i et lokalt projekt", "LOK", "w.kml", nullptr, kml, local("w.kml")},
        {"GPX i et lokalt projekt", "LOK", "w.gpx", nullptr, gpx, local("w.gpx")},
        {"ukendt .prj", "UTM", "x.shp", nullptr, shapeOrTab,
         "Filen " + dir.file("x.shp") + " har et koordinatsystem, som ikke kendes"},
        {"uden transformationsbibliotek", "S34J", "w.shp", &missing, shapeOrTab,
         "Filen " + dir.file("w.shp") +
             " har koordinatsystemet WGS 84 (EPSG:4326), som ikke kan omregnes til projektets "
             "(S34J): filen er ikke indl\xE6st."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ui.port.clear();
        Model model;
        model.settings.coordinateSystemName = r.system;
        model.settings.zone = "32";
        setImportGeoTransform(r.library);
        const bool read = r.read(model, dir.file(r.file));
        setImportGeoTransform(nullptr);
        EXPECT_FALSE(read);
        EXPECT_EQ(model.pointCount, 0);
        ASSERT_FALSE(errors().empty());
        EXPECT_EQ(errors().back().rfind(r.said, 0), 0u) << errors().back();
    }
    EXPECT_TRUE(library.calls.empty());
}

// A .prj without a code is named with the code of the database's system only when its
// name is that system's (or an alias of it) and so is its definition; a damaged or merely
// similar name keeps its own name without a code, as PROJ's own identification says
// (projinfo/gdalsrsinfo: 100 % only for the held names, 90 % or less for the others).
TEST_F(DeclaredSystems, PrjNameTakesACodeOnlyFromAHeldName) {
    const std::string utm32 =
        "PROJCS[\"@\",GEOGCS[\"GCS_ETRS_1989\",DATUM[\"D_ETRS_1989\",SPHEROID[\"GRS_1980\","
        "6378137.0,298.257222101]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\","
        "0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\","
        "500000.0],PARAMETER[\"False_Northing\",0.0],PARAMETER[\"Central_Meridian\",9.0],"
        "PARAMETER[\"Scale_Factor\",0.9996],PARAMETER[\"Latitude_Of_Origin\",0.0],"
        "UNIT[\"Meter\",1.0]]";
    const struct {
        const char* written;
        const char* named;
    } rows[] = {
        {"ETRS_1989_UTM_Zone_32N", "ETRS89 / UTM zone 32N (EPSG:25832)"},
        {"ETRS89 / UTM zone 32N", "ETRS89 / UTM zone 32N (EPSG:25832)"},
        {"ETRS_0994_UTM_Zone_32N", "ETRS_0994_UTM_Zone_32N"},
        {"ETRS89 UTM zone 32N", "ETRS89 UTM zone 32N"},
        {"ETRS89 / UTM zone 33N", "ETRS89 / UTM zone 33N"}, // the name of another system
    };
    Model model;
    model.settings.coordinateSystemName = "UTM";
    model.settings.zone = "32";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.written);
        std::string wkt = utm32;
        wkt.replace(wkt.find('@'), 1, r.written);
        const DeclaredSystem declared(model.settings, wkt, DeclaredSystem::Form::Text);
        EXPECT_EQ(declared.name(), r.named);
    }
}

// Declarations PROJ cannot use are refused, or left without a code, from their own text:
// a URN of no authority and code (PROJ would search every name of its database for it),
// a file or network address (never opened), an unnamed system of a datum the database
// names nothing like (MapInfo's datums of given parameters; projinfo/gdalsrsinfo find 60 %
// at best for them), a PROJ string (PROJ opens the files its +init and grid keys name, and
// a text naming a key without being one made it search its database by name). The usable
// ones keep their names and codes, WKT too where a name holds such a key.
TEST_F(DeclaredSystems, DeclarationsReadFromTheirOwnText) {
    const std::string held = dir.file("system.prj"); // a file whose text is EPSG:25832's
    writeBytes(held, "PROJCS[\"ETRS89 / UTM zone 32N\",GEOGCS[\"ETRS89\",DATUM[\"European_"
                     "Terrestrial_Reference_System_1989\",SPHEROID[\"GRS 1980\",6378137,"
                     "298.257222101]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]"
                     "],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
                     "PARAMETER[\"central_meridian\",9],PARAMETER[\"scale_factor\",0.9996],"
                     "PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],"
                     "UNIT[\"metre\",1],AUTHORITY[\"EPSG\",\"25832\"]]");
    // An init file and a grid of this machine, each of a system PROJ reads.
    const std::string init = dir.file("egen");
    writeBytes(init, "<1> +proj=utm +zone=32 +ellps=GRS80 +units=m +no_defs <>\n");
    const std::string initKey = "+init=" + init + ":1";
    const std::string gridKey = "+proj=longlat +ellps=GRS80 +nadgrids=" + init + " +type=crs";
    const std::string wgs = "DATUM[\"D_WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
                            "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]";
    using F = DeclaredSystem::Form;
    const std::string utm32 = "ETRS89 / UTM zone 32N (EPSG:25832)";
    const char* mi = "CoordSys Earth Projection 8, ";
    const struct {
        std::string declared;
        F form;
        std::string named; // the declaration itself where it is refused
        bool refused;
    } rows[] = {
        {"urn:ogc:def:crs:EPSUTM35832", F::Gml3SrsName, "urn:ogc:def:crs:EPSUTM35832", true},
        {"urn:ogc:def:crs:\n--FIL--\n32", F::Gml3SrsName, "urn:ogc:def:crs:\n--FIL--\n32", true},
        {"urn:ogc:def:crs:EPSG::25832:0", F::GmlSrsName, "urn:ogc:def:crs:EPSG::25832:0", true},
        {"urn:ogc:def:crs", F::Text, "urn:ogc:def:crs", true},
        {"urn:ogc:def:crs:EPSG::252", F::Gml3SrsName, "urn:ogc:def:crs:EPSG::252", true},
        {"urn:ogc:def:crs:EPSG::25832,crs:EPSG::5799", F::Gml3SrsName,
         "urn:ogc:def:crs:EPSG::25832,crs:EPSG::5799", true},
        {"urn:ogc:def:crs:EPSG::25832", F::Gml3SrsName, utm32, false},
        {"URN:OGC:DEF:CRS:EPSG:6.3:25832", F::GmlSrsName, utm32, false},
        {"urn:ogc:def:crs:EPSG:25832", F::Text, utm32, false},
        {"urn:ogc:def:crs,crs:EPSG::25832,crs:EPSG::5799", F::Gml3SrsName, utm32, false},
        {"urn:ogc:def:crs:OGC:1.3:CRS84", F::Gml3SrsName, "WGS 84 (CRS84) (OGC:CRS84)", false},
        {held, F::Text, held, true},
        {held, F::Gml3SrsName, held, true},
        {"http://example.invalid/system.prj", F::GmlSrsName, "http://example.invalid/system.prj",
         true},
        {initKey, F::Text, initKey, true},
        {initKey, F::Gml3SrsName, initKey, true},
        {"+proj=utm " + initKey, F::GmlSrsName, "+proj=utm " + initKey, true},
        {gridKey, F::Text, gridKey, true},
        {"+proj=utm +zone=32 +ellps=GRS80", F::Text, "+proj=utm +zone=32 +ellps=GRS80", true},
        {"Vejkant +init 5 6", F::Text, "Vejkant +init 5 6", true},
        {"+initPROJCS[\"ETRS89\"]", F::Text, "+initPROJCS[\"ETRS89\"]", true},
        {"NOWKT[\"" + initKey + "\"]", F::Text, "NOWKT[\"" + initKey + "\"]", true},
        {"ESRI::urn:ogc:def:crs:Zone_32N", F::Text, "ESRI::urn:ogc:def:crs:Zone_32N", true},
        {"ESRI::GEOGCS[\"GCS_WGS_1984\"," + wgs, F::Text, "ESRI::GEOGCS[\"GCS_WGS_1984\"," + wgs,
         true},
        {"WGS84", F::Gml3SrsName, "WGS84", true},
        {"GEOGCS[\"WGS 84 +init +proj\"," + wgs, F::Text, "WGS 84 +init +proj", false},
        {"EPSG:4326", F::Text, "WGS 84 (EPSG:4326)", false},
        {"EPSG:25832+5799", F::Gml3SrsName, utm32, false},
        {std::string(mi) + "115, \"m\", 9, 0, 0.9996, 500000, 0", F::MapInfoCoordSys, utm32, false},
        {std::string(mi) + "104, \"m\", 9, 0, 0.9996, 500000, 0", F::MapInfoCoordSys,
         "WGS 84 / UTM zone 32N (EPSG:32632)", false},
        {std::string(mi) + "999, 0, 1, 0, 0, \"m\", 9, 0, 0.9996, 500000, 0", F::MapInfoCoordSys,
         "uden navn", false},
        {std::string(mi) + "9999, 28, 0, 0, 0, 0, 0, 0, 0, 0, 10, \"m\", 9, 0, 0.9996, 500000, 0",
         F::MapInfoCoordSys, "uden navn", false},
        {"GEOGCS[\"unnamed\",DATUM[\"MIF 999,45,0,0,0\",SPHEROID[\"OSU91A\",6378136.3,298.25722],"
         "TOWGS84[0,0,0,0,0,0,0]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]",
         F::Text, "uden navn", false},
        {"GEOGCS[\"unnamed\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
         "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]",
         F::Text, "WGS 84 (CRS84) (OGC:CRS84)", false},
        {"GEOGCS[\"unnamed\",DATUM[\"D_xyz\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
         "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]",
         F::Text, "uden navn", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.declared);
        const DeclaredSystem declared(m.settings, r.declared, r.form);
        EXPECT_EQ(declared.name(), r.named.substr(0, 80)); // a refused one by its first 80
        EXPECT_EQ(declared.refused(), r.refused);
    }
}

} // namespace declared_systems_test
} // namespace zov::kuz
