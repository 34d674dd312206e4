#pragma once
// Every export of every computation library with its argument list in the order the
// export takes it. Numbers are passed as pointers to int32, float (REAL*4) or double;
// texts as pointers to their bytes, with their lengths appended by value in order.

#include <string>
#include <string_view>
#include <vector>

namespace zov::host {

enum class ArgumentKind { Int32, Float32, Float64, Text };

struct ExportArgument {
    ArgumentKind kind;
    std::string name;
    bool output = false; // an integer the export sets (shown after the run)
};

struct ExportEntry {
    std::string name;    // exact export name
    std::string library; // library name without "lib" and ".so"
    std::vector<ExportArgument> arguments;
};

// The whole table, in library order.
const std::vector<ExportEntry>& exportTable();
// The entry of `name` (exact spelling), or null.
const ExportEntry* findExport(std::string_view name);
// "i" "f" "d" "t" and the argument's name, for --list.
std::string describeArgument(const ExportArgument& argument);

} // namespace zov::host
