// Shapefiles in and out: files written by ogr2ogr (and, for what it will not write, by
// shapelib itself) read into the model, and exports read back by ogrinfo.

#include "kuz/exchange/shape_files.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "kuz/model/catalogue_geometry.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "kuz/model/tests/catalogue_fixture.h"
#include "kuz/model/tests/scripted_ui.h"
#include "kuz/model/tests/table_codes.h"
#include "platform/number_text.h"
#include "tests/support/locked_folder.h"
#include "tests/support/peers.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <limits>
#include <sstream>

namespace zov::kuz {
namespace shape_files_test {

using test_support::runProgram;

bool havePeers() {
    return runProgram({"ogr2ogr", "--version"}).exitCode == 0 &&
           runProgram({"ogrinfo", "--version"}).exitCode == 0;
}

// A shapefile made by ogr2ogr from GeoJSON features.
void ogrShapefile(const std::string& shp, const std::string& features,
                  const std::vector<std::string>& extra = {}) {
    testing::ogrFile(shp, "ESRI Shapefile", features, extra);
}

// Every point of the model: number, code, model axes, height, origin; info lines before
// the point that opens their block.
std::string dump(const Model& m) {
    std::ostringstream out;
    const infotype* lastBlock = nullptr;
    for (const punkttype* p = m.pointHead; p; p = p->next) {
        if (p->info && p->info != lastBlock) {
            for (const infotype* i = p->info; i; i = i->next) {
                if (i != p->info && i->seqStart)
                    break;
                out << "  " << i->info << "\n";
            }
            lastBlock = p->info;
        }
        out << base::trimBlanks(p->pktnr) << " " << base::trimBlanks(p->pkode) << " " << p->gkod
            << " " << p->xp << " " << p->yp << " "
            << (base::isUndefinedReal(p->zp) ? std::string("-") : platform::fixedText(p->zp, 0, 6))
            << " " << base::trimBlanks(p->oprind) << "\n";
    }
    return out.str();
}

class ShapeImport : public ::testing::Test {
protected:
    std::vector<std::string> errors() const {
        return ui.port.texts(platform::UiCallKind::ShowError);
    }
    testing::ScriptedUi ui;
    testing::TempFolder dir;
    Model m;
};

TEST_F(ShapeImport, DigitsByShapeType) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    // A polygon with a hole: parts at vertices 0 and 5 of 9.
    ogrShapefile(dir.file("flade.shp"),
                 R"({"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":)"
                 R"([[[0,0],[0,10],[10,10],[10,0],[0,0]],[[2,2],[4,2],[2,4],[2,2]]]}})");
    ogrShapefile(
        dir.file("punkt.shp"),
        R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[5,6]}},)"
        R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[7,8]}})");
    ogrShapefile(
        dir.file("linie3d.shp"),
        R"({"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":)"
        R"([[1,2,3.5],[4,5,6.25]]}})");
    // ogr2ogr writes no line of one vertex; shapelib does.
    {
        SHPHandle h = SHPCreate(dir.file("en.shp").c_str(), SHPT_ARC);
        double x = 3, y = 4;
        SHPObject* o = SHPCreateSimpleObject(SHPT_ARC, 1, &x, &y, nullptr);
        SHPWriteObject(h, -1, o);
        SHPDestroyObject(o);
        SHPClose(h);
    }
    struct Case {
        const char* file;
        const char* base;
        const char* expected;
    } cases[] = {
        // In the file's own order (ogr2ogr turns the outer ring clockwise).
        {"flade.shp", "200",
         "1 2001 1 -0 0 - 0\n2 2001 1 -0 10 - 0\n3 2001 1 -10 10 - 0\n4 2001 1 -10 0 - 0\n"
         "5 2006 6 -0 0 - 0\n6 2001 1 -2 2 - 0\n7 2001 1 -4 2 - 0\n8 2001 1 -2 4 - 0\n"
         "9 2008 8 -2 2 - 0\n"},
        {"punkt.shp", "300", "1 3000 0 -5 6 - 0\n2 3000 0 -7 8 - 1\n"},
        {"linie3d.shp", "400", "1 4001 1 -1 2 3.500000 0\n2 4009 9 -4 5 6.250000 0\n"},
        {"en.shp", "500", "1 5009 9 -3 4 - 0\n"},
    };
    for (const Case& c : cases) {
        Model model;
        ASSERT_TRUE(readShapeFile(model, dir.file(c.file), c.base, {})) << c.file;
        EXPECT_EQ(dump(model), c.expected) << c.file;
    }
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(ui.port.errors().empty());
}

