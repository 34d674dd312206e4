#include "zovprog/polar_settings.h"

#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"

#include <string_view>

namespace zov::zovprog {

using namespace zov::complib;
using namespace zov::platform::literals;

namespace {
char firstCharacter(int entry) {
    std::string text = runState().parameters.text(entry);
    _stgbln_(text);
    return text.empty() ? ' ' : text.front();
}
} // namespace

char scaleMode() {
    return firstCharacter(43);
}

char catalogueMode() {
    const char c = firstCharacter(45);
    return c == '2' || c == '3' ? c : '1';
}

bool crossIsFirst() {
    static constexpr std::string_view kSystems[] = {
        "UTM",   "SBF",   "KP2000J", "FÆRØ"_cp, "F54",      "F89",     "DKTM1",  "DKTM2",
        "DKTM3", "DKTM4", "SBBKP",   "NTM",     "SWEREF99", "KP2000S", "KP2000B"};
    const std::string& name = runState().parameters.text(2);
    for (std::string_view s : kSystems)
        if (textEquals(name, s))
            return true;
    return false;
}

} // namespace zov::zovprog
