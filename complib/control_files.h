#pragma once
// Control files and name lists: the small text files (kind 0) in which the host hands a run
// its settings and the names of the catalogues to use, one a line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::complib {

// Opens the control file `name` on `channel` and reads its first `count` lines, each cut or
// blank-padded to `width`, into `lines`; closes it again unless `keepOpen` (a control file
// the run removes at its end). A file that cannot be opened, is
// empty or has fewer lines than `count` fails the run with the file and the cause named
// (nothing is computed from half a control file); false then. A count of 0 or less opens
// nothing.
bool readControlFile(int channel, std::string_view name, int count, std::vector<std::string>& lines,
                     std::size_t width = 255, bool keepOpen = false);

// The first number of `line`, line `lineNumber` of the control file `name`, as `_rdrtas_` and
// `_rditas_` read it; a blank line gives the missing value (an integer 0). A line that begins
// with no number fails the run, file and line named: a setting that is not there would be
// read as none. False then.
bool controlReal(std::string_view name, int lineNumber, std::string_view line, double& value);
bool controlInteger(std::string_view name, int lineNumber, std::string_view line,
                    std::int32_t& value);

} // namespace zov::complib
