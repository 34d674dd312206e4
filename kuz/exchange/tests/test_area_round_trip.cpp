// Areas with 0, 1 and 2 holes and an area of two islands, made by ogr2ogr as shapefile,
// TAB, MIF and KML, imported and exported again by the editor: every polygon the peers
// read back is valid (shapely) and the same as the source, whatever the ring order in the
// model. The areas lie at survey coordinates.

#include "base/core/project_settings.h"
#include "kuz/exchange/kml_reader.h"
#include "kuz/exchange/kml_writer.h"
#include "kuz/exchange/mif_files.h"
#include "kuz/exchange/shape_files.h"
#include "kuz/exchange/tab_files.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "kuz/exchange/tests/fake_transform.h"
#include "platform/number_text.h"
#include "tests/support/peers.h"

#include <functional>

namespace zov::kuz {
namespace {

using namespace testing;
using test_support::runProgram;

// A square ring as GeoJSON, scaled: corners (e, n) and (e + size, n + size).
std::string square(double e, double n, double size, double scale) {
    const auto p = [&](double x, double y) {
        return "[" + platform::fixedText(x * scale, 0, 9) + "," +
               platform::fixedText(y * scale, 0, 9) + "]";
    };
    return "[" + p(e, n) + "," + p(e + size, n) + "," + p(e + size, n + size) + "," +
           p(e, n + size) + "," + p(e, n) + "]";
}

// The four areas, in metres near (576000, 6225000), or scaled (KML's degrees of the fake
// transformation: a hundred-thousandth).
std::string areas(double scale) {
    constexpr double e = 576000, n = 6225000;
    const auto polygon = [&](const std::string& rings) {
        return R"({"type":"Feature","properties":{"navn":"a"},"geometry":{"type":"Polygon","coordinates":[)" +
               rings + "]}}";
    };
    return polygon(square(e, n, 100, scale)) + "," +
           polygon(square(e + 200, n, 100, scale) + "," + square(e + 220, n + 20, 20, scale)) +
           "," +
           polygon(square(e + 400, n, 100, scale) + "," + square(e + 410, n + 10, 20, scale) + "," +
                   square(e + 460, n + 10, 20, scale)) +
           "," +
           R"({"type":"Feature","properties":{"navn":"b"},"geometry":{"type":"MultiPolygon","coordinates":[[)" +
           square(e + 600, n, 50, scale) + "],[" + square(e + 700, n, 50, scale) + "," +
           square(e + 710, n + 10, 10, scale) + "]]}}";
}

// shapely: every feature of `ours` valid and equal to the same feature of `source`.
const char* compareScript = R"(
import json, sys
from shapely.geometry import shape
src = [shape(f["geometry"]) for f in json.load(open(sys.argv[1]))["features"]]
out = [shape(f["geometry"]) for f in json.load(open(sys.argv[2]))["features"]]
tol = float(sys.argv[3])
print(len(src), len(out))
for a, b in zip(src, out):
    same = a.symmetric_difference(b).area <= tol * a.area
    print(b.is_valid, same, len(b.interiors) if b.geom_type == "Polygon" else
          [len(p.interiors) for p in b.geoms])
)";

class AreaRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        m_order = base::settings().axisOrder;
        base::settings().axisOrder = "NE";
        model.settings.axisOrder = "NE";
        model.activeCode = "100";
    }
    void TearDown() override { base::settings().axisOrder = m_order; }

    // Our file read by ogr2ogr into GeoJSON and compared with the source.
    void expectSameAreas(const std::string& source, const std::string& ours,
                         const std::string& tolerance) {
        const std::string json = ours + ".geojson";
        const auto run = runProgram({"ogr2ogr", "-f", "GeoJSON", json, ours});
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const auto check =
            runProgram({"/usr/bin/python3", "-c", compareScript, source, json, tolerance});
        ASSERT_EQ(check.exitCode, 0) << check.out;
        EXPECT_EQ(check.out, "4 4\nTrue True 0\nTrue True 1\nTrue True 2\nTrue True [0, 1]\n")
            << ours;
    }
    void selectAll() {
        for (punkttype* p = model.pointHead; p; p = p->next)
            model.setSelected(p, true);
    }
    std::string sourceFile(double scale) {
        const std::string file = dir.file(scale == 1 ? "src.geojson" : "src_deg.geojson");
        writeBytes(file, R"({"type":"FeatureCollection","features":[)" + areas(scale) + "]}");
        return file;
    }

    ScriptedUi ui;
    TempFolder dir;
    Model model;
    FakeTransform trf;

private:
    std::string m_order;
};

