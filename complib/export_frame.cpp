#include "complib/export_frame.h"

#include "platform/cp1252.h"

namespace zov::complib::detail {

void reportEscapedException(std::string_view what) noexcept {
    using namespace platform::literals;
    try {
        std::string line(" Programfejl - kørslen er afbrudt"_cp);
        if (!what.empty())
            line += ": " + platform::utf8ToCp1252(what);
        _wrerr_(line);
    } catch (...) {
    }
}

void finishRun(bool endedWell) noexcept {
    try {
        if (endedWell)
            closeAllChannels();
        else
            abandonAllChannels();
    } catch (...) {
    }
}

} // namespace zov::complib::detail
