#include "complib/export_frame.h"

#include "complib/run_state.h"
#include "platform/cp1252.h"

namespace zov::complib::detail {

void reportEscapedException(std::string_view what) noexcept {
    using namespace platform::literals;
    try {
        std::string line(" Programfejl - kørslen er afbrudt"_cp);
        if (!what.empty())
            line += ": " + platform::utf8ToCp1252(what);
        _wrerr_(line);
        markRunFailed();
        runState().discardOutputs = true;
    } catch (...) {
    }
}

void beginRun() noexcept {
    RunState& state = runState();
    state.runFailed = false;
    state.discardOutputs = false;
    state.insideRun = true;
}

void finishRun(bool endedWell) noexcept {
    // A file that fails to be put in place now is told, and fails the run, without a stop.
    runState().insideRun = false;
    try {
        if (runState().discardOutputs)
            discardAllChannels();
        else if (endedWell)
            closeAllChannels();
        else
            abandonAllChannels();
    } catch (...) {
    }
}

} // namespace zov::complib::detail
