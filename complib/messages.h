#pragma once
// The message channel to the host: every line of a run goes to WR_MSG (messages) or
// WR_ERROR (errors and warnings) of libzovdll.so as 80 Windows-1252 codes, blank-padded.
//
// The host's answer 1 to a message stops the run: `_wrmsg_` throws RunStopped, which
// the export frame catches after every file has been closed. The answer 1 to an error
// line silences the run's further error lines; the next run's set-up clears that.

#include <ctime>
#include <string>
#include <string_view>

namespace zov::complib {

// Thrown by `_wrmsg_` when the host asks to stop; only the export frame catches it.
struct RunStopped {};

// Sends `text` (cut or padded to 80) as a message line; returns 0 or throws RunStopped.
// Once the run has failed (`markRunFailed`, `failRun`) no message line is sent.
int _wrmsg_(std::string_view text);
// Sends `text` as an error line unless the run's error lines are silenced: padded to 80,
// or, when it holds more than 80 characters before its trailing blanks, whole in several
// lines as `sendErrorLines` sends it. `code` is kept for the callers' sake and not used.
// Returns 0.
int _wrerr_(std::string_view text, int code = 2);

// The run cannot give its result: `text` goes out as an error line (named with the
// file it is about), the run counts as failed, so every file it would have replaced
// stays as it was and the host is told (see `markRunFailed`), and inside an export the
// run stops here (RunStopped). Outside an export the call returns.
void failRun(std::string_view text);
// The same after the run's error lines are sent.
void failRun();
// Sends `text` as error lines: one line when it fits in 80 characters, otherwise broken at
// blanks (a long name at 80 characters), the further lines indented, so nothing is cut off.
void sendErrorLines(std::string_view text);
// The run counts as failed without stopping it (it still sends the errors it finds): the host's
// failure report (zovdll_report_failure, where the host library has it) is made and none
// of the run's files is put in place.
void markRunFailed();

// The date ("YYYYMMDD") and time ("HHMM" and four blanks) of the run, local time.
void _dattid_();
// The same from a given local time (what `_dattid_` uses).
void setRunDateTime(const std::tm& local);
// Converts the six Danish letters of the DOS code pages 865/850 to Windows-1252 in place.
void _dkdoswin_(std::string& text);

// Console routines of the historical programs: there is no console, so they do nothing;
// `_rdchar_` always reports "no answer" (status 4) and leaves the answer as it was.
inline void _wrchar_(std::string_view, int = 0) {}
inline void _wrques_(std::string_view, int = 0) {}
inline void _rdchar_(std::string&, int, int, int& status) {
    status = 4;
}
inline void _velkom_(std::string_view = {}) {}
inline void _comini_() {}
inline void _clrsp_() {}
inline void _gotoxy_(int, int) {}
inline void _subs_() {}
inline void _getenvr_(std::string_view, std::string&) {}

} // namespace zov::complib
