#include "cadconv/dxf/dxf_output.h"

#include "complib/files.h"

namespace zov::cadconv::dxf {

using namespace zov::complib;

void _wrdxf_(int channel, std::string_view text) {
    if (channel == kDxfChannel) {
        DxfLines out;
        out.line(text);
        return;
    }
    if (!writeLine(channel, dxfLine(text)))
        _skrerr_();
}

void _wr_dxf_real_(int groupCode, double value) {
    DxfLines out;
    out.real(groupCode, value, 18);
}

void _wr_dxf_real15_(int groupCode, double value) {
    DxfLines out;
    out.real(groupCode, value, 15);
}

void _wr_dxf_int_(int groupCode, std::int32_t value) {
    DxfLines out;
    out.integer(groupCode, value);
}

void _wr_dxf_chr_(int groupCode, std::string_view text) {
    DxfLines out;
    out.text(groupCode, text);
}

void _wr_sec_hdr_(std::string_view name) {
    DxfLines out;
    out.text(0, "SECTION");
    out.text(2, name);
}

void _wr_sec_end_() {
    _wr_dxf_chr_(0, "ENDSEC");
}

void _wr_tab_hdr_(std::string_view name) {
    DxfLines out;
    out.text(0, "TABLE");
    out.text(2, name);
}

void _wr_tab_end_() {
    _wr_dxf_chr_(0, "ENDTAB");
}

} // namespace zov::cadconv::dxf
