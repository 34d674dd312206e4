// dxf2zov end to end through the host, on drawings that ezdxf writes. Guards: each
// entity gives the records and geometry digits the export draws again (POINT 0, LINE
// 1 9, POLYLINE 1 1 8 or 1 1 9, 3DFACE 1 1 1 8, LWPOLYLINE like POLYLINE, TEXT a text
// record), HATCH and other entities are passed over, and so, named, is an entity whose
// first point lies at X = 0 or Y = 0 (heights of 0 are kept), a round trip
// through zov2dxf gives the same objects, and bad files leave the catalogue untouched.

#include "dxf_host_fixture.h"
#include "tests/support/peers.h"
#include "tests/support/zovhost_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using namespace zov::cadconv::dxf::testing;

class Dxf2Zov : public ProjectTest {};

struct Record {
    std::string kind, code;
    double x = 0, y = 0, z = 0;
    std::string text;
    bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Record& r) {
    return out << r.kind << " " << r.code << " " << r.x << " " << r.y << " " << r.z << " "
               << r.text;
}

double number(const std::string& token) {
    if (token.find_first_not_of("-") == std::string::npos)
        return -999.999; // the missing-value filler
    return std::round(std::stod(token) * 1000.0) / 1000.0;
}

// Point and text records of a catalogue, numbers rounded to millimetres.
std::vector<Record> records(const std::string& bytes, bool withTexts = true) {
    std::vector<Record> out;
    for (const std::string& line : lines(bytes)) {
        std::istringstream in(line);
        std::vector<std::string> t;
        for (std::string token; in >> token;)
            t.push_back(token);
        if (t.size() >= 6 && t[0] == "6")
            out.push_back({"6", t[2], number(t[3]), number(t[4]), number(t[5]), ""});
        else if (withTexts && t.size() >= 8 && t[0] == "10")
            out.push_back({"10", t[1], number(t[2]), number(t[3]), number(t[4]), t[7]});
    }
    return out;
}

constexpr const char* kWriter = R"(
import sys, ezdxf
version, path = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
msp = doc.modelspace()
msp.add_point((100, 200, 5), dxfattribs={"layer": "SKEL"})
msp.add_line((1, 1, 0), (2, 2, 0), dxfattribs={"layer": "VEJ"})
msp.add_polyline2d([(10, 10), (20, 10), (20, 20)], close=True, dxfattribs={"layer": "HUS"})
msp.add_polyline3d([(1, 2, 3), (4, 5, 6), (7, 8, 9)], dxfattribs={"layer": "HEGN"})
msp.add_3dface([(0.5, 0.5, 1), (1.5, 0.5, 1), (1.5, 1.5, 1), (0.5, 1.5, 1)], dxfattribs={"layer": "TAG"})
msp.add_text("Storegade", dxfattribs={"layer": "TXT", "insert": (50, 60)})
msp.add_circle((5, 5), 2.5, dxfattribs={"layer": "BUE"})
if version != "R12":
    msp.add_lwpolyline([(30, 30), (40, 30), (40, 40)], close=True, dxfattribs={"layer": "GRAS"})
    hatch = msp.add_hatch(color=2, dxfattribs={"layer": "POINT"})
    hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)], is_closed=True)
msp.add_point((0, 0, 0), dxfattribs={"layer": "NUL"})
doc.saveas(path, fmt=sys.argv[3] if len(sys.argv) > 3 else "asc")
)";

