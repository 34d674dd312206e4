#pragma once
// The DXF line writer of the catalogue-to-DXF export: every line of the drawing goes
// through `_wrdxf_` onto the DXF channel, group-code lines three characters wide, value
// lines left-justified. Numbers never depend on the locale and never print as
// asterisks: a value too wide for its Fortran field is written in full instead.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zov::cadconv::dxf {

inline constexpr int kDxfChannel = 18;

// Writes one line: cut to 80 characters, trailing blanks removed, leading blanks kept;
// an all-blank line is written as one blank. A failed write ends the run.
void _wrdxf_(int channel, std::string_view text);

// Lines of the drawing channel are gathered and written in blocks: `flushDxf` writes
// what is gathered (before the file is ended or closed), `discardDxf` drops what a
// run before left behind.
void flushDxf();
void discardDxf();

// Lines laid out in memory as `_wrdxf_` writes them, each ended by CR LF, for a block
// that repeats (the common start of entities); `_wrdxf_block_` writes such a block.
void appendDxfGroup(std::string& block, int groupCode, std::string_view text);
void _wrdxf_block_(std::string_view block);

// The lines of one entity laid out straight into the drawing's gathered block, as the
// writers below lay them out: room is taken once for an entity of usual size and again
// only when the lines run past it. While one is alive nothing else writes the drawing.
class DxfLines {
public:
    DxfLines();
    ~DxfLines(); // the lines become part of the drawing, unless the run is ending
    DxfLines(const DxfLines&) = delete;
    DxfLines& operator=(const DxfLines&) = delete;

    // Lines already laid out, each ended by CR LF.
    void prelaid(std::string_view lines) {
        if (lines.size() > static_cast<std::size_t>(m_end - m_out)) {
            prelaidApart(lines);
            return;
        }
        if (!lines.empty())
            std::memcpy(m_out, lines.data(), lines.size());
        m_out += lines.size();
    }
    // As _wr_dxf_real_ (width 18) and _wr_dxf_real15_ (15) write them.
    void real(int groupCode, double value, int width);
    // As _wr_dxf_chr_ writes it.
    void text(int groupCode, std::string_view text);

private:
    void reserve(std::size_t size);
    void more(std::size_t size);
    void prelaidApart(std::string_view lines);
    void realApart(int groupCode, double value, int width);
    char* m_out;
    char* m_end;
};

// A real as F`width`.6, left-justified; a value too wide for the field in full.
std::string dxfReal(double value, int width);

void _wr_dxf_real_(int groupCode, double value);      // value F18.6
void _wr_dxf_real15_(int groupCode, double value);    // value F15.6 (radii, angles, heights)
void _wr_dxf_int_(int groupCode, std::int32_t value); // value I15
void _wr_dxf_chr_(int groupCode, std::string_view text);

void _wr_sec_hdr_(std::string_view name);
void _wr_sec_end_();
void _wr_tab_hdr_(std::string_view name);
void _wr_tab_end_();

} // namespace zov::cadconv::dxf
