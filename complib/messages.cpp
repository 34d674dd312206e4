#include "complib/messages.h"

#include "complib/run_state.h"
#include "complib/text.h"
#include "host/zovdll.h"

#include <array>
#include <cstdint>
#include <ctime>

namespace zov::complib {

namespace {

// The line the host reads during the call; one per library, reused for every line.
std::array<std::int32_t, ZOVDLL_LINE_LENGTH> g_line{};

const std::int32_t* encodeLine(std::string_view text) {
    const std::string work = fixedText(text, ZOVDLL_LINE_LENGTH);
    for (std::size_t i = 0; i < work.size(); ++i)
        g_line[i] = static_cast<unsigned char>(work[i]);
    return g_line.data();
}

std::string twoDigits(int value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

} // namespace

int _wrmsg_(std::string_view text) {
    if (WR_MSG(encodeLine(text)) == 1)
        throw RunStopped{};
    return 0;
}

int _wrerr_(std::string_view text, int) {
    RunState& state = runState();
    if (state.errorsSilenced)
        return 0;
    if (WR_ERROR(encodeLine(text)) == 1)
        state.errorsSilenced = true;
    return 0;
}

void _dattid_() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    setRunDateTime(local);
}

void setRunDateTime(const std::tm& local) {
    const int year = local.tm_year + 1900;
    RunState& state = runState();
    state.date = twoDigits(year / 100) + twoDigits(year % 100) + twoDigits(local.tm_mon + 1) +
                 twoDigits(local.tm_mday);
    state.time = twoDigits(local.tm_hour) + twoDigits(local.tm_min) + "    ";
}

void _dkdoswin_(std::string& text) {
    for (char& c : text) {
        switch (static_cast<unsigned char>(c)) {
        case 0x91:
            c = static_cast<char>(0xE6);
            break; // æ
        case 0x9B:
            c = static_cast<char>(0xF8);
            break; // ø
        case 0x86:
            c = static_cast<char>(0xE5);
            break; // å
        case 0x92:
            c = static_cast<char>(0xC6);
            break; // Æ
        case 0x9D:
            c = static_cast<char>(0xD8);
            break; // Ø
        case 0x8F:
            c = static_cast<char>(0xC5);
            break; // Å
        default:
            break;
        }
    }
}

} // namespace zov::complib
