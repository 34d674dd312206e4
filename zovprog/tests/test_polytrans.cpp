// POLYTRANS end to end: exact observations of a traverse fitted onto three known
// points give residuals 0 and the true coordinates; without known points, or with
// one, the local coordinates are written; a leg without a distance stops the run.

#include "traverse_fixture.h"

#include <map>

namespace zovprog_test {
namespace polytrans_test {

class PolytransTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        put("styr.txt", at("fix.fix").string() + "\r\n");
        put("poly.obs", traverseCatalogue(0, 0));
    }
    void knownPoints(const std::vector<std::string>& numbers) {
        std::string text;
        for (const std::string& n : numbers)
            text += knownRecord(pointOf(n));
        put("fix.fix", text);
    }
    HostResult polytrans(int fixedCatalogues = 1) {
        return host({"POLYTRANS", std::to_string(fixedCatalogues), project.string(),
                     at("styr.txt").string(), at("poly.obs").string(), at("poly.pkt").string(),
                     at("poly.res").string()});
    }
};

// The local system: A at the origin, the first foresight's direction as bearing.
struct Local {
    double Y, X;
};
std::map<std::string, Local> localTruth() {
    const Known& a = pointOf("A");
    // The direction read on P1 at A is the local bearing of A-P1.
    const double rotation = 0.3; // zero direction of A in traverseCatalogue
    std::map<std::string, Local> out;
    for (const Known& k : kPoints) {
        const double dY = k.Y - a.Y, dX = k.X - a.X;
        // Local bearing = true bearing - zero of A.
        const double t = std::atan2(dY, dX) - rotation, d = std::hypot(dY, dX);
        out[k.number] = {d * std::sin(t), d * std::cos(t)};
    }
    return out;
}

TEST_F(PolytransTest, ExactDataOnThreeKnownPointsGivesResidualsZero) {
    knownPoints({"RA", "A", "B"});
    const HostResult r = polytrans();
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "MSG: Slut..\n");
    const std::string listing = file("poly.res");
    EXPECT_NE(listing.find(cp(" Målestoksfaktor :   1.000000")), std::string::npos);
    // A, B, the end station's sight to RB (not known) and the start sight to RA.
    int rows = 0;
    for (const std::string& line : lines(listing)) {
        if (line.size() != 80 ||
            (line.substr(1, 2) != "A " && line.substr(1, 2) != "B " && line.substr(1, 3) != "RA "))
            continue;
        ++rows;
        EXPECT_NEAR(numberAt(line, 64, 71), 0.0, 0.00011) << line;
        EXPECT_NEAR(numberAt(line, 73, 80), 0.0, 0.00011) << line;
    }
    EXPECT_EQ(rows, 3);
    // The rotation of the local system is the zero direction of A.
    const std::string yLine = lineStarting(listing, " Yt = "),
                      xLine = lineStarting(listing, " Xt = ");
    // Nine decimals, enough to use the equations again (the field book's rounding of its
    // directions and distances leaves 1e-8).
    EXPECT_NEAR(numberAt(yLine, 7, 24), std::sin(0.3), 2e-8);
    EXPECT_NEAR(numberAt(xLine, 7, 24), std::cos(0.3), 2e-8);
    EXPECT_NEAR(numberAt(yLine, 59, 76), pointOf("A").Y, 1e-6);
    EXPECT_NEAR(numberAt(xLine, 59, 76), pointOf("A").X, 1e-6);

    // The known end stations are not written again; the sights' points never are.
    const std::vector<PointRecord> points = pointRecords(file("poly.pkt"));
    ASSERT_EQ(points.size(), 3u);
    const char* names[] = {"P1", "P2", "P3"};
    for (int j = 0; j < 3; ++j) {
        const PointRecord& p = points[static_cast<std::size_t>(j)];
        EXPECT_EQ(p.number, names[j]);
        EXPECT_NEAR(p.Y, pointOf(names[j]).Y, 0.0006);
        EXPECT_NEAR(p.X, pointOf(names[j]).X, 0.0006);
        EXPECT_NEAR(p.H, -999.999, 1e-9) << "no heights in this traverse";
    }
    expectGolden(maskedFile("poly.res"), "polytrans_three_known.res");
}

