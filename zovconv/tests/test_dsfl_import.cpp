// DSFL2ZOV end to end through the host: record dispatch, code translation and the
// missing-code report, new-table mode, points, lines, areas, arcs and texts, carried
// fields, the attribute database (checked with shapelib's dbfdump), and the round
// trip from ZOV2DSFL.
#include "dsfl_fixtures.h"
#include "tests/support/peers.h"

#include <cmath>
#include <sstream>

namespace zov::zovconv::testing {
namespace dsfl_import_test {

std::vector<std::string> fields(const std::string& record) {
    std::istringstream in(record);
    std::vector<std::string> out;
    for (std::string f; in >> f;)
        out.push_back(f);
    return out;
}

// Point records as "number code first second".
std::vector<std::string> points(const std::vector<std::string>& records) {
    std::vector<std::string> out;
    for (const std::string& r : records) {
        const auto f = fields(r);
        if (f.size() >= 5 && f[0] == "6")
            out.push_back(f[1] + " " + f[2] + " " + f[3] + " " + f[4]);
    }
    return out;
}

class Dsfl2Zov : public ProjectFixture {
protected:
    ImportArguments args;

    void SetUp() override {
        ProjectFixture::SetUp();
        write("tab.kod", standardTable());
    }
    HostResult run(const std::string& dsfl) {
        write("in.dsf", dsfl);
        return host(args.list(dir.string()));
    }
    std::vector<std::string> catalogue() const { return bodyRecords(records("out.pkt")); }
};

TEST_F(Dsfl2Zov, OnlyTheEndRecord) {
    const HostResult r = run("%S\r\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{"0 punkter konverteret"});
    EXPECT_EQ(records("out.pkt").size(), 2u);
    EXPECT_EQ(catalogue(), std::vector<std::string>{});
    const std::string listing = read("out.res");
    EXPECT_NE(listing.find(
                  " DSFL Fil     : in.dsf\r\n Punktkatalog : out.pkt\r\n Kode-tabel   : tab.kod\r\n"
                  " Resultatfil  : out.res\r\n \r\n \r\n 0 punkter konverteret\r\n 0 tekster "
                  "konverteret\r\n"),
              std::string::npos);
}

TEST_F(Dsfl2Zov, PointsContinuationLinesAndLineVertices) {
    const HostResult r = run(
        "%H1 Kommune 101 %-tekst\r\n%H3 YX\r\n%KVE%U12\r\n%P1K 1.0 2.0 3.0 4.0\r\n   5.0,6.0\r\n"
        "%L1KR 10.0 10.0 20.0\r\n 20.0 30.0 30.0\r\n%KTR%U5\r\n%P1K 1 1 %KVE%U12 %P1K 2 "
        "2\r\n%S\r\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{"8 punkter konverteret"});
    const std::vector<std::string> expected = {
        "1 VEJ0 1.000 2.000",   "2 VEJ0 3.000 4.000",   "3 VEJ0 5.000 6.000",
        "4 VEJ1 10.000 10.000", "5 VEJ1 20.000 20.000", "6 VEJ9 30.000 30.000",
        "7 TRE0 1.000 1.000",   "8 VEJ0 2.000 2.000",
    };
    EXPECT_EQ(points(catalogue()), expected);
    EXPECT_EQ(catalogue()[0].substr(0, 16), " 6  1           ");
}

TEST_F(Dsfl2Zov, OrderOriginAndMarkers) {
    const HostResult r =
        run("%H3 XY\r\n%H6 500000 6000000\r\n%H7 -1.0\r\n%KVE%U12\r\n%P1K 100.0 200.0 -1.0 5.0\r\n"
            "%DNAVN \"a\"\r\n%T1 100.0 200.0\r\n%H3 Q\r\n%S\r\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fejl i %H3 - koordinatrækkefølgen"});
    const auto c = catalogue();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(points(c)[0], "1 VEJ0 6000200.000 500100.000");
    EXPECT_EQ(fields(c[1])[3], "6000005.000");
    EXPECT_EQ(c[1].substr(41, 12), "------------");
    // A text position keeps the file order: first value to the first coordinate.
    EXPECT_EQ(fields(c[2])[2], "6000100.000");
    EXPECT_EQ(fields(c[2])[3], "500200.000");
}

TEST_F(Dsfl2Zov, UnknownCodesAreSkippedAndListed) {
    const HostResult r =
        run("%KXX\r\n%P1K 1 2\r\n%KVE%UXYZ\r\n%P1K 3 4\r\n%KVE%UXYZ\r\n%P1K 3 4\r\n%UAB%P1K 9 9\r\n"
            "%D\r\n%KVE%U12\r\n%P1K 5 6\r\n%DUKENDT \"t\"\r\n%T1 1 1\r\n%S\r\n");
    EXPECT_EQ(r.errors,
              std::vector<std::string>{" En eller flere koder kunne ikke findes i tabel"});
    const auto c = catalogue();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(points(c), std::vector<std::string>{"1 VEJ0 5.000 6.000"});
    // A text of an unknown field name is kept, with the missing-value code.
    EXPECT_EQ(fields(c[1])[1], "----------");
    EXPECT_NE(read("out.res").find(
                  "\r\n \r\n F\xF8lgende koder findes ikke i kodetabel:\r\n \r\n %KXX\r\n"
                  " %KVE    %UXY\r\n %KVE    %UXY\r\n %KVE    %UAB\r\n %DUKENDT\r\n"),
              std::string::npos);
}

TEST_F(Dsfl2Zov, SubcodeBeforeAnyClassIsSkippedWithoutEntry) {
    const HostResult r = run("%U12\r\n%P1K 1 2\r\n%S\r\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(catalogue(), std::vector<std::string>{});
}

TEST_F(Dsfl2Zov, UnknownRecordLetterEndsTheRun) {
    const HostResult r = run("%KVE%U12\r\n%P1K 1 2\r\n%X\r\n%P1K 3 4\r\n%S\r\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{"%K-kode X findes ikke i formatet"});
    EXPECT_EQ(r.messages, std::vector<std::string>{"1 punkter konverteret"});
    EXPECT_EQ(points(catalogue()), std::vector<std::string>{"1 VEJ0 1.000 2.000"});
}

TEST_F(Dsfl2Zov, PrefixAndOffset) {
    args.prefix = "P";
    args.offset = "1000";
    run("%KVE%U12\r\n%P1K 1 2\r\n%S\r\n");
    EXPECT_EQ(points(catalogue()), std::vector<std::string>{"P1001 VEJ0 1.000 2.000"});
}

TEST_F(Dsfl2Zov, CodeSystemTypeTwoVertexCodes) {
    setParameters("70 2\r\n");
    run("%KVE%U12\r\n%L1KR 0 0 1 1 2 2\r\n%L1KS 0 0 1 1 2 2 3 3\r\n%F1KR 0 0 1 0 1 1\r\n%S\r\n");
    std::vector<std::string> codes;
    for (const std::string& p : points(catalogue()))
        codes.push_back(fields(p)[1]);
    const std::vector<std::string> expected = {"VEJ.301",  "VEJ.301",  "VEJ.301",  "VEJ.3028",
                                               "VEJ.3029", "VEJ.3029", "VEJ.3028", "VEJ.303",
                                               "VEJ.303",  "VEJ.3036"};
    EXPECT_EQ(codes, expected);
}

TEST_F(Dsfl2Zov, PartChangeWritesTheSharedVertexOnce) {
    run("%KVE%U12\r\n%L1KR 0 0 1 1 %L3KS 2 2\r\n3 3\r\n%F1KR 5 5 6 6 7 7\r\n%S\r\n");
    const std::vector<std::string> expected = {
        "1 VEJ1 0.000 0.000", "2 VEJ2 1.000 1.000", "3 VEJ2 2.000 2.000", "4 VEJ9 3.000 3.000",
        "5 VEJ1 5.000 5.000", "6 VEJ1 6.000 6.000", "7 VEJ8 7.000 7.000"};
    EXPECT_EQ(points(catalogue()), expected);
}

TEST_F(Dsfl2Zov, LineNumbersWrapAfter399) {
    setParameters("70 2\r\n");
    std::string dsfl = "%KVE%U12\r\n";
    for (int i = 0; i < 100; ++i)
        dsfl += "%L1KR 0 0 1 1\r\n";
    run(dsfl + "%S\r\n");
    const auto p = points(catalogue());
    ASSERT_EQ(p.size(), 200u);
    EXPECT_EQ(fields(p[0])[1], "VEJ.301");
    EXPECT_EQ(fields(p[197])[1], "VEJ.399");
    EXPECT_EQ(fields(p[199])[1], "VEJ.301");
}

TEST_F(Dsfl2Zov, ArcMiddlePointAndUnusableArcs) {
    HostResult r = run("%KVE%U12\r\n%L1KR 0 0 R 10 0 10\r\n%S\r\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    auto c = catalogue();
    ASSERT_EQ(c.size(), 3u);
    const auto middle = fields(c[1]);
    EXPECT_EQ(middle[1], "1");
    EXPECT_EQ(middle[2], "VEJ1");
    // On the circle of radius 10 through both ends: the sagitta of a chord of 10.
    EXPECT_NEAR(std::fabs(std::stod(middle[3])), 10.0 - std::sqrt(75.0), 0.001);
    EXPECT_EQ(middle[4], "5.000");
    r = run("%KVE%U12\r\n%L1KR 0 0 R 0 0 10 R 2 0 20\r\n%S\r\n");
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{
                  "Linie 2: bue med radius 0 eller korde over 2 x radius - midtpunkt udeladt",
                  "Linie 2: bue med radius 0 eller korde over 2 x radius - midtpunkt udeladt"}));
    c = catalogue();
    EXPECT_EQ(c.size(), 3u);
    EXPECT_EQ(read("out.pkt").find("nan"), std::string::npos);
}

TEST_F(Dsfl2Zov, TextsWithDirectionSizeAndJustification) {
    args.textSize = "1";
    run("%VV 300\r\n%DNAVN \"Vej\"\r\n%TT5   3.0\r\n%TT6   3.0\r\n%T5 5.0 6.0\r\n%D\r\n%T1 7 "
        "7\r\n%S\r\n");
    const auto c = catalogue();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(fields(c[0]),
              (std::vector<std::string>{"10", "TXT0", "5.000", "6.000", "90", "300", "7", "Vej"}));
}

// The size records and the text record on one line or on lines of their own give the
// same text; nothing on the line after a size record is dropped.
TEST_F(Dsfl2Zov, ATextRecordOnTheLineOfItsSizeRecordsIsRead) {
    const std::vector<std::string> expected = {"10", "TXT0", "5.000", "6.000",
                                               "90", "300",  "7",     "Vej"};
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"lines of their own", "%TT5   3.0\r\n%TT6   3.0\r\n%T5 5.0 6.0\r\n"},
        {"one line", "%TT5   3.0 %TT6   3.0 %T5 5.0 6.0\r\n"},
        {"the text after the height", "%TT5   3.0 %T5 5.0 6.0\r\n"},
    };
    args.textSize = "1";
    for (const auto& [what, records] : cases) {
        SCOPED_TRACE(what);
        const HostResult r = run("%VV 300\r\n%DNAVN \"Vej\"\r\n" + records + "%D\r\n%S\r\n");
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        const auto c = catalogue();
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(fields(c[0]), expected);
    }
}

TEST_F(Dsfl2Zov, DirectionPointsAndCarriedFields) {
    args.directionPoints = "1";
    args.carry = "1";
    run("%VV 100\r\n%KTR%U5\r\n%N 2\r\n%RVEJ 12 %DVEJNAVN \"Gaden\"\r\n%P1K 0 0\r\n%S\r\n");
    const auto c = catalogue();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].substr(0, 16), "91  %N          ");
    EXPECT_EQ(c[1].substr(0, 20), "91  %RVEJ        12 ");
    EXPECT_EQ(c[2].substr(0, 24), "90  %DVEJNAVN    \"Gaden\"");
    EXPECT_EQ(points(c), (std::vector<std::string>{"1 TRE0 0.000 0.000", "2 TRE7 1.000 0.000"}));
}

