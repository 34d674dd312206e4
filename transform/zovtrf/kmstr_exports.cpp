// libzovtrf.so: the seven KMSTR_* exports the desktop programs bind at run time, each a thin
// frame over the transformations of transform/core: check the arguments, call, catch, return
// a status. Texts are zero-terminated Windows-1252; geographic coordinates are radians.

#include "platform/paths.h"
#include "platform/system_path.h"
#include "transform/core/transformations.h"

#include <proj.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#define KMSTR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using zov::transform::Point3;
using zov::transform::Transformations;
namespace status = zov::transform;

constexpr const char* kVersionText = "zovtrf 6.23 over PROJ ";

// Inline in every call: a catalogue's points each ask for it.
[[gnu::always_inline]] inline Transformations& transformations() {
    static Transformations instance;
    return instance;
}

// The shipped Danish definitions: share/zov/proj beside the lib folder this library was
// loaded from, in the build tree as after installation.
std::string definitionsFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&definitionsFolder), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    const std::filesystem::path library = std::filesystem::canonical(info.dli_fname, error);
    if (error)
        return {};
    return (library.parent_path().parent_path() / "share" / "zov" / "proj").string();
}

// The geoid folder as the programs pass it: a kelu.par text, possibly with a trailing
// separator and Windows separators. A relative folder is taken from the current (project)
// folder, or else from the installation's data folder (share/zov), so a project can name the
// shipped definitions as "proj\" wherever the suite is installed.
std::string geoidFolderOf(const char* text) {
    if (!text)
        return {};
    std::string folder = zov::platform::SystemPath::fromText(text).native();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::error_code error;
    if (!folder.empty() && folder.front() != '/' && !std::filesystem::is_directory(folder, error)) {
        const std::filesystem::path shared =
            std::filesystem::path(definitionsFolder()).parent_path() / folder;
        if (std::filesystem::is_directory(shared, error))
            return shared.string();
    }
    return folder;
}

std::int32_t initialise(const char* geoidText) {
    return transformations().initialise(definitionsFolder(), geoidFolderOf(geoidText));
}

template <typename F> std::int32_t guarded(F&& body) {
    try {
        return body();
    } catch (...) {
        // Nothing is thrown across the C interface.
        return status::statusNotAvailable;
    }
}

} // namespace

KMSTR_EXPORT std::int32_t KMSTR_InitLibrary() {
    return guarded([] { return initialise(nullptr); });
}

KMSTR_EXPORT std::int32_t KMSTR_InitLibrary2(const char* path) {
    return guarded([&] {
        const std::int32_t result = initialise(path);
        // The geoid folder has its own call and message: here only the definitions count.
        return result == status::statusBadFolder ? status::statusOk : result;
    });
}

KMSTR_EXPORT std::int32_t KMSTR_InitialiseGeoidLibrary(const char* folder) {
    return guarded([&] {
        if (!transformations().isInitialised()) {
            const std::int32_t result = initialise(folder);
            return result;
        }
        return transformations().setGeoidFolder(geoidFolderOf(folder));
    });
}

KMSTR_EXPORT std::int32_t KMSTR_TerminateLibrary() {
    return guarded([] {
        transformations().terminate();
        return status::statusOk;
    });
}

KMSTR_EXPORT std::int32_t KMSTR_Transform(const char* labelIn, const char* labelOut, double x,
                                          double y, double z, double* xOut, double* yOut,
                                          double* zOut) {
    return guarded([&] {
        if (!labelIn || !labelOut || !xOut || !yOut || !zOut)
            return static_cast<std::int32_t>(status::statusBadArgument);
        Point3 out;
        std::int32_t result = transformations().transform(labelIn, labelOut, {x, y, z}, out);
        // A caller that did not initialise still gets the shipped definitions (asked only
        // then: the check takes the lock a second time for every point).
        if (result == status::statusNotInitialised && !transformations().isInitialised()) {
            initialise(nullptr);
            result = transformations().transform(labelIn, labelOut, {x, y, z}, out);
        }
        if (result == status::statusOk) {
            *xOut = out.x;
            *yOut = out.y;
            *zOut = out.z;
        }
        return result;
    });
}

KMSTR_EXPORT std::int32_t KMSTR_GetVersionID(char* buffer, std::int32_t size) {
    return guarded([&] {
        if (!buffer || size <= 0)
            return static_cast<std::int32_t>(status::statusBadArgument);
        const std::string text = std::string(kVersionText) + proj_info().version;
        const std::size_t length =
            std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
        return static_cast<std::int32_t>(status::statusOk);
    });
}

KMSTR_EXPORT std::int32_t KMSTR_GetLocalGeometry(const char* label, double x, double y, double* a,
                                                 double* b) {
    return guarded([&] {
        if (!label || !a || !b)
            return static_cast<std::int32_t>(status::statusBadArgument);
        if (!transformations().isInitialised())
            initialise(nullptr);
        double scale = 0, convergence = 0;
        const std::int32_t result =
            transformations().localGeometry(label, x, y, scale, convergence);
        if (result == status::statusOk) {
            *a = scale;
            *b = convergence;
        }
        return result;
    });
}
