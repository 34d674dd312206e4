#pragma once
// The grid of "Koder/Materialer" as texts (one row per code-table entry, seventeen
// columns) and back, and the visibility of codes that "Koder" switches. No Qt.

#include "viewer3d/core/code_table_3d.h"
#include "viewer3d/core/scene_builder.h"

#include <array>
#include <string>
#include <vector>

namespace zov::viewer3d {

inline constexpr int codeGridColumns = 17;
using CodeGridRow = std::array<std::string, codeGridColumns>;

// The column headers "Kode", "Type", "Farve" ... "Lok" (Windows-1252).
const std::array<std::string, codeGridColumns>& codeGridHeaders();
// Entry slot as a row: colour "$" and 8 hexadecimal digits, numbers with 2 decimals.
CodeGridRow codeGridRow(const table_data_3d& entry);
std::vector<CodeGridRow> codeGridRows(const CodeTable3D& table);
// The row "&Indsæt" puts in: "999", "POLYGON", "$000000FF", "-", "1.0", "0.0" ..., "1".
CodeGridRow insertedCodeRow();

// Takes the rows into the table from the first row up to the first whose code is blank.
// A colour or number that does not convert stops there with its message: the rows before
// it are in the table, the count is unchanged. Empty on success.
std::string takeCodeGrid(const std::vector<CodeGridRow>& rows, CodeTable3D& table);

// The vis flag of the first used code of that slot; true when there is none.
bool codeVisible(const std::vector<code_type>& usedCodes, int slot);
// A line of "Koder": the code, " (p)" when pickable.
std::string usedCodeLine(const code_type& code);

} // namespace zov::viewer3d
