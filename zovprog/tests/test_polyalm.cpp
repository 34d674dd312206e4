// POLYALM end to end: a closed traverse measured from known coordinates with one
// angle and one distance disturbed gives the misclosures of a hand computation and
// the equal-share coordinates; an open traverse carries its end station; the checks
// and the fatal ends give their messages and leave earlier results alone.

#include "traverse_fixture.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace zovprog_test {
namespace polyalm_test {

// The hand computation of the misclosures and the equal shares, from the directions
// and distances as the catalogue holds them (rounded as written).
struct HandResult {
    double angular = 0;    // gon
    double fY = 0, fX = 0; // metres
    double Y[6]{}, X[6]{};
};

HandResult hand(const std::string& catalogue) {
    // Directions (gon), horizontal lengths of the foresights, by station and target.
    std::map<std::string, std::map<std::string, std::pair<double, double>>> obs;
    std::string station;
    for (const std::string& line : lines(catalogue)) {
        if (line.rfind(" 2 ", 0) == 0) {
            std::istringstream in(line);
            int code;
            in >> code >> station;
        } else if (line.rfind(" 3 ", 0) == 0) {
            std::istringstream in(line);
            int code;
            std::string target;
            in >> code >> target;
            const double zenith = number(line, 4) * kGon;
            obs[station][target] = {number(line, 3), number(line, 6) * std::sin(zenith)};
        }
    }
    const char* order[] = {"A", "P1", "P2", "P3", "B"};
    // Bearing of each leg carried from the start orientation.
    double legBearing[4];
    legBearing[0] =
        bearing(pointOf("A"), pointOf("RA")) + (obs["A"]["P1"].first - obs["A"]["RA"].first) * kGon;
    for (int j = 1; j < 4; ++j)
        legBearing[j] =
            legBearing[j - 1] + kPi +
            (obs[order[j]][order[j + 1]].first - obs[order[j]][order[j - 1]].first) * kGon;
    const double known =
        bearing(pointOf("B"), pointOf("RB")) + (obs["B"]["P3"].first - obs["B"]["RB"].first) * kGon;
    double w = known - (legBearing[3] + kPi);
    w = std::remainder(w, 2 * kPi);
    HandResult r;
    r.angular = w / kGon;
    // Five angles share w: leg j gains (j+1)/5 of it.
    double Y = pointOf("A").Y, X = pointOf("A").X;
    r.Y[0] = Y;
    r.X[0] = X;
    for (int j = 0; j < 4; ++j) {
        const double t = legBearing[j] + (j + 1) * w / 5.0;
        const double d = obs[order[j]][order[j + 1]].second;
        Y += d * std::sin(t);
        X += d * std::cos(t);
        r.Y[j + 1] = Y;
        r.X[j + 1] = X;
    }
    r.fY = pointOf("B").Y - Y;
    r.fX = pointOf("B").X - X;
    // Four legs share the gap equally, whatever their lengths.
    for (int j = 1; j < 4; ++j) {
        r.Y[j] += j * r.fY / 4.0;
        r.X[j] += j * r.fX / 4.0;
    }
    return r;
}

class PolyalmTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        knownPoints({"RA", "A", "B", "RB"});
        put("styr.txt", at("fix.fix").string() + "\r\n");
    }
    void knownPoints(const std::vector<std::string>& numbers) {
        std::string text;
        for (const std::string& n : numbers)
            text += knownRecord(pointOf(n));
        put("fix.fix", text);
    }
    HostResult polyalm(int fixedCatalogues = 1, const std::string& program = "POLYALM") {
        return host({program, std::to_string(fixedCatalogues), project.string(),
                     at("styr.txt").string(), at("poly.obs").string(), at("poly.pkt").string(),
                     at("poly.res").string()});
    }
};

