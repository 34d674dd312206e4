// LEICA2ZOV takes each value as the instrument declares it: a target height by its
// word's unit digit, the instrument height that sights carry into a station record,
// and directions reduced for a free station in one linear unit and written back in
// the project's angle unit, whichever of gon, degrees or packed degrees it is.
#include "leica_project.h"

namespace zov::zovconv::testing {
namespace gsi_values_test {

const std::string kLabels = "2 11 84 85 86 88\r\n"
                            "2 11 84 85 86\r\n"
                            "3 11 21 22 31 87\r\n"
                            "3 11 21 22 31 87 88\r\n"
                            "4 11 21 22 31\r\n"
                            "12 11 25\r\n"
                            "12 11 21\r\n";

class Leica2ZovValues : public LeicaProject {
protected:
    HostResult convert(const std::string& raw) { return convertWith(raw, kLabels); }
};

std::string sixteen(const std::string& text) {
    return std::string(16 - text.size(), '0') + text;
}

// A GSI-16 sight to `point`: direction and zenith angle in gon, distance, then words.
std::string sight(const std::string& point, const std::string& more = "") {
    return "*110002+" + sixteen(point) + " 21.322+0000000005000000 22.322+0000000010000000 " +
           "31..00+0000000000012345 " + more + "\r\n";
}

TEST_F(Leica2ZovValues, TargetHeightIsReadByItsUnitDigit) {
    const std::string raw = sight("101", "87...6+0000000000013000 ") +
                            sight("102", "87...8+0000000000130000 ") +
                            sight("103", "87...0+0000000000001300 ") +
                            "110004+00000104 21.322+05000000 22.322+10000000 31..00+00012345 "
                            "87..10+00001300 \r\n" +
                            sight("105", "87...6-0000000000000001 ");
    const HostResult r = convert(raw);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    const auto b = body();
    ASSERT_EQ(b.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(b[i].substr(45, 7), "   1.30") << b[i];
    EXPECT_EQ(b[4].substr(45, 7), " ------") << b[4]; // the instrument's "no target height"
}

// A real total station writes the instrument height (word 88) on every sight: the
// station record holds it, once per height, and no sight loses it.
TEST_F(Leica2ZovValues, InstrumentHeightOfTheSightsReachesTheStation) {
    const std::string ih1324 = "87...0+0000000000001500 88...0+0000000000001324 ";
    const std::string ih1400 = "87...0+0000000000001500 88...0+0000000000001400 ";
    const std::string station = "*110001+0000000000000100 84...0+0000000000001000 "
                                "85...0+0000000000002000 86...0+0000000000000010 ";
    struct Case {
        const char* what;
        std::string raw;
        std::vector<std::string> starts; // every record's first 34 columns
    };
    const std::string s100 = " 2 100          ----------  1.324";
    const std::string s100Given = " 2 100          ----------  1.550";
    const std::string none = " 2 ------------ ----------  1.324";
    const std::vector<Case> cases = {
        {"no station in the file",
         sight("101", ih1324) + sight("102", ih1324),
         {none, " 4 101", " 4 102"}},
        {"a station without a height, then its sights",
         station + "\r\n" + sight("101", ih1324) + sight("102", ih1324),
         {s100, " 4 101", " 4 102"}},
        {"a station with the same height",
         station + "88...0+0000000000001324 \r\n" + sight("101", ih1324),
         {s100, " 4 101"}},
        {"a station of another height",
         station + "88...0+0000000000001550 \r\n" + sight("101", ih1324),
         {s100, " 4 101"}},
        {"the height changes after sights",
         station + "\r\n" + sight("101", ih1324) + sight("102", ih1400),
         {s100, " 4 101", " 2 100          ----------  1.400", " 4 102"}},
        {"sights without the word keep the station's height",
         station + "88...0+0000000000001550 \r\n" + sight("101", "87...0+0000000000001500 "),
         {s100Given, " 4 101"}},
    };
    setParameters("46 3\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostResult r = convert(c.raw);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        const auto b = body();
        ASSERT_EQ(b.size(), c.starts.size());
        for (std::size_t i = 0; i < b.size(); ++i)
            EXPECT_EQ(b[i].substr(0, c.starts[i].size()), c.starts[i]) << b[i];
    }
}

// Free station with a shifted circle in every angle unit a project may have. The
// instrument records in the project's unit (unit digit 2 gon, 3 degrees, 4 packed
// degrees); the reduction is the angle difference, never a difference of packed numbers.
TEST_F(Leica2ZovValues, FreeStationReducesInEveryAngleUnit) {
    struct Case {
        const char* unit;
        char digit;
        // Word 21 case: reference 5.5000, next sight 10.0500, the one after 3.2000.
        const char* byReference;
        // Word 25 case: offset 5.5000, a sight at 3.2000.
        const char* byOffset;
    };
    const Case cases[] = {
        {"400 GON", '2', " 398.6500", " 397.7000"},
        {"360 GRAD", '3', " 358.6500", " 357.7000"},
        // 3°20' - (10°05' - 5°50') = -0°55' = 359°05'; 3°20' - 5°50' = 357°30'.
        {"360 GMS", '4', " 359.0500", " 357.3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        setParameters(std::string("1 ") + c.unit + "\r\n");
        auto hz = [&](const std::string& point, const char* digits) {
            return "110002+" + std::string(8 - point.size(), '0') + point + " 21..." + c.digit +
                   "+" + digits + " 22..." + c.digit + "+" + "09000000" + " 31..00+00012345 \r\n";
        };
        const std::string free21 =
            std::string("110003+00000001 21...") + c.digit + "+00550000 \r\n";
        HostResult r =
            convert(hz("100", "00550000") + free21 + hz("101", "01005000") + hz("102", "00320000"));
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        auto b = body();
        ASSERT_EQ(b.size(), 4u);
        EXPECT_EQ(b[1].substr(0, 42), " 8  NB: Fri opstilling, HZ-kreds forskudt!");
        EXPECT_EQ(b[0].substr(26, 9), "   5.5000");
        EXPECT_EQ(b[2].substr(26, 9), "   5.5000"); // the direction of the sight before
        EXPECT_EQ(b[3].substr(26, 9), c.byReference);

        const std::string free25 =
            std::string("110003+00000001 25...") + c.digit + "+00550000 \r\n";
        r = convert(free25 + hz("103", "00320000"));
        EXPECT_EQ(r.errors, std::vector<std::string>{});
        b = body();
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[1].substr(26, 9), c.byOffset);
    }
}

} // namespace gsi_values_test
} // namespace zov::zovconv::testing
