// netud through the user's host, as a real program, on project folders made here:
// the listing at each paper width and the catalogue of new points as golden files
// (date and time masked), the loading's limits and messages, and that a run which
// cannot be finished leaves the files of an earlier run alone.
//
// ZOV_UPDATE_GOLDEN=1 writes the golden files instead of comparing them.
#include "zovnet/tests/host_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

using namespace zovnet_test;

fs::path goldenDir() {
    const char* source = std::getenv("ZOV_SOURCE_DIR");
    return fs::path(source ? source : ".") / "zovnet" / "tests" / "data";
}

std::string fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, decimals);
    return std::string(buffer.data(), r.ptr);
}

// Date and time of the run are the only things that change from one run to the next.
std::string masked(std::string text) {
    const auto mask = [&](std::string_view label, std::string_view with) {
        for (std::size_t at = text.find(label); at != std::string::npos;
             at = text.find(label, at + 1))
            if (at + label.size() + with.size() <= text.size())
                text.replace(at + label.size(), with.size(), with);
    };
    mask("Dato    : ", "YYYYMMDD");
    mask("Tid     : ", "HHMM");
    mask("oprettet: ", "YYYYMMDD,HHMM");
    return text;
}

struct Point {
    std::string number;
    double x = 0.0;
    double y = 0.0;
};

double bearing(const Point& a, const Point& b) {
    double t = std::atan2(b.x - a.x, b.y - a.y);
    if (t < 0)
        t += 2.0 * std::numbers::pi;
    return t;
}

std::string gon(double radians) {
    double g = radians * 200.0 / std::numbers::pi;
    while (g < 0)
        g += 400.0;
    while (g >= 400.0)
        g -= 400.0;
    return fixed(g, 5);
}

class Netud : public HostProject {
protected:
    Netud() : HostProject("zov_netud_", "net.sty") {}

    // Runs netud with the control file "net.sty" and returns the host's output.
    std::string netud(int mode, int fixedCount, int provisionalCount, int observationCount,
                      int keep = 0, const std::string& fixedFilter = "") {
        return hostOutput({"netud", std::to_string(mode), std::to_string(fixedCount),
                           std::to_string(provisionalCount), std::to_string(observationCount), "-1",
                           "-1", std::to_string(keep), dir.string(), "net.sty", "net.res", "ny.pkt",
                           fixedFilter, "", ""});
    }

    // A network of three fixed points and three new points, the observations exact:
    // N1 and N2 over-determined, N3 a side shot from C only; one a-priori record
    // changes the standard errors from station C on; a comment and a garbage line
    // stand between the records.
    void network(std::string_view width) {
        const std::vector<Point> pts{{"A", 1000, 1000},  {"B", 2000, 1000},  {"C", 1500, 2000},
                                     {"N1", 1500, 1300}, {"N2", 1300, 1600}, {"N3", 1700, 2300}};
        const auto at = [&](const std::string& n) {
            for (const Point& p : pts)
                if (p.number == n)
                    return p;
            return Point{};
        };
        file("kelu.par", " 2 LOK\r\n 9 " + std::string(width) + "\r\n72 NEJ\r\n");
        file("fix.pkt", "* fastholdte punkter\r\n"
                        "6 A FIKS 1000.000 1000.000\r\n"
                        "6 B FIKS 2000.000 1000.000 12.000\r\n"
                        "6 C FIKS 1500.000 2000.000 11.000\r\n"
                        "6 A ANDEN 1000.000 1000.000 10.000\r\n"
                        "6 Q FIKS 3000.000\r\n");
        struct Sta {
            std::string number;
            std::vector<std::string> targets;
        };
        const std::vector<Sta> stations{{"A", {"B", "N1", "N2", "C"}},
                                        {"B", {"A", "N1", "C", "N2"}},
                                        {"C", {"A", "B", "N1", "N2", "N3"}},
                                        {"N1", {"A", "B", "C", "N2"}}};
        std::string obs = "ikke en post\r\n";
        int sightNumber = 0;
        for (const Sta& s : stations) {
            if (s.number == "C")
                obs += "9 20 2 3 2\r\n";
            obs += "2 " + s.number + " ST 1.500 2 3\r\n";
            const double orientation = 0.3;
            for (const std::string& t : s.targets) {
                const Point a = at(s.number);
                const Point b = at(t);
                // Small fixed errors (a few cc and mm), so that the residuals mean something.
                ++sightNumber;
                const double directionError =
                    ((sightNumber * 37) % 7 - 3) * 3.0e-4 * std::numbers::pi / 200.0;
                const double distanceError = ((sightNumber * 53) % 5 - 2) * 0.001;
                const std::string direction = gon(bearing(a, b) - orientation + directionError);
                const std::string distance =
                    fixed(std::hypot(b.x - a.x, b.y - a.y) + distanceError, 4);
                if (s.number == "B" && t == "N2") // a direction alone
                    obs += "4 " + t + " TG " + direction + " -999.999 1.500 -999.999\r\n";
                else if (s.number == "A" && t == "N2") // no zenith angle
                    obs += "4 " + t + " TG " + direction + " -999.999 1.500 " + distance + "\r\n";
                else
                    obs += "4 " + t + " TG " + direction + " 100.00000 1.500 " + distance + "\r\n";
            }
        }
        file("obs.obs", obs);
        control({"fix.pkt", "obs.obs"});
    }

