// zovkatinfo run as the program it is: its report on a catalogue must match the golden
// report byte for byte (with the project folder masked), and its exit status must tell a
// sound catalogue from one with unreadable lines.
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zov::test_support::buildDir;
using zov::test_support::readFile;
using zov::test_support::runProgram;

struct Case {
    const char* name;
    std::string folder;
    const char* catalogue;
    const char* expected; // beside this test
    int exitCode;
};

std::string masked(std::string report, const std::string& folder) {
    const std::string prefix = folder + "/";
    for (auto at = report.find(prefix); at != std::string::npos; at = report.find(prefix, at))
        report.replace(at, prefix.size(), "<ZOVDIR>/");
    return report;
}

TEST(ZovkatinfoProgram, ReportsMatchTheGoldenOnes) {
    const std::string here = zov::test_support::sourceDir().string() + "/base/tools/tests";
    const Case cases[] = {
        {"demo project", zov::test_support::sourceDir().string() + "/data/demo", "DEMO.PKT",
         "zovkatinfo_demo.expected", 0},
        {"unreadable lines", here + "/data", "bad_lines.pkt", "zovkatinfo_bad_lines.expected", 3},
    };
    const fs::path errors =
        fs::temp_directory_path() / ("zovkatinfo_" + std::to_string(::getpid()) + ".err");
    for (const Case& c : cases) {
        zov::test_support::ProgramFiles files;
        files.err = errors;
        const auto run = runProgram(
            {(buildDir() / "bin" / "zovkatinfo").string(), c.folder, c.catalogue}, files);
        ASSERT_TRUE(run.started) << c.name;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.out << run.err;
        EXPECT_EQ(masked(run.out, c.folder), readFile(here + "/" + c.expected)) << c.name;
    }
    fs::remove(errors);
}

} // namespace
