#include "platform/system_error_text.h"

#include "platform/cp1252.h"

#include <cstring>

namespace zov::platform {

namespace {
// strerror_r comes in a GNU and a POSIX form; these overloads take either.
[[maybe_unused]] const char* pickMessage(const char* gnuResult, const char*) {
    return gnuResult;
}
[[maybe_unused]] const char* pickMessage(int posixResult, const char* buffer) {
    return posixResult == 0 ? buffer : "";
}
} // namespace

std::string systemErrorText(int errnum) {
    char buffer[256] = {};
    const char* message = pickMessage(strerror_r(errnum, buffer, sizeof buffer), buffer);
    std::string text = utf8ToCp1252(message);
    if (text.empty())
        text = "fejl " + std::to_string(errnum);
    return text;
}

} // namespace zov::platform