    void expectGolden(const std::string& name, const std::string& actual) {
        const fs::path golden = goldenDir() / name;
        if (std::getenv("ZOV_UPDATE_GOLDEN")) {
            fs::create_directories(golden.parent_path());
            writeFile(golden, actual);
            return;
        }
        ASSERT_TRUE(fs::exists(golden)) << golden;
        EXPECT_EQ(actual, readFile(golden)) << "differs from " << golden;
    }
};

TEST_F(Netud, ListingAndCatalogueAtEveryPaperWidth) {
    for (const std::string width : {"80", "132", "72"}) {
        SCOPED_TRACE(width);
        network(width);
        const auto out = lines(netud(0, 1, 0, 1, 1));
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), "MSG: Slut..");
        expectGolden("netud_" + width + ".res", masked(read("net.res")));
        expectGolden("netud_" + width + ".pkt", masked(read("ny.pkt")));
    }
}

TEST_F(Netud, LoadOnlyWritesTheCatalogueHeaderAndEnds) {
    network("80");
    const auto out = lines(netud(3, 1, 0, 1));
    EXPECT_EQ(out, (std::vector<std::string>{"MSG: Slut.."}));
    const auto catalogue = lines(read("ny.pkt"));
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue[0].substr(0, 7), " 8  1==");
    EXPECT_EQ(catalogue[1].substr(0, 7), " 8  2==");
}

// The limits count the points stored: a full catalogue may end in comments, and the
// first point beyond the limit ends the run before anything is opened.
TEST_F(Netud, FixedPointLimitCountsStoredPointsOnly) {
    std::string full;
    for (int i = 1; i <= 1500; ++i)
        full += "6 P" + std::to_string(i) + " K " + std::to_string(i) + ".000 100.000\r\n";
    control({"fix.pkt"});
    file("fix.pkt", full + "* en kommentar\r\n6 P1 K 1.000 100.000 5.000\r\n");
    EXPECT_EQ(lines(netud(3, 1, 0, 0)), (std::vector<std::string>{"MSG: Slut.."}));

    file("fix.pkt", full + "6 P1501 K 1.000 100.000\r\n");
    fs::remove(dir / "ny.pkt");
    EXPECT_EQ(lines(netud(3, 1, 0, 0)),
              (std::vector<std::string>{"ERR: Der er for mange punkter i katalog !",
                                        "ERR: Fejl ved indlæsning af fastholdte punkter !"}));
    EXPECT_FALSE(fs::exists(dir / "ny.pkt"));
}

TEST_F(Netud, ObservationLimits) {
    struct Case {
        const char* name;
        int stations;
        int sightsPerStation;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"3999 stations", 3999, 1, {"MSG: Slut.."}},
        {"4000 stations",
         4000,
         1,
         {"ERR: Der er for mange opstillinger i katalog !",
          "ERR: Fejl ved indlæsning af observationer !"}},
        {"32000 sights", 1, 32000, {"MSG: Slut.."}},
        {"32001 sights",
         1,
         32001,
         {"ERR: Der er for mange sigter ! (max. antal = 32000)",
          "ERR: Fejl ved indlæsning af observationer !"}},
    };
    control({"obs.obs"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string obs;
        for (int s = 1; s <= c.stations; ++s) {
            obs += "2 S" + std::to_string(s) + "\r\n";
            for (int k = 1; k <= c.sightsPerStation; ++k)
                obs += "4 T" + std::to_string(k) + " K 10.0000 100.0000 0.000 50.000\r\n";
        }
        file("obs.obs", obs);
        EXPECT_EQ(lines(netud(3, 0, 0, 1)), c.expected);
    }
}

// The direction of the first sight to `target` listed under station A.
double listedDirection(const std::string& listing, const std::string& target) {
    const std::size_t station = listing.find("Opstillingspunkt: A ");
    const std::size_t line = listing.find("\n " + target + " ", station);
    if (station == std::string::npos || line == std::string::npos)
        return -1.0;
    const std::string field = listing.substr(line + 14, 9);
    const std::size_t first = field.find_first_not_of(' ');
    double value = -1.0;
    std::from_chars(field.data() + first, field.data() + field.size(), value);
    return value;
}

TEST_F(Netud, EccentricitiesAreWarnedAndApplied) {
    network("80");
    ASSERT_EQ(lines(netud(0, 1, 0, 1, 1)).back(), "MSG: Slut..");
    const double before = listedDirection(read("net.res"), "B");
    // Station A's sight to B, 1000 m long, gets 0.100 m across: arctan(0.0001) more.
    std::string obs = read("obs.obs");
    const std::size_t station = obs.find("2 A ST");
    const std::size_t end = obs.find("\r\n", obs.find("4 B", station));
    obs.insert(end, " 0.000 0.100");
    file("obs.obs", obs);
    const auto out = lines(netud(0, 1, 0, 1, 1));
    // The along eccentricity is 0.000, as instruments write it when none was measured.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0],
              "ERR:  Advarsel: Der er målt excentr.(tværs) ifm. pkt: B           , obs. justeres.");
    EXPECT_EQ(out.back(), "MSG: Slut..");
    EXPECT_NEAR(listedDirection(read("net.res"), "B") - before,
                std::atan(0.0001) * 200.0 / std::numbers::pi, 0.00011);

    obs.replace(obs.find(" 0.000 0.100"), 12, " 0.250 0.000");
    file("obs.obs", obs);
    EXPECT_EQ(lines(netud(0, 1, 0, 1, 1)),
              (std::vector<std::string>{"ERR:  Advarsel: Der er målt excentr.(længde) ifm. pkt: "
                                        "B           , obs. justeres.",
                                        "MSG: Slut.."}));

    obs.replace(obs.find(" 0.250 0.000"), 12, " 0.000 0.000");
    file("obs.obs", obs);
    EXPECT_EQ(lines(netud(0, 1, 0, 1, 1)), std::vector<std::string>{"MSG: Slut.."});
    EXPECT_NEAR(listedDirection(read("net.res"), "B"), before, 1e-9);
}

