#include "complib/export_frame.h"

#include "complib/placed_files.h"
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
    beginPlacingFiles();
}

void finishRun(bool endedWell) noexcept {
    // A file that fails to be put in place now is told, and fails the run, without a stop.
    runState().insideRun = false;
    try {
        RunEnding ending = RunEnding::Stopped;
        if (runState().discardOutputs) {
            discardAllChannels();
            ending = RunEnding::Failed;
        } else if (endedWell) {
            closeAllChannels();
            // A file that could not be put in place fails the run: the others go back.
            ending = runState().discardOutputs ? RunEnding::Failed : RunEnding::WentWell;
        } else {
            abandonAllChannels();
        }
        settlePlacedFiles(ending);
    } catch (...) {
    }
}

} // namespace zov::complib::detail
