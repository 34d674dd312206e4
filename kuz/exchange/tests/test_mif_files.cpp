// MIF/MID both ways: the writer's files exact and read by ogrinfo, names kept apart within a
// run; the reader against files written by ogr2ogr and by hand, one MID row per object of
// any kind, quotes and empty fields in place, the axis choice, and the decimals put back.

#include "base/core/code_table.h"
#include "base/core/number_format.h"
#include "base/core/project_parameters.h"
#include "base/core/project_settings.h"
#include "base/core/record_lines.h"
#include "kuz/exchange/mif_files.h"
#include "kuz/exchange/tests/exchange_fixture.h"
#include "tests/support/peers.h"

namespace zov::kuz {
namespace mif_files_test {

using namespace testing;

std::string record(const std::string& nr, const std::string& code, double first, double second,
                   double height, const std::string& origin = "GPS") {
    base::PointRecord p;
    p.number = nr;
    p.code = code;
    p.first = first;
    p.second = second;
    p.height = height;
    p.origin = origin;
    return base::formatPointRecord(p).line + "\r\n";
}

class Mif : public ::testing::Test {
protected:
    void SetUp() override {
        base::projectParameters().setValue(49, "2");
        base::projectParameters().setValue(124, "1");
    }
    std::vector<std::string> errors() const {
        return ui.port.texts(platform::UiCallKind::ShowError);
    }
    ScriptedUi ui;
    TempFolder dir;
};

// The project's code table, in the layout the editor writes.
std::string codeTableFile(const std::vector<std::tuple<std::string, std::string, int>>& entries) {
    std::string out = base::codeTableHeader("2026.12.16") + "\r\n999\r\n";
    for (const auto& [code, description, colour] : entries) {
        base::table_type e = base::codeTableTemplate();
        e.kode = code;
        e.beskriv = description;
        e.color_org = colour;
        e.dsfl_k = "K";
        e.dsfl_u = "U" + code;
        out += base::formatCodeTableLine(e) + "\r\n";
    }
    return out;
}

TEST_F(Mif, WriterFilesAndPeer) {
    writeBytes(dir.file("kode.kod"),
               codeTableFile({{"100", "Skel", 3}, {"300", "Sk\xE6l", 1}, {"400", "Sk\xF8l", 1}}));
    writeBytes(dir.file("zov1.par"),
               record("1", "1000", 100, 200, 12.5) + record("2", "1001", 0, 0, 1) +
                   record("3", "1001", 0, 10, 1) + record("4", "1001", 10, 10, 1) +
                   record("5", "1008", 10, 0, 1) + record("6", "2009", 5, 5, base::undefinedReal) +
                   record("7", "3000", 1, 1, 0) + record("8", "4000", 2, 2, 0));
    MifWriteOptions o;
    o.codeTableFile = dir.file("kode.kod");
    o.outputFolder = dir.path().string();
    o.coordSysLine =
        "CoordSys NonEarth Units \"m\" Bounds (-10000000,-10000000) (10000000,10000000)";
    o.resultFile = dir.file("zov2mif.res");
    const auto n = writeMifMid(dir.file("zov1.par"), o);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(*n, 8);
    // The pairs are the map's (rightward, upward): in this NW project the second
    // coordinate grows westward. The ring is written once closed.
    EXPECT_EQ(readBytes(dir.file("Skel.mif")),
              "VERSION 300\r\nCharset \"WindowsLatin1\"\r\nDELIMITER \",\"\r\n" + o.coordSysLine +
                  "\r\nCOLUMNS 5\r\n  ZOVKODE CHAR(20)\r\n"
                  "  DSFLKODE CHAR(20)\r\n  BESKR CHAR(35)\r\n  KOTE DECIMAL(12,3)\r\n"
                  "  OPR CHAR(35)\r\n\r\nDATA\r\n\r\n"
                  "Point         -200.000          100.000\r\n  Symbol(34,16711680,7)\r\n"
                  "Region 1\r\n  5\r\n           0.000            0.000\r\n"
                  "         -10.000            0.000\r\n         -10.000           10.000\r\n"
                  "           0.000           10.000\r\n           0.000            0.000\r\n"
                  " Pen(1,2,16711680)\r\n Brush(6,16711680,16711680)\r\n");
    EXPECT_EQ(readBytes(dir.file("Skel.mid")),
              "\"1000\",\"%KK%UU100\",\"Skel\",12.50000,\"GPS\"\r\n"
              "\"1008\",\"%KK%UU100\",\"Skel\",1.00000,\"GPS\"\r\n");
    // A lone 9 writes nothing; an undefined height is written as its value.
    EXPECT_EQ(readBytes(dir.file("200.mid")), "");
    // Descriptions that differ only in Danish letters give one name: the second gets _2.
    EXPECT_EQ(readBytes(dir.file("zov1.imp")),
              "ZOV_IMPORT_V_1.0\r\n" + dir.file("Skel.mif") + "\r\n" + dir.file("200.mif") +
                  "\r\n" + dir.file("Sk_l.mif") + "\r\n" + dir.file("Sk_l_2.mif") + "\r\n");
    const std::string res = readBytes(dir.file("zov2mif.res"));
    EXPECT_NE(res.find(" Filst\xF8rrelse             : 8 punkter\r\n"), std::string::npos);
    EXPECT_NE(res.find(" 100       Skel                        2"), std::string::npos);
    EXPECT_NE(res.find(" Overs\xE6ttelsen er afsluttet uden fejl."), std::string::npos);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::ShowInfo).back(),
              "Slut! Der er oversat: 8 punkter.");
    // The decimals are the project's again.
    EXPECT_EQ(base::projectParameters().value(49), "2");
    EXPECT_EQ(base::projectParameters().value(124), "1");

