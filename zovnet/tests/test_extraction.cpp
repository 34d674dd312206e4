// FIXUD and OBSUD through the user's host, as real programs, on project folders made
// here: what each extracts, their end messages, their limits, and that a failed run
// leaves the catalogue of an earlier run alone.
#include "zovnet/tests/host_project.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using namespace zovnet_test;

class Extraction : public HostProject {
protected:
    Extraction() : HostProject("zov_extraction_", "udtraek.sty") {}

    // The records of a catalogue without its two header comments.
    std::vector<std::string> records(const std::string& name) const {
        std::vector<std::string> all = lines(read(name));
        if (all.size() >= 2 && all[0].rfind(" 8  1==>", 0) == 0)
            all.erase(all.begin(), all.begin() + 2);
        return all;
    }

    std::vector<std::string> run(const std::string& exportName, int observationCount,
                                 int pointCount, const std::string& output) {
        return host({exportName, std::to_string(observationCount), std::to_string(pointCount),
                     dir.string(), "udtraek.sty", output});
    }

    std::vector<std::string> host(const std::vector<std::string>& words) {
        return lines(hostOutput(words));
    }
};

const std::string kObservations = "* kommentar og nivellement foer den foerste opstilling\r\n"
                                  "7 X N 1.000 100.000\r\n"
                                  "4 Y K 10.0000 100.0000 1.500 100.000\r\n"
                                  "2 A ST 1.500\r\n"
                                  "4 B K 10.0000 100.0000 1.500 100.000\r\n"
                                  "3 D K 20.0000 100.0000 1.500 50.000\r\n"
                                  "7 L N 1.000 100.000\r\n"
                                  "2 B ST 1.500\r\n"
                                  "4 A K 210.0000 100.0000 1.500 100.000\r\n"
                                  "4 C K 250.0000 100.0000 1.500 80.000\r\n"
                                  "2 E ST 1.400\r\n"
                                  "4 C K 150.0000 100.0000 1.500 70.000\r\n"
                                  "4 F K 180.0000 99.0000 1.500 0.000\r\n";

TEST_F(Extraction, FixudCopiesThePointsTheObservationsUse) {
    file("net.obs", kObservations);
    file("a.pkt",
         "6 A F 1000.000 2000.000 10.000\r\n6 Q F 1.000 2.000 3.000\r\n6 L F 5.000 6.000 7.000\r\n"
         "6 X F 8.000 9.000 1.000\r\n");
    file("b.pkt", "6 A F 1000.000 2000.000 10.000\r\n6 C F 3000.000 4000.000 12.000\r\n");
    control({"net.obs", "a.pkt", "b.pkt"});
    EXPECT_EQ(run("FIXUD", 1, 2, "fix.fix"), (std::vector<std::string>{"MSG:  ... Slut ..."}));
    const auto written = records("fix.fix");
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0].substr(0, 5), " 6 A ");
    EXPECT_EQ(written[1].substr(0, 5), " 6 L "); // a target of a levelling only
    EXPECT_EQ(written[2].substr(0, 5), " 6 A "); // once per record read
    EXPECT_EQ(written[3].substr(0, 5), " 6 C ");
    EXPECT_NE(written[0].find("1000.000"), std::string::npos);

    // A catalogue named that is not there fails the run with its name: the copy would
    // lack its points.
    const std::string before = read("fix.fix");
    control({"net.obs", "a.pkt", "mangler.pkt"});
    EXPECT_EQ(toldLines(hostOutput({"FIXUD", "1", "2", dir.string(), "udtraek.sty", "fix.fix"})),
              "ERR: Filen mangler.pkt kan ikke åbnes (den findes ikke) ! - nævnt i linie 3 af "
              "udtraek.sty\n");
    EXPECT_EQ(read("fix.fix"), before);

    // No observation catalogue: the header alone, whatever the point catalogues hold.
    control({"a.pkt", "b.pkt"});
    EXPECT_EQ(run("FIXUD", 0, 2, "fix.fix"), (std::vector<std::string>{"MSG:  ... Slut ..."}));
    EXPECT_TRUE(records("fix.fix").empty());
    EXPECT_EQ(lines(read("fix.fix")).size(), 2u);
}

