#include "platform/ui_port.h"

#include "platform/cp1252.h"

#include <cstdio>

namespace zov::platform {

namespace {

// Used before a program installs its port (console programs, early start-up): errors
// and information reach standard error, and no question is answered for the user.
class ConsoleUiPort final : public UiPort {
public:
    void showError(std::string_view text) override { print("FEJL: ", text); }
    void showInfo(std::string_view text, std::string_view) override { print("", text); }
    bool accept(std::string_view text) override {
        print("", text);
        return false;
    }
    ConfirmAnswer confirm(std::string_view text) override {
        print("", text);
        return ConfirmAnswer::Cancel;
    }
    std::optional<std::string> promptText(std::string_view, std::string_view,
                                          std::string_view) override {
        return std::nullopt;
    }
    std::optional<int> promptInteger(std::string_view, std::string_view, int) override {
        return std::nullopt;
    }
    std::optional<double> promptReal(std::string_view, std::string_view, double) override {
        return std::nullopt;
    }
    std::optional<int> choose(std::string_view, const std::vector<std::string>&, int) override {
        return std::nullopt;
    }
    std::optional<std::string> selectFile(const FileRequest&) override { return std::nullopt; }
    void beginWait(std::string_view) override {}
    void endWait() override {}
    void processEvents() override {}
    void setStatus(int, std::string_view) override {}

private:
    static void print(const char* prefix, std::string_view text) {
        const std::string utf8 = cp1252ToUtf8(text);
        std::fprintf(stderr, "%s%s\n", prefix, utf8.c_str());
    }
};

ConsoleUiPort& consolePort() {
    static ConsoleUiPort port;
    return port;
}

UiPort* current = nullptr;

} // namespace

UiPort& ui() {
    return current ? *current : consolePort();
}

UiPort* setUi(UiPort* port) {
    UiPort* previous = current;
    current = port;
    return previous;
}

} // namespace zov::platform