TEST_F(ShapeImport, AttributesAreaFilterAndOrigins) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    // Three points, the middle one outside the filter; the last on the filter's edge.
    // Written as UTF-8 so that the letters come through the table's code page.
    ogrShapefile(dir.file("skel.shp"),
                 R"({"type":"Feature","properties":{"NAVN":"Åbyhøj","OPR":"GPS","H":12.5},)"
                 R"("geometry":{"type":"Point","coordinates":[100,200]}},)"
                 R"({"type":"Feature","properties":{"NAVN":"Ude","OPR":"TS","H":1},)"
                 R"("geometry":{"type":"Point","coordinates":[900,900]}},)"
                 R"({"type":"Feature","properties":{"NAVN":"Kant","OPR":"NIV","H":7.25},)"
                 R"("geometry":{"type":"Point","coordinates":[150,250]}})",
                 {"-lco", "ENCODING=UTF-8"});
    ShapeImportOptions o;
    o.swap = false;
    o.loadAttributes = true;
    o.includeFieldNames = true;
    o.originFromAttribute = true;
    o.originField = "opr";
    o.heightFromAttribute = true;
    o.heightField = " H ";
    o.areaFilter = true;
    o.minX = 0;
    o.maxX = 150;
    o.minY = 0;
    o.maxY = 250;
    ASSERT_TRUE(readShapeFile(m, dir.file("skel.shp"), "100", o));
    // Info lines padded to 40; the real field keeps ogr2ogr's 15 decimals.
    const auto info = [](std::string line) {
        line.resize(std::max<std::size_t>(line.size(), 40), ' ');
        return "  " + line + "\n";
    };
    EXPECT_EQ(dump(m), info("80 NAVN: \xC5"
                            "byh\xF8j") +
                           info("80 OPR: GPS") + info("80 H: 12.500000000000000") +
                           "1 1000 0 -200 100 12.500000 GPS\n" + info("80 NAVN: Kant") +
                           info("80 OPR: NIV") + info("80 H: 7.250000000000000") +
                           "2 1000 0 -250 150 7.250000 NIV\n");

    // A field named like the row's code gives the code of its shape.
    Model coded;
    ShapeImportOptions byField;
    byField.loadAttributes = true;
    ASSERT_TRUE(readShapeFile(coded, dir.file("skel.shp"), "OPR", byField));
    EXPECT_EQ(base::trimBlanks(coded.pointHead->pkode), "GPS0");
}

TEST_F(ShapeImport, DamagedFilesSayWhatWasRead) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    std::string features;
    for (int i = 0; i < 4; ++i)
        features += std::string(i ? "," : "") + R"({"type":"Feature","properties":{"N":)" +
                    std::to_string(i) + R"(},"geometry":{"type":"Point","coordinates":[)" +
                    std::to_string(i) + ",1]}}";
    ogrShapefile(dir.file("a.shp"), features);

    // Not a shapefile.
    EXPECT_FALSE(readShapeFile(m, dir.file("mangler.shp"), "1", {}));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Kan ikke \xE5"
                           "bne: " +
                               dir.file("mangler.shp"));

    // A table of another length than the file: geometry only, never paired wrongly.
    std::filesystem::copy_file(dir.file("a.shp"), dir.file("b.shp"));
    std::filesystem::copy_file(dir.file("a.shx"), dir.file("b.shx"));
    {
        DBFHandle t = DBFCreate(dir.file("b.dbf").c_str());
        DBFAddField(t, "N", FTInteger, 4, 0);
        DBFWriteIntegerAttribute(t, 0, 0, 7);
        DBFClose(t);
    }
    ShapeImportOptions attributes;
    attributes.loadAttributes = true;
    Model unpaired;
    EXPECT_FALSE(readShapeFile(unpaired, dir.file("b.shp"), "1", attributes));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[1].find("har 1 poster, men"), std::string::npos);
    EXPECT_TRUE(errors()[1].ends_with(" figurer - egenskaberne indl\xE6ses ikke.")) << errors()[1];
    EXPECT_EQ(unpaired.pointCount, 4);
    EXPECT_EQ(unpaired.infoCount, 0);
    // No table beside the file: geometry only, and the message says so in Windows-1252.
    std::filesystem::copy_file(dir.file("a.shp"), dir.file("d.shp"));
    std::filesystem::copy_file(dir.file("a.shx"), dir.file("d.shx"));
    Model tableless;
    EXPECT_FALSE(readShapeFile(tableless, dir.file("d.shp"), "1", attributes));
    ASSERT_EQ(errors().size(), 3u);
    EXPECT_EQ(errors()[2], "Kan ikke \xE5"
                           "bne: " +
                               dir.file("d.dbf") + " - egenskaberne indl\xE6ses ikke.");
    EXPECT_EQ(tableless.pointCount, 4);

    // A .shp cut inside its third shape keeps the two before it.
    std::filesystem::copy_file(dir.file("a.shx"), dir.file("c.shx"));
    const std::string shp = testing::readBytes(dir.file("a.shp"));
    testing::writeBytes(dir.file("c.shp"), shp.substr(0, 100 + 2 * 28 + 10));
    Model cut;
    EXPECT_FALSE(readShapeFile(cut, dir.file("c.shp"), "1", {}));
    EXPECT_EQ(cut.pointCount, 2);
    ASSERT_EQ(errors().size(), 4u);
    EXPECT_EQ(errors()[3], "Filen " + dir.file("c.shp") +
                               ": figur 3 af 4 kan ikke l\xE6ses - de 2 foreg\xE5"
                               "ende er indl\xE6st.");

    // A table cut inside its records: refused by name, not read as empty attributes.
    std::filesystem::copy_file(dir.file("a.shp"), dir.file("t.shp"));
    std::filesystem::copy_file(dir.file("a.shx"), dir.file("t.shx"));
    {
        DBFHandle t = DBFCreate(dir.file("t.dbf").c_str());
        DBFAddField(t, "NAVN", FTString, 20, 0);
        for (int i = 0; i < 4; ++i)
            DBFWriteStringAttribute(t, i, 0, "skel");
        DBFClose(t);
    }
    const std::string table = testing::readBytes(dir.file("t.dbf"));
    testing::writeBytes(dir.file("t.dbf"), table.substr(0, table.size() - 30));
    Model truncated;
    EXPECT_FALSE(readShapeFile(truncated, dir.file("t.shp"), "1", attributes));
    ASSERT_EQ(errors().size(), 5u);
    EXPECT_EQ(errors()[4], "Tabellen " + dir.file("t.dbf") +
                               " er afkortet (kun 2 af 4 poster er hele) - egenskaberne "
                               "indl\xE6ses ikke.");
    EXPECT_EQ(truncated.infoCount, 0);
}

