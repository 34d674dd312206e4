#pragma once
// The frame of every export of a computation library. An export is a thin C function
// over C++ that runs its body inside `runExport`:
//
//     ZOV_EXPORT void HORUD(int32_t* a, ..., const char* folder, ..., int folderLength, ...) {
//         zov::complib::runExport([&] {
//             zov::complib::setProgramTitle("Horisont udjævning"_cp);
//             zov::complib::_getpar_(zov::complib::textArgument(folder, folderLength));
//             ...
//         });
//     }
//
// The frame catches everything: the host's request to stop (RunStopped) ends the run
// quietly, any other exception is reported through WR_ERROR; then every channel of the
// library is closed, so each output file ends after its last written line. After such an
// early end a file that existed before the run keeps what it held (files.h). A run that
// failed (`failRun`, an escaped exception, a write that failed) puts none of its outputs
// in place: an earlier file keeps what it held and a file the run created is removed.
// Nothing is thrown across the export and the process is never ended.

#include "complib/files.h"
#include "complib/messages.h"

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <string_view>

// Gives an export default visibility; the library's version script lists it as well.
#define ZOV_EXPORT extern "C" __attribute__((visibility("default")))

namespace zov::complib {

// A text argument of an export: `length` bytes at `text`, never read past; a null
// pointer or a negative length gives an empty text.
inline std::string_view textArgument(const char* text, int length) {
    if (!text || length <= 0)
        return {};
    return {text, static_cast<std::size_t>(length)};
}

// A numeric argument of an export; a null pointer gives 0.
inline std::int32_t integerArgument(const std::int32_t* value) {
    return value ? *value : 0;
}
inline float realArgument(const float* value) {
    return value ? *value : 0.0F;
}
inline double realArgument(const double* value) {
    return value ? *value : 0.0;
}

namespace detail {
// Sends the error line for an exception that escaped a run.
void reportEscapedException(std::string_view what) noexcept;
void beginRun() noexcept;
void finishRun(bool endedWell) noexcept;
} // namespace detail

template <class Body> void runExport(Body&& body) noexcept {
    bool endedWell = false;
    detail::beginRun();
    try {
        body();
        endedWell = true;
    } catch (const RunStopped&) {
        // The host asked to stop: files are closed below, the export returns.
    } catch (const std::bad_alloc&) {
        detail::reportEscapedException("Ikke nok hukommelse");
    } catch (const std::exception& error) {
        detail::reportEscapedException(error.what());
    } catch (...) {
        detail::reportEscapedException({});
    }
    detail::finishRun(endedWell);
}

} // namespace zov::complib