TEST_F(Extraction, FixudLimitsEndTheRunAndKeepAnEarlierCatalogue) {
    struct Case {
        const char* name;
        int stations;
        int sights;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"3999 stations", 3999, 0, {"MSG:  ... Slut ..."}},
        {"4000 stations",
         4000,
         0,
         {"ERR: Der er for mange opstillinger i katalog !",
          "ERR: Fejl ved indlæsning af observationer !"}},
        {"31999 sights", 1, 31999, {"MSG:  ... Slut ..."}},
        {"32000 sights",
         1,
         32000,
         {"ERR: Der er for mange obs. i katalog !", "ERR: Fejl ved indlæsning af observationer !"}},
    };
    file("a.pkt", "6 S1 F 1.000 2.000 3.000\r\n");
    control({"net.obs", "a.pkt"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string obs;
        for (int s = 1; s <= c.stations; ++s) {
            obs += "2 S" + std::to_string(s) + "\r\n";
            for (int k = 1; k <= c.sights; ++k)
                obs += "3 T K 1.0 100.0 1.5 10.0\r\n";
        }
        file("net.obs", obs);
        file("fix.fix", "6 GOD K 1.000 2.000\r\n");
        EXPECT_EQ(run("FIXUD", 1, 1, "fix.fix"), c.expected);
        if (c.expected.size() == 2)
            EXPECT_EQ(read("fix.fix"), "6 GOD K 1.000 2.000\r\n");
        else
            EXPECT_EQ(records("fix.fix").size(), 1u);
    }
}

TEST_F(Extraction, ShortControlFileFailsWithItsName) {
    file("net.obs", kObservations);
    control({"net.obs"});
    const auto out = run("FIXUD", 1, 1, "fix.fix");
    EXPECT_EQ(out, (std::vector<std::string>{"ERR:  Filen udtraek.sty har for få linier: 2 "
                                             "forventes, 1 fundet - intet er ændret"}));
    EXPECT_FALSE(fs::exists(dir / "fix.fix"));
}

// Single sights to detail points leave; given points, stations and points seen
// twice keep theirs; every observation is written as record 3.
TEST_F(Extraction, ObsudThinsTheDetailSights) {
    file("net.obs", kObservations);
    file("fix.fix", "6 F F 1.000 2.000 3.000\r\n");
    control({"fix.fix", "net.obs"});
    EXPECT_EQ(run("OBSUD", 1, 1, "ud.obs"), (std::vector<std::string>{"MSG:  ... SLUT ..."}));
    const auto written = records("ud.obs");
    std::vector<std::string> heads;
    for (const std::string& r : written)
        heads.push_back(r.substr(0, r.find(' ', 3)));
    // D is seen once and no station: it goes. C is seen twice, F is given, A and B
    // are stations; the levellings are not extracted.
    EXPECT_EQ(heads, (std::vector<std::string>{" 2 A", " 3 B", " 2 B", " 3 A", " 3 C", " 2 E",
                                               " 3 C", " 3 F"}));
    // A zero slope distance is written as missing.
    EXPECT_NE(written.back().find("--"), std::string::npos);
}

