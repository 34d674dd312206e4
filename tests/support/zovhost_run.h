#pragma once
// zovhost run as the user's host, a separate program started without a shell, for the
// tests that drive the computation libraries end to end; and the file helpers they
// share.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zov::test_support {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The build tree: from the environment, else from this program's place (build/tests/).
inline fs::path buildDir() {
    if (const char* dir = std::getenv("ZOV_BUILD_DIR"))
        return fs::path(dir);
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

struct HostRun {
    bool started = false;
    int exitCode = -1; // -1: not started, or ended by a signal
    std::string out;   // "MSG: " lines (and the "ERR: " lines when they share the file)
    std::string err;   // "ERR: " lines
};

// Where a run of a program writes and where it works.
struct HostFiles {
    fs::path out;        // empty: standard output stays the test's own (and so do the errors)
    fs::path err;        // empty: the errors go to `out`, in order with the messages
    fs::path workingDir; // empty: the test's own
};

// Runs the program `arguments[0]` (a path) without a shell, standard output and error
// going to the files given, and reads them back.
inline HostRun runProgram(std::vector<std::string> arguments, const HostFiles& files) {
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!files.out.empty())
        posix_spawn_file_actions_addopen(&actions, 1, files.out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!files.err.empty())
        posix_spawn_file_actions_addopen(&actions, 2, files.err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    else if (!files.out.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!files.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, files.workingDir.c_str());
    pid_t pid = 0;
    HostRun result;
    result.started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    if (result.started) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid)
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (!files.out.empty())
        result.out = readFile(files.out);
    if (!files.err.empty())
        result.err = readFile(files.err);
    return result;
}

// Runs zovhost with `arguments`, standard output and error going to the files given.
inline HostRun runHost(const std::vector<std::string>& arguments, const HostFiles& files) {
    std::vector<std::string> all = {(buildDir() / "bin" / "zovhost").string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const HostRun result = runProgram(std::move(all), files);
    EXPECT_TRUE(result.started) << "zovhost did not start";
    return result;
}

} // namespace zov::test_support
