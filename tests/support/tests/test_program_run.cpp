// The runner every test starts programs with: arguments reach the program byte for byte
// (no shell reads them), standard input and output of any size pass without a stall,
// standard error goes with the output in order or to its own file, the working folder
// is the one asked for, and a program that cannot be started is told from one that
// failed.
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using zov::test_support::ProgramFiles;
using zov::test_support::readFile;
using zov::test_support::runProgram;
namespace fs = std::filesystem;

TEST(ProgramRun, ArgumentsReachTheProgramUnchanged) {
    const auto run = runProgram({"printf", "[%s]\\n", "a b", "'q\"", "$HOME", "*", ""});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "[a b]\n['q\"]\n[$HOME]\n[*]\n[]\n");
}

TEST(ProgramRun, LargeInputAndOutputPassWithoutAStall) {
    std::string input;
    for (int i = 0; input.size() < 3 * 1024 * 1024; ++i)
        input += std::to_string(i) + " punkter\r\n";
    const auto run = runProgram({"cat"}, {}, input);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.size(), input.size());
    EXPECT_TRUE(run.out == input);
    EXPECT_EQ(runProgram({"cat"}).out, ""); // no input: the end of the file at once
}

TEST(ProgramRun, ErrorsGoWithTheOutputInOrderOrToTheirOwnFile) {
    const std::vector<std::string> both = {"sh", "-c", "echo en; echo to >&2; echo tre"};
    EXPECT_EQ(runProgram(both).out, "en\nto\ntre\n");
    const fs::path folder =
        fs::temp_directory_path() / ("zov_program_run_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ProgramFiles files;
    files.err = folder / "err.txt";
    const auto apart = runProgram(both, files);
    EXPECT_EQ(apart.out, "en\ntre\n");
    EXPECT_EQ(apart.err, "to\n");
    files.out = folder / "out.txt";
    const auto toFiles = runProgram(both, files);
    EXPECT_EQ(toFiles.out, "en\ntre\n");
    EXPECT_EQ(readFile(folder / "out.txt"), "en\ntre\n");
    fs::remove_all(folder);
}

TEST(ProgramRun, WorksInTheFolderAskedFor) {
    ProgramFiles files;
    files.workingDir = "/";
    EXPECT_EQ(runProgram({"pwd"}, files).out, "/\n");
}

TEST(ProgramRun, ExitStatusAndAProgramThatIsNotThere) {
    const auto failed = runProgram({"sh", "-c", "exit 3"});
    EXPECT_TRUE(failed.started);
    EXPECT_EQ(failed.exitCode, 3);
    const auto signalled = runProgram({"sh", "-c", "kill -TERM $$"});
    EXPECT_TRUE(signalled.started);
    EXPECT_EQ(signalled.exitCode, -1);
    for (const std::string missing : {"zov-no-such-program", "/no/such/folder/program"}) {
        const auto run = runProgram({missing});
        EXPECT_FALSE(run.started) << missing;
        EXPECT_EQ(run.exitCode, -1) << missing;
        EXPECT_FALSE(zov::test_support::onPath(missing)) << missing;
    }
    EXPECT_TRUE(zov::test_support::onPath("sh"));
}

} // namespace