TEST_F(AreaRoundTrip, ThroughEveryFormat) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    ZOV_REQUIRE_PEER(test_support::havePythonModule("shapely"), "python3-shapely");
    const std::string source = sourceFile(1);
    const std::string sourceDeg = sourceFile(1e-5);
    ShapeExportOptions shapeOut;
    shapeOut.kind = 10;
    shapeOut.table = false;
    MifWriteOptions mifOut;
    mifOut.outputFolder = dir.path().string();
    mifOut.codeSystem = '3';
    mifOut.coordSysLine = "CoordSys Earth Projection 8,104,\"m\",9,0,0.9996,500000,0";
    mifOut.resultFile = dir.file("zov2mif.res");

    struct Case {
        const char* name;
        std::string input;
        std::function<bool(Model&)> import;
        std::function<std::string(Model&)> write;
    };
    const auto shapeWrite = [&](Model& m) {
        const std::string out = dir.file("ud.shp");
        EXPECT_TRUE(writeShapeFile(m, out, shapeOut));
        return out;
    };
    const Case cases[] = {
        {"shapefile", "a.shp",
         [&](Model& m) { return readShapeFile(m, dir.file("a.shp"), "100", {}); }, shapeWrite},
        // There is no TAB writer: the areas read from TAB go out as a shapefile.
        {"TAB", "a.tab", [&](Model& m) { return readTabFile(m, dir.file("a.tab"), "100", {}); },
         shapeWrite},
        {"MIF", "a.mif",
         [&](Model& m) {
             MifReadOptions o;
             o.axisMode = mifAxisModeFor("NE");
             return importMifMid(m, dir.file("a.mif"), o) > 0;
         },
         [&](Model& m) {
             EXPECT_TRUE(exportMifMid(m, mifOut).has_value());
             return dir.file("100.mif");
         }},
        {"KML", "a.kml",
         [&](Model& m) { return readKmlFile(m, dir.file("a.kml"), "utm32nEwgs84", trf) > 0; },
         [&](Model& m) {
             KmlOptions o;
             const std::string out = dir.file("ud.kml");
             EXPECT_TRUE(writeKmlFile(m, out, "ud", "utm32nEwgs84", o, trf));
             return out;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool kml = std::string(c.name) == "KML";
        const std::string format = kml                                  ? "KML"
                                   : std::string(c.name) == "shapefile" ? "ESRI Shapefile"
                                                                        : "MapInfo File";
        // A MapInfo table without a system keeps only -1000 ... 1000.
        std::vector<std::string> extra;
        if (!kml)
            extra = {"-a_srs", "EPSG:25832"};
        if (std::string(c.name) == "MIF")
            extra.insert(extra.end(), {"-dsco", "FORMAT=MIF"});
        const std::string json = kml ? sourceDeg : source;
        const auto made = runProgram([&] {
            std::vector<std::string> a{"ogr2ogr", "-f", format, dir.file(c.input), json};
            a.insert(a.end(), extra.begin(), extra.end());
            return a;
        }());
        ASSERT_EQ(made.exitCode, 0) << made.out;
        Model m;
        m.settings.axisOrder = "NE";
        m.activeCode = "100";
        ASSERT_TRUE(c.import(m));
        for (punkttype* p = m.pointHead; p; p = p->next)
            m.setSelected(p, true);
        const std::string out = c.write(m);
        // Of each area: KML's degrees carry 15 digits, the others the metres as written.
        expectSameAreas(json, out, kml ? "1e-9" : "1e-12");
    }
    EXPECT_TRUE(ui.port.texts(platform::UiCallKind::ShowError).empty());
}

// The model's rings in the order older catalogues give them (hole first, then the outer
// ring, then an island): each writer still writes the hole as a hole.
TEST_F(AreaRoundTrip, HoleBeforeItsOuterRing) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    constexpr double e = 576000, n = 6225000;
    const auto ring = [&](double e0, double n0, double size, bool last) {
        // Model: xp = -east, yp = north (NE project).
        const double c[4][2] = {{e0, n0}, {e0 + size, n0}, {e0 + size, n0 + size}, {e0, n0 + size}};
        for (int i = 0; i < 4; ++i)
            addPoint(model, std::to_string(model.pointCount + 1),
                     i < 3  ? "100.1"
                     : last ? "100.8"
                            : "100.6",
                     -c[i][0], c[i][1]);
    };
    ring(e + 20, n + 20, 20, false);
    ring(e, n, 100, false);
    ring(e + 200, n, 50, true);
    ShapeExportOptions shapeOut;
    shapeOut.kind = 10;
    shapeOut.table = false;
    ASSERT_TRUE(writeShapeFile(model, dir.file("h.shp"), shapeOut));
    KmlOptions o;
    ASSERT_TRUE(writeKmlFile(model, dir.file("h.kml"), "h", "utm32nEwgs84", o, trf));
    MifWriteOptions mifOut;
    mifOut.outputFolder = dir.path().string();
    mifOut.codeSystem = '3';
    mifOut.coordSysLine = "CoordSys NonEarth Units \"m\" Bounds (0,0) (10000000,10000000)";
    mifOut.resultFile = dir.file("zov2mif.res");
    ASSERT_TRUE(exportMifMid(model, mifOut).has_value());
    for (const std::string& file : {dir.file("h.shp"), dir.file("h.kml"), dir.file("100.mif")}) {
        const auto g = ogrGeometries(file);
        ASSERT_EQ(g.size(), 1u) << file;
        // One multipolygon: the big square with its hole, and the island.
        EXPECT_EQ(g[0].rfind("MULTIPOLYGON", 0), 0u) << file << ": " << g[0];
        EXPECT_NE(g[0].find(")),(("), std::string::npos) << file << ": " << g[0];
        // "MULTIPOLYGON (", two polygons and three rings open six brackets.
        EXPECT_EQ(std::count(g[0].begin(), g[0].end(), '('), 6) << file << ": " << g[0];
    }
}

} // namespace
} // namespace zov::kuz
