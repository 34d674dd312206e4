#pragma once
// Runs a check as an ordinary user. Root reads, enters and writes whatever the permission
// bits say, so a case about what a user may do runs, as root (as in CI), in a child process
// that gives up root for the user nobody first; an ordinary user runs it right here.
// Header-only so that any test target can use it.

#include <cstdio>
#include <filesystem>
#include <functional>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zov::test_support {

// The user (and group) nobody.
inline constexpr uid_t kNobody = 65534;

// `folder` and everything in it is given to that user first, so that the files the test
// made are his own, as a user's own files are. `body` returns whether its checks held; the
// result is false too when the child could not give up root. The child ends with _exit, so
// nothing of the test's own state (fixtures, buffers, exit handlers) runs twice.
inline bool asOrdinaryUser(const std::filesystem::path& folder, const std::function<bool()>& body) {
    if (::geteuid() != 0)
        return body();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0)
            return false;
    if (::chown(folder.c_str(), kNobody, kNobody) != 0)
        return false;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
                             ::setuid(kNobody) == 0 && ::geteuid() == kNobody;
        const bool held = dropped && body();
        std::fflush(nullptr);
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace zov::test_support
