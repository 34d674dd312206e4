#pragma once
// The host's message library: every computation library imports WR_MSG and WR_ERROR
// from libzovdll.so. A line is 80 elements, one Windows-1252 byte (0-255) each,
// blank-padded. The answer 1 from WR_MSG stops the run; 1 from WR_ERROR silences the
// run's further error lines; any other answer lets the run go on.
//
// The default handlers print "MSG: <text>" on standard output and "ERR: <text>" on
// standard error (trailing blanks trimmed, decoded to UTF-8) and answer 0. A host or a
// test installs its own with zovdll_set_handlers.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZOVDLL_LINE_LENGTH 80

// A handler receives the line (valid during the call only) and the user pointer given
// to zovdll_set_handlers, and returns the host's answer.
typedef int32_t (*zovdll_handler)(const int32_t line[ZOVDLL_LINE_LENGTH], void* user);

int32_t WR_MSG(const int32_t line[ZOVDLL_LINE_LENGTH]);
int32_t WR_ERROR(const int32_t line[ZOVDLL_LINE_LENGTH]);

// Installs the handlers for messages and errors; a null handler restores the default
// printing handler of its kind. Not thread-safe: the host installs them before a call.
void zovdll_set_handlers(zovdll_handler message, zovdll_handler error, void* user);

// A computation library calls this when its run failed (an error it reported that leaves
// the run without its result, not a warning); the libraries reference it weakly, so they
// load beside a host library without it. zovdll_take_failure answers 1 when a failure
// was reported since it was last asked, and forgets it: a host asks once before a call
// and once after it.
void zovdll_report_failure(void);
int32_t zovdll_take_failure(void);

#ifdef __cplusplus
}
#endif
