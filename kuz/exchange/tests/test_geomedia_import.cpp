// The GeoMedia script with its optional keys, the converter started through the runner
// only when configured, its catalogue loaded and removed; and grid cells as points.

#include "base/core/record_lines.h"
#include "base/core/terrain_grid.h"
#include "kuz/exchange/geomedia_import.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "platform/paths.h"
#include "platform/process/process_runner.h"

namespace zov::kuz {
namespace geomedia_import_test {

using namespace testing;

class GeoMedia : public ImportTest {};

// Stands in for the converter: records its request and writes the result catalogue.
class FakeConverter : public platform::ProcessRunner {
public:
    std::vector<platform::ProcessRequest> requests;
    std::string result;
    bool run(const platform::ProcessRequest& r, std::string*) override {
        requests.push_back(r);
        if (!result.empty())
            writeBytes(r.workingFolder + "/Gmwctemp.pkt", result);
        return true;
    }
};

TEST_F(GeoMedia, ScriptKeys) {
    GeoMediaSettings s;
    s.connection = " c:\\data\\kort.mdb ";
    s.table = "Skel";
    s.code = "100";
    const auto plain = geoMediaScript(s, "/w/", "1,2,3,4");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain,
              "<INIT>\r\n  INPUT_WAREHOUSE_TYPE = ACCESS\r\n  OUTPUT_WAREHOUSE_TYPE = ZOV\r\n"
              "  INPUT_CONNECTIONSTRING = c:\\data\\kort.mdb\r\n"
              "  OUTPUT_CONNECTIONSTRING = /w/\r\n  VALIDATE = TRUE\r\n  EXECUTE = TRUE\r\n"
              "  VERBOSE = TRUE\r\n  OVERWRITE = TRUE\r\n  APPEND = FALSE\r\n</INIT>\r\n"
              "<CONV>\r\n  <TABLES>\r\n    <TABLE>\r\n      SRCTABLE = \"Skel\"\r\n"
              "      DSTTABLE = \"Gmwctemp.pkt\"\r\n      GEOMETRYFIELD = \"AUTO\"\r\n"
              "      LEVEL = \"100\"\r\n      OVERWRITE = \"TRUE\"\r\n"
              "      APPEND = \"FALSE\"\r\n    </TABLE>\r\n  </TABLES>\r\n  <COLS>\r\n"
              "  *\r\n  </COLS>\r\n</CONV>\r\n");
    struct Case {
        const char* name;
        GeoMediaSettings s;
        std::vector<std::string> present;
    };
    GeoMediaSettings wfs = s, scaled = s;
    wfs.warehouseType = "WFS";
    scaled.scale = "0.5";
    scaled.connectInfo = "bruger";
    scaled.whereClause = "TYPE = 'X'";
    scaled.spatialFilter = true;
    const Case cases[] = {
        {"WFS writes the filter unticked", wfs, {"      SPATIALFILTER = \"1,2,3,4\"\r\n"}},
        {"optional keys",
         scaled,
         {"  INPUT_CONNECTIONINFO = bruger\r\n", "  COORDTRANS_INPUTSCALE  = 0.5\r\n",
          "      WHERECLAUSE = \"TYPE = 'X'\"\r\n", "      SPATIALFILTER = \"1,2,3,4\"\r\n"}},
    };
    for (const Case& c : cases) {
        const auto text = geoMediaScript(c.s, "/w/", "1,2,3,4");
        ASSERT_TRUE(text.has_value()) << c.name;
        for (const std::string& line : c.present)
            EXPECT_NE(text->find(line), std::string::npos) << c.name << ": " << line;
    }
    EXPECT_EQ(geoMediaFilterText(-200, 10, -100, 5), "100.000,5.000,200.000,10.000");

    // A quote or line break would end its value and start keys of its own.
    GeoMediaSettings bad = s;
    bad.whereClause = "A = \"x\"\r\n  EXECUTE = FALSE";
    EXPECT_FALSE(geoMediaScript(bad, "/w/", "").has_value());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Tegnet \" og linieskift kan ikke bruges i \"SQL Whereclause\".");
}