// A run that a stage stops leaves the catalogue and the listing of a good run.
TEST_F(Netud, StoppedRunKeepsTheFilesOfAnEarlierRun) {
    network("80");
    file("ny.pkt", "6 GOD K 1.000 2.000\r\n");
    file("net.res", "god liste\r\n");
    // A new point seen by a direction alone cannot be placed.
    file("obs.obs", "2 A\r\n4 B K 0.0000 100.0000 0.000 1000.000\r\n4 Z K 50.0000\r\n4 C K 60.0000 "
                    "100.0000 0.000 1118.034\r\n");
    const auto out = lines(netud(0, 1, 0, 1, 1));
    ASSERT_FALSE(out.empty());
    // The run ends with its error: an end message after it would read as success.
    EXPECT_EQ(out.back().rfind("ERR: ", 0), 0u) << out.back();
    EXPECT_EQ(read("ny.pkt"), "6 GOD K 1.000 2.000\r\n");
    EXPECT_EQ(read("net.res"), "god liste\r\n");
}

// A station on every point sighting every other, exact directions (the circle turned
// by 0.3 rad) and, when asked, exact distances.
std::string everyPointFromEveryOther(const std::vector<Point>& pts, bool withDistances) {
    std::string obs;
    for (const Point& from : pts) {
        obs += "2 " + from.number + " ST 1.500\r\n";
        for (const Point& to : pts) {
            if (to.number == from.number)
                continue;
            const std::string distance = withDistances
                                             ? fixed(std::hypot(to.x - from.x, to.y - from.y), 4)
                                             : std::string("-999.999");
            obs += "4 " + to.number + " TG " + gon(bearing(from, to) - 0.3) + " -999.999 1.500 " +
                   distance + "\r\n";
        }
    }
    return obs;
}

// A free network (no fixed point) of directions only has no scale: the run says so,
// stops and leaves the catalogue of an earlier run; the same network with distances
// is adjusted, its shape that of the true points.
TEST_F(Netud, FreeNetworkWithoutDistancesLacksAScale) {
    const std::vector<Point> pts{
        {"A", 1000, 1000}, {"B", 2000, 1000}, {"C", 1500, 2000}, {"N", 1500, 1300}};
    for (const bool withDistances : {false, true}) {
        SCOPED_TRACE(withDistances ? "with distances" : "directions only");
        file("kelu.par", " 2 LOK\r\n 9 80\r\n72 NEJ\r\n");
        file("obs.obs", everyPointFromEveryOther(pts, withDistances));
        control({"obs.obs"});
        file("ny.pkt", "6 GOD K 1.000 2.000\r\n");
        const auto out = lines(netud(0, 0, 0, 1, 1));
        ASSERT_FALSE(out.empty());
        // Only a run that went well ends with its end message.
        EXPECT_EQ(out.back() == "MSG: Slut..", withDistances) << out.back();
        const bool said =
            std::find(out.begin(), out.end(),
                      "ERR: Nettet mangler målestok: et frit net uden afstande kan ikke "
                      "beregnes !") != out.end();
        EXPECT_EQ(said, !withDistances) << ::testing::PrintToString(out);
        if (!withDistances) {
            EXPECT_EQ(read("ny.pkt"), "6 GOD K 1.000 2.000\r\n");
            continue;
        }
        // The adjusted points in the free network's own system: every distance between
        // them as between the true points.
        std::vector<Point> got;
        for (const std::string& line : lines(read("ny.pkt"))) {
            std::istringstream f(line);
            int kind = 0;
            Point p;
            std::string code;
            if (f >> kind >> p.number >> code >> p.x >> p.y && kind == 6)
                got.push_back(p);
        }
        ASSERT_EQ(got.size(), pts.size()) << read("ny.pkt");
        const auto find = [](const std::vector<Point>& in, const std::string& n) {
            for (const Point& p : in)
                if (p.number == n)
                    return p;
            return Point{};
        };
        for (const Point& a : pts)
            for (const Point& b : pts) {
                const Point ga = find(got, a.number), gb = find(got, b.number);
                EXPECT_NEAR(std::hypot(ga.x - gb.x, ga.y - gb.y), std::hypot(a.x - b.x, a.y - b.y),
                            0.001)
                    << a.number << "-" << b.number;
            }
    }
}