TEST_F(Dsfl2Zov, NewTableMode) {
    args.newTable = "1";
    args.codeTable = "new.kod";
    args.carry = "1";
    const HostResult r = run("%N 2\r\n%KVE%U12 %B Vejkant\r\n%P1K 1 2\r\n%KVE%U12\r\n%P1K 3 "
                             "4\r\n%DNAVN \"x\" %B Navn\r\n"
                             "%T1 1 2\r\n%D\r\n%T1 1 2\r\n%B ignored\r\n%S\r\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    const auto table = records("new.kod");
    ASSERT_EQ(table.size(), 9u);
    EXPECT_EQ(table[0].substr(0, 47), "999   ZOV <--> DSFL <--> Intergraph kodetabel (");
    EXPECT_EQ(table[0].size(), 56u);
    EXPECT_EQ(table[2],
              "999 %K %U       ACC LV CO LC WT FT  AC     TH      TW      BESKRIVELSE         TM");
    EXPECT_EQ(table[4],
              "999 vv vvvvvvv  hhh hh hhh h hh hhh vvvvvv hhhh.hh hhhh.hh vvvvvvvvvvvvvvvvvvv vv");
    EXPECT_EQ(
        table[6],
        "101 VE 12         2  1   0 0  0   0 -         0.00    0.00 Vejkant             -     ");
    EXPECT_EQ(
        table[7],
        "102 D  NAVN       2  1   0 0  0   1 -         1.00    1.00 Navn                -     ");
    EXPECT_EQ(
        table[8],
        "103 D  -          2  1   0 0  0   1 -         1.00    1.00 -                   -     ");
    const auto c = catalogue();
    EXPECT_EQ(points(c), (std::vector<std::string>{"1 1010 1.000 2.000", "2 1010 3.000 4.000"}));
}

TEST_F(Dsfl2Zov, NewCodesThatTheCodeColumnCannotHoldAreRefused) {
    setParameters("11 4\r\n");
    args.newTable = "1";
    args.codeTable = "new.kod";
    const HostResult r = run("%KVE%U12\r\n%P1K 1 2\r\n%S\r\n");
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{"Ny kode for lang til kodetabellens kodefelt: 1001",
                                        " En eller flere koder kunne ikke findes i tabel"}));
    EXPECT_EQ(records("new.kod").size(), 6u);
    EXPECT_EQ(catalogue(), std::vector<std::string>{});
}

