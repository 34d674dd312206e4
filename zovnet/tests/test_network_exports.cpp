// The exports of libzovnet.so through the user's host, as a real program: netImp
// answers 1 whatever its argument held, and the library shows nothing but its exports.
#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

using zov::test_support::buildDir;

struct Output {
    int exitCode = -1;
    std::string out;
};

Output run(std::vector<std::string> arguments) {
    const fs::path outFile = fs::temp_directory_path() / ("zovnet_host_" + std::to_string(getpid()) + ".out");
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Output result;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(outFile, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    result.out = s.str();
    fs::remove(outFile);
    return result;
}

TEST(NetworkExports, NetImpAnswersOneWhateverItsArgumentHeld) {
    const Output o = run({(buildDir() / "bin" / "zovhost").string(), "netImp", "7"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, "UD: til_stede = 1\n");
}

TEST(NetworkExports, OnlyTheExportsAreVisible) {
    const fs::path library = buildDir() / "lib" / "libzovnet.so";
    ASSERT_TRUE(fs::exists(library));
    if (!fs::exists("/usr/bin/nm"))
        GTEST_SKIP() << "nm is not installed";
    const Output o = run({"/usr/bin/nm", "-D", "--defined-only", library.string()});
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
