// zov2dxf end to end through the host. Guards: the drawing's frame (ENTITIES only, or
// template, LAYER table and BLOCKS), the grouping of records into POINT, POLYLINE
// (70 = 1 closed), LINE, CIRCLE, ARC and TEXT as independent readers (ezdxf, ogrinfo)
// see them, no asterisks for wide numbers, and files that cannot be opened.

#include "dxf_host_fixture.h"
#include "tests/support/peers.h"

namespace {

using namespace zov::cadconv::dxf::testing;

class Zov2Dxf : public ProjectTest {};

const std::string kCodeTable =
    "999   Kodetabel til test\r\n" + codeRow("VEJ", 1, 1, 0, 0, "1.00") +
    codeRow("HUS", 2, 3, 3, 0, "1.00") + codeRow("BUE", 3, 5, 0, 0, "1.00") +
    codeRow("TXT", 4, 7, 0, 1, "2.50") + codeRow("FEJ", 5, 999, 9, 0, "1.00") +
    codeRow("PKT", 6, 2, 0, 1, "1.50") + codeRow("***", 7, 7, 0, 0, "1.00");

const std::string kLevels = "1 VEJ\r\n2 HUS\r\n3 BUE\r\n4 TXT\r\n5 FEJ\r\n6 PKT\r\n7 ANDET\r\n";

std::string templateText() {
    std::string t = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n"
                    "  9\n$EXTMIN\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                    "  9\n$EXTMAX\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  0\nENDSEC\n"
                    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLTYPE\n 70\n9\n";
    for (const char* name : {"CONTINUOUS", "DOT", "HIDDEN", "DASHED", "DASHDOT", "PHANTOM",
                             "DIVIDE", "CENTER", "BORDER"})
        t += std::string("  0\nLTYPE\n  2\n") + name + "\n 70\n0\n  3\n" + name +
             "\n 72\n65\n 73\n0\n 40\n0.0\n";
    t +=
        "  0\nENDTAB\n  0\nTABLE\n  2\nSTYLE\n 70\n1\n  0\nSTYLE\n  2\nSTANDARD\n 70\n0\n 40\n0.0\n"
        " 41\n1.0\n 50\n0.0\n 71\n0\n 42\n2.5\n  3\ntxt\n  4\n\n  0\nENDTAB\n";
    return t;
}

std::string pointLine(int number, const std::string& code, double x, double y, double z) {
    return " 6 " + std::to_string(number) + " " + code + " " + std::to_string(x) + " " +
           std::to_string(y) + " " + std::to_string(z) + "\r\n";
}

// A catalogue that uses every kind of figure.
std::string figures() {
    std::string c = " 8  Figurer\r\n";
    int n = 0;
    auto add = [&](const std::string& code, double x, double y, double z) {
        c += pointLine(++n, code, x, y, z);
    };
    add("VEJ", 100, 200, 5); // point
    add("VEJ1", 0, 0, 1), add("VEJ1", 10, 0, 1), add("VEJ9", 10, 10, 1);
    add("HUS1", 20, 20, 2), add("HUS1", 30, 20, 2), add("HUS8", 30, 30, 2);
    add("HUS1", 40, 40, 2), add("HUS9", 41, 41, 2); // a LINE
    add("BUE3", 10, 0, 0), add("BUE1", 0, 10, 0), add("BUE8", -10, 0, 0);
    add("BUE3", 10, 0, 0), add("BUE1", 0, 10, 0), add("BUE9", -10, 0, 0);
    add("VEJ7", 500, 500, 0); // not converted
    c += "10 TXT 50.0 60.0 270 1000 2 Storegade\r\n";
    for (int i = 0; i < 200; ++i)
        add(i == 199 ? "VEJ9" : "VEJ1", 1000 + i, 1000, 3);
    add("FEJ", 7, 7, 7);                        // colour 999 in the table
    add("VEJ1", 1, 2, 3), add("VEJ1", 2, 3, 4); // open at the end of the catalogue
    return c;
}

constexpr const char* kDump = R"(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for e in doc.modelspace():
    t = e.dxftype()
    line = [t, e.dxf.layer, str(e.dxf.color)]
    if t == "POLYLINE":
        line += [str(len(e.vertices)), "closed" if e.is_closed else "open"]
    elif t in ("CIRCLE", "ARC"):
        line += ["%.3f" % e.dxf.radius, "%.3f,%.3f" % (e.dxf.center.x, e.dxf.center.y)]
        if t == "ARC":
            line += ["%.1f-%.1f" % (e.dxf.start_angle, e.dxf.end_angle)]
    elif t == "TEXT":
        line += [e.dxf.text, "%.2f" % e.dxf.height, "%.1f" % e.dxf.rotation]
    elif t == "POINT":
        line += ["%.3f,%.3f,%.3f" % tuple(e.dxf.location)]
    print(" ".join(line))
)";

