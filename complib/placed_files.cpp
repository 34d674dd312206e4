#include "complib/placed_files.h"

#include "complib/files.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov::complib::detail {

namespace {

struct Placed {
    std::string path;
    std::string kept;        // the file's earlier content (a second name of it), or empty
    bool created = false;    // the run made the file
    off_t appendedFrom = -1; // the size before the run appended to it
};

std::vector<Placed>& placedFiles() {
    static std::vector<Placed> files;
    return files;
}

// The first entry of `path`: what it held before the run is the first thing put aside.
Placed* find(const std::string& path) {
    for (Placed& placed : placedFiles())
        if (placed.path == path)
            return &placed;
    return nullptr;
}

// From the start of a run to its settling, the frame's last step.
bool& keeping() {
    static bool inRun = false;
    return inRun;
}

} // namespace

int placeReplacement(const std::string& temporary, const std::string& path) {
    if (!keeping() || find(path)) {
        // Already put aside (or made) earlier in this run.
        return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    }
    // The temporary name is unique in the folder; the kept copy is named after it.
    const std::string kept = temporary + "k";
    if (::link(path.c_str(), kept.c_str()) == 0) {
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            const int error = errno;
            ::unlink(kept.c_str());
            return error;
        }
    } else {
        // A file system without second names: the file itself steps aside for a moment.
        if (std::rename(path.c_str(), kept.c_str()) != 0)
            return errno;
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            const int error = errno;
            std::rename(kept.c_str(), path.c_str());
            return error;
        }
    }
    placedFiles().push_back({path, kept});
    return 0;
}

void noteCreated(const std::string& path) {
    if (keeping() && !find(path))
        placedFiles().push_back({path, {}, true});
}

void noteAppended(const std::string& path, off_t sizeBefore) {
    if (keeping() && !find(path))
        placedFiles().push_back({path, {}, false, sizeBefore});
}

void beginPlacingFiles() {
    placedFiles().clear();
    keeping() = true;
}

void settlePlacedFiles(RunEnding ending) {
    keeping() = false;
    std::vector<Placed> files;
    files.swap(placedFiles());
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        if (!it->kept.empty()) {
            if (ending == RunEnding::WentWell)
                ::unlink(it->kept.c_str());
            else
                std::rename(it->kept.c_str(), it->path.c_str());
        } else if (it->created) {
            if (ending == RunEnding::Failed)
                ::unlink(it->path.c_str());
        } else if (it->appendedFrom >= 0 && ending != RunEnding::WentWell) {
            if (::truncate(it->path.c_str(), it->appendedFrom) != 0) {
                // Nothing more can be done: the lines the run appended stay.
            }
        }
    }
}

} // namespace zov::complib::detail

namespace zov::complib {

std::string saveWholeFile(const std::string& path, std::string_view bytes) {
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        return "det er en mappe";
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string temporary = folder + "/.zov-" + std::to_string(::getpid()) + "-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return openFailureReason(errno, false);
    ::fchmod(fd, exists ? info.st_mode & 07777 : 0644);
    int error = 0;
    for (std::size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return failureReason(error, false);
    }
    if (exists) {
        error = detail::placeReplacement(temporary, path);
    } else if (std::rename(temporary.c_str(), path.c_str()) == 0) {
        detail::noteCreated(path);
    } else {
        error = errno;
    }
    if (error == 0)
        return {};
    ::unlink(temporary.c_str());
    return openFailureReason(error, exists);
}

} // namespace zov::complib
