#pragma once
// The 3D code table: for every point code the object type, colour, texture or model
// file and numbers of the 3D objects its points become, read from and written to the
// "#3D" code-table file (one entry a line, the entry lines of base/core/material_line.h).
//
// Slot 0 always holds the defaults; entries occupy slots 1 to count() (at most 1024).
// A file whose lines could not all be taken (a line that does not read, more entries
// than the table holds) is never written over: saving it would lose the lines not read.

#include "base/core/material_line.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zov::viewer3d {

using zov::base::table_data_3d;

inline constexpr int maxCodeTable3DEntries = 1024;

// The defaults of a slot: "POLYGON", code slot + 100 ("100" for slot 0), colour 0, file
// "-", scale 1, direction (1, 0, 0), texture corners (0,0) (1,0) (1,1) (0,1) (0,0),
// no texture material, pickable.
table_data_3d defaultEntry3D(int slot);

struct CodeTable3DRead {
    int entries = 0;
    bool complete = true; // every line was taken
    int badEntry = 0;     // 1-based entry number of the line that failed; 0: none
    std::string badLine;
    int ignoredLines = 0; // entry lines after the 1024th
};

class CodeTable3D {
public:
    CodeTable3D();

    // All slots to their defaults, count 0.
    void reset();
    int count() const { return m_count; }
    table_data_3d& entry(int slot) { return m_slots.at(static_cast<std::size_t>(slot)); }
    const table_data_3d& entry(int slot) const {
        return m_slots.at(static_cast<std::size_t>(slot));
    }
    // Appends an entry; false (nothing changed) when the table is full.
    bool append(const table_data_3d& entry);
    // The count after the slots were filled in place (0 to 1024).
    void setCount(int count);

    // The first entry (slot 1 upwards) whose code is `code` with its blanks trimmed; 0 when
    // there is none.
    int find(std::string_view code) const;

    // Fills the table from file lines ("#3D" lines skipped, every other line one entry).
    // An entry line that does not read empties the table (count 0).
    CodeTable3DRead readLines(const std::vector<std::string>& lines);
    // The file's lines: header, then the entries.
    std::vector<std::string> formatLines(std::string_view date) const;

    // read_mat_map: reads fileName(). A missing file gives an empty table without a
    // message; a failed read shows "Fejl i filen: <file>" and the entry number with its
    // line, and empties the table.
    void read_mat_map();
    // save3DCodeTable: writes the table over fileName() (never over a file that did not
    // read whole) and shows "\"<file>\" gemt !"; false with "Filen <file> kan ikke gemmes !"
    // when the file cannot be written.
    bool save3DCodeTable();

    std::string fileName;      // codeTable3DFileName
    std::string libraryFolder; // the 3D library folder (kelu.par entry 238)
    bool loaded = false;       // codeTable3DLoaded: the file was opened for reading
    bool changed = false;      // codeTable3DChanged
    // False after a read that did not take every line of the file.
    bool readWhole = true;

private:
    std::array<table_data_3d, maxCodeTable3DEntries + 1> m_slots;
    int m_count = 0;
};

// The header line: "999   ZOV kodetabel V6 (YYYY.MM.DD) #3D".
std::string codeTable3DHeader(std::string_view date);

} // namespace zov::viewer3d