std::vector<Record> expectedRecords(bool lightweight) {
    std::vector<Record> r = {
        {"6", "SKEL0", 100, 200, 5, ""}, {"6", "VEJ1", 1, 1, 0, ""},
        {"6", "VEJ9", 2, 2, 0, ""},      {"6", "HUS1", 10, 10, 0, ""},
        {"6", "HUS1", 20, 10, 0, ""},    {"6", "HUS8", 20, 20, 0, ""},
        {"6", "HEGN1", 1, 2, 3, ""},     {"6", "HEGN1", 4, 5, 6, ""},
        {"6", "HEGN9", 7, 8, 9, ""},     {"6", "TAG1", 0.5, 0.5, 1, ""},
        {"6", "TAG1", 1.5, 0.5, 1, ""},  {"6", "TAG1", 1.5, 1.5, 1, ""},
        {"6", "TAG8", 0.5, 1.5, 1, ""},  {"10", "TXT0", 50, 60, 180, "Storegade"},
        {"6", "BUE3", 2.5, 5, 0, ""},    {"6", "BUE3", 5, 7.5, 0, ""},
        {"6", "BUE8", 7.5, 5, 0, ""},
    };
    if (lightweight) {
        r.push_back({"6", "GRAS1", 30, 30, -999.999, ""});
        r.push_back({"6", "GRAS1", 40, 30, -999.999, ""});
        r.push_back({"6", "GRAS8", 40, 40, -999.999, ""});
    }
    return r;
}

TEST_F(Dxf2Zov, EzdxfDrawingsOfEveryRelease) {
    ZOV_REQUIRE_PEER(havePython(project, "ezdxf"), "python3-ezdxf");
    for (const std::string version : {"R12", "R2000", "R2007", "R2018"}) {
        SCOPED_TRACE(version);
        const RunResult made = python(kWriter, {version, at("ind.dxf")});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const RunResult r = dxf2zov(1, 0, "ind.dxf", "ud.pkt");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const bool lightweight = version != "R12";
        // Running numbers: the text uses one, the circle three; the hatch and the point
        // at 0,0 none.
        EXPECT_EQ(r.out, lightweight ? "MSG:     20 poster konverteret ...\n"
                                     : "MSG:     17 poster konverteret ...\n");
        const std::string atZero =
            "ERR:      1 entiteter ikke konverteret: POINT (i X=0 eller Y=0)\n";
        EXPECT_EQ(r.err, lightweight ? "ERR:      1 entiteter ikke konverteret: HATCH\n" + atZero
                                     : atZero);
        const std::string catalogue = readFile(project / "ud.pkt");
        EXPECT_EQ(records(catalogue), expectedRecords(lightweight)) << catalogue;
        // Point numbers run on, the text's number left out.
        const auto l = lines(catalogue);
        std::vector<std::string> numbers;
        for (const std::string& line : l)
            if (line.rfind(" 6 ", 0) == 0)
                numbers.push_back(line.substr(3, line.find(' ', 3) - 3));
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(numbers.front(), "1");
        EXPECT_EQ(numbers.back(), lightweight ? "20" : "17");
    }
}

TEST_F(Dxf2Zov, DivisorAndTurn) {
    writeFile(project / "ind.dxf",
              "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  8\nSKEL\n 10\n250000\n 20\n100000\n"
              " 30\n5000\n  0\nENDSEC\n  0\nEOF\n");
    const RunResult r = dxf2zov(1000, 1, "ind.dxf", "ud.pkt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(records(readFile(project / "ud.pkt")),
              (std::vector<Record>{{"6", "SKEL0", 100, -250, 5, ""}}));
}

