#pragma once
// Properties every catalogue line must have, whatever bytes it holds: used by the
// mutation test and by the fuzz target.

#include <string>
#include <string_view>

namespace zov::base::testing {

// Runs every line parser, the token readers and the formatters over the line and returns
// the first broken property (empty when all hold): token positions stay inside the line
// and move forward, statuses are -1, 0 or 1, and a record that parsed ok formats to a
// line that parses ok to the same record (within the written decimals).
std::string checkRecordLine(std::string_view line);

} // namespace zov::base::testing
