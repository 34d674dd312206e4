#pragma once
// Runs exports through the user's host program (build/bin/zovhost) on a small project
// folder made by the test: kelu.par and kelu.adm, input files written byte for byte,
// output files read back as CRLF records.

#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace zov::zovconv::testing {

namespace fs = std::filesystem;

using test_support::buildDir;
// A converter's closing line: the number of records in six columns, then what they were.
inline std::string count(int n, const std::string& what = " poster konverteret ...") {
    const std::string s = std::to_string(n);
    return std::string(6 - s.size(), ' ') + s + what;
}

inline std::string readBytes(const fs::path& path) {
    return test_support::readFile(path);
}
inline void writeBytes(const fs::path& path, const std::string& bytes) {
    test_support::writeFile(path, bytes);
}

// Lines of a text, split at CRLF (a last line without its end is kept).
inline std::vector<std::string> splitCrlf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(at));
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

inline std::vector<std::string> splitLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct HostResult {
    int exitCode = -1;
    std::vector<std::string> messages; // "MSG: " lines without the prefix
    std::vector<std::string> errors;   // "ERR: " lines without the prefix
};

// A project folder of its own for each test.
class ProjectFixture : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        // Short names, so the messages that name a file keep it whole in 80 columns.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("zc" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(dir);
        fs::create_directories(dir);
        setParameters("");
        // Administration lines 6-8 (task, journal number, initials).
        writeBytes(dir / "kelu.adm",
                   " 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  \r\n 8  TEST\r\n 8  J1\r\n 8  AB\r\n");
    }
    void TearDown() override { fs::remove_all(dir); }

    // kelu.par lines, e.g. "2 UTM\r\n".
    void setParameters(const std::string& lines) { writeBytes(dir / "kelu.par", lines); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        writeBytes(dir / name, bytes);
    }
    std::string read(const std::string& name) const { return readBytes(dir / name); }
    std::vector<std::string> records(const std::string& name) const {
        return splitCrlf(read(name));
    }

    // Runs `zovhost EXPORT ARG...`.
    HostResult host(std::vector<std::string> arguments) const {
        const fs::path out = dir / ".stdout";
        const fs::path err = dir / ".stderr";
        HostResult result;
        result.exitCode = test_support::runHost(arguments, {out, err, {}}).exitCode;
        for (const std::string& line : splitLf(readBytes(out)))
            if (line.rfind("MSG: ", 0) == 0)
                result.messages.push_back(line.substr(5));
        for (const std::string& line : splitLf(readBytes(err)))
            if (line.rfind("ERR: ", 0) == 0)
                result.errors.push_back(line.substr(5));
        fs::remove(out);
        fs::remove(err);
        return result;
    }
};

} // namespace zov::zovconv::testing
