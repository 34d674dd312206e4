// GEO2ZOV and ZOV2GEO end to end through zovhost: label files written here from the
// format's label lines, a label conversion file and GEOLAB.TXT of the project, the
// catalogues read back; export then import gives the same points.
#include "host_run.h"

namespace zov::zovconv::testing {
namespace {

const std::string kConversion = "2 2 3\r\n"
                                "4 4 5 7 8 9\r\n"
                                "4 4 5 6 7 8 9\r\n"
                                "4 5 6 7 8 9\r\n"
                                "4 5 7 8 9\r\n"
                                "4 5 7 8\r\n"
                                "4 5 6 7 8 9 72 73\r\n"
                                "3 15 5 4 7 8 9\r\n"
                                "1 50 53 51 52 56 74 55\r\n"
                                "5 5 4 72 73 67\r\n"
                                "10 0 1\r\n"
                                "10 0\r\n"
                                "6 4 5 38 37\r\n"
                                "6 4 5 38 37 39\r\n";

const std::string kLabelTexts = "7 Horisontal vinkel\r\n"
                                "5 Punktnummer\r\n"
                                "- Ikke med\r\n"
                                "99 Ukendt label\r\n";

class Geo2Zov : public ProjectFixture {
protected:
    HostResult convert(const std::string& raw, const std::string& conversion = kConversion,
                       const std::string& mode = "-1") {
        write("raw.geo", raw);
        write("conv.lab", conversion);
        write("GEOLAB.TXT", kLabelTexts);
        return host(
            {"GEO2ZOV", mode, path("raw.geo"), path("out.obs"), path("conv.lab"), dir.string()});
    }
    // The records after the two header comments and the raw-file comment.
    std::vector<std::string> body() const {
        auto lines = records("out.obs");
        if (lines.size() >= 3)
            lines.erase(lines.begin(), lines.begin() + 3);
        return lines;
    }
};

TEST_F(Geo2Zov, AdministrationStationObservationsMergeAndInfoGroups) {
    const std::string raw =
        "50=JOB\r\n53=OLE\r\n51=151226\r\n52=12:30:00\r\n56=12.7\r\n74=1013\r\n55=GEO600\r\n"
        "2=ST1\r\n3=1.550\r\n"
        // Point number, code and target height come before the angle.
        "5=101\r\n4=KANT\r\n6=1.300\r\n7=100.1234\r\n8=99.5000\r\n9=12.345\r\n"
        // An angle without distance, then the same point with one.
        "5=102\r\n7=150.0000\r\n8=100.0000\r\n"
        "5=102\r\n7=151.0000\r\n8=100.0010\r\n9=20.000\r\n"
        // Info 11 without an open record 20: an observation numbered 10000.
        "0=11 1=BR\xd8ND\r\n"
        // Label 15 in front of label 5: the point number is that of 5.
        "15=X 5=103 4=K 7=1 8=2 9=3\r\n"
        // An observation that info 9 takes back.
        "5=104\r\n7=1.0\r\n8=2.0\r\n9=3.0\r\n0=9\r\n"
        // The target height "?" is no target height.
        "5=105\r\n6=?\r\n7=5.0\r\n8=6.0\r\n9=7.0\r\n";
    const HostResult r = convert(raw);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(8)});
    const auto lines = records("out.obs");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 37), " 8  1==> Geodimeter --> ZOV          ");
    EXPECT_EQ(lines[2], " 8  3==> GEODIMETER r\xe5"
                        "data-fil: " +
                            path("raw.geo") + std::string(80 - 32 - path("raw.geo").size(), ' '));
    EXPECT_EQ(
        body(),
        (std::vector<std::string>{
            " 8  Jobnr.      Operat\xf8r    Dato      Tid      Temp  Tryk  Instrument       ",
            " 1  JOB         OLE         151226    12 30 00   12  1013  GEO600               ",
            " 2 ST1          -            1.55 --  --  --  --                                ",
            " 4 101          KANT       100.1234   99.5000   1.30    12.345  ------- -------",
            " 8   NB: Observationer flettet !                                                ",
            " 4 102          KANT       150.0000  100.0010   1.30    20.000  ------- -------",
            " 4 10000        BR\xd8ND      150.0000  100.0010   1.30    20.000  ------- -------",
            " 4 103          K            1.0000    2.0000   1.30     3.000  ------- -------",
            " 4 105          K            5.0000    6.0000 ------     7.000  ------- -------",
        }));
}