TEST_F(Zov2Dxf, HeaderModeZeroWritesOnlyTheEntitiesSection) {
    writeFile(project / "ind.pkt",
              pointLine(1, "VEJ", 100, 200, 5) + pointLine(2, "VEJ", 0, 0, -999.999));
    const RunResult r = zov2dxf(1, 0, 0, "ind.pkt", "ud.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "MSG:      2 poster konverteret ...\n");
    const std::string bytes = readFile(project / "ud.dxf");
    const auto l = lines(bytes);
    ASSERT_GE(l.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 4),
              (std::vector<std::string>{"  0", "SECTION", "  2", "ENTITIES"}));
    EXPECT_EQ(std::vector<std::string>(l.end() - 4, l.end()),
              (std::vector<std::string>{"  0", "ENDSEC", "  0", "EOF"}));
    // Without a code table every record is a POINT on layer 1, followed by the
    // point-number texts on layer 2.
    const std::string expectedPoint =
        "  0\r\nPOINT\r\n100\r\nAcDbEntity\r\n  8\r\n1\r\n  6\r\nCONTINUOUS\r\n"
        " 62\r\n7\r\n100\r\nAcDbPoint\r\n 10\r\n100.000000\r\n 20\r\n200.000000\r\n"
        " 30\r\n5.000000\r\n";
    EXPECT_NE(bytes.find(expectedPoint), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("  1\r\n 1\r\n 50\r\n0.000000\r\n  7\r\nSTANDARD\r\n"), std::string::npos);
    EXPECT_NE(bytes.find(" 40\r\n1.000000\r\n"), std::string::npos);
}