TEST_F(PolyalmTest, ClosedTraverseGivesTheHandMisclosuresAndEqualShares) {
    const std::string catalogue = traverseCatalogue();
    put("poly.obs", catalogue);
    const HostResult r = polyalm();
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "MSG: Slut\n");
    const HandResult h = hand(catalogue);
    // The angle at P2 was read 20 cc too large, so the carried bearing comes out 20 cc too large.
    EXPECT_NEAR(h.angular, -0.0020, 0.00002);
    const std::string listing = file("poly.res");
    const std::string gap = lineStarting(listing, " Vinkelgab : ");
    ASSERT_FALSE(gap.empty());
    EXPECT_EQ(gap, " Vinkelgab : " +
                       fixed(h.angular, 4).insert(0, 8 - fixed(h.angular, 4).size(), ' ') + " GON");
    const std::vector<std::string> all = lines(listing);
    auto gapValue = [&](const std::string& label) {
        for (const std::string& line : all)
            if (line.rfind(std::string(13, ' ') + label, 0) == 0)
                return numberAt(line, 29, 34);
        return -999.999;
    };
    EXPECT_NEAR(gapValue("        Y   "), h.fY, 0.0005);
    EXPECT_NEAR(gapValue("        X   "), h.fX, 0.0005);
    // The 2 cm leg error shows along the leg P3-B.
    EXPECT_NEAR(std::hypot(h.fY, h.fX), 0.020, 0.002);

    const std::vector<PointRecord> points = pointRecords(file("poly.pkt"));
    ASSERT_EQ(points.size(), 3u);
    const char* names[] = {"P1", "P2", "P3"};
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(names[j]);
        EXPECT_EQ(points[static_cast<std::size_t>(j)].number, names[j]);
        EXPECT_NEAR(points[static_cast<std::size_t>(j)].Y, h.Y[j + 1], 0.0006);
        EXPECT_NEAR(points[static_cast<std::size_t>(j)].X, h.X[j + 1], 0.0006);
        // Heights carried from A along the measured rises close on B without a gap.
        EXPECT_NEAR(points[static_cast<std::size_t>(j)].H, pointOf(names[j]).H, 0.002);
    }
    expectGolden(maskedFile("poly.res"), "polyalm_closed.res");
}

TEST_F(PolyalmTest, AHalfTurnAtTheEndStationIsReducedAndTold) {
    const std::string catalogue = traverseCatalogue();
    put("poly.obs", catalogue);
    polyalm();
    const std::string expected = lineStarting(file("poly.res"), " Vinkelgab : ");
    // The backsight at B read in the other face: 200 gon more.
    std::string mixed, station;
    for (const std::string& line : lines(catalogue)) {
        if (line.rfind(" 2 ", 0) == 0)
            station = line.substr(3, 2);
        std::string l = line;
        if (station == "B " && l.substr(3, 3) == "P3 ") {
            const double direction = number(l, 3) + 200.0;
            l = l.substr(0, 26) + fixed(direction >= 400.0 ? direction - 400.0 : direction, 6) +
                l.substr(l.find(' ', 27));
        }
        mixed += l + "\r\n";
    }
    put("poly.obs", mixed);
    const HostResult r = polyalm();
    EXPECT_EQ(r.err, "ERR:  Advarsel: Vinkelgabet er reduceret med en halv omgang !\n");
    EXPECT_EQ(r.out, "MSG: Slut\n");
    EXPECT_EQ(lineStarting(file("poly.res"), " Vinkelgab : "), expected);
}

