#include "complib/messages.h"

#include "complib/run_state.h"
#include "complib/text.h"
#include "host/zovdll.h"

#include <array>
#include <cstdint>
#include <ctime>

// The host library's failure report; a weak reference, so a library still loads beside a
// host library that offers only WR_MSG and WR_ERROR.
extern "C" __attribute__((weak)) void zovdll_report_failure(void);

namespace zov::complib {

void flushWrittenChannels(); // files.cpp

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
    // A failed run has said why in its error lines: an end message or a count after them
    // would read as success, so none follows.
    if (runState().runFailed)
        return 0;
    // What the run wrote so far goes to its files first: a write that fails there (a full
    // disk) stops the run before a message can tell of records that were never written.
    flushWrittenChannels();
    if (WR_MSG(encodeLine(text)) == 1)
        throw RunStopped{};
    return 0;
}

namespace {

void sendErrorLine(std::string_view text) {
    RunState& state = runState();
    if (state.errorsSilenced)
        return;
    if (WR_ERROR(encodeLine(text)) == 1)
        state.errorsSilenced = true;
}

} // namespace

int _wrerr_(std::string_view text, int) {
    // A line of the host's width goes out as it is (blanks after it are the line's
    // padding); a longer message goes out whole in several lines.
    const auto end = text.find_last_not_of(' ');
    if (end != std::string_view::npos && end >= ZOVDLL_LINE_LENGTH)
        sendErrorLines(text.substr(0, end + 1));
    else
        sendErrorLine(text);
    return 0;
}

void sendErrorLines(std::string_view text) {
    // A long file name must not cut off what is said about it: the text goes out in lines
    // of 80, broken at a blank where there is one, each further line indented.
    constexpr std::size_t kWidth = ZOVDLL_LINE_LENGTH;
    const std::string_view indent = "   ";
    bool first = true;
    while (!text.empty()) {
        const std::size_t room = first ? kWidth : kWidth - indent.size();
        std::string_view piece = text;
        if (piece.size() > room) {
            const auto blank = text.substr(0, room + 1).rfind(' ');
            piece =
                text.substr(0, blank != std::string_view::npos && blank > room / 2 ? blank : room);
        }
        sendErrorLine(first ? std::string(piece) : std::string(indent) + std::string(piece));
        text.remove_prefix(piece.size());
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        first = false;
    }
}

void markRunFailed() {
    RunState& state = runState();
    state.runFailed = true;
    // A run that failed is all or nothing: none of its files is put in place.
    state.discardOutputs = true;
    if (zovdll_report_failure)
        zovdll_report_failure();
}

void failRun() {
    markRunFailed();
    if (runState().insideRun)
        throw RunStopped{};
}

void failRun(std::string_view text) {
    sendErrorLines(text);
    failRun();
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
