#pragma once
// Run-time binding of the transformation library libzovtrf.so: the programs never link it;
// they load it by name when a transformation is about to run and bind its seven KMSTR_*
// entry points by name. A library that lacks one of them is refused as a whole, so a
// missing entry point is never called.

#include "platform/process/dynamic_library.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zov::base {

// The C interface of libzovtrf.so: zero-terminated Windows-1252 texts, reals by value,
// results through pointers, status 0 for success.
extern "C" {
using KmstrInitLibrary = std::int32_t();
using KmstrInitLibrary2 = std::int32_t(const char* folder);
using KmstrInitialiseGeoidLibrary = std::int32_t(const char* folder);
using KmstrTerminateLibrary = std::int32_t();
using KmstrTransform = std::int32_t(const char* labelIn, const char* labelOut, double x, double y,
                                    double z, double* xOut, double* yOut, double* zOut);
using KmstrGetVersionID = std::int32_t(char* buffer, std::int32_t size);
using KmstrGetLocalGeometry = std::int32_t(const char* label, double x, double y, double* a,
                                           double* b);
}

// The file name the library is loaded by.
inline constexpr const char* transformLibraryFileName = "libzovtrf.so";

struct TransformLibrary {
    zov::platform::DynamicLibrary library;
    KmstrInitLibrary* initLibrary = nullptr;
    KmstrInitLibrary2* initLibrary2 = nullptr;
    KmstrInitialiseGeoidLibrary* initialiseGeoidLibrary = nullptr;
    KmstrTerminateLibrary* terminateLibrary = nullptr;
    KmstrTransform* transform = nullptr;
    KmstrGetVersionID* getVersionID = nullptr;
    KmstrGetLocalGeometry* getLocalGeometry = nullptr;

    bool isBound() const;
    // Unbinds and unloads (callers call terminateLibrary first).
    void release();
};

// The program-wide binding.
TransformLibrary& transformLibrary();

// Loads libzovtrf.so (from the program folder first, then from `searchFolders`, then through
// the system's library search) and binds the seven entry points. status 0 when bound; 1 when
// the library cannot be loaded or lacks an entry point (nothing is then bound; `error` says
// which). A binding already held is released first.
void bindTransformLibrary(int& status, std::string* error = nullptr,
                          const std::vector<std::string>& searchFolders = {});

// The message callers show on status 1.
std::string transformLibraryMissingText();

} // namespace zov::base
