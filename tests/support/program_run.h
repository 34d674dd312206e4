#pragma once
// The one way a test starts another program (one of ours, or an independent peer such as
// ogrinfo or python3): without a shell, its arguments passed as they are, and what it
// writes captured or sent to files. Header-only so that any test target can use it.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The source tree, for the data the tests read: from the environment the tests run in, else
// from the build tree's cache, which names it. Never compiled in, so that a build tree works
// wherever the checkout lies.
inline fs::path sourceDir() {
    if (const char* dir = std::getenv("ZOV_SOURCE_DIR"); dir && *dir)
        return fs::path(dir);
    std::ifstream cache(buildDir() / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
        if (line.rfind(key, 0) == 0)
            return fs::path(line.substr(key.size()));
    return fs::current_path();
}

struct ProgramRun {
    bool started = false; // false: the program was not found or could not be run
    int exitCode = -1;    // -1: not started, or ended by a signal
    std::string out;      // standard output (with the errors when they share it)
    std::string err;      // standard error, when it has a file of its own
};

// Where a run reads, writes and works.
struct ProgramFiles {
    fs::path out;        // empty: standard output is captured into ProgramRun::out
    fs::path err;        // empty: the errors go with standard output, in order
    fs::path workingDir; // empty: the test's own
};

namespace detail {

// An anonymous in-memory file: the child writes (or reads) it at its own pace, so no
// pipe can fill up and stall either side.
inline int memoryFile(const std::string& bytes) {
    const int fd = ::memfd_create("zov_test_run", MFD_CLOEXEC);
    if (fd < 0)
        return fd;
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0)
            break;
        at += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

inline std::string readMemoryFile(int fd) {
    std::string bytes;
    char buffer[8192];
    ::lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

} // namespace detail

// Runs `arguments[0]` with the rest as its arguments, in this test's environment, with
// `input` on its standard input. A program named without a '/' is looked up on PATH; one
// that is not there gives `started == false`.
inline ProgramRun runProgram(std::vector<std::string> arguments, const ProgramFiles& files = {},
                             const std::string& input = {}) {
    ProgramRun result;
    if (arguments.empty())
        return result;
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int inFd = detail::memoryFile(input);
    const int outFd = files.out.empty() ? detail::memoryFile({}) : -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inFd, 0);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, files.out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!files.err.empty())
        posix_spawn_file_actions_addopen(&actions, 2, files.err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    else
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!files.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, files.workingDir.c_str());
    pid_t pid = 0;
    result.started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    if (result.started) {
        int status = 0;
        pid_t waited;
        do
            waited = ::waitpid(pid, &status, 0);
        while (waited < 0 && errno == EINTR);
        if (waited == pid)
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (inFd >= 0)
        ::close(inFd);
    if (outFd >= 0) {
        result.out = detail::readMemoryFile(outFd);
        ::close(outFd);
    } else {
        result.out = readFile(files.out);
    }
    if (!files.err.empty())
        result.err = readFile(files.err);
    return result;
}

// True when `program` can be run: a path as given, a bare name on PATH.
inline bool onPath(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// True when /usr/bin/python3 (Debian's, with its packages) can import `module`.
inline bool havePythonModule(const std::string& module) {
    return runProgram({"/usr/bin/python3", "-c", "import " + module}).exitCode == 0;
}

} // namespace zov::test_support