// A code taken from a long attribute keeps its geometry digit, and an origin with blanks,
// a comma and quotes is stored so that the saved catalogue reads back the same points.
TEST_F(ShapeImport, CodesAndOriginsFromAttributesSurviveTheCatalogue) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    ogrShapefile(dir.file("grund.shp"),
                 R"({"type":"Feature","properties":{"KODE":"Grund med 2 huller",)"
                 R"("OPR":"A, \"B\" C"},"geometry":{"type":"Polygon","coordinates":)"
                 R"([[[576690,6225690],[576700,6225690],[576700,6225700],[576690,6225690]]]}})");
    ShapeImportOptions o;
    o.originFromAttribute = true;
    o.originField = "OPR";
    ASSERT_TRUE(readShapeFile(m, dir.file("grund.shp"), "KODE", o));
    ASSERT_GE(m.pointCount, 3);
    const std::string before = dump(m);
    EXPECT_EQ(m.pointTail->gkod, 8) << before;
    EXPECT_EQ(std::string(m.pointTail->pkode.view()).back(), '8') << before;
    const std::string origin = base::trimBlanks(m.pointHead->oprind);
    EXPECT_EQ(origin.find_first_of(" ,\""), std::string::npos) << origin;

    Model back;
    LoadOptions load;
    load.showWait = false;
    ASSERT_TRUE(loadCatalogueText(back, formatCatalogue(m, false), "grund.pkt", load));
    // The load takes codes in capitals.
    const auto upper = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    EXPECT_EQ(upper(dump(back)), upper(before));
}

// Shapes that cannot be drawn (a NaN, a vertex at -9e61, a line without parts) are named
// by their record and left out; the shapes around them are read.
TEST_F(ShapeImport, UndrawableShapesAreNamed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SHPHandle points = SHPCreate(dir.file("p.shp").c_str(), SHPT_POINT);
    const double xs[] = {576690.17, nan, 576700, -9.26e61};
    const double ys[] = {6225697.197, 6225700, 6225710, -9.26e61};
    for (int i = 0; i < 4; ++i) {
        SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &xs[i], &ys[i], nullptr);
        SHPWriteObject(points, -1, o);
        SHPDestroyObject(o);
    }
    SHPClose(points);
    Model m1;
    EXPECT_FALSE(readShapeFile(m1, dir.file("p.shp"), "1", {}));
    EXPECT_EQ(m1.pointCount, 2);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Filen " + dir.file("p.shp") +
                               ": 2 figur(er) med ugyldige koordinater er ikke indl\xE6st (nr. 2, "
                               "4).");
    // A line whose vertices are given without any part.
    SHPHandle lines = SHPCreate(dir.file("l.shp").c_str(), SHPT_ARC);
    const double lx[] = {576690, 576700}, ly[] = {6225697, 6225700};
    SHPObject* o = SHPCreateObject(SHPT_ARC, -1, 0, nullptr, nullptr, 2, lx, ly, nullptr, nullptr);
    SHPWriteObject(lines, -1, o);
    SHPDestroyObject(o);
    SHPClose(lines);
    // shapelib gives it one part when writing: the record's part count is made 0.
    std::string bytes = testing::readBytes(dir.file("l.shp"));
    ASSERT_GT(bytes.size(), 148u);
    bytes.replace(100 + 8 + 4 + 32, 4, std::string(4, '\0'));
    testing::writeBytes(dir.file("l.shp"), bytes);
    Model m2;
    EXPECT_FALSE(readShapeFile(m2, dir.file("l.shp"), "1", {}));
    EXPECT_EQ(m2.pointCount, 0);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_TRUE(errors()[1].find("(nr. 1)") != std::string::npos ||
                errors()[1].find("figur 1 af 1") != std::string::npos)
        << errors()[1];
}

