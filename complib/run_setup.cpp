#include "complib/run_setup.h"
#include "complib/result_listing.h"

#include "complib/files.h"
#include "complib/messages.h"
#include "complib/parameters.h"
#include "complib/record_writers.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "complib/tokens.h"

#include <array>

namespace zov::complib {

namespace {

// The coordinate systems whose catalogues hold north before east.
bool isNorthFirst(std::string_view system) {
    static constexpr std::array<std::string_view, 7> names = {
        "UTM", "NTM", "DKS", "KP2000J", "KP2000S", "KP2000B", "NE"};
    for (const std::string_view name : names)
        if (fixedText(system, 20) == fixedText(name, 20))
            return true;
    return false;
}

void createAdministrationFile(RunState& state) {
    int status = kKindNone;
    _opfile_(kAdministrationChannel, state.administrationFileName, kModeNew, status);
    if (status != kOpened) {
        _wrerr_(" Kan ikke oprette filen: " + state.administrationFileName);
        return;
    }
    for (const std::string& line : state.administrationLines)
        _wkom_(kAdministrationChannel, line.substr(0, 76));
    closeChannel(kAdministrationChannel);
}

void readAdministrationFile(RunState& state) {
    for (std::size_t k = 0; k < state.administrationLines.size(); ++k) {
        std::string line;
        int code = 0;
        int status = 0;
        _rdrec_(kAdministrationChannel, line, code, status, 80);
        if (status == kLineEnd)
            break;
        if (status == kLineError) {
            _wrerr_(" Fejl i adm. oplysninger (KELU.ADM)");
            break;
        }
        std::string text = fixedText(std::string_view(line).substr(4), 80);
        _dkdoswin_(text);
        state.administrationLines[k] = text;
    }
    state.projectText = state.administrationLines[5];
    int first = 1;
    int last = 1;
    _chrnbl_(state.projectText, first, last);
    state.projectTextLength = last;
    closeChannel(kAdministrationChannel);
}

} // namespace

int _getpar_(std::string_view folder) {
    RunState& state = runState();
    state.startRun();

    // The names are never cut. An empty folder means the current folder, never the root.
    const std::string base(trimRight(folder));
    std::string prefix = base.empty() ? std::string("./") : base;
    if (prefix.back() != '/' && prefix.back() != '\\')
        prefix += '/';
    state.administrationFileName = prefix + "KELU.ADM";
    state.parameterFileName = prefix + "KELU.PAR";
    state.projectFolder = base;

    _dattid_();
    _clrsp_();
    _comini_();

    int status = kKindNone;
    _opfile_(kAdministrationChannel, state.administrationFileName, kModeExisting, status);
    if (status == kMissing) {
        _wrerr_(" Fil med adm. oplysninger (KELU.ADM) findes ikke");
        createAdministrationFile(state);
    } else if (status == kOpened) {
        readAdministrationFile(state);
    }

    _dkdoswin_(state.title);
    state.originText = fixedText(state.projectText, 12);

    _rpar_();
    _filhead_();

    state.northFirst = isNorthFirst(state.parameters.text(2));
    return 0;
}

} // namespace zov::complib
