// What every import of a format with attribute records keeps, as a table over the formats:
// a record without geometry makes no object, its attributes stay with it (never on the
// next object), and the run counts it; every object keeps its own attributes wherever its
// file puts them (GDAL writes a GML feature's attributes after its geometry). MapInfo
// multipoints and collections give every part; what the peer reads is what arrives.

#include "kuz/exchange/gml_reader.h"
#include "kuz/exchange/import_run.h"
#include "kuz/exchange/mif_files.h"
#include "kuz/exchange/tab_files.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "tests/support/peers.h"

#include <shapefil.h>

#include <cctype>
#include <functional>

namespace zov::kuz {
namespace import_records_test {

using namespace testing;

// The lines of the block a point opens; nothing when it shares another's.
std::vector<std::string> ownLines(const punkttype* p) {
    std::vector<std::string> out;
    if (!p->info || (p->prev && p->prev->info == p->info))
        return out;
    for (const infotype* i = p->info; i; i = i->next) {
        if (i != p->info && i->seqStart)
            break;
        out.push_back(base::trimBlanks(i->info));
    }
    return out;
}

bool holds(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos)
            return true;
    return false;
}

const char* kThree =
    R"({"type":"Feature","properties":{"NAVN":"a"},"geometry":{"type":"Point","coordinates":[576690,6225697]}},)"
    R"({"type":"Feature","properties":{"NAVN":"uden geometri"},"geometry":null},)"
    R"({"type":"Feature","properties":{"NAVN":"c"},"geometry":{"type":"Point","coordinates":[576700,6225710]}})";

// A line shapefile whose middle record is a line of no parts (shapelib writes it as asked),
// with its table.
void zeroPartShapefile(const std::string& base) {
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_ARC);
    DBFHandle dbf = DBFCreate(base.c_str());
    ASSERT_TRUE(shp && dbf);
    DBFAddField(dbf, "NAVN", FTString, 20, 0);
    const double x[] = {576690, 576695}, y[] = {6225697, 6225699};
    const char* names[] = {"a", "uden geometri", "c"};
    for (int r = 0; r < 3; ++r) {
        SHPObject* o = r == 1 ? SHPCreateObject(SHPT_ARC, -1, 0, nullptr, nullptr, 0, nullptr,
                                                nullptr, nullptr, nullptr)
                              : SHPCreateSimpleObject(SHPT_ARC, 2, x, y, nullptr);
        SHPWriteObject(shp, -1, o);
        SHPDestroyObject(o);
        DBFWriteStringAttribute(dbf, r, 0, names[r]);
    }
    SHPClose(shp);
    DBFClose(dbf);
}

struct Format {
    const char* name;
    std::function<void(const std::string& folder)> make; // writes "f.<ext>"
    const char* file;
    // Reads into the model; the count of records without geometry the run gives.
    std::function<int(Model&, const std::string&)> read;
};

int readShape(Model& m, const std::string& file) {
    ShapeImportOptions o;
    o.loadAttributes = o.includeFieldNames = true;
    const ImportRunResult r = runImport(m, 1, {{file, "100"}}, o, {});
    EXPECT_TRUE(r.partly.empty() && r.failed.empty()) << importRunSummary(r);
    EXPECT_NE(importRunSummary(r).find(std::to_string(r.withoutGeometry) +
                                       " post(er) uden geometri sprunget over"),
              std::string::npos)
        << importRunSummary(r);
    return r.withoutGeometry;
}

int readTab(Model& m, const std::string& file) {
    TabImportOptions o;
    o.loadAttributes = o.includeFieldNames = true;
    ImportTally tally;
    EXPECT_TRUE(readTabFile(m, file, "100", o, &tally));
    return tally.withoutGeometry;
}

int readGmlFile(Model& m, const std::string& file, const ScriptedUi& ui) {
    GmlOptions o;
    o.themeList = "F";
    EXPECT_GT(readGml(m, file, o), 0);
    for (const std::string& e : ui.port.texts(platform::UiCallKind::ShowError))
        if (e.find("objekt(er) uden geometri er sprunget over") != std::string::npos)
            return std::stoi(e.substr(e.find(": ") + 2));
    return 0;
}