// ---- export -----------------------------------------------------------------------------

class ShapeExport : public ::testing::Test {
protected:
    std::vector<std::string> errors() const {
        return ui.port.texts(platform::UiCallKind::ShowError);
    }
    void SetUp() override {
        m.setCodeLookup(&table);
        m.settings.axisOrder = "NE";
        m.settings.coordinateSystemName = "UTM";
        m.settings.zone = "32";
        // A point, a line of three vertices, an area of four (open in the catalogue), and
        // a line whose end vertex stays unselected, then a text.
        const std::string text =
            " 6 1            1010         6170000.000    512000.000        12.000 GPS        - "
            "-\r\n"
            " 8 Skelsten ved vejen\r\n"
            " 6 2            2001         6170010.000    512000.000        10.000 TS         - "
            "-\r\n"
            " 6 3            2001         6170010.000    512010.000  ------------ TS         - "
            "-\r\n"
            " 6 4            2009         6170020.000    512010.000        11.000 TS         - "
            "-\r\n"
            " 6 5            3001         6170100.000    512100.000         1.000 TS         - "
            "-\r\n"
            " 6 6            3001         6170100.000    512110.000         2.000 TS         - "
            "-\r\n"
            " 6 7            3001         6170110.000    512110.000         3.000 TS         - "
            "-\r\n"
            " 6 8            3008         6170110.000    512100.000         4.000 TS         - "
            "-\r\n"
            " 6 9            2001         6170200.000    512200.000         5.000 TS         - "
            "-\r\n"
            " 6 10           2001         6170200.000    512210.000         6.000 TS         - "
            "-\r\n"
            " 6 11           2009         6170210.000    512210.000         7.000 TS         - "
            "-\r\n"
            "10 TXT         6170005.000   512005.000 123.45  250  3 Vej & sti <1>\r\n";
        LoadOptions o;
        o.showWait = false;
        loadCatalogueText(m, text, "a.pkt", o);
        for (punkttype* p = m.pointHead; p; p = p->next)
            m.setSelected(p, base::trimBlanks(p->pktnr) != "11");
        m.setSelected(m.textHead, true);
    }

    // ogrinfo's features of a written file, one line each: geometry and attributes.
    std::string features(const std::string& shp) {
        const auto run = runProgram({"ogrinfo", "-ro", "-al", "-q", "-nomd", shp});
        EXPECT_EQ(run.exitCode, 0) << run.out;
        std::string out, feature;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);) {
            const std::string t = base::trimBlanks(line);
            if (t.rfind("OGRFeature", 0) == 0) {
                if (!feature.empty())
                    out += feature + "\n";
                feature.clear();
            } else if (!t.empty() && t.rfind("Layer name", 0) != 0) {
                feature += (feature.empty() ? "" : " | ") + t;
            }
        }
        if (!feature.empty())
            out += feature + "\n";
        return out;
    }

    testing::ScriptedUi ui;
    testing::TempFolder dir;
    testing::TableCodes table{{testing::entry("101", "Skelsten"), testing::entry("200", "Vej")}};
    Model m;
};

