#pragma once
// The element pass of the catalogue-to-design-file conversion: point and text
// records, in catalogue order, become design-file elements by the geometry
// digit of their codes. A single point (digit 0) becomes a cell, a symbol
// character or a point; vertices (1 line, 2 curve) become line strings,
// curves, shapes and complex chains or shapes; arc points (3) become arcs and
// circles; 7 turns the single point before it, 8 closes a figure, 9 ends an
// open one. Consecutive records of one code key form one element.
//
// Nothing read is lost: a figure still open at the end of the catalogue, or
// broken by a record of another kind, is written as an open figure; arcs that
// do not define a circle are written as points or a polyline, with a listing
// line. A part holds at most 92 vertices; longer strings continue in further
// members that share their junction points.

#include "cadconv/dgn_cell_library.h"
#include "cadconv/dgn_code_table.h"
#include "cadconv/dgn_writer.h"

#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace zov::cadconv {

// One convertible catalogue record, in design-file space (UOR, after offsets
// and axis orientation). A catalogue's records are held all at once and read twice,
// so a record stays small: no string of its own, a text's own fields beside it.
struct PassRecord {
    Point3 p;
    int digit = 0; // geometry digit; 10 for texts
    int key = -1;  // the code-table key, as its index among the catalogue's distinct keys
    int row = -1;  // code-table row of the key (the default row when unknown)
    int line = 0;  // record number in the catalogue, for listing lines
    int text = -1; // texts: the index of its PassText
    bool isText = false;
};

// A text record's text, its rotation in the design file (radians), its size (cm; 0
// takes the code row's sizes) and IGDS justification.
struct PassText {
    std::string characters;
    double rotation = 0;
    double size = 0;
    int justification = 2;
};

struct PassSettings {
    DgnWriterSettings writer;
    double closingDistance = 100; // UOR (entry 120 times UOR per metre)
    bool closingTest = false;     // entry 119
    int axisOrientation = 2;      // entry 116
    char symbolKind = '1';        // entry 206: '1' cells, '2' symbol characters, '0' by font
    bool vertexSymbols = true;    // entry 216
    bool symbolCentred = true;    // entry 125 is "2"
};

class Zov2MstElementPass {
public:
    // `outputs` holds one word stream per theme of the code table (index 0 the
    // main design file); `used` is set for every stream that gets an element.
    Zov2MstElementPass(const PassSettings& settings, const MstCodeTable& table,
                       const DgnCellLibrary& cells, std::vector<DgnWordStream*> outputs,
                       std::vector<bool>& used, DgnElementCounts& counts,
                       std::function<void(const std::string&)> listing);

    void run(std::span<const PassRecord> records, const std::vector<PassText>& texts = {});

    // Maximum vertices of one part (a member of a complex element).
    static constexpr std::size_t kPartVertices = 92;
    // Maximum vertices of one element, parts and shared junctions included.
    static constexpr std::size_t kElementVertices = 10000;

private:
    struct Part {
        std::size_t first, last; // 0-based indices into m_vertices
        int digit;
    };
    const MstCodeRow& rowOf(const PassRecord& r) const;
    void select(const PassRecord& r);
    bool peek(std::size_t at, const PassRecord*& r) const;
    // The next record when it is a vertex of the figure of `key`; texts in
    // between are written first.
    bool peekVertex(int key, const PassRecord*& r) {
        // Mostly the next vertex of the figure, or the end of it.
        if (m_next >= m_records.size())
            return false;
        r = &m_records[m_next];
        if (!r->isText)
            return r->key == key && isVertexDigit(r->digit);
        return peekVertexBehindTexts(key, r);
    }
    bool peekVertexBehindTexts(int key, const PassRecord*& r);
    static bool isVertexDigit(int d) { return d == 1 || d == 2 || d == 3 || d == 8 || d == 9; }

    void singlePoint(const PassRecord& r);
    void text(const PassRecord& r);
    void string(const PassRecord& r, bool skipFirstSymbol);
    void arc(const PassRecord& r, bool skipFirstSymbol);
    void writeFigure(bool closed);
    void pointAt(const Point3& p);
    void polyline(const std::vector<Point3>& points);
    void symbolAt(const PassRecord& r);
    // Whether a vertex gets a symbol (a cell or a symbol character) at all.
    bool hasVertexSymbol(const PassRecord& r) const {
        return m_settings.vertexSymbols && !rowOf(r).cellName.empty();
    }
    bool placeCell(const PassRecord& r, const MstCodeRow& row, double rotation);
    void symbolText(const PassRecord& r, const MstCodeRow& row, double rotation);

    PassSettings m_settings;
    const MstCodeTable& m_table;
    const DgnCellLibrary& m_cells;
    std::vector<DgnWordStream*> m_outputs;
    std::vector<bool>& m_used;
    std::function<void(const std::string&)> m_listing;
    DgnElementWriter m_writer;

    std::span<const PassRecord> m_records;
    const std::vector<PassText>* m_texts = nullptr;
    std::size_t m_next = 0; // index of the next record to read
    std::vector<Point3> m_vertices;
    std::vector<Part> m_parts;
    int m_line = 0;
    bool m_restart = false; // the record stepped back to starts the next element, symbol placed
    std::set<std::string> m_missingCells;
    bool m_haveArcPoint = false;
    Point3 m_arcPoint;
};

// Whether three points define a circle; its centre and radius when they do.
bool circleThrough(const Point3& a, const Point3& b, const Point3& c, Point3& centre,
                   double& radius);

} // namespace zov::cadconv
