#include "complib/files.h"

#include "complib/messages.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <algorithm>

// What the file layer says to the host about a file it was asked for.

namespace zov::complib {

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

std::string cannotOpenText(std::string_view name) {
    using namespace platform::literals;
    std::string shown(trimRight(name));
    shown.erase(0, std::min(shown.size(), shown.find_first_not_of(' ')));
    const std::string cause = openFailureCause();
    return "Filen " + shown + std::string(" kan ikke åbnes"_cp) +
           (cause.empty() ? std::string() : " (" + cause + ")") + " !";
}

} // namespace zov::complib
