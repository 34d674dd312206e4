#pragma once
// kelu2.par: the instrument communication table, 10 rows of 14 blank-separated fields.
// In the project folder, or in the folder of kelu.par entry 228 when not blank and the file
// exists there.

#include <array>
#include <string>
#include <vector>

namespace zov::base {

struct zovcomm_type {
    std::string active, besk, databit, parity, stopbit, comnr, baud, acknack, ack, nack, defext,
        cts, pads, ilev;
};

inline constexpr int instrumentRowCount = 10;

struct InstrumentTable {
    std::array<zovcomm_type, instrumentRowCount + 1>
        rows; // 1 to 10; "2" in `active` marks the current one
    int rowsRead = 1;
    std::string fileName;
};

InstrumentTable& instrumentTable();

// The defaults of every row; row 1 current.
void defaultInstrumentTable(InstrumentTable& table);
// Each non-blank line replaces one row from row 1 on (at most 10). Tokens are read as the
// token reader does (letters upper-cased); the description keeps its case, and a quoted
// description may hold blanks.
void parseInstrumentLines(const std::vector<std::string>& lines, InstrumentTable& table);
// 10 lines: each field after one blank; the description left-justified in 40, baud
// right-justified in 6, ack, nack, defext and ilev in 3. A field that is empty or holds a
// separator is quoted, so it reads back as one field.
std::vector<std::string> formatInstrumentLines(const InstrumentTable& table);

// 0, or 1 after "Filen <name> kan ikke åbnes !" (the defaults stay).
int readInstrumentTable();
// False after "Fejl ved filen: <name>".
bool writeInstrumentTable();

} // namespace zov::base
