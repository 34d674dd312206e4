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

// The host's error lines with the continuation lines of a long message (sent in lines
// of 80, each further line indented by three blanks) joined back onto their first line,
// so a test can look for a text wherever the temporary folder's length broke it.
inline std::string joinedErrorLines(const std::string& err) {
    const std::string continuation = "\nERR:    ";
    std::string joined = err;
    for (std::size_t at = joined.find(continuation); at != std::string::npos;
         at = joined.find(continuation, at))
        joined.replace(at, continuation.size(), " ");
    return joined;
}

} // namespace zov::test_support