TEST_F(ShapeExport, KindsReadBackByOgrinfo) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    ShapeExportOptions o;
    o.codeField = o.codeTextField = o.originField = o.heightField = o.infoField = true;
    struct Case {
        int kind;
        const char* expected;
    } cases[] = {
        // Every selected point is a point of a point file; info from the point that opens
        // its block; an undefined height is a NULL.
        {1, "OBJNO (String) = 0 | PNR (String) = 1 | KODE (String) = 101 | KTEXT (String) = "
            "Skelsten | OPR (String) = GPS | Z (Real) = 12.000 | INFO (String) = - | POINT "
            "(512000 6170000)\n"
            "OBJNO (String) = 1 | PNR (String) = 2 | KODE (String) = 200 | KTEXT (String) = Vej | "
            "OPR (String) = TS | Z (Real) = 10.000 | INFO (String) = 8 Skelsten ved vejen | POINT "
            "(512000 6170010)\n"
            "OBJNO (String) = 2 | PNR (String) = 3 | KODE (String) = 200 | KTEXT (String) = Vej | "
            "OPR (String) = TS | Z (Real) = (null) | INFO (String) = - | POINT (512010 6170010)\n"
            "OBJNO (String) = 3 | PNR (String) = 4 | KODE (String) = 200 | KTEXT (String) = Vej | "
            "OPR (String) = TS | Z (Real) = 11.000 | INFO (String) = - | POINT (512010 6170020)\n"
            "OBJNO (String) = 4 | PNR (String) = 5 | KODE (String) = 300 | KTEXT (String) = "
            "Ukendt | OPR (String) = TS | Z (Real) = 1.000 | INFO (String) = - | POINT (512100 "
            "6170100)\n"
            "OBJNO (String) = 5 | PNR (String) = 6 | KODE (String) = 300 | KTEXT (String) = "
            "Ukendt | OPR (String) = TS | Z (Real) = 2.000 | INFO (String) = - | POINT (512110 "
            "6170100)\n"
            "OBJNO (String) = 6 | PNR (String) = 7 | KODE (String) = 300 | KTEXT (String) = "
            "Ukendt | OPR (String) = TS | Z (Real) = 3.000 | INFO (String) = - | POINT (512110 "
            "6170110)\n"
            "OBJNO (String) = 7 | PNR (String) = 8 | KODE (String) = 300 | KTEXT (String) = "
            "Ukendt | OPR (String) = TS | Z (Real) = 4.000 | INFO (String) = - | POINT (512100 "
            "6170110)\n"
            "OBJNO (String) = 8 | PNR (String) = 9 | KODE (String) = 200 | KTEXT (String) = Vej | "
            "OPR (String) = TS | Z (Real) = 5.000 | INFO (String) = - | POINT (512200 6170200)\n"
            "OBJNO (String) = 9 | PNR (String) = 10 | KODE (String) = 200 | KTEXT (String) = Vej | "
            "OPR (String) = TS | Z (Real) = 6.000 | INFO (String) = - | POINT (512210 6170200)\n"},
        // Lines and areas alike become lines; the line whose end stays unselected ends at
        // its own object, with the record of its last selected vertex.
        {7, "OBJNO (String) = 0 | PNR (String) = 4 | KODE (String) = 200 | KTEXT (String) = Vej | "
            "OPR (String) = TS | Z (Real) = 11.000 | INFO (String) = 8 Skelsten ved vejen | "
            "LINESTRING (512000 6170010,512010 6170010,512010 6170020)\n"
            "OBJNO (String) = 1 | PNR (String) = 8 | KODE (String) = 300 | KTEXT (String) = "
            "Ukendt | OPR (String) = TS | Z (Real) = 4.000 | INFO (String) = - | LINESTRING "
            "(512100 6170100,512110 6170100,512110 6170110,512100 6170110)\n"
            "OBJNO (String) = 2 | PNR (String) = 10 | KODE (String) = 200 | KTEXT (String) = Vej | "
            "OPR (String) = TS | Z (Real) = 6.000 | INFO (String) = - | LINESTRING (512200 "
            "6170200,512210 6170200)\n"},
        // Rings closed and turned clockwise (the area was drawn counter-clockwise); the
        // measures are 0; point 3 without height has the catalogue's undefined height.
        {11,
         "OBJNO (String) = 0 | PNR (String) = 4 | KODE (String) = 200 | KTEXT (String) = Vej | "
         "OPR (String) = TS | Z (Real) = 11.000 | INFO (String) = 8 Skelsten ved vejen | "
         "POLYGON ZM ((512000 6170010 10 0,512010 6170020 11 0,512010 6170010 -999.999 0,512000 "
         "6170010 10 0))\n"
         "OBJNO (String) = 1 | PNR (String) = 8 | KODE (String) = 300 | KTEXT (String) = "
         "Ukendt | OPR (String) = TS | Z (Real) = 4.000 | INFO (String) = - | POLYGON ZM "
         "((512100 6170100 1 0,512100 6170110 4 0,512110 6170110 3 0,512110 6170100 2 "
         "0,512100 6170100 1 0))\n"
         "OBJNO (String) = 2 | PNR (String) = 10 | KODE (String) = 200 | KTEXT (String) = Vej | "
         "OPR (String) = TS | Z (Real) = 6.000 | INFO (String) = - | POLYGON ZM ((512200 "
         "6170200 5 0,512210 6170200 6 0,512200 6170200 5 0))\n"},
    };
    for (const Case& c : cases) {
        o.kind = c.kind;
        const std::string shp = dir.file("ud" + std::to_string(c.kind) + ".shp");
        ASSERT_TRUE(writeShapeFile(m, shp, o)) << c.kind;
        EXPECT_EQ(features(shp), c.expected) << c.kind;
    }
    // Each note of a run once: points met by a point kind, a point met by line kinds.
    const auto infos = ui.port.texts(platform::UiCallKind::ShowInfo);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "Alle data konverteres til punkter."), 1);
    EXPECT_EQ(std::count(infos.begin(), infos.end(),
                         "Punkter kan ikke konverteres til linie-/flade-filer"),
              2);
    const auto dbf = runProgram({"dbfdump", dir.file("ud1.dbf")});
    EXPECT_EQ(dbf.exitCode, 0);
    EXPECT_NE(dbf.out.find("Skelsten"), std::string::npos) << dbf.out;
    // The table names its code page and the projection its system.
    EXPECT_EQ(testing::readBytes(dir.file("ud1.cpg")), "1252");
    const auto info = runProgram({"ogrinfo", "-ro", "-so", dir.file("ud1.shp"), "ud1"});
    EXPECT_NE(info.out.find("UTM zone 32N"), std::string::npos) << info.out;

    // Texts lie where the points do; the text is written in the table's code page.
    o.kind = 20;
    ASSERT_TRUE(writeShapeFile(m, dir.file("tekst.shp"), o));
    EXPECT_EQ(features(dir.file("tekst.shp")),
              "OBJNO (String) = 0 | ANGLE (String) = 123.45 | SIZE (String) = 250 | JUSTIFICAT "
              "(String) = 3 | TEXT (String) = Vej & sti <1> | POINT (512005 6170005)\n");
}

