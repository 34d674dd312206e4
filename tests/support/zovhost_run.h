#pragma once
// zovhost run as the user's host, a separate program started through the tests' runner,
// for the tests that drive the computation libraries end to end.

#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zov::test_support {

using HostRun = ProgramRun;
using HostFiles = ProgramFiles;

// Runs zovhost with `arguments`, standard output and error going to the files given.
inline HostRun runHost(const std::vector<std::string>& arguments, const HostFiles& files) {
    std::vector<std::string> all = {(buildDir() / "bin" / "zovhost").string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const HostRun result = runProgram(std::move(all), files);
    EXPECT_TRUE(result.started) << "zovhost did not start";
    return result;
}

} // namespace zov::test_support
