// A geographic project (kelu.par entry 2 "GEO") holds degrees: every road that writes its
// coordinates keeps them to 1 mm on the ground even at entry 49's default 3 decimals (which
// would round by 60-110 m). Each road's file is read back by its own reader or by ogrinfo.

#include "base/core/number_format.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "kuz/exchange/mif_files.h"
#include "kuz/exchange/shape_files.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "tests/support/peers.h"

#include <functional>

namespace zov::kuz {
namespace geographic_projects_test {

using namespace testing;

constexpr double lon = 10.2071234567, lat = 56.1567891234;

// Metres on the ground between two positions in degrees, near the test's latitude.
double groundDistance(double lon1, double lat1, double lon2, double lat2) {
    const double metresPerDegree = 111320.0;
    const double dx = (lon1 - lon2) * metresPerDegree * std::cos(lat * M_PI / 180);
    const double dy = (lat1 - lat2) * metresPerDegree;
    return std::hypot(dx, dy);
}

class GeographicProject : public ::testing::Test {
protected:
    void SetUp() override {
        saved = base::projectParameters();
        base::projectParameters().setValue(2, "GEO");
        base::projectParameters().setValue(49, "3");
        base::applyProjectParameters();
        m.settings.coordinateSystemName = "GEO";
        m.settings.axisOrder = base::settings().axisOrder;
        addPoint(m, "1", "100", -lon, lat, 12.5);
    }
    void TearDown() override {
        base::projectParameters() = saved;
        base::applyProjectParameters();
    }
    base::ProjectParameters saved;
    ScriptedUi ui;
    TempFolder dir;
    Model m;
};

TEST_F(GeographicProject, EveryRoadKeepsAMillimetre) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    const auto catalogue = [&]() -> std::pair<double, double> {
        Model back;
        back.settings = m.settings;
        LoadOptions load;
        load.showWait = false;
        EXPECT_TRUE(loadCatalogueText(back, formatCatalogue(m, false), "geo.pkt", load));
        return back.pointHead ? std::pair{-back.pointHead->xp, back.pointHead->yp}
                              : std::pair{0.0, 0.0};
    };
    const auto shapefile = [&] {
        ShapeExportOptions o;
        o.kind = 1;
        EXPECT_TRUE(writeShapeFile(m, dir.file("geo.shp"), o));
        return ogrFirstPoint(dir.file("geo.shp"));
    };
    const auto mif = [&] {
        MifWriteOptions o;
        o.outputFolder = dir.path().string();
        o.coordSysLine = "CoordSys Earth Projection 1, 104";
        o.resultFile = dir.file("zov2mif.res");
        EXPECT_TRUE(exportMifMid(m, o).has_value());
        return ogrFirstPoint(dir.file("100.mif"));
    };
    const auto mifImport = [&]() -> std::pair<double, double> {
        ogrFile(
            dir.file("ind.mif"), "MapInfo File",
            R"({"type":"Feature","properties":{"N":"a"},"geometry":{"type":"Point","coordinates":[)" +
                platform::fixedText(lon, 0, 10) + "," + platform::fixedText(lat, 0, 10) + "]}}",
            {"-dsco", "FORMAT=MIF", "-a_srs", "EPSG:4326"});
        Model in;
        in.settings = m.settings;
        MifReadOptions o;
        o.axisMode = mifAxisModeFor(m.settings.axisOrder); // what the dialog proposes
        EXPECT_GT(importMifMid(in, dir.file("ind.mif"), o), 0);
        return in.pointHead ? std::pair{-in.pointHead->xp, in.pointHead->yp} : std::pair{0.0, 0.0};
    };
    const struct {
        const char* name;
        std::function<std::pair<double, double>()> written;
    } rows[] = {
        {"katalog", catalogue},
        {"shapefil", shapefile},
        {"MIF-eksport", mif},
        {"MIF-import", mifImport},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto [x, y] = r.written();
        EXPECT_LT(groundDistance(x, y, lon, lat), 0.001)
            << platform::fixedText(x, 0, 10) << " " << platform::fixedText(y, 0, 10);
    }
    EXPECT_TRUE(ui.port.texts(platform::UiCallKind::ShowError).empty())
        << ui.port.texts(platform::UiCallKind::ShowError).front();
}

} // namespace geographic_projects_test
} // namespace zov::kuz
