// SUB9C and SUB9D end to end: stations along a chain of points and along an alignment,
// foot-point distances and offsets checked against hand values, the type texts of the
// code table, the nearest-neighbour chain, and the runs that have too little to go on.

#include "traverse_fixture.h"

namespace zovprog_test {
namespace stationing_test {

std::string pointLine(const std::string& number, const std::string& code, double Y, double X,
                      double H) {
    return " 6 " + pad(number, 12) + " " + pad(code, 10) + " " + fixed(Y, 3) + "  " + fixed(X, 3) +
           "  " + fixed(H, 3) + "\r\n";
}

// A code table in the fixed layout: the code in columns 1-3, the remark from column 60.
std::string codeRow(const std::string& code, const std::string& remark) {
    return pad(code, 59) + remark + "\r\n";
}

struct Listed {
    double station, foot, offset, Y, X, H;
    std::string type;
};

// The list lines of a listing, keyed by their Y and X.
std::vector<Listed> listed(const std::string& listing) {
    std::vector<Listed> out;
    for (const std::string& line : lines(listing)) {
        if (line.size() < 72 || line[0] != ' ' || line.substr(2, 8).find('.') == std::string::npos)
            continue;
        out.push_back({numberAt(line, 2, 9), numberAt(line, 35, 42), numberAt(line, 43, 50),
                       numberAt(line, 53, 62), numberAt(line, 63, 72),
                       line.size() >= 79 ? numberAt(line, 73, 79) : -999.999, line.substr(10, 24)});
    }
    return out;
}

class StationingTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        put("kode.kod", "999 kodetabel\r\n" + codeRow("101", "Skelpunkt") +
                            codeRow("102", "Bygning") + codeRow("900", "Fikspunkt"));
        put("navne.txt", at("linje.fix").string() + "\r\n");
    }
    HostResult run(const std::string& program, int catalogues = 1) {
        return host({program, "0", std::to_string(catalogues), at("styr.txt").string(),
                     at("navne.txt").string(), at("pkt.pkt").string(), at("kode.kod").string(),
                     at("ud.res").string(), project.string()});
    }
};

// A line of three fixed points, east then north-east, and points beside it.
const char* const kLine = " 6 T1           900        1000.000  2000.000  10.000\r\n"
                          " 6 T2           900        1100.000  2000.000  10.500\r\n"
                          " 6 T3           900        1200.000  2050.000  11.000\r\n";

struct ChainPoint {
    const char* number;
    const char* code;
    double Y, X, H;
};
const ChainPoint kChain[] = {{"S1", "101", 1010.0, 2001.0, 10.1},
                             {"S2", "101", 1040.0, 1999.0, 10.2},
                             {"S3", "102", 1080.0, 2000.5, 10.3},
                             {"S4", "101", 1120.0, 2010.0, 10.6},
                             {"S5", "101", 1160.0, 2030.0, 10.8}};

std::string chainCatalogue(const std::vector<int>& order) {
    std::string text = " 8  stationering\r\n";
    for (int k : order) {
        const ChainPoint& p = kChain[k];
        text += pointLine(p.number, p.code, p.Y, p.X, p.H);
    }
    return text;
}