// A network held by one fixed point can turn, and with directions only grow, as a whole:
// the run names what it lacks and keeps the files of an earlier run, wherever the new
// points' provisional coordinates were guessed. Held by two fixed points the same
// observations give the true points.
TEST_F(Netud, NetworkHeldByOneFixedPointNamesWhatItLacks) {
    const std::vector<Point> pts{
        {"10", 1000, 1000}, {"20", 2000, 1000}, {"30", 1500, 2000}, {"40", 1500, 1300}};
    struct Case {
        const char* what;
        int fixedPoints;
        bool withDistances;
        const char* lacks; // empty: adjusted
    };
    const Case cases[] = {
        {"one fixed point, directions only", 1, false, "orientering og målestok"},
        {"one fixed point, with distances", 1, true, "orientering"},
        {"two fixed points, directions only", 2, false, ""},
    };
    for (const Case& c : cases) {
        for (const double shift : {0.0, 10.0}) {
            SCOPED_TRACE(std::string(c.what) + ", point 30 guessed " + fixed(shift, 0) + " m off");
            file("kelu.par", " 2 LOK\r\n 9 80\r\n72 NEJ\r\n");
            std::string fixedPoints, provisional;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const Point& p = pts[i];
                const double off = p.number == "30" ? shift : 0.0;
                (static_cast<int>(i) < c.fixedPoints ? fixedPoints : provisional) +=
                    "6 " + p.number + " K " + fixed(p.x + off, 3) + " " + fixed(p.y, 3) + "\r\n";
            }
            file("fix.pkt", fixedPoints);
            file("forel.pkt", provisional);
            file("obs.obs", everyPointFromEveryOther(pts, c.withDistances));
            control({"fix.pkt", "forel.pkt", "obs.obs"});
            file("ny.pkt", "6 GOD K 1.000 2.000\r\n");
            const auto out = lines(netud(0, 1, 1, 1));
            ASSERT_FALSE(out.empty());
            const std::string lacks = c.lacks;
            // Only a run that went well ends with its end message.
            EXPECT_EQ(out.back() == "MSG: Slut..", lacks.empty()) << out.back();
            if (!lacks.empty()) {
                EXPECT_EQ(out, (std::vector<std::string>{"ERR: Nettet mangler " + lacks +
                                                         " - kan ikke beregnes !"}));
                EXPECT_EQ(read("ny.pkt"), "6 GOD K 1.000 2.000\r\n");
                continue;
            }
            int found = 0;
            for (const std::string& line : lines(read("ny.pkt"))) {
                std::istringstream f(line);
                int kind = 0;
                Point p;
                std::string code;
                if (!(f >> kind >> p.number >> code >> p.x >> p.y) || kind != 6)
                    continue;
                for (const Point& truth : pts)
                    if (truth.number == p.number) {
                        ++found;
                        EXPECT_NEAR(p.x, truth.x, 0.001) << p.number;
                        EXPECT_NEAR(p.y, truth.y, 0.001) << p.number;
                    }
            }
            EXPECT_EQ(found, 2) << read("ny.pkt");
        }
    }
}

TEST_F(Netud, MissingFilesEndTheRunWithTheirNames) {
    network("80");
    control({"fix.pkt", "mangler.obs"});
    // The file is named with the control file's line that names it, and why.
    const std::string missing = toldLines(netud(0, 1, 0, 1));
    EXPECT_EQ(missing,
              "ERR: Filen mangler.obs kan ikke åbnes (den findes ikke) ! - nævnt i linie 2 af "
              "net.sty\n");

    control({"fix.pkt"});
    const std::string shortControl = toldLines(netud(0, 1, 0, 1));
    EXPECT_EQ(shortControl,
              "ERR:  Filen net.sty har for få linier: 2 forventes, 1 fundet - intet er ændret\n");
}

// Provisional points only help: a catalogue of none (empty, or comment records only) leaves
// their coordinates to the run, which gives what it gives without one. Fixed points and
// observations the run cannot do without, and a catalogue of lines of another format
// holds no provisional points either.
TEST_F(Netud, AProvisionalCatalogueOfNoPointsLeavesTheirCoordinatesToTheRun) {
    network("80");
    ASSERT_EQ(lines(netud(0, 1, 0, 1, 1)).back(), "MSG: Slut..");
    const std::string without = masked(read("ny.pkt"));
    struct Case {
        const char* what;
        std::string provisional;
        std::string told; // empty: the run does its job
    };
    const std::vector<Case> cases{
        {"empty", "", ""},
        {"comment records only", " 8  ingen punkter\r\n 8  endnu\r\n", ""},
        {"lines of another format", "110001+0000000A 81..00+00001000\r\n",
         "ERR:  Filen forel.pkt har ingen poster - intet er ændret\n"},
        {"not there", "-",
         "ERR: Filen forel.pkt kan ikke åbnes (den findes ikke) ! - nævnt i linie 2 "
         "af net.sty\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        network("80");
        fs::remove(dir / "forel.pkt");
        if (c.provisional != "-")
            file("forel.pkt", c.provisional);
        control({"fix.pkt", "forel.pkt", "obs.obs"});
        fs::remove(dir / "ny.pkt");
        const std::string out = netud(0, 1, 1, 1, 1);
        if (c.told.empty()) {
            EXPECT_EQ(lines(out).back(), "MSG: Slut..") << out;
            EXPECT_EQ(masked(read("ny.pkt")), without);
        } else {
            EXPECT_EQ(toldLines(out), c.told);
            EXPECT_FALSE(fs::exists(dir / "ny.pkt"));
        }
    }
    for (const std::string needed : {"fix.pkt", "obs.obs"}) {
        SCOPED_TRACE(needed);
        network("80");
        file(needed, "");
        EXPECT_EQ(toldLines(netud(0, 1, 0, 1)),
                  "ERR:  Filen " + needed + " er tom - intet er ændret\n");
    }
}

} // namespace

