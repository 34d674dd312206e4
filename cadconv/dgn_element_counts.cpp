// Element summary of a conversion.
#include "cadconv/dgn_element_counts.h"

#include "cadconv/dgn_messages.h"
#include "platform/cp1252.h"

namespace zov::cadconv {

using namespace zov::platform::literals;

void DgnElementCounts::add(int type) {
    if (type >= 1 && type <= 48)
        ++m_counts[static_cast<std::size_t>(type)];
}

void DgnElementCounts::add(int type, int n) {
    if (type >= 1 && type <= 48 && n > 0)
        m_counts[static_cast<std::size_t>(type)] += n;
}

void DgnElementCounts::clear() {
    m_counts.fill(0);
    records = 0;
}

int DgnElementCounts::count(int type) const {
    return type >= 1 && type <= 48 ? m_counts[static_cast<std::size_t>(type)] : 0;
}

using msg::rightAligned;

std::vector<std::string> DgnElementCounts::summaryLines() const {
    struct Row {
        int first, second;
        std::string_view label;
    };
    static constexpr Row rows[] = {
        {2, 0, " Cells"},           {3, 0, " Lines"},          {4, 0, " Line Strings"},
        {6, 0, " Shapes"},          {11, 0, " Curves"},        {12, 0, " Complex Strings"},
        {14, 0, " Complex Shapes"}, {15, 16, " Circles/arcs"}, {17, 0, " Texts/symbols"},
    };
    std::vector<std::string> lines{" Microstation element oversigt", ""};
    for (const Row& row : rows)
        lines.push_back(rightAligned(count(row.first) + count(row.second), 6) +
                        std::string(row.label));
    lines.emplace_back();
    lines.push_back(std::string(" Der er konverteret "_cp) + rightAligned(records, 8) +
                    " ZOV Poster");
    return lines;
}

} // namespace zov::cadconv