TEST_F(StationingTest, Sub9cStationsTheChainAndPlacesTheFixedPointsOnIt) {
    put("linje.fix", kLine);
    put("pkt.pkt", chainCatalogue({0, 1, 2, 3, 4}));
    put("styr.txt", "500\r\n\r\n\r\n\r\n1000.0\r\n1\r\n5.0\r\n");
    const HostResult r = run("SUB9C");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    const std::string listing = file("ud.res");
    expectGolden(maskedFile("ud.res"), "sub9c_chain.res");

    // The points' stations are their running lengths along the chain from S0.
    double s = 1000.0;
    std::vector<Listed> rows = listed(listing);
    std::vector<Listed> points;
    for (const Listed& l : rows)
        if (l.type.rfind("Skelpunkt", 0) == 0 || l.type.rfind("Bygning", 0) == 0)
            points.push_back(l);
    ASSERT_EQ(points.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(kChain[k].number);
        if (k > 0)
            s += std::hypot(kChain[k].Y - kChain[k - 1].Y, kChain[k].X - kChain[k - 1].X);
        EXPECT_NEAR(points[k].station, s, 0.005);
        EXPECT_NEAR(points[k].Y, kChain[k].Y, 0.005);
        EXPECT_NEAR(points[k].H, kChain[k].H, 0.005);
    }
    // S1 to S3 lie beside the eastward leg T1-T2: along is Y - 1000, north is left (negative).
    EXPECT_NEAR(points[0].foot, 10.0, 0.005);
    EXPECT_NEAR(points[0].offset, -1.0, 0.005);
    EXPECT_NEAR(points[1].offset, 1.0, 0.005);
    // S4 on the leg T2-T3 (bearing atan2(100, 50) from X): its foot-point distance and offset.
    const double w = std::atan2(100.0, 50.0);
    const double u = std::atan2(20.0, 10.0) - w, d = std::hypot(20.0, 10.0);
    EXPECT_NEAR(points[3].foot, d * std::cos(u), 0.005);
    EXPECT_NEAR(points[3].offset, d * std::sin(u), 0.005);
    // T1 falls on the chain's first leg before S1.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, "Fikspunkt      Nr.T1    ");
    EXPECT_EQ(rows[1].type, cp("Pkt på linie (beregn.)  "));
    const double t1Foot = std::hypot(rows[1].Y - 1010.0, rows[1].X - 2001.0);
    EXPECT_NEAR(rows[1].station, 1000.0 - t1Foot, 0.005);
    // The foot of T1 on the line through S1 and S2 (direction 30, -2) is at right angles to it.
    EXPECT_NEAR((rows[1].Y - 1000.0) * 30.0 + (rows[1].X - 2000.0) * -2.0, 0.0, 0.1);
}

TEST_F(StationingTest, Sub9cChainOrderRecoversTheLineFromAShuffledCatalogue) {
    put("linje.fix", kLine);
    put("styr.txt", "500\r\n\r\n\r\n\r\n1000.0\r\n1\r\n5.0\r\n");
    put("pkt.pkt", chainCatalogue({0, 1, 2, 3, 4}));
    run("SUB9C");
    const std::string inOrder = maskedFile("ud.res");
    put("styr.txt", "500\r\n\r\n\r\n\r\n1000.0\r\n\r\n5.0\r\n");
    put("pkt.pkt", chainCatalogue({0, 3, 1, 4, 2}));
    run("SUB9C");
    EXPECT_EQ(maskedFile("ud.res"), inOrder);
}

TEST_F(StationingTest, Sub9cRefusesWithFewerThanTwoFixedPoints) {
    put("pkt.pkt", chainCatalogue({0, 1, 2, 3, 4}));
    put("styr.txt", "500\r\n\r\n\r\n\r\n1000.0\r\n1\r\n5.0\r\n");
    struct Case {
        std::string fixedPoints, told;
    };
    const Case cases[] = {
        {"", " er tom - intet er ændret"},
        {" 6 T1  900  1000.0  2000.0\r\n", "Der skal være mindst 2 fixpunkter til stationering !"},
    };
    for (const Case& c : cases) {
        put("linje.fix", c.fixedPoints);
        put("ud.res", "earlier listing\r\n");
        const HostResult r = run("SUB9C");
        EXPECT_EQ(file("ud.res"), "earlier listing\r\n");
        EXPECT_NE(zov::test_support::joinedErrorLines(r.err).find(c.told), std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.exitCode, 1);
    }
}

// An alignment east, then north along a constant Y: a leg parallel to an axis.
const char* const kAlignment = " 6 A1           900        1000.000  2000.000  10.000\r\n"
                               " 6 A2           900        1100.000  2000.000\r\n"
                               " 6 A3           900        1100.000  2100.000  12.000\r\n";

