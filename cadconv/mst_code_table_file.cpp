// Code-table file loading of the design-file converters (see mst_code_table_file.h).
#include "cadconv/mst_code_table_file.h"

#include "complib/code_table.h"
#include "complib/files.h"
#include "complib/point_filter.h"

namespace zov::cadconv {

namespace {

std::string blankDash(std::string_view text, bool blankDashes) {
    const std::string_view t = trimmed(text);
    if (blankDashes && !t.empty() && t.find_first_not_of('-') == std::string_view::npos)
        return {};
    return std::string(t);
}

} // namespace

bool loadCodeTable(int channel, std::string_view name, MstCodeTable& table, bool blankDashes) {
    if (complib::isChannelOpen(channel)) {
        if (!complib::initCheckedCodeTable(channel, name))
            return false;
        auto accepts = [](std::string_view code) {
            std::string c(code);
            c.resize(10, ' ');
            std::int32_t reject = 0;
            complib::_filter_("IGRTABEL", c, reject);
            return reject == 0;
        };
        std::string line;
        for (;;) {
            const int s = complib::readLine(channel, line);
            if (s == complib::kLineEnd)
                break;
            if (s != complib::kLineRead)
                continue;
            complib::CodeRow row;
            std::int32_t status = 1;
            complib::_rcode_(line, row, status);
            if (status != 0)
                continue;
            CodeTableLine l;
            l.code = std::string(trimmed(row.code));
            l.number = row.accu;
            l.level = row.level;
            l.colour = row.colour;
            l.style = row.lineStyle;
            l.weight = row.lineWidth;
            l.font = row.font;
            l.cellName = blankDash(row.cell, blankDashes);
            l.size1 = row.textHeight;
            l.size2 = row.textWidth;
            l.theme = blankDash(row.theme, true);
            table.addLine(l, accepts);
        }
        complib::closeChannel(channel);
    }
    table.finish();
    return true;
}

} // namespace zov::cadconv