TEST_F(ShapeExport, BadKindAndUnwritableFolderKeepEarlierFiles) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    ShapeExportOptions o;
    o.kind = 99;
    EXPECT_FALSE(writeShapeFile(m, dir.file("x.shp"), o));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Fejl i type: 99");
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.shp")));

    o.kind = 1;
    EXPECT_FALSE(writeShapeFile(m, dir.file("mangler/x.shp"), o));
    EXPECT_EQ(errors().back(), "Filen " + dir.file("mangler/x.shp") + " kan ikke skrives.");

    ASSERT_TRUE(writeShapeFile(m, dir.file("x.shp"), o));
    const std::string before = testing::readBytes(dir.file("x.shp"));
    const std::string table = testing::readBytes(dir.file("x.dbf"));
    {
        // Unwritable for root too (CI runs as root).
        test_support::LockedFolder locked(dir.path(), {dir.file("x.shp"), dir.file("x.dbf")});
        o.kind = 7;
        EXPECT_FALSE(writeShapeFile(m, dir.file("x.shp"), o));
        EXPECT_EQ(errors().back(), "Filen " + dir.file("x.shp") + " kan ikke skrives.");
    }
    EXPECT_EQ(testing::readBytes(dir.file("x.shp")), before);
    EXPECT_EQ(testing::readBytes(dir.file("x.dbf")), table);
    EXPECT_EQ(test_support::runProgram({"ogrinfo", "-ro", "-so", dir.file("x.shp")}).exitCode, 0);
}

// A disk that fills up under the export (here a file size limit) fails the export with the
// message, and the files of an earlier export stay as they were, readable.
TEST_F(ShapeExport, FullDiskFailsAndKeepsEarlierFiles) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    ShapeExportOptions o;
    o.kind = 1;
    o.codeField = o.codeTextField = o.originField = o.heightField = o.infoField = true;
    ASSERT_TRUE(writeShapeFile(m, dir.file("x.shp"), o));
    const std::string shapes = testing::readBytes(dir.file("x.shp"));
    const std::string table = testing::readBytes(dir.file("x.dbf"));
    const std::string index = testing::readBytes(dir.file("x.shx"));
    // Past the headers of each file, and one byte short of the largest: the last bytes
    // of a file are the ones a buffered writer only puts out when it closes.
    ASSERT_GT(shapes.size(), 200u);
    ASSERT_GT(table.size(), 200u);
    const rlim_t largest = std::max({shapes.size(), table.size(), index.size()});
    for (const rlim_t limit : {rlim_t{150}, largest - 1}) {
        o.kind = 1;
        {
            test_support::FileSizeLimit full(limit);
            EXPECT_FALSE(writeShapeFile(m, dir.file("x.shp"), o)) << limit;
        }
        ASSERT_FALSE(errors().empty());
        EXPECT_EQ(errors().back(), "Filen " + dir.file("x.shp") + " kan ikke skrives.");
        EXPECT_EQ(testing::readBytes(dir.file("x.shp")), shapes) << limit;
        EXPECT_EQ(testing::readBytes(dir.file("x.shx")), index) << limit;
        EXPECT_EQ(testing::readBytes(dir.file("x.dbf")), table) << limit;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".zov-shape", 0), std::string::npos)
            << entry.path();
    EXPECT_EQ(test_support::runProgram({"ogrinfo", "-ro", "-so", dir.file("x.shp")}).exitCode, 0);
}

// An export replaces every companion of the name: a table, index or projection of an
// earlier export is never left for a reader to pair with the new shapes.
TEST_F(ShapeExport, NoStaleCompanionFiles) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    ShapeExportOptions o;
    o.kind = 10;
    ASSERT_TRUE(writeShapeFile(m, dir.file("x.shp"), o));
    ASSERT_TRUE(std::filesystem::exists(dir.file("x.dbf")));
    testing::writeBytes(dir.file("x.qix"), "old index");
    testing::writeBytes(dir.file("X.SBN"), "old index");
    testing::writeBytes(dir.file("xy.dbf"), "another name"); // not a companion of x
    o.kind = 1;
    o.table = false;
    ASSERT_TRUE(writeShapeFile(m, dir.file("x.shp"), o));
    for (const char* gone : {"x.dbf", "x.qix", "X.SBN", "x.cpg"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(gone))) << gone;
    EXPECT_TRUE(std::filesystem::exists(dir.file("xy.dbf")));
    // ogrinfo sees the points alone, with no attributes of the areas.
    const auto info = test_support::runProgram({"ogrinfo", "-ro", "-al", "-so", dir.file("x.shp")});
    EXPECT_EQ(info.exitCode, 0) << info.out;
    EXPECT_NE(info.out.find("Geometry: Point"), std::string::npos) << info.out;
    EXPECT_EQ(info.out.find("OBJNO"), std::string::npos) << info.out;
}

