// zovnetplot and zovdifplot through zovhost: the plot records of a small network and
// of differences, the ellipse ring, the checks before anything is written, and the
// control files.

#include "catutil/tests/catutil_fixture.h"

#include <cmath>
#include <filesystem>

using namespace zov::catutil::test;
namespace fs = std::filesystem;

namespace plots_test {

// An orthogonal point as the record writer lays it out: number from column 4, code
// from 17, station, offset and third value in fields of 12 from columns 28, 41, 54.
std::string orthoLine(const std::string& number, const std::string& code,
                      const std::string& station, const std::string& offset) {
    auto right = [](const std::string& s) { return std::string(12 - s.size(), ' ') + s; };
    return " 5 " + number + std::string(12 - number.size(), ' ') + " " + code +
           std::string(10 - code.size(), ' ') + " " + right(station) + " " + right(offset) + " " +
           right("0.000") + std::string(15, ' ');
}

class NetPlotTest : public ProjectTest {
protected:
    // Without a ny.pkt the network has no new points: no catalogue of them is named.
    HostRun netplot(const std::string& scale = "100", const std::string& tick = "1") {
        const bool fresh = fs::exists(project / "ny.pkt");
        writeFile(project / "styr.txt",
                  fresh ? "fix.pkt\nny.pkt\nobs.obs\n" : "fix.pkt\nobs.obs\n");
        return host({"zovnetplot", "1", fresh ? "1" : "0", "1", scale, tick, project.string(),
                     path("styr.txt"), path("plot.pkt")});
    }
};

TEST_F(NetPlotTest, OneObservedLineWithDirectionAndDistance) {
    writeFile(project / "fix.pkt", crlf({" 6 1 F 0 0 0 GPS", " 6 2 F 100 0 0 GPS"}));
    writeFile(project / "obs.obs", crlf({" 2 1 S 1.5", " 4 2 K 100.0000 100.0000 1.5 100.000"}));
    const HostRun r = netplot("100", "2");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(project / "styr.txt"));
    EXPECT_EQ(readFile(project / "plot.pkt"),
              crlf({pointLine("1", "FIX0", "0.000", "0.000", "0.000", "GPS"),
                    pointLine("2", "FIX0", "100.000", "0.000", "0.000", "GPS"), "51 1", "52 2",
                    orthoLine("1", "AFS1", "-1000.000", "0.000"),
                    orthoLine("1", "AFS9", "-1050.000", "0.000"),
                    orthoLine("1", "AFX1", "-1050.000", "0.000"),
                    orthoLine("1", "AFX9", "-1100.000", "0.000"),
                    orthoLine("1", "AFS1", "-1050.000", "-10.000"),
                    orthoLine("1", "AFS9", "-1050.000", "10.000")}));
}

TEST_F(NetPlotTest, DirectionsFromBothEndsMakeOneLineAndAnUnobservedLineIsAfx) {
    writeFile(project / "fix.pkt", crlf({" 6 1 F 0 0 0", " 6 2 F 100 0 0", " 6 3 F 0 100 0"}));
    writeFile(project / "obs.obs", crlf({" 2 1 S", " 4 2 K 100.0000 100.0000 1.5 100.000", " 4 3 K",
                                         " 2 2 S", " 4 1 K 300.0000"}));
    netplot();
    const std::string plot = readFile(project / "plot.pkt");
    EXPECT_NE(plot.find(crlf({"51 1", "52 2", orthoLine("1", "AFS1", "-1000.000", "0.000"),
                              orthoLine("1", "AFS9", "-1100.000", "0.000"),
                              orthoLine("1", "AFS1", "-1050.000", "-5.000"),
                              orthoLine("1", "AFS9", "-1050.000", "5.000"), "51 1", "52 3",
                              orthoLine("2", "AFX1", "-1000.000", "0.000"),
                              orthoLine("2", "AFX9", "-1100.000", "0.000")})),
              std::string::npos)
        << plot;
}

TEST_F(NetPlotTest, EllipseRingReachesTheScaledSemiAxes) {
    writeFile(project / "fix.pkt", crlf({" 6 1 F 0 0 0"}));
    writeFile(project / "ny.pkt", crlf({" 6 3 N 50 50 1 GPS 0.01 0.005 0",
                                        " 6 4 N 60 60 1 GPS 0 0.005 0", " 6 5 N 70 70 1 GPS"}));
    writeFile(project / "obs.obs", crlf({" 2 1 S", " 4 3 K 100.0000"}));
    const HostRun r = netplot();
    EXPECT_EQ(r.err, "ERR: Fejlellipse med halvakse 0 udeladt, punktnr : 4\n");
    const std::vector<std::string> lines = linesOf(readFile(project / "plot.pkt"));
    ASSERT_GE(lines.size(), 40u);
    EXPECT_EQ(lines[1].substr(0, 27), " 6 3            NYT0       ");
    // The major semi-axis (the larger value) at bearing 0: along the second axis.
    std::vector<std::string> ring(lines.begin() + 2, lines.begin() + 39);
    EXPECT_EQ(ring.front().substr(0, 53), " 6 -            ELL1             50.000        51.000");
    EXPECT_EQ(ring[9].substr(0, 53), " 6 -            ELL1             49.500        50.000");
    EXPECT_EQ(ring.back().substr(0, 53), " 6 -            ELL9             50.000        51.000");
    EXPECT_EQ(lines[39].substr(0, 27), " 6 4            NYT0       ")
        << "no ring for a zero semi-axis";
    EXPECT_EQ(lines[40].substr(0, 27), " 6 5            NYT0       ")
        << "no ring without ellipse values";
}

