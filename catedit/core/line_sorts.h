#pragma once
// The three sorts of "Sortér": by point number, by code in groups of lines, and by code
// after rewriting the line suffixes of the codes ("Kode - 2").
//
// The point-number and code-suffix sorts are stable sorts by key: they give the order of
// an insertion sort that moves a line ahead only past greater keys, in O(n log n). The code
// sort is the comb sort (shrink factor 1.3) over groups of consecutive lines with equal
// keys; it is not stable, so two separate runs of one code may change places, and it is
// kept as it is because catalogues sorted by it are compared with older sorts.

#include "catedit/core/text_lines.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace zov::catedit {

// Point lines (record 6) by their point number read as a real; every other line has key 0.
// A point number that is not a number gives the message "Fejl: Punktnummer er ikke et tal: "
// followed by it, and no line moves.
std::optional<std::string> sortByPointNumber(TextLines& lines);

// Groups of lines by the code-table key of their point or text code (records 6, 10, 12);
// other lines belong to the line before them, and to the group "000" before the first
// point or text line.
void sortByCode(TextLines& lines);

// The codes of point lines rewritten: 1.1, 1.2 and 1.3 take the code of the next later
// point containing ".1", ".2" or ".3" with "11", "12" or "13" after its dot; any other code
// with ".1", ".2" or ".3" becomes "<up to the dot>91", "92" or "93"; a code without gets
// ".0". Then the lines are sorted by "A" + the second suffix digit + the code-table key.
// A rewritten code longer than the code columns would break the fixed columns: such a line
// keeps its code, and its number (from 1) is returned so the caller can name it.
std::vector<std::size_t> sortByCodeSuffix(TextLines& lines);

// The same three sorts over lines in place, for a text held whole: each gives the order of
// the lines (order[i] is the line that goes to place i) and moves none, so the caller
// builds the sorted text once. The keys are read once into one compact array, and only the
// fields the key needs are read. A line that "Kode - 2" rewrites gets its new text in
// `rewritten`, and its view points there.
std::optional<std::string> pointNumberOrder(const LineViews& lines,
                                            std::vector<std::size_t>& order);
std::vector<std::size_t> codeOrder(const LineViews& lines);
std::vector<std::size_t> codeSuffixOrder(LineViews& lines, std::deque<std::string>& rewritten,
                                         std::vector<std::size_t>& order);

// The code a point code gets from the rewriting above; `nextCode` is the code of the next
// later point line that qualifies (empty when none). Exposed for the tests.
std::string rewrittenSuffixCode(const std::string& code, const std::string& nextCode);

} // namespace zov::catedit
