#pragma once
// A project folder per test and the real host: zovhost loads libzovdxf.so and calls
// the exports as the outside host does. Peers (ezdxf, ogrinfo) run as programs.

#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace zov::cadconv::dxf::testing {

namespace fs = std::filesystem;

using RunResult = test_support::HostRun;

using test_support::buildDir;
using test_support::readFile;
using test_support::writeFile;

// Runs a program without a shell; standard output and error go to files of `folder`.
inline RunResult runProgram(const fs::path& folder, std::vector<std::string> argv) {
    const fs::path outFile = folder / ".run.out";
    const fs::path errFile = folder / ".run.err";
    RunResult result = test_support::runProgram(std::move(argv), {outFile, errFile, {}});
    fs::remove(outFile);
    fs::remove(errFile);
    return result;
}

inline bool havePython(const fs::path& folder, const std::string& module) {
    return fs::exists("/usr/bin/python3") &&
           runProgram(folder, {"/usr/bin/python3", "-c", "import " + module}).exitCode == 0;
}

// The lines of a file, line ends (CRLF or LF) removed.
inline std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Code table rows at the columns of the version-1 layout: code 1-3, level 21-22,
// colour 24-26, style 28, weight 30-31, font 33-35, text height 44-50.
inline std::string codeRow(const std::string& code, int level, int colour, int style, int font,
                           const std::string& height) {
    std::string row(85, ' ');
    auto put = [&](std::size_t column, const std::string& text) {
        row.replace(column - 1, text.size(), text);
    };
    auto right = [](const std::string& text, std::size_t width) {
        return std::string(width - std::min(width, text.size()), ' ') + text;
    };
    put(1, code);
    put(5, " 1");
    put(17, "  0");
    put(21, right(std::to_string(level), 2));
    put(24, right(std::to_string(colour), 3));
    put(28, std::to_string(style));
    put(30, " 0");
    put(33, right(std::to_string(font), 3));
    put(37, "-");
    put(44, right(height, 7));
    put(52, right(height, 7));
    put(60, "-");
    put(80, "-");
    return row + "\r\n";
}

class ProjectTest : public ::testing::Test {
protected:
    fs::path project;

    void SetUp() override {
        // Short names: a message line holds 80 characters, file names included.
        static int counter = 0;
        project = fs::temp_directory_path() /
                  ("zd" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(project);
        fs::create_directories(project);
        // A quiet set-up: both project files exist (empty parameters take the defaults).
        writeFile(project / "kelu.par", "");
        std::string adm;
        for (int k = 1; k <= 8; ++k)
            adm += " 8  " + std::string(k == 6 ? "TEST" : "") + "\r\n";
        writeFile(project / "kelu.adm", adm);
    }
    void TearDown() override { fs::remove_all(project); }

    std::string at(const std::string& name) const { return (project / name).string(); }

    RunResult host(const std::vector<std::string>& arguments) {
        std::vector<std::string> all = {(buildDir() / "bin" / "zovhost").string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runProgram(project, all);
    }

    // zov2dxf with scale, turn, filter, header and the files of the project folder.
    RunResult zov2dxf(int scale, int turn, int header, const std::string& catalogue,
                      const std::string& drawing, const std::string& codeTable = "-",
                      const std::string& levels = "-", const std::string& headerTemplate = "-") {
        auto file = [&](const std::string& name) { return name == "-" ? name : at(name); };
        return host({"zov2dxf", std::to_string(scale), std::to_string(turn), "0",
                     std::to_string(header), file(catalogue), file(drawing), file(codeTable),
                     project.string(), "-", file(levels), file(headerTemplate)});
    }

    RunResult dxf2zov(int divisor, int turn, const std::string& drawing,
                      const std::string& catalogue) {
        return host({"dxf2zov", std::to_string(divisor), std::to_string(turn), "0", at(drawing),
                     at(catalogue), project.string()});
    }

    RunResult python(const std::string& script, const std::vector<std::string>& arguments = {}) {
        const fs::path file = project / ".script.py";
        writeFile(file, script);
        std::vector<std::string> all = {"/usr/bin/python3", file.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runProgram(project, all);
    }
};

} // namespace zov::cadconv::dxf::testing
