#pragma once
// The catalogue code of a design-file element: its symbology (level, colour,
// style, weight, font and cell name) is looked up in the code table, or a new
// code-table row is made for it when the conversion builds a new table, and the
// project's code system appends the geometry digit of the vertex kind (code
// systems 1, 3 and 4), or a line number and curve marks (code system 2).

#include "cadconv/dgn_code_table.h"

#include <functional>
#include <string>

namespace zov::cadconv {

struct ElementSymbologyKey {
    int level = 0;
    int colour = 0;
    int style = 0;
    int weight = 0;
    int font = 0;         // texts and symbols; 0 for other elements
    std::string cellName; // cell name, symbol character, or blank
    int textHeight = 0;   // of the last text read, for new rows
    int textWidth = 0;
};

struct CodeSystemSettings {
    int type = 1;                                     // kelu.par entry 70
    int codeLength = 3;                               // entry 11
    std::string missingFiller = std::string(20, '-'); // entry 3
    bool filterOn = false;                            // entry 79 (silences the "Ingen kode" lines)
};

class DgnCodeDeriver {
public:
    // `newRow` is called for every row made in build mode (to append it to the
    // code-table file at once); `listing` gets the lines for symbologies
    // without a row.
    DgnCodeDeriver(MstCodeTable& table, const CodeSystemSettings& settings, bool buildMode,
                   std::function<void(const MstCodeRow&)> newRow,
                   std::function<void(const std::string&)> listing);

    // The code (at most 10 characters) of an element for vertex kind `kind`;
    // kinds 10 and 17 look up by cell name and become 0 and 7. `recordCount`
    // is the number of records written so far (for the listing line).
    std::string code(const ElementSymbologyKey& element, int& kind, int recordCount);

    // True when a code is the missing-code marker.
    bool isMissing(const std::string& code) const;

private:
    int findRow(const ElementSymbologyKey& e, bool byCell) const;
    int makeRow(const ElementSymbologyKey& e);
    std::string withSuffix(const std::string& base, int kind);

    MstCodeTable& m_table;
    CodeSystemSettings m_settings;
    bool m_build;
    std::function<void(const MstCodeRow&)> m_newRow;
    std::function<void(const std::string&)> m_listing;
    int m_lineNumber = 300;
    int m_lastKind = 9;
    int m_curveToggle = 0;
    bool m_fullReported = false;
};

} // namespace zov::cadconv
