#pragma once
// The project folder of a benchmark of libzovprog.so through its exports, as the host
// calls them: empty kelu.par and kelu.adm, the library loaded, the host's message
// handlers answering 0 (go on), and the numbers of the generated catalogues.

#include "host/zovdll.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace zovprog_bench {

namespace fs = std::filesystem;

inline int32_t quiet(const int32_t*, void*) {
    return 0;
}

struct LibraryProject {
    fs::path folder;
    void* library = nullptr;

    // `prefix` names the folder in the temporary directory, the process id after it.
    explicit LibraryProject(const std::string& prefix) {
        folder = fs::temp_directory_path() / (prefix + std::to_string(getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "kelu.par");
        std::ofstream(folder / "kelu.adm");
        const fs::path self = fs::read_symlink("/proc/self/exe");
        library = dlopen((self.parent_path().parent_path() / "lib" / "libzovprog.so").c_str(), RTLD_NOW);
        if (!library)
            throw std::runtime_error(dlerror());
        zovdll_set_handlers(&quiet, &quiet, nullptr);
    }
    ~LibraryProject() {
        zovdll_set_handlers(nullptr, nullptr, nullptr);
        fs::remove_all(folder);
    }
    LibraryProject(const LibraryProject&) = delete;
    LibraryProject& operator=(const LibraryProject&) = delete;

    std::string path(const char* name) const { return (folder / name).string(); }
};

// Digits only: the catalogue's numbers written without the locale.
inline std::string decimal(double value, int decimals) {
    char buffer[64];
    const double scale = std::pow(10.0, decimals);
    const long long scaled = std::llround(std::fabs(value) * scale);
    std::snprintf(buffer, sizeof buffer, "%s%lld.%0*lld", value < 0 ? "-" : "", scaled / static_cast<long long>(scale),
                  decimals, scaled % static_cast<long long>(scale));
    return buffer;
}

} // namespace zovprog_bench