TEST_F(Dxf2Zov, EntitiesOnAnAxisArePassedOverAndNamed) {
    // Every kind of entity whose first point lies at X = 0 or Y = 0, after the divisor
    // and the quarter turn, is passed over: it takes no running number, and the run names
    // how many of each kind. One a hundred-thousandth off the axis is kept; so are the
    // points after the first.
    struct Case {
        const char* entity; // the groups after the 0 group, the first point's X and Y as {X} {Y}
        const char* type;
        int records; // running numbers the entity uses when kept
    };
    const Case cases[] = {
        {"POINT\n  8\nA\n 10\n{X}\n 20\n{Y}\n 30\n0\n", "POINT", 1},
        {"INSERT\n  8\nA\n  2\nB\n 10\n{X}\n 20\n{Y}\n", "INSERT", 1},
        {"LINE\n  8\nA\n 10\n{X}\n 20\n{Y}\n 11\n7\n 21\n8\n", "LINE", 2},
        {"3DFACE\n  8\nA\n 10\n{X}\n 20\n{Y}\n 11\n7\n 21\n8\n 12\n9\n 22\n9\n"
         " 13\n7\n 23\n9\n",
         "3DFACE", 4},
        {"TEXT\n  8\nA\n 10\n{X}\n 20\n{Y}\n 40\n1\n  1\nT\n", "TEXT", 1},
        {"CIRCLE\n  8\nA\n 10\n{X}\n 20\n{Y}\n 40\n2\n", "CIRCLE", 3},
        {"LWPOLYLINE\n  8\nA\n 90\n2\n 10\n{X}\n 20\n{Y}\n 10\n7\n 20\n8\n", "LWPOLYLINE", 2},
    };
    struct Place {
        const char *x, *y;
        int divisor, turn;
        bool kept;
    };
    const Place places[] = {{"0", "5", 1, 0, false},           {"5", "0", 1, 0, false},
                            {"-0.000009", "5", 1, 0, false},   {"0.00001", "5", 1, 0, true},
                            {"0.009", "5000", 1000, 0, false}, {"0.01", "5000", 1000, 0, true},
                            {"5", "0", 1, 1, false},           {"3", "4", 1, 1, true}};
    auto put = [](std::string text, const Place& p) {
        text.replace(text.find("{X}"), 3, p.x);
        text.replace(text.find("{Y}"), 3, p.y);
        return text;
    };
    for (const Case& c : cases)
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(c.type) + " at " + p.x + ", " + p.y + " divisor " +
                         std::to_string(p.divisor) + " turn " + std::to_string(p.turn));
            // A point before and after, so the numbers show what the entity took.
            writeFile(project / "ind.dxf",
                      "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  8\nF\n 10\n7000\n 20\n8000\n"
                      "  0\n" +
                          put(c.entity, p) +
                          "  0\nPOINT\n  8\nE\n 10\n9000\n 20\n9000\n  0\nENDSEC\n  0\nEOF\n");
            const RunResult r = dxf2zov(p.divisor, p.turn, "ind.dxf", "ud.pkt");
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const int numbers = 2 + (p.kept ? c.records : 0);
            char message[64];
            std::snprintf(message, sizeof message, "MSG: %6d poster konverteret ...\n", numbers);
            EXPECT_EQ(r.out, message);
            EXPECT_EQ(r.err, p.kept ? std::string()
                                    : "ERR:      1 entiteter ikke konverteret: " +
                                          std::string(c.type) + " (i X=0 eller Y=0)\n");
            const std::vector<Record> got = records(readFile(project / "ud.pkt"));
            ASSERT_FALSE(got.empty());
            EXPECT_EQ(got.back().code, "E0");
            if (!p.kept) {
                EXPECT_EQ(got.size(), 2u);
            }
        }
}