    // A second run over the same folder asks once for the set of tables that are there:
    // "Nej" keeps every old file, "Ja" writes them all again.
    const std::string before = readBytes(dir.file("Skel.mif"));
    writeBytes(dir.file("Skel.mif"), "gammel");
    ui.port.clear();
    ui.port.answerConfirm(platform::ConfirmAnswer::No);
    EXPECT_FALSE(writeMifMid(dir.file("zov1.par"), o).has_value());
    const std::vector<std::string> asked = ui.port.texts(platform::UiCallKind::Confirm);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "4 MapInfo-tabel(ler) findes i forvejen i " + dir.path().string() +
                            " (Skel.mif, 200.mif, Sk_l.mif, Sk_l_2.mif). Vil du erstatte dem?");
    EXPECT_EQ(readBytes(dir.file("Skel.mif")), "gammel");
    EXPECT_TRUE(errors().empty());
    ui.port.answerConfirm(platform::ConfirmAnswer::Yes);
    ASSERT_TRUE(writeMifMid(dir.file("zov1.par"), o).has_value());
    EXPECT_EQ(ui.port.texts(platform::UiCallKind::Confirm).size(), 2u);
    EXPECT_EQ(readBytes(dir.file("Skel.mif")), before);
    EXPECT_TRUE(errors().empty());

    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    const auto geometries = ogrGeometries(dir.file("Skel.mif"));
    ASSERT_EQ(geometries.size(), 2u);
    EXPECT_EQ(geometries[0], "POINT (-200 100)");
    EXPECT_EQ(geometries[1].rfind("POLYGON ((", 0), 0u) << geometries[1];
    const auto info = test_support::runProgram({"ogrinfo", "-ro", "-al", dir.file("Skel.mif")});
    EXPECT_NE(info.out.find("ZOVKODE (String) = 1000"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("KOTE (Real) = 12.5"), std::string::npos) << info.out;
}

TEST_F(Mif, SplitsMidRowsExactly) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a,,c", {"a", "", "c"}},
        {"\"x, y\",2", {"x, y", "2"}},
        {"\"sagt \"\"ja\"\"\",1", {"sagt \"ja\"", "1"}},
        {"", {""}},
    };
    for (const auto& [row, fields] : cases)
        EXPECT_EQ(splitMidRow(row, ','), fields) << row;
    EXPECT_EQ(splitMidRow("a;b,c", ';'), (std::vector<std::string>{"a", "b,c"}));
}

TEST_F(Mif, ReadsOgrFile) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    ogrFile(
        dir.file("a.mif"), "MapInfo File",
        R"({"type":"Feature","properties":{"Kodefelt":"200","Kotefelt":12.5},"geometry":{"type":"Point","coordinates":[10,20]}},)"
        R"({"type":"Feature","properties":{"Kodefelt":"300","Kotefelt":1},"geometry":{"type":"LineString","coordinates":[[0,0],[1,1],[2,0],[3,1]]}},)"
        R"({"type":"Feature","properties":{"Kodefelt":"400"},"geometry":{"type":"Polygon","coordinates":[[[0,0],[0,5],[5,5],[5,0],[0,0]]]}})",
        {"-dsco", "FORMAT=MIF"});
    MifReadOptions o;
    o.axisMode = 1;
    const auto c = convertMifMid(dir.file("a.mif"), o);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->records, 9);
    // (-X, Y) => (Y, X): the point (10, 20) becomes (20, -10); heights with 3 decimals.
    EXPECT_EQ(c->catalogue,
              record("1", "200.0", 20, -10, 12.5, "") + record("2", "300.1", 0, 0, 1, "") +
                  record("3", "300.1", 1, -1, 1, "") + record("4", "300.1", 0, -2, 1, "") +
                  record("5", "300.9", 1, -3, 1, "") +
                  record("6", "400.1", 0, 0, base::undefinedReal, "") +
                  record("7", "400.1", 5, 0, base::undefinedReal, "") +
                  record("8", "400.1", 5, -5, base::undefinedReal, "") +
                  record("9", "400.8", 0, -5, base::undefinedReal, ""));
    EXPECT_TRUE(errors().empty());
}