TEST_F(StationingTest, Sub9dStationsPointsOnTheLegsOfTheAlignment) {
    put("linje.fix", kAlignment);
    put("pkt.pkt", " 8  punkter\r\n" + pointLine("Q1", "101", 1030.0, 2002.0, 10.2) +
                       pointLine("Q2", "102", 1102.0, 2050.0, 11.0) +
                       pointLine("VERTEX", "101", 1105.0, 1995.0, 10.0) +
                       pointLine("FAR", "101", 1050.0, 2010.0, 10.0) +
                       pointLine("ON", "101", 1050.0, 2000.0, 10.0) +
                       pointLine("UNK", "555", 1101.0, 2090.0, 10.0));
    put("styr.txt", "500\r\n\r\n\r\n\r\n1000.0\r\n5.0\r\n");
    const HostResult r = run("SUB9D");
    EXPECT_EQ(r.err, "ERR:  Advarsel: Koden 555 findes ikke i kodetabellen !\n");
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    expectGolden(maskedFile("ud.res"), "sub9d_alignment.res");
    const std::vector<Listed> rows = listed(file("ud.res"));
    auto find = [&](double Y, double X) -> const Listed* {
        for (const Listed& l : rows)
            if (std::fabs(l.Y - Y) < 0.005 && std::fabs(l.X - X) < 0.005)
                return &l;
        return nullptr;
    };
    // Q1 beside the eastward leg: station S0 + 30, 2 m to the left.
    const Listed* q1 = find(1030.0, 2002.0);
    ASSERT_NE(q1, nullptr);
    EXPECT_NEAR(q1->station, 1030.0, 0.005);
    EXPECT_NEAR(q1->foot, 30.0, 0.005);
    EXPECT_NEAR(q1->offset, -2.0, 0.005);
    // Q2 beside the northward leg of constant Y: CH(2) + 50, 2 m to the right.
    const Listed* q2 = find(1102.0, 2050.0);
    ASSERT_NE(q2, nullptr);
    EXPECT_NEAR(q2->station, 1150.0, 0.005);
    EXPECT_NEAR(q2->foot, 50.0, 0.005);
    EXPECT_NEAR(q2->offset, 2.0, 0.005);
    // On the line: its distance from the start of the leg.
    const Listed* on = find(1050.0, 2000.0);
    ASSERT_NE(on, nullptr);
    EXPECT_NEAR(on->station, 1050.0, 0.005);
    EXPECT_NEAR(on->offset, 0.0, 0.005);
    // Abeam of the corner outside both windows, and beyond the offset limit: not listed.
    EXPECT_EQ(find(1105.0, 1995.0), nullptr);
    EXPECT_EQ(find(1050.0, 2010.0), nullptr);
    // A code the table does not hold is told once and listed as its own type text.
    const Listed* unknown = find(1101.0, 2090.0);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->type, pad("555", 24));
    // The alignment points: CH(1) = S0, CH(2) = S0 + 100, CH(3) = S0 + 200; A2 has no height.
    const Listed* a3 = find(1100.0, 2100.0);
    ASSERT_NE(a3, nullptr);
    EXPECT_NEAR(a3->station, 1200.0, 0.005);
    EXPECT_NEAR(a3->foot, 100.0, 0.005);
    EXPECT_EQ(a3->type, "Fikspunkt      Nr.A3    ");
    const Listed* a2 = find(1100.0, 2000.0);
    ASSERT_NE(a2, nullptr);
    EXPECT_NEAR(a2->H, -999.999, 1e-9);
}