TEST_F(Dsfl2Zov, LinesLongerThan80ColumnsAreNamed) {
    const HostResult r =
        run("%KVE%U12\r\n%P1K" + std::string(76, ' ') + "99 99\r\n%P1K 1 2\r\n%S\r\n");
    EXPECT_EQ(r.errors,
              std::vector<std::string>{"Linie 2: linien er over 80 tegn - resten er ikke læst"});
    EXPECT_EQ(points(catalogue()), std::vector<std::string>{"1 VEJ0 1.000 2.000"});
}

TEST_F(Dsfl2Zov, GarbageInANumberFieldEndsTheRecordAndIsNamed) {
    const HostResult r = run("%KVE%U12\r\n%P1K 1 2 3 4x 5 6\r\n%P1K 7 8\r\n%S\r\n");
    EXPECT_EQ(r.errors,
              std::vector<std::string>{"Linie 2: felt er ikke et tal - posten slutter her: 4x"});
    EXPECT_EQ(points(catalogue()),
              (std::vector<std::string>{"1 VEJ0 1.000 2.000", "2 VEJ0 7.000 8.000"}));
}

TEST_F(Dsfl2Zov, MissingDsflFileTouchesNothing) {
    write("out.pkt", "older\r\n");
    args.dsfl = "none.dsf";
    const HostResult r = host(args.list(dir.string()));
    EXPECT_EQ(r.errors, std::vector<std::string>{"Fil :none.dsf findes ikke !"});
    EXPECT_EQ(read("out.pkt"), "older\r\n");
}

