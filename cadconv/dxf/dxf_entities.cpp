#include "cadconv/dxf/dxf_entities.h"

#include "cadconv/dxf/dxf_output.h"
#include "complib/fortran_format.h"
#include "complib/missing_values.h"
#include "complib/text.h"

#include <array>

namespace zov::cadconv::dxf {

using namespace zov::complib;

namespace {

void writeCoordinates(DxfLines& out, const ExportState& s, int base, double x, double y,
                      double height) {
    out.real(base, x * s.scale, 18);
    out.real(base + 10, y * s.scale, 18);
    // A missing height has no group at all: a 0.0 would come back as a real height.
    if (s.hasHeights && !_miss_real_(height))
        out.real(base + 20, height * s.scale, 18);
}

constexpr double kDegreesPerRadian = 180.0 / kPi;

// The text without its leading and trailing blanks.
std::string_view justifiedView(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : trimRight(text.substr(first));
}

// `_conv_level_` without a string per entity: a named level views its table entry, a
// numbered one is formatted into `field`.
std::string_view levelName(const ExportState& s, std::array<char, 10>& field) {
    for (const LevelName& entry : s.levels)
        if (entry.level == s.current.level)
            return justifiedView(entry.name);
    formatITo(field.data(), 10, s.current.level);
    return justifiedView(std::string_view(field.data(), field.size()));
}

} // namespace

std::string _conv_level_(const ExportState& s) {
    std::array<char, 10> field;
    return std::string(levelName(s, field));
}

std::string_view _dxf_style_(std::int32_t style) {
    static constexpr std::array<std::string_view, 9> names = {"CONTINUOUS", "DOT",     "HIDDEN",
                                                              "DASHED",     "DASHDOT", "PHANTOM",
                                                              "DIVIDE",     "CENTER",  "BORDER"};
    return style >= 0 && style <= 8 ? names[static_cast<std::size_t>(style)] : names[0];
}

namespace {

// The lines after the entity name in the common start of an entity, for the current
// symbology. Entities in a row mostly share their symbology: its lines are laid out once.
const std::string& symbologyLines(ExportState& s) {
    ExportState::EntityStart& start = s.entityStart;
    if (!start.valid || start.level != s.current.level || start.style != s.current.style ||
        start.colour != s.current.colour) {
        start.lines.clear();
        appendDxfGroup(start.lines, 100, "AcDbEntity");
        std::array<char, 10> level;
        appendDxfGroup(start.lines, 8, levelName(s, level));
        appendDxfGroup(start.lines, 6, _dxf_style_(s.current.style));
        std::array<char, 3> colour;
        formatITo(colour.data(), 3, s.current.colour);
        appendDxfGroup(start.lines, 62,
                       justifiedView(std::string_view(colour.data(), colour.size())));
        start.level = s.current.level;
        start.style = s.current.style;
        start.colour = s.current.colour;
        start.valid = true;
    }
    return start.lines;
}

// The common start of an entity: `name` its group-0 lines and `subclass` the lines
// after the symbology, both laid out.
void startEntity(DxfLines& out, ExportState& s, std::string_view name, std::string_view subclass) {
    out.prelaid(name);
    out.prelaid(symbologyLines(s));
    out.prelaid(subclass);
}

} // namespace

void _wr_ele_hdr_(ExportState& s, std::string_view entity, std::string_view subclass) {
    DxfLines out;
    out.text(0, entity);
    startEntity(out, s, {}, subclass);
}

void _wr_coord10_(const ExportState& s, double x, double y, double height) {
    DxfLines out;
    writeCoordinates(out, s, 10, x, y, height);
}

void _wr_coord11_(const ExportState& s, double x, double y, double height) {
    DxfLines out;
    writeCoordinates(out, s, 11, x, y, height);
}

void _wdxf_symbol_(ExportState& s, double x, double y, double height) {
    DxfLines out;
    startEntity(out, s, "  0\r\nPOINT\r\n", "100\r\nAcDbPoint\r\n");
    writeCoordinates(out, s, 10, x, y, height);
}

void _wr_line_(ExportState& s, const Vertex& a, const Vertex& b) {
    DxfLines out;
    startEntity(out, s, "  0\r\nLINE\r\n", "100\r\nAcDbLine\r\n");
    writeCoordinates(out, s, 10, a.x, a.y, a.height);
    writeCoordinates(out, s, 11, b.x, b.y, b.height);
}

void _wdxf_str_(ExportState& s, const std::vector<Vertex>& vertices, bool closed) {
    if (vertices.empty())
        return;
    if (vertices.size() == 1) {
        _wdxf_symbol_(s, vertices[0].x, vertices[0].y, vertices[0].height);
        return;
    }
    if (vertices.size() == 2) {
        _wr_line_(s, vertices[0], vertices[1]);
        return;
    }
    const bool heights = s.hasHeights;
    DxfLines out;
    startEntity(out, s, "  0\r\nPOLYLINE\r\n",
                heights ? "100\r\nAcDb3dPolyline\r\n" : "100\r\nAcDb2dPolyline\r\n");
    out.prelaid(" 66\r\n1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n");
    out.prelaid(heights ? (closed ? " 70\r\n9\r\n" : " 70\r\n8\r\n")
                        : (closed ? " 70\r\n1\r\n" : " 70\r\n0\r\n"));
    const std::string_view vertexClass =
        heights ? "100\r\nAcDbVertex\r\n100\r\nAcDb3dPolylineVertex\r\n"
                : "100\r\nAcDbVertex\r\n100\r\nAcDb2dVertex\r\n";
    for (const Vertex& v : vertices) {
        startEntity(out, s, "  0\r\nVERTEX\r\n", vertexClass);
        writeCoordinates(out, s, 10, v.x, v.y, v.height);
        if (heights && !_miss_real_(v.height))
            out.prelaid(" 70\r\n32\r\n");
    }
    out.prelaid("  0\r\nSEQEND\r\n");
}

void _wdxf_cir_(ExportState& s, double x, double y, double height, double radius) {
    DxfLines out;
    startEntity(out, s, "  0\r\nCIRCLE\r\n", "100\r\nAcDbCircle\r\n");
    writeCoordinates(out, s, 10, x, y, height);
    out.real(40, radius * s.scale, 15);
}

void _wdxf_arc_(ExportState& s, double x, double y, double height, double radius, double start,
                double end) {
    DxfLines out;
    startEntity(out, s, "  0\r\nARC\r\n", "100\r\nAcDbCircle\r\n");
    writeCoordinates(out, s, 10, x, y, height);
    out.real(40, radius * s.scale, 15);
    out.prelaid("100\r\nAcDbArc\r\n");
    out.real(50, start * kDegreesPerRadian, 15);
    out.real(51, end * kDegreesPerRadian, 15);
}

void _wdxf_text_(ExportState& s, double x, double y, double height) {
    DxfLines out;
    startEntity(out, s, "  0\r\nTEXT\r\n", "100\r\nAcDbText\r\n");
    writeCoordinates(out, s, 10, x, y, height);
    out.real(40, s.current.textHeight * 0.01, 15);
    out.text(1, trimRight(s.text));
    out.real(50, s.textRotationDegrees, 15);
    out.prelaid("  7\r\nSTANDARD\r\n");
}

void _wr_levtab_(const ExportState& s) {
    _wr_tab_hdr_("LAYER");
    const int count = s.levelTableLoaded ? static_cast<int>(s.levels.size()) : kLevelEntries;
    _wr_dxf_int_(70, count);
    for (int i = 1; i <= count; ++i) {
        _wr_dxf_chr_(0, "LAYER");
        _wr_dxf_chr_(100, "AcDbLayerTableRecord");
        _wr_dxf_chr_(2, s.levelTableLoaded
                            ? justifiedView(s.levels[static_cast<std::size_t>(i - 1)].name)
                            : justifiedView(formatI(i, 2)));
        _wr_dxf_chr_(70, "    64");
        _wr_dxf_chr_(62, "7");
        _wr_dxf_chr_(6, "CONTINUOUS");
    }
    _wr_tab_end_();
}

void _wr_blotab_() {
    _wr_sec_hdr_("BLOCKS");
    _wr_sec_end_();
}

} // namespace zov::cadconv::dxf
