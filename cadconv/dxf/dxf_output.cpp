#include "cadconv/dxf/dxf_output.h"

#include "complib/files.h"
#include "complib/fortran_format.h"
#include "complib/run_state.h"
#include "complib/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zov::cadconv::dxf {

using namespace zov::complib;

namespace {

std::string_view leftJustified(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

void writeGroupCode(int groupCode) {
    _wrdxf_(kDxfChannel, formatI(groupCode, 3));
}

} // namespace

void _wrdxf_(int channel, std::string_view text) {
    if (text.size() > 80)
        text = text.substr(0, 80);
    text = trimRight(text);
    if (text.empty())
        text = " ";
    if (!writeLine(channel, text))
        _skrerr_();
}

std::string dxfReal(double value, int width) {
    // Formatted on the stack: a drawing writes several reals per point.
    std::array<char, 64> field{};
    const std::size_t w = static_cast<std::size_t>(std::clamp(width, 1, 64));
    formatFTo(field.data(), static_cast<int>(w), value, 6);
    const std::string_view fixed(field.data(), w);
    if (fixed.find('*') == std::string_view::npos)
        return std::string(leftJustified(fixed));
    // Too wide for the field: the shortest text that reads back as the same value.
    // A reader takes "1e+20" as well as digits; NaN and infinity never reach here.
    std::array<char, 64> buffer{};
    const double shown = std::isfinite(value) ? value : 0.0;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), shown);
    return std::string(buffer.data(), result.ptr);
}

void _wr_dxf_real_(int groupCode, double value) {
    writeGroupCode(groupCode);
    _wrdxf_(kDxfChannel, dxfReal(value, 18));
}

void _wr_dxf_real15_(int groupCode, double value) {
    writeGroupCode(groupCode);
    _wrdxf_(kDxfChannel, dxfReal(value, 15));
}

void _wr_dxf_int_(int groupCode, std::int32_t value) {
    writeGroupCode(groupCode);
    _wrdxf_(kDxfChannel, leftJustified(formatI(value, 15)));
}

void _wr_dxf_chr_(int groupCode, std::string_view text) {
    writeGroupCode(groupCode);
    _wrdxf_(kDxfChannel, text);
}

void _wr_sec_hdr_(std::string_view name) {
    _wr_dxf_chr_(0, "SECTION");
    _wr_dxf_chr_(2, name);
}

void _wr_sec_end_() {
    _wr_dxf_chr_(0, "ENDSEC");
}

void _wr_tab_hdr_(std::string_view name) {
    _wr_dxf_chr_(0, "TABLE");
    _wr_dxf_chr_(2, name);
}

void _wr_tab_end_() {
    _wr_dxf_chr_(0, "ENDTAB");
}

} // namespace zov::cadconv::dxf
