#include "platform/ui_port.h"

#include "platform/cp1252.h"

#include <cstdio>

namespace zov::platform {

namespace {

void print(const char* prefix, std::string_view text) {
    const std::string utf8 = cp1252ToUtf8(text);
    std::fprintf(stderr, "%s%s\n", prefix, utf8.c_str());
}

ConsoleUiPort& consolePort() {
    static ConsoleUiPort port;
    return port;
}

UiPort* current = nullptr;

} // namespace

void ConsoleUiPort::showError(std::string_view text) {
    print("FEJL: ", text);
}

void ConsoleUiPort::showInfo(std::string_view text, std::string_view) {
    print("", text);
}

bool ConsoleUiPort::accept(std::string_view text) {
    print("", text);
    return false;
}

ConfirmAnswer ConsoleUiPort::confirm(std::string_view text) {
    print("", text);
    return ConfirmAnswer::Cancel;
}

UiPort& ui() {
    return current ? *current : consolePort();
}

UiPort* setUi(UiPort* port) {
    UiPort* previous = current;
    current = port;
    return previous;
}

} // namespace zov::platform
