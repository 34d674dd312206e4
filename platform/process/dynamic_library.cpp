#include "platform/process/dynamic_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <utility>

namespace zov::platform {

namespace {

void setError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lastLoaderError() {
    const char* text = ::dlerror();
    return text ? std::string(text) : std::string("unknown loader error");
}

} // namespace

DynamicLibrary::~DynamicLibrary() {
    close();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
    }
    return *this;
}

bool DynamicLibrary::openPath(const std::string& path, std::string* error) {
    close();
    ::dlerror();
    // RTLD_NOW: an unresolved symbol inside the library fails here, not at the first call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        setError(error, lastLoaderError());
        return false;
    }
    m_handle = handle;
    m_path = path;
    return true;
}

bool DynamicLibrary::open(std::string_view fileName, const std::vector<std::string>& folders,
                          std::string* error) {
    close();
    const std::string name(fileName);
    if (name.empty()) {
        setError(error, "no library name");
        return false;
    }
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        std::string candidate = folder;
        if (candidate.back() != '/')
            candidate += '/';
        candidate += name;
        if (isFile(candidate))
            return openPath(candidate, error);
    }
    // A name with a folder in it is taken as a path; a bare name goes through the system search.
    return openPath(name, error);
}

void DynamicLibrary::close() {
    if (m_handle) {
        ::dlclose(m_handle);
        m_handle = nullptr;
    }
    m_path.clear();
}

void* DynamicLibrary::symbol(const char* name, std::string* error) const {
    if (!m_handle) {
        setError(error, "no library loaded");
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(m_handle, name);
    const char* text = ::dlerror();
    if (text || !address) {
        setError(error, std::string("missing entry point ") + name + " in " + m_path);
        return nullptr;
    }
    return address;
}

} // namespace zov::platform