TEST_F(PolytransTest, NoKnownPointsGivesTheWarningAndLocalCoordinates) {
    knownPoints({"RA", "A", "B"});
    const HostResult r = polytrans(0);
    EXPECT_EQ(r.err, "ERR: Ingen kendte punkter !, der beregnes lokale koord.\n");
    EXPECT_EQ(r.out, "MSG: Slut..\n");
    const std::map<std::string, Local> truth = localTruth();
    const std::vector<PointRecord> points = pointRecords(file("poly.pkt"));
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0].number, "A");
    EXPECT_NEAR(points[0].Y, 0.0, 1e-9);
    EXPECT_NEAR(points[0].X, 0.0, 1e-9);
    for (const PointRecord& p : points) {
        SCOPED_TRACE(p.number);
        EXPECT_NEAR(p.Y, truth.at(p.number).Y, 0.0006);
        EXPECT_NEAR(p.X, truth.at(p.number).X, 0.0006);
    }
    const std::string listing = file("poly.res");
    EXPECT_EQ(listing.find("Transformation:"), std::string::npos);
    EXPECT_EQ(listing.find("Koordinatsystem"), std::string::npos);
    expectGolden(maskedFile("poly.res"), "polytrans_local.res");
}

TEST_F(PolytransTest, OneCommonPointIsToldAndKeepsTheLocalCoordinates) {
    knownPoints({"A"});
    const HostResult r = polytrans();
    EXPECT_EQ(r.err, "ERR: Der er < 2 punkter til tranformations beregning\n");
    EXPECT_EQ(r.out, "MSG: Slut..\n");
    const std::map<std::string, Local> truth = localTruth();
    const std::vector<PointRecord> points = pointRecords(file("poly.pkt"));
    ASSERT_EQ(points.size(), 4u); // A is known and not written again
    for (const PointRecord& p : points) {
        SCOPED_TRACE(p.number);
        EXPECT_NEAR(p.Y, truth.at(p.number).Y, 0.0006);
        EXPECT_NEAR(p.X, truth.at(p.number).X, 0.0006);
    }
    EXPECT_EQ(file("poly.res").find("Transformation:"), std::string::npos);
}

TEST_F(PolytransTest, AFailedCheckEndsTheNormalWay) {
    knownPoints({"RA", "A", "B"});
    put("poly.obs",
        stationRecord("A") + stationRecord("P1") + sight(pointOf("P1"), pointOf("A"), 0.0));
    // Nothing computed: the run failed, and the points of an earlier run stay.
    put("poly.pkt", "earlier points\r\n");
    const HostResult r = polytrans();
    EXPECT_EQ(r.err, "ERR: Opstilling: A            ikke fundet\n");
    EXPECT_EQ(r.out, "MSG: Slut..\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(file("poly.pkt"), "earlier points\r\n");
}

TEST_F(PolytransTest, ALegWithoutDistanceStopsTheRunAndKeepsEarlierResults) {
    knownPoints({"RA", "A", "B"});
    std::string text, station;
    for (const std::string& line : lines(traverseCatalogue(0, 0))) {
        if (line.rfind(" 2 ", 0) == 0)
            station = line.substr(3, 2);
        std::string l = line;
        // P2-P3 without distance from P2; the first backsight from P3 has none either.
        if ((station == "P2" && l.substr(3, 3) == "P3 ") ||
            (station == "P3" && l.substr(3, 3) == "P2 "))
            l = l.substr(0, l.rfind(' '));
        text += l + "\r\n";
    }
    put("poly.obs", text);
    put("poly.pkt", "earlier points\r\n");
    const HostResult r = polytrans();
    EXPECT_EQ(r.err, "ERR: Der mangler en afstand i polygonen\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(file("poly.pkt"), "earlier points\r\n");

    // The backsight from the far station gives the leg when the foresight has none.
    std::string backOnly;
    for (const std::string& line : lines(traverseCatalogue(0, 0))) {
        if (line.rfind(" 2 ", 0) == 0)
            station = line.substr(3, 2);
        std::string l = line;
        if (station == "P2" && l.substr(3, 3) == "P3 ")
            l = l.substr(0, l.rfind(' '));
        backOnly += l + "\r\n";
    }
    put("poly.obs", backOnly);
    const HostResult again = polytrans();
    EXPECT_EQ(again.out, "MSG: Slut..\n");
    const std::vector<PointRecord> points = pointRecords(file("poly.pkt"));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[2].Y, pointOf("P3").Y, 0.0006);
    EXPECT_NEAR(points[2].X, pointOf("P3").X, 0.0006);
}

TEST_F(PolytransTest, ATraverseOfOneStationIsToldAndComputesNothing) {
    knownPoints({"RA", "A", "B"});
    put("poly.obs", " 2 A            ST  1.5\r\n 3 RA           PG  10.0 100.0 1.6 50.0\r\n");
    const HostResult r = polytrans();
    EXPECT_EQ(r.err, "ERR:  Der skal være mindst 2 opstillinger i polygonen (der er 1) !\n");
    EXPECT_EQ(r.out, "MSG: Slut..\n");
    EXPECT_TRUE(pointRecords(file("poly.pkt")).empty());
}

} // namespace polytrans_test
} // namespace zovprog_test
