// The exports of libzovnet.so through the user's host, as a real program: netImp
// answers 1 whatever its argument held, and the library shows nothing but its exports.
#include "tests/support/peers.h"
#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using zov::test_support::buildDir;

// The program's standard output; its complaints are not mixed into it.
zov::test_support::HostRun run(std::vector<std::string> arguments) {
    const fs::path outFile =
        fs::temp_directory_path() / ("zovnet_host_" + std::to_string(getpid()) + ".out");
    zov::test_support::HostRun result =
        zov::test_support::runProgram(std::move(arguments), {outFile, "/dev/null", {}});
    fs::remove(outFile);
    return result;
}

TEST(NetworkExports, NetImpAnswersOneWhateverItsArgumentHeld) {
    const zov::test_support::HostRun o =
        run({(buildDir() / "bin" / "zovhost").string(), "netImp", "7"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, "UD: til_stede = 1\n");
}

TEST(NetworkExports, OnlyTheExportsAreVisible) {
    const fs::path library = buildDir() / "lib" / "libzovnet.so";
    ASSERT_TRUE(fs::exists(library));
    ZOV_REQUIRE_PEER(fs::exists("/usr/bin/nm"), "nm (binutils)");
    const zov::test_support::HostRun o =
        run({"/usr/bin/nm", "-D", "--defined-only", library.string()});
    ASSERT_EQ(o.exitCode, 0);
    std::istringstream lines(o.out);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(line.find_last_of(' ') + 1);
        if (!name.empty())
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"FIXUD", "OBSUD", "netImp", "netud"}));
}

} // namespace
