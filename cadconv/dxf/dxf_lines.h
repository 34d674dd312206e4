#pragma once
// The lines of the drawing as the catalogue-to-DXF export lays them out: every line of
// the DXF channel goes through `DxfLines`, which lays it out in the drawing's gathered
// block. A group is a group-code line, three characters wide (I3), and a value line,
// left-justified; every line is cut to 80 characters with its trailing blanks removed,
// an all-blank line written as one blank, and ended by CR LF. Why the layout is shaped
// as it is stands at the top of dxf_lines.cpp.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zov::cadconv::dxf {

inline constexpr int kDxfChannel = 18;

// The lines of one entity, or of any other part of the drawing, laid out straight into
// the drawing's gathered block: room is taken once for an entity of usual size and
// again only when the lines run past it. While one is alive nothing else writes the
// drawing. A failed write ends the run.
class DxfLines {
public:
    DxfLines();
    ~DxfLines(); // the lines become part of the drawing, unless the run is ending
    DxfLines(const DxfLines&) = delete;
    DxfLines& operator=(const DxfLines&) = delete;

    // Lines already laid out, each ended by CR LF (see `appendDxfGroup`).
    void prelaid(std::string_view lines) {
        if (lines.size() > static_cast<std::size_t>(m_end - m_out)) {
            prelaidApart(lines);
            return;
        }
        if (!lines.empty())
            std::memcpy(m_out, lines.data(), lines.size());
        m_out += lines.size();
    }
    // One line of text without a group code (a line of the header template).
    void line(std::string_view text);
    // A group with a text value.
    void text(int groupCode, std::string_view text);
    // A group with a real value as `dxfReal(value, width)` gives it.
    void real(int groupCode, double value, int width);
    // A group with an integer value as I15 gives it, left-justified.
    void integer(int groupCode, std::int32_t value);

private:
    void reserve(std::size_t size);
    void more(std::size_t size);
    void prelaidApart(std::string_view lines);
    void realApart(int groupCode, double value, int width);
    char* m_out;
    char* m_end;
};

// A line as it is written: cut to 80 characters, trailing blanks removed, all blank as
// one blank.
std::string_view dxfLine(std::string_view text);

// A group laid out as `DxfLines::text` lays it out, appended to `block`, for lines that
// repeat (the common start of entities) and are then written with `DxfLines::prelaid`.
void appendDxfGroup(std::string& block, int groupCode, std::string_view text);

// A real as F`width`.6, left-justified; a value too wide for the field in full.
std::string dxfReal(double value, int width);

// The gathered block: `flushDxf` writes what is gathered (before the file is ended or
// closed), `discardDxf` drops what a run before left behind.
void flushDxf();
void discardDxf();

} // namespace zov::cadconv::dxf
