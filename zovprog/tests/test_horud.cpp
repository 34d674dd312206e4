// HORUD end to end: direction sets from known directions come back as their means,
// the standard error equals that of a two-way least-squares fit of the set means, and
// the cases of the wrap, the face pairing, one-face stations and double sights.

#include "project_fixture.h"

#include <cmath>
#include <cstdint>
#include <map>

namespace zovprog_test {
namespace horud_test {

constexpr double kPi = 3.14159265358979;

// A seeded generator, so every run sees the same noise.
struct Noise {
    std::uint64_t state;
    double uniform() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

std::string fixed(double value, int decimals) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << value;
    return s.str();
}

// Degrees as D.MMSSsss.
std::string gms(double degrees) {
    const double totalSeconds = std::round(degrees * 3600.0 * 1000.0) / 1000.0;
    const int d = static_cast<int>(totalSeconds / 3600.0);
    const int m = static_cast<int>((totalSeconds - d * 3600.0) / 60.0);
    const double s = totalSeconds - d * 3600.0 - m * 60.0;
    const long packed = std::lround(s * 1000.0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.%02d%05ld", d, m, packed);
    return buffer;
}

std::string sight(const std::string& number, const std::string& direction,
                  const std::string& zenith, const std::string& height = "1.600",
                  const std::string& distance = "100.000") {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, " 3 %-12s P     %12s %12s %6s %10s\r\n", number.c_str(),
                  direction.c_str(), zenith.c_str(), height.c_str(), distance.c_str());
    return buffer;
}

std::string station(const std::string& number) {
    return " 2 " + number + std::string(12 - number.size(), ' ') + " ST          1.500\r\n";
}

struct Record3 {
    std::string number;
    double direction, zenith, height, distance;
};

// The reduced observations of an output catalogue, by station.
std::map<std::string, std::vector<Record3>> reduced(const std::string& catalogue) {
    std::map<std::string, std::vector<Record3>> out;
    std::string current;
    for (const std::string& line : lines(catalogue)) {
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        int code = 0;
        in >> code;
        if (code == 2) {
            in >> current;
        } else if (code == 3) {
            Record3 r{};
            std::string pointCode;
            in >> r.number >> pointCode >> r.direction >> r.zenith >> r.height >> r.distance;
            out[current].push_back(r);
        }
    }
    return out;
}

class HorudTest : public ProjectTest {
protected:
    HostResult horud(const std::string& input, int setTables = 0, int fixedCounts = 0,
                     int doubles = 0) {
        put("ind.obs", input);
        return host({"HORUD", "0", std::to_string(setTables), std::to_string(fixedCounts),
                     std::to_string(doubles), project.string(), at("ind.obs").string(),
                     at("ud.obs").string(), at("res.res").string()});
    }
};

struct Synthetic {
    std::string catalogue;
    std::vector<double> trueReduced; // gon
    double anovaM0 = 0;              // in cc (gon) or arc seconds (GMS)
};

// 3 sets x 4 targets x 2 faces from known directions, each sight with seeded noise of
// at most 0.4 cc; the set orientations differ. m0 by a second method: the two-way
// least-squares residuals of the set means (orientation per set, direction per target).
Synthetic makeStation(bool gmsUnit) {
    const double directions[4] = {0.0, 73.2154, 151.8031, 287.4419}; // gon
    const double orientations[3] = {12.5, 145.0, 276.25};
    Noise noise{42};
    Synthetic s;
    s.catalogue = " 8  Syntetisk station\r\n" + station("S1");
    double M[3][4];
    auto text = [&](double g) { return gmsUnit ? gms(g * 0.9) : fixed(g, 4); };
    auto rounded = [&](double g) { return gmsUnit ? g : std::round(g * 1e4) / 1e4; };
    for (int set = 0; set < 3; ++set) {
        double face1[4], face2[4];
        for (int t = 0; t < 4; ++t) {
            face1[t] = rounded(std::fmod(
                directions[t] + orientations[set] + (noise.uniform() - 0.5) * 0.00008, 400.0));
            face2[t] =
                rounded(std::fmod(face1[t] + 200.0 + (noise.uniform() - 0.5) * 0.00008, 400.0));
        }
        for (int t = 0; t < 4; ++t)
            s.catalogue += sight("T" + std::to_string(t + 1), text(face1[t]), text(100.0 + t),
                                 "1.600", fixed(100.0 + 10 * t, 3));
        for (int t = 3; t >= 0; --t)
            s.catalogue += sight("T" + std::to_string(t + 1), text(face2[t]), text(300.0 - t),
                                 "1.600", fixed(100.0 + 10 * t, 3));
        for (int t = 0; t < 4; ++t) {
            double f2 = face2[t] - 200.0;
            if (f2 < 0)
                f2 += 400.0;
            double mean = 0.5 * (face1[t] + f2);
            if (std::fabs(face1[t] - f2) > 200.0)
                mean += 200.0;
            M[set][t] = mean;
        }
    }
    for (int t = 0; t < 4; ++t)
        s.trueReduced.push_back(directions[t]);
    // Unwrap each set onto its first target, then the two-way residuals.
    double L[3][4], rowMean[3] = {}, colMean[4] = {}, all = 0;
    for (int set = 0; set < 3; ++set)
        for (int t = 0; t < 4; ++t) {
            L[set][t] = std::fmod(M[set][t] - M[set][0] + 400.0, 400.0);
            rowMean[set] += L[set][t] / 4;
            colMean[t] += L[set][t] / 3;
            all += L[set][t] / 12;
        }
    double sum = 0;
    for (int set = 0; set < 3; ++set)
        for (int t = 0; t < 4; ++t) {
            const double e = L[set][t] - rowMean[set] - colMean[t] + all;
            sum += e * e;
        }
    const double m0 = std::sqrt(sum / ((3 - 1) * (4 - 1))); // gon
    s.anovaM0 = gmsUnit ? m0 * 0.9 * 3600.0 : m0 * 1e4;
    return s;
}

TEST_F(HorudTest, SyntheticStationGivesItsDirectionsAndTheLeastSquaresStandardError) {
    for (const bool gmsUnit : {false, true}) {
        SCOPED_TRACE(gmsUnit ? "360 GMS" : "400 GON");
        parameters(gmsUnit ? "1 360 GMS\r\n" : "");
        const Synthetic s = makeStation(gmsUnit);
        const HostResult r = horud(s.catalogue, 1); // with the set tables
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "MSG: Slut ...\n");
        EXPECT_EQ(r.err, "") << r.err;
        const auto stations = reduced(file("ud.obs"));
        ASSERT_EQ(stations.count("S1"), 1u);
        const std::vector<Record3>& targets = stations.at("S1");
        ASSERT_EQ(targets.size(), 4u);
        for (std::size_t t = 0; t < 4; ++t) {
            EXPECT_EQ(targets[t].number, "T" + std::to_string(t + 1));
            double got = targets[t].direction;
            if (gmsUnit) { // D.MMSS back to gon
                const double d = std::trunc(got), m = std::trunc((got - d) * 100 + 1e-9);
                got = (d + m / 60.0 + ((got - d) * 100 - m) * 100 / 3600.0) / 0.9;
            }
            EXPECT_NEAR(got, s.trueReduced[t], gmsUnit ? 0.00015 : 0.0001) << t;
            EXPECT_NEAR(targets[t].distance, 100.0 + 10 * t, 1e-9);
        }
        const std::string m0Line = lineStarting(file("res.res"), " Retningsmiddelfejl: ");
        ASSERT_FALSE(m0Line.empty());
        EXPECT_NEAR(numberAt(m0Line, 22, 27), s.anovaM0, 0.051) << m0Line;
        // The standard error and the difference columns say their unit: arc seconds in
        // 360 GMS, not cc.
        const std::string small = gmsUnit ? "sek" : "cc";
        EXPECT_EQ(m0Line.substr(27), " " + small);
        bool unitLine = false;
        for (const std::string& line : lines(file("res.res")))
            if (line.size() > 97 && line.substr(16, 3) == (gmsUnit ? "GMS" : "GON")) {
                unitLine = true;
                EXPECT_EQ(line.substr(50, 6), gmsUnit ? " sek  " : "  cc  ") << line;
                EXPECT_EQ(line.substr(91, 6), gmsUnit ? " sek  " : "  cc  ") << line;
            }
        EXPECT_TRUE(unitLine) << file("res.res");
        const std::string sets =
            lineStarting(file("res.res"),
                         std::string(16, ' ') + (gmsUnit ? "GMS" : "GON") + std::string(10, ' '));
        EXPECT_EQ(sets.substr(26, 9), gmsUnit ? "   sek   " : "   cc    ") << sets;
        const std::string stationLine = lines(file("ud.obs"))[3];
        EXPECT_EQ(stationLine.substr(0, 48), " 2 S1           ST           1.50  3   3   3  --");
    }
}

struct WrapCase {
    const char* name;
    std::string body;
    int doubles;
    const char* target;
    double expected;
};

TEST_F(HorudTest, WrapFacesOneFaceAndDoubleSights) {
    const std::vector<WrapCase> cases = {
        {"399.99 and 0.01 average to 400.0000",
         station("S") + sight("A", "0.0000", "100.0000") + sight("B", "399.9900", "100.0000") +
             sight("B", "199.9900", "300.0000") + sight("A", "200.0000", "300.0000") +
             sight("A", "0.0000", "100.0000") + sight("B", "0.0100", "100.0000") +
             sight("B", "200.0100", "300.0000") + sight("A", "200.0000", "300.0000"),
         0, "B", 400.0},
        {"99.9998 with 299.9996 is the mean 99.9997",
         station("S") + sight("A", "99.9998", "100.0000") + sight("B", "150.0000", "100.0000") +
             sight("B", "350.0000", "300.0000") + sight("A", "299.9996", "300.0000"),
         0, "B", 50.0003},
        {"one face: the sights of each target averaged, across the wrap",
         station("S") + sight("A", "399.9990", "100.0000") + sight("B", "100.0000", "100.0000") +
             sight("A", "0.0010", "100.0000") + sight("B", "100.0002", "100.0000"),
         0, "B", 100.0001},
        {"double sights merged before the pairing",
         station("S") + sight("A", "0.0000", "100.0000") + sight("B", "50.0000", "100.0000") +
             sight("B", "50.0004", "100.0000") + sight("B", "250.0002", "300.0000") +
             sight("A", "200.0000", "300.0000"),
         1, "B", 50.0002},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HostResult r = horud(c.body, 0, 0, c.doubles);
        EXPECT_EQ(r.out, "MSG: Slut ...\n");
        EXPECT_EQ(r.err.find("Forskel mellem"), std::string::npos) << r.err;
        const auto stations = reduced(file("ud.obs"));
        ASSERT_EQ(stations.count("S"), 1u);
        bool found = false;
        for (const Record3& t : stations.at("S"))
            if (t.number == c.target) {
                EXPECT_NEAR(t.direction, c.expected, 1e-9);
                found = true;
            }
        EXPECT_TRUE(found);
        if (c.doubles) {
            EXPECT_NE(file("res.res").find(cp(" NB: Dobbelt sigter midlet inden udjævning")),
                      std::string::npos);
        }
    }
}

TEST_F(HorudTest, FaceDifferenceOverOneUnitIsWarned) {
    const HostResult r =
        horud(station("S9") + sight("A", "0.0000", "100.0000") + sight("B", "50.0000", "100.0000") +
              sight("B", "251.5000", "300.0000") + sight("A", "200.0000", "300.0000"));
    EXPECT_NE(
        r.err.find("ERR: Advarsel: Forskel mellem de 2 hovedstillinger er > 1 gon, opst.: S9"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
}

// A station with no sights is named and goes on as it was read; the next station is
// reduced as usual.
TEST_F(HorudTest, AStationWithoutObservationsIsNamedAndCarriedOver) {
    const HostResult r = horud(station("S1") + station("S2") + sight("A", "0.0000", "100.0000") +
                               sight("B", "50.0000", "100.0000"));
    EXPECT_NE(r.err.find("ERR: Advarsel: Opstilling uden observationer: S1 - overf\xC3\xB8rt "
                         "u\xC3\xA6ndret"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    EXPECT_EQ(r.exitCode, 0);
    const std::string written = file("ud.obs");
    EXPECT_NE(written.find(" 2 S1"), std::string::npos) << written;
    EXPECT_NE(written.find(" 2 S2"), std::string::npos) << written;
}

// Two stations, comments between the lines, set tables and a one-face station: listing
// and output catalogue against golden files.
TEST_F(HorudTest, ListingAndCatalogueMatchTheGoldenFiles) {
    const std::string input =
        " 8  Maalt 12.3.2026\r\n" + station("100") +
        sight("200", "0.0010", "100.0000", "1.600", "100.000") +
        sight("300", "100.0020", "99.5000", "1.600", "200.000") + " 8  midt i sats 1\r\n" +
        sight("300", "300.0000", "300.5010", "1.600", "200.002") +
        sight("200", "200.0000", "300.0000", "1.600", "100.002") +
        sight("200", "50.0000", "100.0000", "1.600", "100.000") +
        sight("300", "150.0010", "99.5000", "1.600", "200.000") +
        sight("300", "350.0000", "300.4990", "1.600", "200.002") +
        sight("200", "250.0010", "300.0000", "1.600", "100.002") + station("101") +
        sight("400", "10.0000", "101.0000", "1.700", "55.000") +
        sight("500", "210.0004", "102.0000", "1.700", "65.000") +
        sight("400", "10.0004", "101.0000", "1.700", "55.002");
    const HostResult r = horud(input, 1, 0, 0);
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    EXPECT_EQ(r.err, "");
    expectGolden(maskedFile("res.res"), "horud_two_stations.res");
    expectGolden(maskedFile("ud.obs"), "horud_two_stations.obs");
}

TEST_F(HorudTest, OneTargetInTwoFacesIsWarnedAndHasNoStandardError) {
    const HostResult r =
        horud(station("S") + sight("A", "0.0000", "100.0000") + sight("A", "200.0002", "300.0000") +
              sight("A", "0.0004", "100.0000") + sight("A", "200.0000", "300.0000"));
    EXPECT_NE(r.err.find("ERR:  Advarsel: Kun sigte til 1 punkt !"), std::string::npos) << r.err;
    const std::string listing = file("res.res");
    EXPECT_NE(listing.find(" Advarsel: Kun sigte til 1 punkt !"), std::string::npos);
    EXPECT_EQ(listing.find("Retningsmiddelfejl"), std::string::npos);
    EXPECT_NE(listing.find(" Antal satser      :      2"), std::string::npos);
}

TEST_F(HorudTest, SetsOutOfOrderSkipTheStationAndKeepItsComments) {
    const std::string bad = station("S1") + sight("A", "0.0000", "100.0000") +
                            sight("B", "50.0000", "100.0000") + sight("B", "250.0000", "300.0000") +
                            sight("A", "200.0000", "300.0000") + sight("B", "60.0000", "100.0000") +
                            sight("A", "10.0000", "100.0000") + sight("A", "210.0000", "300.0000") +
                            sight("B", "260.0000", "300.0000") + " 8  kommentar S1\r\n";
    const std::string good =
        station("S2") + sight("C", "0.0000", "100.0000") + sight("C", "0.0002", "100.0000");
    const HostResult r = horud(bad + good);
    EXPECT_NE(r.err.find("ERR: Der er fejl i rækkefølge af observationer, opstilling: S1"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    const std::vector<std::string> out = lines(file("ud.obs"));
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[2].substr(0, 6), " 2 S2 ");
    EXPECT_EQ(out[3].substr(0, 6), " 3 C  ");
    EXPECT_EQ(out[4], " 8  kommentar S1");
}

TEST_F(HorudTest, UnreadableLineEndsTheRunWithoutEndMessageAndLeavesTheEarlierResult) {
    put("ud.obs", std::string(20000, 'x') + "\r\n");
    const HostResult r = horud(station("S") + sight("A", "0.0000", "100.0000") +
                               " 3 B   P   1O0.0000  100.0000\r\n");
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("ERR: Fejl i format af observationsfil !\nERR:  Linie 3:  3 B   P   "
                         "1O0.0000  100.0000\n"),
              std::string::npos)
        << r.err;
    // The run failed: the observations of the earlier run stay as they were.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(file("ud.obs"), std::string(20000, 'x') + "\r\n");
}

TEST_F(HorudTest, OptionThreeWritesRepetitionsAsOne) {
    const HostResult r =
        horud(station("S") + sight("A", "0.0000", "100.0000") + sight("B", "50.0000", "100.0000") +
                  sight("B", "250.0000", "300.0000") + sight("A", "200.0000", "300.0000"),
              0, 1, 0);
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    EXPECT_EQ(lines(file("ud.obs"))[2].substr(0, 48),
              " 2 S            ST           1.50  1   1   1   1");
    EXPECT_NE(file("res.res").find(" Antal repetioner fastholdes til 1"), std::string::npos);
}

TEST_F(HorudTest, AFileWithNothingToReduceIsTold) {
    // Nothing to reduce: the run fails, named, and an earlier result stays.
    put("ud.obs", "earlier result\r\n");
    const HostResult comment = horud(" 8  kun en kommentar\r\n");
    EXPECT_NE(zov::test_support::joinedErrorLines(comment.err)
                  .find("ind.obs har ingen poster - intet er ændret"),
              std::string::npos)
        << comment.err;
    EXPECT_EQ(comment.out, "");
    EXPECT_EQ(comment.exitCode, 1);
    EXPECT_EQ(file("ud.obs"), "earlier result\r\n");
    const HostResult noStation = horud(" 6 P1           K       100.000  200.000  10.000\r\n");
    EXPECT_EQ(noStation.err, "ERR:  Der er ingen opstillinger i observationsfilen !\n");
    EXPECT_EQ(noStation.out, "");
    EXPECT_EQ(noStation.exitCode, 1);
    EXPECT_EQ(file("ud.obs"), "earlier result\r\n");
    // An empty file is named and fails the run.
    const HostResult empty = horud("");
    const std::string said = zov::test_support::joinedErrorLines(empty.err);
    EXPECT_NE(said.find("ind.obs er tom - intet er ændret"), std::string::npos) << empty.err;
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.exitCode, 1);
}

} // namespace horud_test
} // namespace zovprog_test
