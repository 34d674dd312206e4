#include "complib/files.h"

#include "complib/messages.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What the file layer says to the host about a file it was asked for.

namespace zov::complib {

std::string failureReason(int error, bool folder) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return folder ? "mappen er skrivebeskyttet" : "filen er skrivebeskyttet";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "disken er fuld";
    default:
        return "systemfejl " + std::to_string(error);
    }
}

std::string openFailureReason(int error, bool exists) {
    using namespace platform::literals;
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return exists ? std::string("adgang nægtet"_cp) : std::string("mappen er skrivebeskyttet");
    case ENOENT:
    case ENOTDIR:
        return "mappen findes ikke";
    case EISDIR:
        return "det er en mappe";
    case ENAMETOOLONG:
        return "navnet er for langt";
    default:
        return failureReason(error, !exists);
    }
}

std::string cannotReadText(std::string_view name, const std::string& path) {
    using namespace platform::literals;
    const std::string shown(trimBlanks(name));
    std::string cause;
    struct stat info {};
    if (path.empty())
        cause = "intet navn";
    else if (stat(path.c_str(), &info) != 0)
        cause = errno == ENOENT ? "den findes ikke" : openFailureReason(errno, false);
    else if (S_ISDIR(info.st_mode))
        cause = "det er en mappe";
    else if (const int fd = ::open(path.c_str(), O_RDONLY); fd < 0)
        cause = openFailureReason(errno, true);
    else
        ::close(fd);
    return "Filen " + shown + std::string(" kan ikke åbnes"_cp) +
           (cause.empty() ? std::string() : " (" + cause + ")") + " !" + namingNote(name);
}

bool asksForFile(std::string_view name) {
    const auto first = name.find_first_not_of(' ');
    return first != std::string_view::npos && name[first] != '-';
}

bool outputReady(int channel, std::string_view name, int status) {
    using namespace platform::literals;
    const std::string_view given = trimRight(name);
    const auto first = given.find_first_not_of(' ');
    if (!asksForFile(given))
        return true;
    if (status == kOpened && isChannelOpen(channel))
        return true;
    failRun(cannotOpenText(given.substr(first)));
    return false;
}

namespace {

// Opens `name`, which must exist, to be read; false (the run failed, named) when it cannot.
bool openExisting(int channel, std::string_view name, int kind) {
    int status = kind;
    _opfile_(channel, name, kModeExisting, status);
    if (status == kOpened && isChannelOpen(channel))
        return true;
    closeChannel(channel);
    failRun(cannotOpenText(name));
    return false;
}

} // namespace

bool openRequiredInput(int channel, std::string_view name, int kind) {
    return openExisting(channel, name, kind) && requireContent(channel, name);
}

bool openOptionalRecords(int channel, std::string_view name, int kind) {
    if (!openExisting(channel, name, kind))
        return false;
    allowNoRecords(channel);
    return true;
}

std::string namingNote(std::string_view name) {
    using namespace platform::literals;
    const std::string_view text = trimBlanks(name);
    for (const RunState::NamingLine& naming : runState().namingLines)
        if (naming.text == text)
            return std::string(" - nævnt i linie "_cp) + std::to_string(naming.line) + " af " +
                   naming.file;
    return {};
}

std::string cannotOpenText(std::string_view name) {
    using namespace platform::literals;
    const std::string shown(trimBlanks(name));
    const std::string cause = openFailureCause();
    return "Filen " + shown + std::string(" kan ikke åbnes"_cp) +
           (cause.empty() ? std::string() : " (" + cause + ")") + " !" + namingNote(name);
}

bool endsInsideNumber(int channel, std::string_view line) {
    if (!lastLineUnended(channel) || line.empty())
        return false;
    const char last = line.back();
    return (last >= '0' && last <= '9') || last == '.';
}

bool endsInsideField(int channel, std::string_view line,
                     std::initializer_list<std::pair<int, int>> fields) {
    if (!lastLineUnended(channel))
        return false;
    const int end = static_cast<int>(trimRight(line).size());
    for (const auto& [first, last] : fields)
        if (end >= first && end < last)
            return true;
    return false;
}

void _skrerr_() {
    RunState& state = runState();
    if (state.writeFailureReported)
        return;
    state.writeFailureReported = true;
    _wrerr_(" NB: En fejl opstod under skrivning af et katalog");
    markRunFailed();
}

} // namespace zov::complib
