#include "base/core/transform_binding.h"

#include "base/core/project_settings.h"
#include "platform/cp1252.h"

#include <type_traits>

namespace zov::base {

using namespace zov::platform::literals;

bool TransformLibrary::isBound() const {
    return library.isLoaded() && initLibrary && initLibrary2 && initialiseGeoidLibrary &&
           terminateLibrary && transform && getVersionID && getLocalGeometry;
}

void TransformLibrary::release() {
    initLibrary = nullptr;
    initLibrary2 = nullptr;
    initialiseGeoidLibrary = nullptr;
    terminateLibrary = nullptr;
    transform = nullptr;
    getVersionID = nullptr;
    getLocalGeometry = nullptr;
    library.close();
}

TransformLibrary& transformLibrary() {
    static TransformLibrary instance;
    return instance;
}

void bindTransformLibrary(int& status, std::string* error,
                          const std::vector<std::string>& searchFolders) {
    TransformLibrary& binding = transformLibrary();
    binding.release();
    std::vector<std::string> folders;
    if (!settings().programFolder.empty())
        folders.push_back(settings().programFolder.native());
    folders.insert(folders.end(), searchFolders.begin(), searchFolders.end());

    TransformLibrary candidate;
    if (!candidate.library.open(transformLibraryFileName, folders, error)) {
        status = 1;
        return;
    }
    const auto bind = [&](auto*& pointer, const char* name) {
        using F = std::remove_pointer_t<std::remove_reference_t<decltype(pointer)>>;
        pointer = candidate.library.function<F>(name, error);
        return pointer != nullptr;
    };
    // Every name is required: a library without one of them is not the transformation library
    // the callers were built for.
    const bool complete = bind(candidate.initLibrary, "KMSTR_InitLibrary") &&
                          bind(candidate.initLibrary2, "KMSTR_InitLibrary2") &&
                          bind(candidate.initialiseGeoidLibrary, "KMSTR_InitialiseGeoidLibrary") &&
                          bind(candidate.terminateLibrary, "KMSTR_TerminateLibrary") &&
                          bind(candidate.transform, "KMSTR_Transform") &&
                          bind(candidate.getVersionID, "KMSTR_GetVersionID") &&
                          bind(candidate.getLocalGeometry, "KMSTR_GetLocalGeometry");
    if (!complete) {
        candidate.release();
        status = 1;
        return;
    }
    binding = std::move(candidate);
    status = 0;
}

std::string transformLibraryMissingText() {
    return std::string("KMSTrans er ikke installeret!"_cp);
}

} // namespace zov::base
