// The import run of the conversion dialog: a damaged file does not stop the files after it
// and the run names what was and was not imported; the codes a run adds to the code table
// leave every object already drawn linked to its own entry.

#include "base/core/code_table.h"
#include "kuz/exchange/import_run.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "kuz/model/project_code_table.h"
#include "tests/support/peers.h"

namespace zov::kuz {
namespace import_run_test {

using namespace testing;

class ImportRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = base::codeTable();
        base::CodeTable& t = base::codeTable();
        t = base::CodeTable();
        for (const char* code : {"FIKS", "SKEL", "VEJ"}) {
            base::table_type e = base::codeTableTemplate();
            e.kode = code;
            e.beskriv = std::string("Kode ") + code;
            e.vis = true;
            base::insertCodeEntry(e);
        }
        model.setCodeLookup(&lookup);
    }
    void TearDown() override { base::codeTable() = m_saved; }
    std::vector<std::string> errors() const {
        return ui.port.texts(platform::UiCallKind::ShowError);
    }
    ScriptedUi ui;
    TempFolder dir;
    ProjectCodeTable lookup;
    Model model;

private:
    base::CodeTable m_saved;
};

TEST_F(ImportRun, GoesOnAfterABadFileAndSaysWhatHappened) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    const std::string point =
        R"({"type":"Feature","properties":{"N":1},"geometry":{"type":"Point","coordinates":[576690.17,6225697.197]}})";
    ogrFile(dir.file("god.shp"), "ESRI Shapefile", point);
    ogrFile(dir.file("uden.shp"), "ESRI Shapefile", point);
    std::filesystem::remove(dir.file("uden.dbf")); // geometry still readable
    writeBytes(dir.file("skadet.shp"), "not a shapefile");
    writeBytes(dir.file("skadet.shx"), "not an index");
    const std::vector<ImportRunFile> files{{dir.file("skadet.shp"), "100"},
                                           {dir.file("uden.shp"), "101"},
                                           {dir.file("god.shp"), "102"},
                                           {dir.file("borte.shp"), "103"}};
    ShapeImportOptions o;
    o.loadAttributes = true;
    int after = 0;
    const ImportRunResult r = runImport(model, 1, files, o, {}, [&] { ++after; });
    EXPECT_EQ(after, 4);
    EXPECT_EQ(r.imported, (std::vector<std::string>{dir.file("god.shp")}));
    EXPECT_EQ(r.partly, (std::vector<std::string>{dir.file("uden.shp")}));
    EXPECT_EQ(r.failed, (std::vector<std::string>{dir.file("skadet.shp"), dir.file("borte.shp")}));
    EXPECT_EQ(r.points, 2);
    EXPECT_EQ(importRunSummary(r),
              "Konvertering afsluttet: 1 fil(er) indl\xE6st, delvis indl\xE6st: uden.shp, ikke "
              "indl\xE6st: skadet.shp, borte.shp (2 punkter)");
    EXPECT_EQ(importRunSummary({{"a.shp"}, {}, {}, 3}), "Konvertering afsluttet...");
    EXPECT_EQ(errors().size(), 2u); // the damaged file and the missing table, each said once
}

TEST_F(ImportRun, CodesAddedLeaveTheObjectsTheirOwnEntries) {
    const auto add = [&](const char* nr, const char* code) {
        addPoint(model, nr, code, -576690, 6225697);
        model.pointTail->codeTableIdx = lookup.findCode(lookup.codeTableKey(code));
    };
    add("1", "FIKS.0");
    add("2", "VEJ.1");
    add("3", "VEJ.9");
    add("4", "SKEL.0");
    // "100" and "ANLAEG" sort before the codes already there.
    addImportCodes(model, {{dir.file("a.shp"), "100"}, {dir.file("Anlaeg.shp"), "ANLAEG"}});
    EXPECT_EQ(base::codeTable().codeCount, 5);
    bool found = false;
    EXPECT_EQ(base::codeTable().at(base::findCode("ANLAEG", found)).beskriv, "Anlaeg");
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        const std::string key = lookup.codeTableKey(p->pkode);
        SCOPED_TRACE(key);
        ASSERT_GT(p->codeTableIdx, 0);
        EXPECT_EQ(base::trimBlanks(base::codeTable().at(p->codeTableIdx).kode), key);
    }
}

} // namespace import_run_test
} // namespace zov::kuz