// A shapefile's Z has no "no height": ShapeZ writes the catalogue's undefined height for a
// point without one (never 0, a real height), and our reader takes it back as none.
TEST_F(ShapeExport, PointZWithoutHeightComesBackWithoutHeight) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    for (punkttype* p = m.pointHead; p; p = p->next) {
        const std::string nr = base::trimBlanks(p->pktnr);
        m.setSelected(p, nr == "2" || nr == "3");
    }
    m.setSelected(m.textHead, false);
    ShapeExportOptions o;
    o.kind = 2;
    o.heightField = true;
    ASSERT_TRUE(writeShapeFile(m, dir.file("z.shp"), o));
    const std::string got = features(dir.file("z.shp"));
    EXPECT_NE(got.find("Z (Real) = 10.000 | POINT ZM (512000 6170010 10 0)"), std::string::npos)
        << got;
    EXPECT_NE(got.find("Z (Real) = (null) | POINT ZM (512010 6170010 -999.999 0)"),
              std::string::npos)
        << got;
    Model back;
    ASSERT_TRUE(readShapeFile(back, dir.file("z.shp"), "200", {}));
    ASSERT_EQ(back.pointCount, 2);
    EXPECT_NEAR(back.pointHead->zp, 10, 1e-9);
    EXPECT_TRUE(base::isUndefinedReal(back.pointTail->zp)) << back.pointTail->zp;
}

// The file's X is the easting in every axis order of the catalogue (an NW project's second
// coordinate grows westward, an EN project's first is the easting), as ogrinfo reads it.
TEST_F(ShapeExport, EastingIsXInEveryAxisOrder) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    for (const char* order : {"NE", "EN", "NW"}) {
        Model one;
        one.settings.axisOrder = order;
        double c1 = 0, c2 = 0, xp = 0, yp = 0;
        modelToCatalogue(order, -576690.17, 6225697.197, c1, c2);
        catalogueToModel(order, c1, c2, xp, yp);
        one.newPointNr = "1";
        one.newPointCode = "100";
        one.newXp = xp;
        one.newYp = yp;
        one.newZp = base::undefinedReal;
        one.insertPoint(one.pointTail);
        one.setSelected(one.pointTail, true);
        ShapeExportOptions o;
        o.kind = 1;
        const std::string shp = dir.file(std::string("akse") + order + ".shp");
        ASSERT_TRUE(writeShapeFile(one, shp, o)) << order;
        EXPECT_NE(features(shp).find("POINT (576690.17 6225697.197)"), std::string::npos)
            << order << ": " << features(shp);
        Model back;
        back.settings.axisOrder = order;
        ASSERT_TRUE(readShapeFile(back, shp, "100", {})) << order;
        ASSERT_NE(back.pointHead, nullptr);
        EXPECT_NEAR(back.pointHead->xp, xp, 1e-6) << order;
        EXPECT_NEAR(back.pointHead->yp, yp, 1e-6) << order;
    }
}

TEST_F(ShapeExport, RoundTripThroughOurOwnReader) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    // The line 2-3-4 alone, out as ArcZ and back with the dialog's defaults.
    for (punkttype* p = m.pointHead; p; p = p->next) {
        const std::string nr = base::trimBlanks(p->pktnr);
        m.setSelected(p, nr == "2" || nr == "3" || nr == "4");
    }
    ShapeExportOptions o;
    o.kind = 8;
    ASSERT_TRUE(writeShapeFile(m, dir.file("l.shp"), o));
    Model back;
    ASSERT_TRUE(readShapeFile(back, dir.file("l.shp"), "200", {}));
    std::string sent, got;
    for (const punkttype* p = m.pointHead; p; p = p->next)
        if (p->selected)
            sent += std::to_string(p->gkod) + " " + std::to_string(p->xp) + " " +
                    std::to_string(p->yp) + "\n";
    for (const punkttype* p = back.pointHead; p; p = p->next)
        got += std::to_string(p->gkod) + " " + std::to_string(p->xp) + " " + std::to_string(p->yp) +
               "\n";
    EXPECT_EQ(got, sent);
}

} // namespace shape_files_test
} // namespace zov::kuz

