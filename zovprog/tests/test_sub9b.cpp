// SUB9B end to end: setting-out data from a pair of known points checked against hand
// values (V1 = 0 on the ray P1-P2 and 200 gon behind P1), the three methods and their
// layouts, the pair modes, the observation records, and the inputs left untouched.

#include "traverse_fixture.h"

#include <cmath>

namespace zovprog_test {
namespace sub9b_test {

// P2 lies due north of P1, so the bearing P1-P2 is 0.
const char* const kFixed = " 6 P1           FIX        1000.000  1000.000  10.000\r\n"
                           " 6 P2           FIX        1000.000  1100.000  12.000\r\n";

const char* const kPoints = " 8  afsaetning\r\n"
                            " 6 A            SKEL       1000.000  1050.000  11.000\r\n"
                            " 6 B            SKEL       1000.000   950.000   9.500\r\n"
                            " 6 C            SKEL       1030.000  1040.000  10.250\r\n"
                            " 6 ONP1         SKEL       1000.000  1000.000  10.000\r\n"
                            " 6 FAR          SKEL       5000.000  5000.000  10.000\r\n";

class Sub9bTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        put("fix.fix", kFixed);
        put("navne.txt", at("fix.fix").string() + "\r\n");
        put("pkt.pkt", kPoints);
    }
    // The nine lines: distance, one-point switch, method, records, heights, pair mode, P1, P2.
    void control(const std::string& onePoint, const std::string& method, const std::string& records,
                 const std::string& pairMode = "1", const std::string& maxDistance = "500.0") {
        put("styr.txt", maxDistance + "\r\n" + onePoint + "\r\n" + method + "\r\n" + records +
                            "\r\n1.550\r\n1.700\r\n" + pairMode + "\r\nP1\r\nP2\r\n");
    }
    HostResult sub9b(int catalogues = 1) {
        return host({"SUB9B", "0", std::to_string(catalogues), at("styr.txt").string(),
                     at("navne.txt").string(), at("pkt.pkt").string(), "-", at("ud.res").string(),
                     at("ud.obs").string(), project.string()});
    }
    // The data line of a point in the listing.
    std::string row(const std::string& number) const {
        for (const std::string& line : lines(file("ud.res")))
            if (line.size() > 14 && line.substr(1, 12) == pad(number, 12).substr(0, 12))
                return line;
        return {};
    }
};

constexpr double kRho = 200.0 / kPi;

TEST_F(Sub9bTest, TwoPointMethodGivesTheHandValuesAt80Columns) {
    control("0", "0", "0");
    const HostResult r = sub9b();
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "MSG:  Der er udregnet afsætningsdata for    3 punkter\nMSG: Slut ...\n");
    // On the ray P1-P2: V1 = 0, F1 = D1, no offset.
    const std::string a = row("A");
    EXPECT_NEAR(numberAt(a, 14, 22), 0.0, 1e-9);
    EXPECT_NEAR(numberAt(a, 23, 31), 50.0, 1e-9);
    EXPECT_NEAR(numberAt(a, 32, 40), 0.0, 1e-9);
    EXPECT_NEAR(numberAt(a, 50, 59), 50.0, 1e-9);
    EXPECT_NEAR(numberAt(a, 60, 69), 50.0, 1e-9);
    // Behind P1: V1 = 200 gon and F1 negative.
    const std::string b = row("B");
    EXPECT_NEAR(numberAt(b, 14, 22), 200.0, 1e-9);
    EXPECT_NEAR(numberAt(b, 50, 59), -50.0, 1e-9);
    EXPECT_NEAR(numberAt(b, 60, 69), 150.0, 1e-9);
    // C: 30 m right of the line, 40 m along it from P1.
    const std::string c = row("C");
    EXPECT_NEAR(numberAt(c, 14, 22), std::atan2(30.0, 40.0) * kRho, 0.00005);
    EXPECT_NEAR(numberAt(c, 23, 31), 50.0, 0.0005);
    EXPECT_NEAR(numberAt(c, 32, 40), 400.0 - std::atan2(30.0, 60.0) * kRho, 0.00005);
    EXPECT_NEAR(numberAt(c, 41, 49), std::hypot(30.0, 60.0), 0.0005);
    EXPECT_NEAR(numberAt(c, 50, 59), 40.0, 0.0005);
    EXPECT_NEAR(numberAt(c, 60, 69), 60.0, 0.0005);
    EXPECT_NEAR(numberAt(c, 70, 79), 30.0, 0.0005);
    // A point on P1 and one beyond the maximum distance are passed over.
    EXPECT_EQ(row("ONP1"), "");
    EXPECT_EQ(row("FAR"), "");
    EXPECT_FALSE(fs::exists(at("ud.obs")));
    expectGolden(maskedFile("ud.res"), "sub9b_two_point_80.res");
}

