// PRINTPKT and PRINTOBS through zovhost: the column layout, the cut numbers and their
// warning, the code texts, the layout and names files, the stations and observations.

#include "catutil/tests/catutil_fixture.h"

#include <array>
#include <filesystem>

using namespace zov::catutil::test;
namespace fs = std::filesystem;

namespace listings_test {

class ListingTest : public ProjectTest {
protected:
    // on, first, last for each of the eight columns.
    void layout(const std::vector<std::array<int, 3>>& columns) {
        std::string text;
        for (std::size_t k = 0; k < 8; ++k) {
            const std::array<int, 3> c =
                k < columns.size() ? columns[k] : std::array<int, 3>{0, 0, 0};
            text += std::to_string(c[0]) + "\n" + std::to_string(c[1]) + "\n" +
                    std::to_string(c[2]) + "\n";
        }
        writeFile(project / "lay.txt", text);
    }
    HostRun printpkt(const std::string& codeTable = "-") {
        return host({"PRINTPKT", "0", "1", project.string(), path("lay.txt"), path("navne.txt"),
                     path("kl.res"), codeTable});
    }
};

TEST_F(ListingTest, CoordinateListShowsTheChosenColumnsOnly) {
    writeFile(project / "a.pkt",
              crlf({" 8  kommentar", " 6 17 K1 1000.000 2000.000 10.000 GPS",
                    " 6 18 K1 1100.000 2100.000", " 6 19 K2 1200.000 2200.000 12.000 GPS"}));
    writeFile(project / "navne.txt", path("a.pkt") + "\n");
    layout({{1, 2, 14}, {0, 0, 0}, {1, 16, 29}, {1, 30, 41}});
    const HostRun r = printpkt();
    EXPECT_EQ(r.out, "MSG: Slut ...\n");
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(project / "navne.txt"));
    EXPECT_FALSE(fs::exists(project / "lay.txt"));
    EXPECT_EQ(maskDateTime(readFile(project / "kl.res")),
              listingHeader("Koordinatliste") +
                  crlf({" Koordinatsystem : S34J                  DNN",
                        " ---------------------------------------------",
                        " Katalog oversigt:", " Punktkatalog        : " + path("a.pkt"),
                        " Resultatkatalog     : " + path("kl.res"), " ",
                        " Pktnr                 Y             X",
                        " 17                  1000.000    2000.000",
                        " 18                  1100.000    2100.000",
                        " 19                  1200.000    2200.000"}));
}

TEST_F(ListingTest, NumbersTooWideAreCutWithOneWarningAndRepeatedCodeTextsAreLeftOut) {
    writeFile(project / "a.pkt", crlf({" 6 1 100 6123456.789 2.0", " 6 2 100 6123457.789 3.0",
                                       " 6 3 200 1.0 4.0", " 6 4 300 1.0 4.0"}));
    writeFile(project / "navne.txt", path("a.pkt") + "\n");
    writeFile(
        project / "t.kod",
        crlf({"100 -  -          0  1   0 0  0   0 -         1.00    1.00 Skelsten            -",
              "200 -  -          0  1   0 0  0   0 -         1.00    1.00 Hegn                -"}));
    layout({{1, 1, 5}, {0, 0, 0}, {1, 6, 15}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 20, 40}});
    const HostRun r = printpkt(path("t.kod"));
    EXPECT_EQ(r.err, "ERR: Advarsel: Et eller flere tal kan ikke indplaceres i kolonne!\n");
    const std::vector<std::string> lines = linesOf(readFile(project / "kl.res"));
    ASSERT_GE(lines.size(), 4u);
    const std::vector<std::string> body(lines.end() - 4, lines.end());
    EXPECT_EQ(body[0], "1    6123456.78    Skelsten");
    EXPECT_EQ(body[1], "2    6123457.78") << "the same code: no code text again";
    EXPECT_EQ(body[2], "3         1.000    Hegn");
    EXPECT_EQ(body[3], "4         1.000") << "a code the table lacks";
}

TEST_F(ListingTest, PositionsOutsideTheLineLeaveTheColumnOut) {
    writeFile(project / "a.pkt", crlf({" 6 1 K 1.0 2.0"}));
    writeFile(project / "navne.txt", path("a.pkt") + "\n");
    layout({{1, 2, 14}, {1, 120, 140}, {1, 0, 10}});
    const HostRun r = printpkt();
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(linesOf(readFile(project / "kl.res")).back(), " 1");
}

TEST_F(ListingTest, ObservationListPrintsStationsAndReducedObservations) {
    writeFile(project / "obs.obs",
              crlf({" 8  hoved", " 2 1 S 1.500", " 4 2 K 100.0000 100.0000 1.5 100.000",
                    " 6 9 K 1 1 1", " 4 3 K 50.0000 90.0000", " 2 5 S"}));
    const HostRun r = host({"PRINTOBS", "0", project.string(), path("obs.obs"), path("obs.res")});
    EXPECT_EQ(r.out, "MSG: Slut ..\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(
        maskDateTime(readFile(project / "obs.res")),
        listingHeader("Observationsliste") +
            crlf({" ", "  1. Opstilling:", " ----------------", "",
                  " Pktnr       Kode         sthd.", " 1           S             1.500", "", " ",
                  " Observationer:", "",
                  "   Pktnr        Kode          Hor.      Zen.    Prhd. V. Afst.     dZ",
                  // Horizontal at 100 gon zenith; dZ is the earth-curvature term.
                  "   2            K          100.0000  100.0000   1.50   100.000    0.001",
                  // No distance: horizontal distance and dZ missing.
                  "   3            K           50.0000   90.0000", " ", "",
                  // A station without observations.
                  "  2. Opstilling:", " ----------------", "", " Pktnr       Kode         sthd.",
                  " 5           S", "", " ", " Observationer:", "",
                  "   Pktnr        Kode          Hor.      Zen.    Prhd. V. Afst.     dZ", " ",
                  ""}));
}

TEST_F(ListingTest, ObservationCatalogueWithoutStationsGivesThePageHeadOnly) {
    writeFile(project / "obs.obs", crlf({" 8  ingen opstillinger", " 4 2 K 1 1 1 1"}));
    const HostRun r = host({"PRINTOBS", "0", project.string(), path("obs.obs"), path("obs.res")});
    EXPECT_EQ(r.out, "MSG: Slut ..\n");
    EXPECT_EQ(maskDateTime(readFile(project / "obs.res")),
              listingHeader("Observationsliste") + crlf({" "}));
    const HostRun missing =
        host({"PRINTOBS", "0", project.string(), "ingen.obs", path("obs2.res")});
    EXPECT_EQ(missing.err, "ERR: Filen ingen.obs kan ikke åbnes (den findes ikke) !\n");
    EXPECT_FALSE(fs::exists(project / "obs2.res"));
}

} // namespace listings_test