TEST_F(Dxf2Zov, RoundTripGivesTheSameObjects) {
    const std::string rows =
        "999   Kodetabel\r\n" + codeRow("VEJ", 1, 1, 0, 0, "1.00") +
        codeRow("HUS", 2, 3, 0, 0, "1.00") + codeRow("HEG", 3, 4, 2, 0, "1.00") +
        codeRow("TXT", 4, 7, 0, 1, "2.00") + codeRow("BRO", 5, 2, 0, 0, "1.00");
    writeFile(project / "qyv.kod", rows);
    writeFile(project / "level.tab", "1 VEJ\r\n2 HUS\r\n3 HEG\r\n4 TXT\r\n5 BRO\r\n");
    // Arcs and circles come back as the points the reader places on them: an arc's
    // middle at half its angle, a circle's leftmost, top and rightmost points. A
    // missing height stays missing, with other heights in the catalogue or none.
    const std::string withHeights =
        " 6 1 VEJ0 6100100.125 590200.250 12.5\r\n"
        " 6 2 HUS1 6100000.0 590000.0 10.0\r\n 6 3 HUS1 6100010.0 590000.0 10.0\r\n"
        " 6 4 HUS8 6100010.0 590010.0 10.5\r\n"
        " 6 5 VEJ1 0.0 590000.0 1.0\r\n 6 6 VEJ1 5.0 590005.0 2.0\r\n"
        " 6 7 VEJ9 9.0 590009.0 3.0\r\n"
        " 6 8 HEG1 1.0 1.0 0.0\r\n 6 9 HEG9 2.0 2.0 0.0\r\n"
        " 6 10 BRO3 120.0 200.0 4.0\r\n 6 11 BRO3 110.0 210.0 4.0\r\n"
        " 6 12 BRO9 100.0 200.0 4.0\r\n"
        " 6 13 BRO3 290.0 300.0 6.0\r\n 6 14 BRO3 300.0 310.0 6.0\r\n"
        " 6 15 BRO8 310.0 300.0 6.0\r\n"
        " 6 16 VEJ0 7.0 8.0 -999.999\r\n"
        "10 TXT0 6100050.0 590060.0 180 1000 2 Storegade\r\n";
    const std::string withoutHeights =
        " 6 1 VEJ0 6100100.125 590200.250 -999.999\r\n"
        " 6 2 HUS1 6100000.0 590000.0 -999.999\r\n 6 3 HUS1 6100010.0 590000.0 -999.999\r\n"
        " 6 4 HUS9 6100010.0 590010.0 -999.999\r\n"
        " 6 5 BRO3 100.0 200.0 -999.999\r\n 6 6 BRO3 110.0 190.0 -999.999\r\n"
        " 6 7 BRO9 120.0 200.0 -999.999\r\n";
    // A DXF arc runs counterclockwise and a circle has no points of its own: the
    // catalogue's arcs run that way, and a turned circle's points are the turned
    // drawing's leftmost, top and rightmost. The point at X = 0 is drawn, and passed over
    // and named on the way back.
    for (const std::string* catalogue : {&withHeights, &withoutHeights})
        for (int turn : {0, 1}) {
            SCOPED_TRACE(turn);
            const std::string& original = *catalogue;
            writeFile(project / "ind.pkt", original);
            std::vector<Record> expected = records(original);
            if (turn == 1 && catalogue == &withHeights) {
                expected[12].x = 300, expected[12].y = 310;
                expected[13].x = 310, expected[13].y = 300;
                expected[14].x = 300, expected[14].y = 290;
            }
            std::erase_if(expected, [](const Record& r) { return r.x == 0; });
            const RunResult out =
                zov2dxf(1000, turn, 0, "ind.pkt", "ud.dxf", "qyv.kod", "level.tab");
            ASSERT_EQ(out.exitCode, 0) << out.err;
            const RunResult back = dxf2zov(1000, turn, "ud.dxf", "tilbage.pkt");
            ASSERT_EQ(back.exitCode, 0) << back.err;
            EXPECT_EQ(records(readFile(project / "tilbage.pkt")), expected);
            EXPECT_EQ(back.err, catalogue == &withHeights
                                    ? "ERR:      1 entiteter ikke konverteret: VERTEX (i X=0 "
                                      "eller Y=0)\n"
                                    : "");
        }
}