TEST(ImportRecords, WithoutGeometryTheyKeepTheirAttributesAndAreCounted) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    const auto ogr = [](const char* format, const char* file, std::vector<std::string> extra) {
        return
            [=](const std::string& folder) { ogrFile(folder + "/" + file, format, kThree, extra); };
    };
    ScriptedUi ui;
    const Format formats[] = {
        {"SHP, NULL-figur", ogr("ESRI Shapefile", "f.shp", {}), "f.shp", readShape},
        {"SHP, linie uden dele", [](const std::string& d) { zeroPartShapefile(d + "/f"); }, "f.shp",
         readShape},
        {"TAB", ogr("MapInfo File", "f.tab", {}), "f.tab", readTab},
        {"GML 2", ogr("GML", "f.gml", {"-dsco", "FORMAT=GML2", "-nln", "F"}), "f.gml",
         [&](Model& m, const std::string& f) { return readGmlFile(m, f, ui); }},
        {"GML 3.2", ogr("GML", "f.gml", {"-dsco", "FORMAT=GML3.2", "-nln", "F"}), "f.gml",
         [&](Model& m, const std::string& f) { return readGmlFile(m, f, ui); }},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        ui.port.clear();
        TempFolder dir;
        f.make(dir.path());
        const std::string file = dir.file(f.file);
        // The peer reads the three records, one of them without geometry.
        const auto info = test_support::runProgram({"ogrinfo", "-ro", "-al", "-so", file});
        ASSERT_NE(info.out.find("Feature Count: 3"), std::string::npos) << info.out;
        Model m;
        m.activeCode = "100";
        const int skipped = f.read(m, file);
        EXPECT_EQ(skipped, 1);
        // The two objects, each with its own name and never the skipped record's.
        std::vector<const punkttype*> starts;
        for (const punkttype* p = m.pointHead; p; p = p->next)
            if (!p->prev || Model::endsObject(p->prev->gkod))
                starts.push_back(p);
        ASSERT_EQ(starts.size(), 2u) << dumpPoints(m);
        EXPECT_TRUE(holds(ownLines(starts[0]), "NAVN: a")) << dumpPoints(m);
        EXPECT_TRUE(holds(ownLines(starts[1]), "NAVN: c")) << dumpPoints(m);
        for (const infotype* i = m.infoHead; i; i = i->next)
            EXPECT_EQ(i->info.find("uden geometri"), std::string::npos) << dumpPoints(m);
    }
}

// The coordinate tuples of a WKT line: one for each opening of a list of numbers and
// each comma inside one.
int wktVertices(const std::string& wkt) {
    int vertices = 0;
    bool inNumbers = false;
    for (std::size_t i = 0; i < wkt.size(); ++i) {
        if (wkt[i] == '(') {
            inNumbers =
                i + 1 < wkt.size() && (std::isdigit(static_cast<unsigned char>(wkt[i + 1])) ||
                                       wkt[i + 1] == '-' || wkt[i + 1] == '.');
            vertices += inNumbers ? 1 : 0;
        } else if (wkt[i] == ')') {
            inNumbers = false;
        } else if (wkt[i] == ',' && inNumbers) {
            ++vertices;
        }
    }
    return vertices;
}

// GDAL's MapInfo writer splits multipoints and collections into features of their own, so
// the file is written by hand as MapInfo's interchange text, which its driver reads through
// the same feature kinds as a .tab (the TAB import opens either).
const char* kMixedMif = "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\n"
                        "CoordSys NonEarth Units \"m\" Bounds (-100, -100) (100, 100)\n"
                        "Columns 1\n  N Char(5)\nData\n\n"
                        "Multipoint 3\n1 1\n2 2\n3 3\n"
                        "Collection 3\n  Region 1\n    4\n5 5\n6 5\n6 6\n5 5\n"
                        "  Pline 2\n1 8\n2 9\n  Multipoint 1\n7 7\n"
                        "Point 4 4\n";

TEST(ImportRecords, MultiPointsAndCollectionsGiveEveryPart) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    TempFolder dir;
    ScriptedUi ui;
    writeBytes(dir.file("alt.mif"), kMixedMif);
    writeBytes(dir.file("alt.mid"), "\"m\"\n\"c\"\n\"p\"\n");
    int vertices = 0;
    for (const std::string& wkt : ogrGeometries(dir.file("alt.mif")))
        vertices += wktVertices(wkt);
    ASSERT_EQ(vertices, 11);
    struct Row {
        const char* name;
        std::function<bool(Model&)> read;
        int points;         // the peer's vertices, rings as each reader keeps them
        const char* digits; // multipoint; collection: region, line, point; point
    };
    const Row rows[] = {
        {"MapInfo-driveren (TAB-import)",
         [&](Model& m) { return readTabFile(m, dir.file("alt.mif"), "100", {}); }, vertices,
         "000"
         "1118"
         "19"
         "0"
         "0"},
        // Our own MIF reader leaves a ring's closing repeat out.
        {"MIF-import", [&](Model& m) { return importMifMid(m, dir.file("alt.mif"), {}) > 0; },
         vertices - 1,
         "000"
         "118"
         "19"
         "0"
         "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ui.port.clear();
        Model m;
        ASSERT_TRUE(r.read(m));
        EXPECT_EQ(m.pointCount, r.points) << dumpPoints(m);
        std::string digits;
        for (const punkttype* p = m.pointHead; p; p = p->next)
            digits += std::to_string(p->gkod);
        EXPECT_EQ(digits, r.digits) << dumpPoints(m);
        EXPECT_TRUE(ui.port.texts(platform::UiCallKind::ShowError).empty());
    }
    // The TAB import's "Type" lines name MapInfo's own kinds.
    Model m;
    ASSERT_TRUE(readTabFile(m, dir.file("alt.mif"), "100", {}));
    std::string types;
    for (const infotype* i = m.infoHead; i; i = i->next)
        if (i->info.find("Type ") != std::string::npos)
            types += base::trimBlanks(i->info.substr(i->info.find("Type ") + 5)) + " ";
    EXPECT_EQ(types, "10 11 1 ");
}

} // namespace import_records_test
} // namespace zov::kuz