TEST_F(Geo2Zov, CodeAndTargetHeightEndAtAStationAndNumbersAreGiven) {
    const std::string raw =
        "2=S1\r\n3=9.99\r\n4=K\r\n6=1.5\r\n7=1\r\n8=2\r\n9=3\r\n"
        "2=S2\r\n3=1.6\r\n5=-\r\n7=4\r\n8=5\r\n9=6\r\n5=-\r\n7=7\r\n8=8\r\n9=9\r\n";
    // Without a point number: code and target height are moved in front of the angle.
    const HostResult r = convert(raw, "2 2 3\r\n4 4 6 7 8 9\r\n4 5 7 8 9\r\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(5)});
    EXPECT_EQ(
        body(),
        (std::vector<std::string>{
            " 2 S1           -          ------ --  --  --  --                                ",
            " 4 1            K            1.0000    2.0000   1.50     3.000  ------- -------",
            " 2 S2           -            1.60 --  --  --  --                                ",
            " 4 2            ---------    4.0000    5.0000 ------     6.000  ------- -------",
            " 4 3            ---------    7.0000    8.0000 ------     9.000  ------- -------",
        }));
}

TEST_F(Geo2Zov, AMergeReplacesOnlyTheObservationItMeans) {
    // Three in a row: only the first two merge. Then a comment between two
    // observations of the same point: both observations stay.
    const std::string raw =
        "5=1\r\n7=10\r\n8=20\r\n5=1\r\n7=11\r\n8=21\r\n9=5\r\n5=1\r\n7=12\r\n8=22\r\n9=6\r\n"
        "5=2\r\n7=30\r\n8=40\r\n99=x\r\n5=2\r\n7=31\r\n8=41\r\n9=7\r\n";
    const HostResult r = convert(raw);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(5)});
    EXPECT_EQ(
        body(),
        (std::vector<std::string>{
            " 8   NB: Observationer flettet !                                                ",
            " 4 1            ---------   10.0000   21.0000 ------     5.000  ------- -------",
            " 4 1            ---------   12.0000   22.0000 ------     6.000  ------- -------",
            " 4 2            ---------   30.0000   40.0000 ------ --------   ------- -------",
            " 8  Ukendt label         99=x                                                   ",
            " 4 2            ---------   31.0000   41.0000 ------     7.000  ------- -------",
        }));
}

