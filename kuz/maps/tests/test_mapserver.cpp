// A real map server behind a loopback HTTP server: every request our code builds (WMS
// 1.1.1 and 1.3.0, WFS 1.1, WCS 1.0, the capabilities of each) is answered by MapServer
// run as a CGI program over a map file, a height raster, a road layer and a picture with
// the world file our picture code writes, all made in the set-up. What comes back is read
// by our capabilities reader, GML reader and grid loader and checked against GDAL's own
// reading; map2img renders the picture by our world file. Nothing reaches any host but
// loopback.

#include "kuz/exchange/gml_reader.h"
#include "kuz/maps/capabilities.h"
#include "kuz/maps/http_download.h"
#include "kuz/maps/service_answers.h"
#include "kuz/maps/service_requests.h"
#include "kuz/maps/tests/mapserver_cgi.h"
#include "kuz/maps/wms_requests.h"
#include "kuz/model/model.h"
#include "kuz/model/picture_list.h"
#include "kuz/model/terrain.h"
#include "kuz/terrain/grid_tiles.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zov::kuz {
namespace {

namespace fs = std::filesystem;
using test_support::onPath;
using test_support::readFile;
using test_support::runProgram;
using test_support::writeFile;

// The area of the test data: 200 x 100 metres in UTM zone 32 (ETRS89).
constexpr double west = 500000, south = 6100000, east = 500200, north = 6100100;
// The picture: 100 x 50 pixels of 2 metres, red west of this easting, blue east of it.
constexpr double colourEdge = 500100;

// The height of the raster's 1-metre cell (column, row from the north-west corner):
// constant over blocks of 2 x 2 cells, so that a coverage of 2-metre cells has exact values.
double height(int column, int row) {
    return 10 + (row / 2) * 0.5 + (column / 2) * 0.25;
}

struct GdalRaster {
    explicit GdalRaster(const fs::path& file) {
        GDALAllRegister();
        handle = GDALOpen(file.c_str(), GA_ReadOnly);
    }
    ~GdalRaster() {
        if (handle)
            GDALClose(handle);
    }
    int width() const { return GDALGetRasterXSize(handle); }
    int height() const { return GDALGetRasterYSize(handle); }
    // The pixel's bands (up to 3), as numbers.
    std::vector<double> pixel(int column, int row) const {
        std::vector<double> out;
        for (int b = 1; b <= std::min(3, GDALGetRasterCount(handle)); ++b) {
            double v = 0;
            if (GDALRasterIO(GDALGetRasterBand(handle, b), GF_Read, column, row, 1, 1, &v, 1, 1,
                             GDT_Float64, 0, 0) != CE_None)
                return {};
            out.push_back(v);
        }
        return out;
    }
    GDALDatasetH handle = nullptr;
};

class MapServer : public ::testing::Test {
protected:
    static bool available() { return onPath("mapserv") && onPath("map2img"); }