TEST_F(NetPlotTest, EllipseMajorAxisAtItsBearingInEveryAngleUnit) {
    // netud's values: minor 3 mm, major 8 mm, the major axis at bearing 129.517 gon
    // (from the second axis towards the first), in gon whatever the project's unit.
    // By hand, with the scale 100: the ring starts 0.8 from the point along
    // (sin 129.517 gon, cos 129.517 gon) = (0.894425, -0.447217), the quarter ring
    // 0.3 along the minor axis (-cos, sin) = (0.447217, 0.894425).
    struct Case {
        const char* unit;
    };
    const Case cases[] = {{"400 GON"}, {"360 GRAD"}, {"360 GMS"}};
    const double beta = 129.517 * std::acos(-1.0) / 200.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        writeParameters({std::string(" 1 ") + c.unit});
        writeFile(project / "fix.pkt", crlf({" 6 1 F 6200000 600000 0"}));
        writeFile(project / "ny.pkt", crlf({" 6 3 N 6200050 600050 1 GPS 0.003 0.008 129.517"}));
        writeFile(project / "obs.obs", crlf({" 2 1 S", " 4 3 K 100.0000"}));
        ASSERT_EQ(netplot().err, "");
        const std::vector<std::string> lines = linesOf(readFile(project / "plot.pkt"));
        ASSERT_GE(lines.size(), 39u);
        auto at = [&](std::size_t i, double& x, double& y) {
            x = std::stod(lines[i].substr(27, 12));
            y = std::stod(lines[i].substr(41, 12));
        };
        double x = 0, y = 0;
        at(2, x, y);
        EXPECT_NEAR(x, 6200050 + 0.8 * std::sin(beta), 0.0011);
        EXPECT_NEAR(y, 600050 + 0.8 * std::cos(beta), 0.0011);
        at(11, x, y);
        EXPECT_NEAR(x, 6200050 - 0.3 * std::cos(beta), 0.0011);
        EXPECT_NEAR(y, 600050 + 0.3 * std::sin(beta), 0.0011);
    }
}

