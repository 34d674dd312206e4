#pragma once
// Loading the design-file converters' code table from a code-table file open on
// a channel, through the computation record library's row reader.

#include "cadconv/dgn_code_table.h"

namespace zov::cadconv {

// Reads every row of the table `name` on `channel` (its layout scanned first), passes
// the ordinary codes through the point filter, and finishes the table. With
// `blankDashes` a cell name or theme of "-" counts as blank (the code-table
// writer's mark of an empty field). A table that is empty or holds no entry row fails
// the run, named; false then.
bool loadCodeTable(int channel, std::string_view name, MstCodeTable& table, bool blankDashes);

} // namespace zov::cadconv