namespace {

// Bad networks end with their message, a run that went on with "Slut..": no crash, and no
// catalogue with a value that is not a number. A file without one record is refused by name.
TEST_F(Netud, BadNetworksEndCleanly) {
    struct Case {
        const char* name;
        std::string observations;
        std::string last = "MSG: Slut..";
    };
    const std::vector<Case> cases{
        {"only fixed points",
         "2 A\r\n4 B K 0.0000 100.0000 0.000 1000.000\r\n4 C K 60.0000 "
         "100.0000 0.000 1118.034\r\n",
         "ERR: Der er ingen nye punkter i nettet !"},
        {"zero distances",
         "2 A\r\n4 B K 0.0000 100.0000 0.000 1000.000\r\n4 N K 30.0000 100.0000 0.000 0.000\r\n"
         "2 B\r\n4 A K 0.0000 100.0000 0.000 1000.000\r\n4 N K 330.0000 100.0000 0.000 0\r\n"},
        {"unknown target by direction",
         "2 A\r\n4 B K 0.0000\r\n4 Z K 50.0000\r\n2 B\r\n4 A K 0.0000\r\n4 Z K 330.0000\r\n"},
        {"two parts",
         "2 A\r\n4 B K 0.0000 100.0000 0.000 1000.000\r\n4 N K 30.0000 100.0000 0.000 500.000\r\n"
         "2 X1\r\n4 X2 K 0.0000 100.0000 0.000 100.000\r\n",
         "ERR:  Opst.: X1          , Punkt: X2           er ikke bestemt, udgangsretn. mangler!"},
        {"no observations", "* intet\r\n",
         "ERR:  Filen obs.obs har ingen poster - intet er ændret"},
        {"garbage", "\x01\x02\x03 ###\r\n2\r\n4\r\n9 x y z\r\n6\r\n",
         "ERR: Nettet mangler orientering og målestok - kan ikke beregnes !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file("fix.pkt",
             "6 A F 1000.000 1000.000\r\n6 B F 2000.000 1000.000\r\n6 C F 1500.000 2000.000\r\n");
        file("obs.obs", c.observations);
        control({"fix.pkt", "obs.obs"});
        fs::remove(dir / "ny.pkt");
        const auto out = lines(netud(0, 1, 0, 1, 1));
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), c.last);
        if (fs::exists(dir / "ny.pkt")) {
            const std::string catalogue = read("ny.pkt");
            EXPECT_EQ(catalogue.find("nan"), std::string::npos);
            EXPECT_EQ(catalogue.find("inf"), std::string::npos);
        }
    }
}

} // namespace

namespace {

// The height network through netud: zenith angles with curvature and refraction,
// levelling with and without distances, a second-face reading, a new a-priori set,
// point numbers that sort by length, and a point seen once.
struct HeightTruth {
    std::string number;
    double x, y, z;
    bool plane;
};

class HeightNetud : public Netud {
protected:
    std::vector<HeightTruth> truth{
        {"A", 1000, 1000, 10.000, true},  {"B", 2000, 1000, 12.000, true},
        {"10", 1500, 1300, 15.200, true}, {"9", 1300, 1600, 11.700, true},
        {"A1", 0, 0, 10.500, false},      {"1", 2300, 1400, 14.100, true}};
    const HeightTruth& at(const std::string& n) const {
        for (const HeightTruth& p : truth)
            if (p.number == n)
                return p;
        throw std::invalid_argument(n);
    }
    // A zenith-angle record from `from` (instrument height i) to `to` (signal t), with
    // an error of `cc` and the slope distance when `withDistance`.
    std::string zenith(const std::string& from, double i, const std::string& to, double t,
                       double cc, bool secondFace = false,
                       double horizontalWithoutPlane = 0.0) const {
        const HeightTruth& a = at(from);
        const HeightTruth& b = at(to);
        const double r = 6378388.0;
        const double hd =
            b.plane && a.plane ? std::hypot(b.x - a.x, b.y - a.y) : horizontalWithoutPlane;
        const double dz = b.z + t - a.z - i;
        const double hm = a.z + i + dz / 2.0;
        const double elevation = std::atan(dz / (hd * (1.0 + hm / r))) - 0.85 * hd / (2.0 * r);
        double z = (std::numbers::pi / 2.0 - elevation) * 200.0 / std::numbers::pi + cc * 1e-4;
        if (secondFace)
            z = 400.0 - z;
        const double direction =
            std::fmod(std::atan2(b.x - a.x, b.y - a.y) * 200.0 / std::numbers::pi + 400.0, 400.0);
        return "4 " + to + " TG " + fixed(b.plane && a.plane ? direction : 0.0, 5) + " " +
               fixed(z, 5) + " " + fixed(t, 3) + " " + fixed(std::hypot(hd, dz), 4) + "\r\n";
    }
    std::string levelling(const std::string& from, const std::string& to, double errorMm,
                          double distance) const {
        const std::string d = distance > 0 ? " " + fixed(distance, 3) : "";
        return "7 " + to + " NIV " + fixed(at(to).z - at(from).z + errorMm / 1000.0, 5) + d +
               "\r\n";
    }

