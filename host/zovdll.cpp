#include "host/zovdll.h"

#include "platform/cp1252.h"

#include <cstdio>
#include <string>

namespace {

// The line as UTF-8 without its trailing blanks. An element outside 0-255 is shown
// as '?' rather than trusted.
std::string lineText(const int32_t* line) {
    std::string bytes;
    bytes.reserve(ZOVDLL_LINE_LENGTH);
    for (int i = 0; i < ZOVDLL_LINE_LENGTH; ++i) {
        const int32_t code = line[i];
        bytes.push_back(code >= 0 && code <= 255 ? static_cast<char>(code) : '?');
    }
    const auto last = bytes.find_last_not_of(' ');
    bytes.resize(last == std::string::npos ? 0 : last + 1);
    return zov::platform::cp1252ToUtf8(bytes);
}

int32_t printMessage(const int32_t* line, void*) {
    std::fprintf(stdout, "MSG: %s\n", lineText(line).c_str());
    std::fflush(stdout);
    return 0;
}

int32_t printError(const int32_t* line, void*) {
    std::fprintf(stderr, "ERR: %s\n", lineText(line).c_str());
    std::fflush(stderr);
    return 0;
}

zovdll_handler g_message = printMessage;
zovdll_handler g_error = printError;
void* g_user = nullptr;
bool g_failed = false;

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t WR_MSG(const int32_t line[ZOVDLL_LINE_LENGTH]) {
    return line ? g_message(line, g_user) : 0;
}

__attribute__((visibility("default"))) int32_t WR_ERROR(const int32_t line[ZOVDLL_LINE_LENGTH]) {
    return line ? g_error(line, g_user) : 0;
}

__attribute__((visibility("default"))) void zovdll_set_handlers(zovdll_handler message,
                                                                zovdll_handler error, void* user) {
    g_message = message ? message : printMessage;
    g_error = error ? error : printError;
    g_user = user;
}

__attribute__((visibility("default"))) void zovdll_report_failure(void) {
    g_failed = true;
}

__attribute__((visibility("default"))) int32_t zovdll_take_failure(void) {
    const bool failed = g_failed;
    g_failed = false;
    return failed ? 1 : 0;
}

} // extern "C"