TEST_F(Dxf2Zov, BadDrawingsLeaveTheCatalogueAsItWas) {
    const std::string old = " 8  Gammelt katalog\r\n 6 1 K1 1.0 2.0 3.0\r\n";
    const std::string entities =
        "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  8\nSKEL\n 10\n1\n 20\n2\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"a catalogue", old, " er ikke en ASCII DXF-fil ! (linie 1)"},
        {"odd group code", entities + "  X\nPOINT\n", " er ikke en ASCII DXF-fil ! (linie 13)"},
        {"truncated in its first entity", "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n",
         " slutter før ENTITIES-sektionen er afsluttet !"},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 25),
         " er en binær DXF-fil - gem den som ASCII DXF !"},
        {"one long line", std::string(100000, '7'), " er ikke en ASCII DXF-fil ! (linie 0)"},
        {"empty", "", " er tom - intet er skrevet !"},
        {"only its end", "  0\nEOF\n", " har ingen ENTITIES-sektion - intet er skrevet !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(project / "ud.pkt", old);
        writeFile(project / "ind.dxf", c.bytes);
        const RunResult r = dxf2zov(1, 0, "ind.dxf", "ud.pkt");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "ERR: " + at("ind.dxf") + c.error + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(readFile(project / "ud.pkt"), old);
    }
    writeFile(project / "ud.pkt", old);
    writeFile(project / "ind.dxf", entities + "  0\nENDSEC\n");
    const RunResult zero = dxf2zov(0, 0, "ind.dxf", "ud.pkt");
    // A divisor of 0 stops the run before anything is read: a failed run.
    EXPECT_EQ(zero.err, "ERR: Divisor 0 er ikke tilladt !\n");
    EXPECT_EQ(zero.exitCode, 1);
    EXPECT_EQ(zero.out, "");
    EXPECT_EQ(readFile(project / "ud.pkt"), old);
    const RunResult missing = dxf2zov(1, 0, "mangler.dxf", "ud.pkt");
    EXPECT_EQ(missing.err,
              "ERR: Filen " + at("mangler.dxf") + " kan ikke åbnes (den findes ikke) !\n");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(readFile(project / "ud.pkt"), old);
}

// Where the LWPOLYLINE entity of an ezdxf drawing begins: its 0 group's line.
std::size_t lwpolylineAt(const std::string& bytes) {
    const auto value = bytes.find("\nLWPOLYLINE\n");
    return value == std::string::npos ? value : bytes.rfind('\n', value - 1) + 1;
}

long lineOf(const std::string& bytes, std::size_t at) {
    return static_cast<long>(
        std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n'));
}

TEST_F(Dxf2Zov, DrawingsCutShortKeepWhatCameBefore) {
    // An ezdxf drawing cut or spoilt where its LWPOLYLINE begins. A drawing that ends
    // after a whole group gives the entities read whole before the one pending: the
    // drawing's end is where its reading ends. A bad group code (it may lie among the
    // groups of the entity before) means the drawing was not read whole: the run fails
    // and the catalogue of the last run stays. Two messages say what was found and
    // where the reading stopped.
    ZOV_REQUIRE_PEER(havePython(project, "ezdxf"), "python3-ezdxf");
    ASSERT_EQ(python(kWriter, {"R2000", at("hel.dxf")}).exitCode, 0);
    const std::string whole = readFile(project / "hel.dxf");
    const std::size_t cut = lwpolylineAt(whole);
    ASSERT_NE(cut, std::string::npos);
    const long line = lineOf(whole, cut);
    struct Case {
        const char* name;
        std::string bytes;
        std::string fault;
        long stoppedAt;
        bool converted;
    } cases[] = {
        {"ends in an entity's name", whole.substr(0, cut) + "  0\nLWPOLY",
         " slutter før ENTITIES-sektionen er afsluttet ! (linie " + std::to_string(line + 2) + ")",
         line + 2, true},
        {"bad group code", whole.substr(0, cut) + "  X" + whole.substr(cut + 3),
         ": ulovlig gruppekode i linie " + std::to_string(line + 1), line + 1, false},
    };
    std::vector<Record> before = expectedRecords(false);
    before.pop_back(); // the NUL point comes after the LWPOLYLINE
    const std::string earlier = " 8  Gammelt katalog\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(project / "ind.dxf", c.bytes);
        writeFile(project / "ud.pkt", earlier);
        const RunResult r = dxf2zov(1, 0, "ind.dxf", "ud.pkt");
        ASSERT_EQ(r.exitCode, c.converted ? 0 : 1);
        // The first message names the file (whole: a long one goes on in further lines);
        // the second shows the line.
        const auto l = lines(zov::test_support::joinedErrorLines(r.err));
        ASSERT_EQ(l.size(), 2u) << r.err;
        EXPECT_EQ(l[0], "ERR: " + at("ind.dxf") + c.fault);
        EXPECT_EQ(l[1],
                  "ERR: Læsningen stopper i linie " + std::to_string(c.stoppedAt) +
                      (c.converted ? " - det foregående er konverteret" : " - intet er ændret"));
        if (c.converted) {
            EXPECT_EQ(r.out, "MSG:     17 poster konverteret ...\n");
            EXPECT_EQ(records(readFile(project / "ud.pkt")),
                      std::vector<Record>(before.begin(), before.begin() + 17));
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(readFile(project / "ud.pkt"), earlier);
        }
    }
}