TEST_F(Mif, HandMadeFilesOneRowPerObject) {
    const std::string head = "Version 300\nDelimiter \";\"\nColumns 3\n  Kodefelt Char(10)\n"
                             "  Kotefelt Decimal(8,2)\n  Navn Char(20)\nData\n\n";
    writeBytes(dir.file("h.mif"), head + "Text \"Navn\"\n 1 1 2 2\nPoint 1 2\nLine 0 0 3 4\n"
                                         "Region 1\n 4\n0 0\n0 1\n1 1\n1 0\nPoint 7 8\n");
    // Quotes are dropped, the empty height keeps its place, the text's row is its own.
    writeBytes(dir.file("h.mid"), "\"T\";9;x\n\"50\";;\"a;b\"\n60;2.5;b\n70;3;c\n\"80\";4;d\n");
    MifReadOptions o;
    const auto c = convertMifMid(dir.file("h.mif"), o);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->skipped, 1);
    // The open ring keeps its last vertex.
    EXPECT_EQ(c->catalogue,
              record("1", "50.0", 1, 2, base::undefinedReal, "") +
                  record("2", "60.1", 0, 0, 2.5, "") + record("3", "60.9", 3, 4, 2.5, "") +
                  record("4", "70.1", 0, 0, 3, "") + record("5", "70.1", 0, 1, 3, "") +
                  record("6", "70.1", 1, 1, 3, "") + record("7", "70.8", 1, 0, 3, "") +
                  record("8", "80.0", 7, 8, 4, ""));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("1 objekter af anden art"), std::string::npos);

    // Without a code column every object is "100".
    writeBytes(dir.file("u.mif"), "Columns 1\n  Navn Char(5)\nData\nPline 2\n1 1\n2 2\n");
    writeBytes(dir.file("u.mid"), "\"a\"\n");
    const auto u = convertMifMid(dir.file("u.mif"), o);
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->catalogue, record("1", "100.1", 1, 1, base::undefinedReal, "") +
                                record("2", "100.9", 2, 2, base::undefinedReal, ""));

    // A broken count ends the file with a message; what came before is kept.
    ui.port.clear();
    writeBytes(dir.file("b.mif"), "Columns 1\n  Navn Char(5)\nData\nPoint 1 1\nPline x\n1 1\n");
    writeBytes(dir.file("b.mid"), "a\nb\n");
    const auto b = convertMifMid(dir.file("b.mif"), o);
    ASSERT_TRUE(b.has_value());
    EXPECT_FALSE(b->complete);
    EXPECT_EQ(b->records, 1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Fejl i MIF-filen " + dir.file("b.mif") + " linie 5: Pline x");

    // Not a MIF file.
    writeBytes(dir.file("n.mif"), "hej\n");
    writeBytes(dir.file("n.mid"), "");
    EXPECT_FALSE(convertMifMid(dir.file("n.mif"), o).has_value());
    EXPECT_EQ(base::projectParameters().value(49), "2");

    // The import appends the records to the model.
    Model model;
    EXPECT_EQ(importMifMid(model, dir.file("h.mif"), o), 8);
    EXPECT_EQ(model.pointCount, 8);
}

} // namespace mif_files_test
} // namespace zov::kuz