TEST_F(NetPlotTest, ChecksComeBeforeAnythingIsWritten) {
    writeFile(project / "fix.pkt", crlf({" 6 1 F 0 0 0", " 6 2 F ------------ 5 0"}));
    writeFile(project / "obs.obs", crlf({" 2 1 S", " 4 2 K 100.0000"}));
    HostRun r = netplot();
    EXPECT_EQ(r.err, "ERR: Der er ikke opgivet koordinater til alle punkter i nettet !\n");
    EXPECT_EQ(readFile(project / "plot.pkt"), "");

    writeFile(project / "obs.obs", crlf({" 8  ingen"}));
    r = netplot();
    EXPECT_EQ(r.err, "ERR:  Filen obs.obs har ingen poster - intet er ændret\n");
    EXPECT_EQ(r.exitCode, 1);

    fs::remove(project / "obs.obs");
    r = netplot();
    // Named with the control file's line that names it (the control file's long path is
    // not compared: it may break anywhere).
    const std::string missing =
        "ERR: Filen obs.obs kan ikke åbnes (den findes ikke) ! - nævnt i linie 2 af\n";
    EXPECT_EQ(r.err.substr(0, missing.size()), missing);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(fs::exists(project / "styr.txt")) << "kept after a failed reading";

    fs::remove(project / "styr.txt");
    r = host({"zovnetplot", "1", "1", "1", "100", "1", project.string(), "styr.txt", "plot.pkt"});
    EXPECT_EQ(r.err, "ERR: Filen styr.txt kan ikke åbnes (den findes ikke) !\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(fs::exists(project / "styr.txt"));
}

TEST_F(NetPlotTest, AnEmptyScaleKeepsTheDefault) {
    writeFile(project / "fix.pkt", crlf({" 6 1 F 0 0 0", " 6 2 F 100 0 0"}));
    writeFile(project / "obs.obs", crlf({" 2 1 S", " 4 2 K 100.0000 100.0000 1.5 100.000"}));
    const HostRun r = netplot("", "x");
    EXPECT_EQ(r.err, "ERR: Advarsel: Ellipseskala er ikke et tal - 100.0 benyttes\n"
                     "ERR: Advarsel: Tværstregsfaktor er ikke et tal - 1.0 benyttes\n");
    EXPECT_NE(readFile(project / "plot.pkt").find(orthoLine("1", "AFS9", "-1050.000", "5.000")),
              std::string::npos);
}

class DifPlotTest : public ProjectTest {
protected:
    HostRun difplot(const std::vector<std::string>& answers, const std::string& s1 = "1000",
                    const std::string& s2 = "1000") {
        writeFile(project / "styr.txt", path("ref.pkt") + "\n");
        std::vector<std::string> args = {"zovdifplot", "1"};
        args.insert(args.end(), answers.begin(), answers.end());
        args.insert(args.end(),
                    {s1, s2, project.string(), path("p.pkt"), path("styr.txt"), path("plot.pkt")});
        return host(args);
    }
};

TEST_F(DifPlotTest, ArrowAndHeightBarOfOnePoint) {
    writeFile(project / "p.pkt", crlf({" 6 7 K 100.000 200.000 10.000 GPS", " 6 8 K 1 1 1 GPS"}));
    writeFile(project / "ref.pkt", crlf({" 6 7 R 100.010 200.000 10.004"}));
    const HostRun r = difplot({"J", "N", "J", "N"});
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::exists(project / "styr.txt")) << "this control file is kept";
    EXPECT_EQ(readFile(project / "plot.pkt"),
              crlf({pointLine("7", "NYT0", "100.000", "200.000", "10.000", "GPS"),
                    pointLine("-", "DIF1", "100.000", "200.000", "10.000", "GPS"),
                    pointLine("-", "DIF9", "110.000", "200.000", "10.004", "GPS"),
                    pointLine("-", "DIF1", "108.000", "199.000", "10.004", "GPS"),
                    pointLine("-", "DIF1", "110.000", "200.000", "10.004", "GPS"),
                    pointLine("-", "DIF9", "108.000", "201.000", "10.004", "GPS"),
                    pointLine("-", "DIZ1", "100.000", "200.000", "10.000", "GPS"),
                    pointLine("-", "DIZ9", "100.000", "196.000", "10.004", "GPS"),
                    pointLine("-", "DIZ1", "99.600", "196.800", "10.004", "GPS"),
                    pointLine("-", "DIZ1", "100.000", "196.000", "10.004", "GPS"),
                    pointLine("-", "DIZ9", "100.400", "196.800", "10.004", "GPS")}));
}

TEST_F(DifPlotTest, OnlyAnExactJAnswersYesAndGivenDifferencesAccumulate) {
    writeFile(project / "p.pkt",
              crlf({" 6 7 K 100.000 200.000 10.000", " 6 7 K 100.000 200.000 10.000"}));
    writeFile(project / "ref.pkt", crlf({" 6 7 R 0.001 0.000 0.002"}));
    HostRun r = difplot({"JA", "N", "j", "N"});
    EXPECT_EQ(readFile(project / "plot.pkt"),
              crlf({pointLine("7", "NYT0", "100.000", "200.000", "10.000", ""),
                    pointLine("7", "NYT0", "100.000", "200.000", "10.000", "")}));
    r = difplot({"J", "N", "N", "J"}, "1000");
    const std::vector<std::string> lines = linesOf(readFile(project / "plot.pkt"));
    ASSERT_EQ(lines.size(), 12u);
    // Stored difference 0.001: the arrow ends 1 m east. The reference now holds P + 0.001, and
    // the second point of the same number adds P again.
    EXPECT_EQ(lines[2], pointLine("-", "DIF9", "101.000", "200.000", "0.002", ""));
    EXPECT_EQ(lines[8], pointLine("-", "DIF9", "100101.000", "200200.000", "0.002", ""));
}

TEST_F(DifPlotTest, BadScaleAndMissingFilesAreReported) {
    writeFile(project / "p.pkt", crlf({" 6 7 K 100.000 200.000 10.000"}));
    writeFile(project / "ref.pkt", crlf({" 6 7 R 100.010 200.000 10.004"}));
    HostRun r = difplot({"J", "N", "N", "N"}, "");
    EXPECT_EQ(r.err, "ERR: Fejl: Planskala er ikke et tal - tegnes ikke\n");
    EXPECT_EQ(readFile(project / "plot.pkt"),
              crlf({pointLine("7", "NYT0", "100.000", "200.000", "10.000", "")}));
    writeFile(project / "styr.txt", path("ref.pkt") + "\n");
    r = host({"zovdifplot", "1", "J", "N", "N", "N", "1", "1", project.string(), "ingen.pkt",
              path("styr.txt"), path("plot.pkt")});
    EXPECT_EQ(r.err, "ERR: Filen ingen.pkt kan ikke åbnes (den findes ikke) !\n");
}

} // namespace plots_test