TEST_F(PolyalmTest, TwoStationsMakeOneLegWithNoNewPoint) {
    // A straight to B, both known, with the 20 cc blunder on the angle at A.
    const Known& a = pointOf("A");
    const Known& b = pointOf("B");
    put("poly.obs", stationRecord("A") + sight(a, pointOf("RA"), 0.3) + sight(a, b, 0.3, 0.0020) +
                        stationRecord("B") + sight(b, a, 1.2) + sight(b, pointOf("RB"), 1.2));
    const HostResult r = polyalm();
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "MSG: Slut\n");
    EXPECT_EQ(lineStarting(file("poly.res"), " Vinkelgab : "), " Vinkelgab :  -0.0020 GON");
    EXPECT_TRUE(pointRecords(file("poly.pkt")).empty());
    // Half of the misclosure goes back into the single bearing: the gap is the other half.
    const double d = distance(a, b), half = 0.0010 * kGon;
    const std::string listing = file("poly.res");
    const std::string linear = lineStarting(listing, cp("             Lineært gab ="));
    EXPECT_NEAR(numberAt(linear, 29, 34), d * half, 0.0011) << listing;
    // The length is the one leg; the relative accuracy is the length over the linear gap.
    EXPECT_NEAR(numberAt(lineStarting(listing, cp(" Polygonlængde : ")), 18, 27), d, 0.0011);
    const std::string ratio = lineStarting(listing, cp(" Relativ nøjagtighed : 1:"));
    EXPECT_NEAR(numberAt(ratio, 26, 33), d / (d * half), d / (d * half) * 0.05) << ratio;
}

TEST_F(PolyalmTest, OpenTraverseCarriesItsEndStationAsANewPoint) {
    knownPoints({"RA", "A"});
    put("poly.obs", traverseCatalogue(0, 0));
    const HostResult r = polyalm();
    EXPECT_EQ(r.err, "ERR: Slut opstilling ikke fundet, punktnr : B\n");
    EXPECT_EQ(r.out, "MSG: Slut\n");
    const std::vector<PointRecord> points = pointRecords(file("poly.pkt"));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[3].number, "B");
    for (const PointRecord& p : points) {
        SCOPED_TRACE(p.number);
        EXPECT_NEAR(p.Y, pointOf(p.number).Y, 0.0011);
        EXPECT_NEAR(p.X, pointOf(p.number).X, 0.0011);
        EXPECT_NEAR(p.H, pointOf(p.number).H, 0.002);
    }
    const std::string listing = file("poly.res");
    EXPECT_EQ(listing.find("Vinkelgab"), std::string::npos);
    EXPECT_EQ(listing.find("Koordinatgab"), std::string::npos);
    expectGolden(maskedFile("poly.res"), "polyalm_open.res");
}

TEST_F(PolyalmTest, EndStationWithoutKnownSightHasNoAngularMisclosure) {
    knownPoints({"RA", "A", "B"});
    put("poly.obs", traverseCatalogue(0, 0));
    const HostResult r = polyalm();
    EXPECT_EQ(r.err, "ERR: Kendt obs. fra slut opstilling ikke fundet\n");
    EXPECT_EQ(r.out, "MSG: Slut\n");
    const std::string listing = file("poly.res");
    EXPECT_EQ(listing.find("Vinkelgab"), std::string::npos);
    EXPECT_NE(listing.find(" Koordinatgab"), std::string::npos);
}

TEST_F(PolyalmTest, FatalEndsLeaveEarlierResultsAlone) {
    struct Case {
        std::vector<std::string> known;
        const char* error;
    };
    const Case cases[] = {
        {{"B", "RB"}, "ERR: Start opstilling ikke fundet, punktnr : A\n"},
        {{"A", "B", "RB"}, "ERR: Kendt obs. fra start opstilling ikke fundet\n"},
    };
    put("poly.obs", traverseCatalogue());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        knownPoints(c.known);
        put("poly.pkt", "earlier points\r\n");
        put("poly.res", "earlier listing\r\n");
        const HostResult r = polyalm();
        EXPECT_EQ(r.err, c.error);
        EXPECT_EQ(r.out, "MSG: Program slutter p.g.a. fejl !\n");
        EXPECT_EQ(file("poly.pkt"), "earlier points\r\n");
        EXPECT_EQ(file("poly.res"), "earlier listing\r\n");
    }
}