namespace zov::kuz {
namespace mif_files_test {

using namespace testing;

class MifPeers : public Mif {
protected:
    void SetUp() override {
        Mif::SetUp();
        m_order = base::settings().axisOrder;
        m_system = base::settings().codeSystemType;
    }
    void TearDown() override {
        base::settings().axisOrder = m_order;
        base::settings().codeSystemType = m_system;
    }
    std::string m_order;
    int m_system = 3;
};

// A UTM project (NE) at survey coordinates, codes longer than three letters from the
// suite's code table, æøå in the texts: ogrinfo reads the points where the catalogue has
// them and the texts decoded; our reader takes our own file back whole.
TEST_F(MifPeers, OwnExportReadByOthersAndBack) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    base::settings().axisOrder = "NE";
    base::settings().codeSystemType = 3;
    writeBytes(dir.file("kode.kod"),
               codeTableFile({{"BYGN", "Bygning \xE6\xF8\xE5", 3}, {"SKEL", "Skel", 1}}));
    writeBytes(dir.file("zov1.par"),
               record("1", "BYGN.0", 6225697.197, 576690.17, 31.482, "M\xE5ling") +
                   record("2", "SKEL.1", 6225700, 576700, 1) +
                   record("3", "SKEL.9", 6225710, 576705, 2, "GPS"));
    MifWriteOptions o;
    o.codeTableFile = dir.file("kode.kod");
    o.outputFolder = dir.path().string();
    o.codeSystem = '3';
    o.coordSysLine = "CoordSys Earth Projection 8,104,\"m\",9,0,0.9996,500000,0";
    o.resultFile = dir.file("zov2mif.res");
    ASSERT_TRUE(writeMifMid(dir.file("zov1.par"), o).has_value());
    // Named after the description, with its DSFL codes and colour.
    const std::string mif = dir.file("Bygning____.mif");
    ASSERT_TRUE(std::filesystem::exists(mif));
    EXPECT_EQ(ogrGeometries(mif), (std::vector<std::string>{"POINT (576690.17 6225697.197)"}));
    EXPECT_EQ(ogrGeometries(dir.file("Skel.mif")),
              (std::vector<std::string>{"LINESTRING (576700 6225700,576705 6225710)"}));
    const auto info = test_support::runProgram({"ogrinfo", "-ro", "-al", mif});
    EXPECT_NE(info.out.find("BESKR (String) = Bygning \xC3\xA6\xC3\xB8\xC3\xA5"), std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("DSFLKODE (String) = %KK%UUBYGN"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("OPR (String) = M\xC3\xA5ling"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("SYMBOL(a:0,c:#ff0000,s:7pt,id:\"mapinfo-sym-34"), std::string::npos)
        << info.out;

    // Read back with the axis choice the project proposes: code, height, origin kept.
    MifReadOptions r;
    r.axisMode = mifAxisModeFor("NE");
    const auto back = convertMifMid(mif, r);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->catalogue, record("1", "BYGN.0", 6225697.197, 576690.17, 31.482, "M\xE5ling"));
    const auto line = convertMifMid(dir.file("Skel.mif"), r);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->catalogue, record("1", "SKEL.1", 6225700, 576700, 2, "GPS") +
                                   record("2", "SKEL.9", 6225710, 576705, 2, "GPS"));
    EXPECT_TRUE(errors().empty());
}

// TRANSFORM as others apply it (ogrinfo beside our reader), and a file without columns
// read without a MID file.
TEST_F(MifPeers, TransformAndNoMid) {
    ZOV_REQUIRE_PEER(haveOgr(), "ogr2ogr/ogrinfo (gdal-bin)");
    const struct {
        const char* transform;
        const char* ogr;
        double first, second;
    } cases[] = {
        {"", "POINT (576690.17 6225697.197)", 576690.17, 6225697.197},
        {"Transform -1,0,0,0\n", "POINT (-576690.17 6225697.197)", -576690.17, 6225697.197},
        {"Transform 2,0.5,10,-5\n", "POINT (1153390.34 3112843.5985)", 1153390.34, 3112843.5985},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transform);
        writeBytes(dir.file("t.mif"), std::string("Version 300\nCharset \"WindowsLatin1\"\n") +
                                          c.transform +
                                          "Columns 0\nData\n\nPoint 576690.17 6225697.197\n");
        std::filesystem::remove(dir.file("t.mid"));
        EXPECT_EQ(ogrGeometries(dir.file("t.mif")), (std::vector<std::string>{c.ogr}));
        MifReadOptions r;
        const auto m = convertMifMid(dir.file("t.mif"), r); // axis choice 3: as it stands
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->catalogue, record("1", "100.0", c.first, c.second, base::undefinedReal, ""));
    }
    EXPECT_TRUE(errors().empty());
    // With columns but no MID file: the geometry as the peer reads it, and the attributes
    // said to be missing.
    writeBytes(
        dir.file("c.mif"),
        "Version 300\nColumns 1\n  Kodefelt Char(5)\nData\n\nPoint 1 1\nPline 2\n0 0\n1 2\n");
    EXPECT_EQ(ogrGeometries(dir.file("c.mif")),
              (std::vector<std::string>{"POINT (1 1)", "LINESTRING (0 0,1 2)"}));
    const auto c = convertMifMid(dir.file("c.mif"), {});
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->catalogue, record("1", "100.0", 1, 1, base::undefinedReal, "") +
                                record("2", "100.1", 0, 0, base::undefinedReal, "") +
                                record("3", "100.9", 1, 2, base::undefinedReal, ""));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), "MID-filen " + dir.file("c.mid") +
                                   " findes ikke eller kan ikke l\xE6ses: geometrien indl\xE6ses "
                                   "uden egenskaber (kode, kote og oprindelse).");
}

TEST(MifAxis, ProposedChoiceByAxisOrder) {
    const std::pair<const char*, int> cases[] = {{"NW", 1}, {"NE", 2}, {"EN", 3}, {"WS", 0}};
    for (const auto& [order, mode] : cases)
        EXPECT_EQ(mifAxisModeFor(order), mode) << order;
}

} // namespace mif_files_test
} // namespace zov::kuz
