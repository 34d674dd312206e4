#include "complib/run_state.h"

#include "complib/text.h"

namespace zov::complib {

RunState::RunState() {
    title = fixedText({}, 80);
    startRun();
}

void RunState::startRun() {
    projectTextLength = 4;
    networkSwitch = 0;
    listingOpen = false;
    administrationFileName.clear();
    parameterFileName.clear();
    projectFolder.clear();
    for (auto& line : administrationLines)
        line = fixedText({}, 80);
    administrationLines[5] = fixedText("TEST", 80);
    date = fixedText({}, 8);
    time = fixedText({}, 8);
    projectText = fixedText("TEST", 80);
    originText = fixedText({}, 12);
    settingOutWords = {std::string(kNoWord), std::string(kNoWord), std::string(kNoWord)};
    northFirst = false;
    widthWarningSent = false;
    decimalsReducedWarningSent = false;
    errorsSilenced = false;
    writeFailureReported = false;
    runFailed = false;
    discardOutputs = false;
    extraReals = {kMissingReal, kMissingReal, kMissingReal};
    extraIntegers = {kMissingInteger, kMissingInteger};
    listingHeader.clear();
    openedFiles.clear();
    namingLines.clear();
    sortWord = std::string(kNoWord);
    parameters = Parameters();
}

std::string RunState::fillerField(std::size_t width) const {
    return fixedText(filler(), width);
}

RunState& runState() {
    static RunState state;
    return state;
}

void setProgramTitle(std::string_view title) {
    runState().title = fixedText(title, 80);
}

} // namespace zov::complib