// Runs a shapelib tool; false when it is missing or fails.
bool tool(const std::vector<std::string>& arguments, const fs::path& output = {}) {
    // Only the tool's output is read: its complaints are not mixed into it.
    const fs::path errors = output.empty() ? fs::path() : fs::path("/dev/null");
    const zov::test_support::HostRun run =
        zov::test_support::runProgram(arguments, {output, errors, {}});
    return run.started && run.exitCode == 0;
}

TEST_F(Dsfl2Zov, AttributeDatabaseLink) {
    ZOV_REQUIRE_PEER(fs::exists("/usr/bin/dbfcreate") && fs::exists("/usr/bin/dbfdump"),
                     "dbfcreate and dbfdump (shapelib)");
    const std::string ctrl = (dir / "zovctrl").string();
    ASSERT_TRUE(tool({"/usr/bin/dbfcreate",
                      ctrl,
                      "-s",
                      "DBFILE",
                      "8",
                      "-s",
                      "ENTITY",
                      "8",
                      "-s",
                      "DBTYPE",
                      "3",
                      "-s",
                      "NUMKEYS",
                      "8",
                      "-s",
                      "KEY1",
                      "10",
                      "-s",
                      "KEY2",
                      "10",
                      "-s",
                      "KEY3",
                      "10",
                      "-s",
                      "DSFL1",
                      "10",
                      "-s",
                      "DSFL2",
                      "10",
                      "-s",
                      "DSFL3",
                      "10",
                      "-s",
                      "DBIDX",
                      "8"}));
    ASSERT_TRUE(tool({"/usr/bin/dbfadd", ctrl + ".dbf", "ANDET", "7", "A", "1", "VEJNAVN", "", "",
                      "VEJNAVN", "", "", "ANDET"}));
    const std::string veje = (dir / "VEJE").string();
    ASSERT_TRUE(tool({"/usr/bin/dbfcreate", veje, "-s", "VEJNAVN", "10", "-n", "MSLINK", "8", "0",
                      "-s", "C1", "12", "-s", "C2", "12"}));
    args.database = "1";
    args.databaseName = veje + std::string(60 > veje.size() ? 60 - veje.size() : 0, ' ');
    const HostResult r = run(
        "%DVEJNAVN \"Storegade\"\r\n%T1 100 200\r\n%D\r\n%DVEJNAVN \"Lillevej\"\r\n%T1 300 400\r\n"
        "%DNAVN \"x\"\r\n%T1 1 1\r\n%S\r\n");
    EXPECT_EQ(r.errors,
              std::vector<std::string>{" En eller flere koder kunne ikke findes i tabel"});
    ASSERT_TRUE(tool({"/usr/bin/dbfdump", veje + ".dbf"}, dir / "veje.txt"));
    const auto rows = splitLf(read("veje.txt"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(fields(rows[1]), (std::vector<std::string>{"Storegade", "1", "100.000", "200.000"}));
    EXPECT_EQ(fields(rows[2]), (std::vector<std::string>{"Lillevej", "2", "300.000", "400.000"}));
    ASSERT_TRUE(tool({"/usr/bin/dbfdump", ctrl + ".dbf"}, dir / "ctrl.txt"));
    const auto control = splitLf(read("ctrl.txt"));
    ASSERT_EQ(control.size(), 3u);
    // dbfdump shows an empty text field as (NULL).
    EXPECT_EQ(fields(control[2]),
              (std::vector<std::string>{"VEJE", "8", "A", "1", "VEJNAVN", "(NULL)", "(NULL)",
                                        "VEJNAVN", "(NULL)", "(NULL)", "VEJE"}));
    // One link point per attribute record, named by entity and link number.
    std::vector<std::string> links;
    for (const std::string& record : catalogue())
        if (record.rfind(" 6", 0) == 0)
            links.push_back(fields(record)[2] + " " + fields(record).back());
    EXPECT_EQ(links, (std::vector<std::string>{"DBF0 8+1", "DBF0 8+2"}));

    // A second run finds the database registered and appends no control record.
    run("%DVEJNAVN \"Torvet\"\r\n%T1 5 5\r\n%S\r\n");
    ASSERT_TRUE(tool({"/usr/bin/dbfdump", ctrl + ".dbf"}, dir / "ctrl.txt"));
    EXPECT_EQ(splitLf(read("ctrl.txt")).size(), 3u);

    // A truncated attribute database is not opened; the texts are still converted.
    const std::string bytes = read("VEJE.dbf");
    write("VEJE.dbf", bytes.substr(0, bytes.size() - 20));
    const HostResult truncated = run("%DVEJNAVN \"Torvet\"\r\n%T1 5 5\r\n%S\r\n");
    EXPECT_EQ(truncated.errors,
              (std::vector<std::string>{"Database ikke fundet",
                                        " En eller flere koder kunne ikke findes i tabel"}));
    EXPECT_EQ(catalogue().size(), 1u);
}

TEST_F(Dsfl2Zov, MissingControlDatabaseIsOneErrorLine) {
    args.database = "1";
    args.databaseName = (dir / "VEJE").string();
    const HostResult r = run("%DNAVN \"a\"\r\n%T1 1 1\r\n%S\r\n");
    EXPECT_EQ(r.errors, std::vector<std::string>{"ZOV kontrol database ikke fundet"});
    EXPECT_EQ(catalogue().size(), 1u);
}

// A catalogue with every object kind goes out and comes back with the same objects,
// codes and coordinates (the points are numbered anew by design).
TEST_F(Dsfl2Zov, RoundTripThroughZov2Dsfl) {
    for (const std::string system : {"S34J", "UTM"}) {
        setParameters("2 " + system + "\r\n");
        const std::string in = pointRecord("1", "VEJ1", "6100000.000", "500000.000") +
                               pointRecord("2", "VEJ2", "6100010.000", "500010.000") +
                               pointRecord("3", "VEJ9", "6100020.000", "500000.000") +
                               pointRecord("4", "BYG1", "6100100.000", "500100.000") +
                               pointRecord("5", "BYG1", "6100110.000", "500100.000") +
                               pointRecord("6", "BYG8", "6100110.000", "500110.000") +
                               pointRecord("7", "TRE0", "6100200.500", "500200.250") +
                               "10 TXT  6100300.00  500300.00  90.0  300  7 Hovedgaden\r\n";
        write("in.pkt", in);
        ExportArguments out;
        out.dsfl = "trip.dsf";
        out.origin1 = "6000000";
        out.origin2 = "400000";
        out.textSizes = "1";
        ASSERT_EQ(host(out.list(dir.string())).errors, std::vector<std::string>{}) << system;
        args.dsfl = "trip.dsf";
        args.textSize = "1";
        args.carry = "1";
        ASSERT_EQ(host(args.list(dir.string())).errors, std::vector<std::string>{}) << system;
        std::vector<std::string> back;
        for (const std::string& record : catalogue()) {
            const auto f = fields(record);
            if (f[0] == "6")
                back.push_back(f[2] + " " + f[3] + " " + f[4]);
            else if (f[0] == "10")
                back.push_back(f[1] + " " + f[2] + " " + f[3] + " " + f[4] + " " + f[5] + " " +
                               f[6] + " " + f[7]);
        }
        const std::vector<std::string> expected = {
            "VEJ1 6100000.000 500000.000", "VEJ2 6100010.000 500010.000",
            "VEJ9 6100020.000 500000.000", "BYG1 6100100.000 500100.000",
            "BYG1 6100110.000 500100.000", "BYG8 6100110.000 500110.000",
            "TRE0 6100200.500 500200.250", "TXT0 6100300.000 500300.000 90 300 7 Hovedgaden"};
        EXPECT_EQ(back, expected) << system;
    }
}

} // namespace dsfl_import_test
} // namespace zov::zovconv::testing