TEST_F(Sub9bTest, TwoPointAt132WritesADetailRecordPerPoint) {
    parameters("9 132\r\n");
    control("0", "0", "JA");
    put("ud.obs", std::string(3000, 'x') + "\r\n");
    const HostResult r = sub9b();
    EXPECT_EQ(r.out, "MSG:  Der er udregnet afsætningsdata for    3 punkter\nMSG: Slut ...\n");
    const std::vector<std::string> records = lines(file("ud.obs"));
    ASSERT_EQ(records.size(), 3u) << "the older, longer file is cut after the last record";
    EXPECT_EQ(records[0].substr(0, 5), " 4 A ");
    EXPECT_NEAR(number(records[2], 3), std::atan2(30.0, 40.0) * kRho, 0.00005);
    EXPECT_NEAR(number(records[2], 4), 100.0, 1e-9);
    EXPECT_NEAR(number(records[2], 6), 50.0, 0.0005);
    expectGolden(maskedFile("ud.res"), "sub9b_two_point_132.res");
}

TEST_F(Sub9bTest, LongTablesBeginNewPagesAndWidth72HasNoHeadings) {
    std::string many;
    for (int k = 0; k < 80; ++k)
        many +=
            " 6 N" + std::to_string(k) + " SKEL 1010.0 " + std::to_string(1000 + k) + ".0 10.0\r\n";
    put("pkt.pkt", many);
    control("0", "0", "0");
    sub9b();
    const std::string listing = file("ud.res");
    const std::string again = " Fixpunkter:  (P1          , P2          )";
    EXPECT_NE(listing.find(again), std::string::npos);
    // Each continued page repeats the column headings.
    std::size_t headings = 0;
    for (const std::string& line : lines(listing))
        headings += line.rfind(" Pktnr          V1", 0) == 0 ? 1 : 0;
    EXPECT_GE(headings, 2u);

    parameters("9 72\r\n");
    sub9b();
    const std::string narrow = file("ud.res");
    EXPECT_EQ(narrow.find("Pktnr          V1"), std::string::npos);
    // The 80-column lines behind the margin of the narrow paper.
    EXPECT_NE(narrow.find("         N0           100.0000   10.000"), std::string::npos);
}

TEST_F(Sub9bTest, PolarMethodWithHeightsGivesZenithAnglesAndSlopeDistances) {
    parameters("2 SITE\r\n");
    control("1", "0", "1");
    put("ud.obs", std::string(3000, 'x') + "\r\n");
    const HostResult r = sub9b();
    EXPECT_EQ(r.err, "");
    // C from P1: rise (10.25 + 1.70) - (10.00 + 1.55), horizontal 50 m reduced to the mean height.
    const double rise = (10.25 + 1.70) - (10.00 + 1.55);
    const double ground = 50.0 / (1.0 - ((10.0 + 10.25) / 2.0) / 6378388.0);
    const double zenith = kPi / 2 - std::atan(rise / ground);
    const std::string c = row("C");
    EXPECT_NEAR(numberAt(c, 34, 42), zenith * kRho, 0.00005);
    EXPECT_NEAR(numberAt(c, 43, 51), std::hypot(ground, rise), 0.0005);
    const double rise2 = (10.25 + 1.70) - (12.00 + 1.55);
    const double ground2 = std::hypot(30.0, 60.0) / (1.0 - ((12.0 + 10.25) / 2.0) / 6378388.0);
    EXPECT_NEAR(numberAt(c, 61, 69), (kPi / 2 - std::atan(rise2 / ground2)) * kRho, 0.00005);
    EXPECT_NEAR(numberAt(c, 70, 78), std::hypot(ground2, rise2), 0.0005);
    // Line 4 "1": the station record of P1 and the orientation record of P2 only.
    const std::vector<std::string> records = lines(file("ud.obs"));
    ASSERT_EQ(records.size(), 2u) << "the older, longer file is cut after the last record";
    EXPECT_EQ(records[0].substr(0, 6), " 2 P1 ");
    EXPECT_EQ(records[1].substr(0, 6), " 4 P2 ");
    expectGolden(maskedFile("ud.res"), "sub9b_polar_80.res");
}

