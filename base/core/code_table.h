#pragma once
// The code table: every point code's symbology (colours, line and fill styles, symbol,
// text font and size, scale range, DSFL codes, geometry type, feature name, snapping,
// locking, priority). Held sorted by code so every drawn object finds its entry by binary
// search. Files (".kod") come in two layouts: the line layout this program writes, and the
// read-only column layout whose "!TYP" ... "!DSF" key lines give the start columns.

#include "platform/system_path.h"

#include <string>
#include <string_view>
#include <vector>

namespace zov::base {

// One entry. Integers are 32-bit, reals doubles; -999 / -999.999 mark a missing value.
struct table_type {
    std::string kode;    // the code (key), up to 10 characters
    std::string beskriv; // description, up to 20
    int antal = 0;       // objects using the code (kept by the model)
    bool vis = false;    // the code is shown
    double minScale = 0, maxScale = 0;
    std::string dsfl_k, dsfl_u;
    int accu = 0; // read and written back unchanged
    int level = 0;
    int color = 0, color_org = 0;
    int lineWidth = 0, lineStyle = 0;
    int fontNr = 0;
    std::string cell; // cell name of CAD exchange
    std::string symb; // symbol name
    int symbColor = 0, symbColor_org = 0;
    int symbFontNr = 0; // 0 none, 99 the program's own symbols
    double symbSize = 0;
    int symbType = 0; // 0 none, 1 font symbol, 2 the program's own symbol
    int textColor = 0, textColor_org = 0;
    int textFontNr = 0;
    double text_width = 0, text_height = 0;
    int textboks = 0;
    int shapeFillStyle = 0, shapeLineWidth = 0, shapeLineStyle = 0;
    int shapeLineColor = 0, shapeLineColor_org = 0, shapeFillColor = 0, shapeFillColor_org = 0;
    int lineColor1 = 0, lineColor1_org = 0, lineWidth1 = 0, lineStyle1 = 0;
    int lineColor2 = 0, lineColor2_org = 0, lineWidth2 = 0, lineStyle2 = 0,
        lineUse2 = 0; // not in the file
    int textOutline = 0, textOutLineColor = 0, textOutLineColor_org = 0;
    int geomType = 0;
    std::string feature; // feature (object class) name, up to 20
    int snapActive = 0, locked = 0, priority = 0;
};
using CodeTableEntry = table_type;

// Entries that fit in the table (1 to maxCodeTableEntries; entry 0 is the template).
inline constexpr int maxCodeTableEntries = 499;

// The template for codes not in the table and the starting value of every entry read:
// code "100", "Ikke i kodetabel", DSFL "-" "-", scales 0 to 10000000, ...
table_type codeTableTemplate();

struct CodeTable {
    std::vector<table_type> entries; // entries[0] the template, 1..codeCount the codes, sorted
    int codeCount = 0;
    bool codeTableChanged = false;
    std::string codeTableFileName;
    // False when the table in memory does not hold the whole file (a read error, or more
    // entries than fit): it is then never written over the file.
    bool completeRead = true;

    CodeTable();
    const table_type& at(int index) const { return entries[index]; }
};

// The program-wide table.
CodeTable& codeTable();

// Reads `name` (completed with qualifyFileName, kind 2) into the program-wide table.
// Missing file: "Kodetabel: <name> eksisterer ikke!" and an empty table. A read error:
// "Fejl ved filen: <name>", the entries read so far kept. More entries than fit: a message,
// the first 499 kept, and the table is not saved over the file.
void readCodeTable(std::string_view name);
// The same from a file on disk as it is named (the project's code table found there).
void readCodeTable(const platform::SystemPath& file);
// Reads the lines of a code table file into `table` (no messages); the number of entries
// that did not fit. Lines that are no code table lines (a field that is neither a number
// nor dashes, a control character, a number too wide for its columns) are left out, and
// their line numbers (from 1) go to `badLines` when given.
int readCodeTableLines(const std::vector<std::string>& lines, CodeTable& table,
                       std::vector<std::size_t>* badLines = nullptr);

enum class CodeTableWrite { Written, Refused, Failed };
// Writes the header, "999" and, when asked, every entry; clears codeTableChanged.
// Refused (nothing written) for a table that was not read whole, and when codes would be
// cut to the file's six characters (a code with a blank takes two of them for its quotes)
// and the user says no; Failed after
// "Fejl ved filen: <name>".
CodeTableWrite writeCodeTable(std::string_view name, bool writeEntries);
// The lines writeCodeTable writes, with the given date text ("YYYY.MM.DD").
std::vector<std::string> formatCodeTableLines(const CodeTable& table, bool writeEntries,
                                              std::string_view date);

// One line of the line layout into `entry` (fields not in the line stay undefined); false
// when a field is missing or malformed.
bool parseCodeTableLine(std::string_view line, table_type& entry);
std::string formatCodeTableLine(const table_type& entry);

// Sorts entries first..last by trimmed code, ordinally (case-sensitive); entries of one
// code keep their order.
void sortCodeTable(int first, int last, CodeTable& table = codeTable());

// Binary search for the trimmed code: index 1..codeCount, or 0 when not found.
int findCode(std::string_view code, bool& found, const CodeTable& table = codeTable());
// Linear search by feature name (trimmed, Danish upper case): the first match.
int findCodeByFeature(std::string_view feature, bool& found, const CodeTable& table = codeTable());

// Adds an entry in code order; false (table unchanged) when the table is full or the code is
// already there. Sets codeTableChanged.
bool insertCodeEntry(const table_type& entry, CodeTable& table = codeTable());

// The key of the code table for a point code under a code system (types 1 to 4).
std::string codeTableKey(std::string_view code, int codeSystemType, int codeLength);
// The same under the project's code system (settings()).
std::string codeTableKey(std::string_view code);

struct CodeSuffix {
    char geometryDigit = '0'; // '0' to '9'
    char secondDigit = '0';
};
CodeSuffix splitCodeSuffix(std::string_view code, int codeSystemType, int codeLength);
CodeSuffix splitCodeSuffix(std::string_view code);

// The header line of a written table.
std::string codeTableHeader(std::string_view date);

} // namespace zov::base