// In the private folder as it is named on disk, also under a project folder with Danish
// letters: the script, the converter's folder and the result are found by that name.
TEST_F(GeoMedia, ConverterOnlyWhenConfigured) {
    GeoMediaSettings s;
    s.table = "T";
    for (const std::filesystem::path& folder : {dir.path(), dir.path() / "Sag 2026 Åbyhøj"}) {
        SCOPED_TRACE(folder.string());
        std::filesystem::create_directories(folder);
        ui.port.clear();
        const std::string script = (folder / "Gmwctemp.txt").string();
        EXPECT_EQ(runGeoMediaImport(m, s, folder.string(), "", "0,0,1,1"), -1);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0], "Kan ikke starte program: Warehouseconverter.exe");
        ASSERT_TRUE(std::filesystem::exists(script));
        // The script names the folder to the converter in its own code page.
        EXPECT_NE(readBytes(script).find(platform::pathToText(folder.string() + "/")),
                  std::string::npos);

        FakeConverter converter;
        base::PointRecord p;
        p.number = "7";
        p.code = "1000";
        p.first = 10;
        p.second = 20;
        converter.result = base::formatPointRecord(p).line + "\r\n";
        platform::ProcessRunner* old = platform::setProcessRunner(&converter);
        const int n =
            runGeoMediaImport(m, s, folder.string(), "/opt/gm/Warehouseconverter.exe", "");
        platform::setProcessRunner(old);
        EXPECT_EQ(n, 1);
        ASSERT_EQ(converter.requests.size(), 1u);
        EXPECT_EQ(converter.requests[0].program, "/opt/gm/Warehouseconverter.exe");
        EXPECT_EQ(converter.requests[0].arguments, (std::vector<std::string>{script}));
        EXPECT_EQ(converter.requests[0].workingFolder, folder.string());
        EXPECT_TRUE(converter.requests[0].wait);
        EXPECT_FALSE(std::filesystem::exists(folder / "Gmwctemp.pkt"));
        EXPECT_EQ(base::trimBlanks(m.pointTail->pktnr), "7");
        EXPECT_EQ(errors().size(), 1u); // the run without a converter's, no more
    }
}

TEST_F(GeoMedia, GridCellsBecomePoints) {
    base::TGrd grid = base::TGrd::CreateBase(10, 10, 1000, 2000, 2, 5);
    grid.null = -9999;
    grid.pts[0][0] = -9999;
    m.activeCode = "300";
    m.settings.task = "Opgave nummer 12";
    // 50 %: rows and columns 0, 2, 4, 6, 8.
    EXPECT_EQ(gridToPoints(m, grid, 2), 25);
    EXPECT_EQ(m.pointCount, 25);
    const punkttype* first = m.pointHead;
    EXPECT_TRUE(base::isUndefinedReal(first->zp)); // a no-data cell is a point without height
    EXPECT_DOUBLE_EQ(first->xp, -1001);
    EXPECT_DOUBLE_EQ(first->yp, 2001);
    // The task name as origin, its blank made "_": a blank would split the saved line.
    EXPECT_EQ(base::trimBlanks(first->oprind), "Opgave_num");
    EXPECT_EQ(base::trimBlanks(first->pkode), "3000");
    EXPECT_DOUBLE_EQ(m.pointTail->xp, -(1000 + 8.5 * 2));
    EXPECT_DOUBLE_EQ(m.pointTail->yp, 2000 + 8.5 * 2);
    EXPECT_DOUBLE_EQ(m.pointTail->zp, 5);
    EXPECT_EQ(base::trimBlanks(m.pointTail->pktnr), "25");

    // The command: the density asked, cancel imports nothing; a bad file says so.
    ASSERT_TRUE(grid.savefile(dir.file("g.asc")).ok);
    Model fresh;
    ui.port.answerCancel();
    EXPECT_EQ(importGridPoints(fresh, dir.file("g.asc")), 0);
    ui.port.answerChoice(3);
    EXPECT_EQ(importGridPoints(fresh, dir.file("g.asc")), 4);
    writeBytes(dir.file("bad.asc"), "ncols x\n");
    EXPECT_EQ(importGridPoints(fresh, dir.file("bad.asc")), -1);
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back().rfind("Bitmap fejl", 0), 0u);
}

} // namespace geomedia_import_test
} // namespace zov::kuz