namespace zov::kuz {
namespace shape_files_test {

// The user's locale as the editor sets it (Qt calls setlocale(LC_ALL, "")), Danish here.
class DanishLocale {
public:
    DanishLocale() : m_previous(std::setlocale(LC_ALL, nullptr)) {
        m_set = std::setlocale(LC_ALL, "da_DK.UTF-8") != nullptr;
    }
    ~DanishLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    bool set() const { return m_set; }

private:
    std::string m_previous;
    bool m_set = false;
};

// Every code page the table names (its .cpg, written by ogr2ogr) is decoded into the
// catalogue's Windows-1252, as ogrinfo and shp2zov read the same tables.
TEST(ShapeCodePages, TablesDecodedByTheirCpgOrHeaderByte) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    testing::ScriptedUi ui;
    testing::TempFolder dir;
    for (const char* encoding : {"UTF-8", "CP865", "CP850", "CP1252", "ISO-8859-1"}) {
        SCOPED_TRACE(encoding);
        const std::string shp = dir.file(std::string("t") + encoding + ".shp");
        ogrShapefile(shp,
                     R"({"type":"Feature","properties":{"NAVN":"\u00c5byh\u00f8j \u00c6r\u00f8"},)"
                     R"("geometry":{"type":"Point","coordinates":[576690.17,6225697.197]}})",
                     {"-lco", std::string("ENCODING=") + encoding});
        Model m;
        ShapeImportOptions in;
        in.loadAttributes = true;
        ASSERT_TRUE(readShapeFile(m, shp, "100", in));
        ASSERT_NE(m.pointHead, nullptr);
        EXPECT_EQ(base::trimBlanks(m.pointHead->info->info), "80 \xC5"
                                                             "byh\xF8j \xC6r\xF8");
    }
    // Without a .cpg the table's header byte names the code page (102 DOS Danish, 2 DOS
    // Latin-1); ogrinfo reads the same letters from it.
    for (const auto& [encoding, headerByte] : {std::pair{"CP865", 102}, {"CP850", 2}}) {
        SCOPED_TRACE(encoding);
        const std::string base = dir.file(std::string("ldid") + encoding);
        ogrShapefile(base + ".shp",
                     R"({"type":"Feature","properties":{"NAVN":"\u00c5byh\u00f8j \u00c6r\u00f8"},)"
                     R"("geometry":{"type":"Point","coordinates":[576690.17,6225697.197]}})",
                     {"-lco", std::string("ENCODING=") + encoding});
        std::filesystem::remove(base + ".cpg");
        std::string table = testing::readBytes(base + ".dbf");
        ASSERT_GT(table.size(), 29u);
        table[29] = static_cast<char>(headerByte);
        testing::writeBytes(base + ".dbf", table);
        const auto peer = runProgram({"ogrinfo", "-ro", "-al", "-q", base + ".shp"});
        EXPECT_NE(peer.out.find("NAVN (String) = \xC3\x85"
                                "byh\xC3\xB8j \xC3\x86r\xC3\xB8"),
                  std::string::npos)
            << peer.out;
        Model m;
        ShapeImportOptions in;
        in.loadAttributes = true;
        ASSERT_TRUE(readShapeFile(m, base + ".shp", "100", in));
        ASSERT_NE(m.pointHead, nullptr);
        EXPECT_EQ(base::trimBlanks(m.pointHead->info->info), "80 \xC5"
                                                             "byh\xF8j \xC6r\xF8");
    }
    EXPECT_TRUE(ui.port.texts(platform::UiCallKind::ShowError).empty());
}

// Under a Danish desktop the dBase reals are written and read with ".", as ogrinfo and
// ogr2ogr write and read them.
TEST(ShapeLocale, RealsUnderDanishLocale) {
    ZOV_REQUIRE_PEER(havePeers(), "ogr2ogr/ogrinfo (gdal-bin)");
    testing::ScriptedUi ui;
    testing::TempFolder dir;
    ogrShapefile(dir.file("h.shp"),
                 R"({"type":"Feature","properties":{"HOJDE":33.5},)"
                 R"("geometry":{"type":"Point","coordinates":[576690.17,6225697.197]}})");
    const DanishLocale danish;
    ASSERT_TRUE(danish.set()) << "da_DK.UTF-8 is not installed";
    Model m;
    ShapeImportOptions in;
    in.loadAttributes = true;
    in.heightFromAttribute = true;
    in.heightField = "HOJDE";
    ASSERT_TRUE(readShapeFile(m, dir.file("h.shp"), "100", in));
    ASSERT_NE(m.pointHead, nullptr);
    EXPECT_NEAR(m.pointHead->zp, 33.5, 1e-9);
    EXPECT_EQ(base::trimBlanks(m.pointHead->info->info), "80 33.500000000000000");

    m.pointHead->zp = 31.482;
    m.setSelected(m.pointHead, true);
    ShapeExportOptions out;
    out.kind = 2;
    out.heightField = true;
    ASSERT_TRUE(writeShapeFile(m, dir.file("ud.shp"), out));
    const auto info = runProgram({"ogrinfo", "-ro", "-al", dir.file("ud.shp")});
    EXPECT_NE(info.out.find("Z (Real) = 31.482"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find(" 6225697.197 31.482 0)"), std::string::npos) << info.out;
}

} // namespace shape_files_test
} // namespace zov::kuz