    void SetUp() override {
        ZOV_REQUIRE_PEER(available(), "mapserv, map2img (cgi-mapserver, mapserver-bin)");
        std::string pattern = (fs::temp_directory_path() / "zov-mapserver-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        GDALAllRegister();
        makeHeights();
        makePicture();
        writeFile(dir / "veje.geojson",
                  R"({"type":"FeatureCollection","features":[)"
                  R"({"type":"Feature","properties":{"navn":"Skolevej"},"geometry":)"
                  R"({"type":"LineString","coordinates":[[500010,6100010],[500050,6100030],)"
                  R"([500190,6100090]]}},)"
                  R"({"type":"Feature","properties":{"navn":"Uden for"},"geometry":)"
                  R"({"type":"LineString","coordinates":[[501000,6101000],[501010,6101010]]}}]})");
        writeFile(dir / "info.html", "<!-- MapServer Template -->\nVej: [navn]\n");
        writeMapServerConfig(dir / "mapserver.conf");
        writeMapFile();
        server = std::make_unique<MapServerCgi>(dir / "proeve.map", dir / "mapserver.conf");
    }
    void TearDown() override {
        server.reset();
        if (!dir.empty())
            fs::remove_all(dir);
    }

    void makeHeights() {
        GDALDriverH tiff = GDALGetDriverByName("GTiff");
        GDALDatasetH d =
            GDALCreate(tiff, (dir / "dhm.tif").c_str(), 200, 100, 1, GDT_Float32, nullptr);
        double transform[6] = {west, 1, 0, north, 0, -1};
        GDALSetGeoTransform(d, transform);
        GDALSetProjection(d, utm32().c_str());
        std::vector<float> values(200 * 100);
        for (int row = 0; row < 100; ++row)
            for (int column = 0; column < 200; ++column)
                values[static_cast<std::size_t>(row * 200 + column)] =
                    static_cast<float>(height(column, row));
        ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(d, 1), GF_Write, 0, 0, 200, 100, values.data(),
                               200, 100, GDT_Float32, 0, 0),
                  CE_None);
        GDALClose(d);
    }
    // The picture as our picture code saves it: a PNG with the world file of its box.
    void makePicture() {
        GDALDatasetH mem =
            GDALCreate(GDALGetDriverByName("MEM"), "", 100, 50, 3, GDT_Byte, nullptr);
        for (int band = 1; band <= 3; ++band) {
            std::vector<unsigned char> v(100 * 50);
            for (int row = 0; row < 50; ++row)
                for (int column = 0; column < 100; ++column)
                    v[static_cast<std::size_t>(row * 100 + column)] =
                        column < 50 ? (band == 1 ? 220 : 20) : (band == 3 ? 220 : 20);
            ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(mem, band), GF_Write, 0, 0, 100, 50, v.data(),
                                   100, 50, GDT_Byte, 0, 0),
                      CE_None);
        }
        GDALDatasetH png =
            GDALCreateCopy(GDALGetDriverByName("PNG"), (dir / "ortofoto.png").c_str(), mem, 0,
                           nullptr, nullptr, nullptr);
        ASSERT_NE(png, nullptr);
        GDALClose(png);
        GDALClose(mem);
        // The model box of the picture ("EN": xp is the negated easting).
        ASSERT_TRUE(writeWorldFileOfBox((dir / "ortofoto.png").string(), 100, 50,
                                        view_type{-east, south, -west, north, 0}, "EN"));
    }
    static std::string utm32() {
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(srs, 25832);
        char* wkt = nullptr;
        OSRExportToWkt(srs, &wkt);
        std::string out = wkt;
        CPLFree(wkt);
        OSRDestroySpatialReference(srs);
        return out;
    }
    void writeMapFile() {
        const std::string d = dir.string();
        // The map's extent names the centres of its corner pixels (the server's way), so
        // that its 400 x 200 pixels of half a metre cover the area edge to edge; the
        // capabilities state the area itself.
        writeFile(dir / "proeve.map", R"(MAP
  NAME "proeve"
  EXTENT 500000.25 6100000.25 500199.75 6100099.75
  SIZE 400 200
  UNITS METERS
  IMAGETYPE png
  IMAGECOLOR 255 255 255
  PROJECTION "init=epsg:25832" END
  OUTPUTFORMAT
    NAME "tif"
    DRIVER "GDAL/GTiff"
    MIMETYPE "image/tiff"
    IMAGEMODE FLOAT32
    EXTENSION "tif"
  END
  WEB
    METADATA
      "ows_title" "Proeve"
      "ows_onlineresource" ")" + server_placeholder +
                                          R"("
      "ows_srs" "EPSG:25832 EPSG:4326"
      "ows_extent" "500000 6100000 500200 6100100"
      "ows_enable_request" "*"
      "wcs_label" "Proeve"
      "wfs_getfeature_formatlist" "gml2,gml3"
      "wms_feature_info_mime_type" "text/html"
    END
  END
  LAYER
    NAME "ortofoto"
    TYPE RASTER
    STATUS ON
    DATA ")" + d + R"(/ortofoto.png"
    METADATA "ows_title" "Ortofoto" END
  END
  LAYER
    NAME "dhm"
    TYPE RASTER
    STATUS OFF
    DATA ")" + d + R"(/dhm.tif"
    PROJECTION "init=epsg:25832" END
    METADATA
      "ows_title" "Terraen"
      "wcs_label" "Terraen"
      "wcs_formats" "tif"
      "wcs_rangeset_name" "hoejde"
      "wcs_rangeset_label" "hoejde"
      "wcs_bandcount" "1"
    END
  END
  LAYER
    NAME "veje"
    TYPE LINE
    STATUS OFF
    CONNECTIONTYPE OGR
    CONNECTION ")" + d + R"(/veje.geojson"
    PROJECTION "init=epsg:25832" END
    TEMPLATE ")" + d + R"(/info.html"
    TOLERANCE 6
    TOLERANCEUNITS pixels
    METADATA
      "wms_include_items" "all"
      "ows_title" "Veje"
      "gml_include_items" "all"
      "wfs_featureid" "navn"
    END
    CLASS STYLE COLOR 0 160 0 WIDTH 3 END END
  END
END
)");
    }

    // A picture's world file placement, for `file` of w x h pixels.
    static view_type placement(const std::string& file, int w, int h) {
        view_type box;
        const auto world = readWorldFile(file);
        EXPECT_TRUE(world);
        if (world) {
            EXPECT_TRUE(
                placementFromWorldFile(*world, w, h, box.xmin, box.ymin, box.xmax, box.ymax));
        }
        return box;
    }
    static bool isRed(const std::vector<double>& p) {
        return p.size() == 3 && p[0] > 150 && p[1] < 80 && p[2] < 80;
    }
    static std::string text(const std::vector<double>& p) {
        std::string out;
        for (double v : p)
            out += std::to_string(static_cast<int>(v)) + " ";
        return out;
    }
    static bool isBlue(const std::vector<double>& p) {
        return p.size() == 3 && p[0] < 80 && p[1] < 80 && p[2] > 150;
    }
    // A canvas of w x h pixels over the test area ("EN": world x is the negated easting).
    static MapCanvas canvas(int w, int h) {
        MapCanvas c;
        c.width = w;
        c.height = h;
        c.scale = 1000;
        c.screenToWorld = [w, h](double column, double row) {
            return std::pair<double, double>(-(west + column * (east - west) / w),
                                             north - row * (north - south) / h);
        };
        return c;
    }

    static inline const std::string server_placeholder = "http://127.0.0.1/cgi-bin/mapserv?";
    fs::path dir;
    std::unique_ptr<MapServerCgi> server;
};