TEST_F(Dxf2Zov, SecondEntitiesSectionIsRead) {
    ZOV_REQUIRE_PEER(havePython(project, "ezdxf"), "python3-ezdxf");
    ASSERT_EQ(python(kWriter, {"R2000", at("hel.dxf")}).exitCode, 0);
    std::string bytes = readFile(project / "hel.dxf");
    const auto eof = bytes.rfind("  0\nEOF");
    ASSERT_NE(eof, std::string::npos);
    bytes.insert(eof,
                 "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  8\nANDEN\n 10\n3\n 20\n4\n 30\n5\n"
                 "  0\nENDSEC\n");
    writeFile(project / "ind.dxf", bytes);
    const RunResult r = dxf2zov(1, 0, "ind.dxf", "ud.pkt");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "MSG:     21 poster konverteret ...\n");
    std::vector<Record> expected = expectedRecords(true);
    expected.push_back({"6", "ANDEN0", 3, 4, 5, ""});
    EXPECT_EQ(records(readFile(project / "ud.pkt")), expected);
}

TEST_F(Dxf2Zov, MtextBecomesATextRecord) {
    // ezdxf writes the letters as \U+ escapes before R2007 and as UTF-8 from it on;
    // either way the catalogue gets Windows-1252 letters and no formatting codes.
    ZOV_REQUIRE_PEER(havePython(project, "ezdxf"), "python3-ezdxf");
    const std::string script = R"(
import sys, ezdxf
doc = ezdxf.new(sys.argv[1])
msp = doc.modelspace()
msp.add_mtext(r"{\fArial|b1|i0;Åbyhøj}\PStore \H2.5x;Kongevej 3\S1^2; 45%%d \~nord",
              dxfattribs={"layer": "TXT", "insert": (10, 20), "char_height": 2})
msp.add_mtext("x" * 300, dxfattribs={"layer": "LANG", "insert": (1, 2)})
doc.saveas(sys.argv[2])
)";
    for (const std::string version : {"R2000", "R2018"}) {
        SCOPED_TRACE(version);
        ASSERT_EQ(python(script, {version, at("ind.dxf")}).exitCode, 0);
        const RunResult r = dxf2zov(1, 0, "ind.dxf", "ud.pkt");
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        const std::string catalogue = readFile(project / "ud.pkt");
        EXPECT_NE(catalogue.find("\xC5"
                                 "byh\xF8j Store Kongevej 31/2 45\xB0  nord"),
                  std::string::npos)
            << catalogue;
        // Cut as a TEXT is: the text record holds 77 characters.
        EXPECT_NE(catalogue.find(" " + std::string(77, 'x') + "\r\n"), std::string::npos);
        EXPECT_EQ(catalogue.find(std::string(78, 'x')), std::string::npos);
        EXPECT_EQ(r.out, "MSG:      2 poster konverteret ...\n");
    }
}