// What the two extract is what a network adjustment reads: a project's point
// catalogue and field book through FIXUD and OBSUD into netud.
TEST_F(Extraction, ExtractedCataloguesFeedTheNetworkAdjustment) {
    file("kelu.par", " 2 LOK\r\n");
    file("alle.pkt", "6 A F 1000.000 1000.000 10.000\r\n6 B F 2000.000 1000.000 12.000\r\n"
                     "6 C F 1500.000 2000.000 11.000\r\n6 Z F 9000.000 9000.000\r\n");
    // Exact directions and distances among A, B, C and the new point N; D is a detail.
    file("felt.obs",
         "2 A ST 1.500\r\n4 B K 100.0000 100.0000 1.500 1000.0000\r\n"
         "4 N K 92.0833 100.0000 1.500 403.1129\r\n4 C K 29.5167 100.0000 1.500 1118.0340\r\n"
         "4 D K 10.0000 100.0000 1.500 12.0000\r\n"
         "2 B ST 1.500\r\n4 A K 300.0000 100.0000 1.500 1000.0000\r\n"
         "4 N K 305.2929 100.0000 1.500 602.0797\r\n4 C K 370.4833 100.0000 1.500 1118.0340\r\n");
    control({"felt.obs", "alle.pkt"});
    ASSERT_EQ(run("FIXUD", 1, 1, "net.fix"), (std::vector<std::string>{"MSG:  ... Slut ..."}));
    EXPECT_EQ(records("net.fix").size(), 3u);
    control({"net.fix", "felt.obs"});
    ASSERT_EQ(run("OBSUD", 1, 1, "net.obs"), (std::vector<std::string>{"MSG:  ... SLUT ..."}));
    EXPECT_EQ(read("net.obs").find(" 3 D "), std::string::npos);
    file("netud.sty", "net.fix\r\nnet.obs\r\n");
    const auto out = host({"netud", "0", "1", "0", "1", "-1", "-1", "0", dir.string(), "netud.sty",
                           "net.res", "ny.pkt", "", "", ""});
    EXPECT_EQ(out, (std::vector<std::string>{"MSG: Slut.."}));
    const auto adjusted = records("ny.pkt");
    ASSERT_EQ(adjusted.size(), 1u);
    EXPECT_EQ(adjusted[0].substr(0, 5), " 6 N ");
    EXPECT_NE(adjusted[0].find("1400.000"), std::string::npos) << adjusted[0];
    EXPECT_NE(adjusted[0].find("1050.000"), std::string::npos) << adjusted[0];
}

TEST_F(Extraction, ObsudLimits) {
    std::string full;
    for (int i = 1; i <= 1500; ++i)
        full += "6 G" + std::to_string(i) + " F 1.000 2.000\r\n";
    file("net.obs", "2 A\r\n4 B K 1 100 1.5 10\r\n");
    control({"fix.fix", "net.obs"});
    // The limit counts the points kept: a full table may end in a comment.
    file("fix.fix", full + "* kommentar\r\n");
    EXPECT_EQ(run("OBSUD", 1, 1, "ud.obs"), (std::vector<std::string>{"MSG:  ... SLUT ..."}));
    file("fix.fix", full + "6 G1501 F 1.000 2.000\r\n");
    file("ud.obs", "2 GOD\r\n");
    EXPECT_EQ(run("OBSUD", 1, 1, "ud.obs"),
              (std::vector<std::string>{"ERR: Der er for mange punkter i katalog !",
                                        "ERR: Fejl ved indlæsning af fastholdte punkter !"}));
    EXPECT_EQ(read("ud.obs"), "2 GOD\r\n");

    file("fix.fix", "6 Z F 1.000 2.000\r\n");
    for (const int sights : {32000, 32001}) {
        std::string obs = "2 A\r\n";
        for (int k = 0; k < sights; ++k)
            obs += "3 T K 1.0 100.0 1.5 10.0\r\n";
        file("net.obs", obs);
        const auto out = run("OBSUD", 1, 1, "ud.obs");
        if (sights == 32000) {
            EXPECT_EQ(out, (std::vector<std::string>{"MSG:  ... SLUT ..."}));
        } else {
            EXPECT_EQ(out, (std::vector<std::string>{
                               "ERR: Der er for mange sigter ! (max. antal = 32000)",
                               "ERR: Fejl ved indlæsning af observationer !"}));
        }
    }
}

} // namespace
