// ZOV2LEICA end to end, and the round trip: a point catalogue exported to GSI and
// imported again gives the same points, in an east-first and a north-first project.
#include "host_run.h"
#include "tests/support/peers.h"

#include <algorithm>

namespace zov::zovconv::testing {
namespace gsi_export_test {

const std::string kCatalogue =
    " 8  header\r\n"
    " 6 1001        K1           6123456.789   512345.678      12.346\r\n"
    " 4 7           K1         100.0000  100.0000  1.50   10.000\r\n"
    " 6 1002        K1             1000.000     2000.000\r\n";

class Zov2Leica : public ProjectFixture {};

TEST_F(Zov2Leica, Gsi8AndGsi16Blocks) {
    write("in.pkt", kCatalogue);
    HostResult r = host({"ZOV2LEICA", "0", dir.string(), path("in.pkt"), path("out.gsi")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.messages, std::vector<std::string>{"     2 poster konverteret ..."});
    EXPECT_EQ(read("out.gsi"),
              "110001+00001001 81...0+23456789 82...0+12345678 83...6+00123460 \r\n"
              "110002+00001002 81...0+01000000 82...0+02000000                 \r\n"
              "\x03\r\n");
    r = host({"ZOV2LEICA", "1", dir.string(), path("in.pkt"), path("out.gsi")});
    EXPECT_EQ(splitCrlf(read("out.gsi"))[0], "*110001+0000000000001001 81...0+0000006123456789 "
                                             "82...0+0000000512345678 83...6+0000000000123460 ");
}

// An empty catalogue gives nothing to send: it is named, the run fails and the older
// file stays as it was.
TEST_F(Zov2Leica, EmptyCatalogueLeavesTheOlderFile) {
    write("in.pkt", "");
    write("out.gsi", "an older, longer file\r\n");
    const HostResult r = host({"ZOV2LEICA", "0", dir.string(), path("in.pkt"), path("out.gsi")});
    EXPECT_EQ(r.messages, std::vector<std::string>{});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("in.pkt er tom"), std::string::npos) << r.errors[0];
    EXPECT_EQ(read("out.gsi"), "an older, longer file\r\n");
}

TEST_F(Zov2Leica, LongPointNumbersAreNamed) {
    write("in.pkt", " 6 ABCDEFGHIJ  K1             1000.000     2000.000\r\n");
    const HostResult r = host({"ZOV2LEICA", "0", dir.string(), path("in.pkt"), path("out.gsi")});
    EXPECT_EQ(r.errors,
              std::vector<std::string>{"NB: Punktnummer afkortet til 8 tegn i GSI-8: ABCDEFGHIJ"});
}

TEST(Zovconv, OnlyTheBuiltExportsAreVisible) {
    const fs::path library = buildDir() / "lib" / "libzovconv.so";
    ZOV_REQUIRE_PEER(fs::exists("/usr/bin/nm"), "nm (binutils)");
    const fs::path out = fs::temp_directory_path() / ("zovconv_nm_" + std::to_string(getpid()));
    const zov::test_support::HostRun nm = zov::test_support::runProgram(
        {"/usr/bin/nm", "-D", "--defined-only", library.string()}, {out, "/dev/null", {}});
    ASSERT_TRUE(nm.started);
    std::vector<std::string> names;
    for (const std::string& line : splitLf(nm.out))
        names.push_back(line.substr(line.find_last_of(' ') + 1));
    fs::remove(out);
    // The exports built are those of the library's version script, whichever
    // converter families are in the build.
    std::vector<std::string> listed;
    for (const std::string& line : splitLf(readBytes(buildDir() / "zovconv" / "zovconv.map"))) {
        const auto first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.size() > first + 1 && line.back() == ';' &&
            line.find_first_of(":}") == std::string::npos)
            listed.push_back(line.substr(first, line.size() - first - 1));
    }
    std::sort(listed.begin(), listed.end());
    std::sort(names.begin(), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "LEICA2ZOV"), names.end());
    EXPECT_EQ(names, listed);
}

// Exports then imports; returns the point records of both catalogues.
class RoundTrip : public ProjectFixture,
                  public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {};

TEST_P(RoundTrip, ExportThenImportGivesTheSamePoints) {
    const auto& [system, wordLength] = GetParam();
    setParameters("2 " + system + "\r\n121 3D\r\n");
    write("in.pkt", " 6 1001        K1           6123456.789   512345.678      12.346\r\n"
                    " 6 1002        K1            612345.000    62345.500      -1.000\r\n");
    HostResult r = host({"ZOV2LEICA", wordLength, dir.string(), path("in.pkt"), path("out.gsi")});
    ASSERT_EQ(r.errors, std::vector<std::string>{});
    write("labels.lab", "6 11 81 82 83\r\n");
    r = host(
        {"LEICA2ZOV", "-1", path("out.gsi"), path("back.obs"), path("labels.lab"), dir.string()});
    EXPECT_EQ(r.errors, std::vector<std::string>{});
    EXPECT_EQ(r.messages, std::vector<std::string>{"     2 poster konverteret ..."});
    const auto back = splitCrlf(read("back.obs"));
    ASSERT_EQ(back.size(), 5u);
    if (wordLength == "1") {
        EXPECT_EQ(back[3].substr(27, 40), " 6123456.789    512345.678        12.346");
        EXPECT_EQ(back[4].substr(27, 40), "  612345.000     62345.500        -1.000");
    } else {
        // GSI-8 keeps the coordinates below 100 km.
        EXPECT_EQ(back[3].substr(27, 40), "   23456.789     12345.678        12.346");
        EXPECT_EQ(back[4].substr(27, 40), "   12345.000     62345.500        -1.000");
    }
}

INSTANTIATE_TEST_SUITE_P(AxisOrders, RoundTrip,
                         ::testing::Combine(::testing::Values("S34J", "UTM"),
                                            ::testing::Values("0", "1")));

} // namespace gsi_export_test
} // namespace zov::zovconv::testing