    void heightNetwork(std::string_view width, const std::string& parameters = "") {
        file("kelu.par", " 2 LOK\r\n 9 " + std::string(width) + "\r\n168 JA\r\n" + parameters);
        file("fix.pkt", "6 A FIKS 1000.000 1000.000 10.000\r\n"
                        "6 B FIKS 2000.000 1000.000 12.000\r\n"
                        "6 Q FIKS 3000.000 3000.000\r\n"
                        "6 U FIKS 5000.000 5000.000 50.000\r\n");
        file("forel.pkt", "6 10 NY 1500.000 1300.000\r\n6 9 NY 1300.000 1600.000\r\n6 1 NY "
                          "2300.000 1400.000\r\n");
        std::string obs;
        obs += "2 A ST 1.500 1 1 2 1\r\n" + zenith("A", 1.5, "B", 1.3, 3) +
               zenith("A", 1.5, "10", 1.3, -4) + zenith("A", 1.5, "9", 1.3, 2) +
               levelling("A", "A1", 0.8, 250.0) + levelling("A", "A1", -0.6, 250.0);
        obs += "9 -999.999 -999.999 -999.999 -999.999 15 2 3\r\n";
        obs += "2 B ST 1.450\r\n" + zenith("B", 1.45, "A", 1.3, -2) +
               zenith("B", 1.45, "10", 1.3, 5, true) + zenith("B", 1.45, "9", 1.3, -3) +
               zenith("B", 1.45, "1", 1.3, 0) + "4 10 TG 50.00000 100.00000 -999.999 500.000\r\n";
        obs += "2 10 ST 1.550\r\n" + zenith("10", 1.55, "A", 1.3, 1) +
               zenith("10", 1.55, "B", 1.3, -1) + zenith("10", 1.55, "9", 1.3, 4);
        obs += "2 9 ST 1.600\r\n" + zenith("9", 1.6, "10", 1.3, -2) +
               zenith("9", 1.6, "A1", 1.3, 3, false, 400.0) + levelling("9", "A1", 1.1, 0.0) +
               levelling("9", "10", -0.4, 0.0);
        file("obs.obs", obs);
        control({"fix.pkt", "forel.pkt", "obs.obs"});
    }
};

TEST_F(HeightNetud, ListingAndCatalogueAtEveryPaperWidth) {
    for (const std::string width : {"80", "132", "72"}) {
        SCOPED_TRACE(width);
        heightNetwork(width);
        const auto out = lines(netud(1, 1, 1, 1));
        EXPECT_EQ(out, (std::vector<std::string>{"MSG: Slut.."}));
        expectGolden("hojde_" + width + ".res", masked(read("net.res")));
        expectGolden("hojde_" + width + ".pkt", masked(read("ny.pkt")));
    }
}

// Without page headers (entry 35 "NEJ") a table that reaches the page length goes on
// under its heading again.
TEST_F(HeightNetud, ListingWithoutPageHeaders) {
    heightNetwork("80", "10 22\r\n35 NEJ\r\n");
    EXPECT_EQ(lines(netud(1, 1, 1, 1)), (std::vector<std::string>{"MSG: Slut.."}));
    const std::string listing = masked(read("net.res"));
    expectGolden("hojde_nej.res", listing);
    EXPECT_NE(listing.find(" Nye punkter (fortsat)"), std::string::npos);
}

// The adjusted heights are those of the observations: within a few millimetres of
// the truth the errors were added to, with the standard errors written in the
// catalogue's third extra value.
TEST_F(HeightNetud, AdjustedHeightsMatchTheSimulatedTruth) {
    heightNetwork("80");
    ASSERT_EQ(lines(netud(1, 1, 1, 1)).back(), "MSG: Slut..");
    const std::string catalogue = read("ny.pkt");
    for (const char* n : {"10", "9", "A1", "1"}) {
        const std::size_t at = catalogue.find("\n 6 " + std::string(n) + " ");
        ASSERT_NE(at, std::string::npos) << n;
        std::istringstream record(catalogue.substr(at + 1, catalogue.find('\n', at + 1) - at - 1));
        std::string code, number, nameCode, x, y, z;
        record >> code >> number >> nameCode >> x >> y >> z;
        double height = 0.0;
        std::from_chars(z.data(), z.data() + z.size(), height);
        EXPECT_NEAR(height, this->at(n).z, 0.004) << n;
    }
}

TEST_F(HeightNetud, FailedHeightRunKeepsTheFilesOfAnEarlierRun) {
    heightNetwork("80");
    file("ny.pkt", "6 GOD K 1.000 2.000\r\n");
    file("net.res", "god liste\r\n");
    file("obs.obs", "2 A\r\n4 B K 0.0000 100.0000 1.500 1000.000\r\n");
    EXPECT_EQ(lines(netud(1, 1, 1, 1)),
              (std::vector<std::string>{"ERR: Der er ingen nye punkter i nettet !"}));
    EXPECT_EQ(read("ny.pkt"), "6 GOD K 1.000 2.000\r\n");
    EXPECT_EQ(read("net.res"), "god liste\r\n");
}

// Bad height networks end with their message or a result, and "Slut..": no crash,
// and nothing that is not a number in the catalogue. A levelling that cannot be read
// ends the loading instead.
TEST_F(HeightNetud, BadNetworksEndCleanly) {
    const std::string done = "MSG: Slut..";
    const std::string unread = "ERR: Fejl ved indlæsning af observationer !";
    const std::vector<std::tuple<const char*, std::string, std::string>> cases{
        {"zero distances",
         "2 A\r\n4 N K 0 100 1.5 0\r\n7 N K 1.0 0\r\n2 B\r\n4 N K 0 100 1.5 0\r\n", done},
        {"two parts", "2 A\r\n7 N K 1.0 100\r\n2 X\r\n7 Y K 1.0 100\r\n", done},
        {"unknown targets only", "2 N\r\n7 M K 1.0 100\r\n4 O K 0 100 1.5 100\r\n", done},
        {"garbage", "\x01\x02 ###\r\n2\r\n4\r\n7\r\n7 N K x y\r\n9 x y z\r\n", unread},
        {"garbage sights", "\x01\x02 ###\r\n2\r\n4\r\n7\r\n4 N K x y\r\n9 x y z\r\n", done},
        {"duplicate sights",
         "2 A\r\n7 N K 1.0 100\r\n7 N K 1.0 100\r\n4 N K 0 99 1.5 100\r\n4 N K 0 99 1.5 100\r\n",
         done},
    };
    for (const auto& [name, observations, last] : cases) {
        SCOPED_TRACE(name);
        heightNetwork("132");
        file("obs.obs", observations);
        fs::remove(dir / "ny.pkt");
        const auto out = lines(netud(1, 1, 1, 1));
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), last);
        if (fs::exists(dir / "ny.pkt")) {
            const std::string catalogue = read("ny.pkt");
            EXPECT_EQ(catalogue.find("nan"), std::string::npos);
            EXPECT_EQ(catalogue.find("inf"), std::string::npos);
        }
    }
}