TEST_F(Geo2Zov, APointWithoutPlaneCoordinatesKeepsItsNumberCodeAndHeight) {
    struct Case {
        const char* what;
        std::string raw;
        std::string conversion;
        std::vector<std::string> body;
    };
    const std::vector<Case> cases = {
        {"a height only, the code first",
         "4=K\r\n5=1001\r\n39=12.5\r\n",
         kConversion,
         {" 6 1001         K          ------------  ------------        12.500 TEST"}},
        {"a height only, then a whole point",
         "5=1001\r\n4=K\r\n39=12.5\r\n5=1002\r\n4=K\r\n38=1.5\r\n37=2.5\r\n39=3.5\r\n",
         kConversion,
         {" 6 1001         K          ------------  ------------        12.500 TEST",
          " 6 1002         K                 1.500         2.500         3.500 TEST"}},
        {"a first coordinate and a height, as our export writes it",
         "5=1002\r\n4=K1\r\n38=-12.500\r\n39=-0.500\r\n",
         kConversion,
         {" 6 1002         K1              -12.500  ------------        -0.500 TEST"}},
        {"no point row: the lines stay comments",
         "5=1001\r\n4=K\r\n39=12.5\r\n",
         "2 2 3\r\n",
         {" 8                       4=K                                                    ",
          " 8  Punktnummer          5=1001                                                 ",
          " 8                       39=12.5                                                "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostResult r = convert(c.raw, c.conversion);
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        EXPECT_EQ(body(), c.body);
    }
}

TEST_F(Geo2Zov, LinesThatFitNoRowBecomeCommentsWithTheirLabelText) {
    const std::string raw = "5=201\r\n99=noget\r\n7=12:00\r\n77=to ord\r\n>\r\n";
    const HostResult r = convert(raw, "4 5 7 8\r\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(0)});
    EXPECT_EQ(
        body(),
        (std::vector<std::string>{
            " 8  Ukendt label         99=noget                                               ",
            " 8  Punktnummer          5=201                                                  ",
            " 8  Horisontal vinkel    7=12 00                                                ",
            " 8                       77=to ord                                              ",
        }));
}

TEST_F(Geo2Zov, AGroupPastEightyColumnsIsConvertedWhole) {
    // Nine labels of long values: the group text runs far past column 80.
    const std::string raw =
        "5=SAGGIO1-100\r\n4=ABCDEFGHIJ\r\n6=1.234567890123\r\n7=123.456789012345\r\n"
        "8=98.7654321098765\r\n9=1234.56789012345\r\n72=0.123456789012345\r\n"
        "73=-0.987654321098765\r\n";
    const HostResult r = convert(raw, "4 4 5 6 7 8 9 72 73\r\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(1)});
    EXPECT_EQ(body(),
              (std::vector<std::string>{
                  " 4 SAGGIO1-100  ABCDEFGHI  123.4568   98.7654   1.23  1234.568    0.123  -0.988",
              }));
}

TEST_F(Geo2Zov, AGroupThatCompletesNoRowAtTheEndIsUnidentified) {
    const std::string raw = "4=K\r\n5=1\r\n7=2\r\n";
    const HostResult r = convert(raw, "4 4 5 7 8 9\r\n");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(1)});
    EXPECT_EQ(r.errors, std::vector<std::string>{"     1 post(er) ikke identificeret !"});
    EXPECT_EQ(
        body(),
        (std::vector<std::string>{
            " 8  Denne linie i input er ikke identificeret                                   ",
            " 8    4=K 5=1 7=2                                                               ",
        }));
}

TEST_F(Geo2Zov, InfoGroupsThatWouldReplaceAnotherRecordAreNamed) {
    // Info 6 right after a station, info 9 with nothing written yet.
    const std::string raw = "0=9\r\n2=S1\r\n3=1.5\r\n0=6 1=0.25\r\n";
    const HostResult r = convert(raw);
    EXPECT_EQ(r.errors, (std::vector<std::string>{
                            "Linie 1: ingen post at fjerne - INFO 9 er sprunget over",
                            "Linie 4: ingen observation at rette - INFO-gruppen er sprunget over",
                        }));
    EXPECT_EQ(r.messages, std::vector<std::string>{count(1)});
    EXPECT_EQ(body().size(), 1u);
}

TEST_F(Geo2Zov, InfoGroupsTenAndElevenAndEccentricities) {
    const std::string raw =
        "5=1\r\n4=K\r\n7=1\r\n8=2\r\n9=3\r\n0=6 1=0.25\r\n0=7 1=-0.5\r\n"
        "0=10\r\n1=linie 20\r\n0=11\r\n1=linie 21\r\n0=14 1=x\r\n0=5\r\n1=en kommentar\r\n";
    const HostResult r = convert(raw);
    EXPECT_EQ(r.errors, std::vector<std::string>{"     1 post(er) ikke identificeret !"});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(3)});
    EXPECT_EQ(
        body(),
        (std::vector<std::string>{
            " 4 1            K            1.0000    2.0000 ------     3.000    0.250  -0.500",
            "20 linie 20                                                                     ",
            "21 linie 21                                                                     ",
            " 8   INFO                :0=14 1=X                                              ",
            " 8  en kommentar                                                                ",
        }));
}

TEST_F(Geo2Zov, ConversionFileFaultsAreNamed) {
    std::string conversion = "101 5 4\r\n100 5 4\r\nX 5 4\r\n4 4 5 123\r\n"
                             "4 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21\r\n";
    for (int i = 0; i < 49; ++i)
        conversion += "4 5 7\r\n";
    const HostResult r = convert("5=1\r\n", conversion);
    ASSERT_EQ(r.errors.size(), 7u) << r.errors.back();
    EXPECT_EQ(r.errors[0], "Label type: 101 ikke fundet");
    EXPECT_EQ(r.errors[1], "Konverterings-fil linie 3: r\xc3\xa6kketype er ikke et heltal");
    EXPECT_EQ(r.errors[2],
              "Konverterings-fil linie 4: label med mere end 2 tegn kan ikke genkendes: 123");
    EXPECT_EQ(r.errors[3],
              "Konverterings-fil linie 5: mere end 20 labels - resten er sprunget over");
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(r.errors[static_cast<std::size_t>(i)],
                  "Der er for mange labels i konverterings-fil !");
    EXPECT_EQ(r.messages, std::vector<std::string>{count(0)});
}

TEST_F(Geo2Zov, MissingLabelTextsEndTheRunAndKeepTheCatalogue) {
    write("raw.geo", "5=1\r\n");
    write("conv.lab", kConversion);
    write("out.obs", "a good catalogue\r\n");
    const HostResult r =
        host({"GEO2ZOV", "-1", path("raw.geo"), path("out.obs"), path("conv.lab"), dir.string()});
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :<GEOLAB.TXT> findes ikke !"});
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_EQ(read("out.obs"), "a good catalogue\r\n");
}