TEST_F(Sub9bTest, OrthogonalMethodAndPointsWithoutHeights) {
    put("pkt.pkt", std::string(kPoints) + " 6 NOH          SKEL       1010.000  1010.000\r\n");
    control("1", "1", "0");
    const HostResult r = sub9b();
    EXPECT_EQ(r.err, "ERR:  Der er ikke opgivet kote til punkt: NOH\n");
    EXPECT_EQ(r.out, "MSG:  Der er udregnet afsætningsdata for    3 punkter\nMSG: Slut ...\n");
    const std::string c = row("C");
    EXPECT_NEAR(numberAt(c, 26, 34), 40.0, 0.0005);
    EXPECT_NEAR(numberAt(c, 37, 45), 30.0, 0.0005);
    EXPECT_NEAR(numberAt(c, 48, 56), 0.25, 0.0005);
    EXPECT_NE(file("ud.res").find(" Der er ikke opgivet kote til punkt: NOH"), std::string::npos);
    expectGolden(maskedFile("ud.res"), "sub9b_orthogonal_80.res");

    // Without a height for P1 neither method has a table: nothing is set out, the run
    // failed, and the files of the run before stay.
    put("fix.fix", " 6 P1           FIX        1000.000  1000.000\r\n 6 P2           FIX        "
                   "1000.000  1100.000\r\n");
    const std::string listing = file("ud.res");
    const HostResult again = sub9b();
    EXPECT_EQ(again.exitCode, 1);
    // The catalogue's long folder may break the line: its name and the cause are looked for.
    EXPECT_EQ(again.err.rfind(
                  "ERR:  Der er ikke opgivet kote til 1. punkt !\nERR:  Ingen punkter i /", 0),
              0u)
        << again.err;
    EXPECT_NE(again.err.find("pkt.pkt kan afsættes - intet er ændret\n"), std::string::npos)
        << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(file("ud.res"), listing);
}

TEST_F(Sub9bTest, PairModeTwoTakesConsecutivePairsAndDropsCoincidentOnes) {
    put("fix.fix", std::string(kFixed) +
                       " 6 P2B          FIX        1000.000  1100.000  12.000\r\n" +
                       " 6 P3           FIX        1100.000  1100.000  12.000\r\n");
    control("0", "0", "0", "2");
    const HostResult r = sub9b();
    EXPECT_EQ(r.err, "ERR: Fixpunkter er sammenfaldende, beregning udgår !\n");
    // The pair P2B-P3 also sets out the point on P1.
    EXPECT_EQ(r.out, "MSG:  Der er udregnet afsætningsdata for    3 punkter\n"
                     "MSG:  Der er udregnet afsætningsdata for    4 punkter\nMSG: Slut ...\n");
}

TEST_F(Sub9bTest, BadControlAndUnknownPointsEndWithAMessage) {
    struct Case {
        std::string control;
        std::string error;
    };
    const std::string whole = at("styr.txt").string();
    const std::string shownControl = whole.size() <= 70 ? whole : "styr.txt";
    const Case cases[] = {
        {"500\r\n0\r\n0\r\n0\r\n1.5\r\n1.7\r\n1\r\nP9\r\nP2\r\n",
         "ERR:  Kan ikke finde pkt.: P9\n"},
        {"500\r\n0\r\n0\r\n0\r\n1.5\r\n1.7\r\nx\r\n",
         "ERR:  Fejl i styrefil " + shownControl + ": linie 7 skal være 1 eller 2 !\n"},
    };
    const std::string before = file("pkt.pkt");
    for (const Case& c : cases) {
        put("styr.txt", c.control);
        const std::string controlBefore = file("styr.txt");
        const HostResult r = sub9b();
        EXPECT_EQ(r.err, c.error);
        // A run with nothing to set out from has no result: no end message, exit 1.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.exitCode, 1);
        // The inputs are only read.
        EXPECT_EQ(file("styr.txt"), controlBefore);
        EXPECT_EQ(file("pkt.pkt"), before);
        EXPECT_EQ(file("fix.fix"), kFixed);
    }
    // An unknown point of the pair leaves the earlier results as they were.
    put("styr.txt", "500\r\n0\r\n0\r\nJA\r\n1.5\r\n1.7\r\n1\r\nP1\r\nP9\r\n");
    put("ud.obs", "earlier records\r\n");
    put("ud.res", "earlier listing\r\n");
    EXPECT_EQ(sub9b().err, "ERR:  Kan ikke finde pkt.: P9\n");
    EXPECT_EQ(file("ud.obs"), "earlier records\r\n");
    EXPECT_EQ(file("ud.res"), "earlier listing\r\n");

    fs::remove(at("styr.txt"));
    const HostResult missing = sub9b();
    EXPECT_EQ(missing.err.rfind("ERR: Filen " + project.string().substr(0, 20), 0), 0u)
        << missing.err;
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(fs::exists(at("styr.txt")));

    control("0", "0", "0");
    std::string many;
    for (int k = 0; k < 5001; ++k)
        many += " 6 N" + std::to_string(k) + " SKEL 1000.0 1000.0 10.0\r\n";
    put("pkt.pkt", many);
    const HostResult tooMany = sub9b();
    EXPECT_EQ(tooMany.err, "ERR: Der er for mange punkter i punktkatalog ! (max. antal =  5000)\n");
    EXPECT_EQ(tooMany.out, "");
    EXPECT_EQ(tooMany.exitCode, 1);

    put("pkt.pkt", " 6 A            SKEL       1000.000  abc\r\n");
    const HostResult bad = sub9b();
    EXPECT_EQ(bad.err, "ERR: Fejl i format af punktkatalog !\nERR:  Katalog: pkt.pkt\n"
                       "ERR:  Linie 1:  6 A            SKEL       1000.000  abc\n");
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.exitCode, 1);
}