TEST_F(Zov2Dxf, FiguresAsIndependentReadersSeeThem) {
    writeFile(project / "ind.pkt", figures());
    writeFile(project / "qyv.kod", kCodeTable);
    writeFile(project / "level.tab", kLevels);
    writeFile(project / "hoved.dxf", templateText());
    const RunResult r = zov2dxf(1, 0, 1, "ind.pkt", "ud.dxf", "qyv.kod", "level.tab", "hoved.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "MSG:    219 poster konverteret ...\n");
    EXPECT_NE(r.err.find("Kode FEJ: ugyldig farve (0-256) - farve 256 benyttes"), std::string::npos)
        << r.err;
    const std::string bytes = readFile(project / "ud.dxf");
    EXPECT_EQ(bytes.find('*'), std::string::npos);
    EXPECT_NE(bytes.find("$EXTMIN\r\n 10\r\n-10.000000\r\n 20\r\n0.000000\r\n 30\r\n0.000000\r\n"),
              std::string::npos);
    EXPECT_NE(
        bytes.find("$EXTMAX\r\n 10\r\n1199.000000\r\n 20\r\n1000.000000\r\n 30\r\n7.000000\r\n"),
        std::string::npos);

    ZOV_REQUIRE_PEER(havePython(project, "ezdxf"), "python3-ezdxf");
    const RunResult dump = python(kDump, {at("ud.dxf")});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const std::vector<std::string> expected = {
        "errors 0",
        "POINT VEJ 1 100.000,200.000,5.000",
        "POLYLINE VEJ 1 3 open",
        "POLYLINE HUS 3 3 closed",
        "LINE HUS 3",
        "CIRCLE BUE 5 10.000 0.000,0.000",
        // An arc as its two halves, meeting at its middle point.
        "ARC BUE 5 10.000 0.000,0.000 0.0-90.0",
        "ARC BUE 5 10.000 0.000,0.000 90.0-180.0",
        "TEXT TXT 7 Storegade 2.50 90.0",
        "POLYLINE VEJ 1 92 open",
        "POLYLINE VEJ 1 92 open",
        "POLYLINE VEJ 1 18 open",
        "POINT FEJ 256 7.000,7.000,7.000",
        "LINE VEJ 1",
    };
    auto got = lines(dump.out);
    ASSERT_GE(got.size(), expected.size()) << dump.out;
    EXPECT_EQ(
        std::vector<std::string>(got.begin(), got.begin() + static_cast<long>(expected.size())),
        expected)
        << dump.out;
    // Then one point-number text per point (the digit-7 point has one too, as it passes
    // the filter and the text pass takes every point record).
    int numberTexts = 0;
    for (std::size_t i = expected.size(); i < got.size(); ++i)
        numberTexts += got[i].rfind("TEXT PKT 2 ", 0) == 0;
    EXPECT_EQ(numberTexts, 219);

    ZOV_REQUIRE_PEER(std::filesystem::exists("/usr/bin/ogrinfo"), "ogrinfo (gdal-bin)");
    const RunResult ogr =
        runProgram(project, {"/usr/bin/ogrinfo", "-ro", "-al", "-so", at("ud.dxf")});
    ASSERT_EQ(ogr.exitCode, 0) << ogr.err;
    EXPECT_NE(ogr.out.find("Feature Count: " + std::to_string(expected.size() - 1 + 219)),
              std::string::npos)
        << ogr.out;
}

TEST_F(Zov2Dxf, ScaleTurnAndWideNumbers) {
    writeFile(project / "ind.pkt", pointLine(1, "VEJ", 6123456.789, 589012345678.9, 12.3) +
                                       "10 TXT 1.0 2.0 180 1000 2 Tekst\r\n");
    const RunResult r = zov2dxf(1000, 1, 0, "ind.pkt", "ud.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string bytes = readFile(project / "ud.dxf");
    EXPECT_EQ(bytes.find('*'), std::string::npos) << bytes;
    // Turned a quarter: X = -Y, Y = X, each times 1000; X is too wide for F18.6 and
    // is written in full.
    EXPECT_NE(bytes.find(
                  " 10\r\n-589012345678900\r\n 20\r\n6123456789.000000\r\n 30\r\n12300.000000\r\n"),
              std::string::npos)
        << bytes;
}

TEST_F(Zov2Dxf, RecordsWithoutACoordinateAreCountedNotDrawn) {
    // nan and 1e400 read as missing; no entity is drawn at the missing value.
    writeFile(project / "ind.pkt", pointLine(1, "VEJ", 5, 6, 1) +
                                       " 6 2 VEJ nan 2.0 3.0\r\n 6 3 VEJ 1.0 1e400 3.0\r\n"
                                       " 6 4 VEJ -999.999 1.0 3.0\r\n");
    const RunResult r = zov2dxf(1, 0, 0, "ind.pkt", "ud.dxf");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "ERR:      3 poster uden koordinat (mangler eller ul\xC3\xA6selig) er ikke "
                     "konverteret\n");
    EXPECT_EQ(r.out, "MSG:      1 poster konverteret ...\n");
    const std::string bytes = readFile(project / "ud.dxf");
    EXPECT_EQ(bytes.find("999.999"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(" 10\r\n5.000000\r\n 20\r\n6.000000\r\n"), std::string::npos);
}

// The number and height texts come after every entity, in catalogue order, and see a
// point record as its first 80 columns give it: a height past column 80 belongs to the
// POINT but gets no height text.
TEST_F(Zov2Dxf, NumberAndHeightTextsFollowTheEntities) {
    std::string longLine = " 6 3 VEJ 300.0 400.0";
    longLine += std::string(84 - longLine.size(), ' ') + "9.5\r\n";
    writeFile(project / "ind.pkt", pointLine(1, "VEJ", 100, 200, 5) +
                                       pointLine(2, "VEJ", 110, 210, -999.999) + longLine);
    writeFile(project / "qyv.kod", "999   Kodetabel\r\n" + codeRow("VEJ", 1, 1, 0, 0, "1.00") +
                                       codeRow("PKT", 6, 2, 0, 1, "1.50") +
                                       codeRow("KOT", 8, 4, 0, 1, "1.00"));
    const RunResult r = zov2dxf(1, 0, 0, "ind.pkt", "ud.dxf", "qyv.kod");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string bytes = readFile(project / "ud.dxf");
    EXPECT_NE(bytes.find(" 10\r\n300.000000\r\n 20\r\n400.000000\r\n 30\r\n9.500000\r\n"),
              std::string::npos)
        << bytes;
    std::vector<std::string> texts;
    const auto l = lines(bytes);
    for (std::size_t i = 0; i + 1 < l.size(); ++i)
        if (l[i] == "  1")
            texts.push_back(l[i + 1]);
    EXPECT_EQ(texts, (std::vector<std::string>{" 1", " 2", " 3", " 5.000"})) << bytes;
}

// A catalogue whose points the filter all keeps out gives a drawing without entities; one
// without a point record holds nothing to draw and is refused by its name.
TEST_F(Zov2Dxf, NothingPassingGivesAValidEmptyDrawing) {
    writeFile(project / "ind.pkt", " 8  Tom\r\n");
    RunResult refused = zov2dxf(1000, 0, 0, "ind.pkt", "ud.dxf");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "ERR:  Filen " + at("ind.pkt") + " har ingen poster - intet er ændret\n");
    EXPECT_FALSE(fs::exists(project / "ud.dxf"));

    writeFile(project / "ind.pkt", " 8  Tom\r\n" + pointLine(1, "VEJ", 1, 2, 3));
    writeFile(project / "filter.pkt", "47 5>6\r\n");
    writeFile(project / "hoved.dxf", templateText());
    for (int header : {0, 1}) {
        const RunResult r =
            host({"zov2dxf", "1000", "0", "1", std::to_string(header), at("ind.pkt"), at("ud.dxf"),
                  "-", project.string(), at("filter.pkt"), "-", at("hoved.dxf")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "MSG:      0 poster konverteret ...\n");
        const std::string bytes = readFile(project / "ud.dxf");
        EXPECT_EQ(bytes.find('*'), std::string::npos);
        if (header == 1) {
            EXPECT_NE(bytes.find("$EXTMIN\r\n 10\r\n99999999000.000000\r\n"), std::string::npos)
                << bytes;
        }
        if (!havePython(project, "ezdxf"))
            continue;
        const RunResult dump = python(kDump, {at("ud.dxf")});
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        EXPECT_EQ(dump.out, "errors 0\n") << header;
    }
    // Our own checks ran on both drawings; ezdxf's only where it is installed.
    ZOV_REQUIRE_PEER(havePython(project, "ezdxf"), "python3-ezdxf");
}

TEST_F(Zov2Dxf, FilesThatCannotBeOpened) {
    writeFile(project / "ud.dxf", "gammel tegning\r\n");
    RunResult r = zov2dxf(1, 0, 0, "mangler.pkt", "ud.dxf");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ERR: Filen " + at("mangler.pkt") + " kan ikke åbnes (den findes ikke) !\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(project / "ud.dxf"), "gammel tegning\r\n");

    writeFile(project / "ind.pkt", pointLine(1, "VEJ", 1, 2, 3));
    r = zov2dxf(1, 0, 0, "ind.pkt", "ud.dxf", "mangler.kod");
    EXPECT_EQ(r.err, "ERR: Filen " + at("mangler.kod") + " kan ikke åbnes (den findes ikke) !\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(readFile(project / "ud.dxf"), "gammel tegning\r\n");

    // A header asked for whose template cannot be read would give a drawing without its
    // header and layers: the run fails and the drawing of the last run stays.
    r = zov2dxf(1, 0, 1, "ind.pkt", "ud.dxf", "-", "-", "mangler.dxf");
    EXPECT_EQ(r.err, "ERR: Filen " + at("mangler.dxf") + " kan ikke åbnes (den findes ikke) !\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(readFile(project / "ud.dxf"), "gammel tegning\r\n");
}

} // namespace
