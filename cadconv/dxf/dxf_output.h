#pragma once
// The DXF line writer of the catalogue-to-DXF export: every line of the drawing goes
// through `_wrdxf_` onto the DXF channel, group-code lines three characters wide, value
// lines left-justified. Numbers never depend on the locale and never print as
// asterisks: a value too wide for its Fortran field is written in full instead.

#include <cstdint>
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

// The group-0 lines that name an entity, then two such blocks, in one copy.
void writeEntityStart(std::string_view entity, std::string_view block, std::string_view more = {});

// A real as F`width`.6, left-justified; a value too wide for the field in full.
std::string dxfReal(double value, int width);

void _wr_dxf_real_(int groupCode, double value);       // value F18.6
void _wr_dxf_real15_(int groupCode, double value);     // value F15.6 (radii, angles, heights)
void _wr_dxf_int_(int groupCode, std::int32_t value);  // value I15
void _wr_dxf_chr_(int groupCode, std::string_view text);

void _wr_sec_hdr_(std::string_view name);
void _wr_sec_end_();
void _wr_tab_hdr_(std::string_view name);
void _wr_tab_end_();

} // namespace zov::cadconv::dxf