// A maximum distance that is not there, or no number, would set out nothing; a fixed
// point typed with a letter would enter as the missing value. Each is told with its
// line, and the results of the last run stay.
TEST_F(Sub9bTest, ControlLinesAndFixedPointsThatAreNoNumberAreTold) {
    const std::string whole = at("styr.txt").string();
    const std::string shownControl = whole.size() <= 70 ? whole : "styr.txt";
    const std::string catalogue =
        at("fix.fix").string().size() <= 70 ? at("fix.fix").string() : "fix.fix";
    struct Case {
        const char* name;
        std::string maxDistance, fixed, err;
    };
    const Case cases[] = {
        {"an empty maximum distance", "", kFixed,
         "ERR:  Fejl i styrefil " + shownControl + ": linie 1 (max. afstand) mangler !\n"},
        {"a maximum distance with a letter O", "5OO", kFixed,
         "ERR: Fejl i format af styrefil !\nERR:  Styrefil: " + shownControl +
             "\nERR:  Linie 1: 5OO\n"},
        {"a fixed point with a letter O", "500.0",
         " 6 P1           FIX        1000.000  1000.000  10.000\r\n"
         " 6 P2           FIX        1OOO.000  1100.000  12.000\r\n",
         "ERR: Fejl i format af katalog !\nERR:  Katalog: " + catalogue +
             "\nERR:  Linie 2:  6 P2           FIX        1OOO.000  1100.000  12.000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("fix.fix", c.fixed);
        control("0", "0", "JA", "1", c.maxDistance);
        put("ud.obs", "earlier records\r\n");
        put("ud.res", "earlier listing\r\n");
        const HostResult r = sub9b();
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(file("ud.obs"), "earlier records\r\n");
        EXPECT_EQ(file("ud.res"), "earlier listing\r\n");
    }
}

// A north-first system: the catalogues hold the northing first, the fixed points are
// listed in that order under their captions, and the setting-out data are those of the
// same points in an east-first system.
TEST_F(Sub9bTest, NorthFirstSystemListsTheFixedPointsInItsColumnOrder) {
    control("0", "0", "0");
    sub9b();
    const std::string eastFirstC = row("C");
    ASSERT_FALSE(eastFirstC.empty());

    parameters("2 NE\r\n39 N\r\n40 E\r\n");
    put("fix.fix", " 6 P1           FIX        1000.000  1000.000  10.000\r\n"
                   " 6 P2           FIX        1100.000  1000.000  12.000\r\n");
    put("pkt.pkt", " 6 C            SKEL       1040.000  1030.000  10.250\r\n");
    const HostResult r = sub9b();
    EXPECT_EQ(r.err, "");
    const std::string listing = file("ud.res");
    EXPECT_EQ(lineStarting(listing, " 2. pkt: "),
              " 2. pkt: P2                        1100.000    1000.000    12.000");
    EXPECT_EQ(row("C"), eastFirstC);
}

} // namespace sub9b_test
} // namespace zovprog_test
