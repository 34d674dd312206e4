#pragma once
// A MicroStation V7 cell library and the placement of its cells as point
// symbols: a placed cell is a cell header (type 2) followed by copies of the
// library cell's members, moved to the insertion point, scaled by the code
// table's two sizes (percent) and turned by the cell's rotation.
//
// Every member is turned with the cell (lines, strings and shapes as well as
// ellipse, arc and text origins), so a rotated cell is drawn as the header's
// matrix says, and every member gets a range computed from what is written.

#include "cadconv/dgn_reader.h"
#include "cadconv/dgn_writer.h"

#include <string>
#include <vector>

namespace zov::cadconv {

inline constexpr std::size_t kMaxCells = 500;
// The scale 1 of a cell matrix element.
inline constexpr double kCellMatrixScale = 214748.95846755145;

struct CellPlacement {
    Point3 at;           // insertion point, UOR
    double rotation = 0; // radians, counter-clockwise
    double scaleX = 100; // percent of the library cell
    double scaleY = 100;
    int level = 1;          // level of the code row (header mask and members)
    DgnSymbology symbology; // colour, weight and style of the record
};

class DgnCellLibrary {
public:
    // An empty library: every placement writes nothing.
    DgnCellLibrary() = default;
    // Indexes the library (at most 500 cells, in library order).
    explicit DgnCellLibrary(std::vector<std::uint8_t> bytes);

    bool empty() const { return m_cells.empty(); }
    bool is3d() const { return m_is3d; }
    const std::vector<std::string>& names() const { return m_names; }
    // Index of the first cell with exactly this name (trimmed), or -1.
    int find(const std::string& name) const;

    // Places cell `index` through the writer (its dimension and output). A member
    // that cannot be encoded or is of a type a cell may not hold ends the cell
    // there: the members before it are written and `problem` holds a listing line.
    // Returns false, writing nothing, for an unknown index or a header that cannot
    // be encoded.
    bool place(int index, const CellPlacement& placement, DgnElementWriter& writer,
               std::string& problem) const;

private:
    std::string fixedName(int index) const;

    struct Cell {
        std::size_t position = 0;
        DgnElement header;
        std::vector<DgnElement> members;
    };
    std::vector<Cell> m_cells;
    std::vector<std::string> m_names;
    bool m_is3d = false;
};

} // namespace zov::cadconv