TEST_F(Dxf2Zov, TextCodesAsEzdxfReadsThem) {
    // The control codes of a TEXT give the letters ezdxf's plain text gives.
    ZOV_REQUIRE_PEER(havePython(project, "ezdxf"), "python3-ezdxf");
    const std::string script = R"(
import sys, ezdxf
texts = ["45%%d", "%%c20", "%%p0.5", "100%%%", "%%uSkel%%u 7", "%%o%%kx", "%%D %%C %%P", "50% af %%123"]
doc = ezdxf.new("R2000")
msp = doc.modelspace()
with open(sys.argv[2], "w", encoding="cp1252") as plain:
    for i, t in enumerate(texts):
        e = msp.add_text(t, dxfattribs={"layer": "TXT", "insert": (i + 1, i + 1)})
        plain.write(e.plain_text() + "\n")
doc.saveas(sys.argv[1])
)";
    ASSERT_EQ(python(script, {at("ind.dxf"), at("plain.txt")}).exitCode, 0);
    const RunResult r = dxf2zov(1, 0, "ind.dxf", "ud.pkt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> got;
    for (const std::string& line : lines(readFile(project / "ud.pkt")))
        if (line.starts_with("10"))
            got.push_back(line.substr(line.find(" 2 ") + 3)); // after the justification
    std::vector<std::string> want = lines(readFile(project / "plain.txt"));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto end = got[i].find_last_not_of(' ');
        EXPECT_EQ(got[i].substr(0, end + 1), want[i]) << i;
    }
}

// Arcs of three points in both senses, their middle points anywhere between the
// ends (radius 25 m with the middle at 30 degrees among them), at survey
// coordinates, with lines between them.
std::string arcCatalogue() {
    std::string t;
    int n = 0;
    auto point = [&](const char* code, double x, double y, double z) {
        char line[160];
        std::snprintf(line, sizeof line, " 6 %d %s %.3f %.3f %.3f\r\n", ++n, code, x, y, z);
        t += line;
    };
    for (int k = 0; k < 40; ++k) {
        const double cx = 590000 + 97.3 * k, cy = 6200000 + 51.7 * k;
        const double r = k == 0 ? 25 : 3 + 4.37 * (k % 9);
        const double sense = k % 2 ? -1 : 1;
        const double a0 = 0.61 * k;
        const double am = k == 0 ? std::acos(-1.0) / 6 : 0.15 + 0.23 * (k % 7);
        const double ae = k == 0 ? std::acos(-1.0) / 2 : am + 0.2 + 0.31 * (k % 5);
        point("BRO3", cx + r * std::cos(a0), cy + r * std::sin(a0), 10 + k);
        point("BRO3", cx + r * std::cos(a0 + sense * am), cy + r * std::sin(a0 + sense * am),
              10 + k);
        point("BRO9", cx + r * std::cos(a0 + sense * ae), cy + r * std::sin(a0 + sense * ae),
              10 + k);
        point("VEJ1", cx + 40, cy, 1);
        point("VEJ9", cx + 45, cy + 3, 2);
    }
    // Arcs that go on from the end of the arc before (digits 3, 3, 3, ...), in both
    // senses: two arcs of three new points sharing one (3, 3, 3, 3, 9; the second on
    // a circle that touches the first there), and an arc of two new points on the
    // circle through the first one's middle (3, 3, 3, 9), along the same circle or
    // off it.
    for (int k = 0; k < 8; ++k) {
        const double cx = 595000 + 61.3 * k, cy = 6201000 + 43.1 * k;
        const double r = 6 + 2.9 * k, sense = k % 2 ? -1 : 1, a0 = 0.37 * k;
        auto on = [&](double x0, double y0, double radius, double a, const char* code) {
            point(code, x0 + radius * std::cos(a), y0 + radius * std::sin(a), 5 + k);
        };
        on(cx, cy, r, a0, "BRO3");
        on(cx, cy, r, a0 + sense * 0.4, "BRO3");
        const double ac = a0 + sense * 0.9;
        on(cx, cy, r, ac, "BRO3");
        if (k < 4) {
            const double r2 = 1.6 * r, ox = cx + (r + r2) * std::cos(ac),
                         oy = cy + (r + r2) * std::sin(ac), b0 = ac + std::acos(-1.0);
            on(ox, oy, r2, b0 - sense * 0.5, "BRO3");
            on(ox, oy, r2, b0 - sense * 1.1, "BRO9");
        } else if (k < 6) {
            on(cx, cy, r, ac + sense * 0.7, "BRO9");
        } else {
            on(cx, cy, r + 2.5, ac + sense * 0.6, "BRO9");
        }
        point("VEJ1", cx + 40, cy, 1);
        point("VEJ9", cx + 45, cy + 3, 2);
    }
    return t;
}