// The combined mode gives the plane network's coordinates of the plane run alone and
// the heights of the height network, with both sections in the listing.
TEST_F(Netud, CombinedModeGivesThePlaneResultAndHeights) {
    network("80");
    ASSERT_EQ(lines(netud(0, 1, 0, 1, 1)).back(), "MSG: Slut..");
    const auto planeRecords = lines(read("ny.pkt"));
    const auto out = lines(netud(2, 1, 0, 1, 1));
    EXPECT_EQ(out.back(), "MSG: Slut..");
    const auto combinedRecords = lines(read("ny.pkt"));
    ASSERT_EQ(planeRecords.size(), combinedRecords.size());
    for (std::size_t i = 2; i < planeRecords.size(); ++i) {
        std::istringstream a(planeRecords[i]), b(combinedRecords[i]);
        std::string ra[5], rb[5];
        for (int k = 0; k < 5; ++k)
            a >> ra[k], b >> rb[k];
        EXPECT_EQ(ra[1], rb[1]);
        EXPECT_EQ(ra[3], rb[3]) << ra[1];
        EXPECT_EQ(ra[4], rb[4]) << ra[1];
    }
    const std::string listing = read("net.res");
    EXPECT_NE(listing.find("Statistik:  Plan udj"), std::string::npos);
    EXPECT_NE(listing.find("Statistik:  H"), std::string::npos);
    EXPECT_LT(listing.find("Statistik:  Plan udj"), listing.find("Statistik:  H"));
}

TEST_F(Netud, ProvisionalPointLimitCountsStoredPointsOnly) {
    std::string full;
    for (int i = 1; i <= 2500; ++i)
        full += "6 P" + std::to_string(i) + " K " + std::to_string(i) + ".000 100.000\r\n";
    control({"forel.pkt"});
    file("forel.pkt", full + "* en kommentar\r\n6 P1 K 1.000 100.000 5.000\r\n");
    EXPECT_EQ(lines(netud(3, 0, 1, 0)), (std::vector<std::string>{"MSG: Slut.."}));

    file("forel.pkt", full + "6 P2501 K 1.000 100.000\r\n");
    fs::remove(dir / "ny.pkt");
    EXPECT_EQ(lines(netud(3, 0, 1, 0)),
              (std::vector<std::string>{"ERR: Der er for mange punkter i katalog !",
                                        "ERR: Fejl ved indlæsning af foreløbige koord. !"}));
    EXPECT_FALSE(fs::exists(dir / "ny.pkt"));
}

} // namespace