TEST_F(MapServer, CapabilitiesOfEachServiceAreReadFromTheServersAnswer) {
    struct Case {
        const char* what;
        ServiceKind kind;
        std::string address;
        std::vector<std::string> themes;
    };
    base::WMS_Type wms;
    wms.URL = server->url();
    base::WFS_Type wfs;
    wfs.URL = server->url("?SERVICE=WFS");
    wfs.Wmtver = "VERSION=1.1.0";
    base::WCS_Type wcs;
    wcs.URL = server->url();
    std::vector<Case> cases;
    wms.Wmtver = "VERSION=1.1.1";
    cases.push_back({"WMS 1.1.1 (a document with a DTD)",
                     ServiceKind::Wms,
                     wmsCapabilitiesRequest(wms),
                     {"proeve", "ortofoto", "dhm", "veje"}});
    wms.Wmtver = "VERSION=1.3.0";
    cases.push_back({"WMS 1.3.0",
                     ServiceKind::Wms,
                     wmsCapabilitiesRequest(wms),
                     {"proeve", "ortofoto", "dhm", "veje"}});
    cases.push_back({"WFS 1.1.0", ServiceKind::Wfs, wfsCapabilitiesRequest(wfs), {"veje"}});
    cases.push_back({"WCS 1.0.0", ServiceKind::Wcs, wcsCapabilitiesRequest(wcs), {"dhm"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequest request;
        request.address = c.address;
        const HttpResult got = httpGetToMemory(request);
        ASSERT_TRUE(got.ok) << got.statusLine << " " << got.error;
        const Capabilities themes = readCapabilities(c.kind, CapabilityKind::Themes, got.body);
        ASSERT_TRUE(themes.read) << got.body.substr(0, 400);
        std::vector<std::string> names;
        for (const Theme& t : themes.themes)
            names.push_back(t.name);
        for (const std::string& name : c.themes)
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        if (c.kind != ServiceKind::Wms)
            continue;
        const Capabilities systems =
            readCapabilities(c.kind, CapabilityKind::ReferenceSystems, got.body);
        EXPECT_NE(std::find(systems.referenceSystems.begin(), systems.referenceSystems.end(),
                            "EPSG:25832"),
                  systems.referenceSystems.end());
        // The box the server states for the system is the map's extent.
        const auto box = std::find_if(systems.boxes.begin(), systems.boxes.end(),
                                      [](const SourceBox& b) { return b.refSys == "EPSG:25832"; });
        ASSERT_NE(box, systems.boxes.end());
        EXPECT_NEAR(box->minx, west, 1e-6);
        EXPECT_NEAR(box->miny, south, 1e-6);
        EXPECT_NEAR(box->maxx, east, 1e-6);
        EXPECT_NEAR(box->maxy, north, 1e-6);
        const Capabilities formats = readCapabilities(c.kind, CapabilityKind::Formats, got.body);
        EXPECT_NE(std::find(formats.formats.begin(), formats.formats.end(), "image/png"),
                  formats.formats.end());
    }
}

TEST_F(MapServer, AMapOfTheViewArrivesAndIsPlacedWhereTheServerDrewIt) {
    ZOV_REQUIRE_PEER(onPath("gdalinfo"), "gdalinfo (gdal-bin)");
    for (const char* version : {"VERSION=1.1.1", "VERSION=1.3.0"}) {
        SCOPED_TRACE(version);
        base::WMS_Type s;
        s.Navn = "Lokal";
        s.URL = server->url();
        s.Wmtver = version;
        s.RefSys = "EPSG:25832";
        s.Layers = "ortofoto";
        s.imageType = "image/png";
        s.minScale = s.maxScale = "0";
        const std::string temp = dir.string() + "/";
        const auto requests = viewGetMapRequests(s, canvas(400, 200), "EPSG:25832", temp, 1.0);
        ASSERT_EQ(requests.size(), 1u);
        const GetMapRequest& r = requests[0];
        HttpRequest h;
        h.address = r.address;
        h.contentType = s.imageType;
        const HttpResult got = httpGetData(h, r.file);
        ASSERT_TRUE(got.ok) << got.statusLine << " " << got.error;
        const auto info = runProgram({"gdalinfo", r.file});
        ASSERT_EQ(info.exitCode, 0) << info.out << readFile(r.file).substr(0, 400);
        EXPECT_NE(info.out.find("Driver: PNG/"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("Size is 400, 200"), std::string::npos) << info.out;
        // The world file written as the download task writes it places the picture on
        // the view; the colour edge of the server's picture lies at its easting.
        ASSERT_TRUE(writeWorldFile(r.file, r.width, r.height, r.boxWidth, r.top, r.left, "EN"));
        const view_type box = placement(r.file, r.width, r.height);
        EXPECT_NEAR(box.xmin, -east, 1e-6);
        EXPECT_NEAR(box.xmax, -west, 1e-6);
        EXPECT_NEAR(box.ymin, south, 1e-6);
        EXPECT_NEAR(box.ymax, north, 1e-6);
        const GdalRaster map(r.file);
        const int edge = static_cast<int>(std::lround((colourEdge - west) / (east - west) * 400));
        EXPECT_TRUE(isRed(map.pixel(edge - 1, 100))) << text(map.pixel(edge - 1, 100));
        EXPECT_TRUE(isBlue(map.pixel(edge, 100))) << text(map.pixel(edge, 100));
    }
}

// A tall, narrow area whose sides are no whole number of pixels (0.9 m at 0.5 m a pixel
// rounds to 2 columns, 115 m to 230 rows): the picture's world file puts the server's
// picture where it drew it, the bottom edge of the orthophoto on its northing. With the
// pixel size taken from the width alone the edge came 9.5 m too high.
TEST_F(MapServer, AnAreaPictureIsPlacedWhereTheServerDrewIt) {
    ZOV_REQUIRE_PEER(onPath("gdalinfo"), "gdalinfo (gdal-bin)");
    for (const char* version : {"VERSION=1.1.1", "VERSION=1.3.0"}) {
        SCOPED_TRACE(version);
        base::WMS_Type s;
        s.Navn = "Lokal";
        s.URL = server->url();
        s.Wmtver = version;
        s.RefSys = "EPSG:25832";
        s.Layers = "ortofoto";
        s.imageType = "image/png";
        s.minScale = s.maxScale = s.maxWidth = s.maxHeight = "0";
        const std::string file = (dir / "omraade.png").string();
        // World corners ("EN": x is the negated easting), the smaller first.
        const double c1x = -(west + 51.1), c2x = -(west + 50.2);
        const double c1y = south - 20, c2y = north - 5;
        const AreaGetMap area =
            areaGetMapRequest(s, c1x, c1y, c2x, c2y, 0.5, 1000, "EPSG:25832", file);
        ASSERT_TRUE(area.request);
        const GetMapRequest& r = *area.request;
        ASSERT_EQ(r.width, 2);
        ASSERT_EQ(r.height, 230);
        HttpRequest h;
        h.address = r.address;
        h.contentType = s.imageType;
        const HttpResult got = httpGetData(h, r.file);
        ASSERT_TRUE(got.ok) << got.statusLine << " " << got.error;
        ASSERT_TRUE(writeWorldFile(r.file, r.width, r.height, r.boxWidth, r.top, r.left, "EN"));
        const view_type box = placement(r.file, r.width, r.height);
        const GdalRaster map(r.file);
        ASSERT_EQ(map.height(), 230);
        int firstWhite = -1;
        for (int row = 0; row < map.height() && firstWhite < 0; ++row) {
            const std::vector<double> p = map.pixel(0, row);
            if (p.size() == 3 && p[0] > 240 && p[1] > 240 && p[2] > 240)
                firstWhite = row;
        }
        ASSERT_GT(firstWhite, 0);
        const double pixelHeight = (box.ymax - box.ymin) / map.height();
        const double edgeNorthing = box.ymax - firstWhite * pixelHeight;
        EXPECT_NEAR(edgeNorthing, south, pixelHeight) << "row " << firstWhite;
        EXPECT_NEAR(box.ymax, c2y, 1e-6);
        EXPECT_NEAR(pixelHeight, 0.5, 1e-9);
        EXPECT_NEAR((box.xmax - box.xmin) / map.width(), 0.5, 1e-9);
    }
}

// A server's exception reports, as MapServer writes them for a WMS map of a layer it does
// not have and a WFS query of an unknown feature type: their messages, in one text.
TEST_F(MapServer, ExceptionReportsAreReadForTheirMessages) {
    struct Case {
        const char* what;
        std::string query;
        const char* said; // a part of the server's message
    };
    const Case cases[] = {
        {"WMS 1.1.1",
         "?VERSION=1.1.1&SERVICE=WMS&REQUEST=GetMap&SRS=EPSG:25832"
         "&BBOX=500000,6100000,500200,6100100&WIDTH=40&HEIGHT=20&FORMAT=image/png"
         "&LAYERS=findesikke&STYLES=&EXCEPTIONS=application/vnd.ogc.se_xml",
         "LAYERS"},
        {"WMS 1.3.0",
         "?VERSION=1.3.0&SERVICE=WMS&REQUEST=GetMap&CRS=EPSG:25832"
         "&BBOX=500000,6100000,500200,6100100&WIDTH=40&HEIGHT=20&FORMAT=image/png"
         "&LAYERS=findesikke&STYLES=&EXCEPTIONS=XML",
         "LAYERS"},
        {"WFS 1.0.0", "?SERVICE=WFS&VERSION=1.0.0&REQUEST=GetFeature&TYPENAME=findesikke",
         "findesikke"},
        {"WFS 1.1.0", "?SERVICE=WFS&VERSION=1.1.0&REQUEST=GetFeature&TYPENAME=findesikke",
         "findesikke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = (dir / "svar.xml").string();
        HttpRequest h;
        h.address = server->url(c.query);
        h.contentType = "text/xml";
        httpGetData(h, file); // the status may be an error; the body is the report
        ASSERT_TRUE(fs::exists(file)) << readFile(file);
        const ServiceAnswer answer = readServiceAnswer(file);
        ASSERT_EQ(answer.kind, ServiceAnswer::Kind::ExceptionReport) << readFile(file);
        EXPECT_NE(answer.text.find(c.said), std::string::npos) << answer.text;
        EXPECT_EQ(answer.text.find('<'), std::string::npos) << answer.text;
        const std::string shown = wmsNoPictureText(answer, "Lokal");
        EXPECT_EQ(
            shown.rfind("WMS-serveren Lokal sendte intet billede, men en fejlmeddelelse:\r\n", 0),
            0u)
            << shown;
        EXPECT_TRUE(wfsAnswerProblem(answer, "Veje"));
        fs::remove(file);
    }
}

TEST_F(MapServer, FeatureInformationAtAClickNamesTheRoadUnderIt) {
    // The road's middle vertex (500050, 6100030) as a pixel of a 400 x 200 canvas over the
    // area; a pixel far from it finds nothing. Both axis orders whose first world
    // coordinate is the negated easting.
    const int column = static_cast<int>((500050 - west) / (east - west) * 400);
    const int row = static_cast<int>((north - 6100030) / (north - south) * 200);
    struct Case {
        const char* axisOrder;
        const char* version;
        int x, y;
        bool found;
    };
    const Case cases[] = {{"NE", "VERSION=1.3.0", column, row, true},
                          {"EN", "VERSION=1.3.0", column, row, true},
                          {"EN", "VERSION=1.1.1", column, row, true},
                          {"EN", "VERSION=1.1.1", 390, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axisOrder) + " " + c.version + " " + std::to_string(c.x));
        base::WMS_Type s;
        // The request names the layers to ask (QUERY_LAYERS) but not the map's own; a
        // server that wants them too gets them from the source's address.
        s.URL = server->url("?LAYERS=veje&STYLES=");
        s.Wmtver = c.version;
        s.RefSys = "EPSG:25832";
        s.Layers = "veje";
        HttpRequest h;
        h.address = featureInfoAddress(s, canvas(400, 200), c.x, c.y, c.axisOrder, "EPSG:25832");
        const HttpResult got = httpGetToMemory(h);
        ASSERT_TRUE(got.ok) << got.statusLine << " " << got.error;
        EXPECT_EQ(got.body.find("Vej: Skolevej") != std::string::npos, c.found)
            << h.address << "\n"
            << got.body.substr(0, 400);
    }
}

TEST_F(MapServer, Map2imgDrawsThePictureWhereItsWorldFilePutsIt) {
    ZOV_REQUIRE_PEER(onPath("gdalinfo"), "gdalinfo (gdal-bin)");
    // The map of 400 x 200 pixels shows the picture's 2-metre pixels as 2 x 2 pixels:
    // red up to the edge's easting, blue from it.
    const fs::path out = dir / "kort.png";
    const auto run = runProgram(
        {"map2img", "-m", (dir / "proeve.map").string(), "-l", "ortofoto", "-o", out.string()},
        {"", "", dir});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto info = runProgram({"gdalinfo", out.string()});
    ASSERT_EQ(info.exitCode, 0) << info.out;
    EXPECT_NE(info.out.find("Size is 400, 200"), std::string::npos) << info.out;
    const GdalRaster map(out);
    for (int row : {0, 100, 199}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(isRed(map.pixel(0, row))) << text(map.pixel(0, row));
        EXPECT_TRUE(isRed(map.pixel(199, row))) << text(map.pixel(199, row));
        EXPECT_TRUE(isBlue(map.pixel(200, row))) << text(map.pixel(200, row));
        EXPECT_TRUE(isBlue(map.pixel(399, row))) << text(map.pixel(399, row));
    }
}

TEST_F(MapServer, FeaturesOfTheBoxAreReadIntoTheDrawing) {
    struct Case {
        const char* what;
        const char* version; // empty: the default, 1.0.0 (GML 2)
        bool simpleFilter;
    };
    const Case cases[] = {{"1.1.0, OGC filter", "VERSION=1.1.0", false},
                          {"1.1.0, plain BBOX", "VERSION=1.1.0", true},
                          {"1.0.0, OGC filter", "", false},
                          {"1.0.0, plain BBOX", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        base::WFS_Type s;
        s.Navn = "Veje";
        s.URL = server->url("?SERVICE=WFS");
        s.Wmtver = c.version;
        s.RefSys = "EPSG:25832";
        s.Layers = "veje";
        s.GeomFields = "msGeometry";
        s.simpleFilter = c.simpleFilter;
        s.kode = "200";
        s.minScale = s.maxScale = "0";
        const auto address = featureAddress(s, {-west, south}, {-east, north}, 1000);
        ASSERT_TRUE(address);
        const std::string file = (dir / "wfs_Veje.gml").string();
        HttpRequest h;
        h.address = *address;
        h.contentType = "text/xml";
        const HttpResult got = httpGetData(h, file);
        ASSERT_TRUE(got.ok) << got.statusLine << " " << got.error;
        Model model;
        GmlOptions options;
        options.themeList = s.Layers;
        options.defaultCode = s.kode;
        options.nameToCode = false;
        options.wfsOrigin = true;
        ASSERT_EQ(readGml(model, file, options), 3) << readFile(file).substr(0, 1500);
        // The road inside the box, vertex by vertex; the one outside is not sent.
        const std::vector<std::pair<double, double>> road = {
            {500010, 6100010}, {500050, 6100030}, {500190, 6100090}};
        std::size_t i = 0;
        for (const punkttype* p = model.pointHead; p; p = p->next, ++i) {
            ASSERT_LT(i, road.size());
            EXPECT_NEAR(p->xp, -road[i].first, 1e-6);
            EXPECT_NEAR(p->yp, road[i].second, 1e-6);
            EXPECT_EQ(p->oprind.view(), "wfs");
        }
        EXPECT_EQ(i, road.size());
    }
}

// A server that answers in WGS84 (WFS 1.1 names it "EPSG:4326" and 2.0 by its URN, both
// latitude first): the features land in the project's UTM32 where the road lies, not as
// degrees.
TEST_F(MapServer, FeaturesInAnotherSystemAreTransformed) {
    for (const char* version : {"VERSION=1.1.0", "VERSION=2.0.0"}) {
        SCOPED_TRACE(version);
        base::WFS_Type s;
        s.Navn = "Veje";
        s.URL = server->url("?SERVICE=WFS");
        s.Wmtver = version;
        s.RefSys = "EPSG:25832";
        s.Layers = "veje";
        s.GeomFields = "msGeometry";
        s.simpleFilter = true;
        s.minScale = s.maxScale = "0";
        const auto address = featureAddress(s, {-west, south}, {-east, north}, 1000);
        ASSERT_TRUE(address);
        const std::string file = (dir / "wfs_wgs.gml").string();
        HttpRequest h;
        // The map's own system comes first; asked for WGS84, the server answers as one
        // whose default that is.
        h.address = *address + "&SRSNAME=EPSG:4326";
        h.contentType = "text/xml";
        ASSERT_TRUE(httpGetData(h, file).ok);
        ASSERT_NE(readFile(file).find("4326\""), std::string::npos)
            << readFile(file).substr(0, 1500);
        Model model;
        model.settings.coordinateSystemName = "UTM";
        model.settings.zone = "32";
        GmlOptions options;
        options.themeList = s.Layers;
        options.wfsOrigin = true;
        ASSERT_EQ(readGml(model, file, options), 3) << readFile(file).substr(0, 1500);
        const std::vector<std::pair<double, double>> road = {
            {500010, 6100010}, {500050, 6100030}, {500190, 6100090}};
        std::size_t i = 0;
        // The server writes six decimals of a degree: within 6 cm.
        for (const punkttype* p = model.pointHead; p && i < road.size(); p = p->next, ++i) {
            EXPECT_NEAR(-p->xp, road[i].first, 0.06);
            EXPECT_NEAR(p->yp, road[i].second, 0.06);
        }
        EXPECT_EQ(i, road.size());
    }
}

TEST_F(MapServer, ACoverageArrivesAsTheHeightGridOfTheArea) {
    ZOV_REQUIRE_PEER(onPath("gdalinfo"), "gdalinfo (gdal-bin)");
    base::WCS_Type s;
    s.Navn = "Terraen";
    s.URL = server->url();
    s.Wmtver = "VERSION=1.0.0";
    s.RefSys = "EPSG:25832";
    s.Layers = "dhm";
    s.CellSize = "2";
    s.minScale = s.maxScale = "0";
    // The area's corners in world coordinates, smaller first (x is the negated easting):
    // 100 x 60 metres from the north-west corner.
    const auto r =
        areaCoverageRequest(s, -(west + 100), north - 60, -west, north, 2, 1000, "EPSG:25832");
    ASSERT_TRUE(r);
    EXPECT_EQ(s.imageType, "tif");
    const std::string file = (dir / "Terraen.tif").string();
    HttpRequest h;
    h.address = r->address;
    h.contentType = s.imageType;
    const HttpResult got = httpGetData(h, file);
    ASSERT_TRUE(got.ok) << got.statusLine << " " << got.error;
    const auto info = runProgram({"gdalinfo", file});
    ASSERT_EQ(info.exitCode, 0) << info.out << readFile(file).substr(0, 400);
    EXPECT_NE(info.out.find("Driver: GTiff/"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Size is 50, 30"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Type=Float32"), std::string::npos) << info.out;

    // Loaded as the terrain grid: the height at a cell's centre is the raster's (the
    // grid's heights stand at the cell centres, so the outer half cells are left out).
    Model model;
    const auto corners =
        getDTMFile(model, file, [](Picture_type&, const std::vector<std::uint8_t>&, int, int) {});
    ASSERT_TRUE(corners);
    // The grid covers the area asked for.
    EXPECT_NEAR(corners->x1, -west, 1e-6);
    EXPECT_NEAR(corners->y1, north - 60, 1e-6);
    EXPECT_NEAR(corners->x2, -(west + 100), 1e-6);
    EXPECT_NEAR(corners->y2, north, 1e-6);
    for (const auto& [column, row] : {std::pair{1, 1}, std::pair{10, 5}, std::pair{48, 28}}) {
        SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
        const double easting = west + 2 * column + 1, northing = north - 2 * row - 1;
        const auto z = terrainHeightAt(model, -easting, northing);
        ASSERT_TRUE(z);
        EXPECT_NEAR(*z, height(2 * column, 2 * row), 1e-4);
    }
}

} // namespace
} // namespace zov::kuz