// A control file or catalogue that would list nothing, or start the stations from the
// missing value, is told with the line at fault; the run fails and the listing of the
// last run stays.
TEST_F(StationingTest, ControlFilesAndCataloguesThatWouldListNothingAreTold) {
    // The control file's name as a message line shows it (the fixture's folder is long).
    const std::string whole = at("styr.txt").string();
    const std::string control = whole.size() <= 70 ? whole : "styr.txt";
    const std::string catalogue =
        at("linje.fix").string().size() <= 70 ? at("linje.fix").string() : "linje.fix";
    struct Case {
        const char* program;
        std::string control, line, err;
    };
    const Case cases[] = {
        {"SUB9D", "500\r\n\r\n\r\n\r\n1000.0\r\n", "",
         "har for få linier: 6 forventes, 5 fundet - intet er ændret\n"},
        {"SUB9D", "500\r\n\r\n\r\n\r\n1000.0\r\n\r\n", "",
         "ERR:  Fejl i styrefil " + control + ": linie 6 (max. afstand fra linien) mangler !\n"},
        {"SUB9C", "500\r\n\r\n\r\n\r\n1000.0\r\n1\r\n", "",
         "har for få linier: 7 forventes, 6 fundet - intet er ændret\n"},
        {"SUB9C", "500\r\n\r\n\r\n\r\n1000.0\r\n1\r\n\r\n", "",
         "ERR:  Fejl i styrefil " + control + ": linie 7 (max. afstand fra linien) mangler !\n"},
        {"SUB9C", "500\r\n\r\n\r\n\r\n1O00.00\r\n1\r\n5.0\r\n", "",
         "ERR: Fejl i format af styrefil !\nERR:  Styrefil: " + control +
             "\nERR:  Linie 5: 1O00.00\n"},
        {"SUB9D", "500\r\n\r\n\r\n\r\n1000.0\r\n5,0\r\n", "",
         "ERR: Fejl i format af styrefil !\nERR:  Styrefil: " + control + "\nERR:  Linie 6: 5,0\n"},
        {"SUB9C", "500\r\n\r\n\r\n\r\n1000.0\r\n1\r\n5.0\r\n",
         " 6 T2           900        11OO.000  2000.000  10.500",
         "ERR: Fejl i format af katalog !\nERR:  Katalog: " + catalogue +
             "\nERR:  Linie 2:  6 T2           900        11OO.000  2000.000  10.500\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        put("linje.fix",
            c.line.empty() ? std::string(kLine)
                           : lines(kLine)[0] + "\r\n" + c.line + "\r\n" + lines(kLine)[2] + "\r\n");
        put("pkt.pkt", chainCatalogue({0, 1, 2, 3, 4}));
        put("styr.txt", c.control);
        put("ud.res", "earlier listing\r\n");
        const HostResult r = run(c.program);
        // A short file's message names it by its whole path, which may wrap: its end.
        const std::string told = zov::test_support::joinedErrorLines(r.err);
        EXPECT_EQ(told.substr(told.size() - std::min(told.size(), c.err.size())), c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(file("ud.res"), "earlier listing\r\n");
    }
}

TEST_F(StationingTest, MissingInputsAndBadCataloguesEndWithAMessage) {
    put("linje.fix", kAlignment);
    // Seven lines: SUB9C's order and offset limit, SUB9D's offset limit on line 6.
    put("styr.txt", "500\r\n\r\n\r\n\r\n1000.0\r\n5.0\r\n5.0\r\n");
    put("pkt.pkt", " 6 Q1 101 1030.0 nord\r\n");
    for (const std::string& program : {std::string("SUB9C"), std::string("SUB9D")}) {
        SCOPED_TRACE(program);
        const HostResult r = run(program);
        EXPECT_EQ(r.err, "ERR: Fejl i format af punktkatalog !\nERR:  Katalog: pkt.pkt\n"
                         "ERR:  Linie 1:  6 Q1 101 1030.0 nord\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(file("pkt.pkt"), " 6 Q1 101 1030.0 nord\r\n");
    }
    fs::remove(at("kode.kod"));
    put("pkt.pkt", pointLine("ON", "101", 1050.0, 2000.0, 10.0));
    const HostResult r = run("SUB9D");
    EXPECT_EQ(r.err.rfind("ERR: Filen " + project.string().substr(0, 20), 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(at("kode.kod")));
}

} // namespace stationing_test
} // namespace zovprog_test
