#pragma once
// The run state of one computation library: what the historical shared blocks held
// (administration texts, file channels, flags, the extra values of the current record,
// the opened-file list, the parameter entries). complib is linked statically, with
// hidden symbols, into every computation library, so each library has its own state.
//
// `_getpar_` calls `startRun()` first, so every run begins from the same state. State
// that lives from one call to the next (point filter, reference table, code-table
// layout) belongs to its own module and is not touched by `startRun()`.

#include "complib/parameters.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::complib {

// Constants of the library (`_siv1_`, `_siv3_`). π is the 15-digit value the
// computations have always used, not the nearest double.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kHalfPi = 0.5 * kPi;
inline constexpr double kThreeHalfPi = 1.5 * kPi;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kMissingReal = -999.999;
inline constexpr std::int32_t kMissingInteger = -999;

// Words of `_qvm5_`/`_qvm6_`: yes/no settings hold the yes or the no word.
inline constexpr std::string_view kYesWord = "JA ";
inline constexpr std::string_view kNoWord = "NEJ";
inline constexpr std::string_view kAndWord = "OG ";
inline constexpr std::string_view kOrWord = "ELLER";

// Channels the library keeps for itself.
inline constexpr int kAdministrationChannel = 11;
inline constexpr int kParameterChannel = 9;
inline constexpr int kSecondListingChannel = 27;

// One entry of the opened-file list that the listing prints as its catalogue overview.
struct OpenedFile {
    int kind = 0;
    std::string name; // completed name as opened, Windows-1252, never cut
};

struct RunState {
    // Administration (`_adm1_`-`_adm4_`).
    int projectTextLength = 4;
    int networkSwitch = 0;              // set to 1 by parameter entry 23
    bool listingOpen = false;           // set by the export when its listing opened
    std::string administrationFileName; // folder + "/KELU.ADM"
    std::string parameterFileName;      // folder + "/KELU.PAR"
    // The project folder given to `_getpar_` (empty: the current folder). Bare file
    // names of the run are found there, whatever the host's current folder is.
    std::string projectFolder;
    std::array<std::string, 8> administrationLines; // 80 characters each
    std::string date;                               // "YYYYMMDD"
    std::string time;                               // "HHMM" and four blanks
    std::string projectText;                        // 80 characters, administration line 6
    std::string originText;                         // 12 characters
    std::array<std::string, 3> settingOutWords;     // "NEJ" each, for the setting-out programs

    // `_qvm10_` and the write-failure report.
    bool northFirst = false;
    bool widthWarningSent = false;
    bool decimalsReducedWarningSent = false; // a coordinate written with fewer decimals
    bool errorsSilenced = false;
    bool writeFailureReported = false;
    // The run reported an error (`markRunFailed`, `failRun`): the host is told.
    bool runFailed = false;
    // The run was stopped by a failure (`failRun`): none of its outputs is put in place.
    bool discardOutputs = false;
    // Inside an export's frame: a failure there stops the run; outside (a test, a tool
    // linking the library) the call that found it returns instead.
    bool insideRun = false;

    // `_poi2_`: extra values of the current point or detail record.
    std::array<double, 3> extraReals{kMissingReal, kMissingReal, kMissingReal};
    std::array<std::int32_t, 2> extraIntegers{kMissingInteger, kMissingInteger};

    // `_res1_`, `_res7_`, `_res8_`.
    std::string title;                      // 80 characters, set by the export
    std::vector<std::string> listingHeader; // header lines built by the listing set-up
    std::vector<OpenedFile> openedFiles;    // at most 10
    // Lines read from files of no kind (control files, name lists), so that a file named
    // there that cannot be opened is told with the file and line that named it.
    struct NamingLine {
        std::string text; // the line without its leading and trailing blanks
        std::string file; // the file it was read from, as completed
        long line = 0;
    };
    std::vector<NamingLine> namingLines; // at most kNamingLines
    static constexpr std::size_t kNamingLines = 64;
    std::string sortWord; // "NEJ"

    Parameters parameters;

    RunState();
    // The set-up's first step: every field above (except the title) to its default.
    void startRun();

    // Parameter entry 3: the missing-value filler (20 characters).
    std::string_view filler() const { return parameters.text(3); }
    // The first `width` characters of the filler, padded when the filler is shorter.
    std::string fillerField(std::size_t width) const;
};

// The run state of this library.
RunState& runState();

// Sets the 80-character program title; exports call it before `_getpar_`.
void setProgramTitle(std::string_view title);

} // namespace zov::complib
