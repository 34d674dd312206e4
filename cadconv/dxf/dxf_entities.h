#pragma once
// Entity writers of the catalogue-to-DXF export: the common start of every entity
// (layer, line type, colour), POINT, LINE, POLYLINE with VERTEX and SEQEND, CIRCLE,
// ARC, TEXT, the LAYER table and the empty BLOCKS section. They read the current
// symbology, scale and heights switch of the run state they are given.

#include "cadconv/dxf/dxf_export_state.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zov::cadconv::dxf {

struct Vertex {
    double x = 0, y = 0, height = 0;
};

// Layer name of the current level: the first level-table name of that level, else the
// level number.
std::string _conv_level_(const ExportState& s);
// Line type of a style 0-8; any other style is written CONTINUOUS.
std::string_view _dxf_style_(std::int32_t style);

// The common start of an entity; `subclass`, lines laid out as the writer lays them
// out (each ended by CR LF), follows it in the same copy.
void _wr_ele_hdr_(ExportState& s, std::string_view entity, std::string_view subclass = {});
void _wr_coord10_(const ExportState& s, double x, double y, double height);
void _wr_coord11_(const ExportState& s, double x, double y, double height);
void _wdxf_symbol_(ExportState& s, double x, double y, double height);
void _wr_line_(ExportState& s, const Vertex& a, const Vertex& b);
// Vertices as a LINE (two vertices) or a POLYLINE; `closed` sets flag 1. A single
// vertex is written as a POINT.
void _wdxf_str_(ExportState& s, const std::vector<Vertex>& vertices, bool closed);
void _wdxf_cir_(ExportState& s, double x, double y, double height, double radius);
// Angles in radians, written in degrees.
void _wdxf_arc_(ExportState& s, double x, double y, double height, double radius, double start,
                double end);
void _wdxf_text_(ExportState& s, double x, double y, double height);
void _wr_levtab_(const ExportState& s);
void _wr_blotab_();

} // namespace zov::cadconv::dxf