TEST_F(Dxf2Zov, ArcsComeBackAsDrawn) {
    // Every arc point comes back within half a millimetre, in order, clockwise arcs
    // included; ezdxf sees the arcs pass through the catalogue's points.
    const std::string rows = "999   Kodetabel\r\n" + codeRow("VEJ", 1, 1, 0, 0, "1.00") +
                             codeRow("BRO", 5, 2, 0, 0, "1.00");
    writeFile(project / "qyv.kod", rows);
    writeFile(project / "level.tab", "1 VEJ\r\n5 BRO\r\n");
    const std::string original = arcCatalogue();
    writeFile(project / "ind.pkt", original);
    ASSERT_EQ(zov2dxf(1000, 0, 0, "ind.pkt", "ud.dxf", "qyv.kod", "level.tab").exitCode, 0);
    const RunResult back = dxf2zov(1000, 0, "ud.dxf", "tilbage.pkt");
    ASSERT_EQ(back.exitCode, 0) << back.err;
    const std::vector<Record> want = records(original),
                              got = records(readFile(project / "tilbage.pkt"));
    ASSERT_EQ(got.size(), want.size());
    int off = 0;
    for (std::size_t i = 0; i < want.size() && off < 5; ++i)
        if (got[i].code != want[i].code || std::fabs(got[i].x - want[i].x) > 0.0005 ||
            std::fabs(got[i].y - want[i].y) > 0.0005) {
            ++off;
            ADD_FAILURE() << "point " << i + 1 << ": " << got[i] << " for " << want[i];
        }
    ZOV_REQUIRE_PEER(havePython(project, "ezdxf"), "python3-ezdxf");
    {
        // Each arc point lies on an ARC of the drawing, at one of its ends (the scale
        // of 1000 draws in millimetres).
        const std::string script = R"(
import sys, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for a in doc.modelspace().query("ARC"):
    for t in (a.dxf.start_angle, a.dxf.end_angle):
        x = a.dxf.center.x + a.dxf.radius * math.cos(math.radians(t))
        y = a.dxf.center.y + a.dxf.radius * math.sin(math.radians(t))
        print("%.4f %.4f" % (x / 1000, y / 1000))  # the drawing is in millimetres
)";
        const RunResult ends = python(script, {at("ud.dxf")});
        ASSERT_EQ(ends.exitCode, 0) << ends.err;
        const std::vector<std::string> endLines = lines(ends.out);
        for (std::size_t i = 0; i < want.size(); ++i) {
            if (want[i].code.rfind("BRO", 0) != 0)
                continue;
            const bool found =
                std::any_of(endLines.begin(), endLines.end(), [&](const std::string& l) {
                    double x = 0, y = 0;
                    return std::sscanf(l.c_str(), "%lf %lf", &x, &y) == 2 &&
                           std::fabs(x - want[i].x) <= 0.0005 && std::fabs(y - want[i].y) <= 0.0005;
                });
            EXPECT_TRUE(found) << "arc point " << i + 1 << ": " << want[i];
        }
    }
}

TEST_F(Dxf2Zov, BinaryDrawingFromEzdxf) {
    ZOV_REQUIRE_PEER(havePython(project, "ezdxf"), "python3-ezdxf");
    const RunResult made = python(kWriter, {"R2000", at("ind.dxf"), "bin"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const RunResult r = dxf2zov(1, 0, "ind.dxf", "ud.pkt");
    EXPECT_EQ(r.err, "ERR: " + at("ind.dxf") + " er en binær DXF-fil - gem den som ASCII DXF !\n");
    EXPECT_FALSE(std::filesystem::exists(project / "ud.pkt"));
}

} // namespace
