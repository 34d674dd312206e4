// Code table of the design-file converters (see dgn_code_table.h).
#include "cadconv/dgn_code_table.h"

#include "platform/cp1252.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zov::cadconv {

using namespace zov::platform::literals;

std::string_view trimmed(std::string_view s) {
    // Every point text of an export is trimmed, and its fields are mostly a short value
    // with blanks behind it: the last byte that is no blank is found a word at a time.
    std::size_t first = 0, end = s.size();
    while (first < end && s[first] == ' ')
        ++first;
    if constexpr (std::endian::native == std::endian::little) {
        while (end - first >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, s.data() + end - 8, 8);
            const std::uint64_t v = word ^ 0x2020202020202020ULL;
            if (v == 0) {
                end -= 8;
                continue;
            }
            // The high bit of every byte that is no blank, exact per byte.
            const std::uint64_t notBlank =
                (((v & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | v) & 0x8080808080808080ULL;
            end -= static_cast<std::size_t>(std::countl_zero(notBlank)) / 8;
            return s.substr(first, end - first);
        }
    }
    while (end > first && s[end - 1] == ' ')
        --end;
    return s.substr(first, end - first);
}

MstCodeTable::MstCodeTable(const Options& options) : m_options(options) {}

void MstCodeTable::addLine(const CodeTableLine& line,
                           const std::function<bool(std::string_view)>& accepts) {
    const std::string_view code = trimmed(line.code);
    if (code == "999")
        return;
    const bool special =
        code == "***" || code == "PKT" || code == "KOT" || code == "KOD" || code == "OPR";
    if (!special && accepts && !accepts(code))
        return;
    if (m_rows.size() >= kMaxCodeRows)
        return;
    MstCodeRow row;
    row.code = std::string(code);
    row.number = line.number;
    row.level = line.level;
    row.colour = line.colour;
    row.style = line.style;
    row.weight = line.weight;
    row.font = line.font;
    row.cellName = std::string(trimmed(line.cellName));
    const double factor = line.font == 0 ? m_options.cellSizeFactor : m_options.textSizeFactor;
    auto size = [factor](int s) {
        const int scaled = static_cast<int>(std::trunc((s == 0 ? 100 : s) * factor));
        return scaled == 0 ? 1 : scaled;
    };
    row.size1 = size(line.size1);
    row.size2 = size(line.size2);
    const int index = static_cast<int>(m_rows.size());
    m_rows.push_back(row);
    if (code == "***")
        m_default = index;
    else if (code == "PKT")
        m_pkt = index;
    else if (code == "KOT")
        m_kot = index;
    else if (code == "KOD")
        m_kod = index;
    else if (code == "OPR")
        m_opr = index;

    if (!m_options.themeFiles)
        return;
    std::string theme(trimmed(line.theme));
    if (theme.empty())
        theme = "DGN";
    m_rows.back().theme = theme;
    for (const std::string& t : m_themes)
        if (t == theme)
            return;
    if (m_themes.size() >= kMaxThemes) {
        for (const std::string& t : m_rejectedThemes)
            if (t == theme)
                return;
        m_rejectedThemes.push_back(theme);
        m_warnings.emplace_back("Der er angivet for mange tema filer i kodetabel!"_cp);
        return;
    }
    m_themes.push_back(theme);
}

void MstCodeTable::finish() {
    if (m_default >= 0)
        return;
    MstCodeRow row; // level 63, colour 0, style 0, weight 0, font 1, sizes 0
    row.code.clear();
    m_default = static_cast<int>(m_rows.size());
    m_rows.push_back(row);
}

int MstCodeTable::appendRow(const MstCodeRow& row) {
    if (m_rows.size() >= kMaxCodeRows)
        return -1;
    m_rows.push_back(row);
    return static_cast<int>(m_rows.size()) - 1;
}

int MstCodeTable::find(std::string_view key) const {
    const std::string_view k = trimmed(key);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].code == k && !(k.empty() && static_cast<int>(i) == m_default))
            return static_cast<int>(i);
    return -1;
}

int MstCodeTable::rowFor(std::string_view key) const {
    const int i = find(key);
    return i >= 0 ? i : m_default;
}

std::size_t MstCodeTable::themeIndex(std::string_view theme) const {
    const std::string_view t = trimmed(theme);
    for (std::size_t i = 0; i < m_themes.size(); ++i)
        if (m_themes[i] == t)
            return i;
    return 0;
}

std::string themeFileName(std::string_view administrationLine6, std::string_view theme) {
    const auto last = administrationLine6.find_last_not_of(' ');
    std::string name(last == std::string_view::npos ? std::string_view{}
                                                    : administrationLine6.substr(0, last + 1));
    name += '.';
    name += trimmed(theme);
    if (name.size() > 255)
        name.resize(255);
    return name;
}

} // namespace zov::cadconv
