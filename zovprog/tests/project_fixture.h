#pragma once
// A fixture project folder for the survey programs, zovhost run without a shell, and
// the helpers the tests share: files in and out, the date and time masked, numbers
// taken from fixed columns, golden files.

#include "tests/support/program_run.h"
#include <gtest/gtest.h>

#include "platform/cp1252.h"
#include "tests/support/zovhost_run.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace zovprog_test {

namespace fs = std::filesystem;

using HostResult = zov::test_support::HostRun;
using zov::test_support::buildDir;
using zov::test_support::readFile;
using zov::test_support::writeFile;

// Date and time of the run masked wherever the listing or a catalogue header shows them.
inline std::string masked(const std::string& text) {
    std::string s = text;
    auto mask = [&s](const std::string& label, std::size_t digits) {
        for (std::size_t at = s.find(label); at != std::string::npos; at = s.find(label, at + 1))
            for (std::size_t k = at + label.size(); k < s.size() && k < at + label.size() + digits;
                 ++k)
                if (std::isdigit(static_cast<unsigned char>(s[k])))
                    s[k] = '#';
    };
    mask("Dato    : ", 8);
    mask("Tid     : ", 4);
    mask("Katalog oprettet: ", 13);
    return s;
}

// A listing or catalogue text as the files hold it (Windows-1252).
inline std::string cp(std::string_view utf8) {
    return zov::platform::utf8ToCp1252(utf8);
}

// The lines of a text without their CRLF or LF ends.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The number in columns [from, to] (1-based) of a line.
inline double numberAt(const std::string& line, std::size_t from, std::size_t to) {
    if (line.size() < from)
        return -999.999;
    const std::string field = line.substr(from - 1, to - from + 1);
    std::istringstream in(field);
    in.imbue(std::locale::classic());
    double value = -999.999;
    in >> value;
    return value;
}

// The first line that begins with `prefix`, or an empty text.
inline std::string lineStarting(const std::string& text, const std::string& prefix) {
    for (const std::string& line : lines(text))
        if (line.rfind(prefix, 0) == 0)
            return line;
    return {};
}

// Compares with a golden file of the test data; ZOVPROG_UPDATE_GOLDEN=1 rewrites it.
inline void expectGolden(const std::string& actual, const std::string& name) {
    const fs::path golden = (zov::test_support::sourceDir() / "zovprog/tests/data") / name;
    if (std::getenv("ZOVPROG_UPDATE_GOLDEN")) {
        writeFile(golden, actual);
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_EQ(actual, readFile(golden)) << "golden file " << golden;
}

class ProjectTest : public ::testing::Test {
protected:
    fs::path project;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        project = fs::temp_directory_path() / ("zovprog_" + std::to_string(getpid()) + "_" +
                                               info->test_suite_name() + "_" + info->name());
        fs::remove_all(project);
        fs::create_directories(project);
        writeFile(project / "kelu.adm", "");
        parameters("");
    }
    void TearDown() override { fs::remove_all(project); }

    void parameters(const std::string& lines) { writeFile(project / "kelu.par", lines); }
    fs::path at(const std::string& name) const { return project / name; }
    std::string file(const std::string& name) const { return readFile(project / name); }
    void put(const std::string& name, const std::string& bytes) const {
        writeFile(project / name, bytes);
    }
    // A file with the run's date and time and the project folder masked, for golden files.
    std::string maskedFile(const std::string& name) const {
        std::string text = masked(file(name));
        const std::string folder = project.string();
        for (std::size_t at = text.find(folder); at != std::string::npos;
             at = text.find(folder, at))
            text.replace(at, folder.size(), "<projekt>");
        return text;
    }

    HostResult host(const std::vector<std::string>& arguments) {
        return zov::test_support::runHost(arguments,
                                          {project / "host.out", project / "host.err", {}});
    }
};

} // namespace zovprog_test
