#pragma once
// The DXF line writer of the catalogue-to-DXF export: every line of the drawing goes
// onto the DXF channel through `DxfLines` (dxf_lines.h), group-code lines three
// characters wide, value lines left-justified. Numbers never depend on the locale and
// never print as asterisks: a value too wide for its Fortran field is written in full
// instead.

#include "cadconv/dxf/dxf_lines.h"

#include <cstdint>
#include <string_view>

namespace zov::cadconv::dxf {

// Writes one line: cut to 80 characters, trailing blanks removed, leading blanks kept;
// an all-blank line is written as one blank. A failed write ends the run.
void _wrdxf_(int channel, std::string_view text);

void _wr_dxf_real_(int groupCode, double value);      // value F18.6
void _wr_dxf_real15_(int groupCode, double value);    // value F15.6 (radii, angles, heights)
void _wr_dxf_int_(int groupCode, std::int32_t value); // value I15
void _wr_dxf_chr_(int groupCode, std::string_view text);

void _wr_sec_hdr_(std::string_view name);
void _wr_sec_end_();
void _wr_tab_hdr_(std::string_view name);
void _wr_tab_end_();

} // namespace zov::cadconv::dxf
