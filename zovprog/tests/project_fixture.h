#pragma once
// A fixture project folder for the survey programs, zovhost run without a shell, and
// the helpers the tests share: files in and out, the date and time masked, numbers
// taken from fixed columns, golden files.

#include <gtest/gtest.h>

#include "platform/cp1252.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zovprog_test {

namespace fs = std::filesystem;

struct HostResult {
    int exitCode = -1;
    std::string out; // MSG: lines
    std::string err; // ERR: lines
};

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline fs::path buildDir() {
    if (const char* dir = std::getenv("ZOV_BUILD_DIR"))
        return fs::path(dir);
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Date and time of the run masked wherever the listing or a catalogue header shows them.
inline std::string masked(const std::string& text) {
    std::string s = text;
    auto mask = [&s](const std::string& label, std::size_t digits) {
        for (std::size_t at = s.find(label); at != std::string::npos; at = s.find(label, at + 1))
            for (std::size_t k = at + label.size(); k < s.size() && k < at + label.size() + digits; ++k)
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
    const fs::path golden = fs::path(ZOVPROG_TEST_DATA) / name;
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
        project = fs::temp_directory_path() /
                  ("zovprog_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(project);
        fs::create_directories(project);
        writeFile(project / "kelu.adm", "");
        parameters("");
    }
    void TearDown() override { fs::remove_all(project); }

    void parameters(const std::string& lines) { writeFile(project / "kelu.par", lines); }
    fs::path at(const std::string& name) const { return project / name; }
    std::string file(const std::string& name) const { return readFile(project / name); }
    void put(const std::string& name, const std::string& bytes) const { writeFile(project / name, bytes); }
    // A file with the run's date and time and the project folder masked, for golden files.
    std::string maskedFile(const std::string& name) const {
        std::string text = masked(file(name));
        const std::string folder = project.string();
        for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
            text.replace(at, folder.size(), "<projekt>");
        return text;
    }

    HostResult host(const std::vector<std::string>& arguments) {
        const fs::path outFile = project / "host.out";
        const fs::path errFile = project / "host.err";
        std::vector<std::string> all = {(buildDir() / "bin" / "zovhost").string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        HostResult result;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        EXPECT_EQ(spawned, 0) << std::strerror(spawned);
        if (spawned == 0) {
            int status = 0;
            EXPECT_EQ(waitpid(pid, &status, 0), pid);
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = readFile(outFile);
        result.err = readFile(errFile);
        return result;
    }
};

} // namespace zovprog_test
