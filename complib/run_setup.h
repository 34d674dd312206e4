#pragma once
// The run set-up that every export calls with the project folder before it touches a
// file or a setting: defaults, the names of kelu.adm and kelu.par, date and time, the
// administration lines (kelu.adm is created when missing), the parameters of kelu.par
// (created empty when missing), the axis order of the coordinate system. It reports its
// problems as error lines and never ends the run.

#include <string_view>

namespace zov::complib {

// `folder` is the project folder as the host passed it (trailing blanks ignored).
// Returns 0.
int _getpar_(std::string_view folder);

} // namespace zov::complib