namespace {

// A number that cannot be read must not change the network without a word: a fixed
// point that loses a coordinate, a direction or a distance that is left out, each is
// reported with its catalogue and line; the run goes on as before. A value that is
// missing on purpose (the missing-value mark, -999.999), a gap that a later record
// fills, and a point that no observation uses change nothing and say nothing.
TEST_F(Netud, UnreadableNumbersAreReportedWithTheirLine) {
    struct Edit {
        std::string file, from, to;
    };
    struct Case {
        const char* name;
        int mode;
        std::vector<Edit> edits;
        std::vector<std::string> expected;   // the host's lines up to "MSG: Slut.."
        std::string secondObservations = {}; // a second observation catalogue
        std::string writtenAsNew = {};       // a fixed point the catalogue of new points holds
    };
    const std::string fixedC = "6 C FIKS 1500.000 2000.000 11.000";
    const std::vector<Case> cases{
        {"fixed point without its second coordinate",
         0,
         {{"fix.pkt", fixedC, "6 C FIKS 1500.000 2OOO.000 11.000"}},
         {"ERR:  Advarsel: Ulæselige tal i filen: fix.pkt",
          "ERR:  Linie 4: Ulæselig koord., fikspunkt beregnes som nyt punkt: C", "MSG: Slut.."},
         "",
         "C"},
        {"fixed point without its height in the height mode",
         1,
         {{"fix.pkt", fixedC, "6 C FIKS 1500.000 2000.000 1l.000"}},
         {"ERR:  Advarsel: Ulæselige tal i filen: fix.pkt",
          "ERR:  Linie 4: Ulæselig kote, fikspunkt beregnes som nyt punkt: C", "MSG: Slut.."},
         "",
         "C"},
        {"combined mode keeps the fixed point",
         2,
         {{"fix.pkt", fixedC, "6 C FIKS 15OO.000 2000.000 1l.000"}},
         {"ERR:  Advarsel: Ulæselige tal i filen: fix.pkt",
          "ERR:  Linie 4: Ulæselig koord., fikspunkt uden plankoord.: C",
          "ERR:  Linie 4: Ulæselig kote, fikspunkt beregnes som nyt punkt: C",
          "ERR:  Advarsel: Fikspunkt uden kote beregnes som nyt punkt: C", "MSG: Slut.."},
         "",
         "C"},
        {"a later record fills the gap",
         0,
         {{"fix.pkt", "6 A FIKS 1000.000 1000.000", "6 A FIKS 1000.000 1OOO.000"}},
         {"MSG: Slut.."}},
        {"the missing-value mark",
         0,
         {{"fix.pkt", fixedC, "6 C FIKS 1500.000 ------------ 11.000"}},
         {"MSG: Slut.."}},
        {"a point no observation uses",
         0,
         {{"fix.pkt", "6 Q FIKS 3000.000", "6 Q FIKS 3000.000 1OOO.000"}},
         {"MSG: Slut.."}},
        {"direction and distance of one sight",
         0,
         {{"obs.obs", "4 N1 TG 46.49753 100.00000 1.500 583.0942",
           "4 N1 TG 4G.49753 100.00000 1.500 583.O942"}},
         {"ERR:  Advarsel: Ulæselige tal i filen: obs.obs",
          "ERR:  Linie 4: Opst.: A           , Sigte: N1          , ulæselig retn. udgår",
          "ERR:  Linie 4: Opst.: A           , Sigte: N1          , ulæselig afst. udgår",
          "ERR: NB: ingen rene afstandsobs. i en opst. med blandede retnings- og afstandsobs.!",
          "MSG: Slut.."}},
        {"the line of the second catalogue",
         0,
         {{"obs.obs", "4 C TG 10.41753 100.00000 1.500 1118.0340",
           "4 C TG 10.41753 100.00000 1.500 1118.O340"}},
         {"ERR:  Advarsel: Ulæselige tal i filen: obs.obs",
          "ERR:  Linie 6: Opst.: A           , Sigte: C           , ulæselig afst. udgår",
          "ERR:  Advarsel: Ulæselige tal i filen: obs2.obs",
          "ERR:  Linie 3: Opst.: N3          , Sigte: C           , ulæselig afst. udgår",
          "MSG: Slut.."},
         "* anden fil\r\n2 N3 ST 1.500\r\n4 C TG 0.00000 100.00000 1.500 36O.5571\r\n"},
        {"load only",
         3,
         {{"fix.pkt", fixedC, "6 C FIKS 1500.000 2OOO.000 11.000"},
          {"obs.obs", "4 N1 TG 46.49753", "4 N1 TG 4G.49753"}},
         {"MSG: Slut.."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network("80");
        for (const Edit& e : c.edits) {
            std::string text = read(e.file);
            const std::size_t at = text.find(e.from);
            ASSERT_NE(at, std::string::npos) << e.from;
            file(e.file, text.replace(at, e.from.size(), e.to));
        }
        int observationCatalogues = 1;
        if (!c.secondObservations.empty()) {
            file("obs2.obs", c.secondObservations);
            control({"fix.pkt", "obs.obs", "obs2.obs"});
            observationCatalogues = 2;
        }
        const auto out = lines(netud(c.mode, 1, 0, observationCatalogues, 1));
        EXPECT_EQ(out, c.expected);
        if (!c.writtenAsNew.empty()) {
            EXPECT_NE(read("ny.pkt").find("\n 6 " + c.writtenAsNew + " "), std::string::npos);
        }
    }
}

} // namespace

namespace {

// A missing value never becomes a weight: an a-priori standard error that kelu.par
// could not give stops the run before anything is computed or written, when the mode
// weighs with it and no a-priori record has replaced it.
TEST_F(Netud, UnreadableAprioriErrorsStopTheRun) {
    struct Case {
        const char* name;
        int mode;
        std::string parameter;            // a kelu.par line
        std::string observationsBefore;   // lines before the first station
        std::vector<std::string> stopped; // the lines of a stopped run; empty: it computes
    };
    const std::vector<Case> cases{
        {"direction error, plane mode",
         0,
         "12 1O",
         "",
         {"ERR:  Apriori middelfejl mangler: KELU.PAR, linie:  12. Beregning afbrudt !"}},
        {"zenith-angle error, height mode",
         1,
         "16 x",
         "",
         {"ERR:  Apriori middelfejl mangler: KELU.PAR, linie:  16. Beregning afbrudt !"}},
        {"both networks, combined mode",
         2,
         "15 -",
         "",
         {"ERR:  Apriori middelfejl mangler: KELU.PAR, linie:  15. Beregning afbrudt !"}},
        {"coordinate observations",
         0,
         "64 O.01",
         "6 N2 K 1300.000 1600.000\r\n",
         {"ERR:  Apriori middelfejl mangler: KELU.PAR, linie:  64. Beregning afbrudt !"}},
        {"an error the height network does not use, plane mode", 0, "16 x", "", {}},
        {"coordinate error without coordinate observations", 0, "64 x", "", {}},
        {"replaced by an a-priori record", 0, "12 1O", "9 10 1 5 1\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network("80");
        file("kelu.par", read("kelu.par") + c.parameter + "\r\n");
        file("obs.obs", c.observationsBefore + read("obs.obs"));
        file("ny.pkt", "6 GOD K 1.000 2.000\r\n");
        file("net.res", "god liste\r\n");
        const auto out = lines(netud(c.mode, 1, 0, 1, 1));
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out.front().rfind("ERR:  Fejl i parameterfil: KELU.PAR, linie: ", 0), 0u);
        if (c.stopped.empty()) {
            EXPECT_EQ(out.back(), "MSG: Slut..");
            EXPECT_NE(read("net.res"), "god liste\r\n");
            continue;
        }
        // A stopped run ends with its error: an end message after it would read as success.
        std::vector<std::string> expected{out.front()};
        expected.insert(expected.end(), c.stopped.begin(), c.stopped.end());
        EXPECT_EQ(out, expected);
        EXPECT_EQ(read("ny.pkt"), "6 GOD K 1.000 2.000\r\n");
        EXPECT_EQ(read("net.res"), "god liste\r\n");
    }
}

} // namespace