TEST_F(PolyalmTest, FailedChecksEndTheNormalWayWithNothingComputed) {
    const std::string full = traverseCatalogue();
    auto without = [&](const std::string& from, const std::string& to) {
        std::string text;
        std::string station;
        for (const std::string& line : lines(full)) {
            if (line.rfind(" 2 ", 0) == 0)
                station = line.substr(3, 12);
            if (line.rfind(" 3 ", 0) == 0 && station == pad(from, 12).substr(0, 12) &&
                line.substr(3, 12) == pad(to, 12).substr(0, 12))
                continue;
            text += line + "\r\n";
        }
        return text;
    };
    struct Case {
        std::string catalogue;
        std::string error;
    };
    const Case cases[] = {
        {without("P2", "P3"),
         "ERR: Opstilling: P2           Fremsigte: P3           ikke fundet\n"},
        {without("P2", "P1"),
         "ERR: Opstilling: P2           Tilbagesigte: P1           ikke fundet\n"},
        {without("B", "P3"),
         "ERR: Opstilling: B            Tilbagesigte: P3           ikke fundet\n"},
        {" 2 A            ST  1.5\r\n",
         "ERR:  Der skal være mindst 2 opstillinger i polygonen (der er 1) !\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        put("poly.obs", c.catalogue);
        // Nothing computed: the run failed, and the results of an earlier run stay.
        put("poly.pkt", "earlier points\r\n");
        put("poly.res", "earlier listing\r\n");
        const HostResult r = polyalm();
        EXPECT_EQ(r.err, c.error);
        EXPECT_EQ(r.out, "MSG: Slut\n");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(file("poly.pkt"), "earlier points\r\n");
        EXPECT_EQ(file("poly.res"), "earlier listing\r\n");
    }
}

TEST_F(PolyalmTest, UnreadableOrTooLongCataloguesEndAtOnce) {
    std::string tooMany = stationRecord("A");
    for (int k = 0; k < 201; ++k)
        tooMany += " 3 RA           PG  10.0 100.0 1.6 50.0\r\n";
    struct Case {
        std::string catalogue;
        std::string error;
    };
    std::string stations;
    for (int k = 0; k < 201; ++k)
        stations += stationRecord("S" + std::to_string(k));
    const Case cases[] = {
        {stations, "ERR: Der er for mange opstillinger ! (max. antal =   200)\n"},
        {stationRecord("A") + " 3 RA           PG  abc 100.0 1.6 50.0\r\n",
         "ERR: Fejl i format af observationsfil !\nERR:  Linie 2:  3 RA           PG  abc 100.0 "
         "1.6 50.0\n"},
        {tooMany, "ERR: Der er for mange sigter ! (max. antal =   200)\n"},
    };
    for (const Case& c : cases) {
        put("poly.obs", c.catalogue);
        put("poly.pkt", "earlier points\r\n");
        const HostResult r = polyalm();
        EXPECT_EQ(r.err, c.error);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(file("poly.pkt"), "earlier points\r\n");
    }
}

TEST_F(PolyalmTest, ALegWithoutAnyDistanceStopsTheRun) {
    std::string text;
    std::string station;
    // P1-P2 loses its distance in both directions.
    for (const std::string& line : lines(traverseCatalogue())) {
        if (line.rfind(" 2 ", 0) == 0)
            station = line.substr(3, 2);
        std::string l = line;
        if ((station == "P1" && l.substr(3, 3) == "P2 ") ||
            (station == "P2" && l.substr(3, 3) == "P1 "))
            l = l.substr(0, l.rfind(' '));
        text += l + "\r\n";
    }
    put("poly.obs", text);
    const HostResult r = polyalm();
    EXPECT_EQ(r.err, "ERR: Der mangler en afstand i polygonen\n");
    EXPECT_EQ(r.out, "MSG: Program slutter p.g.a. fejl !\n");
    EXPECT_FALSE(fs::exists(at("poly.pkt")));
}

} // namespace polyalm_test
} // namespace zovprog_test