TEST_F(Geo2Zov, BadBytesCrOnlyEndsAndLinesWithoutLabels) {
    const std::string raw = "5=1\r4=K\r7=1\x01\x02\r8=2\r9=3\rjunk\xff\r\x01\x02\x03\r";
    const HostResult r = convert(raw);
    EXPECT_EQ(r.messages, std::vector<std::string>{count(1)});
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0].rfind("Linie 6: ingen label", 0), 0u);
    EXPECT_EQ(r.errors[1].rfind("Linie 7: ingen label", 0), 0u);
    EXPECT_EQ(body(),
              (std::vector<std::string>{
                  " 4 1            K            1.0000    2.0000 ------     3.000  ------- -------",
              }));
}

// An empty raw file gives nothing: it is named, the run fails and no catalogue is made.
TEST_F(Geo2Zov, EmptyRawFileIsNamedAndWritesNothing) {
    const HostResult r = convert("");
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("raw.geo er tom"), std::string::npos) << r.errors[0];
    EXPECT_FALSE(std::filesystem::exists(path("out.obs")));
}

class Zov2Geo : public ProjectFixture {};

TEST_F(Zov2Geo, LabelLinesOfEveryPointThenTheEndLine) {
    write("in.pkt", " 8  header\r\n"
                    " 6 1001        4100          612345.6789  6170123.4\r\n"
                    " 2 S1          K1           1.500\r\n"
                    " 4 7           K1         100.0000  100.0000  1.50   10.000\r\n"
                    " 6 1002        K1             -12.5     -999.999     -0.5\r\n"
                    " 6 1003\r\n");
    write("out.geo", "an older, longer file\r\nwith two lines\r\nand more\r\n");
    const HostResult r = host({"ZOV2GEO", dir.string(), path("in.pkt"), path("out.geo")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.messages, std::vector<std::string>{count(3)});
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(read("out.geo"), "5=1001\r\n4=4100\r\n38=612345.679\r\n37=6170123.400\r\n"
                               "5=1002\r\n4=K1\r\n38=-12.500\r\n39=-0.500\r\n"
                               "5=1003\r\n4= \r\n"
                               ">\r\n");
}

// An empty catalogue gives nothing to send: named, the run fails, an earlier file stays.
TEST_F(Zov2Geo, EmptyCatalogueLeavesTheEarlierFile) {
    write("in.pkt", "");
    write("out.geo", "earlier\r\n");
    const HostResult r = host({"ZOV2GEO", dir.string(), path("in.pkt"), path("out.geo")});
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(read("out.geo"), "earlier\r\n");
}

TEST_F(Zov2Geo, MissingCatalogueIsNamedAndNothingIsWritten) {
    write("out.geo", "kept\r\n");
    const HostResult r = host({"ZOV2GEO", dir.string(), path("none.pkt"), path("out.geo")});
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :" + path("none.pkt") + " findes ikke !"});
    EXPECT_EQ(read("out.geo"), "kept\r\n");
}

// Export then import, in an east-first and a north-first project.
class GeoRoundTrip : public ProjectFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(GeoRoundTrip, ExportThenImportGivesTheSamePoints) {
    setParameters("2 " + GetParam() + "\r\n");
    const std::vector<std::string> points = {
        " 6 1001         4100         612345.679   6170123.400        12.346 TEST",
        " 6 A-2          K1              -12.500        45.000  ------------ TEST",
        " 6 H-3          K2         ------------  ------------         7.250 TEST",
    };
    write("in.pkt", points[0] + "\r\n" + points[1] + "\r\n" + points[2] + "\r\n");
    HostResult r = host({"ZOV2GEO", dir.string(), path("in.pkt"), path("out.geo")});
    ASSERT_EQ(r.errors, std::vector<std::string>{});
    write("conv.lab", "6 4 5 38 37\r\n6 4 5 38 37 39\r\n");
    write("GEOLAB.TXT", "");
    r = host({"GEO2ZOV", "-1", path("out.geo"), path("back.obs"), path("conv.lab"), dir.string()});
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{count(3)});
    auto back = records("back.obs");
    ASSERT_EQ(back.size(), 6u);
    back.erase(back.begin(), back.begin() + 3);
    EXPECT_EQ(back, points);
}

INSTANTIATE_TEST_SUITE_P(AxisOrders, GeoRoundTrip, ::testing::Values("S34J", "UTM"));

} // namespace
} // namespace zov::zovconv::testing
