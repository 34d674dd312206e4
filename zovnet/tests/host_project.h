#pragma once
// A project folder per test for the network programs run through the user's host, as
// real programs; the host's messages and errors come in one stream, in order.

#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace zovnet_test {

namespace fs = std::filesystem;

using zov::test_support::buildDir;
using zov::test_support::readFile;
using zov::test_support::writeFile;

// The lines of the host's output or of a file, each without trailing blanks; the
// set-up's note that it created a missing administration file is left out.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        if (line.find("(KELU.ADM) findes ikke") == std::string::npos)
            out.push_back(line);
    }
    return out;
}

// The host's output as `lines` gives it, each long error message joined back into one
// line (see joinedErrorLines), every line ending in a line feed.
inline std::string toldLines(const std::string& text) {
    std::string kept;
    for (const std::string& line : lines(text))
        kept += line + "\n";
    return zov::test_support::joinedErrorLines(kept);
}

class HostProject : public ::testing::Test {
protected:
    // `prefix` begins the folder's name; `controlName` is the control file of the runs.
    HostProject(std::string prefix, std::string controlName)
        : m_prefix(std::move(prefix)), m_controlName(std::move(controlName)) {}

    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              (m_prefix + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file("kelu.par", "");
    }
    // ZOV_KEEP_TEST_DIR=1 keeps the project folder of a test for inspection.
    void TearDown() override {
        if (!std::getenv("ZOV_KEEP_TEST_DIR"))
            fs::remove_all(dir);
    }

    void file(const std::string& name, const std::string& bytes) const {
        writeFile(dir / name, bytes);
    }
    std::string read(const std::string& name) const { return readFile(dir / name); }
    // The control file; the run works in the project folder, so the names are short.
    void control(const std::vector<std::string>& names) const {
        std::string text;
        for (const std::string& n : names)
            text += n + "\r\n";
        file(m_controlName, text);
    }
    // Runs zovhost in the project folder with `words`; its output.
    std::string hostOutput(const std::vector<std::string>& words) const {
        const auto run = zov::test_support::runHost(words, {dir / "host.out", {}, dir});
        // 0 after a run that did its work, 1 after one that failed; anything else is no
        // normal return.
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1)
            << "zovhost did not return normally: " << run.exitCode;
        return run.out;
    }

private:
    std::string m_prefix;
    std::string m_controlName;
};

} // namespace zovnet_test
