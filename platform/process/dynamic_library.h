#pragma once
// Loading a shared library at run time and binding its entry points by name.
// A missing entry point is reported as an error; the loader never hands out a null
// function for the caller to call.

#include <string>
#include <string_view>
#include <vector>

namespace zov::platform {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

    // Loads `fileName`: from each of `folders` in turn (a file that is there but fails to
    // load is an error, not a reason to go on), then through the system's library search.
    // False with `error` set when it cannot be loaded; a library already open is closed first.
    bool open(std::string_view fileName, const std::vector<std::string>& folders = {},
              std::string* error = nullptr);
    // Loads exactly this path.
    bool openPath(const std::string& path, std::string* error = nullptr);
    void close();

    bool isLoaded() const { return m_handle != nullptr; }
    // The path the library was loaded from (as given to the loader).
    const std::string& path() const { return m_path; }

    // The address of `name`, or nullptr with `error` set when the library does not export it.
    void* symbol(const char* name, std::string* error = nullptr) const;

    // The entry point `name` as a function pointer of type F (a function type), or nullptr
    // with `error` set; callers must test the result before calling.
    template <typename F> F* function(const char* name, std::string* error = nullptr) const {
        return reinterpret_cast<F*>(symbol(name, error));
    }

private:
    void* m_handle = nullptr;
    std::string m_path;
};

} // namespace zov::platform
